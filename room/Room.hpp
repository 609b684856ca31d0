#pragma once
// The room: one level, a room picture with items to tidy and clean against a
// countdown. All of the game lives in namespace tidy.
//
// Where things are
//   RoomScene            the room's controller on the main camera's node: its
//                        class-level flags, and the room's progress (tasks,
//                        hints, room end, buttons, pop-ups, time-out)
//   RoomSetup            the room start: state reset, picture, tools, items
//   Item                 an item taking or refusing touches, and what it then
//                        does (its actions in ItemActions.cpp)
//   CleaningTool         a tool dragged from the tray over dirty items
//   cleaningControl      the tray's touch targets, off while a tool cleans
//   bottomObjectSwap     the tray's pager
//   GameTimer            the countdown
//   Glide                the stepped moves of items, tools and particle flights
//   Glow, ParticlesController, Tutorial
// Includes within room/ run one way, from the class-level flags (RoomFlags,
// TutorialSteps) through the items and tools to the controller and its set-up;
// the build checks it (TIDY_ROOM_ORDER in CMakeLists.txt).
// Below the room, in common/: GameData (the state of the running game), the
// level catalogue (common/catalogue/: ItemData, ItemsData, tool types), the
// pop-ups and the back-button router, which the screens use as well.
//
// Kept names: the game's own names stay as its design gives them, even where
// they are not English or are misspelt. Each has a gloss where it is declared.
//   CiscenjeJeUToku      "cleaning in progress": Item::bCleaning for half a
//                        second after a picture swap
//   bIskoriscen          "used up": a tool whose cleanings are spent
//   poz2                 "position 2": where a tool scrubs
//   a, b                 (GameData) minutes and seconds of the time allowance
//   TuturialOver         "tutorial over": saved as done
//   DepnedentItemsList   "dependent items": needed before an item's tap acts
//   DESTROY_WITH_I_H     destroy with the item holder
//   stopRaycast / StartRaycast   the tray's touch targets off / on
//   "VremeQuit"          settings key: the time the game was last seen
//   EscapeButonFunctionStack, bStartInterstitalShown, ButtonControll
//                        misspelt "button", "interstitial", "control"
