"""The Room scene's pop-ups, options menu and input blockers, and the objects
that arrive with the scene and survive it (back-button router, ad wrapper).

Every pop-up lives under "Canvas/PopUps", named after its RoomScene field, and
every button is named after its handler without "Click" ("BtnNextLevel" for
btnNextLevelClick), so scripts and tests can tap it by path. Pictures tell a
child what happened without reading; texts are dark on the light panel.
"""

from art.scene import image as _image, text

INK = "#5b3a7a"
PANEL = (9, 6.2)
# The title's ribbon straddles the panel's top edge; the title sits on its band.
RIBBON = (7.4, 1.7)
TITLE_Y = 3.0
RIBBON_Y = TITLE_Y - 0.15  # the band is above the middle of its picture, over the tails
BUTTON_Y = -1.85
# Middle of the room between the ribbon and the buttons, for each pop-up's picture.
PICTURE_Y = 0.45


def _text(value, size, font, color=INK, align="center"):
    return text(value, size, font, align, color)


def button_name(handler):
    name = handler[3:] if handler.startswith("btn") else handler
    if name.endswith("Click"):
        name = name[:-5]
    return "Btn" + name[0].upper() + name[1:]


def button(handler, art, pos, size=1.4):
    """A big round button with its icon, a press look and its handler on the camera."""
    return {"name": button_name(handler), "pos": list(pos), "components": [
        _image(art, (size, size), True),
        {"type": "Button", "on_click": [{"target": "Main Camera", "method": handler}]},
        {"type": "Animator", "controller": "anim/button.json"},
        {"type": "ButtonControll"}]}


def picture(name, art, pos, size):
    return {"name": name, "pos": list(pos), "components": [_image(art, size)]}


def ribbon(y):
    return picture("Ribbon", "art/popups/ribbon.svg", (0, y), RIBBON)


def title(value):
    return [ribbon(RIBBON_Y), {"name": "Title", "pos": [0, TITLE_Y], "components": [_text(value, (5.6, 1.0), 0.62)]}]


def time_pill(pos):
    """The completion time, in the same pill as the room's timer."""
    return {"name": "TimePill", "pos": list(pos), "components": [_image("art/ui/panel_timer.svg", (2.4, 0.98))],
            "children": [{"name": "CompletedText", "pos": [0.33, 0], "components": [_text("", (1.5, 0.7), 0.55)]}]}


def popup(name, children):
    """A pop-up: dims the room, holds every touch below it, grows in and out."""
    return {"name": name, "active": False,
            "components": [{"type": "Canvas", "sorting_layer": "POPUP"},
                           {"type": "InputBlocker", "full_screen": True, "blocking": True, "alpha": 1},
                           {"type": "Animator", "controller": "anim/popup.json"},
                           {"type": "Menu"}],
            "children": [{"name": "Dim", "components": [_image("", (60, 30), color=[0.17, 0.1, 0.27, 0.45])]},
                         {"name": "Panel", "components": [_image("art/popups/panel.svg", PANEL, True)]}]
            + children}


def stars(y, spread=1.7, big=1.45, small=1.15):
    return [picture("Star1", "art/ui/star_full.svg", (-spread, y), (small, small)),
            picture("Star2", "art/ui/star_full.svg", (0, y + 0.2), (big, big)),
            picture("Star3", "art/ui/star_full.svg", (spread, y), (small, small))]


CONFETTI = ([1.0, 0.42, 0.45], [0.35, 0.72, 1.0], [1.0, 0.82, 0.25], [0.45, 0.85, 0.45])


def confetti():
    """A little confetti thrown up beside the panel, one burst of each colour,
    played by the room when its stars pop in; it keeps off the panel's words."""
    out = []
    sides = ((-PANEL[0] / 2 - 0.7, 100), (-PANEL[0] / 2 - 0.4, 95), (PANEL[0] / 2 + 0.4, 85), (PANEL[0] / 2 + 0.7, 80))
    for i, (rgb, (x, heading)) in enumerate(zip(CONFETTI, sides)):
        out.append({"name": "Confetti%d" % (i + 1), "pos": [x, -1.5], "components": [
            {"type": "ParticleSystem", "sorting_layer": "POPUP", "order": 500, "burst": 16, "rate": 0,
             "loop": False, "duration": 0.05, "lifetime": 1.6, "lifetime_spread": 0.4, "speed": 5.5,
             "speed_spread": 1.5, "spread_degrees": 24, "direction_degrees": heading, "size_start": 0.2,
             "size_end": 0.14, "color_start": rgb + [1], "color_end": rgb + [0], "gravity": [0, -6]}]})
    return out


def popups():
    home = "art/ui/btn_home.svg"
    replay = "art/ui/btn_replay.svg"
    y = PICTURE_Y
    out = [
        popup("PopUpLevelCompleted", title("Room clean!") + stars(y + 0.3, spread=1.9, big=1.6, small=1.25) + [
            time_pill((0, y - 0.8)),
            button("btnHomeClick", home, (-2.3, BUTTON_Y)),
            button("btnReplayClick", replay, (0, BUTTON_Y)),
            button("btnNextLevelClick", "art/ui/btn_next.svg", (2.3, BUTTON_Y), 1.6)] + confetti()),
        popup("PopUpWIN", title("All rooms clean!") + [
            picture("Trophy", "art/popups/trophy.svg", (-2.0, y - 0.05), (2.2, 2.37)),
            picture("Star1", "art/ui/star_full.svg", (0.55, y + 0.6), (1.1, 1.1)),
            picture("Star2", "art/ui/star_full.svg", (1.65, y + 0.75), (1.3, 1.3)),
            picture("Star3", "art/ui/star_full.svg", (2.75, y + 0.6), (1.1, 1.1)),
            time_pill((1.65, y - 0.7)),
            button("btnHomeClick", home, (-1.2, BUTTON_Y)),
            button("btnReplayClick", replay, (1.2, BUTTON_Y))] + confetti()),
        popup("PopUpLevelFailed", title("Time is up") + [
            picture("SadClock", "art/popups/sad_clock.svg", (0, y), (2.55, 2.55)),
            button("btnHomeClick", home, (-1.2, BUTTON_Y)),
            button("btnReplayClick", replay, (1.2, BUTTON_Y), 1.6)]),
        popup("PopUpPause", title("Paused") + [
            picture("Sleep", "art/popups/pause.svg", (0, y), (2.95, 2.5)),
            button("btnHomeClick", home, (-2.3, BUTTON_Y)),
            button("btnReplayClick", replay, (0, BUTTON_Y)),
            button("btnResumeGameClick", "art/popups/btn_resume.svg", (2.3, BUTTON_Y), 1.6)]),
        popup("PopUpWatchVideoForTime", title("More time?") + [
            picture("MoreTime", "art/popups/more_time.svg", (0, y), (2.9, 2.51)),
            button("btnTimeNoThanksClick", "art/popups/btn_no.svg", (-1.3, BUTTON_Y)),
            button("btnWatchVideoTime", "art/popups/btn_video.svg", (1.3, BUTTON_Y), 1.6)]),
        popup("PopUpWatchVideoForHint", title("A hint video?") + [
            picture("HintVideo", "art/popups/hint_video.svg", (0, y), (2.9, 2.49)),
            button("btnHintVideoNoClick", "art/popups/btn_no.svg", (-1.3, BUTTON_Y)),
            button("btnHintVideoPlayClick", "art/popups/btn_video.svg", (1.3, BUTTON_Y), 1.6)]),
        popup("PopUpCrossPromotion", title("More games") + [
            picture("Games", "art/popups/more_games.svg", (0, y), (4.5, 2.57)),
            button("btnCloseMoreAppsClick", "art/ui/btn_close.svg", (0, BUTTON_Y))]),
        # The pop-up manager's message pop-up; in the room it tells that no video
        # could be played, so it shows that too. Its ribbon goes with its title:
        # the manager hides the header when the title is empty.
        popup("PopUpMessage", [{"name": "AnimationHolder", "children": [{"name": "Body", "children": [
            {"name": "HeaderHolder", "pos": [0, TITLE_Y],
             "children": [ribbon(RIBBON_Y - TITLE_Y),
                          {"name": "TextHeader", "components": [_text("", (5.6, 1.0), 0.62)]}]},
            picture("Picture", "art/popups/no_video.svg", (0, y + 0.55), (2.7, 2.31)),
            {"name": "ContentHolder", "pos": [0, y - 1.05], "children": [{"name": "TextBG", "children": [
                {"name": "TextMessage", "components": [_text("", (7.6, 0.8), 0.46)]}]}]},
            button("btnClosePopUpVideoNotAvailable", "art/ui/btn_close.svg", (0, BUTTON_Y))]}]}]),
    ]
    return {"name": "PopUps", "children": out}


def more_options(ui_anchor):
    """The fold-out options: the arrow button and the sound, music and more-apps switches."""
    items = [picture("Panel", "art/popups/options_panel.svg", (-1.95, 0), (3.6, 1.1))]
    for handler, art, x in (("btnSoundClick", "art/ui/btn_sound_on.svg", -3.1),
                            ("btnMusicClick", "art/ui/btn_music_on.svg", -2.0),
                            ("btnMoreAppsClick", "art/popups/btn_more_apps.svg", -0.9)):
        b = button(handler, art, (x, 0), 0.9)
        items.append(b)
    menu = {"name": "BtnMenu", "pos": [6.7, 4.4],
            "components": [ui_anchor(1, 1, 6.7, 4.4), _image("art/popups/btn_menu.svg", (0.9, 0.9), True),
                           {"type": "Button", "on_click": [{"target": "Main Camera", "method": "btnMenuClick"}]},
                           {"type": "Animator", "controller": "anim/button.json"},
                           {"type": "ButtonControll"}],
            "children": [{"name": "Icon", "components": [_image("art/popups/menu_arrow.svg", (0.7, 0.7))]}]}
    fold = {"name": "MoreOptions", "pos": [6.1, 4.4],
            "components": [ui_anchor(1, 1, 6.1, 4.4), {"type": "Animator", "controller": "anim/more_options.json"}],
            "children": [{"name": "Items", "active": False, "children": items}]}
    return [fold, menu]


def room_fields():
    """RoomScene fields these pieces fill."""
    return {
        "PopUpVideoNotAvailable": "Canvas/PopUps/PopUpMessage",
        "BtnSoundIcon": "Canvas/TopBar/MoreOptions/Items/BtnSound",
        "BtnMusicIcon": "Canvas/TopBar/MoreOptions/Items/BtnMusic",
        "BtnMenuBG": "Canvas/TopBar/BtnMenu/Icon",
        "animMoreOptionsMenu": "Canvas/TopBar/MoreOptions",
        "BlockAll": "Canvas/ForegroundBlockAll",
    }


def blockers():
    """The menus' blocker while a pop-up animates, and the room's own in front of everything."""
    return [{"name": "BlockAll", "components": [{"type": "Canvas", "sorting_layer": "POPUP", "order": 100},
                                                {"type": "InputBlocker", "full_screen": True, "blocking": False,
                                                 "alpha": 0}]},
            {"name": "ForegroundBlockAll", "components": [{"type": "Canvas", "sorting_layer": "POPUP", "order": 200},
                                                          {"type": "InputBlocker", "full_screen": True,
                                                           "blocking": False, "alpha": 0}]}]


def survivors():
    """Objects that arrive with the first scene and then live for the run."""
    return [{"name": "EscapeButtonManager", "components": [{"type": "EscapeButtonManager"}]},
            {"name": "FBAds", "components": [{"type": "FBAds", "Interstitialid": "room-interstitial",
                                              "Rewardvideoid": "room-hint-video", "Bannerid": "room-banner",
                                              "TansPanel": "FBAds/TansPanel"}],
             "children": [{"name": "TansPanel", "active": False,
                           "components": [{"type": "Canvas", "sorting_layer": "POPUP", "order": 900},
                                          {"type": "InputBlocker", "full_screen": True, "alpha": 0}]}]}]
