/*
 * Runs a sum-and-keypad gate as a pop-up. Ask stores what lies behind it, reseeds the generator
 * and shows either a question or the lock. Pick collects digits through the shuffled keys_, checks
 * the third one and then asks anew, locks, or closes and continues to the callback or address. The
 * lock's end and the wrong-try count are static, so every gate shares them, while the question and
 * target belong to one component. update turns an expired lock into a fresh question.
 */
#include "common/ParentGate.hpp"

#include <utility>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "audio/SoundManager.hpp"
#include "common/MenuManager.hpp"
#include "common/ScreenUtil.hpp"
#include "common/StoreLinks.hpp"
#include "engine/ClassState.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<ParentGate>("ParentGate", [](engine::Fields<ParentGate>& f) {
    f.add("question", &ParentGate::question)
        .add("entry", &ParentGate::entry)
        .add("choices", &ParentGate::choices)
        .add("keypad", &ParentGate::keypad)
        .add("menuManager", &ParentGate::menuManager);
});

std::mt19937_64& rng() {
    static std::mt19937_64 g;
    return g;
}

int roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng()); }

constexpr int kDigits = 3;  // every answer is 101 to 189

// Shows typed digits followed by a mark for each one still due: "46" gives "4 6 _".
std::string blanks(const std::string& typed) {
    std::string out;
    for (int i = 0; i < kDigits; ++i) {
        if (i) out += ' ';
        out += i < static_cast<int>(typed.size()) ? typed[static_cast<std::size_t>(i)] : '_';
    }
    return out;
}
}  // namespace

void ParentGate::Reseed() {
    // The engine's numbers keep a replay exact; the time of the asking, real in a
    // window, makes each launch's questions its own.
    std::uint64_t seed = 0x9e3779b97f4a7c15ull;
    if (auto* e = try_engine()) seed ^= static_cast<std::uint64_t>(e->random_range(0, 1 << 30)) << 20;
    // The time is mixed in as milliseconds, so 12.5 seconds gives 12500. Only Ask reseeds; further
    // questions in the same opening continue the sequence.
    seed ^= static_cast<std::uint64_t>(engine::Time::unscaled_time * 1000.0);
    rng().seed(seed);
}

namespace {
// The launch values: the fields' initialisers, copied before main.
const auto launch = engine::launch_values(ParentGate::LockedUntil, ParentGate::WrongTries);
}  // namespace

void ParentGate::ResetForTests() { launch(); }

// Builds 46 from tens[4] and ones[6]. The two empty tens are placeholders for 0 to 19, which
// return earlier; numbers outside 0 to 99 come back as digits.
std::string ParentGate::NumberWord(int n) {
    static const char* ones[] = {"zero",     "one",     "two",     "three",     "four",     "five",    "six",
                                 "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                                 "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* tens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (n < 0 || n > 99) return std::to_string(n);
    if (n < 20) return ones[n];
    std::string w = tens[n / 10];
    if (n % 10) w += std::string("-") + ones[n % 10];
    return w;
}

// Compares with the clock at each call, so the lock ends by itself at LockedUntil, even with no
// gate open to clear it.
bool ParentGate::Locked() const { return LockedUntil > 0 && engine::Time::unscaled_time < LockedUntil; }

int ParentGate::ButtonFor(int digit) const {
    for (int i = 0; i < kKeys; ++i)
        if (keys_[static_cast<std::size_t>(i)] == digit) return i + 1;
    return 0;
}

void ParentGate::NewQuestion() {
    // Round tens plus a number that is not: easy to add in the head, and always
    // three digits to type.
    const int tensPart = 10 * roll(5, 9);
    int other = 0;
    // Redraws until the sum has three digits and the second number is no round ten: with 50, both
    // 49 and 50 are refused and 51 gives 101. The highest sum is 90 + 99 = 189.
    do other = roll(21, 99);
    while (other % 10 == 0 || tensPart + other <= 100);
    answer_ = tensPart + other;
    typed_.clear();
    // Refilling with 0 to 9 before the shuffle keeps each digit on exactly one button, so any
    // answer can be typed.
    for (int i = 0; i < kKeys; ++i) keys_[static_cast<std::size_t>(i)] = i;
    std::shuffle(keys_.begin(), keys_.end(), rng());
    showingLock_ = false;
    if (auto* q = question.get()) q->text = "What is " + NumberWord(tensPart) + " plus " + NumberWord(other) + "?";
    if (auto* t = entry.get()) t->text = blanks(typed_);
    for (std::size_t i = 0; i < choices.size() && i < keys_.size(); ++i)
        if (auto* t = choices[i].get()) t->text = std::to_string(keys_[i]);
    if (engine::Node* k = keypad.get()) k->set_active(true);
}

// Leaves url_ and passed_ alone, so the question that follows the lock still leads to the same
// place.
void ParentGate::ShowLock() {
    showingLock_ = true;
    typed_.clear();
    if (auto* q = question.get()) q->text = "Please wait a little, then try again.";
    if (auto* t = entry.get()) t->text = "";
    if (engine::Node* k = keypad.get()) k->set_active(false);
}

void ParentGate::AskFor(std::function<void()> passed, const std::string& note) {
    Ask("");
    // Has to follow Ask, which clears passed_. The empty url means only the callback can run on a
    // pass.
    passed_ = std::move(passed);
    if (engine::Node* n = node()->find_child("Note"))
        if (auto* t = n->get_component<engine::Text>()) {
            usualNote_ = t->text;
            t->text = note;
        }
}

void ParentGate::Ask(const std::string& url) {
    url_ = url;
    passed_ = nullptr;
    asking_ = true;
    Reseed();
    if (Locked())
        ShowLock();
    else
        NewQuestion();
    if (auto* m = menuManager.get()) m->ShowPopUpMenu(node());
}

void ParentGate::start() { FBAds::clickGate = this; }

void ParentGate::on_destroy() {
    // Another gate may have registered itself since; only this gate's own registration is
    // withdrawn.
    if (FBAds::clickGate == this) FBAds::clickGate = nullptr;
}

// With no more-games address set, the gate still appears, and passing it just logs that there is
// nothing to open.
void ParentGate::AskForAd() { Ask(StoreLinks::Load().moreGamesURL); }

void ParentGate::update() {
    // The lock ran out while the gate was up: a fresh sum.
    if (showingLock_ && !Locked()) {
        LockedUntil = 0;
        WrongTries = 0;
        NewQuestion();
    }
}

void ParentGate::Pick(int choice) {
    // showingLock_ also refuses taps between the lock's expiry and the next update, when no new
    // question exists yet. Locked() covers a lock set by another gate, since the time is shared.
    if (choice < 1 || choice > kKeys || showingLock_ || Locked()) return;
    if (auto* s = SoundManager::Instance()) s->Play_ButtonClick();
    typed_ += static_cast<char>('0' + keys_[static_cast<std::size_t>(choice - 1)]);
    if (auto* t = entry.get()) t->text = blanks(typed_);
    if (static_cast<int>(typed_.size()) < kDigits) return;
    if (std::stoi(typed_) != answer_) {
        engine::Log::line("grown-ups' gate: not passed");
        // With kTries at 2, the first wrong answer brings a new question and the second starts the
        // lock.
        if (++WrongTries >= kTries) {
            LockedUntil = engine::Time::unscaled_time + kLockSeconds;
            ShowLock();
        } else {
            NewQuestion();
            // Written after NewQuestion, which has just set the entry to plain blanks.
            if (auto* t = entry.get()) t->text = "Not quite: " + blanks(typed_);
        }
        return;
    }
    WrongTries = 0;
    // Both targets are moved out before Close, which clears them. Closing first also means a
    // callback that opens this gate again does not have its new request wiped.
    std::string url = std::move(url_);
    url_.clear();
    auto passed = std::move(passed_);
    Close();
    if (passed) {
        engine::Log::line("grown-ups' gate: passed");
        passed();
        return;
    }
    engine::Log::line(url.empty() ? "grown-ups' gate: passed; no address to open" : "grown-ups' gate: passed");
    if (auto* e = try_engine(); e && !url.empty()) e->platform().device().open_url(url);
}

void ParentGate::Close() {
    url_.clear();
    passed_ = nullptr;
    // usualNote_ holds text only after AskFor replaced the note. The exchange restores it and
    // empties the copy, so a later Close leaves the note alone.
    if (!usualNote_.empty())
        if (engine::Node* n = node()->find_child("Note"))
            if (auto* t = n->get_component<engine::Text>()) t->text = std::exchange(usualNote_, std::string());
    asking_ = false;
    if (auto* m = menuManager.get())
        m->ClosePopUpMenu(node());
    else
        node()->set_active(false);
}

const engine::MessageTableBase* ParentGate::messages() const {
    static const auto table =
        engine::MessageTable<ParentGate>().on(names::Pick, &ParentGate::Pick).on(names::Close, &ParentGate::Close);
    return &table;
}

namespace {
const bool class_state_registered = engine::register_class_state("ParentGate", &ParentGate::ResetForTests);
}  // namespace

}  // namespace tidy
