"""Cleaning tools, buttons, panels and menu backgrounds."""

import math
import random

from .svg import Svg, ol, light, dark, mix, star_pts, blob, smooth_closed, f
from . import palette as P


def _button_base(s, cx, cy, r, col):
    s.circle(cx, cy + r * 0.08, r, fill=dark(col, 0.35), stroke=False)
    s.circle(cx, cy, r, fill=s.rad([(0, light(col, 0.35)), (1, col)], cx=0.45, cy=0.35, r=0.7),
             stroke=ol(col), sw=max(4, r * 0.08))
    s.ellipse(cx, cy - r * 0.5, r * 0.55, r * 0.22, fill="#ffffff", stroke=False, op=0.35)


def round_button(size, col, icon):
    s = Svg(size, size)
    r = size * 0.44
    c = size / 2
    _button_base(s, c, c - size * 0.02, r, col)
    icon(s, c, c - size * 0.02, r)
    return s


ICON = "#ffffff"
ICON_OL = "#3b2a4a"


def _ic(s, r):
    return max(3, r * 0.07)


def icon_pause(s, cx, cy, r):
    w, h = r * 0.28, r * 0.95
    for dx in (-0.3, 0.3):
        s.rect(cx + dx * r - w / 2, cy - h / 2, w, h, rx=w * 0.35, fill=ICON, stroke=ICON_OL, sw=_ic(s, r))


def icon_play(s, cx, cy, r):
    k = r * 0.55
    s.path("M%s %s L%s %s L%s %s Z" % (f(cx - k * 0.6), f(cy - k), f(cx + k * 0.95), f(cy), f(cx - k * 0.6), f(cy + k)),
           fill=ICON, stroke=ICON_OL, sw=_ic(s, r) * 1.2)


def icon_speaker(s, cx, cy, r, on):
    k = r * 0.5
    x = cx - r * 0.25
    s.path("M%s %s H%s L%s %s V%s L%s %s H%s Z" % (
        f(x - k * 0.6), f(cy - k * 0.38), f(x - k * 0.1), f(x + k * 0.5), f(cy - k * 0.85), f(cy + k * 0.85),
        f(x - k * 0.1), f(cy + k * 0.38), f(x - k * 0.6)), fill=ICON, stroke=ICON_OL, sw=_ic(s, r))
    if on:
        for rr in (0.35, 0.62):
            s.path("M%s %s A%s %s 0 0 1 %s %s" % (f(cx + r * 0.12), f(cy - rr * r), f(rr * r), f(rr * r),
                                                  f(cx + r * 0.12), f(cy + rr * r)),
                   fill=None, stroke=ICON, sw=_ic(s, r) * 1.6)
    else:
        _cross(s, cx + r * 0.42, cy, r * 0.22, r)


def _cross(s, cx, cy, k, r):
    for a, b in ((-1, -1), (-1, 1)):
        s.line(cx + a * k, cy + b * k, cx - a * k, cy - b * k, stroke=ICON_OL, sw=_ic(s, r) * 2.6)
        s.line(cx + a * k, cy + b * k, cx - a * k, cy - b * k, stroke="#ff6b6b", sw=_ic(s, r) * 1.4)


def icon_note(s, cx, cy, r, on):
    k = r * 0.55
    sw = _ic(s, r)
    s.path("M%s %s L%s %s V%s L%s %s Z" % (f(cx - k * 0.35), f(cy - k * 0.55), f(cx + k * 0.6), f(cy - k * 0.85),
                                           f(cy - k * 0.55), f(cx - k * 0.35), f(cy - k * 0.25)),
           fill=ICON, stroke=ICON_OL, sw=sw)
    s.rect(cx - k * 0.42, cy - k * 0.5, k * 0.14, k * 1.2, fill=ICON, stroke=ICON_OL, sw=sw * 0.8)
    s.rect(cx + k * 0.52, cy - k * 0.8, k * 0.14, k * 1.1, fill=ICON, stroke=ICON_OL, sw=sw * 0.8)
    s.ellipse(cx - k * 0.55, cy + k * 0.7, k * 0.26, k * 0.2, fill=ICON, stroke=ICON_OL, sw=sw)
    s.ellipse(cx + k * 0.4, cy + k * 0.4, k * 0.26, k * 0.2, fill=ICON, stroke=ICON_OL, sw=sw)
    if not on:
        _cross(s, cx + r * 0.45, cy + r * 0.35, r * 0.2, r)


def icon_home(s, cx, cy, r):
    k = r * 0.55
    sw = _ic(s, r)
    s.poly([(cx - k, cy - k * 0.05), (cx, cy - k * 0.95), (cx + k, cy - k * 0.05)], fill="#ff8a6b", stroke=ICON_OL, sw=sw)
    s.rect(cx - k * 0.7, cy - k * 0.1, k * 1.4, k * 0.95, rx=k * 0.08, fill=ICON, stroke=ICON_OL, sw=sw)
    s.rect(cx - k * 0.2, cy + k * 0.25, k * 0.4, k * 0.6, rx=k * 0.1, fill="#a8683c", stroke=ICON_OL, sw=sw * 0.8)


def icon_replay(s, cx, cy, r):
    k = r * 0.52
    sw = _ic(s, r)
    a0, a1 = math.radians(-60), math.radians(230)
    x0, y0 = cx + k * math.cos(a0), cy + k * math.sin(a0)
    x1, y1 = cx + k * math.cos(a1), cy + k * math.sin(a1)
    d = "M%s %s A%s %s 0 1 0 %s %s" % (f(x1), f(y1), f(k), f(k), f(x0), f(y0))
    s.path(d, fill=None, stroke=ICON_OL, sw=sw * 4.2)
    s.path(d, fill=None, stroke=ICON, sw=sw * 2.2)
    # arrow head along the direction of travel at the end of the arc
    tx, ty = math.sin(a0), -math.cos(a0)
    nx, ny = -ty, tx
    h = k * 0.42
    s.poly([(x0 + tx * h, y0 + ty * h), (x0 + nx * h * 0.8, y0 + ny * h * 0.8), (x0 - nx * h * 0.8, y0 - ny * h * 0.8)],
           fill=ICON, stroke=ICON_OL, sw=sw)


def icon_arrow(s, cx, cy, r, direction=1):
    k = r * 0.55
    sw = _ic(s, r)
    d = direction
    pts = [(-0.8, -0.25), (0.1, -0.25), (0.1, -0.7), (0.85, 0), (0.1, 0.7), (0.1, 0.25), (-0.8, 0.25)]
    s.poly([(cx + d * x * k, cy + y * k) for x, y in pts], fill=ICON, stroke=ICON_OL, sw=sw)


def icon_close(s, cx, cy, r):
    k = r * 0.35
    sw = _ic(s, r)
    for a, b in ((-1, -1), (-1, 1)):
        s.line(cx + a * k, cy + b * k, cx - a * k, cy - b * k, stroke=ICON_OL, sw=sw * 5)
    for a, b in ((-1, -1), (-1, 1)):
        s.line(cx + a * k, cy + b * k, cx - a * k, cy - b * k, stroke=ICON, sw=sw * 3)


def icon_bulb(s, cx, cy, r):
    k = r * 0.5
    sw = _ic(s, r)
    for i in range(8):
        a = math.radians(-90 + (i - 3.5) * 30)
        if abs(i - 3.5) > 3:
            continue
        s.line(cx + math.cos(a) * k * 1.15, cy - k * 0.15 + math.sin(a) * k * 1.15,
               cx + math.cos(a) * k * 1.45, cy - k * 0.15 + math.sin(a) * k * 1.45, stroke="#fff6a8", sw=sw * 1.3)
    s.rect(cx - k * 0.32, cy + k * 0.45, k * 0.64, k * 0.5, rx=k * 0.12, fill="#c9cdd8", stroke=ICON_OL, sw=sw)
    s.circle(cx, cy - k * 0.15, k * 0.72, fill=s.rad([(0, "#fffbe0"), (1, "#ffd84d")], cx=0.4, cy=0.35),
             stroke=ICON_OL, sw=sw)
    s.path("M%s %s Q%s %s %s %s" % (f(cx - k * 0.3), f(cy - k * 0.35), f(cx - k * 0.3), f(cy - k * 0.65),
                                    f(cx), f(cy - k * 0.6)), fill=None, stroke="#ffffff", sw=sw * 1.2)


def brush_tool():
    s = Svg(130, 130)
    with s.g("translate(65 65) rotate(-40)"):
        # handle towards the lower right
        s.rect(-10, 5, 20, 60, rx=10, fill=P.RED)
        s.circle(0, 58, 6, fill=light(P.RED, 0.5), stroke=False)
        # wooden back and bristles up-left
        s.rect(-44, -22, 88, 30, rx=14, fill=P.WOOD)
        s.rect(-36, -18, 72, 8, rx=4, fill=light(P.WOOD, 0.4), stroke=False)
        for i in range(9):
            x = -38 + i * 9.5
            s.rect(x - 3.5, -50, 7, 30, rx=3.5, fill=P.YELLOW, stroke=ol(P.YELLOW), sw=2.5)
    return s


def duster_tool():
    s = Svg(130, 130)
    with s.g("translate(65 65) rotate(-35)"):
        s.rect(-6, 0, 12, 64, rx=6, fill=P.WOOD_D)
        s.rect(-9, -4, 18, 14, rx=5, fill=P.GOLD)
        cols = [P.PINK, P.LILAC, P.SKY, P.PINK, P.YELLOW, P.LILAC, P.PINK]
        for i, c in enumerate(cols):
            a = -90 + (i - 3) * 22
            with s.g("rotate(%d)" % (a + 90)):
                s.ellipse(0, -30, 13, 32, fill=c, stroke=ol(c), sw=3)
                s.line(0, -6, 0, -52, stroke=dark(c, 0.2), sw=2)
        s.circle(0, -22, 14, fill=P.ROSE, stroke=ol(P.ROSE), sw=3)
    return s


def sponge_tool():
    s = Svg(130, 130)
    with s.g("translate(65 68) rotate(-18)"):
        s.rect(-46, -8, 92, 22, rx=9, fill=P.GREEN)
        s.rect(-46, -34, 92, 32, rx=11, fill=P.YELLOW)
        rnd = random.Random(4)
        for _ in range(9):
            s.circle(rnd.uniform(-36, 36), rnd.uniform(-28, -8), rnd.uniform(2.5, 4.5),
                     fill=dark(P.YELLOW, 0.12), stroke=False)
    for x, y, r in ((26, 30, 9), (42, 20, 6), (100, 26, 8), (112, 40, 5)):
        s.circle(x, y, r, fill="#ffffff", stroke="#9cc7e8", sw=2.5, fop=0.6)
        s.circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill="#ffffff", stroke=False)
    return s


def trash():
    s = Svg(160, 190)
    body = P.GREEN
    s.ellipse(80, 182, 62, 6, fill="#000000", stroke=False, op=0.15)
    s.path("M22 58 L138 58 L126 178 Q80 186 34 178 Z", fill=s.lin([(0, light(body, 0.15)), (1, dark(body, 0.1))], 0, 0, 1, 0),
           stroke=ol(body), sw=4)
    for x in (50, 80, 110):
        s.path("M%d 76 L%d 160" % (x, x + (x - 80) * 0.12), fill=None, stroke=dark(body, 0.18), sw=5)
    # face
    s.ellipse(62, 104, 7, 9, fill=P.INK if hasattr(P, "INK") else "#3b2a4a", stroke=False)
    s.ellipse(98, 104, 7, 9, fill="#3b2a4a", stroke=False)
    s.circle(64, 101, 2.5, fill="#ffffff", stroke=False)
    s.circle(100, 101, 2.5, fill="#ffffff", stroke=False)
    s.path("M64 124 Q80 140 96 124", fill=None, stroke="#3b2a4a", sw=4.5)
    s.ellipse(52, 122, 8, 5, fill=P.PINK, stroke=False, op=0.6)
    s.ellipse(108, 122, 8, 5, fill=P.PINK, stroke=False, op=0.6)
    # lid
    s.rect(12, 40, 136, 22, rx=11, fill=light(body, 0.2), stroke=ol(body), sw=4)
    s.rect(60, 22, 40, 22, rx=10, fill=light(body, 0.2), stroke=ol(body), sw=4)
    s.rect(70, 30, 20, 8, rx=4, fill=dark(body, 0.15), stroke=False)
    s.ellipse(50, 46, 26, 4, fill="#ffffff", stroke=False, op=0.4)
    return s


def tool_slot():
    s = Svg(150, 150)
    s.circle(75, 79, 66, fill="#000000", stroke=False, op=0.15)
    s.circle(75, 75, 66, fill=s.rad([(0, "#ffffff"), (1, P.CREAM)], cx=0.45, cy=0.4, r=0.6), stroke=ol(P.SKY), sw=5)
    s.circle(75, 75, 56, fill=None, stroke=light(P.SKY, 0.3), sw=3, op=0.8)
    return s


def tool_inactive():
    s = Svg(150, 150)
    s.circle(75, 75, 66, fill="#7a8090", stroke=False, op=0.55)
    s.circle(108, 108, 24, fill=P.GREEN, stroke="#ffffff", sw=4)
    s.path("M96 108 L105 118 L121 98", fill=None, stroke="#ffffff", sw=6)
    return s


def active_tool():
    s = Svg(150, 150)
    s.soft_ring(75, 75, 62.9, 11.1, P.YELLOW, 0.6)
    s.circle(75, 75, 66, fill=None, stroke=P.YELLOW, sw=7)
    s.circle(75, 75, 66, fill=None, stroke="#ffffff", sw=2.5, op=0.8)
    for a in range(0, 360, 60):
        x = 75 + math.cos(math.radians(a)) * 66
        y = 75 + math.sin(math.radians(a)) * 66
        s.poly(star_pts(x, y, 7, 3, 4), fill="#ffffff", stroke=False)
    return s


def glow():
    s = Svg(200, 200)
    s.circle(100, 100, 100, fill=s.rad_abs([(0, "#ffffff", 0.95), (0.35, "#fff4a0", 0.7), (0.7, "#ffe066", 0.25),
                                            (1, "#ffd84d", 0)], 100, 100, 100), stroke=False)
    return s


def particle_star():
    s = Svg(40, 40)
    s.soft_disc(20, 20, 19, [(0, "#ffffff", 0.9), (1, "#fff27a", 0)], bands=8)
    s.poly(star_pts(20, 20, 15, 6.5, 5), fill=P.YELLOW, stroke="#ffffff", sw=2)
    return s


def panel(w, h, col, icon):
    s = Svg(w, h)
    s.rect(4, 8, w - 8, h - 10, rx=(h - 10) / 2, fill="#000000", stroke=False, op=0.15)
    s.rect(4, 4, w - 8, h - 12, rx=(h - 12) / 2, fill=s.lin([(0, light(col, 0.25)), (1, col)]), stroke=ol(col), sw=4)
    s.rect(16, 10, w - 32, (h - 12) * 0.3, rx=(h - 12) * 0.15, fill="#ffffff", stroke=False, op=0.3)
    r = (h - 12) / 2 - 6
    icon(s, 4 + r + 8, 4 + (h - 12) / 2, r)
    # a pale window for the dark digits, so they read at arm's length
    s.rect(2 * r + 20, 13, w - 2 * r - 32, h - 30, rx=(h - 30) / 2, fill="#fffaf0", stroke=ol(col), sw=3)
    return s


def _icon_check(s, cx, cy, r):
    s.circle(cx, cy, r, fill=P.GREEN, stroke="#ffffff", sw=3.5)
    s.path("M%s %s L%s %s L%s %s" % (f(cx - r * 0.5), f(cy), f(cx - r * 0.1), f(cy + r * 0.4), f(cx + r * 0.55), f(cy - r * 0.4)),
           fill=None, stroke="#ffffff", sw=5.5)


def _icon_clock(s, cx, cy, r):
    s.circle(cx, cy, r, fill="#ffffff", stroke=ol(P.BLUE), sw=3.5)
    s.circle(cx, cy, r * 0.8, fill=None, stroke=P.SKY, sw=2)
    s.line(cx, cy, cx, cy - r * 0.6, stroke="#3b2a4a", sw=4)
    s.line(cx, cy, cx + r * 0.45, cy + r * 0.1, stroke="#3b2a4a", sw=4)
    s.circle(cx, cy, 3, fill="#3b2a4a", stroke=False)


def hints_badge(n):
    s = Svg(50, 50)
    col = P.RED if n else P.PURPLE
    s.circle(25, 25, 22, fill=col, stroke="#ffffff", sw=3.5)
    if n == 0:
        s.poly([(19, 15), (35, 25), (19, 35)], fill="#ffffff", stroke=False)
    else:
        xs = {1: [25], 2: [18, 32], 3: [14, 25, 36]}[n]
        for x in xs:
            s.circle(x, 25, 5, fill="#ffffff", stroke=False)
    return s


def popup_panel(ribbon=True, sparkles=True):
    s = Svg(900, 620)
    s.rect(10, 22, 880, 590, rx=60, fill="#000000", stroke=False, op=0.18)
    s.rect(10, 10, 880, 590, rx=60, fill=s.lin([(0, "#fffdf5"), (1, P.CREAM)]), stroke=ol(P.ORANGE), sw=8)
    s.rect(40, 40, 820, 530, rx=40, fill=None, stroke=light(P.ORANGE, 0.45), sw=5)
    if ribbon:
        s.rect(200, -0.0 + 14, 500, 70, rx=35, fill=P.ORANGE, stroke=ol(P.ORANGE), sw=6)
        s.rect(230, 22, 440, 20, rx=10, fill="#ffffff", stroke=False, op=0.35)
    rnd = random.Random(7)
    for i in range(10 if sparkles else 0):
        x = rnd.uniform(80, 820)
        y = rnd.choice([rnd.uniform(110, 160), rnd.uniform(500, 545)])
        s.poly(star_pts(x, y, 9, 4, 4), fill=light(P.YELLOW, 0.2), stroke=False, op=0.7)
    return s


def star(full):
    s = Svg(120, 120)
    pts = star_pts(60, 64, 54, 25, 5)
    if full:
        s.poly(star_pts(60, 68, 54, 25, 5), fill=dark(P.GOLD, 0.3), stroke=False)
        s.poly(pts, fill=s.rad([(0, "#fff7b0"), (1, P.GOLD)], cx=0.45, cy=0.4, r=0.6), stroke=ol(P.GOLD), sw=5)
        s.ellipse(46, 46, 12, 7, fill="#ffffff", stroke=False, op=0.6)
    else:
        s.poly(pts, fill="#c9c2d6", stroke="#8a8098", sw=5, fop=0.8)
        s.poly(star_pts(60, 64, 36, 16, 5), fill="#b3abc2", stroke=False, op=0.6)
    return s


def bar(fill):
    s = Svg(800, 60)
    if fill:
        s.rect(4, 4, 792, 52, rx=26, fill=s.lin([(0, light(P.LIME, 0.3)), (1, P.GREEN)]), stroke=ol(P.GREEN), sw=4)
        s.rect(20, 10, 760, 14, rx=7, fill="#ffffff", stroke=False, op=0.45)
        for x in range(60, 760, 90):
            s.circle(x, 38, 5, fill="#ffffff", stroke=False, op=0.35)
    else:
        s.rect(4, 4, 792, 52, rx=26, fill="#6a5a80", stroke="#3b2a4a", sw=4, fop=0.55)
        s.rect(14, 34, 772, 14, rx=7, fill="#000000", stroke=False, op=0.12)
    return s


def map_node(open_):
    s = Svg(150, 150)
    col = P.ORANGE if open_ else "#a49cb3"
    s.circle(75, 83, 62, fill=dark(col, 0.35), stroke=False)
    s.circle(75, 75, 62, fill=s.rad([(0, light(col, 0.35)), (1, col)], cx=0.45, cy=0.35, r=0.7), stroke=ol(col), sw=5)
    s.circle(75, 75, 48, fill=None, stroke="#ffffff", sw=4, op=0.6)
    s.ellipse(75, 42, 34, 12, fill="#ffffff", stroke=False, op=0.35)
    if not open_:
        _lock(s, 75, 80, 1.0)
    return s


def _lock(s, cx, cy, k):
    s.path("M%s %s V%s A%s %s 0 0 1 %s %s V%s" % (f(cx - 15 * k), f(cy - 6 * k), f(cy - 16 * k), f(15 * k), f(15 * k),
                                                 f(cx + 15 * k), f(cy - 16 * k), f(cy - 6 * k)),
           fill=None, stroke="#6b7180", sw=8 * k)
    s.rect(cx - 24 * k, cy - 8 * k, 48 * k, 38 * k, rx=9 * k, fill=P.GOLD, stroke=ol(P.GOLD), sw=4 * k)
    s.circle(cx, cy + 8 * k, 6 * k, fill=dark(P.GOLD, 0.5), stroke=False)
    s.rect(cx - 2.5 * k, cy + 9 * k, 5 * k, 12 * k, rx=2 * k, fill=dark(P.GOLD, 0.5), stroke=False)


def lock():
    s = Svg(100, 110)
    _lock(s, 50, 60, 1.6)
    return s


def coin():
    s = Svg(80, 80)
    s.circle(40, 43, 34, fill=dark(P.GOLD, 0.35), stroke=False)
    s.circle(40, 40, 34, fill=s.rad([(0, "#fff3a0"), (1, P.GOLD)], cx=0.4, cy=0.35), stroke=ol(P.GOLD), sw=4)
    s.circle(40, 40, 24, fill=None, stroke=dark(P.GOLD, 0.15), sw=3)
    s.poly(star_pts(40, 41, 14, 6, 5), fill=light(P.GOLD, 0.5), stroke=dark(P.GOLD, 0.2), sw=2)
    return s


def hand_pointer():
    """The tutorial's hand: a finger pointing to the right, its tip at (151, 64)."""
    s = Svg(160, 124, sw=5)
    skin = P.SKIN
    edge = ol(skin)
    sleeve = P.BLUE
    # sleeve and cuff
    s.rect(3, 26, 30, 78, rx=12, fill=sleeve, stroke=ol(sleeve))
    s.rect(24, 20, 17, 90, rx=8, fill=light(sleeve, 0.45), stroke=ol(sleeve))
    # palm, then the curled fingers in front of it
    s.rect(38, 26, 58, 80, rx=26, fill=skin, stroke=edge)
    for y, x1 in ((78, 106), (93, 102), (107, 94)):
        s.rect(58, y - 1, x1 - 58, 16, rx=8, fill=skin, stroke=edge)
    # the pointing finger, its nail and a shine
    s.rect(66, 50, 89, 28, rx=14, fill=skin, stroke=edge)
    s.rect(132, 55, 16, 13, rx=5, fill=light(skin, 0.6), stroke=dark(skin, 0.25), sw=2.5)
    s.ellipse(102, 57, 22, 3.2, fill="#ffffff", stroke=False, op=0.65)
    # the thumb along the top of the finger
    s.rect(50, 34, 58, 21, rx=10.5, fill=skin, stroke=edge)
    s.ellipse(72, 40, 14, 2.8, fill="#ffffff", stroke=False, op=0.65)
    s.ellipse(50, 70, 7, 5, fill=P.CORAL, stroke=False, op=0.4)
    return s


def tap_ring():
    """The ring a press of the tutorial's hand sends out."""
    s = Svg(100, 100)
    # the halo a touch clear, so its edge against the yellow blends as librsvg's does
    s.circle(50, 50, 40, fill=None, stroke="#ffffff", sw=9, op=0.9)
    s.circle(50, 50, 40, fill=None, stroke=P.YELLOW, sw=4)
    return s


def logo():
    s = Svg(700, 350)
    # ground and sparkles
    s.ellipse(350, 318, 260, 22, fill=P.LIME, stroke=ol(P.GREEN), sw=4)
    # house
    s.rect(220, 150, 260, 165, rx=18, fill=s.lin([(0, light(P.YELLOW, 0.3)), (1, P.YELLOW)]), stroke=ol(P.ORANGE), sw=5)
    s.path("M190 165 L350 40 L510 165 Q510 178 496 178 L204 178 Q190 178 190 165 Z", fill=P.RED, stroke=ol(P.RED), sw=5)
    s.rect(420, 70, 36, 60, rx=6, fill=P.CORAL)
    s.circle(350, 118, 24, fill=P.SKY)
    s.line(350, 96, 350, 140, stroke=ol(P.SKY), sw=3)
    s.line(328, 118, 372, 118, stroke=ol(P.SKY), sw=3)
    s.rect(318, 220, 64, 95, rx=28, fill=P.BLUE)
    s.circle(367, 270, 5, fill=P.GOLD, stroke=False)
    for x in (245, 405):
        s.rect(x, 205, 50, 50, rx=10, fill=P.SKY)
        s.line(x + 25, 207, x + 25, 253, stroke=ol(P.SKY), sw=3)
        s.line(x + 2, 230, x + 48, 230, stroke=ol(P.SKY), sw=3)
    # smile on the house
    s.path("M332 180 Q350 196 368 180", fill=None, stroke=ol(P.ORANGE), sw=4)
    # broom leaning on the house
    with s.g("rotate(18 560 200)"):
        s.rect(553, 60, 14, 190, rx=7, fill=P.WOOD_D)
        s.path("M530 240 L590 240 L610 320 Q560 332 510 320 Z", fill=P.YELLOW, stroke=ol(P.ORANGE), sw=4)
        for x in (530, 545, 560, 575, 590):
            s.line(x, 250, x + (x - 560) * 0.5, 318, stroke=ol(P.YELLOW), sw=2.5)
        s.rect(528, 232, 64, 16, rx=6, fill=P.RED)
    # bubbles and sparkles
    for x, y, r in ((120, 120, 26), (90, 190, 16), (150, 250, 12), (610, 90, 14)):
        s.circle(x, y, r, fill="#e8f6ff", stroke=P.SKY, sw=3, fop=0.8)
        s.circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill="#ffffff", stroke=False)
    for x, y, r in ((180, 70, 22), (545, 30, 18), (640, 180, 20), (70, 290, 16), (600, 300, 14)):
        s.poly(star_pts(x, y, r, r * 0.4, 4), fill=P.GOLD, stroke=ol(P.GOLD), sw=3)
    return s


def _clouds(s, rnd, n, W, ymax):
    for i in range(n):
        x = rnd.uniform(80, W - 80)
        y = rnd.uniform(60, ymax)
        k = rnd.uniform(0.7, 1.3)
        for dx, dy, r in ((-50, 10, 40), (0, -10, 55), (55, 8, 42), (10, 25, 45)):
            s.circle(x + dx * k, y + dy * k, r * k, fill="#ffffff", stroke=False, op=0.95)


# Screen pictures are drawn for the 20 x 10 units of a 16:9 window and reach
# past them on every side, for windows from 4:3 (taller) to 21:9 (wider).
SCREEN = (-200, -170, 2200, 1170)


def screen_svg(x0=SCREEN[0], y0=SCREEN[1], x1=SCREEN[2], y1=SCREEN[3]):
    s = Svg(x1 - x0, y1 - y0)
    s.ox, s.oy = x0, y0
    return s


def _sky(s, box=SCREEN):
    # The sun sits clear of the top corner, where the screens keep their buttons.
    SUN_X, SUN_Y = 1500, 280
    x0, y0, x1, y1 = box
    s.rect(x0, y0, x1 - x0, y1 - y0, fill=s.lin_abs([(0, "#8fd3ff"), (0.7, "#d6f1ff"), (1, "#f4fbff")], 0, y0, 0, y1),
           stroke=False)
    s.circle(SUN_X, SUN_Y, 90, fill=s.rad([(0, "#fff8c0"), (0.6, P.YELLOW), (1, P.GOLD)]), stroke=ol(P.GOLD), sw=4)
    for a in range(0, 360, 30):
        x1 = SUN_X + math.cos(math.radians(a)) * 110
        y1 = SUN_Y + math.sin(math.radians(a)) * 110
        x2 = SUN_X + math.cos(math.radians(a)) * 140
        y2 = SUN_Y + math.sin(math.radians(a)) * 140
        s.line(x1, y1, x2, y2, stroke=P.GOLD, sw=10)


def _hills(s):
    s.path("M-220 690 Q-100 650 0 640 Q300 520 620 610 T1300 600 T2000 560 T2220 560 V1190 H-220 Z",
           fill=light(P.LIME, 0.2), stroke=ol(P.GREEN), sw=4)
    s.path("M-220 790 Q-100 770 0 760 Q420 650 900 740 T2000 700 T2220 700 V1190 H-220 Z", fill=P.LIME,
           stroke=ol(P.GREEN), sw=4)


def _tree(s, x, y, k=1.0):
    s.rect(x - 14 * k, y - 90 * k, 28 * k, 95 * k, rx=10 * k, fill=P.WOOD_D)
    for dx, dy, r in ((0, -150, 70), (-55, -110, 50), (55, -110, 52), (0, -95, 55)):
        s.circle(x + dx * k, y + dy * k, r * k, fill=P.GREEN)
    for dx, dy in ((-20, -160), (25, -130), (-40, -110)):
        s.circle(x + dx * k, y + dy * k, 8 * k, fill=P.RED, stroke=False)


def _house(s, x, y, k=1.0):
    s.rect(x - 230 * k, y - 300 * k, 460 * k, 300 * k, rx=20 * k, fill=s.lin([(0, light(P.YELLOW, 0.3)), (1, P.YELLOW)]),
           stroke=ol(P.ORANGE), sw=5)
    s.path("M%s %s L%s %s L%s %s Z" % (f(x - 270 * k), f(y - 280 * k), f(x), f(y - 500 * k), f(x + 270 * k), f(y - 280 * k)),
           fill=P.RED, stroke=ol(P.RED), sw=5)
    s.rect(x + 120 * k, y - 470 * k, 50 * k, 100 * k, rx=6 * k, fill=P.CORAL)
    s.circle(x, y - 360 * k, 40 * k, fill=P.SKY)
    s.rect(x - 45 * k, y - 170 * k, 90 * k, 170 * k, rx=40 * k, fill=P.BLUE)
    s.circle(x + 25 * k, y - 80 * k, 7 * k, fill=P.GOLD, stroke=False)
    for wx in (-160, 80):
        s.rect(x + wx * k, y - 230 * k, 80 * k, 80 * k, rx=12 * k, fill=P.SKY)
        s.line(x + (wx + 40) * k, y - 228 * k, x + (wx + 40) * k, y - 152 * k, stroke=ol(P.SKY), sw=4)
        s.line(x + (wx + 2) * k, y - 190 * k, x + (wx + 78) * k, y - 190 * k, stroke=ol(P.SKY), sw=4)
        s.rect(x + (wx - 6) * k, y - 150 * k, 92 * k, 22 * k, rx=8 * k, fill=P.PINK)
        for fx in range(4):
            s.circle(x + (wx + 8 + fx * 22) * k, y - 152 * k, 9 * k, fill=[P.RED, P.YELLOW, P.PURPLE, P.ORANGE][fx],
                     stroke=False)


def _flowers(s, rnd, n, y0, y1, x0=30, x1=1970):
    for i in range(n):
        x = rnd.uniform(x0, x1)
        y = rnd.uniform(y0, y1)
        c = rnd.choice([P.RED, P.YELLOW, P.PINK, P.PURPLE, "#ffffff", P.ORANGE])
        s.line(x, y, x, y + 22, stroke=dark(P.GREEN, 0.2), sw=3)
        for a in range(0, 360, 72):
            s.circle(x + math.cos(math.radians(a)) * 8, y + math.sin(math.radians(a)) * 8, 7, fill=c, stroke=False)
        s.circle(x, y, 5, fill=P.GOLD, stroke=False)


def home_bg():
    s = screen_svg()
    _sky(s)
    rnd = random.Random(11)
    _clouds(s, rnd, 5, 2000, 300)
    _hills(s)
    _tree(s, 300, 820, 1.5)
    _tree(s, 1720, 800, 1.3)
    _house(s, 1000, 860, 1.05)
    s.path("M955 860 Q930 930 860 1000 L800 1190 H1200 L1140 1000 Q1070 930 1045 860 Z", fill=P.SAND,
           stroke=ol(P.SAND), sw=4)
    # fence
    for x in range(-240, 2220, 60):
        if 560 < x < 1440:
            continue
        s.path("M%d 900 V830 L%d 812 L%d 830 V900 Z" % (x + 8, x + 26, x + 44), fill="#ffffff", stroke="#b9a6c9", sw=3)
    s.rect(-220, 850, 780, 14, fill="#ffffff", stroke="#b9a6c9", sw=3)
    s.rect(1440, 850, 780, 14, fill="#ffffff", stroke="#b9a6c9", sw=3)
    _flowers(s, rnd, 30, 910, 980)
    # what wider and taller windows show
    _clouds(s, random.Random(12), 2, 2000, 60)
    _tree(s, -120, 840, 1.1)
    _tree(s, 2120, 830, 1.0)
    _flowers(s, rnd, 14, 1000, 1150, -180, 2180)
    _flowers(s, rnd, 6, 910, 980, -180, 0)
    _flowers(s, rnd, 6, 910, 980, 2000, 2180)
    return s


def splash_bg():
    s = screen_svg()
    x0, y0, x1, y1 = SCREEN
    s.rect(x0, y0, x1 - x0, y1 - y0,
           fill=s.rad_abs([(0, "#fff7d6"), (0.6, "#ffd3a8"), (1, "#ff9fb8")], 1000, 450, 1400), stroke=False)
    for i in range(24):
        a = math.radians(i * 15)
        x2 = 1000 + math.cos(a) * 1700
        y2 = 450 + math.sin(a) * 1700
        a2 = math.radians(i * 15 + 6)
        x3 = 1000 + math.cos(a2) * 1700
        y3 = 450 + math.sin(a2) * 1700
        s.poly([(1000, 450), (x2, y2), (x3, y3)], fill="#ffffff", stroke=False, op=0.13)
    rnd = random.Random(5)
    for i in range(36):
        x, y = rnd.uniform(x0 + 40, x1 - 40), rnd.uniform(y0 + 40, y1 - 40)
        r = rnd.uniform(10, 34)
        if i % 2:
            s.circle(x, y, r, fill="#ffffff", stroke="#ffffff", sw=3, fop=0.3, op=0.8)
        else:
            s.poly(star_pts(x, y, r, r * 0.42, 4), fill="#ffffff", stroke=False, op=0.7)
    return s


MAP_GRASS = "#8fdc7a"

# the winding path of the level map, as cubic segments in picture pixels
MAP_PATH = [
    ((220, 800), (420, 820), (420, 640), (640, 650)),
    ((640, 650), (860, 640), (860, 860), (1080, 800)),
    ((1080, 800), (1300, 740), (1180, 440), (1400, 460)),
    ((1400, 460), (1620, 480), (1760, 640), (1780, 460)),
    ((1780, 460), (1800, 280), (1640, 180), (1440, 210)),
]


def map_nodes(n=8):
    """World positions of n room buttons spread evenly along the map path."""
    pts = []
    for p0, c1, c2, p1 in MAP_PATH:
        for i in range(100):
            t = i / 100.0
            u = 1 - t
            pts.append(tuple(u * u * u * p0[k] + 3 * u * u * t * c1[k] + 3 * u * t * t * c2[k] + t * t * t * p1[k]
                             for k in (0, 1)))
    pts.append(MAP_PATH[-1][3])
    acc = [0.0]
    for a, b in zip(pts, pts[1:]):
        acc.append(acc[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    out = []
    for i in range(n):
        want = acc[-1] * (0.03 + 0.94 * i / (n - 1))
        j = next(k for k, v in enumerate(acc) if v >= want)
        x, y = pts[j]
        out.append([round((x - 1000) / 100.0, 2), round((500 - y) / 100.0, 2)])
    return out


# The map picture is squashed to 0.89 of its width on screen: to reach 12 units
# out on a 21:9 window it is drawn 13.5 out.
MAP_BOX = (-350, -170, 2350, 1170)


def map_bg():
    s = screen_svg(*MAP_BOX)
    # One flat grass colour, which the grass around the picture continues.
    s.rect(MAP_BOX[0], MAP_BOX[1], MAP_BOX[2] - MAP_BOX[0], MAP_BOX[3] - MAP_BOX[1], fill=MAP_GRASS, stroke=False)
    rnd = random.Random(21)
    # little ponds, trees and bushes
    s.ellipse(1700, 800, 150, 60, fill=P.SKY, stroke=ol(P.SKY), sw=4)
    s.ellipse(1660, 785, 55, 13, fill="#ffffff", stroke=False, op=0.4)
    s.ellipse(420, 420, 140, 55, fill=P.SKY, stroke=ol(P.SKY), sw=4)
    for x, y, k in ((120, 260, 0.9), (560, 160, 0.7), (1880, 560, 0.8), (1250, 930, 0.8), (820, 980, 0.6),
                    (1450, 125, 0.5), (80, 620, 0.7), (1950, 900, 0.7)):
        _tree(s, x, y, k)
    for i in range(40):
        x, y = rnd.uniform(0, 2000), rnd.uniform(0, 1000)
        s.circle(x, y, rnd.uniform(10, 22), fill=light(P.GREEN, 0.25), stroke=False, op=0.6)
    _flowers(s, rnd, 30, 20, 980)
    # what wider and taller windows show past the middle 20 x 10
    for x, y, k in ((-220, 330, 0.8), (-160, 900, 0.7), (2210, 620, 0.75), (2230, 1080, 0.7), (420, 1150, 0.6),
                    (1560, 1160, 0.55), (980, -20, 0.45), (1780, -10, 0.5)):
        _tree(s, x, y, k)
    for i in range(16):
        x = rnd.choice((rnd.uniform(-330, -20), rnd.uniform(2020, 2330), rnd.uniform(-330, 2330)))
        y = rnd.uniform(-150, 1150) if x < 0 or x > 2000 else rnd.choice((rnd.uniform(-150, -20), rnd.uniform(1020, 1150)))
        s.circle(x, y, rnd.uniform(10, 22), fill=light(P.GREEN, 0.25), stroke=False, op=0.6)
    _flowers(s, rnd, 10, 20, 1100, -330, -30)
    _flowers(s, rnd, 10, 20, 1100, 2030, 2330)
    _flowers(s, rnd, 10, 1010, 1130, 0, 2000)
    # the winding path that the room buttons sit on
    d = "M%s %s" % (f(MAP_PATH[0][0][0]), f(MAP_PATH[0][0][1]))
    for p0, c1, c2, p1 in MAP_PATH:
        d += " C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p1[0]), f(p1[1]))
    s.path(d, fill=None, stroke="#c99d63", sw=92)
    s.path(d, fill=None, stroke=P.SAND, sw=76)
    s.path(d, fill=None, stroke="#ffffff", sw=6, op=0.6)
    # small houses along the way
    for x, y in ((90, 420), (1260, 200)):
        _house(s, x, y, 0.25)
    return s


def write_all(root):
    out = {}

    def put(rel, svg):
        svg.save(root + "/" + rel)
        out[rel] = svg.size()

    put("tools/brush.svg", brush_tool())
    put("tools/duster.svg", duster_tool())
    put("tools/sponge.svg", sponge_tool())
    put("ui/trash.svg", trash())
    put("ui/tool_slot.svg", tool_slot())
    put("ui/tool_inactive.svg", tool_inactive())
    put("ui/active_tool.svg", active_tool())
    put("ui/glow.svg", glow())
    put("ui/particle_star.svg", particle_star())
    put("ui/panel_tasks.svg", panel(260, 90, P.BLUE, _icon_check))
    put("ui/panel_timer.svg", panel(260, 90, P.PURPLE, _icon_clock))
    put("ui/btn_hint.svg", round_button(110, P.ORANGE, icon_bulb))
    for n in range(4):
        put("ui/hints_%d.svg" % n, hints_badge(n))
    put("ui/btn_pause.svg", round_button(100, P.BLUE, icon_pause))
    put("ui/btn_sound_on.svg", round_button(100, P.TEAL, lambda s, x, y, r: icon_speaker(s, x, y, r, True)))
    put("ui/btn_sound_off.svg", round_button(100, "#9aa0ae", lambda s, x, y, r: icon_speaker(s, x, y, r, False)))
    put("ui/btn_music_on.svg", round_button(100, P.PURPLE, lambda s, x, y, r: icon_note(s, x, y, r, True)))
    put("ui/btn_music_off.svg", round_button(100, "#9aa0ae", lambda s, x, y, r: icon_note(s, x, y, r, False)))
    put("ui/btn_play.svg", round_button(260, P.GREEN, icon_play))
    put("ui/btn_home.svg", round_button(120, P.BLUE, icon_home))
    put("ui/btn_replay.svg", round_button(120, P.ORANGE, icon_replay))
    put("ui/btn_next.svg", round_button(120, P.GREEN, lambda s, x, y, r: icon_arrow(s, x, y, r, 1)))
    put("ui/btn_close.svg", round_button(120, P.RED, icon_close))
    put("ui/btn_back.svg", round_button(120, P.PURPLE, lambda s, x, y, r: icon_arrow(s, x, y, r, -1)))
    put("ui/popup_panel.svg", popup_panel())
    # For a pop-up whose controls fill it edge to edge: no sparkle over a switch.
    put("ui/popup_panel_plain.svg", popup_panel(sparkles=False))
    put("ui/star_full.svg", star(True))
    put("ui/star_empty.svg", star(False))
    put("ui/bar_back.svg", bar(False))
    put("ui/bar_fill.svg", bar(True))
    put("ui/map_node_locked.svg", map_node(False))
    put("ui/map_node_open.svg", map_node(True))
    put("ui/lock.svg", lock())
    put("ui/coin.svg", coin())
    put("ui/splash_bg.svg", splash_bg())
    put("ui/home_bg.svg", home_bg())
    put("ui/map_bg.svg", map_bg())
    put("ui/logo.svg", logo())
    put("ui/hand_pointer.svg", hand_pointer())
    put("ui/tap_ring.svg", tap_ring())
    from . import corner  # the grown-ups' corner
    corner.write_all(put)
    return out
