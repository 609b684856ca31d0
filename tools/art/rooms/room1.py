"""Room 1: a child's bedroom."""

from ..scene import wall, floor, window, shelf, rug, frame_pic, lamp_ceiling, shadow, plant
from ..layout import D, M, C
from .. import palette as P
from ..svg import light, dark

THEME = "bedroom"
FLOOR_Y = -1.5

BED = (-7.4, -3.4)  # x range of the bed
DRESSER = (2.7, 5.5)
BOOKCASE = (5.8, 7.5)


def draw(r):
    wall(r, "#d8c6f2", FLOOR_Y, "stars", "#efe5ff")
    floor(r, FLOOR_Y, P.WOOD_L, "boards")
    rug(r, 0.6, -2.6, 2.6, 0.65, P.PINK, "#ffd0e6")
    window(r, 0.3, 1.45, 2.6, 2.2)
    frame_pic(r, -2.4, 2.0, 1.0, 0.8, P.ORANGE, "boat")
    lamp_ceiling(r, -4.6, P.MINT, 3.1)
    # bed: headboard, frame, mattress
    shadow(r, -5.4, -2.55, 4.2)
    r.box(-7.55, -2.5, -7.15, 0.4, P.BLUE, rx=0.2)
    r.box(-3.45, -2.5, -3.15, -0.5, P.BLUE, rx=0.15)
    r.box(-7.3, -1.95, -3.3, -1.2, P.BLUE, rx=0.15)
    r.box(-7.15, -1.35, -3.45, -0.95, "#ffffff", rx=0.15)
    r.box(-7.45, -2.55, -7.25, -2.2, dark(P.BLUE, 0.2), rx=0.05)
    r.box(-3.35, -2.55, -3.15, -2.2, dark(P.BLUE, 0.2), rx=0.05)
    for x in (-6.4, -5.4, -4.4):
        r.disc(x, -1.58, 0.09, P.YELLOW, stroke=False)
    # chest of drawers with the middle drawer left for the item
    x0, x1 = DRESSER
    shadow(r, (x0 + x1) / 2, -2.6, x1 - x0 + 0.3)
    r.box(x0, -2.55, x1, -0.45, P.WOOD)
    r.box(x0 - 0.12, -0.5, x1 + 0.12, -0.3, light(P.WOOD, 0.15), rx=0.06)
    for yy in (-0.95, -2.05):
        r.box(x0 + 0.15, yy - 0.33, x1 - 0.15, yy + 0.33, P.WOOD_L, rx=0.08)
        r.box((x0 + x1) / 2 - 0.2, yy - 0.06, (x0 + x1) / 2 + 0.2, yy + 0.06, P.GOLD, rx=0.06)
    r.box(x0 + 0.15, -1.83, x1 - 0.15, -1.17, dark(P.WOOD, 0.45), rx=0.08)
    # wall shelf for the bear
    shelf(r, x0 + 0.1, x1 - 0.1, 1.2)
    plant(r, 4.9, 1.2, 0.55, P.SKY)
    # bookcase with a gap for the book
    b0, b1 = BOOKCASE
    shadow(r, (b0 + b1) / 2, -2.6, 1.9)
    r.box(b0, -2.55, b1, 1.9, P.WOOD_D, rx=0.08)
    r.box(b0 + 0.12, -2.4, b1 - 0.12, 1.75, dark(P.WOOD_D, 0.35), stroke=False)
    cols = [P.RED, P.YELLOW, P.GREEN, P.BLUE, P.PURPLE, P.ORANGE, P.TEAL, P.PINK]
    for i, yy in enumerate((-2.4, -1.05, 0.3)):
        r.box(b0 + 0.05, yy - 0.12, b1 - 0.05, yy, P.WOOD, rx=0.03)
        x = b0 + 0.2
        k = 0
        while x < b1 - 0.3:
            if i == 2 and 6.05 < x + 0.3 < 6.75:
                x = 6.75
                continue
            h = 0.8 + ((k * 7 + i * 3) % 4) * 0.08
            r.box(x, yy, x + 0.2, yy + h, cols[(k + i * 3) % len(cols)], rx=0.04, sw=3)
            x += 0.22
            k += 1
    r.box(b0 + 0.05, 1.65, b1 - 0.05, 1.9, P.WOOD, rx=0.05)


REGIONS = {
    "floor": [(-4.0, -3.3, 6.0, -2.0), (-7.2, -3.3, -4.3, -2.2)],
    "rug": [(-1.5, -3.1, 2.6, -2.2)],
    "under_bed": [(-6.6, -2.6, -4.2, -2.1)],
    "dresser": [(3.3, -0.05, 4.9, 0.0)],
    "wall": [(-2.9, -0.8, -1.6, 1.2)],
    "wall_high": [(-7.0, 2.8, -6.8, 2.95)],
}

SPECS = {
    "Object2": D("spill", 1.3, 1.0, region="floor", col=P.ORANGE, seed=2),
    "Object3": D("cobweb", 1.15, 1.15, at=(-6.85, 2.75), corner="tl"),
    "Object4": D("dust", 1.3, 0.9, region="dresser", seed=4),
    "Object5": D("fluff", 1.3, 0.9, region="under_bed", seed=5),
    "Object6": D("footprints", 1.25, 1.1, region="floor", col=P.MUD),
    "Object7": D("splat", 1.05, 1.05, region="wall", col=P.BLUE, seed=7),
    "Object8": D("crumbs", 1.25, 0.95, region="rug", seed=8),
    "Object9": D("apple_core", 0.85, 0.9, region="floor"),
    "Object10": D("paper", 0.9, 0.9, region="floor", seed=10, lines=True),
    "Object11_A": M("teddy", "teddy", (1.25, 1.25), (1.05, 1.05), end=(3.55, 1.75), region="floor", tilt=-75,
                    col=P.WOOD),
    "Object16_A": C("bedding", (3.7, 1.6), at=(-5.3, -0.85), pb={"made": True}, col=P.SKY, pat="#ffffff"),
    "Object17_A": C("drawer", (2.6, 1.05), at=(4.1, -1.4), pb={"closed": True}, col=P.WOOD_L, stuff=P.PINK),
    "Object18_A": C("curtains", (3.2, 2.8), at=(0.3, 1.55), pb={"open": True}, col=P.PINK),
    "Object19_A": M("book_open", "book_up", (1.3, 0.9), (0.5, 1.0), end=(6.4, 0.8), region="rug", tilt=12,
                    col=P.RED),
}
