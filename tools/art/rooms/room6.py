"""Room 6: the garden and patio."""

import math

from ..scene import floor, window, shelf, hook, basket, shadow, plant, X, Y, LEFT, TOP, RIGHT, TOP_Y
from ..layout import D, M, C
from .. import palette as P
from ..svg import light, dark, f, star_pts


THEME = "garden"
GROUND_Y = -0.8


def draw(r):
    r.rect(LEFT, TOP, RIGHT - LEFT, 600 - TOP, fill=r.lin([(0, "#7cc8f2"), (1, "#dff4ff")]), stroke=False)
    r.disc(-2.5, 3.1, 0.5, P.YELLOW, stroke=P.GOLD, sw=4)
    for cx, cy in ((0.6, 3.0), (2.6, 2.6)):
        for dx, dy, rr in ((-0.4, 0, 0.3), (0, 0.12, 0.4), (0.45, 0, 0.32)):
            r.disc(cx + dx, cy + dy, rr, "#ffffff", stroke=False)
    # lawn and patio
    floor(r, GROUND_Y, "#8fd46a", "grass")
    # the patio widens towards the viewer down to the picture's foot
    k = 5.8 / 3.9
    r.pts([(-3.4 - 0.6 * k, -7.1), (2.4 + 0.8 * k, -7.1), (2.4, -1.3), (-3.4, -1.3)], "#e9d7b8")
    for i in range(1, 9):
        yy = -1.3 - i * 0.65
        r.seg(-3.4 - i * 0.11, yy, 2.4 + i * 0.14, yy, "#cdb795", sw=3)
    for i in range(0, 8):
        r.seg(-3.4 + i * 0.83, -1.3, -3.4 + i * 0.83 + (-0.6 + i * 0.2) * k, -7.1, "#cdb795", sw=3)
    # fence
    for i in range(24):
        x = -4.6 + i * 0.4
        if x > 2.9:
            break
        r.path("M%s %s V%s L%s %s L%s %s V%s Z" % (f(X(x)), f(Y(GROUND_Y)), f(Y(0.8)), f(X(x + 0.17)), f(Y(1.0)),
                                                   f(X(x + 0.34)), f(Y(0.8)), f(Y(GROUND_Y))), fill="#ffffff",
               stroke="#b9a6c9", sw=3)
    r.box(-4.7, 0.1, 3.0, 0.25, "#ffffff", stroke="#b9a6c9", sw=3)
    r.box(-4.7, -0.5, 3.0, -0.35, "#ffffff", stroke="#b9a6c9", sw=3)
    # house wall with a window box
    r.box(-12.2, GROUND_Y - 0.2, -4.6, TOP_Y + 0.2, "#ffc9a3")
    for yy in range(-1, 12):
        r.seg(-10.2, GROUND_Y + yy * 0.45, -4.6, GROUND_Y + yy * 0.45, "#f5b48a", sw=2.5, op=0.6)
    # the window sits high, so the flowerpot's place on the sill below is
    # plainly on the sill and not in the glass
    window(r, -6.3, 2.75, 1.8, 1.3, sill=False)
    r.box(-7.3, 0.92, -5.3, 1.12, P.WOOD, rx=0.06)
    r.box(-7.15, 0.5, -5.45, 0.95, P.WOOD_D, rx=0.06)
    # sandbox
    r.box(-4.1, -2.5, -1.6, -1.75, P.WOOD)
    r.box(-3.95, -2.0, -1.75, -1.78, "#f5d67e", stroke=False)
    r.box(-4.1, -2.5, -1.6, -2.15, light(P.WOOD, 0.2), rx=0.04)
    # table with a parasol
    shadow(r, -0.2, -2.45, 2.4)
    r.seg(-0.2, -2.4, -0.2, 1.4, P.GREY_D, sw=7)
    r.path("M%s %s Q%s %s %s %s Z" % (f(X(-1.9)), f(Y(1.25)), f(X(-0.2)), f(Y(2.5)), f(X(1.5)), f(Y(1.25))),
           fill=P.RED)
    for k in (-0.9, 0.5):
        r.path("M%s %s Q%s %s %s %s" % (f(X(-0.2 + k * 0.35)), f(Y(2.05)), f(X(-0.2 + k * 0.8)), f(Y(1.6)),
                                        f(X(-0.2 + k * 1.05)), f(Y(1.25))), fill=None, stroke="#ffffff", sw=6)
    r.box(-1.45, -1.3, 1.05, -1.12, P.WOOD_L, rx=0.06)
    for x in (-1.25, 0.85):
        r.box(x - 0.07, -2.4, x + 0.07, -1.3, P.WOOD, rx=0.03)
    # bench
    r.box(-7.5, -1.45, -5.1, -1.3, P.GREEN, rx=0.05)
    r.box(-7.5, -1.0, -5.1, -0.65, P.GREEN, rx=0.08)
    for x in (-7.3, -5.3):
        r.box(x - 0.06, -2.3, x + 0.06, -0.65, dark(P.GREEN, 0.2), rx=0.03)
    # shed with a tool wall
    shadow(r, 4.8, -1.85, 4.0)
    r.box(3.0, -1.8, 6.7, 2.3, "#8ec5e8")
    for xx in range(1, 10):
        r.seg(3.0 + xx * 0.37, -1.8, 3.0 + xx * 0.37, 2.3, "#74acd2", sw=2.5)
    r.pts([(2.7, 2.2), (4.85, 3.45), (7.0, 2.2)], P.RED)
    r.box(3.25, -0.6, 6.45, 2.0, "#f5e3c0", rx=0.06)
    for yy in range(0, 9):
        for xx in range(0, 11):
            r.disc(3.45 + xx * 0.29, -0.4 + yy * 0.3, 0.025, "#c9b38e", stroke=False)
    shelf(r, 5.0, 6.4, -0.1, P.WOOD)
    # toy basket for the ball
    basket(r, 2.2, -2.55, 1.2, 0.75, P.WOOD_L)
    plant(r, 7.2, -0.8, 0.7, P.CORAL)
    for x, c in ((-4.4, P.PINK), (-4.0, P.YELLOW), (2.6, P.PURPLE)):
        r.seg(x, -0.8, x, -0.35, P.GREEN, sw=4)
        r.disc(x, -0.3, 0.1, c, sw=3)


REGIONS = {
    "ground": [(-7.2, -3.3, 6.2, -1.7)],
    "floor": [(-7.2, -3.3, 6.2, -1.0)],
    "lawn": [(-4.4, -1.3, 6.2, -1.0)],
    "table": [(-1.2, -0.95, 0.8, -0.9)],
    "bench": [(-7.1, -1.2, -5.5, -1.15)],
    "house": [(-7.4, -0.2, -5.2, 0.0)],
}

SPECS = {
    "Object1": D("cobweb", 1.0, 1.0, at=(-5.2, 2.85), corner="tr"),
    "Object2": D("cobweb", 1.0, 1.0, at=(6.9, 1.45), corner="tr"),
    "Object3": D("dust", 0.95, 0.6, at=(-6.5, -0.45), seed=63),
    "Object4": D("dust", 1.0, 0.65, at=(-0.8, -0.85), seed=64, tone="darker"),
    "Object10": D("fluff", 1.03, 0.75, region="ground", seed=610),
    "Object29": D("cobweb", 1.0, 1.0, at=(-4.2, 1.2), corner="tl"),
    "Object5": D("mud", 1.09, 0.80, region="ground", seed=65),
    "Object6": D("leaves", 1.15, 0.92, region="ground", seed=66),
    "Object7": D("footprints", 1.09, 1.03, region="ground"),
    "Object8": D("pawprints", 1.09, 0.98, region="ground"),
    "Object9": D("sand", 1.09, 0.80, region="ground", seed=69),
    "Object11": D("splat", 0.8, 0.8, region="house", col=P.BLUE, seed=611),
    "Object12": D("spill", 0.9, 0.65, at=(0.45, -0.88), col=P.ORANGE, seed=612),
    "Object13": D("splat", 0.98, 0.92, region="ground", col=P.PINK, seed=613),
    "Object33_A": M("watering_can", "watering_can", (0.95, 0.8), (0.9, 0.72), end=(5.75, 0.3), tilt=-40, col=P.GREEN),
    "Object34_A": M("rake", "rake", (0.8, 1.0), (0.5, 1.05), end=(3.75, 0.8), tilt=-75, col=P.RED),
    "Object35_A": M("ball", "ball", (0.7, 0.7), (0.65, 0.65), end=(2.2, -1.55), tilt=30, col=P.BLUE, col2="#ffffff"),
    "Object36_A": M("spade", "spade", (0.75, 0.9), (0.45, 0.9), end=(-3.6, -1.45), tilt=70, col=P.BLUE),
    "Object37_A": M("flowerpot", "flowerpot", (0.8, 0.85), (0.85, 1.0), end=(-6.3, 1.6), tilt=-80, col=P.CORAL,
                    flower=P.YELLOW),
    "Object38_A": M("gloves", "gloves", (0.85, 0.7), (0.85, 0.7), end=(5.0, 1.55), tilt=40, col=P.LIME),
    "Object39_A": M("bucket", "bucket", (0.8, 0.8), (0.7, 0.7), end=(-2.1, -1.5), tilt=-70, col=P.YELLOW),
    "Object14": D("banana", 0.75, 0.75, region="ground"),
    "Object15": D("apple_core", 0.63, 0.71, region="lawn"),
    "Object16": D("can", 0.63, 0.75, region="floor", col=P.GREEN),
    "Object17": D("bottle", 0.57, 0.80, region="ground"),
    "Object18": D("juicebox", 0.57, 0.75, region="bench", col=P.ORANGE),
    "Object19": D("wrapper", 0.75, 0.52, region="ground", col=P.PURPLE),
    "Object20": D("chips", 0.69, 0.75, region="lawn", col=P.RED),
    "Object21": D("paper", 0.69, 0.69, region="ground", seed=21),
    "Object22": D("newspaper", 0.86, 0.69, region="ground"),
    "Object23": D("yogurt", 0.69, 0.69, region="lawn", col=P.PINK),
    "Object24": D("bag", 0.80, 0.75, region="ground"),
    "Object25": D("cup_paper", 0.63, 0.71, region="lawn", col=P.BLUE),
    "Object26": D("straw_cup", 0.63, 0.75, region="ground", col=P.BLUE),
    "Object27": D("lolly", 0.75, 0.52, region="ground", col=P.GREEN),
    "Object28": D("carton", 0.57, 0.78, region="lawn"),
    "Object30": D("tin", 0.69, 0.63, region="ground"),
    "Object31": D("eggshell", 0.69, 0.69, region="lawn"),
    "Object32": D("cardbox", 0.86, 0.75, region="ground"),
}
