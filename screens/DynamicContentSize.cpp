#include "screens/DynamicContentSize.hpp"

#include "engine/Registry.hpp"
#include "engine/UI.hpp"
#include "names/Names.hpp"

namespace tidy {
namespace {
const bool registered =
    engine::register_component<DynamicContentSize>("DynamicContentSize", [](engine::Fields<DynamicContentSize>& f) {
        f.add("isVertical", &DynamicContentSize::isVertical)
            .add("itemSpacing", &DynamicContentSize::itemSpacing)
            .add("itemSize", &DynamicContentSize::itemSize)
            .add("contentSize", &DynamicContentSize::contentSize);
    });

engine::Graphic* graphic(engine::Node* n) {
    if (auto* g = n->get_component<engine::Image>()) return g;
    return n->get_component<engine::Text>();
}
}  // namespace

void DynamicContentSize::SetSizeAndChildern() { start_routine(WaitAndDoWork(), names::WaitAndDoWork); }

engine::Routine DynamicContentSize::WaitAndDoWork() {
    co_await engine::end_of_frame();
    engine::Node* content = node();
    const std::size_t n = content->child_count();
    if (n == 0) co_return;
    if (auto* g = graphic(content)) contentSize = g->size;
    if (auto* first = graphic(content->child(0))) itemSize = isVertical ? first->size.y : first->size.x;
    const float g = itemSpacing;
    const float total = g * static_cast<float>(n + 1) + itemSize * static_cast<float>(n);
    const float other = isVertical ? contentSize.x : contentSize.y;
    if (isVertical)
        contentSize.y = total;
    else
        contentSize.x = total;
    if (auto* cg = graphic(content)) cg->size = contentSize;
    float t = total * 0.5f - g - itemSize * 0.5f;
    for (std::size_t i = 0; i < n; ++i) {
        engine::Node* c = content->child(i);
        c->local_scale = {1, 1, 1};
        if (auto* cg = graphic(c))
            cg->size = isVertical ? engine::Vec2{other, itemSize} : engine::Vec2{itemSize, other};
        c->local_position = isVertical ? engine::Vec3{0, t, 0} : engine::Vec3{t, 0, 0};
        t -= g + itemSize;
    }
}

const engine::MessageTableBase* DynamicContentSize::messages() const {
    static const auto table = engine::MessageTable<DynamicContentSize>()
                                  .on(names::SetSizeAndChildern, &DynamicContentSize::SetSizeAndChildern)
                                  .on(names::WaitAndDoWork, &DynamicContentSize::WaitAndDoWork);
    return &table;
}

}  // namespace tidy
