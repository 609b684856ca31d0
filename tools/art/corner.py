"""The grown-ups' corner: the settings button, the picture switches of its
pop-up, the ring round the chosen one, and the timer's face while the clock
is off (a sun)."""

import math

from .svg import Svg, ol, light, f
from . import palette as P
from . import ui


def icon_gear(s, cx, cy, r):
    teeth, ro, ri = 8, r * 0.62, r * 0.46
    pts = []
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4)
        rad = ro if k % 4 in (1, 2) else ri
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    s.poly(pts, fill=ui.ICON, stroke=ui.ICON_OL, sw=ui._ic(s, r))
    s.circle(cx, cy, r * 0.2, fill=P.GREY_D, stroke=ui.ICON_OL, sw=ui._ic(s, r))


def _sun(s, cx, cy, r, rays=True):
    if rays:
        for k in range(10):
            a = 2 * math.pi * k / 10
            s.line(cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a),
                   cx + r * 0.92 * math.cos(a), cy + r * 0.92 * math.sin(a), stroke=P.ORANGE, sw=max(3, r * 0.13))
    s.circle(cx, cy, r * 0.5, fill=P.YELLOW, stroke=ol(P.YELLOW), sw=max(2.5, r * 0.06))
    # a friendly face
    s.circle(cx - r * 0.17, cy - r * 0.08, r * 0.055, fill=ui.ICON_OL, stroke=False)
    s.circle(cx + r * 0.17, cy - r * 0.08, r * 0.055, fill=ui.ICON_OL, stroke=False)
    s.path("M%s %s Q%s %s %s %s" % (f(cx - r * 0.2), f(cy + r * 0.12), f(cx), f(cy + r * 0.32), f(cx + r * 0.2),
                                    f(cy + r * 0.12)), fill=None, stroke=ui.ICON_OL, sw=max(2.5, r * 0.05))


def icon_clock(s, cx, cy, r):
    k = r * 0.62
    s.circle(cx, cy, k, fill=ui.ICON, stroke=ui.ICON_OL, sw=ui._ic(s, r))
    s.line(cx, cy, cx, cy - k * 0.62, stroke=ui.ICON_OL, sw=ui._ic(s, r) * 1.3)
    s.line(cx, cy, cx + k * 0.45, cy + k * 0.1, stroke=ui.ICON_OL, sw=ui._ic(s, r) * 1.3)
    s.circle(cx, cy, k * 0.08, fill=ui.ICON_OL, stroke=False)


def icon_snail(s, cx, cy, r):
    """Slow and steady: more time."""
    sw = ui._ic(s, r)
    body = P.SKIN
    s.rect(cx - r * 0.7, cy + r * 0.18, r * 1.35, r * 0.3, rx=r * 0.15, fill=body, stroke=ui.ICON_OL, sw=sw)
    s.line(cx + r * 0.45, cy + r * 0.2, cx + r * 0.55, cy - r * 0.25, stroke=ui.ICON_OL, sw=sw)
    s.line(cx + r * 0.58, cy + r * 0.2, cx + r * 0.75, cy - r * 0.18, stroke=ui.ICON_OL, sw=sw)
    s.circle(cx + r * 0.55, cy - r * 0.27, r * 0.06, fill=ui.ICON_OL, stroke=False)
    s.circle(cx + r * 0.75, cy - r * 0.2, r * 0.06, fill=ui.ICON_OL, stroke=False)
    s.circle(cx - r * 0.12, cy - r * 0.05, r * 0.42, fill=P.ORANGE, stroke=ui.ICON_OL, sw=sw)
    s.path("M%s %s A%s %s 0 1 1 %s %s A%s %s 0 1 1 %s %s" % (
        f(cx - r * 0.12), f(cy - r * 0.05), f(r * 0.14), f(r * 0.14), f(cx + r * 0.14), f(cy - r * 0.05),
        f(r * 0.26), f(r * 0.26), f(cx - r * 0.38), f(cy - r * 0.05)), fill=None, stroke=ui.ICON_OL, sw=sw)


def icon_sun(s, cx, cy, r):
    _sun(s, cx, cy, r * 0.95)


def _face(s, cx, cy, r, talking):
    sw = ui._ic(s, r)
    hx = cx - r * 0.2
    s.circle(hx, cy, r * 0.5, fill=P.SKIN, stroke=ui.ICON_OL, sw=sw)
    s.circle(hx - r * 0.17, cy - r * 0.12, r * 0.06, fill=ui.ICON_OL, stroke=False)
    s.circle(hx + r * 0.17, cy - r * 0.12, r * 0.06, fill=ui.ICON_OL, stroke=False)
    if talking:
        s.ellipse(hx, cy + r * 0.2, r * 0.16, r * 0.12, fill=P.RED, stroke=ui.ICON_OL, sw=sw * 0.8)
        for rr in (0.25, 0.45):
            s.path("M%s %s A%s %s 0 0 1 %s %s" % (f(cx + r * 0.42), f(cy - rr * r), f(rr * r), f(rr * r),
                                                  f(cx + r * 0.42), f(cy + rr * r)),
                   fill=None, stroke=ui.ICON, sw=sw * 1.5)
    else:
        s.line(hx - r * 0.14, cy + r * 0.22, hx + r * 0.14, cy + r * 0.22, stroke=ui.ICON_OL, sw=sw * 1.2)
        ui._cross(s, cx + r * 0.55, cy, r * 0.18, r)


def icon_ball(s, cx, cy, r, bouncing):
    sw = ui._ic(s, r)
    if bouncing:
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s" % (
            f(cx - r * 0.75), f(cy + r * 0.35), f(cx - r * 0.5), f(cy - r * 0.7), f(cx - r * 0.2), f(cy + r * 0.35),
            f(cx + r * 0.05), f(cy - r * 0.35), f(cx + r * 0.25), f(cy + r * 0.1)),
            fill=None, stroke=ui.ICON, sw=sw * 1.2)
        s.circle(cx + r * 0.38, cy - r * 0.12, r * 0.26, fill=P.RED, stroke=ui.ICON_OL, sw=sw)
    else:
        s.line(cx - r * 0.65, cy + r * 0.42, cx + r * 0.65, cy + r * 0.42, stroke=ui.ICON, sw=sw * 1.4)
        s.circle(cx, cy + r * 0.14, r * 0.26, fill=P.RED, stroke=ui.ICON_OL, sw=sw)


def icon_screen(s, cx, cy, r, tray_right):
    """A small screen: the three tools in one bottom corner, the trash in the other."""
    sw = ui._ic(s, r)
    w, h = r * 1.3, r * 0.9
    s.rect(cx - w / 2, cy - h / 2, w, h, rx=r * 0.12, fill=P.CREAM, stroke=ui.ICON_OL, sw=sw)
    side = 1 if tray_right else -1
    for k in range(3):
        x = cx + side * (w / 2 - r * 0.17 - k * r * 0.27)
        s.circle(x, cy + h / 2 - r * 0.18, r * 0.11, fill=(P.RED, P.PINK, P.YELLOW)[k], stroke=ui.ICON_OL, sw=sw * 0.6)
    bx = cx - side * (w / 2 - r * 0.2)
    s.rect(bx - r * 0.1, cy + h / 2 - r * 0.36, r * 0.2, r * 0.28, rx=r * 0.04, fill=P.GREEN, stroke=ui.ICON_OL,
           sw=sw * 0.6)


def ring():
    """Round the chosen switch."""
    s = Svg(160, 160)
    s.circle(80, 80, 72, fill=None, stroke="#ffffff", sw=12)
    s.circle(80, 80, 72, fill=None, stroke=P.YELLOW, sw=7)
    return s


def timer_off():
    """The timer's panel while the clock is off: a sun, no digits."""
    w, h = 260, 90
    col = P.PURPLE
    s = Svg(w, h)
    s.rect(4, 8, w - 8, h - 10, rx=(h - 10) / 2, fill="#000000", stroke=False, op=0.15)
    s.rect(4, 4, w - 8, h - 12, rx=(h - 12) / 2, fill=s.lin([(0, light(col, 0.25)), (1, col)]), stroke=ol(col), sw=4)
    s.rect(16, 10, w - 32, (h - 12) * 0.3, rx=(h - 12) * 0.15, fill="#ffffff", stroke=False, op=0.3)
    s.rect(24, 13, w - 48, h - 30, rx=(h - 30) / 2, fill="#fffaf0", stroke=ol(col), sw=3)
    _sun(s, w / 2, 4 + (h - 12) / 2, (h - 30) / 2 + 6)
    return s


SWITCHES = {
    "time_designed": (P.BLUE, icon_clock),
    "time_relaxed": (P.GREEN, icon_snail),
    "time_off": (P.SKY, icon_sun),
    "voice_on": (P.TEAL, lambda s, x, y, r: _face(s, x, y, r, True)),
    "voice_off": ("#9aa0ae", lambda s, x, y, r: _face(s, x, y, r, False)),
    "motion_full": (P.PINK, lambda s, x, y, r: icon_ball(s, x, y, r, True)),
    "motion_calm": (P.LILAC, lambda s, x, y, r: icon_ball(s, x, y, r, False)),
    "hand_left": (P.ORANGE, lambda s, x, y, r: icon_screen(s, x, y, r, False)),
    "hand_right": (P.ORANGE, lambda s, x, y, r: icon_screen(s, x, y, r, True)),
}


def write_all(put):
    put("ui/btn_settings.svg", ui.round_button(100, P.NAVY, icon_gear))
    for name, (col, icon) in SWITCHES.items():
        put("ui/switch_%s.svg" % name, ui.round_button(140, col, icon))
    put("ui/switch_ring.svg", ring())
    put("ui/panel_timer_off.svg", timer_off())
