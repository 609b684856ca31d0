#pragma once
// Two application-wide values on an object that survives every scene switch.
#include <string>
#include <string_view>

#include "engine/Component.hpp"

namespace tidy {

class GlobalVariables : public engine::Component {
public:
    static inline std::string applicationID;
    static inline bool firstTimeMainScene = false;

    void awake() override;
    std::string_view type_name() const override { return "GlobalVariables"; }
    static void ResetForTests();
};

}  // namespace tidy
