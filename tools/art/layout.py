"""Item looks and anchor placement for the rooms.

A room definition gives each item key a look and either a fixed spot or a
region to start in; start anchors are then spread by best-candidate
sampling so that items do not hide each other and stay clear of the tool
tray, the trash bin and the top bar.
"""

import math
import random

from . import items

# visible room area for items, and corners the HUD covers
BOUNDS = (-7.6, -3.4, 7.6, 3.5)
RESERVED = [(-99, -99, -4.4, -3.0), (6.4, -99, 99, -2.7)]
MIN_DRAG = 2.5
MIN_END_GAP = 1.3


class Look:
    def __init__(self, kind, w, h, tilt=0.0, **p):
        self.kind, self.w, self.h, self.tilt, self.p = kind, w, h, tilt, p


class ItemPlan:
    """What an item key looks like and where it goes."""

    def __init__(self, a, b=None, region=None, at=None, end=None):
        self.a, self.b, self.region, self.at, self.end = a, b, region, at, end


# loose things are drawn a little larger than their nominal size so small
# hands can find them, and the smallest grow more, up to SMALLEST across
GROW = 1.2
SMALLEST = 0.78
MAX_EXTRA = 1.3
# touch areas are at least this wide (the scene generator's MIN_TOUCH), and
# two things one can touch stand at least a finger apart, centre to centre
MIN_TOUCH = 0.72
FINGER = 0.8


def grown(w, h):
    w, h = w * GROW, h * GROW
    k = min(MAX_EXTRA, max(1.0, SMALLEST / min(w, h)))
    return w * k, h * k


def D(kind, w, h=None, region="floor", at=None, tilt=0.0, **p):
    gw, gh = grown(w, h or w)
    return ItemPlan(Look(kind, gw, gh, tilt, **p), region=region, at=at)


def M(kind_a, kind_b, size_a, size_b, end, region="floor", at=None, tilt=0.0, pb=None, **p):
    pa = dict(p)
    b = dict(p)
    b.update(pb or {})
    return ItemPlan(Look(kind_a, *grown(*size_a), tilt, **pa),
                Look(kind_b, *grown(*size_b), 0, **b),
                region=region, at=at, end=end)


def C(kind, size, at, pa=None, pb=None, **p):
    a = dict(p)
    a.update(pa or {})
    b = dict(p)
    b.update(pb or {})
    return ItemPlan(Look(kind, size[0], size[1], 0, **a), Look(kind, size[0], size[1], 0, **b), at=at, end=at)


def rect_of(c, w, h):
    return (c[0] - w / 2, c[1] - h / 2, c[0] + w / 2, c[1] + h / 2)


def touch_of(c, look):
    """Where a finger takes the thing: its picture, or more for small ones."""
    return rect_of(c, max(look.w, MIN_TOUCH), max(look.h, MIN_TOUCH))


def inter(a, b):
    w = min(a[2], b[2]) - max(a[0], b[0])
    h = min(a[3], b[3]) - max(a[1], b[1])
    return w * h if w > 0 and h > 0 else 0.0


def area(a):
    return (a[2] - a[0]) * (a[3] - a[1])


def inside(rc):
    e = 1e-6
    return (rc[0] >= BOUNDS[0] - e and rc[1] >= BOUNDS[1] - e and rc[2] <= BOUNDS[2] + e and
            rc[3] <= BOUNDS[3] + e and all(inter(rc, z) < e for z in RESERVED))


def place(room_no, records, specs, regions):
    """Return anchors {name: [x, y]}, start rects and problems found."""
    anchors = {}
    placed = []   # (rect, key) of items at their start
    ends = []     # (rect, key) of finished looks
    problems = []
    todo = []
    for key, act, tool, starts, end, scale, esf in records:
        sp = specs[key]
        names = starts.split(";")
        if act in ("moveAndChangeSprite", "changeSprite"):
            anchors[end] = [sp.end[0], sp.end[1]]
            ends.append((touch_of(sp.end, sp.b), key))
        if act == "changeSprite":
            for n in names:
                anchors[n] = [sp.end[0], sp.end[1]]
                placed.append((touch_of(sp.end, sp.a), key))
            continue
        fixed = sp.at if isinstance(sp.at, list) else ([sp.at] if sp.at else [])
        for i, n in enumerate(names):
            if i < len(fixed):
                anchors[n] = list(fixed[i])
                placed.append((touch_of(fixed[i], sp.a), key))
            else:
                todo.append((key, n, act, sp))
    rnd = random.Random(1000 + room_no)

    def prepared(key, others):
        """others and the other items' finished looks as flat tuples, so the
        search's inner loop does no lookups: (x0, y0, x1, y1, area, cx, cy)."""
        near = [(o[0], o[1], o[2], o[3], area(o), (o[0] + o[2]) / 2, (o[1] + o[3]) / 2) for o, _ in others]
        far = [(o[0], o[1], o[2], o[3], area(o)) for o, ok in ends if ok != key]
        return near, far

    def score_at(c, sp, key, others, prep=None):
        # The same sums as inter(), area() and the gap below, in the same order,
        # so the floats and therefore the spots chosen are the same; rects that
        # do not meet add nothing to the worst overlap and are skipped.
        near, far = prep or prepared(key, others)
        w, h = max(sp.a.w, MIN_TOUCH), max(sp.a.h, MIN_TOUCH)
        cx, cy = c
        x0, y0, x1, y1 = cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2
        e = 1e-6
        if not (x0 >= BOUNDS[0] - e and y0 >= BOUNDS[1] - e and x1 <= BOUNDS[2] + e and y1 <= BOUNDS[3] + e):
            return None
        for z in RESERVED:
            iw = min(x1, z[2]) - max(x0, z[0])
            ih = min(y1, z[3]) - max(y0, z[1])
            if iw > 0 and ih > 0 and iw * ih >= e:
                return None
        if sp.end and math.hypot(cx - sp.end[0], cy - sp.end[1]) < MIN_DRAG + 0.4:
            return None
        ar = (x1 - x0) * (y1 - y0)
        worst = 0.0
        gap = 9.0
        hyp = math.hypot
        for ox0, oy0, ox1, oy1, oa, ocx, ocy in near:
            iw = (x1 if x1 < ox1 else ox1) - (x0 if x0 > ox0 else ox0)
            if iw > 0:
                ih = (y1 if y1 < oy1 else oy1) - (y0 if y0 > oy0 else oy0)
                if ih > 0:
                    v = iw * ih / (ar if ar < oa else oa)
                    if v > worst:
                        worst = v
            dx, dy = cx - ocx, cy - ocy
            # past 2.3 the gap no longer counts (it is capped at 2.2 below)
            if dx * dx + dy * dy < 5.29:
                d = hyp(dx, dy)
                if d < gap:
                    gap = d
        for ox0, oy0, ox1, oy1, oa in far:
            iw = (x1 if x1 < ox1 else ox1) - (x0 if x0 > ox0 else ox0)
            if iw > 0:
                ih = (y1 if y1 < oy1 else oy1) - (y0 if y0 > oy0 else oy0)
                if ih > 0:
                    v = 0.6 * (iw * ih) / (ar if ar < oa else oa)
                    if v > worst:
                        worst = v
        return -worst * 10 - max(0.0, worst - 0.18) * 100 - max(0.0, FINGER - gap) * 20 + min(gap, 2.2)

    def best_spot(key, sp, others):
        regs = sp.region if isinstance(sp.region, (list, tuple)) and isinstance(sp.region[0], str) else [sp.region]
        boxes = []
        for rg in regs:
            boxes += regions[rg] if isinstance(rg, str) else [rg]
        prep = prepared(key, others)
        best, best_score = None, -1e9
        choice, uniform = rnd.choice, rnd.uniform
        for attempt in range(1500):
            bx = choice(boxes)
            c = (uniform(bx[0], bx[2]), uniform(bx[1], bx[3]))
            sc = score_at(c, sp, key, others, prep)
            if sc is not None and sc > best_score:
                best, best_score = c, sc
        if best is None:
            return None, boxes
        return (round(best[0], 2), round(best[1], 2)), boxes

    moved = []  # indices into placed of the things placed here
    for key, n, act, sp in todo:
        best, boxes = best_spot(key, sp, placed)
        if best is None:
            problems.append("%s: no room for %s" % (key, n))
            best = ((boxes[0][0] + boxes[0][2]) / 2, (boxes[0][1] + boxes[0][3]) / 2)
        anchors[n] = [best[0], best[1]]
        moved.append((len(placed), key, n, sp))
        placed.append((touch_of(best, sp.a), key))
    # a few rounds of moving again what still crowds another, the rest held
    for _ in range(4):
        changed = False
        for i, key, n, sp in moved:
            others = placed[:i] + placed[i + 1:]
            here = tuple(anchors[n])
            now = score_at(here, sp, key, others)
            now = -1e9 if now is None else now
            if now >= 2.0:
                continue
            best, _b = best_spot(key, sp, others)
            if best is not None and score_at(best, sp, key, others) > now + 0.05:
                anchors[n] = [best[0], best[1]]
                placed[i] = (touch_of(best, sp.a), key)
                changed = True
        if not changed:
            break
    # checks a designer would make by eye
    for i, (ra, ka) in enumerate(placed):
        if not inside(ra):
            problems.append("%s outside the play area" % ka)
        for rb, kb in placed[i + 1:]:
            if ka != kb and inter(ra, rb) > 0.25 * min(area(ra), area(rb)):
                problems.append("%s overlaps %s" % (ka, kb))
            elif ka != kb and math.hypot((ra[0] + ra[2] - rb[0] - rb[2]) / 2, (ra[1] + ra[3] - rb[1] - rb[3]) / 2) < FINGER:
                problems.append("%s and %s closer than a finger" % (ka, kb))
    endpos = [(k, anchors[e]) for k, a, t, s_, e, sc, f_ in records if e]
    for i, (ka, pa) in enumerate(endpos):
        for kb, pb in endpos[i + 1:]:
            if math.hypot(pa[0] - pb[0], pa[1] - pb[1]) < MIN_END_GAP:
                problems.append("ends of %s and %s too close" % (ka, kb))
    for key, act, tool, starts, end, scale, esf in records:
        if act == "moveAndChangeSprite":
            for n in starts.split(";"):
                d = math.hypot(anchors[n][0] - anchors[end][0], anchors[n][1] - anchors[end][1])
                if d < MIN_DRAG:
                    problems.append("%s drag only %.2f" % (key, d))
    return anchors, problems


def write_items(room_no, records, specs, art_root):
    out = {}
    for key, act, tool, starts, end, scale, esf in records:
        sp = specs[key]
        looks = [(key, sp.a, 1.0)]
        if key.endswith("_A"):
            looks.append((key[:-2] + "_B", sp.b, esf))
        for name, lk, fac in looks:
            p = dict(lk.p)
            if act == "clean":
                p.setdefault("tone", "dark")
            svg = items.build(lk.kind, p, lk.w, lk.h, 80.0 / (scale[0] * fac), 80.0 / (scale[1] * fac), lk.tilt)
            rel = "art/items/room%d/%s.svg" % (room_no, name)
            svg.save(art_root + "/" + rel[4:])
            out[name] = {"art": rel, "size": svg.size(), "world": [lk.w, lk.h]}
    return out
