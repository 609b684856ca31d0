#pragma once
// The room's class-level flags, below every class of the room so that each can
// read them without including the class that owns them. The owners inherit
// them: ItemFlags::bCleaning is Item::bCleaning, ToolFlags::activeToolNo is
// CleaningTool::activeToolNo, RoomSceneFlags::bPause is RoomScene::bPause.
#include <array>

namespace tidy {

struct RoomSceneFlags {
    static inline bool bPause = true;      // play paused: the clock stands, items ignore touches
    static inline bool bTaskAnim = false;  // a task animation plays; pause and more-apps refuse
    static inline bool bMoreOptionsMenu = false;
    // Cleanings left per tool slot; a tool whose count is spent is used up.
    static inline std::array<int, 3> ToolActionsLeft{0, 0, 0};
};

struct ItemFlags {
    static inline bool bCleaning = false;    // an item action plays
    static inline float TopBorder = 1e9f;    // highest y a dragged item may take
    static inline float LeftBorder = -1e9f;  // lowest x a dragged item may take
    // Error sounds given for refused touches since the last reset (the autoplay
    // summary and the tests read it).
    static inline int RefusedCount = 0;
};

struct ToolFlags {
    // Tool in the hand or on its way back; 0 when none.
    static inline int activeToolNo = 0;
    // A cleaning sequence is running.
    static inline bool bCleaning = false;
};

}  // namespace tidy
