#pragma once
// The room's start, on behalf of its controller (RoomScene::start): the room's
// state reset, the room picture, the three tools from the room's tool table, and
// one item per catalogue record (each a task), with a help picture on the hint
// layer for items that end in a new look.
namespace tidy {

class RoomScene;

class RoomSetup {
public:
    explicit RoomSetup(RoomScene& room);

    void Start();  // all of the below, in order
    void ShowRoomPicture();
    void CreateTools();
    void CreateItems();

private:
    RoomScene& room_;
};

}  // namespace tidy
