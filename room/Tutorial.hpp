#pragma once
// The first-room tutorial. Its class-level flags are read by items, tools and the
// hint button; the tutorial's own behaviour comes with its own issue.
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Registry.hpp"

namespace tidy {

class Tutorial : public engine::Component {
public:
    static inline bool bTutorial = false;
    static inline int TutorialPhase = 0;
    // The live tutorial, or nullptr.
    static Tutorial* Instance();

    engine::NodeRef F2Start;  // holds the item the tap step demonstrates
    engine::NodeRef F3Start;  // holds the item the drag step demonstrates

    void awake() override;
    void on_destroy() override;
    // Removes the tutorial from the room (its component and its pointer objects).
    void DestroyTut();
    bool removed() const { return removed_; }
    const engine::MessageTableBase* messages() const override;
    static void ResetForTests();
    std::string_view type_name() const override { return "Tutorial"; }

private:
    static inline Tutorial* instance_ = nullptr;
    bool removed_ = false;
};

}  // namespace tidy
