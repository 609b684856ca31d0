#!/usr/bin/env python3
"""Write the "Splash", "Home" and "Map" scenes of Tidy Rooms and their pictures.

Standard library only; deterministic. Writes:

    assets/art/screens/*.svg       buttons, cards, help pages of the screens
    assets/anim/daily_reward.json, day_marker.json, next_marker.json, pulse.json
    assets/scenes/Splash.json, Home.json, Map.json

    python3 tools/gen_screens.py [--out DIR]     (tools/content.py runs it)

Every screen has a "Canvas" (with the pop-up manager), "Canvas/PopUps" and
"Canvas/BlockAll". Buttons are named after what they do ("BtnPlay", "Level3")
so scripts and tests can tap them by path.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

from art import screens as art_screens, ui  # noqa: E402
import catalogue  # noqa: E402
from art.scene import image, text, button, ui_anchor, sound_manager, write_json, r4  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "assets"))
INK = "#5b3a7a"
WHITE = "#ffffff"
S = "art/screens/"
U = "art/ui/"

# The store listing's addresses are not scene values: whoever publishes the game
# sets them in assets/data/links.json (read by common/StoreLinks).


def services():
    """The objects that outlive every screen; the first of each kind stays."""
    return [{"name": "EscapeButtonManager", "components": [{"type": "EscapeButtonManager"}]},
            {"name": "FBAds", "components": [{"type": "FBAds", "Bannerid": "banner", "Interstitialid": "interstitial",
                                              "Rewardvideoid": "rewarded"}]},
            sound_manager()]


def camera(controller, background=None):
    cam = {"type": "Camera", "half_height": 5, "min_view_width": 17.7}
    if background:
        cam["background"] = background
    return {"name": "Main Camera", "tag": "MainCamera", "components": [cam, controller]}


def room_picture(n, size):
    """Room n's play area (its middle 20 x 10 units) at size: the room's picture,
    which reaches past it for wide and tall windows, clipped by a mask."""
    w, h = size
    return [image("art/rooms/room%d.svg" % n, (w * ROOM_ART[0] / 20, h * ROOM_ART[1] / 10)),
            {"type": "Mask", "size": [w, h]}]


# The room pictures' size in world units (art.scene: LEFT..RIGHT, TOP..BOTTOM).
ROOM_ART = (24, 13.8)

# The screens' pictures: the 20 x 10 of a 16:9 window and more on every side,
# enough for windows from 4:3 to 21:9 (ui.SCREEN).
BACKDROP = [24, 13.4]


def backdrop(sprite):
    """The screen's picture, grown to cover windows taller than 16:9."""
    return {"name": "Background", "components": [
        {"type": "SpriteRenderer", "sprite": sprite, "sorting_layer": "Default", "order": -100},
        {"type": "BackdropFit", "size": BACKDROP}]}


def block_all():
    return {"name": "BlockAll", "components": [{"type": "Canvas", "sorting_layer": "POPUP", "order": 100},
                                               {"type": "InputBlocker", "full_screen": True, "blocking": False,
                                                "alpha": 0}]}


def canvas(children, popups, disabled=()):
    manager = {"type": "MenuManager"}
    if disabled:
        manager["disabledObjects"] = ["Canvas/PopUps/" + d for d in disabled]
    return {"name": "Canvas", "components": [{"type": "Canvas", "sorting_layer": "UI"}, manager],
            "children": children + [{"name": "PopUps", "children": popups}, block_all()]}


def round_btn(name, sprite, size, pos, method, anchor=None, target="Main Camera", arg=None):
    comps = []
    if anchor:
        comps.append(ui_anchor(anchor[0], anchor[1], pos[0], pos[1]))
    comps += [image(sprite, (size, size), True), button(method, target, arg),
              {"type": "Animator", "controller": "anim/button.json"}]
    return {"name": name, "pos": list(pos), "components": comps}


def pill_btn(name, label, pos, method, col="green", size=(3.2, 1.05), target="Main Camera", arg=None, font=0.5):
    return {"name": name, "pos": list(pos),
            "components": [image(S + "pill_%s.svg" % col, size, True), button(method, target, arg),
                           {"type": "Animator", "controller": "anim/button.json"}],
            "children": [{"name": "Label", "pos": [0, 0.05],
                          "components": [text(label, (size[0] - 0.3, size[1] * 0.7), font, color=WHITE)]}]}


def shade():
    # Dims the screen behind a pop-up and takes every touch that misses the panel.
    return {"name": "Shade", "components": [image(S + "shade.svg", (60, 40), True)]}


def ribbon_title(value, panel):
    """The pop-up's title in white on the ribbon across the top of its panel."""
    w, h = panel
    return {"name": "Title", "pos": [0, r4(h / 2 - h * 49 / 620)],
            "components": [text(value, (r4(w * 0.52), r4(h * 0.11)), r4(min(0.5, h * 0.085)), color=WHITE)]}


GATE_ORDER = 1100  # above a full-screen ad's panel (1000)


def popup(name, title, children, panel=(9, 6.2), extra=None, panel_art=U + "popup_panel.svg"):
    comps = [{"type": "Canvas", "sorting_layer": "POPUP"}, {"type": "Animator", "controller": "anim/popup.json"},
             {"type": "Menu"}]
    comps += extra or []
    body = [{"name": "Panel", "components": [image(panel_art, panel, True)]}]
    if title:
        body.append(ribbon_title(title, panel))
    return {"name": name, "active": False, "components": comps, "children": [shade()] + body + children}


def close_btn(method, pos=(4.0, 2.6), target="Main Camera"):
    return round_btn("BtnClose", U + "btn_close.svg", 0.95, pos, method, target=target)


# --- shared pop-ups ---------------------------------------------------------------

def gate_popup():
    """The grown-ups' gate: a sum in words, its three digits typed on a keypad
    whose digits the game shuffles at every try. Drawn over everything, ads too."""
    keys = []
    for i in range(10):
        row, col = divmod(i, 5)
        keys.append(pill_btn("Key%d" % (i + 1), "?", (-3.0 + 1.5 * col, -0.45 - 1.15 * row), "Pick", col="orange",
                             size=(1.3, 1.0), target="Canvas/PopUps/PopUpGate", arg=i + 1, font=0.6))
    gate = popup("PopUpGate", "For grown-ups", [
        {"name": "Question", "pos": [0, 1.45],
         "components": [text("What is seventy plus forty-six?", (8.0, 0.7), 0.45, color=INK)]},
        {"name": "Entry", "pos": [0, 0.6],
         "components": [text("_ _ _", (5.0, 0.75), 0.55, color=INK)]},
        {"name": "Keypad", "children": keys},
        {"name": "Note", "pos": [0, -2.6],
         "components": [text("This opens a page outside the game.", (7.5, 0.5), 0.3, color=INK)]},
        close_btn("Close", target="Canvas/PopUps/PopUpGate"),
    ], extra=[{"type": "ParentGate", "question": "Canvas/PopUps/PopUpGate/Question",
               "entry": "Canvas/PopUps/PopUpGate/Entry",
               "choices": ["Canvas/PopUps/PopUpGate/Keypad/Key%d/Label" % (i + 1) for i in range(10)],
               "keypad": "Canvas/PopUps/PopUpGate/Keypad",
               "menuManager": "Canvas"}])
    gate["components"][0]["order"] = GATE_ORDER
    return gate


def more_games_popup(close_method, link_method):
    thumbs = []
    for i, n in enumerate((1, 4, 6)):
        thumbs.append({"name": "Picture%d" % (i + 1), "pos": [-2.6 + 2.6 * i, -0.35],
                       "components": room_picture(n, (2.3, 1.15))})
    return popup("PopUpCrossPromotion", "More games", [
        {"name": "Logo", "pos": [0, 1.05], "components": [image(U + "logo.svg", (2.4, 1.2))]},
        {"name": "Caption", "pos": [0, -1.25],
         "components": [text("Eight rooms to tidy, more on the way!", (7.5, 0.6), 0.4, color=INK)]},
        pill_btn("BtnMoreGamesLink", "Grown-ups", (0, -2.15), link_method, col="blue", size=(3.2, 0.9), font=0.42),
        close_btn(close_method),
    ] + thumbs)


def yes_no_popup(name, title, yes, no, picture=None):
    kids = [round_btn("BtnYes", S + "btn_yes.svg", 1.5, (-1.6, -1.1), yes),
            round_btn("BtnNo", U + "btn_close.svg", 1.5, (1.6, -1.1), no)]
    if picture:
        kids.append({"name": "Picture", "pos": [0, 0.55], "components": [image(picture, (1.6, 1.6))]})
    return popup(name, title, kids, panel=(7.5, 5.2))


# --- Splash ---------------------------------------------------------------------

def settings_popup():
    """The grown-ups' settings: a row of big picture switches per setting, a ring
    round the one in force, a short caption under each for the grown-up."""
    rows = [("Clock", [("Time0", "time_designed", "As made", 10), ("Time1", "time_relaxed", "3x time", 11),
                       ("Time2", "time_off", "No clock", 12)]),
            ("Voice", [("Voice1", "voice_on", "Speaks", 21), ("Voice0", "voice_off", "Quiet", 20)]),
            ("Motion", [("Motion0", "motion_full", "Full", 30), ("Motion1", "motion_calm", "Calm", 31)]),
            ("Hand", [("Hand0", "hand_left", "Tools left", 40), ("Hand1", "hand_right", "Tools right", 41)])]
    target = "Canvas/PopUps/PopUpSettings"
    kids = []
    for r, (label, switches) in enumerate(rows):
        y = 2.05 - 1.55 * r
        kids.append({"name": "Row%s" % label, "pos": [-4.3, y],
                     "components": [text(label, (2.4, 0.6), 0.45, color=INK)]})
        for c, (name, art, caption, code) in enumerate(switches):
            x = -1.75 + 2.3 * c
            btn = round_btn(name, U + "switch_%s.svg" % art, 1.1, (x, y + 0.18), "Choose", target=target, arg=code)
            btn["children"] = [
                {"name": "Chosen", "active": False, "components": [image(U + "switch_ring.svg", (1.3, 1.3))]},
                {"name": "Caption", "pos": [0, -0.78], "components": [text(caption, (2.1, 0.4), 0.3, color=INK)]}]
            kids.append(btn)
    kids.append(close_btn("btnCloseSettingsClick", pos=(5.6, 3.55), target=target))
    return popup("PopUpSettings", "Grown-ups", kids, panel=(12.4, 8.4), extra=[{"type": "GrownUpsCorner"}],
                 panel_art=U + "popup_panel_plain.svg")


def splash_scene():
    bar = {"name": "Bar", "pos": [0, -3.2], "children": [
        {"name": "BarBack", "components": [image(U + "bar_back.svg", (8, 0.6))]},
        {"name": "ProgressBar", "components": [image(U + "bar_fill.svg", (8, 0.6), fill_amount=0)]}]}
    logo = {"name": "Logo", "pos": [0, 0.6], "components": [image(U + "logo.svg", (9, 4.5)),
                                                           {"type": "Animator", "controller": "anim/pulse.json"}]}
    title = {"name": "Title", "pos": [0, -1.95],
             "components": [text("Tidy Rooms", (10, 1.2), 1.0, color=INK)]}
    return {"comment": "Written by tools/gen_screens.py; edit the generator, not this file.", "nodes": [
        camera({"type": "SplashScene"}),
        backdrop(U + "splash_bg.svg"),
        {"name": "GlobalVariables", "components": [{"type": "GlobalVariables"}]},
        {"name": "IntroLoading", "components": [{"type": "IntroLoading"}]},
        canvas([logo, title, bar], []),
    ] + services()}


# --- Home -----------------------------------------------------------------------

def help_popup():
    pages = [("help_clean", "Drag a tool onto the dirt"), ("help_move", "Drag things home, or to the bin"),
             ("help_tap", "Tap a thing to change it"), ("help_hint", "Stuck? Tap the bulb!")]
    kids = []
    for i, (pic, caption) in enumerate(pages):
        kids.append({"name": "Page%d" % (i + 1), "components": [image(S + pic + ".svg", (6.4, 4.0), True)],
                     "children": [{"name": "Caption", "pos": [0, -1.55],
                                   "components": [text(caption, (6.2, 0.6), 0.38, color=INK)]}]})
    # The last page plays the tutorial in room 1: a big play button that the
    # tutorial's own hand taps.
    show_me = round_btn("BtnShowMe", U + "btn_play.svg", 2.2, (0.45, 0.25), "btnShowMeClick")
    show_me["components"][-1] = {"type": "Animator", "controller": "anim/pulse.json"}
    show_me["children"] = [{"name": "Hand", "pos": [-1.25, -0.55], "rot": 20,
                            "components": [image(U + "hand_pointer.svg", (1.4, 1.085))]}]
    kids.append({"name": "Page%d" % (len(pages) + 1),
                 "components": [image(S + "help_show_me.svg", (6.4, 4.0), True)],
                 "children": [show_me, {"name": "Caption", "pos": [0, -1.55],
                                        "components": [text("Show me how!", (6.2, 0.6), 0.42, color=INK)]}]})
    content = {"name": "Content", "components": [
        {"type": "ScrollRectSnapController", "cellSizeX": 6.4, "cellSizeY": 4.0, "spacing": 0.6,
         "lerpingSpeed": 0.2, "focusedElementScale": 1.0, "unfocusedElementsScale": 0.85, "horizontalList": True,
         "backwardButton": "Canvas/PopUps/PopUpHelp/BtnBackward",
         "forwardButton": "Canvas/PopUps/PopUpHelp/BtnForward"}], "children": kids}
    viewport = {"name": "Viewport", "pos": [0, -0.3], "components": [{"type": "Mask", "size": [6.4, 4.0]}],
                "children": [content]}
    return popup("PopUpHelp", "How to play", [
        viewport,
        round_btn("BtnBackward", S + "btn_backward.svg", 0.95, (-3.85, -0.3), "BackwardButtonPressed",
                  target="Canvas/PopUps/PopUpHelp/Viewport/Content"),
        round_btn("BtnForward", S + "btn_forward.svg", 0.95, (3.85, -0.3), "ForwardButtonPressed",
                  target="Canvas/PopUps/PopUpHelp/Viewport/Content"),
        close_btn("btnCloseHelpClick", pos=(4.0, 2.6)),
    ], panel=(9.6, 6.6))


def rate_popup():
    stars = []
    for i in range(1, 6):
        stars.append({"name": "StarBG%d" % i, "pos": [-2.6 + 1.3 * (i - 1), 0],
                      "components": [image(U + "star_empty.svg", (1.15, 1.15), True),
                                     button("RateClicked", "Canvas/PopUps/PopUpRate", i),
                                     {"type": "Animator", "controller": "anim/button.json"}],
                      "children": [{"name": "Star%d" % i,
                                    "components": [dict(image(U + "star_full.svg", (1.15, 1.15)), enabled=False)]}]})
    holder = {"name": "AnimationHolder", "children": [{"name": "Body", "children": [
        {"name": "Panel", "components": [image(U + "popup_panel.svg", (8.5, 5.6), True)]},
        ribbon_title("Rate Tidy Rooms", (8.5, 5.6)),
        {"name": "Question", "pos": [0, 1.3],
         "components": [text("Do you like Tidy Rooms?", (7.5, 1), 0.6, color=INK)]},
        {"name": "ContentHolder", "pos": [0, 0.1], "children": [{"name": "StarsHolder", "children": stars}]},
        pill_btn("BtnNoThanks", "Not now", (0, -1.6), "NoThanks", col="blue", size=(3.0, 0.9),
                 target="Canvas/PopUps/PopUpRate", font=0.42)]}]}
    # Saved active, so the pop-up manager finds it at start and then hides it.
    return {"name": "PopUpRate", "active": True,
            "components": [{"type": "Canvas", "sorting_layer": "POPUP"},
                           {"type": "Animator", "controller": "anim/popup.json"},
                           {"type": "Menu"},
                           {"type": "Rate", "parentGate": "Canvas/PopUps/PopUpGate"}],
            "children": [shade(), holder]}


def interstitial_popup():
    p = popup("PopUpInterstitial", "Tidy Rooms", [
        {"name": "Logo", "pos": [0, -0.4], "components": [image(U + "logo.svg", (6, 3))]}])
    p["active"] = True
    return p


def daily_reward_panel():
    days = []
    for d in range(1, 7):
        x = -3.45 + 1.38 * (d - 1)
        kids = [{"name": "Image", "pos": [0, -0.15],
                 "components": [image(U + "coin.svg", (0.8, 0.8), color=[0.55, 0.55, 0.6, 0.55])]},
                {"name": "Label", "pos": [0, 0.55], "components": [text("Day %d" % d, (1.2, 0.4), 0.3, color=WHITE)]}]
        if d == 1:
            kids.insert(0, {"name": "DayOne", "components": [
                image(S + "day_glow.svg", (1.3, 1.56), color=[1, 1, 1, 0]),
                {"type": "Animator", "controller": "anim/day_marker.json"}]})
        days.append({"name": "Day%d" % d, "pos": [r4(x), 0.45],
                     "components": [image(S + "day_card.svg", (1.2, 1.44)),
                                    {"type": "Animator", "controller": "anim/day_marker.json"}],
                     "children": kids})
    coins = {"name": "CoinsHolder", "pos": [-0.9, -1.05], "children": [
        {"name": "Coin", "pos": [-0.5, 0], "components": [image(U + "coin.svg", (0.75, 0.75))]},
        {"name": "AnimationHolder", "pos": [0.55, 0], "children": [
            {"name": "Text", "components": [text("0", (1.4, 0.7), 0.6, align="left", color=INK)]}]}]}
    body = {"name": "Body", "children": [
        {"name": "Panel", "components": [image(U + "popup_panel.svg", (9, 5.6), True)]},
        ribbon_title("Daily reward", (9, 5.6))]
        + days + [coins, pill_btn("BtnCollect", "Collect", (1.9, -1.05), "Collect", size=(2.8, 0.95),
                                  target="Canvas/DailyReward", font=0.46)]}
    return {"name": "DailyReward", "pos": [0, 12],
            "components": [{"type": "Canvas", "sorting_layer": "POPUP", "order": 10},
                           {"type": "Animator", "controller": "anim/daily_reward.json"},
                           {"type": "DailyRewards"}],
            "children": [dict(shade(), active=False), {"name": "AnimationHolder", "children": [body]}]}


def home_scene():
    ctl = {"type": "HomeScene",
           "SoundOn": U + "btn_sound_on.svg", "SoundOff": U + "btn_sound_off.svg",
           "MusicOn": U + "btn_music_on.svg", "MusicOff": U + "btn_music_off.svg",
           "BtnSoundIcon1": "Canvas/TopBar/BtnSound", "BtnMusicIcon1": "Canvas/TopBar/BtnMusic",
           "PopUpCrossPromotion": "Canvas/PopUps/PopUpCrossPromotion", "PopUpHelp": "Canvas/PopUps/PopUpHelp",
           "PopUpQuit": "Canvas/PopUps/PopUpQuit", "menuManager": "Canvas",
           "parentGate": "Canvas/PopUps/PopUpGate", "PopUpSettings": "Canvas/PopUps/PopUpSettings"}
    top = {"name": "TopBar", "children": [
        round_btn("BtnHelp", S + "btn_help.svg", 1.05, (-7.9, 4.3), "btnHelpClick", anchor=(0, 1)),
        round_btn("BtnMoreGames", S + "btn_games.svg", 1.05, (-6.6, 4.3), "btnMoreGamesClick", anchor=(0, 1)),
        round_btn("BtnSettings", U + "btn_settings.svg", 1.05, (-5.3, 4.3), "btnSettingsClick", anchor=(0, 1)),
        round_btn("BtnSound", U + "btn_sound_on.svg", 1.05, (6.6, 4.3), "btnSoundClick", anchor=(1, 1)),
        round_btn("BtnMusic", U + "btn_music_on.svg", 1.05, (7.9, 4.3), "btnMusicClick", anchor=(1, 1))]}
    logo = {"name": "Title", "pos": [0, 3.9], "components": [image(S + "pill_orange.svg", (6.4, 1.5))],
            "children": [{"name": "Text", "pos": [0, 0.08],
                          "components": [text("Tidy Rooms", (6, 1.1), 0.9, color=WHITE)]}]}
    play = round_btn("BtnPlay", U + "btn_play.svg", 2.9, (0, -1.6), "btnPlayClick")
    play["components"][-1] = {"type": "Animator", "controller": "anim/pulse.json"}
    popups = [yes_no_popup("PopUpQuit", "Leave the game?", "QuitAppllication", "ClickSound",
                           "art/popups/leave_game.svg"),
              help_popup(), more_games_popup("btnCloseMoreGamesClick", "btnMoreGamesLinkClick"), rate_popup(),
              interstitial_popup(), settings_popup(), gate_popup()]
    cv = canvas([logo, play, top, daily_reward_panel(), loading_panel(on_top=True)], popups,
                disabled=("PopUpRate", "PopUpInterstitial"))
    return {"comment": "Written by tools/gen_screens.py; edit the generator, not this file.", "nodes": [
        camera(ctl), backdrop(U + "home_bg.svg"), level_loader(), cv] + services()}


# --- Map ------------------------------------------------------------------------

MAP_SQUASH = 0.89  # the map picture is 20 units wide; a 16:9 view 17.78


def map_backdrop():
    """The map picture stays put under its room buttons; on windows of other
    shapes the camera's grass-coloured clear shows past it (a stretched grass
    picture there made every change redraw the whole window)."""
    return {"name": "Background", "scale": [MAP_SQUASH, 1, 1], "components": [
        {"type": "SpriteRenderer", "sprite": U + "map_bg.svg", "sorting_layer": "Default", "order": -100}]}


def loading_panel(on_top=False):
    """The room's picture and the bar that fills while the room loads."""
    panel = {"name": "LoadingPanel", "active": False, "children": [
        {"name": "Backdrop", "components": [image(U + "splash_bg.svg", BACKDROP, True),
                                            {"type": "BackdropFit", "size": BACKDROP}]},
        {"name": "RoomFrame", "pos": [0, 0.9], "components": [image(S + "map_frame_open.svg", (8.9, 5.4))]},
        {"name": "RoomPicture", "pos": [0, 1.22], "components": room_picture(1, (7.2, 3.6))},
        {"name": "Title", "pos": [0, -2.05], "components": [text("Off we go!", (8, 1), 0.75, color=INK)]},
        {"name": "Bar", "pos": [0, -3.2], "children": [
            {"name": "BarBack", "components": [image(U + "bar_back.svg", (8, 0.6))]},
            {"name": "Slider", "components": [image(U + "bar_fill.svg", (8, 0.6), fill_amount=0)]}]}]}
    if on_top:
        # Above the pop-ups, below the screen's input blocker.
        panel["components"] = [{"type": "Canvas", "sorting_layer": "POPUP", "order": 50}]
    return panel


def level_loader():
    return {"name": "LevelLoader", "components": [{"type": "LevelLoader", "loadingScene": "Canvas/LoadingPanel",
                                                   "Slider": "Canvas/LoadingPanel/Bar/Slider"}]}


def map_scene():
    nodes = ui.map_nodes(len(catalogue.load().room_numbers))
    levels = []
    for n, (x, y) in enumerate(nodes, start=1):
        x = r4(x * MAP_SQUASH)
        y = r4(y - 0.1)
        levels.append({"name": "Level%d" % n, "pos": [x, y],
                       "components": [image(S + "map_frame_open.svg", (2.2, 1.5), True),
                                      button("btnPlayClick", arg=n),
                                      {"type": "Animator", "controller": "anim/button.json"}],
                       "children": [
                           {"name": "Thumb", "pos": [0, 0.08], "components": room_picture(n, (1.84, 0.92))},
                           {"name": "Badge", "pos": [-0.85, -0.55], "components": [image(S + "badge_open.svg",
                                                                                         (0.62, 0.62))],
                            "children": [{"name": "Number", "pos": [0, 0.02],
                                          "components": [text(str(n), (0.6, 0.5), 0.42, color=WHITE)]}]},
                           {"name": "Lock", "active": False, "pos": [0, 0.05],
                            "components": [image(U + "lock.svg", (0.75, 0.82))]},
                           {"name": "NextMark", "active": False, "pos": [0, 1.15],
                            "components": [image(S + "next_marker.svg", (0.6, 0.67)),
                                           {"type": "Animator", "controller": "anim/next_marker.json"}]}]})
    ctl = {"type": "MapScene",
           "SoundOn": U + "btn_sound_on.svg", "SoundOff": U + "btn_sound_off.svg",
           "BtnSoundIcon": "Canvas/TopBar/BtnSound",
           "PopUpCrossPromotion": "Canvas/PopUps/PopUpCrossPromotion",
           "PopUpAreYouSure": "Canvas/PopUps/PopUpAreYouSure", "menuManager": "Canvas",
           "AllCanvas": ["Canvas/MapPanel", "Canvas/TopBar", "Canvas/LoadingPanel"],
           "parentGate": "Canvas/PopUps/PopUpGate",
           "RoomPicture": "Canvas/LoadingPanel/RoomPicture"}
    top = {"name": "TopBar", "children": [
        round_btn("BtnBack", U + "btn_back.svg", 1.05, (-7.9, 4.3), "btnBackClick", anchor=(0, 1)),
        round_btn("BtnMoreGames", S + "btn_games.svg", 1.05, (-6.6, 4.3), "btnMoreGamesClick", anchor=(0, 1)),
        round_btn("BtnSound", U + "btn_sound_on.svg", 1.05, (7.9, 4.3), "btnSoundClick", anchor=(1, 1))]}
    loading = loading_panel()
    popups = [yes_no_popup("PopUpAreYouSure", "Back to the start?", "btnBackYes", "btnBackNo",
                           "art/popups/back_to_start.svg"),
              more_games_popup("btnCloseMoreGamesClick", "btnMoreGamesLinkClick"), gate_popup()]
    cv = canvas([{"name": "MapPanel", "children": levels}, top, loading], popups)
    return {"comment": "Written by tools/gen_screens.py; edit the generator, not this file.", "nodes": [
        camera(ctl, ui.MAP_GRASS), map_backdrop(), level_loader(), cv] + services()}


# --- animations -----------------------------------------------------------------

def anims():
    out = {}
    out["daily_reward.json"] = {
        "comment": "The daily-reward panel: waits hidden above the view, slides in on arrival and out on departure.",
        "default": "Hidden",
        "states": {
            "Hidden": {"clip": {"length": 0, "tracks": [
                {"path": "", "property": "pos.y", "keys": [[0, 12]]},
                {"path": "AnimationHolder", "property": "active", "keys": [[0, 0]]},
                {"path": "Shade", "property": "active", "keys": [[0, 0]]}]}},
            "DailyRewardArrival": {"clip": {"length": 0.6, "tracks": [
                {"path": "", "property": "pos.y", "ease": "out", "keys": [[0, 12], [0.45, -0.3], [0.6, 0]]},
                {"path": "AnimationHolder", "property": "active", "keys": [[0, 1]]},
                {"path": "Shade", "property": "active", "keys": [[0, 1]]}]}},
            "DailyRewardDeparting": {"clip": {"length": 0.45, "tracks": [
                {"path": "", "property": "pos.y", "ease": "in", "keys": [[0, 0], [0.45, 12]]},
                {"path": "AnimationHolder", "property": "active", "keys": [[0, 1], [0.45, 0]]},
                {"path": "Shade", "property": "active", "keys": [[0, 1], [0.45, 0]]}]}}},
        "transitions": [{"from": "DailyRewardDeparting", "to": "Hidden", "on_end": True}]}
    out["day_marker.json"] = {
        "comment": "A day marker of the daily reward: bounces while it is today's.",
        "default": "Idle",
        "states": {
            "Idle": {"clip": None},
            "DailyRewardDay": {"loop": True, "clip": {"length": 0.9, "tracks": [
                {"path": "", "property": "scale", "ease": "out", "keys": [[0, 1], [0.3, 1.14], [0.9, 1]]},
                {"path": "", "property": "alpha", "keys": [[0, 1], [0.9, 1]]}]}}}}
    out["next_marker.json"] = {
        "comment": "The arrow over the next room on the map bobs up and down.",
        "default": "Bob",
        "states": {"Bob": {"loop": True, "clip": {"length": 1.0, "tracks": [
            {"path": "", "property": "pos.y", "ease": "in_out", "keys": [[0, 1.15], [0.5, 1.35], [1.0, 1.15]]}]}}}}
    out["pulse.json"] = {
        "comment": "A gentle breathing scale, for the play button and the splash logo.",
        "default": "Pulse",
        "states": {"Pulse": {"loop": True, "clip": {"length": 1.6, "tracks": [
            {"path": "", "property": "scale", "ease": "in_out", "keys": [[0, 1], [0.8, 1.06], [1.6, 1]]}]}}}}
    return out


def main():
    import argparse
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=ASSETS, help="assets folder to write into")
    out = ap.parse_args().out
    art_screens.write_all(os.path.join(out, "art"))
    for name, data in anims().items():
        write_json(os.path.join(out, "anim", name), data)
    write_json(os.path.join(out, "scenes", "Splash.json"), splash_scene())
    write_json(os.path.join(out, "scenes", "Home.json"), home_scene())
    write_json(os.path.join(out, "scenes", "Map.json"), map_scene())
    print("gen_screens: Splash, Home and Map written")


if __name__ == "__main__":
    main()
