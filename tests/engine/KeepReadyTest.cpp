// Pictures kept ready for hidden parts of a scene (a pop-up before it first opens).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Render.hpp"
#include "engine/Scene.hpp"
#include "engine/UI.hpp"
#include "engine/headless/HeadlessPlatform.hpp"

namespace {

using namespace engine;

class PreparingPlatform : public HeadlessPlatform {
public:
    std::vector<std::vector<std::string>> prepared;  // the images of each call
    void prepare(const DrawList& list) override {
        std::vector<std::string> images;
        for (const DrawCmd& c : list.cmds)
            if (!c.image.empty()) images.push_back(c.image + "@" + std::to_string(c.color.a));
        prepared.push_back(images);
    }
};

TEST(KeepReadyTest, HiddenPicturesArePreparedAtFullAlphaUntilTheirNodeGoes) {
    PreparingPlatform platform;
    Engine e(platform);
    Scene& s = e.scenes().survivors();
    Node* popup = s.create_root("PopUp");
    Node* panel = popup->create_child("Panel");
    auto* sr = panel->add_component<SpriteRenderer>();
    sr->sprite.image = "panel.svg";
    sr->sprite.size = {2, 1};
    popup->add_component<InputBlocker>()->alpha = 0;  // faded out while closed
    popup->set_active(false);

    e.keep_ready(*popup);
    EXPECT_TRUE(platform.prepared.empty()) << "made in a frame, not in the call";
    e.step(1.0f / 60);
    ASSERT_EQ(platform.prepared.size(), 1u);
    EXPECT_EQ(platform.prepared[0], std::vector<std::string>{"panel.svg@" + std::to_string(1.0f)});

    for (int i = 0; i < 480; ++i) e.step(1.0f / 60);
    EXPECT_GE(platform.prepared.size(), 2u);  // again, before the platform would drop them

    popup->destroy();
    e.step(1.0f / 60);
    const std::size_t calls = platform.prepared.size();
    for (int i = 0; i < 480; ++i) e.step(1.0f / 60);
    for (std::size_t i = calls; i < platform.prepared.size(); ++i) EXPECT_TRUE(platform.prepared[i].empty());
}

// A loading bar starts empty and a title may fade in: both are made before the
// panel shows, or their first frame shown would have to make them.
TEST(KeepReadyTest, EmptyAndFadedOutPicturesAreMadeAheadToo) {
    PreparingPlatform platform;
    Engine e(platform);
    Node* panel = e.scenes().survivors().create_root("LoadingPanel");
    auto* bar = panel->create_child("Bar")->add_component<Image>();
    bar->sprite.image = "bar.svg";
    bar->size = {8, 1};
    bar->fill_amount = 0;
    auto* title = panel->create_child("Title")->add_component<Image>();
    title->sprite.image = "title.svg";
    title->size = {4, 1};
    title->color.a = 0;
    panel->set_active(false);

    e.keep_ready(*panel);
    e.step(1.0f / 60);
    ASSERT_EQ(platform.prepared.size(), 1u);
    EXPECT_EQ(platform.prepared[0],
              (std::vector<std::string>{"bar.svg@" + std::to_string(1.0f), "title.svg@" + std::to_string(1.0f)}));
}

// A scene that keeps a pop-up ready as it starts draws its first frame first.
struct KeepsOnStart : Component {
    Node* popup = nullptr;
    void start() override { engine().keep_ready(*popup); }
};

TEST(KeepReadyTest, PicturesKeptAtAStartWaitUntilTheFirstFrameIsMade) {
    PreparingPlatform platform;
    Engine e(platform);
    Scene& s = e.scenes().survivors();
    Node* popup = s.create_root("PopUp");
    auto* sr = popup->create_child("Panel")->add_component<SpriteRenderer>();
    sr->sprite.image = "panel.svg";
    sr->sprite.size = {2, 1};
    popup->set_active(false);
    s.create_root("Scene")->add_component<KeepsOnStart>()->popup = popup;

    e.step(1.0f / 60);
    EXPECT_TRUE(platform.prepared.empty());
    e.step(1.0f / 60);
    ASSERT_EQ(platform.prepared.size(), 1u);
    EXPECT_EQ(platform.prepared[0].size(), 1u);
}

}  // namespace
