"""Room 5: the playroom."""

from ..scene import wall, floor, window, shelf, rug, lamp_ceiling, shadow, plant, X, Y
from ..layout import D, M, C
from .. import palette as P
from ..svg import light, dark, f

THEME = "playroom"
FLOOR_Y = -0.9


def draw(r):
    wall(r, "#fff3a8", FLOOR_Y, "dots", "#ffe27a")
    floor(r, FLOOR_Y, "#a9dcf5", "boards")
    rug(r, 0.0, -2.75, 4.2, 0.6, P.LIME, "#d4f5a0")
    window(r, -1.2, 1.75, 2.2, 2.0)
    # bunting along the top
    for i in range(14):
        x = -7.2 + i * 1.05
        c = [P.RED, P.YELLOW, P.BLUE, P.GREEN, P.PURPLE][i % 5]
        r.pts([(x, 3.35), (x + 0.8, 3.35), (x + 0.4, 2.95)], c, sw=3)
    r.seg(-7.4, 3.35, 7.4, 3.35, P.GREY_D, sw=3)
    # toy shelves
    shadow(r, 2.9, -2.15, 4.6)
    r.box(0.6, -2.1, 5.2, -0.9, P.PURPLE, rx=0.1)
    for x in (0.8, 2.35, 3.9):
        r.box(x, -1.95, x + 1.3, -1.05, light(P.PURPLE, 0.2), rx=0.08, sw=3)
        r.disc(x + 0.65, -1.5, 0.07, P.GOLD)
    shelf(r, 0.6, 5.2, 0.5, P.PURPLE)
    shelf(r, 0.6, 5.2, 1.9, P.PURPLE)
    # a toy rocket painted on the wall and growth chart
    r.box(6.1, -0.8, 6.6, 3.0, "#ffffff", rx=0.2, sw=3)
    for i, yy in enumerate((-0.4, 0.2, 0.8, 1.4, 2.0, 2.6)):
        r.seg(6.1, yy, 6.35, yy, [P.RED, P.ORANGE, P.YELLOW, P.GREEN, P.BLUE, P.PURPLE][i], sw=6)
    plant(r, 7.0, -0.9, 0.7, P.PINK)
    shelf(r, -7.5, -5.9, 1.15, P.WOOD)
    for i, c in enumerate((P.BLUE, P.ORANGE)):
        r.box(-6.0 - i * 0.25, 1.15, -5.8 - i * 0.25, 1.95 - i * 0.1, c, rx=0.04, sw=3)
    lamp_ceiling(r, 3.0, P.PINK, 3.0)


REGIONS = {
    "floor": [(-7.2, -3.3, 6.2, -2.2)],
    "wall": [(-3.3, -0.4, -2.7, 1.2), (5.3, -0.2, 5.6, 1.0)],
    "sill": [(-1.8, 0.62, -0.6, 0.66)],
}

SPECS = {
    "Object1": D("scribble", 1.0, 0.9, region="wall", col=P.RED, col2=P.BLUE),
    "Object2": D("confetti", 1.1, 0.9, region="floor", seed=2),
    "Object3": D("cobweb", 1.1, 1.1, at=(-6.85, 2.55), corner="tl"),
    "Object4": D("dust", 1.1, 0.7, at=(3.0, -0.5), seed=44),
    "Object5": D("dust", 1.0, 0.7, at=(-6.85, 1.5), seed=45),
    "Object6": D("sand", 1.1, 0.8, region="floor", seed=6),
    "Object7": D("mud", 1.0, 0.75, region="floor", seed=7),
    "Object8": D("footprints", 1.0, 0.95, region="floor"),
    "Object9": D("crumbs", 1.0, 0.75, region="floor", seed=59),
    "Object16": D("fluff", 1.0, 0.7, region="floor", seed=16),
    "Object18": D("splat", 0.95, 0.95, region="wall", col=P.GREEN, seed=18),
    "Object25_A": M("robot", "robot", (0.8, 0.95), (0.65, 0.85), end=(1.4, 0.95), tilt=-70, col=P.GREY),
    "Object26_A": M("car", "car", (0.95, 0.7), (0.85, 0.6), end=(2.9, 0.86), tilt=160, col=P.RED),
    "Object27_A": M("dino", "dino", (0.95, 0.8), (0.9, 0.72), end=(4.4, 0.9), tilt=-25, col=P.GREEN),
    "Object28_A": M("doll", "doll", (0.8, 0.95), (0.6, 0.85), end=(1.5, 2.35), tilt=80, col=P.PINK),
    "Object30_A": M("drum", "drum", (0.9, 0.9), (0.8, 0.8), end=(3.0, 2.32), tilt=-35, col=P.RED),
    "Object29_A": C("toybox", (2.0, 1.6), at=(-4.7, -1.35), pb={"closed": True}, col=P.RED),
    "Object31_A": C("curtains", (2.8, 2.6), at=(-1.2, 1.85), pb={"open": True}, col=P.ORANGE),
    "Object21_A": C("lamp", (0.75, 1.1), at=(4.5, 2.5), pb={"on": True}, col=P.SKY),
    "Object22_A": C("picture", (1.4, 1.1), at=(-4.7, 1.7), pb={"straight": True}, col=P.BLUE, house=True),
    "Object23_A": C("tower", (0.95, 1.5), at=(-2.2, -1.4), pb={"stacked": True}),
    "Object32_A": C("dollhouse_door", (1.4, 1.4), at=(5.8, -1.3), pb={"closed": True}, col=P.PINK),
    "Object33_A": C("easel", (1.2, 1.6), at=(-6.85, -0.95), pb={"clean": True}),
    "Object34_A": C("chair", (1.3, 1.5), at=(-0.4, -1.45), pb={"upright": True}, col=P.YELLOW, seat=P.BLUE),
    "Object10": D("wrapper", 0.75, 0.55, region="floor", col=P.ORANGE),
    "Object11": D("juicebox", 0.6, 0.75, region="floor", col=P.LIME, fruit=P.RED),
    "Object12": D("crayon", 0.8, 0.5, region="floor", col=P.BLUE),
    "Object13": D("paper", 0.7, 0.7, region="floor", seed=13, lines=True, col="#8fc4ff"),
    "Object14": D("apple_core", 0.6, 0.7, region="floor"),
    "Object15": D("tissue", 0.7, 0.65, region="floor", seed=15),
    "Object17": D("broken_toy", 0.8, 0.7, region="floor", col=P.TEAL),
    "Object19": D("crayon", 0.8, 0.5, region="floor", col=P.RED),
}
