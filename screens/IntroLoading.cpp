/*
 * Lets scene content reach the splash screen by message: the static table maps the name
 * LoadSpashScreen to the one handler, which switches to the "Splash" scene.
 */
#include "screens/IntroLoading.hpp"

#include "common/ScreenUtil.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered = engine::register_component<IntroLoading>("IntroLoading");
}  // namespace

void IntroLoading::LoadSpashScreen() { ui::switch_scene(*this, "Splash"); }

const engine::MessageTableBase* IntroLoading::messages() const {
    static const auto table =
        engine::MessageTable<IntroLoading>().on(names::LoadSpashScreen, &IntroLoading::LoadSpashScreen);
    return &table;
}

}  // namespace tidy
