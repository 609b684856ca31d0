#pragma once
// The grown-ups' gate in front of anything that leaves the game: a number named
// in words, to be picked among four digits. A reader passes; a young child, who
// cannot read yet, almost never does. Passing opens the address; closing, or a
// wrong pick, opens nothing.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Registry.hpp"
#include "engine/UI.hpp"

namespace tidy {

class MenuManager;

class ParentGate : public engine::Component {
public:
    engine::Ref<engine::Text> question;
    std::vector<engine::Ref<engine::Text>> choices;  // labels of the four buttons
    engine::Ref<MenuManager> menuManager;

    // Shows the gate in front of url.
    void Ask(const std::string& url);
    void Pick(int choice);  // 1-based button
    void Close();

    int answer() const { return answer_; }
    const std::array<int, 4>& offered() const { return offered_; }
    static std::string NumberWord(int n);

    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "ParentGate"; }

private:
    std::string url_;
    int answer_ = 0;
    std::array<int, 4> offered_{};
};

}  // namespace tidy
