"""Pictures of the splash, home and map screens that ui.py does not draw."""

import math

from .svg import Svg, ol, light, dark, star_pts, f
from . import palette as P
from . import ui


def icon_help(s, cx, cy, r):
    k = r * 0.5
    sw = ui._ic(s, r)
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s V%s" % (
        f(cx - k * 0.55), f(cy - k * 0.4), f(cx - k * 0.5), f(cy - k * 1.0), f(cx), f(cy - k * 1.0),
        f(cx + k * 0.6), f(cy - k * 1.0), f(cx + k * 0.55), f(cy - k * 0.4), f(cx), f(cy - k * 0.2), f(cx),
        f(cy - k * 0.1), f(cy + k * 0.25))
    s.path(d, fill=None, stroke=ui.ICON_OL, sw=sw * 4.4)
    s.path(d, fill=None, stroke=ui.ICON, sw=sw * 2.4)
    s.circle(cx, cy + k * 0.72, k * 0.2, fill=ui.ICON, stroke=ui.ICON_OL, sw=sw)


def icon_games(s, cx, cy, r):
    k = r * 0.5
    sw = ui._ic(s, r)
    cols = [P.RED, P.YELLOW, P.TEAL, P.PINK]
    for i, (dx, dy) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        x = cx + dx * k * 0.48
        y = cy + dy * k * 0.48
        s.rect(x - k * 0.38, y - k * 0.38, k * 0.76, k * 0.76, rx=k * 0.18, fill=cols[i], stroke=ui.ICON_OL, sw=sw)
        s.circle(x, y, k * 0.12, fill="#ffffff", stroke=False)


def icon_check(s, cx, cy, r):
    k = r * 0.5
    sw = ui._ic(s, r)
    d = "M%s %s L%s %s L%s %s" % (f(cx - k * 0.7), f(cy), f(cx - k * 0.15), f(cy + k * 0.55), f(cx + k * 0.75),
                                  f(cy - k * 0.6))
    s.path(d, fill=None, stroke=ui.ICON_OL, sw=sw * 5)
    s.path(d, fill=None, stroke=ui.ICON, sw=sw * 3)


def pill(w, h, col):
    """A wide button with room for a word."""
    s = Svg(w, h)
    r = (h - 14) / 2
    s.rect(4, 10, w - 8, h - 14, rx=r, fill=dark(col, 0.35), stroke=False)
    s.rect(4, 4, w - 8, h - 14, rx=r, fill=s.lin([(0, light(col, 0.3)), (1, col)]), stroke=ol(col), sw=5)
    s.rect(20, 10, w - 40, (h - 14) * 0.28, rx=(h - 14) * 0.14, fill="#ffffff", stroke=False, op=0.35)
    return s


def card(w, h, col):
    """A light rounded card, for day markers and page frames."""
    s = Svg(w, h)
    s.rect(4, 9, w - 8, h - 12, rx=22, fill="#000000", stroke=False, op=0.15)
    s.rect(4, 4, w - 8, h - 12, rx=22, fill=s.lin([(0, "#ffffff"), (1, light(col, 0.7))]), stroke=ol(col), sw=5)
    s.rect(4, 4, w - 8, 44, rx=22, fill=col, stroke=ol(col), sw=5)
    s.rect(6, 30, w - 12, 20, fill=col, stroke=False)
    return s


def day_glow():
    s = Svg(200, 240)
    s.rect(6, 6, 188, 228, rx=34, fill=None, stroke=P.GOLD, sw=12)
    s.rect(6, 6, 188, 228, rx=34, fill=None, stroke="#fff3a0", sw=5)
    for x, y in ((20, 20), (180, 30), (30, 220), (175, 215)):
        s.poly(star_pts(x, y, 16, 6, 4), fill=P.GOLD, stroke=ol(P.GOLD), sw=2)
    return s


def map_frame(open_):
    """The room button on the map: a round-cornered frame around the room's picture."""
    s = Svg(220, 150)
    col = P.ORANGE if open_ else "#a49cb3"
    s.rect(4, 14, 212, 132, rx=24, fill=dark(col, 0.35), stroke=False)
    s.rect(4, 4, 212, 132, rx=24, fill=s.lin([(0, light(col, 0.35)), (1, col)]), stroke=ol(col), sw=5)
    s.rect(18, 16, 184, 100, rx=12, fill="#ffffff", stroke=False, op=0.5)
    return s


def number_badge(col):
    s = Svg(80, 80)
    s.circle(40, 43, 34, fill=dark(col, 0.35), stroke=False)
    s.circle(40, 40, 34, fill=col, stroke="#ffffff", sw=5)
    return s


def next_marker():
    """A bouncing arrow that points down at the next room to play."""
    s = Svg(90, 100)
    pts = [(25, 8), (65, 8), (65, 48), (84, 48), (45, 94), (6, 48), (25, 48)]
    s.poly([(x, y + 3) for x, y in pts], fill=dark(P.RED, 0.35), stroke=False)
    s.poly(pts, fill=s.lin([(0, light(P.RED, 0.3)), (1, P.RED)]), stroke=ol(P.RED), sw=5)
    s.rect(32, 14, 10, 30, rx=5, fill="#ffffff", stroke=False, op=0.4)
    return s


def shade():
    s = Svg(40, 40)
    s.rect(0, 0, 40, 40, fill="#2a1f3d", stroke=False, op=0.55)
    return s


# --- help pages: small pictures of the four gestures -------------------------

def _page_base():
    s = Svg(640, 400)
    s.rect(4, 4, 632, 392, rx=36, fill=s.lin([(0, "#e8f6ff"), (1, "#cdeeff")]), stroke=ol(P.SKY), sw=6)
    s.rect(4, 280, 632, 116, rx=36, fill=light(P.WOOD_L, 0.2), stroke=ol(P.WOOD_L), sw=6)
    s.rect(8, 280, 624, 40, fill=light(P.WOOD_L, 0.2), stroke=False)
    return s


def _hand(s, x, y, k=1.0):
    with s.g("translate(%s %s) scale(%s)" % (f(x - 40 * k), f(y - 10 * k), f(k * 0.7))):
        skin = P.SKIN
        s.rect(36, 18, 24, 70, rx=12, fill=skin)
        for xx, yy, h in ((58, 48, 44), (78, 56, 38), (96, 66, 30)):
            s.rect(xx, yy, 22, h, rx=11, fill=skin)
        s.path("M30 70 Q14 66 16 84 Q26 110 46 124 L96 124 Q112 110 114 86 L114 80 L36 80 Z", fill=skin)
        s.rect(40, 116, 66, 20, rx=6, fill=P.SKY)


def _motion_arrow(s, x0, y0, x1, y1):
    mx, my = (x0 + x1) / 2, min(y0, y1) - 60
    d = "M%s %s Q%s %s %s %s" % (f(x0), f(y0), f(mx), f(my), f(x1), f(y1))
    s.path(d, fill=None, stroke="#ffffff", sw=18, op=0.9)
    s.path(d, fill=None, stroke=P.ORANGE, sw=9)
    ang = math.atan2(y1 - my, x1 - mx)
    h = 26
    s.poly([(x1 + math.cos(ang) * h, y1 + math.sin(ang) * h),
            (x1 + math.cos(ang + 2.3) * h, y1 + math.sin(ang + 2.3) * h),
            (x1 + math.cos(ang - 2.3) * h, y1 + math.sin(ang - 2.3) * h)], fill=P.ORANGE, stroke=ol(P.ORANGE), sw=3)


def _dirt(s, cx, cy):
    for dx, dy, r in ((0, 0, 38), (-30, 14, 22), (30, 10, 26), (6, -26, 18)):
        s.circle(cx + dx, cy + dy, r, fill=P.MUD, stroke=dark(P.MUD, 0.3), sw=3, op=0.85)


def help_clean():
    s = _page_base()
    # a table with a muddy spot, the sponge flying onto it
    s.rect(330, 200, 240, 26, rx=10, fill=P.WOOD, stroke=ol(P.WOOD), sw=4)
    s.rect(350, 226, 20, 80, fill=P.WOOD_D)
    s.rect(530, 226, 20, 80, fill=P.WOOD_D)
    _dirt(s, 450, 180)
    with s.g("translate(60 150) scale(1.2)"):
        s.rect(10, 30, 110, 64, rx=18, fill=P.YELLOW, stroke=ol(P.YELLOW), sw=4)
        s.rect(10, 70, 110, 24, rx=10, fill=P.GREEN, stroke=ol(P.GREEN), sw=4)
        for x, y in ((35, 48), (70, 42), (95, 55)):
            s.circle(x, y, 6, fill=light(P.YELLOW, 0.5), stroke=False)
    _motion_arrow(s, 200, 150, 400, 120)
    _hand(s, 150, 230)
    for x, y in ((560, 90), (600, 140), (520, 60)):
        s.poly(star_pts(x, y, 18, 7, 4), fill="#ffffff", stroke=ol(P.SKY), sw=2)
    return s


def help_move():
    s = _page_base()
    # a ball goes to the basket, a banana peel to the bin
    s.circle(120, 230, 44, fill=P.RED, stroke=ol(P.RED), sw=5)
    s.path("M80 220 Q120 250 160 220", fill=None, stroke="#ffffff", sw=6)
    _hand(s, 150, 228, 0.9)
    _motion_arrow(s, 160, 190, 330, 220)
    s.path("M300 230 L400 230 L388 300 L312 300 Z", fill=P.WOOD_L, stroke=ol(P.WOOD_L), sw=4)
    s.rect(292, 220, 116, 16, rx=8, fill=dark(P.WOOD_L, 0.05), stroke=ol(P.WOOD_L), sw=4)
    # bin on the right
    s.path("M500 170 L600 170 L590 310 L510 310 Z", fill=P.TEAL, stroke=ol(P.TEAL), sw=5)
    s.rect(490, 150, 120, 24, rx=10, fill=dark(P.TEAL, 0.1), stroke=ol(P.TEAL), sw=5)
    for x in (525, 550, 575):
        s.line(x, 190, x, 290, stroke=light(P.TEAL, 0.4), sw=6)
    s.path("M440 110 Q460 70 480 110 Q470 120 460 100 Q450 120 440 110 Z", fill=P.YELLOW, stroke=ol(P.YELLOW), sw=4)
    _motion_arrow(s, 470, 90, 545, 150)
    return s


def help_tap():
    s = _page_base()
    # a crooked picture straightens with a tap
    with s.g("rotate(-14 220 170)"):
        s.rect(150, 110, 140, 110, rx=8, fill=P.WOOD, stroke=ol(P.WOOD), sw=5)
        s.rect(165, 125, 110, 80, rx=4, fill=P.SKY, stroke=False)
        s.circle(245, 150, 14, fill=P.YELLOW, stroke=False)
    _hand(s, 230, 230)
    for a in range(0, 360, 45):
        x = 225 + math.cos(math.radians(a)) * 60
        y = 205 + math.sin(math.radians(a)) * 30
        s.circle(x, y, 5, fill="#ffffff", stroke=False, op=0.9)
    _motion_arrow(s, 320, 160, 400, 160)
    s.rect(420, 110, 140, 110, rx=8, fill=P.WOOD, stroke=ol(P.WOOD), sw=5)
    s.rect(435, 125, 110, 80, rx=4, fill=P.SKY, stroke=False)
    s.circle(515, 150, 14, fill=P.YELLOW, stroke=False)
    s.poly(star_pts(580, 100, 20, 8, 4), fill=P.GOLD, stroke=ol(P.GOLD), sw=2)
    return s


def help_hint():
    s = _page_base()
    with s.g("translate(220 90) scale(1.6)"):
        ui._button_base(s, 60, 60, 48, P.ORANGE)
        ui.icon_bulb(s, 60, 60, 48)
    _hand(s, 340, 232)
    for i in range(8):
        a = math.radians(i * 45)
        s.line(316 + math.cos(a) * 110, 186 + math.sin(a) * 110, 316 + math.cos(a) * 140, 186 + math.sin(a) * 140,
               stroke=P.GOLD, sw=8)
    return s


def help_show_me():
    """The help's last page: a stage for the big show-me button."""
    s = _page_base()
    rnd_pts = ((90, 80), (560, 70), (600, 230), (70, 240), (330, 50), (570, 340), (70, 345))
    for i, (x, y) in enumerate(rnd_pts):
        col = (P.GOLD, P.PINK, P.TEAL)[i % 3]
        s.poly(star_pts(x, y, 22, 9, 5), fill=col, stroke=ol(col), sw=3)
    return s


def write_all(root):
    def put(rel, svg):
        svg.save(root + "/" + rel)

    put("screens/btn_help.svg", ui.round_button(100, P.TEAL, icon_help))
    put("screens/btn_games.svg", ui.round_button(100, P.PINK, icon_games))
    put("screens/btn_yes.svg", ui.round_button(120, P.GREEN, icon_check))
    put("screens/btn_forward.svg", ui.round_button(100, P.BLUE, lambda s, x, y, r: ui.icon_arrow(s, x, y, r, 1)))
    put("screens/btn_backward.svg", ui.round_button(100, P.BLUE, lambda s, x, y, r: ui.icon_arrow(s, x, y, r, -1)))
    put("screens/pill_green.svg", pill(360, 120, P.GREEN))
    put("screens/pill_blue.svg", pill(360, 120, P.BLUE))
    put("screens/pill_orange.svg", pill(360, 120, P.ORANGE))
    put("screens/day_card.svg", card(200, 240, P.PURPLE))
    put("screens/day_glow.svg", day_glow())
    put("screens/map_frame_open.svg", map_frame(True))
    put("screens/map_frame_locked.svg", map_frame(False))
    put("screens/badge_open.svg", number_badge(P.GREEN))
    put("screens/badge_locked.svg", number_badge("#8a8098"))
    put("screens/next_marker.svg", next_marker())
    put("screens/shade.svg", shade())
    put("screens/help_clean.svg", help_clean())
    put("screens/help_move.svg", help_move())
    put("screens/help_tap.svg", help_tap())
    put("screens/help_hint.svg", help_hint())
    put("screens/help_show_me.svg", help_show_me())
