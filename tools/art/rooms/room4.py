"""Room 4: the living room after a party."""

from ..scene import wall, floor, window, shelf, basket, rug, frame_pic, lamp_ceiling, shadow, plant, X, Y
from ..layout import D, M, C
from .. import palette as P
from ..svg import light, dark, f

THEME = "living room"
FLOOR_Y = -1.4


def draw(r):
    wall(r, "#ffd9b8", FLOOR_Y, "stripes", "#ffe8d2")
    floor(r, FLOOR_Y, "#e0b07a", "boards")
    rug(r, -2.6, -2.7, 3.6, 0.6, P.TEAL, "#8fe0d8")
    window(r, -0.2, 1.7, 2.0, 1.8)
    for sgn in (-1, 1):
        r.box(-0.2 + sgn * 1.25 - 0.3, 0.6, -0.2 + sgn * 1.25 + 0.3, 2.85, P.GREEN, rx=0.1)
    r.box(-1.8, 2.8, 1.4, 2.95, P.WOOD_D, rx=0.06)
    frame_pic(r, -5.3, 1.5, 1.0, 0.8, P.PURPLE, "sun")
    frame_pic(r, -3.4, 1.7, 0.8, 1.0, P.RED, "flower")
    lamp_ceiling(r, 2.0, P.ORANGE, 3.2)
    # side table for the lamp
    r.box(-7.39, -1.05, -6.34, -0.9, P.WOOD, rx=0.05)
    r.box(-7.09, -2.5, -6.64, -1.05, P.WOOD_D, rx=0.05)
    # sofa
    shadow(r, -4.0, -2.55, 4.8)
    r.box(-6.3, -1.2, -1.7, 0.35, P.RED, rx=0.35)
    r.box(-6.3, -2.45, -1.7, -0.95, dark(P.RED, 0.1), rx=0.25)
    r.box(-6.0, -1.25, -4.05, -0.95, light(P.RED, 0.15), rx=0.15)
    r.box(-3.95, -1.25, -2.0, -0.95, light(P.RED, 0.15), rx=0.15)
    r.box(-6.6, -2.45, -5.9, -0.3, P.RED, rx=0.3)
    r.box(-2.1, -2.45, -1.4, -0.3, P.RED, rx=0.3)
    for x in (-6.2, -1.8):
        r.box(x - 0.1, -2.65, x + 0.1, -2.4, P.WOOD_D, rx=0.04)
    # coffee table in front
    r.box(-4.8, -1.95, -1.9, -1.78, P.WOOD_L, rx=0.08)
    for x in (-4.55, -2.15):
        r.box(x - 0.08, -2.65, x + 0.08, -1.95, P.WOOD, rx=0.04)
    # magazine basket
    basket(r, -0.7, -2.6, 1.1, 0.7, P.WOOD_L)
    # TV on its stand
    shadow(r, 3.2, -2.6, 3.6)
    r.box(1.4, -2.55, 5.0, -1.0, P.WOOD, rx=0.1)
    r.box(1.3, -1.05, 5.1, -0.88, light(P.WOOD, 0.15), rx=0.06)
    r.box(1.6, -2.35, 3.1, -1.25, dark(P.WOOD, 0.35), rx=0.06)
    r.box(3.3, -2.35, 4.8, -1.25, dark(P.WOOD, 0.35), rx=0.06)
    r.box(2.0, -0.88, 4.4, 0.55, "#4b4560", rx=0.12)
    r.box(2.12, -0.75, 4.28, 0.43, r.lin([(0, "#5b6ab0"), (1, "#2d2a3a")]), rx=0.06, stroke=False)
    r.seg(2.4, 0.25, 2.8, -0.15, "#ffffff", sw=6, op=0.3)
    r.box(2.95, -0.98, 3.45, -0.88, P.GREY_D)
    plant(r, 0.9, -1.4, 0.8, P.YELLOW)
    # bookcase
    b0, b1 = 5.6, 7.45
    shadow(r, (b0 + b1) / 2, -2.6, 2.0)
    r.box(b0, -2.55, b1, 1.95, P.WOOD_D, rx=0.08)
    r.box(b0 + 0.12, -2.4, b1 - 0.12, 1.8, dark(P.WOOD_D, 0.35), stroke=False)
    cols = [P.BLUE, P.ORANGE, P.GREEN, P.PINK, P.YELLOW, P.PURPLE, P.RED, P.TEAL]
    for i, yy in enumerate((-2.4, -1.0, 0.35)):
        r.box(b0 + 0.05, yy - 0.12, b1 - 0.05, yy, P.WOOD, rx=0.03)
        x = b0 + 0.2
        k = 0
        while x < b1 - 0.3:
            if i == 2 and 6.15 < x + 0.3 < 6.85:
                x = 6.85
                continue
            h = 0.8 + ((k * 5 + i * 3) % 4) * 0.08
            r.box(x, yy, x + 0.2, yy + h, cols[(k + i * 2) % len(cols)], rx=0.04, sw=3)
            x += 0.22
            k += 1
    r.box(b0 - 0.05, 1.8, b1 + 0.05, 1.98, P.WOOD, rx=0.05)


REGIONS = {
    # open floor: not on the TV cabinet or the bookcase
    "floor": [(-7.2, -3.3, 1.2, -1.75), (1.2, -3.3, 6.2, -2.7)],
    # flat marks stay clear of the furniture's feet
    "front": [(-7.0, -3.05, 6.0, -2.95)],
    "sofa_seat": [(-5.7, -0.85, -2.3, -0.75)],
    "coffee_table": [(-4.5, -1.55, -2.2, -1.5)],
    "tv_stand": [(1.7, -0.65, 4.7, -0.6)],
}

SPECS = {
    "Object1": D("spill", 1.1, 0.85, region="floor", col=P.PURPLE, seed=41),
    "Object2": D("dust", 1.2, 0.75, at=(3.2, 0.85), seed=42),
    "Object6": D("cobweb", 1.1, 1.1, at=(-6.85, 2.8), corner="tl"),
    "Object52": D("crumbs", 1.0, 0.75, region="sofa_seat", col=P.YELLOW, seed=52),
    "Object54": D("footprints", 1.0, 0.65, region="front"),
    "Object55": D("fluff", 1.1, 0.75, region="floor", seed=55),
    "Object12": D("pizzabox", 1.0, 0.95, region="floor"),
    "Object13": D("can", 0.7, 0.8, region="tv_stand", col=P.RED),
    "Object14": D("juicebox", 0.65, 0.8, region="coffee_table", col=P.PURPLE),
    "Object15": D("chips", 0.7, 0.8, region="sofa_seat", col=P.BLUE),
    "Object51": D("wrapper", 0.8, 0.6, region="floor", col=P.PINK),
    "Object53": D("cup_paper", 0.7, 0.8, region="tv_stand", col=P.RED),
    "Object3": D("newspaper", 0.95, 0.75, region="floor"),
    "Object4": D("banana", 0.8, 0.8, region="floor"),
    "Object5": D("apple_core", 0.65, 0.75, region="coffee_table", col=P.LIME),
    "Object7": D("lolly", 0.8, 0.55, region="floor", col=P.PURPLE),
    "Object8": D("paper", 0.7, 0.7, region="floor", col="#fff6c8", seed=48),
    "Object9": D("straw_cup", 0.7, 0.8, region="floor", col=P.RED),
    "Object16_A": M("cushion", "cushion", (0.85, 0.85), (0.85, 0.85), end=(-5.0, -0.5), tilt=35, col=P.YELLOW,
                    pattern=P.ORANGE),
    "Object17_A": M("cushion", "cushion", (0.85, 0.85), (0.85, 0.85), end=(-3.0, -0.5), tilt=-30, col=P.BLUE,
                    pattern=P.SKY),
    "Object18_A": M("remote", "remote", (0.7, 0.7), (0.35, 0.65), end=(-4.0, -1.55), tilt=70),
    "Object19_A": M("book_open", "book_up", (0.95, 0.7), (0.42, 0.85), end=(6.5, 0.82), tilt=-10, col=P.GREEN,
                    pic=P.PINK),
    "Object20_A": M("gamepad", "gamepad", (0.85, 0.65), (0.75, 0.52), end=(4.1, -0.62), tilt=30, col=P.PURPLE),
    "Object56_A": M("magazine", "magazine", (0.8, 0.85), (0.55, 0.7), end=(-0.7, -1.75), region="floor",
                    tilt=-60, col=P.PINK),
    "Object57_A": M("frame_photo", "frame_photo", (0.85, 0.85), (0.6, 0.72), end=(6.5, 2.3), tilt=80, col=P.BLUE),
    "Object58_A": C("lamp", (1.45, 1.55), at=(-6.86, -0.12), pb={"on": True}, col=P.YELLOW),
}
