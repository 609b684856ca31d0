#!/usr/bin/env python3
"""Write the "Room" scene and the room resources of Tidy Rooms.

Standard library only; deterministic. Reads the level catalogue
(assets/data/catalogue.json) and the art layout (data/room_layout.json of the
output folder, written there by gen_art.py) and writes into the assets folder
next to this tools/ folder, or the one given by --out:

    scenes/Room.json              the scene every room is played in
    resources/rooms.json          "BGCompressed/Room1", "BGCompressed/Room2", ...
    resources/items_room<n>.json  "Items/Room<n>/<key>" and "_B" looks

    python3 tools/gen_room_scene.py [--out DIR]

A room, anchor or item the layout does not have yet is still written, with a
placeholder position (on a grid) and the art path the art generator uses, and
reported on stderr, so the scene always loads; run again once the art is there.
"""

import argparse
import json
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import catalogue  # noqa: E402
import room_menus  # noqa: E402
from art.scene import image, text, button, ui_anchor, sound_manager  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "assets"))
ROOMS = []  # the catalogue's room numbers, set by main()

# Anchor containers hold item scales in catalogue units: SCALE 80 is world scale 1.
CONTAINER_SCALE = 0.0125

# Time allowance per room. A five-year-old needs about 20 seconds a task (find
# the item, pick the right tool or place, drag it there, sometimes twice), so a
# room gets 20 s per task, rounded up to a quarter minute, and never less than
# the 285 s (4:45) of the first room. With 14, 23, 24, 26, 32, 39, 36 and 40
# tasks this gives 285, 465, 480, 525, 645, 780, 720 and 810 seconds.
SECONDS_PER_TASK = 20
MIN_ALLOWANCE = 285
ROUND_TO = 15

# Counter and timer digits: dark on the panels' pale windows.
DIGIT_INK = "#2e1f47"

SLOTS = [("Tool01Mask", (-7.9, -4.1)), ("Tool02Mask", (-6.6, -4.1)), ("Tool03Mask", (-5.3, -4.1))]

# The tutorial plays in the first room a new player meets. Its hand drags tool 1
# from its slot (F1Start holds the slot) onto a dirt that tool 1 cleans (F1End),
# taps an item that changes (F2Start, the anchor holding it), drags an item to
# its place (F3Start, its anchor, to F3End) and points at the hint button.
TUTORIAL_ROOM = 1
TUTORIAL_ANCHORS = {"F1End": "A6", "F2Start": "A18", "F3Start": "A11", "F3End": "E11"}
# The fingertip on the lower right of the bulb; the mirrored hand lies to its right.
F4_OFFSET = [0.2, -0.2]
# Above every room piece, the tool tray and the pop-ups and their blockers.
OVERLAY_ORDER = 300


def warn(text):
    print("gen_room_scene: " + text, file=sys.stderr)


# --- catalogue ----------------------------------------------------------------

def read_catalogue():
    """{room: [record, ...]} in catalogue order, and the catalogue."""
    try:
        cat = catalogue.load()
    except catalogue.CatalogueError as e:
        raise SystemExit("gen_room_scene: %s" % e)
    return {n: cat.records(n) for n in cat.room_numbers}, cat


def item_name(key):
    return key.split("*", 1)[0]


def finished_name(name):
    return name.replace("_A", "_B")


def has_help(rec):
    return rec["ACTION"] in ("move", "moveAndChangeSprite", "changeSprite", "rotate")


def allowance(tasks):
    t = SECONDS_PER_TASK * tasks
    return max(MIN_ALLOWANCE, int(math.ceil(t / ROUND_TO)) * ROUND_TO)


# --- layout -------------------------------------------------------------------

def read_layout():
    path = os.path.join(ASSETS, "data", "room_layout.json")
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        warn("no usable room layout (%s); placeholders everywhere" % e)
        return {}, None
    rooms = {}
    for r in data.get("rooms", []):
        rooms[int(r["room"])] = r
    return rooms, data.get("trash")


def grid_spot(i):
    """A placeholder position inside the play area, row by row."""
    cols = 9
    return [round(-6.4 + 1.6 * (i % cols), 2), round(2.6 - 1.4 * (i // cols % 5), 2)]


def room_plan(n, records, layout_room):
    """Anchor positions, help anchors and item looks of room n."""
    anchors = dict((layout_room or {}).get("anchors", {}))
    looks = dict((layout_room or {}).get("items", {}))
    needed = []
    help_anchors = []
    for rec in records:
        parts = rec["START_POS_ANCHORS"].split(";")
        needed += [p for p in parts if p]
        if rec["END_POS_ANCHOR"]:
            needed.append(rec["END_POS_ANCHOR"])
        if rec["ACTION"] in ("move", "moveAndChangeSprite", "changeSprite") and rec["END_POS_ANCHOR"]:
            help_anchors.append(rec["END_POS_ANCHOR"])
        if rec["ACTION"] == "rotate":
            help_anchors += [p for p in parts if p]
    missing = [a for a in dict.fromkeys(needed) if a not in anchors]
    if missing and layout_room:
        warn("room %d: layout lacks anchors %s" % (n, ", ".join(missing)))
    for i, a in enumerate(missing):
        anchors[a] = grid_spot(i)

    names = []
    for rec in records:
        name = item_name(rec["key"])
        names.append(name)
        if "_A" in name:
            names.append(finished_name(name))
    for k in looks:
        names.append(k)
    items = {}
    lacking = []
    for name in dict.fromkeys(names):
        look = looks.get(name)
        if look is None:
            lacking.append(name)
            look = {"art": "art/items/room%d/%s.svg" % (n, name), "size": [100, 100]}
        items[name] = look
    if lacking and layout_room:
        warn("room %d: layout lacks items %s" % (n, ", ".join(lacking)))
    if not layout_room:
        warn("room %d: not in the layout yet; placeholders" % n)
    background = (layout_room or {}).get("background", "art/rooms/room%d.svg" % n)
    return {"anchors": anchors, "help": list(dict.fromkeys(help_anchors)), "items": items,
            "background": background}


# --- scene pieces -------------------------------------------------------------

def r2(v):
    return round(v, 4)


def anchor_nodes(anchors, names):
    out = []
    for a in sorted(names, key=anchor_order):
        x, y = anchors[a]
        out.append({"name": a, "tag": "ANCHOR", "pos": [r2(x / CONTAINER_SCALE), r2(y / CONTAINER_SCALE)]})
    return out


def anchor_order(name):
    m = re.match(r"([A-Za-z]+)(\d+)$", name)
    return (m.group(1), int(m.group(2))) if m else (name, 0)


def tutorial_markers(records, tools):
    """The tutorial's marker paths, after checking that room's records fit them."""
    by_start = {}
    for rec in records:
        parts = rec["START_POS_ANCHORS"].split(";")
        if len(parts) == 1:
            by_start[parts[0]] = rec
    a = TUTORIAL_ANCHORS
    rules = [
        ("F1End", lambda r: r["ACTION"] == "clean" and r.get("TOOL") == tools[0], "a clean item for tool 1"),
        ("F2Start", lambda r: r["ACTION"] == "changeSprite", "a changeSprite item"),
        ("F3Start", lambda r: r["ACTION"] in ("move", "moveAndChangeSprite") and not r.get("ITEM_HOLDER")
         and r["END_POS_ANCHOR"] == a["F3End"], "an item dragged to F3End"),
    ]
    for marker, fits, what in rules:
        rec = by_start.get(a[marker])
        if not rec or not fits(rec):
            raise SystemExit("gen_room_scene: tutorial %s: anchor %s of room %d holds no %s"
                             % (marker, a[marker], TUTORIAL_ROOM, what))
    room = "ImageBG/Room%d/" % TUTORIAL_ROOM
    return {"F1Start": "Canvas/ToolTray/F1Start", "F1End": room + a["F1End"], "F2Start": room + a["F2Start"],
            "F3Start": room + a["F3Start"], "F3End": room + a["F3End"], "F4Start": "Canvas/TopBar/BtnHint/F4Start"}


def tutorial_overlay():
    """The tutorial's hand, hidden until the tutorial starts. Its fingertip is the
    pointer's origin; "Look" is drawn above a tool the hand carries."""
    return {"name": "TutorialOverlay", "components": [{"type": "Canvas", "sorting_layer": "POPUP",
                                                       "order": OVERLAY_ORDER}],
            "children": [{"name": "Pointer", "active": False,
                          "components": [{"type": "Animator", "controller": "anim/tutorial_hand.json"}],
                          "children": [{"name": "Look", "components": [
                              {"type": "Canvas", "sorting_layer": "POPUP", "order": OVERLAY_ORDER + 1}],
                              "children": [
                                  {"name": "Ring", "components": [image("art/ui/tap_ring.svg", (1.1, 1.1),
                                                                        color=[1, 1, 1, 0])]},
                                  {"name": "Hand", "components": [image("art/ui/hand_pointer.svg", (2.2, 1.705),
                                                                        pivot=[0.944, 0.484])]}]}]}]}


def build_scene(plans, times, markers):
    camera = {
        "name": "Main Camera", "tag": "MainCamera",
        "components": [
            # A 4:3 tablet shows the whole 16:9 play area, with more wall and floor.
            {"type": "Camera", "half_height": 5, "min_view_width": 17.7},
            {"type": "RoomScene",
             "PopUpCrossPromotion": "Canvas/PopUps/PopUpCrossPromotion",
             "PopUpPause": "Canvas/PopUps/PopUpPause",
             "PopUpLevelCompleted": "Canvas/PopUps/PopUpLevelCompleted",
             "PopUpLevelFailed": "Canvas/PopUps/PopUpLevelFailed",
             "PopUpWatchVideoForTime": "Canvas/PopUps/PopUpWatchVideoForTime",
             "PopUpVideoNotAvailable": "Canvas/PopUps/PopUpVideoNotAvailable",
             "PopUpWIN": "Canvas/PopUps/PopUpWIN",
             "menuManager": "Canvas",
             "SoundOn": "art/ui/btn_sound_on.svg", "SoundOff": "art/ui/btn_sound_off.svg",
             "MusicOn": "art/ui/btn_music_on.svg", "MusicOff": "art/ui/btn_music_off.svg",
             "BtnSoundIcon": "Canvas/TopBar/BtnSound", "BtnMusicIcon": "Canvas/TopBar/BtnMusic",
             "BlockAll": "Canvas/BlockAll",
             "HintBg": "HelpImageBG",
             "LevelBg": "ImageBG/BG",
             "animTasks": "Canvas/TopBar/TaskCounter",
             "txtAllTasks": "Canvas/TopBar/TaskCounter/All",
             "txtCompletedTasks": "Canvas/TopBar/TaskCounter/Completed",
             "txtTimeLeft": "Canvas/TopBar/Timer/TimerText",
             "imgHintsLeft": "Canvas/TopBar/BtnHint/HintsBadge",
             "imgHintsLeftOff": "art/ui/btn_hint.svg",
             "hintsLeft": ["art/ui/hints_0.svg", "art/ui/hints_1.svg", "art/ui/hints_2.svg",
                           "art/ui/hints_3.svg", "art/ui/btn_hint.svg"],
             "btnHintsLeft": "Canvas/TopBar/BtnHint",
             "timeOfLevel": times,
             "psController": "TaskParticles"} | room_menus.room_fields(),
            {"type": "GameTimer", "txtTimeLeft": "Canvas/TopBar/Timer/TimerText",
             "animTimer": "Canvas/TopBar/Timer",
             "completedtext": "Canvas/PopUps/PopUpLevelCompleted/TimePill/CompletedText",
             "sunFace": "art/ui/panel_timer_off.svg"},
            {"type": "Tutorial", "animPointer": "TutorialOverlay/Pointer", "btnHints": "Canvas/TopBar/BtnHint"}
            | markers,
        ],
    }

    image_bg = {"name": "ImageBG", "children": [
        {"name": "BG", "components": [{"type": "SpriteRenderer", "sprite": plans[1]["background"],
                                       "sorting_layer": "Default", "order": -100}]}]}
    help_bg = {"name": "HelpImageBG",
               "components": [{"type": "InputBlocker", "blocking": False, "alpha": 0, "full_screen": False}],
               "children": [{"name": "BG", "components": [
                   {"type": "SpriteRenderer", "sprite": plans[1]["background"], "sorting_layer": "HINT",
                    "order": -100}]}]}
    for n in ROOMS:
        p = plans[n]
        image_bg["children"].append({"name": "Room%d" % n, "scale": CONTAINER_SCALE,
                                     "children": anchor_nodes(p["anchors"], p["anchors"].keys())})
        help_bg["children"].append({"name": "Room%d" % n, "scale": CONTAINER_SCALE,
                                    "children": anchor_nodes(p["anchors"], p["help"])})

    trash = plans["trash"]
    tx, ty = trash["pos"]
    trash_node = {"name": "Trash", "layer": "Trash", "pos": [tx, ty], "components": [
        ui_anchor(1, 0, tx, ty),
        {"type": "SpriteRenderer", "sprite": trash["art"], "sorting_layer": "Default", "order": -50},
        {"type": "Collider2D", "size": [1.4, 1.7]}]}

    slots = []
    for name, (x, y) in SLOTS:
        slots.append({"name": name, "pos": [x, y], "components": [
            image("art/ui/tool_slot.svg", (1.25, 1.25)), {"type": "Mask", "size": [1.25, 1.25]}],
            "children": [
                {"name": "toolInactive", "active": False,
                 "components": [image("art/ui/tool_inactive.svg", (1.25, 1.25))]},
                {"name": "ActiveTool", "active": False,
                 "components": [image("art/ui/active_tool.svg", (1.25, 1.25))]}]})
    # The tutorial's tool demonstration starts at slot 1: the marker holds it.
    slot1 = slots[0]
    slots[0] = {"name": "F1Start", "pos": slot1["pos"], "children": [slot1 | {"pos": [0, 0]}]}

    top_bar = {"name": "TopBar", "children": [
        {"name": "TaskCounter", "pos": [-6.9, 4.4],
         "components": [ui_anchor(0, 1, -6.9, 4.4), image("art/ui/panel_tasks.svg", (2.6, 0.9)),
                        {"type": "Animator", "controller": "anim/task_counter.json"}],
         "children": [
             # In the pale window right of the check icon, two digits on each side of the slash.
             {"name": "Completed", "pos": [-0.02, 0], "components": [text("0", (0.7, 0.6), 0.5, "right", DIGIT_INK)]},
             {"name": "Slash", "pos": [0.43, 0], "components": [text("/", (0.25, 0.6), 0.5, color=DIGIT_INK)]},
             {"name": "All", "pos": [0.88, 0], "components": [text("0", (0.7, 0.6), 0.5, "left", DIGIT_INK)]}]},
        {"name": "BtnHint", "pos": [-4.9, 4.35],
         "components": [ui_anchor(0, 1, -4.9, 4.35), image("art/ui/btn_hint.svg", (1.0, 1.0), True),
                        button("ShowHint")],
         "children": [{"name": "HintsBadge", "pos": [0.36, 0.36],
                       "components": [image("art/ui/hints_3.svg", (0.45, 0.45))]},
                      {"name": "F4Start", "pos": F4_OFFSET}]},
        {"name": "Timer", "pos": [0, 4.4],
         "components": [ui_anchor(0.5, 1, 0, 4.4), image("art/ui/panel_timer.svg", (2.6, 0.9)),
                        {"type": "Animator", "controller": "anim/timer.json"}],
         # In the pale window right of the clock.
         "children": [{"name": "TimerText", "pos": [0.38, 0], "components": [text("4:45", (1.5, 0.7), 0.55, color=DIGIT_INK)]}]},
        {"name": "BtnPause", "pos": [7.8, 4.4],
         "components": [ui_anchor(1, 1, 7.8, 4.4), image("art/ui/btn_pause.svg", (0.9, 0.9), True),
                        button("btnPauseClick")]},
    ] + room_menus.more_options(ui_anchor)}

    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "sorting_layer": "UI"}, {"type": "MenuManager"}],
              "children": [
                  top_bar,
                  {"name": "ToolTray", "components": [{"type": "Canvas", "sorting_layer": "UI"}, ui_anchor(0, 0, 0, 0)],
                   "children": slots},
                  room_menus.popups(),
              ] + room_menus.blockers()}

    return {"comment": "Written by tools/gen_room_scene.py; edit the generator, not this file.", "nodes": [
        camera,
        image_bg,
        help_bg,
        {"name": "TopLeftBorder", "pos": [-7.9, 3.6]},
        trash_node,
        {"name": "GLOW", "prefab": "Prefabs/Room/Glow"},
        {"name": "TaskParticles", "prefab": "Prefabs/Room/TaskParticles"},
        # Carried tools are parented here, above the tray.
        {"name": "ActiveTool"},
        canvas,
        tutorial_overlay(),
        sound_manager(),
    ] + room_menus.survivors()}


# A finger finds a thing whose touch area is at least this wide in world units
# (48 px on a 720 px high screen is 0.67; a little more for the 4:3 shrink).
MIN_TOUCH = 0.72


def item_resource(name, look):
    w, h = look.get("size", [100, 100])
    cw, ch = w / 100.0, h / 100.0
    world = look.get("world")
    if world and w and h:
        # The collider may be larger than the picture; it is in the picture's units.
        cw = max(cw, MIN_TOUCH * cw / world[0])
        ch = max(ch, MIN_TOUCH * ch / world[1])
    return {"node": {"name": name, "components": [
        {"type": "SpriteRenderer", "sprite": look["art"], "sorting_layer": "Default", "order": 0},
        {"type": "Collider2D", "size": [r2(cw), r2(ch)]},
        {"type": "Item"}]}}


def write_json(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    os.replace(tmp, path)


def main():
    global ASSETS
    ap = argparse.ArgumentParser(description="Write the Room scene and the room resources.")
    ap.add_argument("--out", default=ASSETS, help="assets folder to write into (and to read the layout from)")
    ASSETS = os.path.normpath(ap.parse_args().out)
    records, cat = read_catalogue()
    ROOMS[:] = sorted(records)
    layout, trash = read_layout()
    plans = {n: room_plan(n, records[n], layout.get(n)) for n in ROOMS}
    plans["trash"] = trash or {"art": "art/ui/trash.svg", "pos": [7.6, -3.9]}
    times = [allowance(len(records[n])) for n in ROOMS]

    markers = tutorial_markers(records[TUTORIAL_ROOM], cat.tools(TUTORIAL_ROOM))
    write_json("scenes/Room.json", build_scene(plans, times, markers))
    write_json("resources/rooms.json", {"resources": {
        "BGCompressed/Room%d" % n: {"sprite": plans[n]["background"]} for n in ROOMS}})
    for n in ROOMS:
        res = {"Items/Room%d/%s" % (n, name): item_resource(name, look)
               for name, look in plans[n]["items"].items()}
        write_json("resources/items_room%d.json" % n, {"resources": res})
    print("gen_room_scene: rooms %d-%d written; allowances " % (ROOMS[0], ROOMS[-1]) + ", ".join(str(t) for t in times))


if __name__ == "__main__":
    main()
