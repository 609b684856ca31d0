"""Small SVG writer limited to what the game's SVG reader draws.

Only path, rect, circle, ellipse, line, polyline, polygon and linear/radial
gradients in <defs>; no text, use, clip paths, masks, filters or CSS.
"""

import math
import os
import random
import re

INK = "#3b2a4a"  # outline base: dark plum, mixed into each fill


def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in t)


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return hexc(tuple(ra[i] + (rb[i] - ra[i]) * t for i in range(3)))


def dark(c, t=0.25):
    return mix(c, "#1a1020", t)


def light(c, t=0.35):
    return mix(c, "#ffffff", t)


def ol(c):
    """Soft outline: the fill pulled towards the ink colour."""
    return mix(c, INK, 0.68)


def f(v):
    """A number to a tenth, as short as it goes (12, 0.5 as .5, -0.5 as -.5)."""
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        return "0"
    if s.startswith("0."):
        return s[1:]
    if s.startswith("-0."):
        return "-" + s[2:]
    return s


def g5(v):
    s = "%.5g" % v
    return "0" if s == "-0" else s


class BoxGradient(str):
    """A gradient laid across the box of each shape it fills (the bounding-box
    form); a str so that paint code can pass it on like a colour."""

    def __new__(cls, tag, geo, stops):
        o = str.__new__(cls, "url(#box)")
        o.tag, o.geo, o.stops = tag, geo, stops
        return o


_NUM = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def _attrs(geo):
    return dict(re.findall(r'([\w-]+)="([^"]*)"', geo))


def _nums(text):
    return [float(v) for v in _NUM.findall(text)]


def path_points(d):
    """Points on the outline of path data: every end point, and curves and arcs
    sampled finely enough for their box."""
    toks = re.findall(r"[A-Za-z]|" + _NUM.pattern, d)
    pts, i, cmd = [], 0, None
    x = y = sx = sy = 0.0
    cx2 = cy2 = None  # last control point, for S and T
    steps = 24

    def take(n):
        nonlocal i
        v = [float(t) for t in toks[i:i + n]]
        i += n
        return v

    while i < len(toks):
        if toks[i].isalpha():
            cmd = toks[i]
            i += 1
            if cmd in "Zz":
                x, y = sx, sy
                cx2 = None
                continue
        rel = cmd.islower()
        c = cmd.upper()
        ox, oy = (x, y) if rel else (0.0, 0.0)
        if c == "M" or c == "L" or c == "T":
            px, py = take(2)
            nx, ny = ox + px, oy + py
            if c == "T":
                qx, qy = (2 * x - cx2[0], 2 * y - cx2[1]) if cx2 else (x, y)
                for k in range(1, steps + 1):
                    t = k / steps
                    pts.append(((1 - t) ** 2 * x + 2 * (1 - t) * t * qx + t * t * nx,
                                (1 - t) ** 2 * y + 2 * (1 - t) * t * qy + t * t * ny))
                cx2 = (qx, qy)
            else:
                cx2 = None
            if c == "M":
                sx, sy = nx, ny
                cmd = "l" if rel else "L"
            x, y = nx, ny
            pts.append((x, y))
        elif c == "H":
            x = (x if rel else 0.0) + take(1)[0]
            pts.append((x, y))
            cx2 = None
        elif c == "V":
            y = (y if rel else 0.0) + take(1)[0]
            pts.append((x, y))
            cx2 = None
        elif c in "CS":
            if c == "C":
                a = take(6)
                p1 = (ox + a[0], oy + a[1])
                p2, p3 = (ox + a[2], oy + a[3]), (ox + a[4], oy + a[5])
            else:
                a = take(4)
                p1 = (2 * x - cx2[0], 2 * y - cx2[1]) if cx2 else (x, y)
                p2, p3 = (ox + a[0], oy + a[1]), (ox + a[2], oy + a[3])
            for k in range(1, steps + 1):
                t = k / steps
                u = 1 - t
                pts.append((u ** 3 * x + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                            u ** 3 * y + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
            x, y = p3
            cx2 = p2
        elif c == "Q":
            a = take(4)
            q, p3 = (ox + a[0], oy + a[1]), (ox + a[2], oy + a[3])
            for k in range(1, steps + 1):
                t = k / steps
                pts.append(((1 - t) ** 2 * x + 2 * (1 - t) * t * q[0] + t * t * p3[0],
                            (1 - t) ** 2 * y + 2 * (1 - t) * t * q[1] + t * t * p3[1]))
            x, y = p3
            cx2 = q
        elif c == "A":
            rx, ry, rot, large, sweep, px, py = take(7)
            nx, ny = ox + px, oy + py
            pts += arc_points(x, y, rx, ry, rot, large, sweep, nx, ny, steps)
            x, y = nx, ny
            cx2 = None
        else:
            raise ValueError("path command %r" % cmd)
    return pts


def arc_points(x1, y1, rx, ry, rot, large, sweep, x2, y2, steps):
    """Points along an SVG arc (the end point form), by its centre form."""
    rx, ry = abs(rx), abs(ry)
    if rx == 0 or ry == 0 or (x1 == x2 and y1 == y2):
        return [(x2, y2)]
    phi = math.radians(rot)
    cp, sp = math.cos(phi), math.sin(phi)
    dx, dy = (x1 - x2) / 2, (y1 - y2) / 2
    x1p, y1p = cp * dx + sp * dy, -sp * dx + cp * dy
    lam = (x1p / rx) ** 2 + (y1p / ry) ** 2
    if lam > 1:
        rx, ry = rx * math.sqrt(lam), ry * math.sqrt(lam)
    num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p
    den = rx * rx * y1p * y1p + ry * ry * x1p * x1p
    k = math.sqrt(max(0.0, num / den)) if den else 0.0
    if bool(large) == bool(sweep):
        k = -k
    cxp, cyp = k * rx * y1p / ry, -k * ry * x1p / rx
    cx = cp * cxp - sp * cyp + (x1 + x2) / 2
    cy = sp * cxp + cp * cyp + (y1 + y2) / 2
    t1 = math.atan2((y1p - cyp) / ry, (x1p - cxp) / rx)
    t2 = math.atan2((-y1p - cyp) / ry, (-x1p - cxp) / rx)
    dt = t2 - t1
    if sweep and dt < 0:
        dt += 2 * math.pi
    elif not sweep and dt > 0:
        dt -= 2 * math.pi
    out = []
    for i in range(1, steps + 1):
        t = t1 + dt * i / steps
        ex, ey = rx * math.cos(t), ry * math.sin(t)
        out.append((cp * ex - sp * ey + cx, sp * ex + cp * ey + cy))
    return out


def geometry_box(tag, geo):
    """(x0, y0, x1, y1) of a shape's geometry, stroke left out, as the
    bounding-box form of a gradient measures it."""
    a = _attrs(geo)
    g = lambda k: float(a.get(k, 0))  # noqa: E731
    if tag == "rect":
        return g("x"), g("y"), g("x") + g("width"), g("y") + g("height")
    if tag == "circle":
        return g("cx") - g("r"), g("cy") - g("r"), g("cx") + g("r"), g("cy") + g("r")
    if tag == "ellipse":
        return g("cx") - g("rx"), g("cy") - g("ry"), g("cx") + g("rx"), g("cy") + g("ry")
    if tag == "line":
        pts = [(g("x1"), g("y1")), (g("x2"), g("y2"))]
    elif tag in ("polygon", "polyline"):
        v = _nums(a["points"])
        pts = list(zip(v[0::2], v[1::2]))
    else:
        pts = path_points(a["d"])
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


class Svg:
    """A picture drawn in design pixels; the file may be stretched by (sx, sy)."""

    def __init__(self, w, h, sx=1.0, sy=1.0, sw=3.5):
        self.w, self.h, self.sx, self.sy = w, h, sx, sy
        self.defs, self.body = [], []
        self.sw = sw
        self.nid = 0
        self.depth = 0
        self._grads = {}

    # -- paint ------------------------------------------------------------
    def _paint(self, fill, stroke, sw, op, fop, cap):
        a = []
        if fill is None or fill is False:
            a.append('fill="none"')
        else:
            a.append('fill="%s"' % fill)
        if stroke is None:
            stroke = ol(fill) if isinstance(fill, str) and fill.startswith("#") else INK
        # no stroke is the default; round joins and caps are the picture's (text())
        if stroke is not False:
            a.append('stroke="%s" stroke-width="%s"' % (stroke, f(self.sw if sw is None else sw)))
            if not cap:
                a.append('stroke-linecap="butt"')
        # A shape's opacity goes on each paint: SDL_image lays it on the fill and
        # the stroke one by one, where librsvg fades the two as one picture.
        op = 1 if op is None else op
        fop = op * (1 if fop is None else fop)
        has_fill = not (fill is None or fill is False)
        if has_fill and fop < 1:
            a.append('fill-opacity="%.2f"' % fop)
        if stroke is not False and op < 1:
            a.append('stroke-opacity="%.2f"' % op)
        return " ".join(a)

    def _add(self, tag, geo, fill, stroke, sw, op, fop, cap=True):
        fill, stroke = self._resolve(fill, tag, geo), self._resolve(stroke, tag, geo)
        self.body.append("<%s %s %s/>" % (tag, geo, self._paint(fill, stroke, sw, op, fop, cap)))

    def rect(self, x, y, w, h, rx=0, fill="#ffffff", stroke=None, sw=None, op=None, fop=None):
        g = 'x="%s" y="%s" width="%s" height="%s"' % (f(x), f(y), f(w), f(h))
        if rx:
            rx = min(rx, w / 2, h / 2)
            g += ' rx="%s" ry="%s"' % (f(rx), f(rx))
        self._add("rect", g, fill, stroke, sw, op, fop)

    def circle(self, cx, cy, r, fill="#ffffff", stroke=None, sw=None, op=None, fop=None):
        self._add("circle", 'cx="%s" cy="%s" r="%s"' % (f(cx), f(cy), f(r)), fill, stroke, sw, op, fop)

    def ellipse(self, cx, cy, rx, ry, fill="#ffffff", stroke=None, sw=None, op=None, fop=None):
        self._add("ellipse", 'cx="%s" cy="%s" rx="%s" ry="%s"' % (f(cx), f(cy), f(rx), f(ry)),
                  fill, stroke, sw, op, fop)

    def line(self, x1, y1, x2, y2, stroke=INK, sw=None, op=None):
        self._add("line", 'x1="%s" y1="%s" x2="%s" y2="%s"' % (f(x1), f(y1), f(x2), f(y2)),
                  None, stroke, sw, op, None)

    def poly(self, pts, fill="#ffffff", stroke=None, sw=None, op=None, fop=None, closed=True):
        p = " ".join("%s,%s" % (f(x), f(y)) for x, y in pts)
        self._add("polygon" if closed else "polyline", 'points="%s"' % p,
                  fill if closed else None, stroke, sw, op, fop)

    def path(self, d, fill="#ffffff", stroke=None, sw=None, op=None, fop=None):
        self._add("path", 'd="%s"' % d, fill, stroke, sw, op, fop)

    # -- groups -------------------------------------------------------------
    def g(self, transform=None, op=None):
        svg = self

        class _G:
            def __enter__(self_):
                a = []
                if transform:
                    a.append('transform="%s"' % transform)
                if op is not None and op < 1:
                    a.append('opacity="%.2f"' % op)
                svg.body.append("<g %s>" % " ".join(a))
                svg.depth += 1
                return svg

            def __exit__(self_, *exc):
                svg.depth -= 1
                svg.body.append("</g>")
        return _G()

    # -- gradients --------------------------------------------------------
    # SDL_image reads a bounding-box gradient's plain numbers as pixels, so a
    # gradient across a shape (0..1 of its box) is written out for each shape
    # that uses it in the shape's own coordinates, its box as the gradient's
    # transform: what the bounding-box form means, in a form both readers take.
    def _stops(self, stops):
        # A clear stop's colour is never seen where colours mix as librsvg mixes
        # them (weighted by cover), but SDL_image mixes it in as it is: so a
        # clear stop takes its neighbours' colours, once on each side.
        st = [(s_[0], s_[1], s_[2] if len(s_) > 2 else 1) for s_ in stops]
        seq = []
        for i, (off, col, op) in enumerate(st):
            if op > 0:
                seq.append((off, col, op))
                continue
            before = next((c for o_, c, p_ in reversed(st[:i]) if p_ > 0), None)
            after = next((c for o_, c, p_ in st[i + 1:] if p_ > 0), None)
            for c in dict.fromkeys([before or after or col, after or before or col]):
                seq.append((off, c, 0))
        return "".join('<stop offset="%s" stop-color="%s"%s/>' % (f(off), col, "" if op >= 1 else
                                                                  ' stop-opacity="%s"' % f(op))
                       for off, col, op in seq)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        return BoxGradient("linearGradient", 'x1="%s" y1="%s" x2="%s" y2="%s"' % (f(x1), f(y1), f(x2), f(y2)),
                           self._stops(stops))

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5):
        return BoxGradient("radialGradient", 'cx="%s" cy="%s" r="%s"' % (f(cx), f(cy), f(r)), self._stops(stops))

    def _resolve(self, paint, tag, geo):
        """paint, or for a BoxGradient the url of its form for this shape's box."""
        if not isinstance(paint, BoxGradient):
            return paint
        x0, y0, x1, y1 = geometry_box(tag, geo)
        m = "matrix(%s 0 0 %s %s %s)" % (g5(max(x1 - x0, 1e-3)), g5(max(y1 - y0, 1e-3)), g5(x0), g5(y0))
        key = (paint.tag, paint.geo, paint.stops, m)
        gid = self._grads.get(key)
        if gid is None:
            self.nid += 1
            gid = self._grads[key] = "g%d" % self.nid
            self.defs.append('<%s id="%s" gradientUnits="userSpaceOnUse" gradientTransform="%s" %s>%s</%s>' %
                             (paint.tag, gid, m, paint.geo, paint.stops, paint.tag))
        return "url(#%s)" % gid

    def lin_abs(self, stops, x1, y1, x2, y2):
        """A linear gradient in the picture's own coordinates (those of the shapes)."""
        self.nid += 1
        gid = "g%d" % self.nid
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">'
                         '%s</linearGradient>' % (gid, f(x1), f(y1), f(x2), f(y2), self._stops(stops)))
        return "url(#%s)" % gid

    def rad_abs(self, stops, cx, cy, r):
        """A radial gradient in the picture's own coordinates (those of the shapes)."""
        self.nid += 1
        gid = "g%d" % self.nid
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s" '
                         'fx="%s" fy="%s">%s</radialGradient>' %
                         (gid, f(cx), f(cy), f(r), f(cx), f(cy), self._stops(stops)))
        return "url(#%s)" % gid

    def soft_disc(self, cx, cy, r, stops, bands=12):
        """A round glow whose cover falls from the middle out (stops as for rad()),
        drawn as discs of flat colour stacked from the outside in. SDL_image
        reads a gradient half a pixel off, which shows on a small glow; flat
        discs it draws where librsvg does."""
        st = [(s_[0], rgb(s_[1]), s_[2] if len(s_) > 2 else 1.0) for s_ in stops]

        def at(t):
            for (o0, c0, a0), (o1, c1, a1) in zip(st, st[1:]):
                if t <= o1:
                    k = 0.0 if o1 == o0 else (t - o0) / (o1 - o0)
                    # colours mix weighted by their cover, as librsvg mixes them
                    a = a0 + (a1 - a0) * k
                    pm = [c0[i] * a0 + (c1[i] * a1 - c0[i] * a0) * k for i in range(3)]
                    return a, [v / a if a > 0 else c0[i] for i, v in enumerate(pm)]
            return st[-1][2], list(st[-1][1])

        have_a, have_pm = 0.0, [0.0, 0.0, 0.0]
        for k in range(bands, 0, -1):
            t = (k - 0.5) / bands
            want_a, col = at(t)
            if want_a <= have_a + 1e-4:
                continue
            a = (want_a - have_a) / (1 - have_a)
            want_pm = [c * want_a for c in col]
            c = [max(0.0, min(255.0, (want_pm[i] - (1 - a) * have_pm[i]) / a)) for i in range(3)]
            self.circle(cx, cy, r * k / bands, fill=hexc(c), stroke=False, fop=a)
            have_a, have_pm = want_a, want_pm

    def soft_ring(self, cx, cy, r, half, col, peak, bands=6):
        """A glow along a circle, brightest on it and fading to nothing half
        out and in: rings of flat colour, the widest first (see soft_disc)."""
        have = 0.0
        for k in range(bands, 0, -1):
            want = peak * (1 - (k - 0.5) / bands)
            a = (want - have) / (1 - have)
            self.circle(cx, cy, r, fill=None, stroke=col, sw=2 * half * k / bands, op=a)
            have = want

    # -- output -----------------------------------------------------------
    def text(self):
        W = int(round(self.w * self.sx))
        H = int(round(self.h * self.sy))
        # a picture may start left of and above its origin (scene.Room does)
        ox, oy = getattr(self, "ox", 0), getattr(self, "oy", 0)
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %d %d">' %
               (W, H, f(ox), f(oy), W, H)]
        if self.defs:
            out.append("<defs>")
            out += self.defs
            out.append("</defs>")
        # every stroke's joins and caps are round unless it says otherwise
        out.append('<g stroke-linejoin="round" stroke-linecap="round">')
        stretch = abs(self.sx - 1) > 1e-6 or abs(self.sy - 1) > 1e-6
        if stretch:
            out.append('<g transform="scale(%.5f %.5f)">' % (self.sx, self.sy))
        out += self.body
        if stretch:
            out.append("</g>")
        out.append("</g>")
        out.append("</svg>\n")
        return "\n".join(out)

    def size(self):
        return [int(round(self.w * self.sx)), int(round(self.h * self.sy))]

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(self.text())


# -- shape helpers returning path data ---------------------------------------

def smooth_closed(pts, k=1.0):
    """Closed Catmull-Rom curve through pts as cubic Bezier path data."""
    n = len(pts)
    d = "M%s %s" % (f(pts[0][0]), f(pts[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * k, p1[1] + (p2[1] - p0[1]) / 6 * k)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * k, p2[1] - (p3[1] - p1[1]) / 6 * k)
        d += " C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + " Z"


def blob(cx, cy, rx, ry, n=9, jit=0.25, seed=1, rot=0.0):
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = rot + 2 * math.pi * i / n
        r = 1 + rnd.uniform(-jit, jit)
        pts.append((cx + math.cos(a) * rx * r, cy + math.sin(a) * ry * r))
    return smooth_closed(pts)


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + 180.0 * i / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def rrect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s Z" %
            (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r),
             f(x + w - r), f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r), f(x + r), f(y)))
