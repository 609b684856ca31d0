"""Room 8: the attic, the last and biggest room."""

from ..scene import wall, floor, shelf, hook, basket, rug, frame_pic, shadow, plant, X, Y, TOP_Y
from ..layout import D, M, C
from .. import palette as P
from ..svg import light, dark, f

THEME = "attic"
FLOOR_Y = -0.3


def roof_y(x):
    return 5.2 - 0.44 * abs(x)


def draw(r):
    wall(r, "#efcfa6", FLOOR_Y, "planks")
    floor(r, FLOOR_Y, "#e2b882", "boards")
    rug(r, -1.0, -2.5, 4.8, 0.75, "#6f8fe0", "#a9c0f5")
    # sloping roof on both sides, with rafters
    # (up to the picture's top and out to its sides, for tall and wide windows)
    top, side = TOP_Y + 0.1, 12.3
    for sgn in (-1, 1):
        pts = [(0, top), (0, 5.2), (sgn * side, roof_y(side)), (sgn * side, top)]
        r.pts(pts, "#9c6a45")
        for k in range(1, 10):
            x = sgn * k * 1.3
            r.seg(x, roof_y(x), x + sgn * 0.4 * (top - roof_y(x)) / (5.4 - roof_y(x)), top, dark("#9c6a45", 0.2), sw=6)
        r.seg(0, 5.2, sgn * side, roof_y(side), "#7a4e30", sw=14)
    # posts and tie beam
    for x in (-2.8, 2.8):
        r.box(x - 0.14, FLOOR_Y - 0.05, x + 0.14, 3.2, P.WOOD_D, rx=0.04)
    r.box(-4.4, 3.1, 4.4, 3.35, P.WOOD_D, rx=0.05)
    hook(r, -1.5, 3.12, P.GREY)
    hook(r, 2.3, 2.25, P.GOLD)
    # round window frame behind the window item
    r.box(-0.74, 1.16, 0.74, 2.64, r.lin([(0, "#7cc8f2"), (1, "#dff4ff")]), rx=0.08, stroke="#ffffff", sw=4)
    r.disc(-0.3, 2.1, 0.2, "#ffffff", stroke=False)
    r.disc(-0.05, 2.15, 0.24, "#ffffff", stroke=False)
    r.disc(0.22, 2.08, 0.18, "#ffffff", stroke=False)
    r.box(-0.95, 0.98, 0.95, 1.16, P.WOOD, rx=0.05)
    # old armchair
    shadow(r, -6.6, -1.05, 1.9)
    r.box(-7.45, -0.5, -5.75, 0.9, P.PURPLE, rx=0.35)
    r.box(-7.55, -1.0, -5.65, -0.15, dark(P.PURPLE, 0.1), rx=0.2)
    r.box(-7.6, -1.0, -7.2, 0.3, P.PURPLE, rx=0.18)
    r.box(-6.0, -1.0, -5.6, 0.3, P.PURPLE, rx=0.18)
    r.box(-7.2, -0.35, -6.0, -0.1, light(P.PURPLE, 0.2), rx=0.1)
    # side table for the old lamp
    r.box(-2.2, -0.08, -1.0, 0.05, P.WOOD, rx=0.04)
    r.box(-1.68, -1.0, -1.52, -0.08, P.WOOD_D, rx=0.03)
    r.oval(-1.6, -1.0, 0.35, 0.07, P.WOOD_D)
    # bookcase with a gap for the book
    b0, b1 = 2.95, 5.25
    shadow(r, (b0 + b1) / 2, -1.05, 2.5)
    r.box(b0, -1.0, b1, 1.2, P.WOOD_D, rx=0.06)
    r.box(b0 + 0.1, -0.9, b1 - 0.1, 1.05, dark(P.WOOD_D, 0.35), stroke=False)
    r.box(b0 - 0.05, 1.05, b1 + 0.05, 1.22, P.WOOD, rx=0.04)
    cols = [P.GREEN, P.RED, P.YELLOW, P.BLUE, P.ORANGE, P.PURPLE, P.TEAL]
    for i, yy in enumerate((-0.9, 0.05)):
        r.box(b0 + 0.05, yy - 0.1, b1 - 0.05, yy, P.WOOD, rx=0.03)
        x = b0 + 0.15
        k = 0
        while x < b1 - 0.25:
            if i == 1 and 3.05 < x + 0.3 < 3.8:
                x = 3.75
                continue
            h = 0.7 + ((k * 3 + i) % 3) * 0.08
            r.box(x, yy, x + 0.2, yy + h, cols[(k + i * 2) % len(cols)], rx=0.04, sw=3)
            x += 0.22
            k += 1
    # boxes stacked on the right
    for x0, y0, w, h, c in ((5.75, -1.0, 1.7, 0.85, "#d4a66a"), (5.95, -0.15, 1.3, 0.7, "#c99a5e")):
        r.box(x0, y0, x0 + w, y0 + h, c, rx=0.05)
        r.box(x0 + w / 2 - 0.12, y0, x0 + w / 2 + 0.12, y0 + h, light(P.YELLOW, 0.3), stroke=False, op=0.8)
    shadow(r, 6.6, -1.05, 1.9)


REGIONS = {
    "floor": [(-7.2, -3.3, 6.2, -1.25)],
    "wall": [(-5.4, 0.4, -4.8, 1.0), (1.9, -0.1, 2.3, 0.4)],
}

SPECS = {
    "Object1": D("sawdust", 0.84, 0.67, region="floor", seed=81),
    "Object2": D("footprints", 0.84, 0.78, region="floor"),
    "Object3": D("mud", 0.84, 0.62, region="floor", seed=83),
    "Object4": D("leaves", 0.84, 0.67, region="floor", seed=84),
    "Object5": D("cobweb", 1.0, 1.0, at=(-3.4, 2.6), corner="tr"),
    "Object7": D("pawprints", 0.84, 0.73, region="floor"),
    "Object8": D("sand", 0.84, 0.62, region="floor", seed=88),
    "Object9": D("crumbs", 0.84, 0.67, region="floor", seed=89),
    "Object10": D("cobweb", 1.0, 1.0, at=(3.4, 2.6), corner="tl"),
    "Object11": D("confetti", 0.84, 0.67, region="floor", seed=811),
    "Object12": D("sawdust", 0.84, 0.67, region="floor", seed=812, col="#f5c27a"),
    "Object13": D("splat", 0.7, 0.7, region="wall", col=P.GREEN, seed=813),
    "Object14": D("spill", 0.90, 0.67, region="floor", col=P.PURPLE, seed=814),
    "Object15": D("mud", 0.84, 0.62, region="floor", seed=815, col="#7a5236"),
    "Object27": D("footprints", 0.84, 0.78, region="floor", col="#6d4a30"),
    "Object28": D("splat", 0.84, 0.78, region="floor", col=P.SKY, seed=828),
    "Object16": D("paper", 0.67, 0.67, region="floor", seed=816),
    "Object17": D("newspaper", 0.78, 0.62, region="floor"),
    "Object19": D("cardbox", 0.78, 0.67, region="floor"),
    "Object20": D("can", 0.56, 0.67, region="floor", col=P.BLUE),
    "Object21": D("bottle", 0.50, 0.73, region="floor", col="#bfe8ff"),
    "Object22": D("wrapper", 0.67, 0.47, region="floor", col=P.YELLOW),
    "Object23": D("banana", 0.67, 0.67, region="floor"),
    "Object24": D("tin", 0.62, 0.56, region="floor", label=P.RED),
    "Object25": D("bag", 0.69, 0.65, region="floor"),
    "Object26": D("broken_toy", 0.73, 0.62, region="floor", col=P.ORANGE),
    "Object29": D("tissue", 0.62, 0.56, region="floor", seed=829),
    "Object30": D("fishbone", 0.73, 0.50, region="floor"),
    "Object31_A": C("trunk", (2.0, 1.5), at=(-4.35, -0.35), pb={"closed": True}),
    "Object32_A": C("window_open", (1.85, 1.85), at=(0.0, 1.9), pb={"closed": True}),
    "Object33_A": M("book_open", "book_up", (0.75, 0.55), (0.4, 0.8), end=(3.42, 0.52), tilt=10, col=P.NAVY,
                    pic=P.GOLD),
    "Object34_A": M("teddy", "teddy", (0.8, 0.8), (0.85, 0.85), end=(-6.6, 0.35), tilt=80, col="#c98a5a"),
    "Object35_A": M("lantern", "lantern", (0.7, 0.75), (0.5, 0.75), end=(-1.5, 2.6), tilt=-75, col=P.RED),
    "Object36_A": M("globe", "globe", (0.7, 0.8), (0.6, 0.8), end=(4.5, 1.7), tilt=60),
    "Object38_A": M("suitcase", "suitcase", (0.85, 0.7), (0.85, 0.68), end=(6.6, 1.0), tilt=-20, col=P.TEAL),
    "Object39_A": C("picture", (1.3, 1.0), at=(-3.9, 1.55), pb={"straight": True}, col=P.GOLD, sky=P.LILAC),
    "Object40_A": C("lamp", (0.8, 1.25), at=(-1.6, 0.62), pb={"on": True}, col=P.ORANGE),
    "Object41_A": C("box_flaps", (1.4, 1.2), at=(4.05, -1.6), col="#b07a42", pb={"closed": True}),
    "Object42_A": M("hat", "hat", (0.75, 0.55), (0.8, 0.56), end=(2.3, 1.8), tilt=30, col=P.PURPLE, band=P.PINK),
    "Object43_A": C("rocking_horse", (1.6, 1.4), at=(0.9, -0.35), pb={"upright": True}),
}
