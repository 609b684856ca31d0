"""Room 2: the kitchen."""

from ..scene import wall, floor, shelf, hook, frame_pic, lamp_ceiling, shadow, plant, X, Y
from ..layout import D, M, C
from .. import palette as P
from ..svg import light, dark, f

THEME = "kitchen"
FLOOR_Y = -1.3
COUNTER = (-5.7, 2.0, -0.4)   # x0, x1, top


def draw(r):
    wall(r, "#fff1c9", FLOOR_Y, "tiles")
    floor(r, FLOOR_Y, "#9fd3f0", "tiles", "#e9f6ff")
    # backsplash band
    r.box(-5.7, -0.4, 2.0, 0.6, "#ffffff", stroke=False, op=0.5)
    lamp_ceiling(r, 4.2, P.RED, 3.2)
    # fridge
    shadow(r, -6.7, -2.65, 1.9)
    r.box(-7.55, -2.6, -5.85, 1.75, "#f4f7fb", rx=0.15)
    r.seg(-7.55, 0.25, -5.85, 0.25, "#b9c0d3", sw=4)
    r.box(-6.15, 0.5, -6.02, 1.3, P.GREY, rx=0.05)
    r.box(-6.15, -1.2, -6.02, -0.2, P.GREY, rx=0.05)
    for x, y, c in ((-7.1, 1.1, P.RED), (-6.7, 0.75, P.YELLOW), (-7.2, -0.5, P.GREEN)):
        r.disc(x, y, 0.12, c)
    r.box(-7.3, -1.1, -6.55, -0.35, "#ffffff", rx=0.04, sw=3)
    r.seg(-7.2, -0.9, -6.65, -0.55, P.BLUE, sw=4)
    # counter and cupboards below
    x0, x1, top = COUNTER
    shadow(r, (x0 + x1) / 2, -2.65, x1 - x0 + 0.3)
    r.box(x0, -2.6, x1, top - 0.1, P.TEAL)
    for i, xx in enumerate((-5.6, -4.0, -2.4, -0.8, 0.6)):
        w = 1.5 if xx < 0.6 else 1.3
        r.box(xx + 0.05, -2.45, xx + w - 0.05, -0.65, light(P.TEAL, 0.15), rx=0.08, sw=3)
        r.box(xx + w / 2 - 0.18, -0.95, xx + w / 2 + 0.18, -0.85, P.GOLD, rx=0.05, sw=2.5)
    r.box(x0 - 0.1, top - 0.12, x1 + 0.1, top + 0.05, P.WOOD_L, rx=0.05)
    # sink under the tap
    r.box(-4.85, top - 0.05, -3.15, top + 0.02, "#c9d3e6", rx=0.03, sw=3)
    # dish rack
    r.box(-2.8, top + 0.02, -1.4, top + 0.15, P.GREY_L, rx=0.05, sw=3)
    for xx in (-2.7, -2.45, -2.2, -1.95, -1.7, -1.5):
        r.seg(xx, top + 0.1, xx, top + 0.8, P.GREY, sw=5)
    r.seg(-2.75, top + 0.8, -1.45, top + 0.8, P.GREY, sw=5)
    # stove with hob
    r.box(-0.8, -2.45, 1.0, -0.65, "#e8eaf2", rx=0.08, sw=3)
    r.box(-0.55, -1.75, 0.75, -0.95, "#3f3a52", rx=0.08, sw=3)
    for xx in (-0.4, 0.1, 0.6):
        r.disc(xx, -0.55, 0.06, P.RED, stroke=False)
    r.oval(0.1, top + 0.05, 0.62, 0.07, "#3f3a52", stroke=False)
    # utensil corner mat
    r.oval(1.5, top + 0.06, 0.4, 0.06, P.ORANGE, stroke=False, op=0.8)
    # wall cupboard around the door item
    r.box(-4.95, 3.13, -3.05, 3.28, light(P.TEAL, 0.15), rx=0.05)
    # mug hooks and pan hook
    r.box(-1.6, 1.8, -0.4, 1.9, P.WOOD, rx=0.04)
    hook(r, -1.0, 1.8)
    hook(r, 0.6, 2.35)
    frame_pic(r, -2.2, 2.5, 0.8, 0.7, P.ORANGE, "flower")
    # open shelves on the right
    shelf(r, 2.2, 6.3, 0.55)
    shelf(r, 2.2, 6.3, 1.95)
    plant(r, 5.6, 1.95, 0.55, P.YELLOW)
    # table with fruit bowl
    shadow(r, 4.0, -2.65, 3.6)
    r.box(2.3, -0.85, 5.9, -0.65, P.WOOD, rx=0.08)
    r.box(2.3, -0.8, 5.9, -0.7, light(P.WOOD, 0.3), stroke=False)
    for xx in (2.55, 5.65):
        r.box(xx - 0.1, -2.6, xx + 0.1, -0.85, P.WOOD_D, rx=0.05)
    r.path("M%s %s Q%s %s %s %s Z" % (f(X(4.7)), f(Y(-0.5)), f(X(5.25)), f(Y(-1.05)), f(X(5.8)), f(Y(-0.5))),
           fill=P.PURPLE)
    r.oval(5.25, -0.5, 0.55, 0.08, light(P.PURPLE, 0.3))
    r.disc(5.55, -0.42, 0.13, P.ORANGE, sw=3)


REGIONS = {
    "floor": [(-5.6, -3.3, 6.2, -1.75), (-7.3, -3.0, -4.4, -2.0)],
    "table": [(2.7, -0.45, 4.3, -0.35)],
    "fridge_top": [(-6.8, 2.1, -6.6, 2.15)],
}

SPECS = {
    "Object1": D("splat", 1.15, 0.8, region="table", col=P.RED, seed=11),
    "Object2": D("spill", 1.3, 1.0, region="floor", col=P.ORANGE, seed=3),
    "Object3": D("cobweb", 1.15, 1.15, at=(6.85, 2.75), corner="tr"),
    "Object63": D("dust", 1.3, 0.85, at=(-6.7, 2.1), seed=6),
    "Object4": D("dust", 1.2, 0.8, at=(3.2, 0.85), seed=9),
    "Object5": D("footprints", 1.25, 1.1, region="floor"),
    "Object6": D("fluff", 1.2, 0.8, region="floor", seed=12),
    "Object7": D("crumbs", 1.2, 0.85, at=(4.0, -0.45), seed=7),
    "Object60": D("crumbs", 1.2, 0.85, region="floor", col=P.YELLOW, seed=60),
    "Object8": D("pizzabox", 1.25, 1.15, region="floor"),
    "Object9": D("banana", 0.95, 0.95, region="floor"),
    "Object16_A": M("mug", "mug", (0.95, 0.95), (0.85, 0.85), end=(-1.0, 1.25), tilt=-80, col=P.BLUE),
    "Object17_A": M("plate_flat", "plate_rack", (1.1, 0.75), (0.55, 0.9), end=(-2.2, 0.2), tilt=-10, col=P.BLUE),
    "Object21_A": M("pot", "pot", (1.15, 0.95), (1.1, 0.9), end=(0.1, 0.05), tilt=25, col=P.RED),
    "Object22_A": M("fruit", "fruit", (0.8, 0.8), (0.7, 0.7), end=(5.1, -0.35), tilt=40, col=P.LIME),
    "Object23_A": M("bowl", "bowl", (0.95, 0.8), (0.95, 0.75), end=(4.25, 0.95), tilt=-30, col=P.YELLOW),
    "Object24_A": M("spoon", "utensils", (0.95, 0.5), (0.8, 0.85), end=(1.5, 0.03), tilt=-15, col=P.ORANGE),
    "Object25_A": M("glass", "glass", (0.8, 0.8), (0.55, 0.85), end=(5.6, 0.98), tilt=-85, drink=P.LIME),
    "Object64_A": M("teapot", "teapot", (1.1, 1.0), (1.05, 0.95), end=(2.9, 2.42), tilt=-30, col=P.BLUE),
    "Object65_A": M("cereal", "cereal", (0.9, 1.0), (0.8, 1.0), end=(4.3, 2.45), tilt=75, col=P.YELLOW),
    "Object18_A": C("cupboard", (2.4, 1.9), at=(-4.0, 2.3), pb={"closed": True}, col=P.TEAL),
    "Object19_A": M("pan", "pan_hung", (1.2, 0.7), (0.65, 1.05), end=(0.6, 1.55), tilt=20, col=P.GREY_D),
    "Object20_A": C("tap", (1.1, 1.25), at=(-4.0, 0.15), pb={"off": True}),
}
