#include "common/ParentGate.hpp"

#include <algorithm>

#include "audio/SoundManager.hpp"
#include "common/MenuManager.hpp"
#include "common/ScreenUtil.hpp"
#include "engine/Log.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<ParentGate>("ParentGate", [](engine::Fields<ParentGate>& f) {
    f.add("question", &ParentGate::question)
        .add("choices", &ParentGate::choices)
        .add("menuManager", &ParentGate::menuManager);
});
}  // namespace

std::string ParentGate::NumberWord(int n) {
    static const char* words[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    return n >= 0 && n <= 9 ? words[n] : std::to_string(n);
}

void ParentGate::Ask(const std::string& url) {
    url_ = url;
    auto* e = screens::eng();
    // Four different digits from 2 to 9, one of them the answer.
    std::vector<int> pool{2, 3, 4, 5, 6, 7, 8, 9};
    for (std::size_t i = 0; i < offered_.size(); ++i) {
        int pick = e ? e->random_range(0, static_cast<int>(pool.size())) : 0;
        offered_[i] = pool[static_cast<std::size_t>(pick)];
        pool.erase(pool.begin() + pick);
    }
    answer_ = offered_[static_cast<std::size_t>(e ? e->random_range(0, 4) : 0)];
    if (auto* q = question.get()) q->text = "Tap the number " + NumberWord(answer_);
    for (std::size_t i = 0; i < choices.size() && i < offered_.size(); ++i)
        if (auto* t = choices[i].get()) t->text = std::to_string(offered_[i]);
    if (auto* m = menuManager.get()) m->ShowPopUpMenu(node());
}

void ParentGate::Pick(int choice) {
    if (choice < 1 || choice > static_cast<int>(offered_.size())) return;
    if (auto* s = SoundManager::Instance()) s->Play_ButtonClick();
    const bool passed = offered_[static_cast<std::size_t>(choice - 1)] == answer_;
    std::string url = std::move(url_);
    url_.clear();
    Close();
    if (!passed) {
        engine::Log::line("grown-ups' gate: not passed");
        return;
    }
    engine::Log::line(url.empty() ? "grown-ups' gate: passed; no address to open" : "grown-ups' gate: passed");
    if (auto* e = screens::eng(); e && !url.empty()) e->platform().device().open_url(url);
}

void ParentGate::Close() {
    url_.clear();
    if (auto* m = menuManager.get())
        m->ClosePopUpMenu(node());
    else
        node()->set_active(false);
}

const engine::MessageTableBase* ParentGate::messages() const {
    static const auto table =
        engine::MessageTable<ParentGate>().on("Pick", &ParentGate::Pick).on("Close", &ParentGate::Close);
    return &table;
}

}  // namespace tidy
