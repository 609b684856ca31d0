"""Room 7: the laundry room."""

from ..scene import wall, floor, shelf, hook, basket, lamp_ceiling, shadow, plant, X, Y
from ..layout import D, M, C
from .. import palette as P
from ..svg import light, dark, f

THEME = "laundry room"
FLOOR_Y = -0.9


def draw(r):
    wall(r, "#cfe3ff", FLOOR_Y, "stripes", "#e2eeff")
    floor(r, FLOOR_Y, "#c7b8e8", "tiles", "#ddd2f5")
    lamp_ceiling(r, 0.9, P.YELLOW, 3.25)
    # washing machine
    shadow(r, -5.9, -2.55, 2.2)
    r.box(-6.9, -2.5, -4.9, -0.3, "#f4f7fb", rx=0.15)
    r.box(-6.9, -0.75, -4.9, -0.3, "#e3e8f2", rx=0.12)
    r.disc(-6.5, -0.52, 0.1, P.RED)
    r.disc(-6.15, -0.52, 0.07, P.GREEN)
    r.box(-5.6, -0.62, -5.1, -0.42, P.SKY, rx=0.05, sw=3)
    r.disc(-5.9, -1.45, 0.58, P.GREY_L)
    basket(r, -5.9, -0.3, 1.0, 0.45, P.WOOD_L)
    # open shelf unit
    shadow(r, -2.9, -2.55, 3.2)
    r.box(-4.45, -2.5, -1.35, 2.45, P.WOOD, rx=0.08)
    r.box(-4.3, -2.35, -1.5, 2.3, dark(P.WOOD, 0.35), stroke=False)
    for yy in (-1.2, 0.2, 1.6):
        r.box(-4.4, yy - 0.12, -1.4, yy, P.WOOD_L, rx=0.03)
    r.box(-4.4, -2.5, -1.4, -2.3, P.WOOD_L, rx=0.03)
    for x, c in ((-4.0, P.PINK), (-3.5, P.MINT), (-2.4, P.YELLOW), (-1.9, P.SKY)):
        r.box(x - 0.2, -2.3, x + 0.2, -1.5, c, rx=0.08, sw=3)
    # clothes rail with hangers' bar
    r.seg(-0.9, 2.45, 3.3, 2.45, P.GREY_D, sw=9)
    for x in (-0.9, 3.3):
        r.box(x - 0.07, 2.35, x + 0.07, 2.9, P.GREY, rx=0.03)
    # ironing board
    r.seg(0.3, -2.5, 2.4, -0.7, P.GREY_D, sw=7)
    r.seg(2.4, -2.5, 0.3, -0.7, P.GREY_D, sw=7)
    r.box(-0.4, -0.72, 3.2, -0.55, P.PINK, rx=0.08)
    r.path("M%s %s Q%s %s %s %s" % (f(X(3.2)), f(Y(-0.72)), f(X(3.55)), f(Y(-0.63)), f(X(3.2)), f(Y(-0.55))),
           fill=P.PINK)
    # utility sink cabinet
    shadow(r, 4.6, -2.55, 2.2)
    r.box(3.6, -2.5, 5.6, -0.65, P.MINT, rx=0.08)
    r.box(3.75, -2.35, 5.45, -0.85, light(P.MINT, 0.2), rx=0.06, sw=3)
    r.box(3.5, -0.7, 5.7, -0.52, "#ffffff", rx=0.06)
    r.oval(4.6, -0.56, 0.6, 0.06, "#cfe6f5", stroke=False)
    # hooks and towel rail on the right
    r.box(6.0, 2.35, 7.0, 2.5, P.WOOD, rx=0.05)
    hook(r, 6.4, 2.4)
    r.box(6.2, 0.95, 7.0, 1.1, P.WOOD, rx=0.05)
    hook(r, 6.6, 1.0)
    r.box(5.95, -0.3, 7.25, -0.18, P.GREY_L, rx=0.06)
    plant(r, -7.2, -0.9, 0.55, P.YELLOW)


REGIONS = {
    "floor": [(-7.2, -3.3, 6.2, -1.35)],
    "machine": [(-6.7, 0.5, -6.2, 0.6)],
    "wall": [(-1.2, 0.2, -0.8, 0.8), (5.3, 0.2, 5.6, 0.8), (-7.3, 1.0, -6.6, 1.8)],
    "board": [(-0.1, -0.25, 1.6, -0.2)],
    "unit_top": [(-3.0, 2.7, -2.9, 2.75)],
}

SPECS = {
    "Object1": D("mud", 0.95, 0.7, region="floor", seed=71),
    "Object2": D("footprints", 0.95, 0.9, region="floor"),
    "Object7": D("sand", 0.9, 0.7, region="floor", seed=77),
    "Object9": D("pawprints", 0.9, 0.8, region="floor"),
    "Object10": D("crumbs", 0.9, 0.7, region="floor", seed=710),
    "Object17": D("leaves", 0.9, 0.75, region="floor", seed=717),
    "Object3": D("cobweb", 1.05, 1.05, at=(-6.9, 2.8), corner="tl"),
    "Object4": D("cobweb", 1.05, 1.05, at=(6.9, 2.8), corner="tr"),
    "Object5": D("dust", 1.0, 0.6, region="unit_top", seed=75),
    "Object50": D("fluff", 0.9, 0.65, region="floor", seed=750),
    "Object8": D("fluff", 0.85, 0.6, region="floor", seed=78, col="#c4bdd0"),
    "Object18": D("dust", 0.95, 0.6, at=(4.6, 0.9), seed=718),
    "Object12": D("spill", 0.95, 0.7, region="floor", col=P.BLUE, seed=712),
    "Object13": D("puddle", 1.0, 0.65, region="floor", seed=713),
    "Object14": D("splat", 0.8, 0.8, region="wall", col=P.PURPLE, seed=714),
    "Object19": D("smear", 0.85, 0.6, region="floor", col="#ffffff", col2=P.BLUE),
    "Object15": D("bottle", 0.55, 0.75, region="floor", col="#ffe08a", label=P.BLUE),
    "Object16": D("tissue", 0.6, 0.55, region="floor", seed=716),
    "Object51": D("cardbox", 0.75, 0.65, region="floor"),
    "Object20_A": M("shirt_messy", "shirt_folded", (0.9, 0.9), (0.85, 0.65), end=(-3.65, 0.5), col=P.TEAL,
                    stripe="#ffffff"),
    "Object22_A": M("shirt_messy", "shirt_hanger", (0.9, 0.9), (0.85, 0.9), end=(-0.3, 2.05), col=P.RED,
                    stripe=P.YELLOW),
    "Object24_A": M("socks_messy", "socks", (0.8, 0.8), (0.6, 0.6), end=(-5.9, 0.1), col=P.GREEN,
                    stripe=P.YELLOW),
    "Object25_A": M("pants_messy", "pants_folded", (0.9, 0.9), (0.8, 0.55), end=(-2.15, 0.45), col=P.NAVY),
    "Object26_A": M("dress_messy", "dress_hanger", (0.9, 0.9), (0.85, 0.9), end=(1.1, 2.05), col=P.LILAC),
    "Object27_A": M("towel_messy", "towel_folded", (0.9, 0.75), (0.8, 0.55), end=(-3.65, -0.9), col=P.BLUE),
    "Object28_A": M("hoodie_messy", "shirt_hanger", (0.9, 0.9), (0.85, 0.9), end=(2.5, 2.05), col=P.PURPLE),
    "Object29_A": M("detergent", "detergent", (0.75, 0.8), (0.55, 0.8), end=(-3.65, 1.95), tilt=-80, col=P.BLUE),
    "Object30_A": M("iron", "iron", (0.85, 0.65), (0.8, 0.55), end=(2.4, -0.28), tilt=60, col=P.TEAL),
    "Object31_A": M("pegs", "pegs", (0.8, 0.7), (0.7, 0.6), end=(-2.15, 1.9), tilt=-40, col=P.PINK),
    "Object32_A": M("scarf", "scarf_hung", (0.85, 0.85), (0.6, 0.85), end=(6.4, 1.85), col=P.RED),
    "Object33_A": M("socks_messy", "socks", (0.75, 0.75), (0.85, 0.85), end=(-2.15, -0.85), col=P.PINK,
                    stripe="#ffffff"),
    "Object34_A": M("hat", "hat", (0.95, 0.75), (1.0, 0.75), end=(6.6, 0.5), tilt=-35, col=P.BLUE, band=P.YELLOW),
    "Object42_A": M("towel_messy", "towel_hung", (0.9, 0.75), (0.65, 0.85), end=(6.6, -0.88), col=P.GREEN),
    "Object23_A": C("washer_door", (1.8, 1.3), at=(-5.9, -1.45), pb={"closed": True}),
    "Object40_A": C("cupboard", (2.3, 1.8), at=(4.6, 2.2), pb={"closed": True}, col=P.PURPLE),
    "Object41_A": C("tap", (1.0, 1.15), at=(4.6, -0.05), pb={"off": True}),
}
