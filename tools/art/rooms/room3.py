"""Room 3: the bathroom."""

from ..scene import wall, floor, shelf, hook, basket, lamp_ceiling, shadow, plant, X, Y
from ..layout import D, M, C
from .. import palette as P
from ..svg import light, dark, f

THEME = "bathroom"
FLOOR_Y = -1.6


def draw(r):
    wall(r, "#c9f0ea", FLOOR_Y, "tiles")
    r.box(-12.2, -1.6, 12.2, 0.0, "#a8e3da", stroke=False, op=0.5)
    floor(r, FLOOR_Y, "#f7c9d9", "tiles", "#fff0f5")
    # bath tub with a caddy shelf above
    shadow(r, -5.3, -2.6, 4.6)
    r.box(-7.6, -2.55, -3.05, -0.55, "#ffffff", rx=0.35)
    r.box(-7.45, -0.75, -3.2, -0.55, light(P.SKY, 0.5), rx=0.1, stroke=False)
    r.box(-7.7, -0.62, -2.95, -0.45, "#f4f7fb", rx=0.08)
    for x in (-7.1, -3.55):
        r.box(x - 0.2, -2.75, x + 0.2, -2.45, P.GOLD, rx=0.1)
    for x in range(0, 8):
        r.disc(-7.2 + x * 0.55, -1.55 + (x % 2) * 0.4, 0.12, P.SKY, stroke=False)
    r.seg(-7.3, 2.0, -7.3, 2.9, P.GREY, sw=6)
    r.oval(-7.1, 2.9, 0.35, 0.12, P.GREY_L)
    shelf(r, -7.3, -4.3, 0.85, "#ffffff")
    # hooks for a towel
    r.box(-2.9, 1.55, -2.3, 1.7, P.WOOD, rx=0.05)
    hook(r, -2.6, 1.6)
    # mirror and sink
    r.box(-1.1, 0.9, 1.1, 2.9, "#ffffff", rx=1.0)
    r.box(-0.95, 1.05, 0.95, 2.75, r.lin([(0, "#e7f8ff"), (1, "#b9e4f7")]), rx=0.9, sw=3)
    r.seg(-0.5, 2.3, -0.1, 2.6, "#ffffff", sw=8)
    r.box(-1.6, -2.55, 1.6, -0.5, P.PURPLE, rx=0.1)
    r.box(-1.45, -2.4, -0.05, -0.7, light(P.PURPLE, 0.2), rx=0.08, sw=3)
    r.box(0.05, -2.4, 1.45, -0.7, light(P.PURPLE, 0.2), rx=0.08, sw=3)
    r.disc(-0.2, -1.5, 0.06, P.GOLD)
    r.disc(0.2, -1.5, 0.06, P.GOLD)
    r.box(-1.7, -0.55, 1.7, -0.38, "#ffffff", rx=0.08)
    r.oval(0, -0.42, 0.7, 0.08, "#cfe6f5", stroke=False)
    r.box(-0.08, -0.4, 0.08, 0.0, P.GREY_L, rx=0.04)
    r.box(-0.08, -0.1, 0.35, 0.02, P.GREY_L, rx=0.04)
    r.oval(1.0, -0.33, 0.45, 0.06, P.SKY)
    # toilet: tank and base behind the seat item
    shadow(r, 3.0, -2.6, 1.4)
    r.box(2.35, -0.35, 3.65, 0.75, "#ffffff", rx=0.15)
    r.box(2.25, 0.65, 3.75, 0.85, "#f4f7fb", rx=0.08)
    r.box(3.2, 0.45, 3.5, 0.55, P.GREY_L, rx=0.04)
    r.pts([(2.55, -1.7), (3.45, -1.7), (3.3, -2.55), (2.7, -2.55)], "#ffffff")
    r.box(2.6, -1.3, 3.4, -0.3, "#ffffff", rx=0.1)
    r.path("M%s %s Q%s %s %s %s Z" % (f(X(2.35)), f(Y(-0.95)), f(X(3.0)), f(Y(-2.1)), f(X(3.65)), f(Y(-0.95))),
           fill="#ffffff")
    # toilet roll holder
    r.box(4.0, 0.35, 4.6, 0.45, P.GREY_L, rx=0.04)
    r.seg(4.3, 0.45, 4.3, 0.55, P.GREY, sw=6)
    # shelf and towel rail on the right
    shelf(r, 4.8, 7.3, 1.55, "#ffffff")
    plant(r, 6.8, 1.55, 0.5, P.PINK)
    r.box(5.7, 0.85, 7.1, 0.97, P.GREY_L, rx=0.06)
    for x in (5.75, 7.05):
        r.box(x - 0.06, 0.8, x + 0.06, 1.08, P.GREY, rx=0.03)
    # laundry basket and bath mat
    basket(r, 5.6, -2.6, 1.3, 0.9, P.WOOD_L)
    r.box(-3.0, -3.05, -1.0, -2.45, P.MINT, rx=0.25)
    r.box(-2.85, -2.95, -1.15, -2.55, None, rx=0.2, stroke="#ffffff", sw=4)
    lamp_ceiling(r, 1.9, P.YELLOW, 3.3)


REGIONS = {
    "floor": [(-7.2, -3.3, 5.0, -1.9)],
    "bath_rim": [(-7.2, -0.25, -3.5, -0.2)],
    "bath_front": [(-6.8, -1.9, -3.9, -1.1)],
    "sink_top": [(-1.5, -0.2, 1.5, -0.15)],
    "tank": [(2.6, 0.97, 3.4, 1.0)],
    "mirror": [(-0.6, 1.5, 0.6, 2.3)],
    "wall": [(0.8, -0.3, 2.0, 0.8)],
}

SPECS = {
    "Object1": D("smear", 1.0, 0.7, region="mirror", col="#ffffff", col2=P.MINT),
    "Object2": D("puddle", 1.2, 0.8, region="floor", seed=2),
    "Object3": D("spill", 1.1, 0.85, region="bath_front", col=P.PINK, seed=33),
    "Object5": D("footprints", 1.1, 1.0, region="floor"),
    "Object6": D("dust", 1.1, 0.75, at=(5.6, 1.95), seed=66),
    "Object7": D("sand", 1.1, 0.8, region="floor"),
    "Object8": D("pawprints", 1.1, 0.95, region="floor"),
    "Object9": D("mud", 1.1, 0.8, region="bath_front", seed=9),
    "Object12": D("cobweb", 1.1, 1.1, at=(6.85, 2.8), corner="tr"),
    "Object10": D("tissue", 0.75, 0.7, region="floor", col="#5cc9a7"),
    "Object11": D("bottle", 0.8, 0.8, region="floor", col="#c9f0a0", label=P.PINK),
    "Object16_A": M("towel_messy", "towel_hung", (1.0, 0.85), (0.7, 0.95), end=(-2.6, 1.05), col=P.ORANGE),
    "Object17_A": M("towel_messy", "towel_hung", (1.0, 0.85), (0.75, 1.0), end=(6.4, 0.4), col=P.BLUE),
    "Object18_A": M("toothbrush", "toothbrush_cup", (0.9, 0.55), (0.5, 0.75), end=(-1.15, 0.05), tilt=20,
                    region="tank", col=P.RED, cup=P.MINT),
    "Object19_A": M("bottle_shampoo", "bottle_shampoo", (0.8, 0.8), (0.5, 0.85), end=(-6.6, 1.36), tilt=-80,
                    col=P.PURPLE),
    "Object20_A": M("duck", "duck", (0.8, 0.8), (0.75, 0.75), end=(-6.4, -0.07), tilt=-60),
    "Object21_A": M("soap", "soap", (0.75, 0.5), (0.75, 0.45), end=(1.0, -0.15), region="bath_rim", tilt=-25, pb={"dish": True},
                    col=P.PINK),
    "Object22_A": M("comb", "comb", (1.0, 0.5), (0.9, 0.45), end=(5.3, 1.77), region="sink_top", tilt=-30, col=P.YELLOW),
    "Object23_A": M("boat", "boat", (0.85, 0.85), (0.75, 0.75), end=(-4.9, -0.1), tilt=70, col=P.RED),
    "Object24_A": M("toiletroll", "toiletroll", (0.75, 0.85), (0.55, 0.65), end=(4.3, 0.12), tilt=-70,
                    col=P.TEAL, pb={"unrolled": False}, unrolled=True),
    "Object25_A": M("slippers", "slippers", (0.9, 0.9), (0.8, 0.8), end=(-2.0, -2.3), pb={"messy": False},
                    messy=True, col=P.LILAC),
    "Object26_A": M("socks_messy", "socks", (0.9, 0.9), (0.7, 0.7), end=(5.6, -1.5), region="bath_rim", col=P.RED),
    "Object28_A": C("toilet_lid", (1.3, 1.6), at=(3.0, -0.95), pb={"down": True}),
    "Object29_A": M("bottle_shampoo", "bottle_shampoo", (0.8, 0.8), (0.5, 0.85), end=(-5.0, 1.36), region="sink_top", tilt=75,
                    col=P.TEAL, cap=P.YELLOW),
}
