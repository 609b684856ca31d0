"""Pictures of the room's pop-ups, its options menu and the local ads."""

import math
import random
import re

from .svg import Svg, ol, light, dark, star_pts, f
from . import palette as P
from .ui import round_button, logo, popup_panel, _icon_clock, ICON, ICON_OL, _ic


def icon_check(s, cx, cy, r):
    k = r * 0.5
    sw = _ic(s, r)
    d = "M%s %s L%s %s L%s %s" % (f(cx - k * 0.75), f(cy), f(cx - k * 0.15), f(cy + k * 0.6), f(cx + k * 0.8),
                                  f(cy - k * 0.6))
    s.path(d, fill=None, stroke=ICON_OL, sw=sw * 5)
    s.path(d, fill=None, stroke=ICON, sw=sw * 3)


def icon_film(s, cx, cy, r):
    k = r * 0.55
    sw = _ic(s, r)
    s.rect(cx - k, cy - k * 0.7, k * 2, k * 1.4, rx=k * 0.2, fill=ICON, stroke=ICON_OL, sw=sw)
    for i in range(4):
        x = cx - k * 0.8 + i * k * 0.52
        for y in (cy - k * 0.58, cy + k * 0.42):
            s.rect(x, y, k * 0.2, k * 0.16, rx=k * 0.04, fill=ICON_OL, stroke=False)
    s.poly([(cx - k * 0.25, cy - k * 0.32), (cx + k * 0.4, cy), (cx - k * 0.25, cy + k * 0.32)], fill=P.RED,
           stroke=ICON_OL, sw=sw * 0.8)


def icon_chevron(s, cx, cy, r):
    k = r * 0.45
    sw = _ic(s, r)
    d = "M%s %s L%s %s L%s %s" % (f(cx + k * 0.35), f(cy - k * 0.8), f(cx - k * 0.45), f(cy), f(cx + k * 0.35),
                                  f(cy + k * 0.8))
    s.path(d, fill=None, stroke=ICON_OL, sw=sw * 5)
    s.path(d, fill=None, stroke=ICON, sw=sw * 3)


def menu_arrow():
    s = Svg(100, 100)
    icon_chevron(s, 50, 48, 44)
    return s


def icon_grid(s, cx, cy, r):
    k = r * 0.3
    sw = _ic(s, r)
    for (dx, dy), col in zip(((-1, -1), (1, -1), (-1, 1), (1, 1)), (P.RED, P.YELLOW, P.GREEN, P.SKY)):
        s.rect(cx + dx * k * 1.05 - k * 0.85, cy + dy * k * 1.05 - k * 0.85, k * 1.7, k * 1.7, rx=k * 0.4, fill=col,
               stroke=ICON_OL, sw=sw)


def plain_button(size, col):
    return round_button(size, col, lambda s, x, y, r: None)


# The title ribbon across the top of a room pop-up. In picture pixels: the band
# is RIBBON_BAND (x, y, w, h) of a RIBBON_SIZE picture; the title sits on the band.
RIBBON_SIZE = (740, 170)
RIBBON_BAND = (70, 15, 600, 110)


def ribbon():
    W, H = RIBBON_SIZE
    bx, by, bw, bh = RIBBON_BAND
    s = Svg(W, H)
    tail_top, tail_h, notch = by + 40, bh, 34
    s.ellipse(W / 2, by + bh + 30, bw * 0.45, 10, fill="#000000", stroke=False, op=0.1)
    for side in (-1, 1):
        # A tail behind each end of the band, cut in a V, and the fold that joins them.
        outer = 0 if side < 0 else W
        inner = bx + 60 if side < 0 else bx + bw - 60
        edge = bx if side < 0 else bx + bw
        pts = [(inner, tail_top), (outer, tail_top), (outer + side * -notch, tail_top + tail_h / 2),
               (outer, tail_top + tail_h), (inner, tail_top + tail_h)]
        s.poly(pts, fill=P.ORANGE, stroke=ol(P.ORANGE), sw=6)
        s.poly([(edge, by + bh), (inner, by + bh), (inner, tail_top + tail_h)], fill=dark(P.ORANGE, 0.3),
               stroke=ol(P.ORANGE), sw=5)
    s.rect(bx, by, bw, bh, rx=26, fill=s.lin_abs([(0, P.LEMON), (1, P.GOLD)], 0, by, 0, by + bh),
           stroke=ol(P.ORANGE), sw=7)
    s.rect(bx + 30, by + 10, bw - 60, 16, rx=8, fill="#ffffff", stroke=False, op=0.5)
    for dx in (-1, 1):
        s.poly(star_pts(W / 2 + dx * (bw / 2 - 26), by + bh / 2 + 4, 13, 6, 5), fill="#ffffff", stroke=False, op=0.8)
    return s


def options_panel():
    s = Svg(360, 110)
    s.rect(4, 10, 352, 96, rx=48, fill="#000000", stroke=False, op=0.15)
    s.rect(4, 4, 352, 96, rx=48, fill=s.lin([(0, "#fffdf5"), (1, P.CREAM)]), stroke=ol(P.ORANGE), sw=5)
    return s


def _face(s, cx, cy, k, sad=False):
    for dx in (-1, 1):
        s.circle(cx + dx * 16 * k, cy - 6 * k, 5 * k, fill=ICON_OL, stroke=False)
        s.circle(cx + dx * 16 * k - 1.5 * k, cy - 7.5 * k, 1.6 * k, fill="#ffffff", stroke=False)
    if sad:
        s.path("M%s %s Q%s %s %s %s" % (f(cx - 13 * k), f(cy + 16 * k), f(cx), f(cy + 6 * k), f(cx + 13 * k),
                                        f(cy + 16 * k)), fill=None, stroke=ICON_OL, sw=4 * k)
        s.path("M%s %s q-4 9 0 12 q4 -3 0 -12 Z" % (f(cx + 22 * k), f(cy + 1 * k)), fill=P.SKY, stroke=ol(P.SKY),
               sw=2 * k)
    else:
        s.path("M%s %s Q%s %s %s %s" % (f(cx - 13 * k), f(cy + 7 * k), f(cx), f(cy + 19 * k), f(cx + 13 * k),
                                        f(cy + 7 * k)), fill=None, stroke=ICON_OL, sw=4 * k)
        for dx in (-1, 1):
            s.ellipse(cx + dx * 26 * k, cy + 6 * k, 6 * k, 4 * k, fill=P.PINK, stroke=False, op=0.7)


def sad_clock():
    s = Svg(260, 260)
    s.ellipse(130, 240, 90, 12, fill="#000000", stroke=False, op=0.12)
    for dx in (-1, 1):
        s.line(130 + dx * 62, 60, 130 + dx * 82, 36, stroke=ol(P.GREY), sw=12)
        s.circle(130 + dx * 84, 34, 18, fill=P.GREY_L, stroke=ol(P.GREY), sw=5)
        s.line(130 + dx * 55, 200, 130 + dx * 75, 232, stroke=ol(P.PURPLE), sw=10)
    s.circle(130, 130, 95, fill=P.LILAC, stroke=ol(P.PURPLE), sw=7)
    s.circle(130, 130, 78, fill="#ffffff", stroke=ol(P.LILAC), sw=4)
    for i in range(12):
        a = math.radians(i * 30)
        s.line(130 + math.cos(a) * 66, 130 + math.sin(a) * 66, 130 + math.cos(a) * 72, 130 + math.sin(a) * 72,
               stroke=P.GREY, sw=4)
    # hands at twenty past seven: drooping
    s.line(130, 130, 100, 170, stroke=ICON_OL, sw=7)
    s.line(130, 130, 165, 160, stroke=ICON_OL, sw=5)
    s.circle(130, 130, 7, fill=P.RED, stroke=False)
    _face(s, 130, 92, 1.0, sad=True)
    return s


def more_time():
    s = Svg(300, 260)
    s.circle(120, 130, 95, fill=P.SKY, stroke=ol(P.BLUE), sw=7)
    _icon_clock(s, 120, 130, 78)
    # a green plus badge: more time
    s.circle(228, 70, 52, fill=P.GREEN, stroke="#ffffff", sw=6)
    s.rect(204, 62, 48, 16, rx=8, fill="#ffffff", stroke=False)
    s.rect(220, 46, 16, 48, rx=8, fill="#ffffff", stroke=False)
    return s


def no_video():
    s = Svg(280, 240)
    s.rect(30, 30, 220, 150, rx=24, fill=P.NAVY, stroke=ol(P.NAVY), sw=7)
    s.rect(50, 48, 180, 114, rx=14, fill=light(P.SKY, 0.2), stroke=False)
    s.poly([(120, 78), (165, 105), (120, 132)], fill="#ffffff", stroke=ol(P.SKY), sw=4)
    s.rect(110, 180, 60, 22, fill=P.GREY_D, stroke=False)
    s.rect(80, 198, 120, 18, rx=9, fill=P.GREY, stroke=ol(P.GREY), sw=4)
    s.circle(225, 60, 38, fill=P.RED, stroke="#ffffff", sw=6)
    for a, b in ((-1, -1), (-1, 1)):
        s.line(225 + a * 16, 60 + b * 16, 225 - a * 16, 60 - b * 16, stroke="#ffffff", sw=10)
    return s


def trophy():
    s = Svg(260, 280)
    s.ellipse(130, 262, 90, 12, fill="#000000", stroke=False, op=0.12)
    for dx in (-1, 1):
        s.path("M%s 70 Q%s 70 %s 110 Q%s 150 %s 150" % (f(130 + dx * 70), f(130 + dx * 118), f(130 + dx * 112),
                                                         f(130 + dx * 104), f(130 + dx * 60)),
               fill=None, stroke=ol(P.GOLD), sw=16)
        s.path("M%s 70 Q%s 70 %s 110 Q%s 150 %s 150" % (f(130 + dx * 70), f(130 + dx * 118), f(130 + dx * 112),
                                                         f(130 + dx * 104), f(130 + dx * 60)),
               fill=None, stroke=P.GOLD, sw=8)
    s.path("M55 50 L205 50 Q205 170 130 180 Q55 170 55 50 Z", fill=s.lin([(0, "#fff3a0"), (1, P.GOLD)], 0, 0, 1, 0),
           stroke=ol(P.GOLD), sw=6)
    s.rect(112, 178, 36, 36, fill=dark(P.GOLD, 0.1), stroke=ol(P.GOLD), sw=5)
    s.rect(72, 210, 116, 40, rx=10, fill=P.WOOD, stroke=ol(P.WOOD), sw=5)
    s.poly(star_pts(130, 108, 36, 15, 5), fill="#ffffff", stroke=ol(P.GOLD), sw=4)
    s.ellipse(85, 80, 10, 22, fill="#ffffff", stroke=False, op=0.5)
    return s


def pause_picture():
    s = Svg(260, 220)
    # a moon asleep on a cloud
    s.path("M150 20 A80 80 0 1 0 230 120 A64 64 0 1 1 150 20 Z", fill=P.YELLOW, stroke=ol(P.GOLD), sw=6)
    s.path("M112 98 q10 8 20 0", fill=None, stroke=ICON_OL, sw=5)
    s.ellipse(104, 116, 8, 5, fill=P.PINK, stroke=False, op=0.8)
    for x, y, r in ((60, 175, 40), (110, 160, 52), (170, 172, 44), (210, 185, 30)):
        s.circle(x, y, r, fill="#ffffff", stroke=ol(P.SKY), sw=5)
    s.rect(40, 175, 190, 40, rx=20, fill="#ffffff", stroke=False)
    for x, y, k in ((200, 40, 1.0), (225, 70, 0.7)):
        s.path("M%s %s h%s l-%s %s h%s" % (f(x), f(y), f(22 * k), f(22 * k), f(22 * k), f(22 * k)), fill=None,
               stroke=P.PURPLE, sw=6 * k)
    return s


def more_games():
    s = Svg(420, 240)
    cards = ((70, 40, -8, P.SKY), (160, 25, 0, P.PINK), (250, 40, 8, P.LIME))
    for x, y, rot, col in cards:
        with s.g("rotate(%d %d %d)" % (rot, x + 50, y + 80)):
            s.rect(x, y, 110, 160, rx=18, fill=col, stroke=ol(col), sw=6)
            s.rect(x + 12, y + 12, 86, 86, rx=12, fill="#ffffff", stroke=False, op=0.85)
            s.path("M%d %d L%d %d L%d %d Z" % (x + 25, y + 70, x + 55, y + 35, x + 85, y + 70), fill=P.RED,
                   stroke=ol(P.RED), sw=4)
            s.rect(x + 32, y + 68, 46, 26, fill=P.YELLOW, stroke=ol(P.ORANGE), sw=4)
            for i in range(3):
                s.poly(star_pts(x + 30 + i * 25, y + 128, 11, 5, 5), fill=P.GOLD, stroke=ol(P.GOLD), sw=2.5)
    return s


# --- the local ads: the game's own pictures, no outside content --------------

def _sparkles(s, rnd, n, W, H):
    for _ in range(n):
        x, y, r = rnd.uniform(40, W - 40), rnd.uniform(40, H - 40), rnd.uniform(10, 24)
        s.poly(star_pts(x, y, r, r * 0.4, 4), fill=P.GOLD, stroke=ol(P.GOLD), sw=3, op=0.9)


def interstitial():
    W, H = 1780, 1000
    s = Svg(W, H)
    s.rect(0, 0, W, H, fill=s.lin([(0, "#bfe6ff"), (1, "#fff2d8")]), stroke=False)
    rnd = random.Random(5)
    for _ in range(14):
        x, y, r = rnd.uniform(60, W - 60), rnd.uniform(60, H - 60), rnd.uniform(18, 46)
        s.circle(x, y, r, fill="#ffffff", stroke=P.SKY, sw=4, fop=0.6)
        s.circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill="#ffffff", stroke=False)
    _sparkles(s, rnd, 16, W, H)
    s.rect(340, 150, 1100, 700, rx=80, fill="#ffffff", stroke=ol(P.ORANGE), sw=10, op=0.9)
    # The game's logo inside, its gradients renamed apart from this picture's.
    lg = logo()
    rename = lambda t: re.sub(r'(id="|url\(#)g(\d+)', r"\1lg\2", t)
    with s.g("translate(540 230)"):
        s.body.extend(rename(b) for b in lg.body)
    s.defs.extend(rename(d) for d in lg.defs)
    for i, col in enumerate((P.RED, P.ORANGE, P.YELLOW, P.GREEN, P.BLUE)):
        s.poly(star_pts(650 + i * 120, 690, 46, 20, 5), fill=col, stroke=ol(col), sw=5)
    return s


def video():
    W, H = 1780, 1000
    s = Svg(W, H)
    s.rect(0, 0, W, H, fill=s.lin([(0, "#d9c9ff"), (1, "#ffe1ef")]), stroke=False)
    s.rect(0, 700, W, 300, fill=s.lin([(0, P.LIME), (1, P.GREEN)]), stroke=False)
    rnd = random.Random(11)
    for _ in range(9):
        x, y = rnd.uniform(80, W - 80), rnd.uniform(80, 450)
        for dx, r in ((-40, 36), (0, 50), (45, 38)):
            s.circle(x + dx, y, r, fill="#ffffff", stroke=False, op=0.8)
    _sparkles(s, rnd, 12, W, 600)
    for x in range(60, W, 160):
        s.circle(x, 760, 16, fill=P.PINK, stroke=ol(P.PINK), sw=3)
        s.circle(x, 760, 6, fill=P.YELLOW, stroke=False)
    return s


def video_actor():
    s = Svg(260, 260)
    # a happy sponge with bubbles
    s.rect(40, 60, 180, 150, rx=36, fill=P.YELLOW, stroke=ol(P.GOLD), sw=7)
    s.rect(40, 160, 180, 50, rx=24, fill=P.GREEN, stroke=ol(P.GREEN), sw=6)
    for x, y, r in ((80, 90, 9), (190, 100, 7), (170, 140, 10), (70, 140, 6)):
        s.circle(x, y, r, fill=dark(P.YELLOW, 0.15), stroke=False)
    _face(s, 130, 110, 1.3)
    for x, y, r in ((40, 40, 22), (210, 30, 16), (235, 80, 11)):
        s.circle(x, y, r, fill="#e8f6ff", stroke=P.SKY, sw=4, fop=0.8)
        s.circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill="#ffffff", stroke=False)
    return s


def banner():
    W, H = 1780, 70
    s = Svg(W, H)
    s.rect(0, 0, W, H, fill=s.lin([(0, light(P.PURPLE, 0.3)), (1, P.PURPLE)]), stroke=False)
    rnd = random.Random(3)
    for x in range(30, W, 90):
        y = rnd.uniform(18, 52)
        s.poly(star_pts(x, y, 14, 6, 4), fill=P.GOLD, stroke=False, op=0.8)
        s.circle(x + 45, 35 + rnd.uniform(-14, 14), rnd.uniform(6, 12), fill="#ffffff", stroke=False, op=0.5)
    return s


def hint_video():
    """'A hint video?': a little screen playing a lit bulb."""
    s = Svg(280, 240)
    s.rect(30, 30, 220, 150, rx=24, fill=P.NAVY, stroke=ol(P.NAVY), sw=7)
    s.rect(50, 48, 180, 114, rx=14, fill=light(P.SKY, 0.2), stroke=False)
    for i in range(8):
        a = math.radians(i * 45)
        s.line(140 + math.cos(a) * 40, 96 + math.sin(a) * 40, 140 + math.cos(a) * 52, 96 + math.sin(a) * 52,
               stroke=P.YELLOW, sw=6)
    s.circle(140, 92, 28, fill=P.LEMON, stroke=ol(P.YELLOW), sw=5)
    s.rect(128, 118, 24, 20, rx=5, fill=P.GREY, stroke=ol(P.GREY), sw=4)
    s.rect(110, 180, 60, 22, fill=P.GREY_D, stroke=False)
    s.rect(80, 198, 120, 18, rx=9, fill=P.GREY, stroke=ol(P.GREY), sw=4)
    s.circle(228, 58, 36, fill=P.GREEN, stroke="#ffffff", sw=6)
    s.poly([(216, 40), (246, 58), (216, 76)], fill="#ffffff", stroke=False)
    return s


def leave_game():
    """'Leave the game?': a door left ajar on a starry night, nothing like the
    home button's house."""
    s = Svg(260, 260)
    s.ellipse(130, 244, 92, 12, fill="#000000", stroke=False, op=0.12)
    s.rect(62, 26, 136, 214, rx=18, fill=P.WOOD_D, stroke=ol(P.WOOD_D), sw=7)
    s.rect(78, 42, 104, 198, rx=8, fill=P.NAVY, stroke=False)
    for x, y, r in ((104, 78, 6), (150, 104, 4), (122, 150, 5), (96, 190, 3), (160, 178, 4)):
        s.poly(star_pts(x, y, r * 1.8, r * 0.8, 5), fill=P.LEMON, stroke=False)
    s.circle(150, 66, 14, fill=P.LEMON, stroke=False)
    s.circle(157, 61, 12, fill=P.NAVY, stroke=False)
    # the door swung open towards us
    s.poly([(78, 42), (130, 58), (130, 226), (78, 240)], fill=P.WOOD, stroke=ol(P.WOOD), sw=6)
    s.poly([(88, 70), (120, 78), (120, 128), (88, 124)], fill=P.WOOD_L, stroke=False)
    s.poly([(88, 150), (120, 152), (120, 204), (88, 210)], fill=P.WOOD_L, stroke=False)
    s.circle(121, 142, 7, fill=P.GOLD, stroke=ol(P.GOLD), sw=3)
    return s


def back_to_start():
    """'Back to the start?': a big arrow curling back to a little flag at the
    start of a winding path."""
    s = Svg(260, 260)
    s.ellipse(130, 244, 100, 12, fill="#000000", stroke=False, op=0.12)
    s.path("M40 222 C90 200 60 160 120 150 S210 120 200 70", fill=None, stroke=P.SAND, sw=26)
    s.path("M40 222 C90 200 60 160 120 150 S210 120 200 70", fill=None, stroke=P.WOOD_L, sw=6)
    # the start flag
    s.line(46, 224, 46, 150, stroke=P.GREY_D, sw=7)
    s.poly([(49, 152), (92, 166), (49, 182)], fill=P.RED, stroke=ol(P.RED), sw=4)
    # the arrow back, from the far end to the flag
    s.path("M196 64 C196 20 110 20 92 70", fill=None, stroke=ol(P.BLUE), sw=30)
    s.path("M196 64 C196 20 110 20 92 70", fill=None, stroke=P.BLUE, sw=20)
    s.poly([(62, 58), (116, 64), (86, 108)], fill=P.BLUE, stroke=ol(P.BLUE), sw=5)
    return s


def write_all(root):
    out = {}

    def put(rel, svg):
        svg.save(root + "/" + rel)
        out[rel] = svg.size()

    put("popups/panel.svg", popup_panel(ribbon=False))
    put("popups/ribbon.svg", ribbon())
    put("popups/btn_yes.svg", round_button(120, P.GREEN, icon_check))
    put("popups/btn_no.svg", round_button(120, P.RED, lambda s, x, y, r: _no(s, x, y, r)))
    put("popups/btn_video.svg", round_button(120, P.GREEN, icon_film))
    put("popups/btn_resume.svg", round_button(150, P.GREEN, _play))
    put("popups/btn_menu.svg", plain_button(100, P.ORANGE))
    put("popups/menu_arrow.svg", menu_arrow())
    put("popups/btn_more_apps.svg", round_button(100, P.PINK, icon_grid))
    put("popups/options_panel.svg", options_panel())
    put("popups/sad_clock.svg", sad_clock())
    put("popups/more_time.svg", more_time())
    put("popups/no_video.svg", no_video())
    put("popups/trophy.svg", trophy())
    put("popups/pause.svg", pause_picture())
    put("popups/more_games.svg", more_games())
    put("popups/leave_game.svg", leave_game())
    put("popups/hint_video.svg", hint_video())
    put("popups/back_to_start.svg", back_to_start())
    put("ads/interstitial.svg", interstitial())
    put("ads/video.svg", video())
    put("ads/video_actor.svg", video_actor())
    put("ads/banner.svg", banner())
    return out


def _no(s, cx, cy, r):
    from .ui import icon_close
    icon_close(s, cx, cy, r)


def _play(s, cx, cy, r):
    from .ui import icon_play
    icon_play(s, cx, cy, r)
