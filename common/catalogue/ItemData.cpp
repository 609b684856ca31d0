/*
 * Sets the defaults of an item record and holds the small rules for reading its angles, lists and
 * names.
 */
#include "common/catalogue/ItemData.hpp"

#include <sstream>

namespace tidy {

// The -999 of END_ROT lies outside the -360 to 360 the catalogue accepts, so it can't clash with a
// written angle.
ItemData::ItemData()
    : ACTION(ItemActionType::rotate),
      SCALE(45.0f, 45.0f),
      END_SCALE_FACTOR(1.0f),
      START_ROT(0),
      END_ROT(-999.0f),
      TOOL(ToolType::none),
      DESTROY_WITH_I_H(false) {}

// Optional fields appear only when set; DESTROY_WITH_I_H is shown only along with a holder.
std::string to_string(const ItemData& d) {
    std::ostringstream out;
    out << "ACTION=" << to_string(d.ACTION) << " TOOL=" << to_string(d.TOOL) << " START=\"" << d.START_POS_ANCHORS
        << "\" END=\"" << d.END_POS_ANCHOR << "\" SCALE=(" << d.SCALE.x << "," << d.SCALE.y
        << ") END_SCALE_FACTOR=" << d.END_SCALE_FACTOR << " START_ROT=" << d.START_ROT << " END_ROT=" << d.END_ROT;
    if (!d.ITEM_HOLDER.empty())
        out << " ITEM_HOLDER=\"" << d.ITEM_HOLDER << "\" DESTROY_WITH_I_H=" << (d.DESTROY_WITH_I_H ? "true" : "false");
    if (!d.ITEMS_LIST.empty()) out << " ITEMS_LIST=\"" << d.ITEMS_LIST << '"';
    if (!d.END_POS_ANCHOR2.empty()) out << " END_POS_ANCHOR2=\"" << d.END_POS_ANCHOR2 << '"';
    if (!d.PREFAB2.empty()) out << " PREFAB2=\"" << d.PREFAB2 << '"';
    return out.str();
}

float end_rotation(const ItemData& d) { return d.END_ROT == -999.0f ? static_cast<float>(d.START_ROT) : d.END_ROT; }

// "a;b;" gives "a", "b" and "", and an empty list gives one empty part, so the result is never
// empty.
std::vector<std::string> split_semicolons(std::string_view list) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        std::size_t at = list.find(';', from);
        parts.emplace_back(list.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return parts;
}

// Only the letter changes, so the length stays: "Bed_A1_A" becomes "Bed_B1_B".
std::string swap_a_for_b(std::string_view name) {
    std::string out(name);
    for (std::size_t at = out.find("_A"); at != std::string::npos; at = out.find("_A", at + 2)) out[at + 1] = 'B';
    return out;
}

}  // namespace tidy
