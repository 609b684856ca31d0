#pragma once
// Sizes a list's content to its children and lays them out in a column or a
// row, the first child at the top (or the right end), with equal gaps.
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace tidy {

class DynamicContentSize : public engine::Component {
public:
    bool isVertical = true;
    float itemSpacing = 0;
    float itemSize = 0;
    engine::Vec2 contentSize;  // the content's rectangle; its Graphic's when it has one

    void SetSizeAndChildern();
    engine::Routine WaitAndDoWork();
    const engine::MessageTableBase* messages() const override;
    std::string_view type_name() const override { return "DynamicContentSize"; }
};

}  // namespace tidy
