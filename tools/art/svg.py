"""Small SVG writer limited to what the game's SVG reader draws.

Only path, rect, circle, ellipse, line, polyline, polygon and linear/radial
gradients in <defs>; no text, use, clip paths, masks, filters or CSS.
"""

import math
import os
import random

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
    s = "%.1f" % v
    return s[:-2] if s.endswith(".0") else s


class Svg:
    """A picture drawn in design pixels; the file may be stretched by (sx, sy)."""

    def __init__(self, w, h, sx=1.0, sy=1.0, sw=3.5):
        self.w, self.h, self.sx, self.sy = w, h, sx, sy
        self.defs, self.body = [], []
        self.sw = sw
        self.nid = 0
        self.depth = 0

    # -- paint ------------------------------------------------------------
    def _paint(self, fill, stroke, sw, op, fop, cap):
        a = []
        if fill is None or fill is False:
            a.append('fill="none"')
        else:
            a.append('fill="%s"' % fill)
        if stroke is None:
            stroke = ol(fill) if isinstance(fill, str) and fill.startswith("#") else INK
        if stroke is False:
            a.append('stroke="none"')
        else:
            a.append('stroke="%s" stroke-width="%s" stroke-linejoin="round"' %
                     (stroke, f(self.sw if sw is None else sw)))
            if cap:
                a.append('stroke-linecap="round"')
        if op is not None and op < 1:
            a.append('opacity="%.2f"' % op)
        if fop is not None and fop < 1:
            a.append('fill-opacity="%.2f"' % fop)
        return " ".join(a)

    def _add(self, tag, geo, fill, stroke, sw, op, fop, cap=True):
        self.body.append("%s<%s %s %s/>" % ("  " * (self.depth + 1), tag, geo,
                                             self._paint(fill, stroke, sw, op, fop, cap)))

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
                svg.body.append("%s<g %s>" % ("  " * (svg.depth + 1), " ".join(a)))
                svg.depth += 1
                return svg

            def __exit__(self_, *exc):
                svg.depth -= 1
                svg.body.append("%s</g>" % ("  " * (svg.depth + 1)))
        return _G()

    # -- gradients --------------------------------------------------------
    def _stops(self, stops):
        out = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else 1
            out.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(off), col, f(op)))
        return "".join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        self.nid += 1
        gid = "g%d" % self.nid
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' %
                         (gid, f(x1), f(y1), f(x2), f(y2), self._stops(stops)))
        return "url(#%s)" % gid

    def lin_abs(self, stops, x1, y1, x2, y2):
        """A linear gradient in picture coordinates: SDL_image reads the bounding-box
        form's plain numbers as pixels, so a picture-wide one ends after a pixel."""
        self.nid += 1
        gid = "g%d" % self.nid
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">'
                         '%s</linearGradient>' % (gid, f(x1 * self.sx), f(y1 * self.sy), f(x2 * self.sx),
                                                  f(y2 * self.sy), self._stops(stops)))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        self.nid += 1
        gid = "g%d" % self.nid
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">%s</radialGradient>' %
                         (gid, f(cx), f(cy), f(r), f(fx), f(fy), self._stops(stops)))
        return "url(#%s)" % gid

    def rad_abs(self, stops, cx, cy, r):
        """A radial gradient in picture coordinates. SDL_image draws
        bounding-box radial gradients as nothing, so soft glows use this."""
        self.nid += 1
        gid = "g%d" % self.nid
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s" '
                         'fx="%s" fy="%s">%s</radialGradient>' %
                         (gid, f(cx * self.sx), f(cy * self.sy), f(r * self.sx), f(cx * self.sx), f(cy * self.sy),
                          self._stops(stops)))
        return "url(#%s)" % gid

    # -- output -----------------------------------------------------------
    def text(self):
        W = int(round(self.w * self.sx))
        H = int(round(self.h * self.sy))
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (W, H, W, H)]
        if self.defs:
            out.append("  <defs>")
            out += ["    " + d for d in self.defs]
            out.append("  </defs>")
        stretch = abs(self.sx - 1) > 1e-6 or abs(self.sy - 1) > 1e-6
        if stretch:
            out.append('  <g transform="scale(%.5f %.5f)">' % (self.sx, self.sy))
        out += self.body
        if stretch:
            out.append("  </g>")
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
