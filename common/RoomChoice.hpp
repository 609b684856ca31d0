#pragma once
// The room the next "Room" scene plays, chosen on the home screen, on the map
// or on the command line. It lives below the room so that the screens need not
// include it; RoomScene inherits it, and it reads as RoomScene::selectedRoom.
namespace tidy {

struct RoomChoice {
    static inline int selectedRoom = 1;
};

}  // namespace tidy
