"""Item pictures: dirt, rubbish, things out of place and things that change.

Each kind draws centred on (0, 0) inside its nominal box (bw x bh); the
builder scales it into the item's design size and adds the file stretch
that the record's SCALE asks for.
"""

import colorsys
import math
import random

from .svg import Svg, ol, light, dark, mix, blob, smooth_closed, star_pts, f, rrect_path
from . import palette as P

KINDS = {}


def kind(name, bw=100, bh=100):
    def deco(fn):
        KINDS[name] = (fn, bw, bh)
        return fn
    return deco


def build(kind_name, p, w, h, sx=1.0, sy=1.0, tilt=0.0):
    """Design size w x h world units; tilt in degrees (clockwise on screen)."""
    fn, bw, bh = KINDS[kind_name]
    W, H = w * 100.0, h * 100.0
    s = Svg(W, H, sx, sy)
    t = math.radians(tilt)
    c, si = abs(math.cos(t)), abs(math.sin(t))
    bw2, bh2 = bw * c + bh * si, bw * si + bh * c
    k = min(W / bw2, H / bh2)
    s.sw = 3.6 / k
    with s.g("translate(%s %s) scale(%.4f) rotate(%s)" % (f(W / 2), f(H / 2), k, f(tilt))):
        fn(s, dict(p))
    return s


def _rnd(p):
    return random.Random(p.get("seed", 3))


# Dirt must stand out from what it lies on: "dark" dirt for pale and middling
# surfaces, "light" dirt for dark ones. The hue stays, so a spill still looks
# like juice.
def _luma(rgb3):
    def lin(c):
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(v) for v in rgb3)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def _deep(col, luma=0.04):
    """The same hue, rich and dark: about as dark as wet mud, not grey."""
    r, g, b = (int(col.lstrip("#")[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    h, l, sat = colorsys.rgb_to_hls(r, g, b)
    sat = min(1.0, sat * 1.3) if sat > 0.15 else sat
    lo, hi = 0.0, l
    for _ in range(24):
        mid = (lo + hi) / 2
        if _luma(colorsys.hls_to_rgb(h, mid, sat)) > luma:
            hi = mid
        else:
            lo = mid
    return "#%02x%02x%02x" % tuple(int(round(v * 255)) for v in colorsys.hls_to_rgb(h, lo, sat))


def _tone(p, col):
    tone = p.get("tone")
    if tone == "dark":
        return _deep(col)
    if tone == "darker":  # on a middling surface
        return _deep(col, 0.025)
    if tone == "light":
        return mix(col, "#fffbf0", 0.72)
    return col


def _col(p, default, key="col"):
    return _tone(p, p.get(key, default))


# ============================================================ dirt

@kind("spill")
def spill(s, p):
    col = _col(p, P.ORANGE)
    rnd = _rnd(p)
    # a flat puddle with a soft rim, a few splashes and a shine
    s.path(blob(0, 6, 44, 26, 12, 0.22, p.get("seed", 3)), fill=col, stroke=False, op=0.35)
    s.path(blob(0, 6, 38, 21, 11, 0.2, p.get("seed", 3) + 7), fill=col, stroke=dark(col, 0.35), fop=0.85)
    s.path(blob(-8, 2, 18, 8, 8, 0.2, p.get("seed", 3) + 1), fill=light(col, 0.4), stroke=False, op=0.6)
    for i in range(4):
        a = rnd.uniform(0, 6.28)
        r = rnd.uniform(40, 46)
        s.circle(math.cos(a) * r, 6 + math.sin(a) * r * 0.6, rnd.uniform(3, 5.5), fill=col, stroke=dark(col, 0.35),
                 fop=0.85)
    s.ellipse(-16, -2, 8, 3.5, fill="#ffffff", stroke=False, op=0.75)
    s.circle(-4, -4, 2.5, fill="#ffffff", stroke=False, op=0.75)


@kind("splat")
def splat(s, p):
    col = _col(p, P.BLUE)
    rnd = _rnd(p)
    pts = []
    n = 16
    for i in range(n):
        a = 2 * math.pi * i / n
        r = (40 if i % 2 == 0 else 24) * rnd.uniform(0.8, 1.15)
        pts.append((math.cos(a) * r, math.sin(a) * r))
    s.path(smooth_closed(pts, 0.8), fill=col, stroke=dark(col, 0.35), fop=0.88)
    for i in range(6):
        a = rnd.uniform(0, 6.28)
        r = rnd.uniform(40, 47)
        s.circle(math.cos(a) * r, math.sin(a) * r, rnd.uniform(2.5, 5), fill=col, stroke=False)
    s.ellipse(-10, -10, 9, 5, fill="#ffffff", stroke=False, op=0.55)


@kind("puddle")
def puddle(s, p):
    col = _col(p, "#8fd0ff")
    s.path(blob(0, 6, 44, 24, 9, 0.22, p.get("seed", 5)), fill=col, stroke=dark(col, 0.3), fop=0.7)
    s.ellipse(-12, 0, 14, 5, fill="#ffffff", stroke=False, op=0.7)
    s.ellipse(14, 12, 6, 3, fill="#ffffff", stroke=False, op=0.6)
    for x, y in ((-30, -28), (-18, -38), (26, -26)):
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x), f(y - 9), f(x + 6), f(y), f(x), f(y + 4), f(x - 6), f(y),
                                                     f(x), f(y - 9)), fill=col, stroke=dark(col, 0.3), fop=0.8)


@kind("smear")
def smear(s, p):
    """Toothpaste or soap on a surface: a striped curl."""
    col = _col(p, P.WHITE)
    col2 = _col(p, P.SKY, "col2")
    s.path(blob(0, 0, 42, 22, 9, 0.2, p.get("seed", 2)), fill=light(col2, 0.6), stroke=dark(col2, 0.3), fop=0.6)
    d = "M-30 6 C-20 -14 0 -14 4 0 C8 14 26 12 30 -6"
    s.path(d, fill=None, stroke=dark(col2, 0.25), sw=17)
    s.path(d, fill=None, stroke=col, sw=12)
    s.path(d, fill=None, stroke=col2, sw=4)


@kind("dust")
def dust(s, p):
    col = _col(p, "#a4a0ae")
    rnd = _rnd(p)
    g = s.rad([(0, col, 0.9), (0.7, col, 0.75), (1, col, 0.0)])
    for i in range(7):
        a = 2 * math.pi * i / 7
        s.circle(math.cos(a) * 22, math.sin(a) * 14 + 4, rnd.uniform(17, 22), fill=g, stroke=False)
    s.path(blob(0, 4, 36, 24, 11, 0.18, p.get("seed", 3)), fill=col, stroke=dark(col, 0.3), fop=0.7, op=0.9)
    s.path(blob(-6, -2, 18, 10, 8, 0.2, p.get("seed", 3) + 2), fill=light(col, 0.35), stroke=False, op=0.6)
    for i in range(10):
        a = rnd.uniform(0, 6.28)
        r = rnd.uniform(28, 44)
        s.circle(math.cos(a) * r, math.sin(a) * r * 0.8 + 4, rnd.uniform(1.8, 3.5), fill=dark(col, 0.2), stroke=False,
                 op=0.7)


@kind("fluff")
def fluff(s, p):
    """A dust bunny: a fuzzy grey ball."""
    col = _col(p, "#b3aebb")
    rnd = _rnd(p)
    pts = []
    n = 26
    for i in range(n):
        a = 2 * math.pi * i / n
        r = (42 if i % 2 == 0 else 33) * rnd.uniform(0.9, 1.08)
        pts.append((math.cos(a) * r, math.sin(a) * r * 0.72 + 6))
    s.poly(pts, fill=col, stroke=dark(col, 0.35), fop=0.85)
    s.ellipse(-8, 0, 18, 10, fill=light(col, 0.4), stroke=False, op=0.6)
    for i in range(7):
        x, y = rnd.uniform(-28, 28), rnd.uniform(-12, 22)
        s.line(x, y, x + rnd.uniform(-8, 8), y + rnd.uniform(-6, 6), stroke=dark(col, 0.3), sw=s.sw * 0.6)


@kind("cobweb")
def cobweb(s, p):
    col, line = "#eef0f6", "#6e6a7c"
    if p.get("tone") in ("dark", "darker"):
        col, line = "#4a4256", "#231c2b"
    elif p.get("tone") == "light":
        col, line = "#dfe3ec", "#ffffff"
    corner = p.get("corner", "tl")
    mx = -1 if corner in ("tl", "bl") else 1
    my = -1 if corner in ("tl", "tr") else 1
    ox, oy = mx * 46, my * 46
    spokes = 6
    s.path("M%s %s L%s %s A90 90 0 0 %d %s %s Z" % (f(ox), f(oy), f(ox - mx * 92), f(oy), 1 if mx * my > 0 else 0,
                                                   f(ox), f(oy - my * 92)), fill="#ffffff", stroke=False, op=0.25)
    ends = []
    for i in range(spokes):
        a = math.radians(90.0 * i / (spokes - 1))
        ends.append((math.cos(a), math.sin(a)))
    for ex, ey in ends:
        s.line(ox, oy, ox - mx * ex * 92, oy - my * ey * 92, stroke=line, sw=s.sw * 0.9, op=0.85)
    for rr in (24, 46, 68, 88):
        pts = [(ox - mx * ex * rr, oy - my * ey * rr) for ex, ey in ends]
        d = "M%s %s" % (f(pts[0][0]), f(pts[0][1]))
        for a, b in zip(pts, pts[1:]):
            mxp, myp = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
            sag = 0.88
            d += " Q%s %s %s %s" % (f(ox + (mxp - ox) * sag), f(oy + (myp - oy) * sag), f(b[0]), f(b[1]))
        s.path(d, fill=None, stroke=line, sw=s.sw * 0.8, op=0.85)
        s.path(d, fill=None, stroke=col, sw=s.sw * 0.35)
    # a tiny friendly spider
    sx, sy = ox - mx * 50, oy - my * 52
    s.line(sx, sy, sx, oy - my * 88, stroke=line, sw=s.sw * 0.5)
    s.circle(sx, sy, 7, fill="#4b3d5e", stroke=False)
    s.circle(sx - 2.5, sy - 1, 2, fill="#ffffff", stroke=False)
    s.circle(sx + 2.5, sy - 1, 2, fill="#ffffff", stroke=False)


@kind("mud")
def mud(s, p):
    col = _col(p, P.MUD)
    rnd = _rnd(p)
    s.path(blob(0, 6, 42, 26, 11, 0.3, p.get("seed", 3)), fill=col, stroke=dark(col, 0.35), fop=0.85)
    s.path(blob(-8, 2, 20, 10, 8, 0.25, p.get("seed", 3) + 3), fill=light(col, 0.25), stroke=False, op=0.7)
    for i in range(6):
        a = rnd.uniform(0, 6.28)
        r = rnd.uniform(40, 47)
        s.circle(math.cos(a) * r, 6 + math.sin(a) * r * 0.7, rnd.uniform(3, 6), fill=col, stroke=dark(col, 0.35),
                 fop=0.85)
    for i in range(4):
        s.circle(rnd.uniform(-20, 20), rnd.uniform(0, 16), rnd.uniform(2, 4), fill=dark(col, 0.3), stroke=False)


def _shoe_print(s, x, y, a, col):
    with s.g("translate(%s %s) rotate(%s)" % (f(x), f(y), f(a))):
        s.path(blob(0, -8, 11, 15, 8, 0.05, 1), fill=col, stroke=dark(col, 0.3), fop=0.8, sw=s.sw * 0.8)
        s.ellipse(0, 14, 9, 8, fill=col, stroke=dark(col, 0.3), fop=0.8, sw=s.sw * 0.8)
        for yy in (-14, -6, 2):
            s.line(-6, yy, 6, yy, stroke=dark(col, 0.3), sw=s.sw * 0.6, op=0.6)


@kind("footprints")
def footprints(s, p):
    col = _col(p, P.MUD)
    _shoe_print(s, -20, 14, -12, col)
    _shoe_print(s, 6, -18, 8, col)
    _shoe_print(s, 30, 20, -4, col)
    for x, y in ((-36, -20), (40, -24), (-4, 36)):
        s.circle(x, y, 4, fill=col, stroke=False, op=0.8)


@kind("pawprints")
def pawprints(s, p):
    col = _col(p, P.MUD)
    for (x, y, a) in ((-26, 18, -20), (0, -10, 10), (28, 16, -5)):
        with s.g("translate(%s %s) rotate(%s)" % (f(x), f(y), f(a))):
            s.ellipse(0, 6, 10, 8, fill=col, stroke=dark(col, 0.3), fop=0.85, sw=s.sw * 0.8)
            for dx, dy in ((-10, -6), (-3.5, -11), (3.5, -11), (10, -6)):
                s.circle(dx, dy, 4, fill=col, stroke=dark(col, 0.3), fop=0.85, sw=s.sw * 0.6)


@kind("crumbs")
def crumbs(s, p):
    col = _col(p, "#d08a3c")
    rnd = _rnd(p)
    s.ellipse(0, 8, 42, 24, fill=col, stroke=False, op=0.2)
    # half a biscuit and its crumbs
    s.path("M-4 -20 A20 20 0 0 1 30 -4 L22 -8 L18 2 L10 -4 L6 6 Z", fill=col, stroke=dark(col, 0.4))
    for x, y in ((8, -14), (18, -10)):
        s.circle(x, y, 2.5, fill=dark(col, 0.45), stroke=False)
    for i in range(16):
        x = rnd.gauss(-4, 18)
        y = rnd.gauss(12, 10)
        r = rnd.uniform(4, 8)
        c = rnd.choice([col, dark(col, 0.15), light(col, 0.2)])
        pts = [(x + math.cos(a) * r * rnd.uniform(0.6, 1.1), y + math.sin(a) * r * rnd.uniform(0.6, 1.1))
               for a in (0, 1.6, 3.2, 4.6)]
        s.poly(pts, fill=c, stroke=dark(col, 0.45), sw=s.sw * 0.6)


@kind("leaves")
def leaves(s, p):
    rnd = _rnd(p)
    s.ellipse(0, 12, 40, 16, fill=P.MUD, stroke=False, op=0.25)
    for i in range(6):
        x, y = rnd.uniform(-26, 26), rnd.uniform(-16, 20)
        a = rnd.uniform(0, 360)
        c = _tone(p, rnd.choice([P.ORANGE, P.RED, P.YELLOW, P.BROWN, P.LIME]))
        with s.g("translate(%s %s) rotate(%s)" % (f(x), f(y), f(a))):
            s.path("M0 -18 Q14 -4 0 18 Q-14 -4 0 -18 Z", fill=c, stroke=dark(c, 0.4), sw=s.sw * 0.8)
            s.line(0, -14, 0, 16, stroke=dark(c, 0.4), sw=s.sw * 0.5)


@kind("sand")
def sand(s, p):
    col = _col(p, "#f5d67e")
    rnd = _rnd(p)
    s.path("M-44 22 Q-30 -6 -6 -14 Q14 -20 30 -2 Q44 10 44 22 Q0 32 -44 22 Z", fill=col, stroke=dark(col, 0.3),
           fop=0.9)
    for i in range(30):
        s.circle(rnd.gauss(0, 20), rnd.gauss(10, 8), rnd.uniform(1.5, 2.8), fill=dark(col, 0.35), stroke=False)
    for i in range(6):
        s.circle(rnd.uniform(-44, 44), rnd.uniform(-26, 30), rnd.uniform(2, 3.5), fill=col, stroke=dark(col, 0.3),
                 sw=s.sw * 0.5)
    # a little shell
    s.path("M10 -26 Q20 -40 30 -26 Z", fill=P.ROSE, sw=s.sw * 0.8)
    for x in (15, 20, 25):
        s.line(20, -36, x, -26, stroke=ol(P.ROSE), sw=s.sw * 0.5)


@kind("sawdust")
def sawdust(s, p):
    col = _col(p, "#ffdca0")
    rnd = _rnd(p)
    s.path(blob(0, 6, 40, 24, 10, 0.25, p.get("seed", 9)), fill=col, stroke=dark(col, 0.4), op=0.6)
    for i in range(16):
        x, y = rnd.gauss(0, 18), rnd.gauss(6, 10)
        a = rnd.uniform(0, 360)
        with s.g("translate(%s %s) rotate(%s)" % (f(x), f(y), f(a))):
            s.path("M-10 0 Q0 -7 10 0 Q0 4 -10 0 Z", fill=light(col, 0.3), stroke=dark(col, 0.5), sw=s.sw * 0.7)


# ============================================================ rubbish

@kind("banana")
def banana(s, p):
    y = P.YELLOW
    s.path("M-6 -10 C-30 -8 -40 10 -38 26 C-28 14 -16 6 -4 4 Z", fill=y)
    s.path("M6 -10 C30 -8 40 10 38 26 C28 14 16 6 4 4 Z", fill=y)
    s.path("M-6 -6 C-10 10 -6 30 2 40 C6 28 8 12 6 -6 Z", fill=light(y, 0.2))
    s.path("M-10 -14 C-10 -28 10 -28 10 -14 L8 -4 L-8 -4 Z", fill=y)
    s.rect(-4, -40, 8, 14, rx=3, fill=P.WOOD_D)
    for x, yy in ((-24, 10), (22, 12), (0, 20)):
        s.circle(x, yy, 2.5, fill=P.WOOD_D, stroke=False)


@kind("apple_core")
def apple_core(s, p):
    col = p.get("col", P.RED)
    s.path("M-22 -34 Q0 -44 22 -34 Q14 -20 10 0 Q14 22 22 34 Q0 44 -22 34 Q-14 22 -10 0 Q-14 -20 -22 -34 Z",
           fill=P.CREAM, stroke=ol(P.SAND))
    s.path("M-22 -34 Q0 -44 22 -34 Q0 -28 -22 -34 Z", fill=col)
    s.path("M-22 34 Q0 44 22 34 Q0 28 -22 34 Z", fill=col)
    s.rect(-2.5, -50, 5, 14, rx=2, fill=P.WOOD_D)
    s.path("M2 -46 Q14 -54 20 -44 Q10 -40 2 -46 Z", fill=P.GREEN)
    s.ellipse(-3, -4, 3, 5, fill=P.WOOD_D, stroke=False)
    s.ellipse(4, 6, 3, 5, fill=P.WOOD_D, stroke=False)


@kind("paper")
def paper(s, p):
    col = p.get("col", "#ffffff")
    rnd = _rnd(p)
    pts = [(math.cos(a) * r, math.sin(a) * r) for a, r in
           ((2 * math.pi * i / 11, rnd.uniform(28, 38)) for i in range(11))]
    s.poly(pts, fill=col, stroke=ol("#c7c9d9"))
    for i in range(5):
        a = rnd.uniform(0, 6.28)
        s.line(math.cos(a) * 6, math.sin(a) * 6, math.cos(a) * 30, math.sin(a) * 28, stroke="#b8bbd0", sw=s.sw * 0.7)
    if p.get("lines"):
        for yy in (-12, 0, 12):
            s.line(-18, yy, 18, yy + 3, stroke=P.SKY, sw=s.sw * 0.6)


@kind("juicebox", 80, 100)
def juicebox(s, p):
    col = p.get("col", P.ORANGE)
    s.rect(-22, -30, 44, 66, rx=6, fill=col)
    s.poly([(-22, -30), (-14, -40), (22, -40), (22, -30)], fill=light(col, 0.3))
    s.circle(0, 4, 12, fill="#ffffff", stroke=ol(col))
    s.circle(0, 4, 6, fill=p.get("fruit", P.ORANGE), stroke=False)
    s.line(6, -40, 16, -52, stroke=P.PINK, sw=s.sw * 1.8)
    s.path("M-10 38 Q-4 30 4 36", fill=None, stroke=dark(col, 0.3), sw=s.sw * 0.7)


@kind("can", 80, 100)
def can(s, p):
    col = p.get("col", P.RED)
    with s.g("rotate(70)"):
        s.rect(-20, -34, 40, 68, rx=8, fill=col)
        s.rect(-20, -12, 40, 16, fill="#ffffff", stroke=ol(col))
        s.ellipse(0, -34, 20, 6, fill=P.GREY_L)
        s.path("M-20 20 L-12 24 L-16 30 L-8 34", fill=None, stroke=dark(col, 0.3), sw=s.sw * 0.7)


@kind("wrapper")
def wrapper(s, p):
    col = p.get("col", P.PINK)
    s.poly([(-46, -14), (-24, 0), (-46, 14)], fill=light(col, 0.2))
    s.poly([(46, -14), (24, 0), (46, 14)], fill=light(col, 0.2))
    s.ellipse(0, 0, 28, 18, fill=col)
    s.path("M-14 -8 Q0 -2 14 -8", fill=None, stroke="#ffffff", sw=s.sw * 0.9)
    s.path("M-14 6 Q0 12 14 6", fill=None, stroke="#ffffff", sw=s.sw * 0.9)


@kind("crayon", 100, 60)
def crayon(s, p):
    col = p.get("col", P.BLUE)
    with s.g("rotate(-20)"):
        s.rect(-44, -8, 36, 16, rx=3, fill=col)
        s.poly([(-8, -8), (-2, -3), (-6, 2), (-1, 8), (-8, 8)], fill=col)
        s.rect(-36, -8, 14, 16, fill=light(col, 0.45), stroke=False)
        s.rect(6, -8, 26, 16, rx=3, fill=col)
        s.poly([(32, -8), (46, 0), (32, 8)], fill=light(col, 0.25))
        s.rect(12, -8, 12, 16, fill=light(col, 0.45), stroke=False)


@kind("tissue")
def tissue(s, p):
    rnd = _rnd(p)
    pts = []
    for i in range(14):
        a = 2 * math.pi * i / 14
        r = rnd.uniform(24, 38)
        pts.append((math.cos(a) * r, math.sin(a) * r * 0.8))
    s.path(smooth_closed(pts, 0.7), fill=p.get("col", "#f6f8ff"), stroke="#9aa3c2")
    for i in range(4):
        a = rnd.uniform(0, 6.28)
        s.path("M0 0 Q%s %s %s %s" % (f(math.cos(a) * 12), f(math.sin(a) * 20), f(math.cos(a) * 26), f(math.sin(a) * 22)),
               fill=None, stroke="#b5bdd8", sw=s.sw * 0.6)


@kind("pizzabox", 100, 100)
def pizzabox(s, p):
    c = "#d8a25e"
    s.poly([(-46, -6), (40, -18), (46, 24), (-40, 36)], fill=c)
    s.poly([(-46, -6), (-30, -40), (48, -44), (40, -18)], fill=light(c, 0.2))
    s.poly([(-40, -12), (-28, -34), (40, -38), (34, -18)], fill=light(P.YELLOW, 0.2), stroke=ol(P.ORANGE), sw=s.sw * 0.7)
    for x, y in ((-12, -26), (10, -28), (24, -24)):
        s.circle(x, y, 5, fill=P.RED, stroke=False)
    s.circle(-2, 10, 10, fill=P.RED, stroke=ol(P.RED), sw=s.sw * 0.7)
    s.path("M-8 10 L4 6 L2 16", fill=None, stroke="#ffffff", sw=s.sw * 0.7)


@kind("bottle", 100, 100)
def bottle(s, p):
    col = p.get("col", "#9fdcf5")
    with s.g("rotate(-65)"):
        s.path("M-16 -14 Q-16 -24 -6 -28 V-38 H6 V-28 Q16 -24 16 -14 V36 Q16 42 10 42 H-10 Q-16 42 -16 36 Z",
               fill=col, fop=0.85)
        s.rect(-7, -46, 14, 10, rx=2, fill=P.BLUE)
        s.rect(-16, 0, 32, 16, fill=p.get("label", P.LIME), stroke=ol(col))
        s.rect(-10, -20, 5, 40, rx=2.5, fill="#ffffff", stroke=False, op=0.5)


@kind("yogurt", 80, 80)
def yogurt(s, p):
    col = p.get("col", P.PINK)
    with s.g("rotate(15)"):
        s.path("M-26 -22 L26 -22 L20 26 Q0 32 -20 26 Z", fill="#ffffff")
        s.rect(-26, -6, 52, 16, fill=col, stroke=False)
        s.circle(-6, 2, 4, fill=P.RED, stroke=False)
        s.path("M-30 -26 Q-10 -40 24 -34 Q32 -28 26 -22 L-26 -22 Z", fill=P.GREY_L)
        s.line(10, -26, 22, -32, stroke=col, sw=s.sw)


@kind("chips", 90, 100)
def chips(s, p):
    col = p.get("col", P.BLUE)
    with s.g("rotate(-12)"):
        s.path("M-28 -36 L28 -36 L24 -28 Q32 0 24 30 L28 38 L-28 38 L-24 30 Q-32 0 -24 -28 Z", fill=col)
        s.circle(0, 0, 14, fill=P.YELLOW, stroke=ol(P.YELLOW))
        s.path("M-28 -30 H28 M-28 32 H28", fill=None, stroke=dark(col, 0.3), sw=s.sw * 0.6)
    s.ellipse(26, 34, 9, 6, fill=P.YELLOW, stroke=ol(P.YELLOW), sw=s.sw * 0.7)


@kind("carton", 70, 100)
def carton(s, p):
    col = p.get("col", P.SKY)
    with s.g("rotate(12)"):
        s.rect(-20, -16, 40, 54, rx=3, fill="#ffffff")
        s.poly([(-20, -16), (-10, -34), (10, -34), (20, -16)], fill=col)
        s.rect(-8, -42, 16, 8, fill=col)
        s.rect(-20, 4, 40, 16, fill=col, stroke=False)
        s.path("M-20 26 Q-10 20 0 28", fill=None, stroke=ol(col), sw=s.sw * 0.6)


@kind("newspaper", 100, 80)
def newspaper(s, p):
    with s.g("rotate(-8)"):
        s.poly([(-42, -26), (38, -32), (44, 26), (-36, 32)], fill="#f1f1ea", stroke="#8d8ea3")
        s.rect(-30, -20, 28, 20, fill=P.GREY_L, stroke=False)
        for yy in (-18, -10, -2, 8, 16):
            s.line(4, yy, 32, yy - 1, stroke="#9da0b3", sw=s.sw * 0.6)
        for yy in (8, 16):
            s.line(-30, yy, -2, yy, stroke="#9da0b3", sw=s.sw * 0.6)
        s.line(2, -30, 6, 30, stroke="#b5b6c6", sw=s.sw * 0.5)


@kind("lolly", 100, 60)
def lolly(s, p):
    col = p.get("col", P.RED)
    with s.g("rotate(-25)"):
        s.rect(-6, -8, 48, 8, rx=3, fill=P.CREAM)
        s.path("M-40 -22 Q-20 -26 -6 -20 L-6 10 Q-22 20 -40 14 Z", fill=col, fop=0.9)
        s.path("M-34 -18 Q-26 -20 -18 -16", fill=None, stroke="#ffffff", sw=s.sw * 0.8)


@kind("eggshell")
def eggshell(s, p):
    for x, y, a in ((-14, -2, -20), (16, 6, 30)):
        with s.g("translate(%s %s) rotate(%s)" % (f(x), f(y), f(a))):
            s.path("M-18 0 Q-18 -26 0 -26 Q18 -26 18 0 L12 -5 L6 2 L0 -6 L-6 2 L-12 -5 Z", fill="#fff6e5",
                   stroke=ol(P.SAND))


@kind("fishbone", 100, 60)
def fishbone(s, p):
    c = "#dfe5f0"
    s.line(-30, 0, 28, 0, stroke=ol(c), sw=s.sw * 2.2)
    s.line(-30, 0, 28, 0, stroke=c, sw=s.sw * 1.2)
    for x in range(-20, 24, 9):
        for sgn in (-1, 1):
            s.line(x, 0, x - 6, sgn * 16, stroke=ol(c), sw=s.sw * 1.6)
            s.line(x, 0, x - 6, sgn * 16, stroke=c, sw=s.sw * 0.7)
    s.path("M28 -14 Q46 -8 46 0 Q46 8 28 14 Z", fill=c, stroke=ol(c))
    s.circle(37, -3, 2.5, fill="#3b2a4a", stroke=False)
    s.poly([(-30, 0), (-44, -14), (-40, 0), (-44, 14)], fill=c, stroke=ol(c))


@kind("cardbox", 100, 90)
def cardbox(s, p):
    c = "#d4a66a"
    with s.g("rotate(-6)"):
        s.rect(-36, -12, 72, 46, rx=3, fill=c)
        s.poly([(-36, -12), (-44, -30), (-6, -24), (0, -12)], fill=light(c, 0.15))
        s.poly([(36, -12), (44, -32), (8, -26), (0, -12)], fill=dark(c, 0.08))
        s.line(-36, 6, 36, 6, stroke=light(c, 0.3), sw=s.sw * 2)
        s.path("M-20 20 L-10 14 L-4 22", fill=None, stroke=dark(c, 0.3), sw=s.sw * 0.7)


@kind("cup_paper", 80, 90)
def cup_paper(s, p):
    col = p.get("col", P.RED)
    with s.g("rotate(80)"):
        s.path("M-22 -30 L22 -30 L16 32 L-16 32 Z", fill="#ffffff")
        s.path("M-20 -10 L20 -10 L18 8 L-18 8 Z", fill=col, stroke=False)
        s.ellipse(0, -30, 22, 5, fill=light(col, 0.4))
        s.line(6, -30, 14, -48, stroke=P.LIME, sw=s.sw * 1.6)


@kind("bag", 100, 90)
def bag(s, p):
    col = p.get("col", "#e8f0ff")
    rnd = _rnd(p)
    s.path("M-30 -18 Q-40 10 -30 32 Q0 40 30 32 Q40 8 32 -18 Q20 -10 0 -16 Q-16 -10 -30 -18 Z", fill=col,
           stroke="#8d98b8")
    s.path("M-30 -18 Q-34 -34 -20 -36 Q-14 -26 -18 -14", fill=None, stroke="#8d98b8", sw=s.sw)
    s.path("M32 -18 Q36 -34 22 -36 Q16 -26 20 -14", fill=None, stroke="#8d98b8", sw=s.sw)
    for i in range(3):
        x = rnd.uniform(-20, 20)
        s.path("M%s 0 Q%s 12 %s 24" % (f(x), f(x + 4), f(x - 2)), fill=None, stroke="#b9c2dc", sw=s.sw * 0.6)


@kind("broken_toy")
def broken_toy(s, p):
    col = p.get("col", P.PURPLE)
    with s.g("rotate(-15)"):
        s.rect(-30, -10, 40, 24, rx=6, fill=col)
        s.poly([(10, -10), (16, -2), (10, 4), (16, 14), (10, 14)], fill=col)
        s.circle(-18, 18, 9, fill="#3b2a4a")
        s.circle(-18, 18, 3.5, fill=P.GREY_L, stroke=False)
        s.circle(26, 24, 9, fill="#3b2a4a")
        s.circle(26, 24, 3.5, fill=P.GREY_L, stroke=False)
        s.rect(-24, -24, 18, 14, rx=3, fill=P.SKY)


@kind("gum")
def gum(s, p):
    col = p.get("col", P.PINK)
    s.path(blob(0, 4, 30, 18, 8, 0.25, 4), fill=col)
    s.path("M-10 -4 Q0 -20 12 -6", fill=None, stroke=dark(col, 0.3), sw=s.sw * 0.8)
    s.rect(14, -30, 26, 14, rx=2, fill=P.MINT)


@kind("tin", 90, 80)
def tin(s, p):
    col = p.get("col", P.GREY_L)
    with s.g("rotate(-70)"):
        s.rect(-22, -24, 44, 48, rx=5, fill=col)
        s.rect(-22, -10, 44, 22, fill=p.get("label", P.ORANGE), stroke=ol(col))
        s.ellipse(0, -24, 22, 6, fill=light(col, 0.3))
        s.path("M-14 -26 L10 -38 L20 -30", fill=None, stroke=ol(col), sw=s.sw)


@kind("straw_cup", 100, 100)
def straw_cup(s, p):
    col = p.get("col", P.LIME)
    with s.g("rotate(-75)"):
        s.path("M-22 -24 L22 -24 L16 34 L-16 34 Z", fill=col, fop=0.9)
        s.rect(-26, -32, 52, 10, rx=4, fill=light(col, 0.4))
        s.line(4, -32, 12, -54, stroke=P.RED, sw=s.sw * 1.8)
        s.line(-10, 0, 10, 0, stroke="#ffffff", sw=s.sw)


# ============================================================ things to put away

def _booklike(s, col, x0, y0, w, h):
    s.rect(x0, y0, w, h, rx=4, fill=col)
    s.rect(x0 + 3, y0 + h * 0.18, w - 6, h * 0.1, fill=light(col, 0.5), stroke=False)
    s.rect(x0 + 3, y0 + h * 0.72, w - 6, h * 0.1, fill=light(col, 0.5), stroke=False)


@kind("book_open", 100, 70)
def book_open(s, p):
    col = p.get("col", P.RED)
    s.path("M-46 -18 Q-24 -28 0 -18 Q24 -28 46 -18 L46 26 Q24 16 0 26 Q-24 16 -46 26 Z", fill=col)
    s.path("M-42 -20 Q-22 -30 0 -20 L0 22 Q-22 12 -42 22 Z", fill="#ffffff", stroke=ol(P.SAND))
    s.path("M42 -20 Q22 -30 0 -20 L0 22 Q22 12 42 22 Z", fill="#fffbe8", stroke=ol(P.SAND))
    for yy in (-10, -2, 6):
        s.path("M-34 %s Q-20 %s -8 %s" % (yy, yy - 5, yy), fill=None, stroke=P.GREY, sw=s.sw * 0.6)
    s.circle(20, -2, 9, fill=p.get("pic", P.YELLOW), stroke=False)


@kind("book_up", 60, 100)
def book_up(s, p):
    col = p.get("col", P.RED)
    _booklike(s, col, -17, -42, 34, 84)
    s.circle(0, 0, 7, fill=p.get("pic", P.YELLOW), stroke=False)


@kind("books_up", 100, 100)
def books_up(s, p):
    cols = p.get("cols", [P.RED, P.BLUE, P.YELLOW])
    x = -36
    for i, c in enumerate(cols):
        h = [80, 70, 76, 66][i % 4]
        _booklike(s, c, x, 42 - h, 24, h)
        x += 25


@kind("books_pile", 100, 100)
def books_pile(s, p):
    cols = p.get("cols", [P.RED, P.BLUE, P.YELLOW])
    for i, c in enumerate(cols):
        with s.g("translate(0 %s) rotate(%s)" % (f(28 - i * 22), f([-8, 10, -14, 6][i % 4]))):
            s.rect(-38, -10, 76, 20, rx=4, fill=c)
            s.rect(-34, -6, 68, 4, fill="#ffffff", stroke=False, op=0.6)


def _bear(s, col):
    s.circle(-20, -36, 10, fill=col)
    s.circle(20, -36, 10, fill=col)
    s.circle(-20, -36, 5, fill=light(col, 0.4), stroke=False)
    s.circle(20, -36, 5, fill=light(col, 0.4), stroke=False)
    s.ellipse(-26, 32, 13, 10, fill=col)
    s.ellipse(26, 32, 13, 10, fill=col)
    s.ellipse(0, 16, 24, 24, fill=col)
    s.ellipse(0, 20, 13, 13, fill=light(col, 0.4), stroke=False)
    s.ellipse(-26, 10, 9, 14, fill=col)
    s.ellipse(26, 10, 9, 14, fill=col)
    s.circle(0, -20, 22, fill=col)
    s.ellipse(0, -12, 10, 7, fill=light(col, 0.45), stroke=False)
    s.circle(-8, -24, 3, fill="#3b2a4a", stroke=False)
    s.circle(8, -24, 3, fill="#3b2a4a", stroke=False)
    s.ellipse(0, -15, 4, 3, fill="#3b2a4a", stroke=False)
    s.path("M-4 -9 Q0 -6 4 -9", fill=None, stroke="#3b2a4a", sw=s.sw * 0.6)
    s.path("M-10 -2 L0 4 L10 -2 L10 6 L0 2 L-10 6 Z", fill=P.RED, sw=s.sw * 0.6)


@kind("teddy")
def teddy(s, p):
    _bear(s, p.get("col", P.WOOD))


@kind("bunny")
def bunny(s, p):
    col = p.get("col", P.ROSE)
    for x in (-10, 10):
        s.ellipse(x, -40, 7, 16, fill=col)
        s.ellipse(x, -40, 3, 10, fill=P.PINK, stroke=False)
    s.ellipse(0, 20, 22, 24, fill=col)
    s.ellipse(-20, 38, 12, 7, fill=col)
    s.ellipse(20, 38, 12, 7, fill=col)
    s.circle(0, -14, 19, fill=col)
    s.circle(-7, -17, 2.8, fill="#3b2a4a", stroke=False)
    s.circle(7, -17, 2.8, fill="#3b2a4a", stroke=False)
    s.ellipse(0, -10, 3, 2, fill=P.PINK, stroke=False)
    s.ellipse(0, 24, 11, 12, fill="#ffffff", stroke=False, op=0.7)


@kind("ball")
def ball(s, p):
    col = p.get("col", P.RED)
    col2 = p.get("col2", P.YELLOW)
    s.circle(0, 0, 40, fill=col)
    s.path("M-40 0 Q0 -22 40 0 Q0 22 -40 0 Z", fill=col2, stroke=ol(col), sw=s.sw * 0.8)
    s.path("M0 -40 Q-14 0 0 40", fill=None, stroke=ol(col), sw=s.sw * 0.8)
    s.ellipse(-14, -20, 10, 6, fill="#ffffff", stroke=False, op=0.6)


@kind("football")
def football(s, p):
    s.circle(0, 0, 40, fill="#ffffff")
    s.poly(star_pts(0, 0, 13, 13, 5, -90), fill="#3b2a4a", stroke=False)
    for a in range(-90, 270, 72):
        x, y = math.cos(math.radians(a)) * 34, math.sin(math.radians(a)) * 34
        s.line(math.cos(math.radians(a)) * 13, math.sin(math.radians(a)) * 13, x, y, stroke="#3b2a4a", sw=s.sw * 0.8)
        s.circle(x, y, 7, fill="#3b2a4a", stroke=False)
    s.ellipse(-14, -22, 10, 5, fill="#ffffff", stroke=False, op=0.6)


def _shoe(s, col, x, y, a=0):
    with s.g("translate(%s %s) rotate(%s)" % (f(x), f(y), f(a))):
        s.path("M-24 -14 Q-24 -24 -12 -24 L-2 -24 Q4 -8 20 -6 Q30 -4 30 6 L30 12 L-26 12 Z", fill=col)
        s.rect(-28, 8, 60, 8, rx=4, fill="#ffffff")
        s.line(-10, -16, -2, -12, stroke="#ffffff", sw=s.sw * 0.8)
        s.line(-8, -8, 2, -6, stroke="#ffffff", sw=s.sw * 0.8)


@kind("shoes_messy")
def shoes_messy(s, p):
    col = p.get("col", P.BLUE)
    _shoe(s, col, -14, -12, -25)
    _shoe(s, col, 14, 20, 160)


@kind("shoes_neat")
def shoes_neat(s, p):
    col = p.get("col", P.BLUE)
    _shoe(s, dark(col, 0.08), 6, 4)
    _shoe(s, col, -6, 18)


def _tshirt(s, col, stripe=None):
    s.path("M-16 -34 Q0 -26 16 -34 L40 -20 L32 -4 L22 -10 L22 36 L-22 36 L-22 -10 L-32 -4 L-40 -20 Z", fill=col)
    if stripe:
        s.rect(-22, 4, 44, 8, fill=stripe, stroke=False)
    s.path("M-12 -32 Q0 -20 12 -32", fill=None, stroke=ol(col), sw=s.sw * 0.8)


@kind("shirt_messy")
def shirt_messy(s, p):
    col = p.get("col", P.TEAL)
    with s.g("rotate(28) scale(1 0.8)"):
        _tshirt(s, col, p.get("stripe"))
    s.path("M-20 20 Q-4 8 12 24 M8 -20 Q18 -8 4 4", fill=None, stroke=dark(col, 0.3), sw=s.sw * 0.8)


@kind("shirt_folded", 100, 80)
def shirt_folded(s, p):
    col = p.get("col", P.TEAL)
    s.rect(-38, -22, 76, 46, rx=6, fill=col)
    if p.get("stripe"):
        s.rect(-38, 4, 76, 8, fill=p["stripe"], stroke=False)
    s.path("M-14 -22 Q0 -10 14 -22", fill=light(col, 0.3), stroke=ol(col), sw=s.sw * 0.8)
    s.line(-20, -22, -20, 24, stroke=dark(col, 0.15), sw=s.sw * 0.6)
    s.line(20, -22, 20, 24, stroke=dark(col, 0.15), sw=s.sw * 0.6)


@kind("shirt_hanger", 100, 100)
def shirt_hanger(s, p):
    col = p.get("col", P.TEAL)
    s.path("M0 -46 Q8 -46 6 -38 L0 -34", fill=None, stroke=P.GREY_D, sw=s.sw)
    s.path("M-34 -20 L0 -34 L34 -20", fill=None, stroke=P.WOOD_D, sw=s.sw * 1.4)
    with s.g("translate(0 8) scale(0.9)"):
        _tshirt(s, col, p.get("stripe"))


@kind("towel_messy")
def towel_messy(s, p):
    col = p.get("col", P.PINK)
    s.path(blob(0, 10, 42, 24, 9, 0.22, 6), fill=col)
    s.path("M-30 4 Q-10 -16 8 2 Q20 -14 34 0", fill=None, stroke=dark(col, 0.25), sw=s.sw)
    s.path("M-20 20 Q0 8 20 22", fill=None, stroke=dark(col, 0.25), sw=s.sw * 0.8)
    s.rect(-34, 24, 18, 6, rx=3, fill=light(col, 0.4), stroke=False)


@kind("towel_hung", 80, 100)
def towel_hung(s, p):
    col = p.get("col", P.PINK)
    s.rect(-26, -40, 52, 82, rx=8, fill=col)
    s.rect(-26, -40, 52, 20, rx=8, fill=light(col, 0.2))
    for yy in (22, 30):
        s.line(-24, yy, 24, yy, stroke=light(col, 0.5), sw=s.sw * 1.2)


@kind("towel_folded", 100, 70)
def towel_folded(s, p):
    col = p.get("col", P.PINK)
    s.rect(-38, -16, 76, 34, rx=8, fill=col)
    s.rect(-38, -16, 76, 14, rx=7, fill=light(col, 0.2))
    s.line(-30, 10, 30, 10, stroke=light(col, 0.5), sw=s.sw)


@kind("mug")
def mug(s, p):
    col = p.get("col", P.BLUE)
    s.path("M22 -12 Q40 -12 40 4 Q40 20 22 20", fill=None, stroke=ol(col), sw=s.sw * 3.2)
    s.path("M22 -12 Q40 -12 40 4 Q40 20 22 20", fill=None, stroke=col, sw=s.sw * 1.6)
    s.rect(-26, -26, 50, 56, rx=10, fill=col)
    s.ellipse(-1, -26, 25, 6, fill=dark(col, 0.25))
    s.circle(-1, 4, 9, fill=p.get("dot", "#ffffff"), stroke=False)


@kind("plate")
def plate(s, p):
    col = p.get("col", P.SKY)
    s.circle(0, 0, 42, fill="#ffffff", stroke=ol(col))
    s.circle(0, 0, 30, fill=light(col, 0.6), stroke=col, sw=s.sw * 0.8)
    for a in range(0, 360, 45):
        s.circle(math.cos(math.radians(a)) * 36, math.sin(math.radians(a)) * 36, 3, fill=col, stroke=False)


@kind("plate_flat", 100, 60)
def plate_flat(s, p):
    col = p.get("col", P.SKY)
    s.ellipse(0, 0, 44, 20, fill="#ffffff", stroke=ol(col))
    s.ellipse(0, 0, 30, 12, fill=light(col, 0.6), stroke=col, sw=s.sw * 0.8)


@kind("bowl", 100, 80)
def bowl(s, p):
    col = p.get("col", P.RED)
    s.path("M-40 -8 Q-40 30 0 30 Q40 30 40 -8 Z", fill=col)
    s.ellipse(0, -8, 40, 10, fill=light(col, 0.5))
    s.path("M-24 10 Q0 18 24 10", fill=None, stroke="#ffffff", sw=s.sw)


@kind("glass", 60, 100)
def glass(s, p):
    col = p.get("col", "#bfe8ff")
    s.path("M-20 -36 L20 -36 L15 36 L-15 36 Z", fill=col, fop=0.75)
    s.path("M-18 -6 L18 -6 L15 36 L-15 36 Z", fill=p.get("drink", P.ORANGE), stroke=False, op=0.75)
    s.rect(-14, -30, 5, 50, rx=2.5, fill="#ffffff", stroke=False, op=0.7)


@kind("pot", 100, 80)
def pot(s, p):
    col = p.get("col", P.RED)
    s.rect(-46, -10, 16, 8, rx=4, fill=P.GREY_D)
    s.rect(30, -10, 16, 8, rx=4, fill=P.GREY_D)
    s.rect(-32, -16, 64, 44, rx=10, fill=col)
    s.rect(-36, -24, 72, 12, rx=6, fill=light(col, 0.2))
    s.rect(-8, -32, 16, 10, rx=5, fill=P.GREY_D)
    s.ellipse(-16, 4, 6, 10, fill="#ffffff", stroke=False, op=0.35)


@kind("pan", 100, 60)
def pan(s, p):
    col = p.get("col", P.GREY_D)
    s.rect(10, -5, 42, 10, rx=5, fill=P.WOOD_D)
    s.ellipse(-14, 0, 34, 18, fill=col)
    s.ellipse(-14, -2, 26, 12, fill=light(col, 0.25), stroke=False)


@kind("spoon", 100, 50)
def spoon(s, p):
    col = p.get("col", P.GREY_L)
    s.rect(-4, -4, 50, 8, rx=4, fill=col)
    s.ellipse(-24, 0, 20, 12, fill=col)
    s.ellipse(-27, -3, 8, 4, fill="#ffffff", stroke=False, op=0.7)


@kind("utensils", 100, 100)
def utensils(s, p):
    """Spoon and fork standing in a pot."""
    col = p.get("col", P.YELLOW)
    s.rect(-8, -46, 6, 50, rx=3, fill=P.GREY_L)
    s.ellipse(-5, -40, 9, 13, fill=P.GREY_L)
    s.rect(6, -40, 6, 46, rx=3, fill=P.WOOD_L)
    s.rect(2, -46, 14, 14, rx=5, fill=P.WOOD_L)
    s.rect(-26, -4, 52, 44, rx=10, fill=col)
    s.rect(-26, 8, 52, 8, fill=light(col, 0.4), stroke=False)


@kind("teapot", 100, 90)
def teapot(s, p):
    col = p.get("col", P.PINK)
    s.path("M-28 0 Q-48 -6 -46 -24", fill=None, stroke=ol(col), sw=s.sw * 3)
    s.path("M-28 0 Q-48 -6 -46 -24", fill=None, stroke=col, sw=s.sw * 1.5)
    s.path("M28 -10 Q46 -10 42 10 Q40 20 28 18", fill=None, stroke=ol(col), sw=s.sw * 3)
    s.path("M28 -10 Q46 -10 42 10 Q40 20 28 18", fill=None, stroke=col, sw=s.sw * 1.5)
    s.ellipse(0, 8, 32, 28, fill=col)
    s.ellipse(0, -18, 18, 6, fill=light(col, 0.3))
    s.circle(0, -26, 5, fill=light(col, 0.3))
    for x in (-14, 0, 14):
        s.circle(x, 10, 4, fill="#ffffff", stroke=False)


@kind("cereal", 80, 100)
def cereal(s, p):
    col = p.get("col", P.YELLOW)
    s.rect(-26, -40, 52, 80, rx=4, fill=col)
    s.rect(-26, -40, 52, 12, rx=4, fill=dark(col, 0.1))
    s.ellipse(0, 6, 16, 12, fill="#ffffff")
    for x, y in ((-6, 4), (4, 8), (2, 0)):
        s.circle(x, y, 4, fill=P.ORANGE, stroke=False)
    s.circle(-12, -16, 6, fill=P.RED, stroke=False)


@kind("milk", 60, 100)
def milk(s, p):
    col = p.get("col", P.BLUE)
    s.path("M-16 -22 L-8 -36 L8 -36 L16 -22 V40 H-16 Z", fill="#ffffff")
    s.rect(-10, -44, 20, 10, rx=2, fill=col)
    s.rect(-16, 0, 32, 20, fill=col, stroke=False)
    s.circle(0, 10, 5, fill="#ffffff", stroke=False)


@kind("fruit")
def fruit(s, p):
    col = p.get("col", P.RED)
    s.path("M0 -24 Q28 -40 36 -8 Q40 26 10 34 Q0 30 -10 34 Q-40 26 -36 -8 Q-28 -40 0 -24 Z", fill=col)
    s.rect(-2, -40, 5, 16, rx=2, fill=P.WOOD_D)
    s.path("M3 -34 Q18 -46 26 -34 Q14 -28 3 -34 Z", fill=P.GREEN)
    s.ellipse(-16, -10, 6, 10, fill="#ffffff", stroke=False, op=0.5)


@kind("toothbrush", 100, 60)
def toothbrush(s, p):
    col = p.get("col", P.BLUE)
    s.rect(-44, -6, 70, 12, rx=6, fill=col)
    s.rect(22, -8, 24, 10, rx=3, fill="#ffffff")
    for x in range(25, 45, 5):
        s.rect(x, -18, 3.5, 11, rx=1.5, fill=P.SKY, sw=s.sw * 0.5)


@kind("toothbrush_cup", 70, 100)
def toothbrush_cup(s, p):
    col = p.get("col", P.BLUE)
    with s.g("rotate(-12)"):
        s.rect(-4, -46, 8, 56, rx=4, fill=col)
        s.rect(-6, -48, 12, 14, rx=3, fill="#ffffff")
    s.rect(-20, -4, 40, 44, rx=8, fill=p.get("cup", P.MINT))
    s.rect(-14, 4, 6, 28, rx=3, fill="#ffffff", stroke=False, op=0.5)


@kind("bottle_shampoo", 60, 100)
def bottle_shampoo(s, p):
    col = p.get("col", P.PURPLE)
    s.rect(-20, -24, 40, 64, rx=12, fill=col)
    s.rect(-10, -36, 20, 14, rx=3, fill=p.get("cap", "#ffffff"))
    s.rect(-4, -44, 14, 8, rx=2, fill=p.get("cap", "#ffffff"))
    s.rect(-14, -4, 28, 22, rx=4, fill="#ffffff", stroke=False, op=0.85)
    s.circle(0, 7, 6, fill=light(col, 0.2), stroke=False)
    s.rect(-14, -18, 5, 50, rx=2.5, fill="#ffffff", stroke=False, op=0.35)


@kind("duck")
def duck(s, p):
    col = p.get("col", P.YELLOW)
    s.path("M-40 6 Q-40 34 0 34 Q36 34 40 10 Q30 14 18 6 Q14 -4 -10 0 Q-30 4 -40 6 Z", fill=col)
    s.circle(16, -14, 18, fill=col)
    s.path("M30 -14 Q46 -14 46 -8 Q40 -2 30 -6 Z", fill=P.ORANGE)
    s.circle(20, -18, 3.5, fill="#3b2a4a", stroke=False)
    s.path("M-24 12 Q-10 4 4 14", fill=None, stroke=dark(col, 0.25), sw=s.sw)


@kind("soap", 100, 60)
def soap(s, p):
    col = p.get("col", P.PINK)
    if p.get("dish"):
        s.path("M-46 6 Q0 36 46 6 Z", fill=P.SKY)
    s.rect(-30, -16, 60, 26, rx=12, fill=col)
    s.ellipse(-10, -8, 12, 4, fill="#ffffff", stroke=False, op=0.6)
    for x, y, r in ((24, -24, 6), (34, -14, 4), (-30, -24, 5)):
        s.circle(x, y, r, fill="#ffffff", stroke=P.SKY, sw=s.sw * 0.6, fop=0.7)


@kind("toiletroll", 80, 100)
def toiletroll(s, p):
    c = p.get("col", "#ffffff")
    s.rect(-24, -30, 48, 50, rx=8, fill=c, stroke="#9aa3c2")
    s.ellipse(0, -30, 24, 8, fill=light(c, 0.3), stroke="#9aa3c2")
    s.ellipse(0, -30, 8, 3, fill="#c7ccde", stroke=False)
    if p.get("unrolled"):
        s.path("M24 10 Q40 20 30 40 L-20 44 L-14 36 L20 32 Z", fill=c, stroke="#9aa3c2")


@kind("comb", 100, 50)
def comb(s, p):
    col = p.get("col", P.PINK)
    s.rect(-40, -14, 80, 10, rx=4, fill=col)
    for x in range(-36, 40, 7):
        s.rect(x, -6, 4, 16, rx=2, fill=col, sw=s.sw * 0.6)


@kind("boat")
def boat(s, p):
    col = p.get("col", P.RED)
    s.line(0, -40, 0, 10, stroke=P.WOOD_D, sw=s.sw * 1.5)
    s.poly([(2, -38), (34, 2), (2, 2)], fill="#ffffff")
    s.poly([(-2, -28), (-26, 2), (-2, 2)], fill=P.YELLOW)
    s.path("M-40 8 L40 8 Q32 32 0 32 Q-32 32 -40 8 Z", fill=col)
    s.circle(-14, 20, 4, fill="#ffffff", stroke=False)
    s.circle(2, 20, 4, fill="#ffffff", stroke=False)


@kind("slippers")
def slippers(s, p):
    col = p.get("col", P.LILAC)
    for x, a in ((-16, -8 if not p.get("messy") else -40), (16, 8 if not p.get("messy") else 60)):
        with s.g("translate(%s 0) rotate(%s)" % (f(x), f(a))):
            s.ellipse(0, 0, 14, 34, fill=col)
            s.path("M-14 -8 Q0 -36 14 -8 Z", fill=light(col, 0.35))
            s.circle(0, -16, 5, fill=P.PINK, stroke=False)


@kind("cushion")
def cushion(s, p):
    col = p.get("col", P.ORANGE)
    s.path("M-40 -34 Q0 -26 40 -34 Q34 0 40 34 Q0 26 -40 34 Q-34 0 -40 -34 Z", fill=col)
    s.circle(0, 0, 5, fill=dark(col, 0.2), stroke=False)
    for a in (45, 135, 225, 315):
        s.line(0, 0, math.cos(math.radians(a)) * 20, math.sin(math.radians(a)) * 20, stroke=dark(col, 0.2),
               sw=s.sw * 0.6)
    if p.get("pattern"):
        for x, y in ((-22, -18), (22, 18), (22, -18), (-22, 18)):
            s.circle(x, y, 5, fill=p["pattern"], stroke=False)


@kind("remote", 50, 100)
def remote(s, p):
    col = p.get("col", P.GREY_D)
    s.rect(-14, -40, 28, 80, rx=10, fill=col)
    s.circle(0, -26, 6, fill=P.RED, stroke=False)
    for y in (-8, 4, 16):
        for x in (-6, 6):
            s.circle(x, y, 3.5, fill=P.GREY_L, stroke=False)


@kind("gamepad", 100, 70)
def gamepad(s, p):
    col = p.get("col", P.PURPLE)
    s.path("M-30 -20 H30 Q46 -20 46 4 Q46 26 32 26 Q24 26 18 12 H-18 Q-24 26 -32 26 Q-46 26 -46 4 Q-46 -20 -30 -20 Z",
           fill=col)
    s.rect(-32, -4, 18, 6, rx=2, fill="#ffffff", stroke=False)
    s.rect(-26, -10, 6, 18, rx=2, fill="#ffffff", stroke=False)
    for x, y, c in ((24, -8, P.RED), (32, 0, P.YELLOW), (16, 0, P.GREEN), (24, 8, P.SKY)):
        s.circle(x, y, 4, fill=c, stroke=False)


@kind("magazine", 80, 100)
def magazine(s, p):
    col = p.get("col", P.PINK)
    s.rect(-28, -38, 56, 76, rx=3, fill=col)
    s.rect(-20, -30, 40, 10, fill="#ffffff", stroke=False)
    s.circle(0, 6, 14, fill=P.YELLOW, stroke=ol(P.YELLOW))
    s.rect(-20, 26, 28, 5, fill="#ffffff", stroke=False)


@kind("vase", 70, 100)
def vase(s, p):
    col = p.get("col", P.BLUE)
    for x, c in ((-14, P.RED), (0, P.YELLOW), (14, P.PINK)):
        s.line(x * 0.3, 0, x, -28, stroke=P.GREEN, sw=s.sw)
        for a in range(0, 360, 72):
            s.circle(x + math.cos(math.radians(a)) * 6, -32 + math.sin(math.radians(a)) * 6, 5, fill=c, stroke=False)
        s.circle(x, -32, 4, fill=P.GOLD, stroke=False)
    s.path("M-12 -2 H12 Q26 16 18 38 H-18 Q-26 16 -12 -2 Z", fill=col)


@kind("frame_photo", 80, 100)
def frame_photo(s, p):
    col = p.get("col", P.WOOD)
    s.rect(-28, -36, 56, 66, rx=5, fill=col)
    s.rect(-20, -28, 40, 50, rx=3, fill=P.SKY, stroke=ol(col), sw=s.sw * 0.7)
    s.path("M-20 22 L-6 4 L4 14 L12 6 L20 16 L20 22 Z", fill=P.GREEN, stroke=False)
    s.circle(8, -14, 6, fill=P.YELLOW, stroke=False)
    s.poly([(-10, 30), (10, 30), (16, 40), (-16, 40)], fill=dark(col, 0.15))


@kind("blocks")
def blocks(s, p):
    cols = p.get("cols", [P.RED, P.BLUE, P.YELLOW])
    s.rect(-40, 4, 36, 36, rx=5, fill=cols[0])
    s.rect(4, 4, 36, 36, rx=5, fill=cols[1])
    s.rect(-18, -34, 36, 36, rx=5, fill=cols[2])
    for (x, y) in ((-22, 22), (22, 22), (0, -16)):
        s.circle(x, y, 7, fill="#ffffff", stroke=False, op=0.7)


@kind("blocks_messy")
def blocks_messy(s, p):
    cols = p.get("cols", [P.RED, P.BLUE, P.YELLOW])
    for (x, y, a), c in zip(((-26, 18, -20), (18, 24, 15), (4, -16, 40)), cols):
        with s.g("translate(%s %s) rotate(%s)" % (f(x), f(y), f(a))):
            s.rect(-17, -17, 34, 34, rx=5, fill=c)
            s.circle(0, 0, 7, fill="#ffffff", stroke=False, op=0.7)


@kind("car", 100, 70)
def car(s, p):
    col = p.get("col", P.RED)
    s.path("M-44 10 L-44 -4 Q-40 -12 -28 -12 L-18 -28 H16 L28 -12 Q44 -12 44 0 L44 10 Z", fill=col)
    s.poly([(-14, -24), (-2, -24), (-2, -12), (-22, -12)], fill=P.SKY, sw=s.sw * 0.7)
    s.poly([(4, -24), (14, -24), (22, -12), (4, -12)], fill=P.SKY, sw=s.sw * 0.7)
    for x in (-26, 26):
        s.circle(x, 12, 12, fill="#3b2a4a")
        s.circle(x, 12, 5, fill=P.GREY_L, stroke=False)
    s.circle(40, -2, 3, fill=P.YELLOW, stroke=False)


@kind("robot", 80, 100)
def robot(s, p):
    col = p.get("col", P.GREY)
    s.line(0, -44, 0, -34, stroke=P.GREY_D, sw=s.sw)
    s.circle(0, -46, 5, fill=P.RED)
    s.rect(-20, -34, 40, 28, rx=8, fill=col)
    s.circle(-8, -20, 5, fill=P.SKY)
    s.circle(8, -20, 5, fill=P.SKY)
    s.rect(-26, -4, 52, 36, rx=8, fill=light(col, 0.1))
    s.rect(-12, 4, 24, 14, rx=4, fill=P.YELLOW)
    s.rect(-36, 0, 10, 24, rx=5, fill=col)
    s.rect(26, 0, 10, 24, rx=5, fill=col)
    s.rect(-20, 32, 14, 12, rx=4, fill=P.GREY_D)
    s.rect(6, 32, 14, 12, rx=4, fill=P.GREY_D)


@kind("dino", 100, 80)
def dino(s, p):
    col = p.get("col", P.GREEN)
    s.path("M-44 20 Q-30 14 -20 4 Q-10 -10 8 -8 L20 -26 Q30 -34 40 -26 Q46 -18 36 -12 L26 -10 L22 4 Q24 20 16 24 "
           "L16 34 H6 L6 26 H-10 L-10 34 H-20 L-20 24 Q-30 26 -44 20 Z", fill=col)
    for x, y in ((-16, -2), (-4, -10), (8, -12)):
        s.poly([(x - 5, y + 4), (x, y - 8), (x + 5, y + 4)], fill=P.YELLOW, sw=s.sw * 0.7)
    s.circle(32, -22, 3, fill="#3b2a4a", stroke=False)
    s.circle(-2, 10, 4, fill=light(col, 0.4), stroke=False)


@kind("doll", 70, 100)
def doll(s, p):
    col = p.get("col", P.PINK)
    s.path("M-18 -4 L18 -4 L28 38 L-28 38 Z", fill=col)
    s.circle(0, -22, 18, fill=P.SKIN)
    s.path("M-20 -22 Q-20 -46 0 -44 Q20 -46 20 -22 Q14 -34 0 -34 Q-14 -34 -20 -22 Z", fill=P.ORANGE)
    s.circle(-6, -22, 2.5, fill="#3b2a4a", stroke=False)
    s.circle(6, -22, 2.5, fill="#3b2a4a", stroke=False)
    s.path("M-5 -14 Q0 -10 5 -14", fill=None, stroke="#3b2a4a", sw=s.sw * 0.6)
    s.circle(0, 12, 4, fill="#ffffff", stroke=False)


@kind("drum")
def drum(s, p):
    col = p.get("col", P.RED)
    s.rect(-36, -16, 72, 44, rx=6, fill=col)
    for x in range(-30, 34, 15):
        s.line(x, -14, x + 8, 26, stroke=P.GOLD, sw=s.sw)
    s.ellipse(0, -16, 36, 11, fill="#fff8ea")
    s.line(-30, -44, -8, -20, stroke=P.WOOD_D, sw=s.sw * 1.3)
    s.circle(-30, -44, 5, fill=P.WOOD_L)
    s.line(30, -44, 8, -20, stroke=P.WOOD_D, sw=s.sw * 1.3)
    s.circle(30, -44, 5, fill=P.WOOD_L)


@kind("xylophone", 100, 70)
def xylophone(s, p):
    cols = [P.RED, P.ORANGE, P.YELLOW, P.GREEN, P.BLUE, P.PURPLE]
    s.poly([(-44, 10), (44, 0), (44, 8), (-44, 22)], fill=P.WOOD)
    for i, c in enumerate(cols):
        x = -38 + i * 14
        h = 40 - i * 4
        s.rect(x, -h / 2, 11, h, rx=3, fill=c)
        s.circle(x + 5.5, 0, 2, fill="#ffffff", stroke=False)


@kind("crayon_box", 80, 100)
def crayon_box(s, p):
    cols = [P.RED, P.BLUE, P.YELLOW, P.GREEN, P.PURPLE]
    for i, c in enumerate(cols):
        x = -22 + i * 11
        s.rect(x - 4, -40, 8, 30, rx=2, fill=c, sw=s.sw * 0.6)
        s.poly([(x - 4, -40), (x, -48), (x + 4, -40)], fill=c, sw=s.sw * 0.6)
    s.rect(-28, -16, 56, 56, rx=4, fill=P.YELLOW)
    s.rect(-28, 0, 56, 18, fill=P.GREEN, stroke=False)
    s.circle(0, 9, 5, fill="#ffffff", stroke=False)


@kind("puzzle_box", 100, 70)
def puzzle_box(s, p):
    col = p.get("col", P.TEAL)
    s.rect(-42, -26, 84, 52, rx=6, fill=col)
    s.rect(-34, -18, 68, 36, rx=4, fill=P.SKY, stroke=ol(col), sw=s.sw * 0.7)
    s.path("M-34 10 L-12 -6 L6 8 L20 -2 L34 10 L34 18 L-34 18 Z", fill=P.GREEN, stroke=False)
    s.circle(16, -8, 6, fill=P.YELLOW, stroke=False)


@kind("train", 100, 70)
def train(s, p):
    col = p.get("col", P.BLUE)
    s.rect(-40, -8, 50, 26, rx=5, fill=col)
    s.rect(10, -28, 30, 46, rx=5, fill=P.RED)
    s.rect(16, -22, 18, 14, rx=3, fill=P.SKY)
    s.rect(-30, -22, 12, 16, rx=3, fill=P.GREY_D)
    for x in (-28, -4, 26):
        s.circle(x, 22, 9, fill=P.YELLOW)
        s.circle(x, 22, 3, fill=P.GREY_D, stroke=False)


@kind("watering_can", 112, 90)
def watering_can(s, p):
    col = p.get("col", P.GREEN)
    s.path("M20 0 L46 -24 L48 -18 L26 10 Z", fill=col)
    s.rect(42, -32, 8, 14, rx=3, fill=dark(col, 0.1), sw=s.sw * 0.8)
    s.path("M-34 -18 Q-50 -18 -48 0 Q-46 14 -30 14", fill=None, stroke=ol(col), sw=s.sw * 3)
    s.path("M-34 -18 Q-50 -18 -48 0 Q-46 14 -30 14", fill=None, stroke=col, sw=s.sw * 1.5)
    s.rect(-32, -22, 56, 52, rx=10, fill=col)
    s.path("M-22 -22 Q-4 -40 14 -22", fill=None, stroke=ol(col), sw=s.sw * 2.4)
    s.path("M-22 -22 Q-4 -40 14 -22", fill=None, stroke=col, sw=s.sw * 1.1)
    s.circle(-4, 6, 8, fill=P.YELLOW, stroke=False)


@kind("rake", 60, 100)
def rake(s, p):
    s.rect(-4, -46, 8, 70, rx=4, fill=P.WOOD)
    s.rect(-26, 20, 52, 8, rx=3, fill=p.get("col", P.RED))
    for x in range(-22, 26, 8):
        s.rect(x - 2, 26, 4, 16, rx=2, fill=P.GREY_D, sw=s.sw * 0.6)


@kind("spade", 50, 100)
def spade(s, p):
    col = p.get("col", P.BLUE)
    s.rect(-4, -46, 8, 60, rx=4, fill=P.WOOD)
    s.rect(-12, -50, 24, 8, rx=4, fill=P.WOOD)
    s.path("M-16 10 H16 V30 Q16 44 0 48 Q-16 44 -16 30 Z", fill=col)


@kind("bucket", 90, 90)
def bucket(s, p):
    col = p.get("col", P.YELLOW)
    s.path("M-30 -16 Q0 -60 30 -16", fill=None, stroke=P.GREY_D, sw=s.sw * 1.2)
    s.path("M-32 -16 L32 -16 L24 36 Q0 42 -24 36 Z", fill=col)
    s.ellipse(0, -16, 32, 8, fill=light(col, 0.3))
    s.circle(0, 12, 8, fill=P.RED, stroke=False)


@kind("flowerpot", 80, 100)
def flowerpot(s, p):
    col = p.get("col", P.CORAL)
    fl = p.get("flower", P.PINK)
    s.line(0, -8, 0, -34, stroke=P.GREEN, sw=s.sw * 1.2)
    s.path("M0 -16 Q-16 -24 -18 -12 Q-8 -8 0 -16 Z", fill=P.GREEN)
    s.path("M0 -20 Q16 -28 18 -16 Q8 -12 0 -20 Z", fill=P.GREEN)
    for a in range(0, 360, 60):
        s.circle(math.cos(math.radians(a)) * 9, -38 + math.sin(math.radians(a)) * 9, 7, fill=fl)
    s.circle(0, -38, 6, fill=P.GOLD)
    s.path("M-24 -6 H24 L18 40 H-18 Z", fill=col)
    s.rect(-28, -10, 56, 12, rx=4, fill=light(col, 0.2))


@kind("frisbee", 100, 60)
def frisbee(s, p):
    col = p.get("col", P.PURPLE)
    s.ellipse(0, 0, 44, 20, fill=col)
    s.ellipse(0, -3, 30, 11, fill=light(col, 0.3), stroke=False)
    s.ellipse(0, -3, 14, 5, fill=P.YELLOW, stroke=False)


@kind("gloves", 100, 80)
def gloves(s, p):
    col = p.get("col", P.LIME)
    for x, a in ((-16, -15), (16, 15)):
        with s.g("translate(%s 4) rotate(%s)" % (f(x), f(a))):
            s.path("M-12 30 V-8 Q-12 -26 -6 -26 Q-2 -26 -2 -12 V-30 Q2 -36 6 -30 V-14 Q10 -24 14 -16 V30 Z", fill=col)
            s.rect(-14, 22, 30, 10, rx=3, fill=dark(col, 0.15))


@kind("kite", 80, 100)
def kite(s, p):
    col = p.get("col", P.RED)
    s.path("M0 24 Q10 34 0 40 Q-10 46 0 50", fill=None, stroke=P.GREY_D, sw=s.sw * 0.8)
    s.poly([(0, -44), (28, -8), (0, 24), (-28, -8)], fill=col)
    s.poly([(0, -44), (28, -8), (0, -8)], fill=P.YELLOW)
    s.poly([(0, 24), (-28, -8), (0, -8)], fill=P.YELLOW)
    for y in (32, 44):
        s.path("M-6 %d L0 %d L6 %d Z" % (y - 4, y, y - 4), fill=P.BLUE, sw=s.sw * 0.6)


@kind("skateboard", 100, 50)
def skateboard(s, p):
    col = p.get("col", P.ORANGE)
    s.rect(-46, -10, 92, 14, rx=7, fill=col)
    s.rect(-30, -8, 60, 4, fill=light(col, 0.4), stroke=False)
    for x in (-28, 28):
        s.circle(x, 10, 7, fill=P.LIME)


@kind("helmet", 100, 80)
def helmet(s, p):
    col = p.get("col", P.BLUE)
    s.path("M-40 16 Q-40 -30 0 -30 Q40 -30 40 16 Z", fill=col)
    s.rect(-44, 12, 88, 10, rx=5, fill=dark(col, 0.15))
    for x in (-18, 0, 18):
        s.rect(x - 4, -24, 8, 20, rx=4, fill=light(col, 0.4), stroke=False)


@kind("socks")
def socks(s, p):
    col = p.get("col", P.RED)
    stripe = p.get("stripe", "#ffffff")
    for x, a in ((-12, -10), (14, 12)):
        with s.g("translate(%s 0) rotate(%s)" % (f(x), f(a))):
            s.path("M-8 -36 H8 V14 Q8 20 14 22 Q24 28 16 36 H-4 Q-10 36 -8 26 Z", fill=col)
            s.rect(-8, -36, 16, 8, fill=stripe, stroke=ol(col), sw=s.sw * 0.6)
            s.rect(-8, -18, 16, 5, fill=stripe, stroke=False)


@kind("socks_messy")
def socks_messy(s, p):
    col = p.get("col", P.RED)
    stripe = p.get("stripe", "#ffffff")
    for x, y, a in ((-18, -6, -70), (20, 12, 40)):
        with s.g("translate(%s %s) rotate(%s)" % (f(x), f(y), f(a))):
            s.path("M-8 -30 H8 V10 Q8 16 14 18 Q24 24 16 30 H-4 Q-10 30 -8 22 Z", fill=col)
            s.rect(-8, -30, 16, 7, fill=stripe, stroke=ol(col), sw=s.sw * 0.6)


@kind("pants_messy")
def pants_messy(s, p):
    col = p.get("col", P.NAVY)
    with s.g("rotate(35) scale(0.8)"):
        s.path("M-26 -36 H26 L30 38 H8 L2 -4 L-6 38 H-30 Z", fill=col)
        s.rect(-26, -36, 52, 8, fill=dark(col, 0.15))
    s.path("M-10 10 Q4 0 14 14", fill=None, stroke=light(col, 0.3), sw=s.sw)


@kind("pants_folded", 100, 70)
def pants_folded(s, p):
    col = p.get("col", P.NAVY)
    s.rect(-36, -18, 72, 36, rx=5, fill=col)
    s.line(0, -18, 0, 18, stroke=light(col, 0.25), sw=s.sw * 0.8)
    s.rect(-36, -18, 72, 8, fill=dark(col, 0.15), stroke=False)


@kind("dress_messy")
def dress_messy(s, p):
    col = p.get("col", P.LILAC)
    with s.g("rotate(-40) scale(0.85)"):
        s.path("M-12 -40 H12 L16 -16 L40 38 H-40 L-16 -16 Z", fill=col)
        for x in (-20, 0, 20):
            s.circle(x, 20, 4, fill="#ffffff", stroke=False)


@kind("dress_hanger")
def dress_hanger(s, p):
    col = p.get("col", P.LILAC)
    s.path("M0 -46 Q8 -46 6 -38 L0 -34", fill=None, stroke=P.GREY_D, sw=s.sw)
    s.path("M-30 -22 L0 -34 L30 -22", fill=None, stroke=P.WOOD_D, sw=s.sw * 1.4)
    s.path("M-12 -30 H12 L14 -10 L34 44 H-34 L-14 -10 Z", fill=col)
    for x in (-18, 0, 18):
        s.circle(x, 26, 4, fill="#ffffff", stroke=False)


@kind("hoodie_messy")
def hoodie_messy(s, p):
    col = p.get("col", P.ORANGE)
    with s.g("rotate(-25) scale(0.85)"):
        s.path("M-20 -30 Q0 -50 20 -30 L44 -14 L36 4 L24 -4 L24 38 L-24 38 L-24 -4 L-36 4 L-44 -14 Z", fill=col)
        s.rect(-14, 12, 28, 14, rx=4, fill=dark(col, 0.1))
    s.path("M-20 30 Q0 20 22 34", fill=None, stroke=dark(col, 0.3), sw=s.sw * 0.8)


@kind("detergent", 70, 100)
def detergent(s, p):
    col = p.get("col", P.BLUE)
    s.path("M-24 -24 H14 Q26 -24 26 -12 V38 H-24 Z", fill=col)
    s.path("M8 -20 Q24 -20 22 0", fill=None, stroke=dark(col, 0.3), sw=s.sw * 1.8)
    s.rect(-20, -36, 18, 14, rx=3, fill=P.RED)
    s.rect(-18, 0, 36, 24, rx=4, fill="#ffffff", stroke=False, op=0.85)
    for x, y in ((-8, 10), (4, 14), (10, 6)):
        s.circle(x, y, 4, fill=P.SKY, stroke=False)


@kind("iron", 100, 70)
def iron(s, p):
    col = p.get("col", P.TEAL)
    s.path("M-40 20 Q-36 -10 0 -14 H34 Q42 -14 42 0 V20 Z", fill=col)
    s.path("M-10 -14 Q-6 -34 10 -34 H30 Q36 -34 34 -14", fill=None, stroke=ol(col), sw=s.sw * 3)
    s.path("M-10 -14 Q-6 -34 10 -34 H30 Q36 -34 34 -14", fill=None, stroke=col, sw=s.sw * 1.5)
    s.rect(-44, 18, 90, 8, rx=3, fill=P.GREY_L)
    s.circle(14, 4, 5, fill=P.RED, stroke=False)


@kind("pegs", 100, 80)
def pegs(s, p):
    col = p.get("col", P.PINK)
    s.path("M-36 -10 H36 L30 34 H-30 Z", fill=light(col, 0.3))
    for i, c in enumerate([P.RED, P.YELLOW, P.BLUE, P.GREEN]):
        x = -22 + i * 15
        s.rect(x - 3.5, -34, 7, 30, rx=3, fill=c, sw=s.sw * 0.6)
    s.rect(-36, -12, 72, 10, rx=4, fill=col)


@kind("hat", 100, 70)
def hat(s, p):
    col = p.get("col", P.RED)
    s.ellipse(0, 14, 44, 12, fill=col)
    s.path("M-26 14 Q-28 -26 0 -26 Q28 -26 26 14 Z", fill=col)
    s.rect(-26, -2, 52, 10, fill=p.get("band", P.YELLOW), stroke=ol(col), sw=s.sw * 0.7)


@kind("scarf")
def scarf(s, p):
    col = p.get("col", P.RED)
    s.path("M-44 -6 Q-30 -26 -14 -10 Q0 4 14 -14 Q30 -30 44 -12 L40 6 Q28 -10 14 4 Q0 22 -14 8 Q-30 -8 -40 12 Z",
           fill=col)
    for x in (-44, -41, -38):
        s.line(x, 8, x - 4, 20, stroke=col, sw=s.sw)
    for x, y in ((-24, -8), (0, 2), (26, -12)):
        s.line(x - 4, y - 4, x + 4, y + 4, stroke="#ffffff", sw=s.sw * 1.2)
    s.path("M30 0 Q40 20 26 36 L16 30 Q26 18 20 4 Z", fill=dark(col, 0.1))


@kind("lantern", 70, 100)
def lantern(s, p):
    col = p.get("col", P.RED)
    s.path("M-10 -40 Q0 -50 10 -40", fill=None, stroke=P.GREY_D, sw=s.sw * 1.2)
    s.rect(-20, -36, 40, 10, rx=3, fill=col)
    s.rect(-16, -26, 32, 48, rx=4, fill=light(P.YELLOW, 0.4))
    s.ellipse(0, 0, 7, 12, fill=P.ORANGE, stroke=False)
    s.line(0, -26, 0, 22, stroke=col, sw=s.sw * 0.7)
    s.rect(-22, 22, 44, 10, rx=3, fill=col)


@kind("globe", 80, 100)
def globe(s, p):
    s.rect(-20, 36, 40, 8, rx=3, fill=P.WOOD)
    s.line(0, 26, 0, 36, stroke=P.WOOD_D, sw=s.sw * 1.5)
    s.path("M-30 -34 A34 34 0 0 0 26 22", fill=None, stroke=P.GOLD, sw=s.sw * 1.4)
    s.circle(0, -6, 28, fill=P.SKY)
    s.path(blob(-8, -12, 12, 9, 7, 0.3, 2), fill=P.LIME, sw=s.sw * 0.7)
    s.path(blob(10, 6, 9, 7, 7, 0.3, 5), fill=P.LIME, sw=s.sw * 0.7)


@kind("clock_small", 80, 100)
def clock_small(s, p):
    col = p.get("col", P.RED)
    s.circle(-20, -30, 9, fill=P.GOLD)
    s.circle(20, -30, 9, fill=P.GOLD)
    s.circle(0, 0, 30, fill=col)
    s.circle(0, 0, 22, fill="#ffffff", stroke=ol(col), sw=s.sw * 0.7)
    s.line(0, 0, 0, -14, stroke="#3b2a4a", sw=s.sw)
    s.line(0, 0, 10, 4, stroke="#3b2a4a", sw=s.sw)
    s.line(-16, 28, -22, 40, stroke=col, sw=s.sw * 1.5)
    s.line(16, 28, 22, 40, stroke=col, sw=s.sw * 1.5)


@kind("suitcase", 100, 80)
def suitcase(s, p):
    col = p.get("col", P.TEAL)
    s.rect(-12, -34, 24, 14, rx=5, fill=None, stroke=ol(col), sw=s.sw * 2)
    s.rect(-40, -24, 80, 54, rx=8, fill=col)
    for x in (-20, 20):
        s.rect(x - 4, -24, 8, 54, fill=P.WOOD_L, stroke=ol(col), sw=s.sw * 0.7)
    s.circle(-28, 18, 5, fill=P.YELLOW, stroke=False)


@kind("umbrella", 60, 100)
def umbrella(s, p):
    col = p.get("col", P.YELLOW)
    s.path("M0 -40 Q-22 -20 -10 40 L10 40 Q22 -20 0 -40 Z", fill=col)
    s.line(0, -40, 0, 40, stroke=dark(col, 0.3), sw=s.sw * 0.7)
    s.path("M0 40 V46 Q0 52 -6 52", fill=None, stroke=P.WOOD_D, sw=s.sw * 1.4)


@kind("rocket", 70, 100)
def rocket(s, p):
    col = p.get("col", "#ffffff")
    s.poly([(-14, 16), (-26, 34), (-14, 30)], fill=P.RED)
    s.poly([(14, 16), (26, 34), (14, 30)], fill=P.RED)
    s.path("M0 -44 Q18 -22 14 30 H-14 Q-18 -22 0 -44 Z", fill=col, stroke=ol(P.GREY))
    s.circle(0, -8, 7, fill=P.SKY)
    s.path("M-8 30 L0 44 L8 30 Z", fill=P.ORANGE)


# ============================================================ things that change in place

@kind("bedding", 300, 140)
def bedding(s, p):
    col = p.get("col", P.SKY)
    pat = p.get("pat", "#ffffff")
    made = p.get("made")
    if made:
        s.rect(-128, -52, 70, 38, rx=16, fill="#ffffff", stroke=ol(P.GREY_L))
        s.rect(-146, -24, 292, 74, rx=16, fill=col)
        s.rect(-146, -24, 292, 20, rx=10, fill="#ffffff", stroke=ol(col))
        for x in range(-120, 140, 36):
            s.circle(x, 22, 6, fill=pat, stroke=False)
    else:
        s.path("M-130 -40 Q-120 -64 -80 -56 Q-56 -50 -60 -30 Q-90 -20 -130 -40 Z", fill="#ffffff", stroke=ol(P.GREY_L))
        s.path("M-146 50 Q-150 -6 -110 -20 Q-60 -44 -20 -30 Q20 -54 60 -26 Q110 -38 140 -10 Q150 20 146 50 Z",
               fill=col)
        for x, y in ((-110, 20), (-60, 0), (-10, 24), (40, 4), (90, 24), (120, 0)):
            s.circle(x, y, 6, fill=pat, stroke=False)
        s.path("M-90 -6 Q-60 16 -40 -12 M10 -10 Q30 20 60 -8 M80 14 Q110 30 130 10", fill=None,
               stroke=dark(col, 0.25), sw=s.sw)
        s.path("M100 40 Q120 60 150 54 L146 50", fill=col)


@kind("drawer", 200, 80)
def drawer(s, p):
    col = p.get("col", P.WOOD_L)
    if p.get("closed"):
        s.rect(-90, -32, 180, 64, rx=8, fill=col)
        s.rect(-20, -6, 40, 12, rx=6, fill=P.GOLD)
    else:
        s.rect(-90, -32, 180, 64, rx=8, fill=dark(col, 0.55), stroke=ol(col))
        s.poly([(-86, -8), (86, -8), (98, 16), (-98, 16)], fill=dark(col, 0.3))
        c2 = p.get("stuff", P.PINK)
        s.path("M-60 0 Q-50 -30 -20 -16 Q0 -34 20 -14 L24 8 L-60 8 Z", fill=c2)
        s.path("M30 4 Q40 -26 66 -10 L70 8 L30 8 Z", fill=P.SKY)
        s.rect(-100, 10, 200, 34, rx=8, fill=col)
        s.rect(-20, 22, 40, 12, rx=6, fill=P.GOLD)


@kind("curtains", 240, 220)
def curtains(s, p):
    col = p.get("col", P.PINK)
    s.rect(-118, -108, 236, 14, rx=7, fill=P.WOOD)
    s.circle(-118, -101, 10, fill=P.WOOD_D)
    s.circle(118, -101, 10, fill=P.WOOD_D)
    if p.get("open"):
        for sgn in (-1, 1):
            x0 = sgn * 112
            s.path("M%s -96 L%s -96 Q%s -10 %s 20 Q%s 60 %s 100 L%s 100 Z" % (
                f(x0), f(x0 - sgn * 42), f(x0 - sgn * 26), f(x0 - sgn * 8), f(x0 - sgn * 30),
                f(x0 - sgn * 44), f(x0)), fill=col)
            s.rect(x0 - sgn * 24 - 8, 10, 16, 14, rx=5, fill=P.GOLD)
            for k in (1, 2):
                s.line(x0 - sgn * 12 * k, -90, x0 - sgn * 10 * k, 96, stroke=dark(col, 0.15), sw=s.sw * 0.7)
    else:
        for sgn in (-1, 1):
            x0 = sgn * 112
            s.path("M%s -96 L0 -96 L0 100 L%s 100 Z" % (f(x0), f(x0)), fill=col)
            for k in range(1, 5):
                x = x0 - sgn * k * 22
                s.line(x, -90, x, 96, stroke=dark(col, 0.15), sw=s.sw * 0.8)
        for x in range(-100, 104, 40):
            s.circle(x, 0, 6, fill=light(col, 0.5), stroke=False)


@kind("lamp", 150, 160)
def lamp(s, p):
    """A table lamp: off is a dull shade, on is a bright one in a wide glow."""
    col = p.get("col", P.YELLOW)
    on = p.get("on")
    if on:
        s.soft_disc(0, -30, 76, [(0, "#fff7b8", 0.95), (0.55, "#ffe56b", 0.6), (1, "#ffe56b", 0)])
        for k in range(9):
            a = math.radians(-180 + k * 22.5)
            s.line(math.cos(a) * 50, -30 + math.sin(a) * 50, math.cos(a) * 68, -30 + math.sin(a) * 68,
                   stroke="#ffb020", sw=s.sw * 1.3)
    s.rect(-6, -8, 12, 70, rx=5, fill=P.WOOD_D)
    s.ellipse(0, 66, 32, 10, fill=P.WOOD)
    s.path("M-26 -70 H26 L44 -12 H-44 Z", fill=light(col, 0.2) if on else "#857b96")
    if on:
        s.ellipse(0, -10, 30, 7, fill="#fffbe0", stroke=False)
        s.circle(0, -4, 9, fill="#fffbe0", stroke="#ffb020")
    s.line(16, -10, 16, 14, stroke=P.GREY_D, sw=s.sw * 0.7)
    s.circle(16, 16, 3.5, fill=P.GREEN if on else P.RED, stroke=False)


@kind("picture", 140, 110)
def picture(s, p):
    col = p.get("col", P.WOOD)
    ang = 0 if p.get("straight") else p.get("tilt", 14)
    s.line(-30, -44, 0, -56, stroke=P.GREY_D, sw=s.sw * 0.8) if False else None
    with s.g("rotate(%s)" % f(ang)):
        s.rect(-50, -38, 100, 76, rx=6, fill=col)
        s.rect(-40, -28, 80, 56, rx=3, fill=p.get("sky", P.SKY), stroke=ol(col), sw=s.sw * 0.7)
        s.path("M-40 28 L-40 10 L-16 -10 L4 10 L18 -2 L40 16 L40 28 Z", fill=P.GREEN, stroke=False)
        s.circle(20, -14, 8, fill=P.YELLOW, stroke=False)
        if p.get("house"):
            s.rect(-22, 2, 22, 18, fill=P.RED, stroke=False)
            s.poly([(-26, 2), (-11, -10), (4, 2)], fill=P.CORAL, stroke=False)


@kind("cupboard", 200, 160)
def cupboard(s, p):
    col = p.get("col", P.MINT)
    if p.get("closed"):
        s.rect(-70, -70, 140, 140, rx=10, fill=col)
        s.line(0, -66, 0, 66, stroke=ol(col), sw=s.sw)
        s.circle(-10, 0, 6, fill=P.GOLD)
        s.circle(10, 0, 6, fill=P.GOLD)
        s.rect(-60, -60, 50, 120, rx=6, fill=None, stroke=light(col, 0.35), sw=s.sw)
        s.rect(10, -60, 50, 120, rx=6, fill=None, stroke=light(col, 0.35), sw=s.sw)
    else:
        s.rect(-70, -70, 140, 140, rx=10, fill=dark(col, 0.5), stroke=ol(col))
        s.line(-66, 0, 66, 0, stroke=light(col, 0.2), sw=s.sw * 1.6)
        s.rect(-46, -40, 20, 38, rx=4, fill=P.YELLOW)
        s.rect(-22, -30, 16, 28, rx=4, fill=P.RED)
        s.circle(26, -18, 14, fill="#ffffff")
        s.rect(-40, 20, 30, 28, rx=5, fill=P.SKY)
        s.rect(10, 24, 36, 24, rx=5, fill=P.LIME)
        s.poly([(-70, -70), (-96, -60), (-96, 60), (-70, 70)], fill=col)
        s.poly([(70, -70), (96, -60), (96, 60), (70, 70)], fill=col)
        s.circle(-90, 0, 4, fill=P.GOLD, stroke=False)
        s.circle(90, 0, 4, fill=P.GOLD, stroke=False)


@kind("tap", 120, 140)
def tap(s, p):
    col = p.get("col", P.GREY_L)
    s.rect(-10, -60, 20, 24, rx=5, fill=col)
    s.rect(-30, -68, 60, 12, rx=6, fill=P.RED if not p.get("off") else P.BLUE)
    s.path("M-10 -40 H14 Q34 -40 34 -20 V-10 H20 V-20 Q20 -26 14 -26 H-10 Z", fill=col)
    if not p.get("off"):
        s.path("M22 -10 H32 Q34 30 40 60 H14 Q20 30 22 -10 Z", fill="#9fdcff", stroke="#5aa8d8", fop=0.85)
        for x, y in ((6, 50), (48, 44), (30, 66)):
            s.circle(x, y, 4, fill="#9fdcff", stroke="#5aa8d8", sw=s.sw * 0.6)
    else:
        s.circle(27, -2, 3, fill="#9fdcff", stroke="#5aa8d8", sw=s.sw * 0.6)


@kind("toilet_lid", 120, 150)
def toilet_lid(s, p):
    if p.get("down"):
        s.ellipse(0, 30, 50, 30, fill="#ffffff", stroke=ol(P.GREY_L))
        s.ellipse(0, 26, 44, 24, fill=light(P.SKY, 0.6), stroke=ol(P.GREY_L), sw=s.sw * 0.7)
    else:
        s.path("M-46 10 Q-50 -66 0 -68 Q50 -66 46 10 Z", fill="#ffffff", stroke=ol(P.GREY_L))
        s.path("M-36 4 Q-40 -54 0 -56 Q40 -54 36 4 Z", fill=light(P.SKY, 0.6), stroke=False)
        s.ellipse(0, 30, 50, 28, fill="#ffffff", stroke=ol(P.GREY_L))
        s.ellipse(0, 30, 34, 16, fill="#bfe6ff", stroke=ol(P.GREY_L), sw=s.sw * 0.7)


@kind("shower_curtain", 160, 200)
def shower_curtain(s, p):
    col = p.get("col", P.TEAL)
    s.rect(-78, -96, 156, 8, rx=4, fill=P.GREY_L)
    if p.get("closed"):
        s.path("M-76 -88 H76 V92 Q60 98 44 92 Q28 98 12 92 Q-4 98 -20 92 Q-36 98 -52 92 Q-64 98 -76 92 Z", fill=col,
               fop=0.92)
        for x in range(-60, 70, 30):
            s.line(x, -84, x, 88, stroke=light(col, 0.3), sw=s.sw)
        for x, y in ((-40, -40), (20, -10), (-10, 40), (46, 50)):
            s.circle(x, y, 9, fill="#ffffff", stroke=False, op=0.6)
    else:
        s.path("M-76 -88 H-20 Q-30 0 -36 92 H-76 Z", fill=col, fop=0.92)
        for x in (-66, -52, -40):
            s.line(x, -84, x + 4, 88, stroke=light(col, 0.3), sw=s.sw)
        s.path("M76 -88 V-70", fill=None, stroke=P.GREY_L, sw=s.sw)


@kind("toybox", 200, 160)
def toybox(s, p):
    col = p.get("col", P.RED)
    if p.get("closed"):
        s.rect(-90, -30, 180, 100, rx=10, fill=col)
        s.rect(-96, -44, 192, 22, rx=10, fill=light(col, 0.2))
    else:
        s.poly([(-96, -34), (96, -34), (80, -78), (-80, -78)], fill=light(col, 0.2))
        s.rect(-90, -34, 180, 104, rx=10, fill=dark(col, 0.45), stroke=ol(col))
        s.circle(-40, -30, 22, fill=P.YELLOW)
        s.rect(0, -52, 30, 30, rx=4, fill=P.BLUE)
        s.circle(50, -26, 18, fill=P.GREEN)
        s.rect(-90, -14, 180, 84, rx=10, fill=col)
    for x in (-50, 0, 50):
        s.poly(star_pts(x, 24, 14, 6, 5), fill=P.YELLOW, stroke=ol(P.YELLOW), sw=s.sw * 0.6)


@kind("tower", 100, 160)
def tower(s, p):
    cols = [P.RED, P.BLUE, P.YELLOW, P.GREEN]
    if p.get("stacked"):
        for i, c in enumerate(cols):
            s.rect(-26, 70 - i * 34 - 32, 52, 32, rx=5, fill=c)
            s.circle(0, 70 - i * 34 - 16, 7, fill="#ffffff", stroke=False, op=0.7)
    else:
        for (x, y, a), c in zip(((-28, 54, -12), (22, 56, 20), (-4, 26, 40), (30, 20, -25)), cols):
            with s.g("translate(%s %s) rotate(%s)" % (f(x), f(y), f(a))):
                s.rect(-17, -17, 34, 34, rx=5, fill=c)
                s.circle(0, 0, 7, fill="#ffffff", stroke=False, op=0.7)


@kind("rug", 240, 100)
def rug(s, p):
    col = p.get("col", P.PURPLE)
    if p.get("flat"):
        s.ellipse(0, 0, 116, 44, fill=col)
        s.ellipse(0, 0, 90, 32, fill=None, stroke=light(col, 0.4), sw=s.sw * 1.5)
        s.ellipse(0, 0, 50, 16, fill=light(col, 0.25), stroke=False)
    else:
        s.path("M-116 0 Q-116 -44 0 -44 Q80 -44 100 -20 Q60 -6 80 30 Q40 44 0 44 Q-116 44 -116 0 Z", fill=col)
        s.path("M100 -20 Q60 -6 80 30 Q116 12 100 -20 Z", fill=dark(col, 0.2))
        s.path("M-90 0 Q-90 -32 0 -32", fill=None, stroke=light(col, 0.4), sw=s.sw * 1.5)


@kind("washer_door", 170, 120)
def washer_door(s, p):
    if p.get("closed"):
        s.circle(0, 0, 46, fill=P.GREY_L)
        s.circle(0, 0, 34, fill="#9fdcff", stroke=ol(P.GREY_L))
        s.path("M-20 -12 Q0 -28 18 -16", fill=None, stroke="#ffffff", sw=s.sw * 1.4)
    else:
        s.circle(0, 0, 34, fill="#4b4560", stroke=ol(P.GREY_L))
        s.path("M-20 10 Q-4 -6 14 8 Q4 24 -20 10 Z", fill=P.PINK)
        with s.g("translate(-60 0) scale(0.5 1)"):
            s.circle(0, 0, 46, fill=P.GREY_L)
            s.circle(0, 0, 34, fill="#9fdcff", stroke=ol(P.GREY_L))


@kind("window_open", 200, 200)
def window_open(s, p):
    col = p.get("col", "#ffffff")
    if p.get("closed"):
        s.rect(-80, -80, 160, 160, rx=8, fill=P.SKY, stroke=ol(P.SKY), fop=0.0 if p.get("clear") else 0.0)
        s.rect(-80, -80, 160, 160, rx=8, fill=None, stroke=ol(col), sw=s.sw * 3.2)
        s.rect(-80, -80, 160, 160, rx=8, fill=None, stroke=col, sw=s.sw * 2)
        s.line(0, -78, 0, 78, stroke=col, sw=s.sw * 2.4)
        s.line(-78, 0, 78, 0, stroke=col, sw=s.sw * 2.4)
        s.circle(8, 10, 5, fill=P.GOLD)
    else:
        s.poly([(-80, -80), (-110, -70), (-110, 90), (-80, 80)], fill="#e8f4ff", stroke=ol(P.SKY))
        s.poly([(80, -80), (110, -70), (110, 90), (80, 80)], fill="#e8f4ff", stroke=ol(P.SKY))
        s.rect(-80, -80, 160, 160, rx=8, fill=None, stroke=col, sw=s.sw * 1.2)
        for x, y in ((-40, -30), (30, 20), (-10, 50)):
            s.path("M%s %s q6 -8 12 0 q6 -8 12 0" % (f(x), f(y)), fill=None, stroke="#ffffff", sw=s.sw)


@kind("chair", 120, 140)
def chair(s, p):
    col = p.get("col", P.WOOD)
    tr = "translate(0 8)" if p.get("upright") else "translate(-4 30) rotate(-72) scale(0.8)"
    with s.g(tr):
        s.rect(-34, -64, 12, 104, rx=5, fill=col)
        s.rect(22, -64, 12, 104, rx=5, fill=col)
        s.rect(-34, -64, 68, 14, rx=6, fill=light(col, 0.2))
        s.rect(-34, -40, 68, 10, rx=5, fill=light(col, 0.2))
        s.rect(-40, -4, 80, 14, rx=6, fill=p.get("seat", P.RED))


@kind("box_flaps", 140, 120)
def box_flaps(s, p):
    c = p.get("col", "#d4a66a")
    s.rect(-56, -20, 112, 70, rx=5, fill=c)
    if p.get("closed"):
        s.rect(-60, -30, 120, 14, rx=4, fill=light(c, 0.15))
        s.rect(-12, -30, 24, 70, fill=light(P.YELLOW, 0.3), stroke=ol(c), sw=s.sw * 0.6)
    else:
        s.poly([(-56, -20), (-76, -56), (-20, -50), (0, -20)], fill=light(c, 0.15))
        s.poly([(56, -20), (76, -56), (20, -50), (0, -20)], fill=dark(c, 0.08))
        s.circle(-20, -30, 12, fill=P.RED)
        s.rect(4, -40, 22, 22, rx=3, fill=P.BLUE)
    s.rect(-40, 10, 40, 16, rx=3, fill="#ffffff", stroke=False, op=0.6)


@kind("trunk", 200, 150)
def trunk(s, p):
    col = p.get("col", "#b0603a")
    if p.get("closed"):
        s.rect(-90, -20, 180, 84, rx=10, fill=col)
        s.path("M-90 -20 Q-90 -66 0 -66 Q90 -66 90 -20 Z", fill=light(col, 0.1))
    else:
        s.path("M-90 -24 Q-96 -100 0 -104 Q96 -100 90 -24 Z", fill=dark(col, 0.25))
        s.rect(-90, -24, 180, 88, rx=10, fill=dark(col, 0.5), stroke=ol(col))
        s.circle(-40, -20, 18, fill=P.PINK)
        s.rect(10, -40, 40, 24, rx=4, fill=P.SKY)
        s.rect(-90, -4, 180, 68, rx=10, fill=col)
    for x in (-56, 56):
        s.rect(x - 8, -20 if p.get("closed") else -4, 16, 84 if p.get("closed") else 68, fill=P.GOLD,
               stroke=ol(P.GOLD), sw=s.sw * 0.7)
    s.rect(-12, -10 if p.get("closed") else 2, 24, 20, rx=4, fill=P.GOLD)


@kind("rocking_horse", 160, 140)
def rocking_horse(s, p):
    col = p.get("col", P.WHITE)
    tr = "translate(0 0)" if p.get("upright") else "translate(0 14) rotate(70) scale(0.72)"
    with s.g(tr):
        s.path("M-70 44 Q0 74 70 44", fill=None, stroke=ol(P.RED), sw=s.sw * 4)
        s.path("M-70 44 Q0 74 70 44", fill=None, stroke=P.RED, sw=s.sw * 2.4)
        for x in (-36, 30):
            s.rect(x - 5, 4, 10, 46, rx=4, fill=col, stroke=ol(P.GREY))
        s.ellipse(0, 0, 50, 20, fill=col, stroke=ol(P.GREY))
        s.path("M30 -10 L46 -50 Q60 -56 66 -40 L52 -20 L44 0 Z", fill=col, stroke=ol(P.GREY))
        s.path("M44 -52 Q30 -50 28 -24", fill=None, stroke=P.ORANGE, sw=s.sw * 3)
        s.circle(54, -42, 3, fill="#3b2a4a", stroke=False)
        s.path("M-50 -6 Q-66 0 -62 24", fill=None, stroke=P.ORANGE, sw=s.sw * 3)
        s.rect(-16, -24, 30, 10, rx=4, fill=P.BLUE)


@kind("dollhouse_door", 140, 140)
def dollhouse_door(s, p):
    col = p.get("col", P.PINK)
    s.poly([(-64, -20), (0, -66), (64, -20)], fill=P.RED)
    s.rect(-56, -22, 112, 82, rx=6, fill=col)
    s.rect(-42, -10, 24, 22, rx=3, fill=P.SKY, sw=s.sw * 0.7)
    s.rect(18, -10, 24, 22, rx=3, fill=P.SKY, sw=s.sw * 0.7)
    if p.get("closed"):
        s.rect(-14, 14, 28, 46, rx=12, fill=P.YELLOW)
        s.circle(7, 38, 3, fill=P.WOOD_D, stroke=False)
    else:
        s.rect(-14, 14, 28, 46, rx=12, fill="#4b3d5e")
        s.poly([(-14, 14), (-30, 8), (-30, 66), (-14, 60)], fill=P.YELLOW)


@kind("easel", 120, 160)
def easel(s, p):
    s.line(-36, 72, -10, -70, stroke=P.WOOD_D, sw=s.sw * 2.2)
    s.line(36, 72, 10, -70, stroke=P.WOOD_D, sw=s.sw * 2.2)
    s.rect(-50, -60, 100, 80, rx=4, fill="#ffffff", stroke=ol(P.GREY_L))
    if p.get("clean"):
        s.circle(-14, -24, 12, fill=P.YELLOW, stroke=False)
        s.path("M-40 6 Q-20 -20 0 0 Q20 -18 40 6", fill=None, stroke=P.GREEN, sw=s.sw * 1.6)
    else:
        s.path("M-40 -40 L30 -10 M-30 10 L40 -46 M-44 -10 Q0 -50 30 14", fill=None, stroke=P.RED, sw=s.sw * 1.4)
        s.path("M-20 -50 Q10 0 -30 12", fill=None, stroke=P.BLUE, sw=s.sw * 1.4)
    s.rect(-54, 20, 108, 8, rx=3, fill=P.WOOD)


@kind("tv", 160, 120)
def tv(s, p):
    s.rect(-74, -50, 148, 92, rx=10, fill="#4b4560")
    if p.get("off"):
        s.rect(-64, -40, 128, 72, rx=6, fill="#2d2a3a", stroke=False)
        s.path("M-50 -30 L-30 -30 L-50 -10 Z", fill="#ffffff", stroke=False, op=0.25)
    else:
        s.rect(-64, -40, 128, 72, rx=6, fill=P.SKY, stroke=False)
        s.circle(0, -2, 20, fill=P.YELLOW, stroke=ol(P.YELLOW))
        s.circle(-7, -6, 3, fill="#3b2a4a", stroke=False)
        s.circle(7, -6, 3, fill="#3b2a4a", stroke=False)
        s.path("M-8 4 Q0 12 8 4", fill=None, stroke="#3b2a4a", sw=s.sw * 0.7)
    s.rect(-30, 42, 60, 10, rx=4, fill=P.GREY_D)


@kind("fridge_door", 120, 160)
def fridge_door(s, p):
    if p.get("closed"):
        s.rect(-50, -70, 100, 140, rx=12, fill="#f4f7fb", stroke=ol(P.GREY_L))
        s.rect(30, -40, 8, 40, rx=4, fill=P.GREY)
        s.circle(-20, -40, 8, fill=P.RED)
        s.rect(-30, -10, 20, 14, rx=3, fill=P.YELLOW)
    else:
        s.rect(-50, -70, 100, 140, rx=12, fill="#dff2ff", stroke=ol(P.GREY_L))
        for y in (-20, 20):
            s.line(-46, y, 46, y, stroke=P.GREY_L, sw=s.sw)
        s.rect(-36, -50, 20, 30, rx=4, fill="#ffffff")
        s.circle(10, -34, 12, fill=P.RED)
        s.rect(-30, -4, 50, 24, rx=4, fill=P.YELLOW)
        s.rect(-26, 30, 20, 30, rx=4, fill=P.GREEN)
        s.poly([(50, -70), (70, -64), (70, 64), (50, 70)], fill="#f4f7fb", stroke=ol(P.GREY_L))


@kind("pan_hung", 60, 100)
def pan_hung(s, p):
    with s.g("rotate(-90)"):
        pan(s, p)
    s.circle(0, -46, 4, fill=None, stroke=P.GREY_D, sw=s.sw * 0.8)


@kind("plate_rack", 60, 100)
def plate_rack(s, p):
    """A plate standing on its edge, seen from the front at an angle."""
    col = p.get("col", P.SKY)
    s.ellipse(0, 0, 22, 42, fill="#ffffff", stroke=ol(col))
    s.ellipse(0, 0, 14, 30, fill=light(col, 0.6), stroke=col, sw=s.sw * 0.8)


@kind("confetti")
def confetti(s, p):
    rnd = _rnd(p)
    cols = [P.RED, P.YELLOW, P.BLUE, P.GREEN, P.PINK, P.PURPLE, P.ORANGE]
    s.ellipse(0, 6, 40, 24, fill="#ffffff", stroke=False, op=0.25)
    for i in range(24):
        x, y = rnd.gauss(0, 15), rnd.gauss(6, 10)
        c = _tone(p, rnd.choice(cols))
        if i % 3 == 0:
            s.circle(x, y, rnd.uniform(4.5, 7), fill=c, stroke=dark(c, 0.35), sw=s.sw * 0.6)
        else:
            a = rnd.uniform(0, 180)
            with s.g("translate(%s %s) rotate(%s)" % (f(x), f(y), f(a))):
                s.rect(-7, -3.5, 14, 7, rx=1.5, fill=c, stroke=dark(c, 0.35), sw=s.sw * 0.6)


@kind("scribble")
def scribble(s, p):
    """Crayon scribbles on the wall."""
    col = _col(p, P.RED)
    col2 = _col(p, P.BLUE, "col2")
    s.path("M-38 10 Q-28 -30 -16 8 Q-6 36 4 -6 Q14 -36 24 4 Q32 30 40 -10", fill=None, stroke=col, sw=s.sw * 1.6)
    s.path("M-30 -24 Q0 -10 -8 18 Q-14 34 20 28 Q36 20 30 -20", fill=None, stroke=col2, sw=s.sw * 1.4)
    s.poly(star_pts(-22, 28, 9, 4, 5), fill=None, stroke=_tone(p, P.GREEN), sw=s.sw)
    s.circle(26, -28, 7, fill=None, stroke=_tone(p, P.ORANGE), sw=s.sw)


@kind("scarf_hung", 70, 100)
def scarf_hung(s, p):
    col = p.get("col", P.RED)
    s.path("M-14 -40 Q0 -50 14 -40 L22 30 L8 32 L2 -28 L-4 34 L-18 32 Z", fill=col)
    for x in (-16, -10, 10, 16, 20):
        s.line(x, 33, x, 42, stroke=col, sw=s.sw)
    for y in (-10, 14):
        s.line(-12, y, -6, y, stroke="#ffffff", sw=s.sw * 1.2)
        s.line(6, y, 14, y, stroke="#ffffff", sw=s.sw * 1.2)
