"""Room picture helpers in world units (y up, 100 px per unit).

The play area is the middle 20 x 10 units (design pixels 0..2000, 0..1000);
the picture reaches past it on every side, so that a window of any shape from
4:3 (more height) to 21:9 (more width) shows the room with the wall going on
up, the floor down and the room out to the sides: LEFT..RIGHT, TOP..BOTTOM
(6.9 units up and down: a 4:3 view is 6.64 units high, and the room is drawn
there at 0.97 of its size).
"""

import math
import random

from .svg import Svg, ol, light, dark, mix, blob, star_pts, f
from . import palette as P


LEFT, TOP, RIGHT, BOTTOM = -200, -190, 2200, 1190
TOP_Y = (500 - TOP) / 100.0  # the picture's top edge in world units


def span(step, start, lo=LEFT, hi=RIGHT):
    """range(start, hi, step) reaching back to lo in whole steps (an even
    number of them, so alternating patterns keep their phase)."""
    back = 0
    while start - back * step > lo:
        back += 2
    return range(start - back * step, hi, step)


def X(x):
    return 1000 + 100 * x


def Y(y):
    return 500 - 100 * y


class Room(Svg):
    def __init__(self):
        Svg.__init__(self, RIGHT - LEFT, BOTTOM - TOP, sw=4)
        self.ox, self.oy = LEFT, TOP

    # rect by world corners
    def box(self, x0, y0, x1, y1, fill, rx=0.0, stroke=None, sw=None, op=None, fop=None):
        self.rect(X(min(x0, x1)), Y(max(y0, y1)), abs(x1 - x0) * 100, abs(y1 - y0) * 100, rx=rx * 100, fill=fill,
                  stroke=stroke, sw=sw, op=op, fop=fop)

    def disc(self, x, y, r, fill, stroke=None, sw=None, op=None):
        self.circle(X(x), Y(y), r * 100, fill=fill, stroke=stroke, sw=sw, op=op)

    def oval(self, x, y, rx, ry, fill, stroke=None, sw=None, op=None):
        self.ellipse(X(x), Y(y), rx * 100, ry * 100, fill=fill, stroke=stroke, sw=sw, op=op)

    def seg(self, x0, y0, x1, y1, stroke, sw=None, op=None):
        self.line(X(x0), Y(y0), X(x1), Y(y1), stroke=stroke, sw=sw, op=op)

    def pts(self, pts, fill, stroke=None, sw=None, op=None):
        self.poly([(X(a), Y(b)) for a, b in pts], fill=fill, stroke=stroke, sw=sw, op=op)


# ------------------------------------------------------------------ surfaces

def wall(r, col, floor_y, pattern="stripes", col2=None):
    col2 = col2 or light(col, 0.25)
    r.rect(LEFT, TOP, RIGHT - LEFT, Y(floor_y) - TOP, fill=r.lin([(0, light(col, 0.15)), (1, col)]), stroke=False)
    top = Y(floor_y)
    if pattern == "stripes":
        for x in span(120, 0):
            r.rect(x, TOP, 50, top - TOP, fill=col2, stroke=False, op=0.55)
    elif pattern == "dots":
        for yy in span(90, 40, TOP, int(top) - 20):
            for xx in span(90, 30 + (yy // 90 % 2) * 45):
                r.circle(xx, yy, 9, fill=col2, stroke=False, op=0.7)
    elif pattern == "tiles":
        for yy in span(70, 0, TOP, int(top)):
            r.line(LEFT, yy, RIGHT, yy, stroke=dark(col, 0.12), sw=2.5, op=0.7)
        for xx in span(70, 0):
            r.line(xx, TOP, xx, top, stroke=dark(col, 0.12), sw=2.5, op=0.7)
    elif pattern == "stars":
        for yy in span(110, 50, TOP, int(top) - 20):
            for xx in span(110, 40 + (yy // 110 % 2) * 55):
                r.poly(star_pts(xx, yy, 14, 6, 5), fill=col2, stroke=False, op=0.8)
    elif pattern == "planks":
        for xx in span(110, 0):
            r.line(xx, TOP, xx, top, stroke=dark(col, 0.18), sw=3)
        rnd = random.Random(4)
        for i in range(60):
            xx = rnd.randrange(-220, 2200, 110) + 55
            yy = rnd.uniform(TOP + 20, top - 20)
            r.ellipse(xx, yy, 6, 10, fill=dark(col, 0.2), stroke=False, op=0.6)
    # skirting board
    r.rect(LEFT - 10, top - 26, RIGHT - LEFT + 20, 30, fill=light(col, 0.55), stroke=ol(col), sw=4)


def floor(r, floor_y, col, kind="boards", col2=None):
    top = Y(floor_y)
    r.rect(LEFT, top, RIGHT - LEFT, BOTTOM - top, fill=r.lin([(0, dark(col, 0.08)), (1, col)]), stroke=False)
    if kind == "boards":
        yy = top
        step = 38
        while yy < BOTTOM:
            r.line(LEFT, yy, RIGHT, yy, stroke=dark(col, 0.18), sw=3)
            off = int((yy - top) / step) % 2 * 150
            for xx in span(300, off):
                r.line(xx, yy, xx, yy + step, stroke=dark(col, 0.18), sw=3)
            step += 8
            yy += step
    elif kind == "tiles":
        col2 = col2 or light(col, 0.3)
        n = 0
        yy = top
        h = 50
        while yy < BOTTOM:
            for i, xx in enumerate(span(100, -40, LEFT - 100, RIGHT + 40)):
                if (i + n) % 2:
                    r.rect(xx, yy, 100, h, fill=col2, stroke=False)
            r.line(LEFT, yy, RIGHT, yy, stroke=dark(col, 0.15), sw=2.5)
            yy += h
            h += 12
            n += 1
    elif kind == "grass":
        rnd = random.Random(9)
        for i in range(int(260 * (RIGHT - LEFT) * (BOTTOM - top) / (2000 * (1000 - top)))):
            xx = rnd.uniform(LEFT, RIGHT)
            yy = rnd.uniform(top + 10, BOTTOM)
            r.path("M%s %s l-4 -14 M%s %s l5 -12" % (f(xx), f(yy), f(xx + 4), f(yy)), fill=None,
                   stroke=dark(col, 0.15), sw=3)
    elif kind == "stone":
        rnd = random.Random(2)
        yy = top
        h = 50
        row = 0
        while yy < BOTTOM:
            x = LEFT - rnd.uniform(0, 80)
            while x < RIGHT:
                w = rnd.uniform(110, 180)
                r.rect(x + 4, yy + 4, w - 8, h - 8, rx=12, fill=mix(col, col2 or "#ffffff", rnd.uniform(0, 0.3)),
                       stroke=dark(col, 0.2), sw=3)
                x += w
            yy += h
            h += 10
            row += 1


def window(r, cx, cy, w, h, frame="#ffffff", night=False, sill=True):
    x0, y0 = cx - w / 2, cy - h / 2
    sky = r.lin([(0, "#7cc8f2"), (1, "#cdeeff")]) if not night else r.lin([(0, "#2b3b7a"), (1, "#5661a8")])
    r.box(x0, y0, x0 + w, y0 + h, sky, rx=0.1, stroke=ol(frame), sw=5)
    if not night:
        r.disc(cx - w * 0.22, cy + h * 0.2, 0.28, "#ffffff", stroke=False)
        r.disc(cx - w * 0.1, cy + h * 0.25, 0.34, "#ffffff", stroke=False)
        r.disc(cx + w * 0.02, cy + h * 0.18, 0.26, "#ffffff", stroke=False)
        r.oval(cx, y0 + 0.25, w / 2 - 0.05, 0.4, P.LIME, stroke=False)
        r.disc(cx + w * 0.3, cy - h * 0.05, 0.22, P.GREEN, stroke=False)
    r.box(x0, y0, x0 + w, y0 + h, None, rx=0.1, stroke=frame, sw=16)
    r.box(x0, y0, x0 + w, y0 + h, None, rx=0.1, stroke=ol(frame), sw=4)
    r.seg(cx, y0, cx, y0 + h, frame, sw=12)
    r.seg(x0, cy, x0 + w, cy, frame, sw=12)
    if sill:
        r.box(x0 - 0.2, y0 - 0.18, x0 + w + 0.2, y0, light(frame, 0.1), rx=0.06)


def shelf(r, x0, x1, y, col=P.WOOD, brackets=True):
    """A plank whose top surface is at world y."""
    if brackets:
        for x in (x0 + 0.25, x1 - 0.25):
            r.pts([(x - 0.06, y), (x + 0.06, y), (x + 0.06, y - 0.35), (x - 0.06, y - 0.12)], dark(col, 0.15))
    r.box(x0, y - 0.14, x1, y, col, rx=0.05)
    r.box(x0 + 0.05, y - 0.05, x1 - 0.05, y - 0.02, light(col, 0.4), stroke=False)


def hook(r, x, y, col=P.GOLD):
    r.box(x - 0.13, y, x + 0.13, y + 0.22, dark(col, 0.1), rx=0.06)
    r.path("M%s %s V%s Q%s %s %s %s" % (f(X(x)), f(Y(y)), f(Y(y - 0.22)), f(X(x)), f(Y(y - 0.34)), f(X(x + 0.14)),
                                        f(Y(y - 0.26))), fill=None, stroke=ol(col), sw=9)
    r.path("M%s %s V%s Q%s %s %s %s" % (f(X(x)), f(Y(y)), f(Y(y - 0.22)), f(X(x)), f(Y(y - 0.34)), f(X(x + 0.14)),
                                        f(Y(y - 0.26))), fill=None, stroke=col, sw=5)


def basket(r, cx, y0, w, h, col=P.WOOD_L):
    """Wicker basket standing on y0; its opening at y0 + h."""
    x0, x1 = cx - w / 2, cx + w / 2
    r.pts([(x0, y0 + h), (x1, y0 + h), (x1 - 0.12, y0), (x0 + 0.12, y0)], col)
    for i in range(1, 4):
        yy = y0 + h * i / 4
        r.seg(x0 + 0.03 * i, yy, x1 - 0.03 * i, yy, dark(col, 0.2), sw=3)
    n = int(w / 0.18)
    for i in range(1, n):
        xx = x0 + w * i / n
        r.seg(xx, y0 + h, cx + (xx - cx) * 0.86, y0, dark(col, 0.15), sw=2.5)
    r.box(x0 - 0.06, y0 + h - 0.06, x1 + 0.06, y0 + h + 0.1, dark(col, 0.05), rx=0.08)


def rug(r, cx, cy, rx, ry, col, col2=None):
    r.oval(cx, cy, rx, ry, col)
    r.oval(cx, cy, rx * 0.8, ry * 0.74, None, stroke=col2 or light(col, 0.4), sw=8)
    r.oval(cx, cy, rx * 0.45, ry * 0.4, col2 or light(col, 0.25), stroke=False)


def frame_pic(r, cx, cy, w, h, col=P.WOOD, kind="sun"):
    r.box(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, col, rx=0.06)
    r.box(cx - w / 2 + 0.1, cy - h / 2 + 0.1, cx + w / 2 - 0.1, cy + h / 2 - 0.1, P.SKY, rx=0.03, sw=3)
    if kind == "sun":
        r.disc(cx + w * 0.15, cy + h * 0.12, min(w, h) * 0.15, P.YELLOW, stroke=False)
        r.oval(cx, cy - h / 2 + 0.14, w / 2 - 0.12, h * 0.18, P.GREEN, stroke=False)
    elif kind == "flower":
        r.seg(cx, cy - h * 0.3, cx, cy, P.GREEN, sw=5)
        for a in range(0, 360, 60):
            r.disc(cx + math.cos(math.radians(a)) * 0.1, cy + 0.05 + math.sin(math.radians(a)) * 0.1, 0.08, P.PINK,
                   stroke=False)
        r.disc(cx, cy + 0.05, 0.07, P.GOLD, stroke=False)
    elif kind == "boat":
        r.box(cx - w / 2 + 0.1, cy - h / 2 + 0.1, cx + w / 2 - 0.1, cy - h * 0.1, P.BLUE, stroke=False)
        r.pts([(cx - w * 0.25, cy - h * 0.1), (cx + w * 0.25, cy - h * 0.1), (cx + w * 0.15, cy - h * 0.25),
               (cx - w * 0.15, cy - h * 0.25)], P.RED, sw=3)
        r.pts([(cx, cy - h * 0.08), (cx, cy + h * 0.3), (cx + w * 0.2, cy - h * 0.08)], "#ffffff", sw=3)


def plant(r, cx, y0, k=1.0, pot=P.CORAL):
    for a, l in ((-40, 0.9), (-15, 1.1), (10, 1.0), (35, 0.85), (-60, 0.6), (60, 0.65)):
        ang = math.radians(90 + a)
        x1 = cx + math.cos(ang) * l * k * 0.8
        y1 = y0 + 0.45 * k + math.sin(ang) * l * k * 0.8
        r.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(X(cx)), f(Y(y0 + 0.4 * k)), f(X((cx + x1) / 2 - 0.15 * k)), f(Y((y0 + 0.4 * k + y1) / 2 + 0.1)),
            f(X(x1)), f(Y(y1)), f(X((cx + x1) / 2 + 0.15 * k)), f(Y((y0 + 0.4 * k + y1) / 2 - 0.1)),
            f(X(cx)), f(Y(y0 + 0.4 * k))), fill=P.GREEN)
    r.pts([(cx - 0.32 * k, y0 + 0.5 * k), (cx + 0.32 * k, y0 + 0.5 * k), (cx + 0.24 * k, y0), (cx - 0.24 * k, y0)], pot)
    r.box(cx - 0.36 * k, y0 + 0.4 * k, cx + 0.36 * k, y0 + 0.55 * k, light(pot, 0.2), rx=0.04)


def lamp_ceiling(r, cx, col=P.YELLOW, y=3.0):
    r.seg(cx, TOP_Y + 0.2, cx, y + 0.3, P.GREY_D, sw=5)
    r.path("M%s %s Q%s %s %s %s Z" % (f(X(cx - 0.55)), f(Y(y)), f(X(cx)), f(Y(y + 0.75)), f(X(cx + 0.55)), f(Y(y))),
           fill=col)
    r.oval(cx, y, 0.18, 0.08, "#fff8d0", stroke=False)


def shadow(r, cx, y, w, op=0.15):
    r.oval(cx, y, w / 2, 0.09, "#000000", stroke=False, op=op)


# ------------------------------------------------------------------ scene files
# Pieces of the scene JSON that every screen's generator writes the same way.

SOUNDS = [
    # node, field, clip, loop, muted by the sound switch
    ("ButtonClick", "buttonClick", "sounds/button_click.wav", False, True),
    ("MenuMusic", "menuMusic", "sounds/menu_music.ogg", True, False),
    ("GameplayMusic", "gameplayMusic", "sounds/gameplay_music.ogg", True, False),
    ("ToolClick", "toolClick", "sounds/tool_click.wav", False, True),
    ("TaskCompleted", "taskCompleted", "sounds/task_completed.wav", False, True),
    ("Error", "error", "sounds/error.wav", False, True),
    ("TimeCountdown", "timeCountdown", "sounds/time_countdown.wav", False, True),
    ("LevelCleared", "levelCleared", "sounds/level_cleared.ogg", False, True),
    ("LevelFailed", "levelFailed", "sounds/level_failed.ogg", False, True),
    ("PopUp", "popup", "sounds/popup.wav", False, True),
]

HALF_W = 8.8889  # half the view's width at 16:9


def r4(v):
    return round(v, 4)


def image(sprite, size=None, raycast=False, **extra):
    c = {"type": "Image", "sprite": sprite, "raycast_target": raycast}
    if size:
        c["size"] = [r4(v) for v in size]
    c.update(extra)
    return c


def text(value, size, font=0.45, align="center", color=None):
    c = {"type": "Text", "text": value, "font_size": font, "size": list(size), "align": align}
    if color:
        c["color"] = color
    return c


def button(method, target="Main Camera", arg=None):
    t = {"target": target, "method": method}
    if arg is not None:
        t["arg"] = arg
    return {"type": "Button", "on_click": [t]}


def ui_anchor(ax, ay, x, y):
    """Keeps the node at a corner of the view on any window shape (16:9 gives x, y)."""
    return {"type": "UIAnchor", "anchor": [ax, ay],
            "offset": [r4(x - (ax * 2 - 1) * HALF_W), r4(y - (ay * 2 - 1) * 5.0)]}


def sound_manager():
    """The sound manager's node; the first one that starts stays for the whole run."""
    node = {"name": "SoundManager", "components": [], "children": []}
    manager = {"type": "SoundManager", "soundSource": []}
    for name, field, clip, loop, muted in SOUNDS:
        node["children"].append({"name": name, "components": [{"type": "AudioSource", "clip": clip, "loop": loop}]})
        manager[field] = "SoundManager/" + name
        if muted:
            manager["soundSource"].append("SoundManager/" + name)
    node["components"].append(manager)
    return node


def write_json(path, data):
    import json
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as fh:
        json.dump(data, fh, indent=1)
        fh.write("\n")
    os.replace(tmp, path)
