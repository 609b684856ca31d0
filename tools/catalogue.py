"""The level catalogue, read from assets/data/catalogue.json (its only copy;
the game reads the same file). Standard library only.

    cat = catalogue.load()
    cat.room_numbers        # [1, 2, ..., 8]
    cat.records(3)          # room 3's records, in the order the room builds them
    cat.art_records(3)      # the same as (key, action, tool, start, end, scale, esf)
    cat.tools(3)            # ["duster", "brush", "sponge"]

A record is a dict with every field of the game's record, defaults filled in,
plus "key". Bad data raises CatalogueError naming the file and the field.
"""

import json
import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_PATH = os.path.normpath(os.path.join(HERE, "..", "assets", "data", "catalogue.json"))

# Storage the game keeps; a catalogue with more rooms does not fit.
ROOM_SLOTS = 15

ACTIONS = ["rotate", "move", "moveAndChangeSprite", "dispose", "clean", "changeSprite", "eraseSprite", "hide",
           "none"]
TOOLS = ["mop", "cloth", "glass", "duster", "sponge", "broom", "brush", "fishman", "none"]

DEFAULTS = {
    "ACTION": "rotate",
    "SCALE": (45.0, 45.0),
    "END_SCALE_FACTOR": 1.0,
    "END_POS_ANCHOR": "",
    "START_POS_ANCHORS": "",
    "START_ROT": 0,
    "END_ROT": -999.0,
    "TOOL": "none",
    "ITEM_HOLDER": "",
    "DESTROY_WITH_I_H": False,
    "ITEMS_LIST": "",
    "END_POS_ANCHOR2": "",
    "PREFAB2": "",
}


# Item names become resource paths and file names.
KEY = re.compile(r"[A-Za-z0-9_][A-Za-z0-9_*]*$")


class CatalogueError(ValueError):
    pass


class Catalogue:
    def __init__(self, rooms, tool_tables):
        self._rooms = rooms              # [[record, ...], ...], room n at n - 1
        self._tool_tables = tool_tables  # [(first, last, [slot1, slot2, slot3]), ...]

    @property
    def room_numbers(self):
        return list(range(1, len(self._rooms) + 1))

    def records(self, room):
        return self._rooms[room - 1]

    def art_records(self, room):
        """Room records as the art generator's tuples; None for no tool or end anchor."""
        return [(r["key"], r["ACTION"], None if r["TOOL"] == "none" else r["TOOL"], r["START_POS_ANCHORS"],
                 r["END_POS_ANCHOR"] or None, r["SCALE"], r["END_SCALE_FACTOR"]) for r in self.records(room)]

    def tools(self, room):
        """Which tool each of the room's three slots serves."""
        for first, last, slots in self._tool_tables:
            if first <= room <= last:
                return list(slots)
        return ["none", "none", "none"]


def _fail(where, what):
    raise CatalogueError("%s: %s" % (where, what))


def _number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def _integer(v):
    return isinstance(v, int) and not isinstance(v, bool)


def _field(where, name, v):
    if name == "ACTION":
        if v not in ACTIONS:
            _fail(where, "expected one of " + ", ".join(ACTIONS))
        return v
    if name == "TOOL":
        if v not in TOOLS:
            _fail(where, "expected one of " + ", ".join(TOOLS))
        return v
    if name == "SCALE":
        if _number(v):
            return (float(v), float(v))
        if isinstance(v, list) and len(v) == 2 and all(_number(x) for x in v):
            return (float(v[0]), float(v[1]))
        _fail(where, "expected a number or [x, y]")
    if name == "START_ROT":
        if not _integer(v) or not -2 ** 31 <= v < 2 ** 31:
            _fail(where, "expected a whole number")
        return v
    if name in ("END_SCALE_FACTOR", "END_ROT"):
        if not _number(v):
            _fail(where, "expected a number")
        return float(v)
    if name == "DESTROY_WITH_I_H":
        if not isinstance(v, bool):
            _fail(where, "expected true or false")
        return v
    if not isinstance(v, str):
        _fail(where, "expected a text")
    return v


def _record(where, j):
    if not isinstance(j, dict):
        _fail(where, "expected an object")
    key = j.get("key")
    if not isinstance(key, str) or not KEY.match(key):
        _fail(where + ".key", "expected the item's name (letters, digits, '_' and '*')")
    rec = dict(DEFAULTS)
    rec["key"] = key
    for name, v in j.items():
        if name == "key":
            continue
        if name not in DEFAULTS:
            _fail(where + "." + name, "not a field of an item record")
        rec[name] = _field(where + "." + name, name, v)
    return rec


def _at(where, name):
    """where's field name; where is "file: " at the top of the file."""
    return where + name if where.endswith(": ") else where + "." + name


def _as_list(where, j, name):
    v = j.get(name)
    if not isinstance(v, list):
        _fail(_at(where, name), "expected a list")
    return v


def _only(where, j, allowed):
    for name in j:
        if name not in allowed:
            _fail(_at(where, name), "not a field here")


def parse(data, file="data/catalogue.json"):
    if not isinstance(data, dict):
        _fail(file, "expected an object with \"rooms\" and \"tool_tables\"")
    top = file + ": "
    _only(top, data, ("comment", "rooms", "tool_tables"))
    rooms = []
    listed = _as_list(top, data, "rooms")
    if len(listed) > ROOM_SLOTS:
        _fail(top + "rooms", "more than %d rooms" % ROOM_SLOTS)
    for i, room in enumerate(listed):
        where = "%srooms[%d]" % (top, i)
        if not isinstance(room, dict):
            _fail(where, "expected an object with \"room\" and \"items\"")
        _only(where, room, ("room", "items"))
        if room.get("room") != i + 1 or not _integer(room.get("room")):
            _fail(where + ".room", "expected %d: rooms are numbered from 1, in order" % (i + 1))
        items = _as_list(where, room, "items")
        if not items:
            _fail(where + ".items", "a room needs at least one item")
        records = []
        seen = set()
        for k, item in enumerate(items):
            rec = _record("%s.items[%d]" % (where, k), item)
            if rec["key"] in seen:
                _fail("%s.items[%d].key" % (where, k), "\"%s\" is already in room %d" % (rec["key"], i + 1))
            seen.add(rec["key"])
            records.append(rec)
        rooms.append(records)
    tables = []
    for i, t in enumerate(_as_list(top, data, "tool_tables")):
        where = "%stool_tables[%d]" % (top, i)
        if not isinstance(t, dict):
            _fail(where, "expected an object with \"first\", \"last\" and \"slots\"")
        _only(where, t, ("first", "last", "slots"))
        if "first" not in t or "last" not in t:
            _fail(where, 'expected room numbers "first" and "last"')
        first, last, slots = t["first"], t["last"], t.get("slots")
        for name, v in (("first", first), ("last", last)):
            if not _integer(v):
                _fail(where + "." + name, "expected a whole number")
        if first > last:
            _fail(where + ".last", 'expected a room number not below "first"')
        if not isinstance(slots, list) or len(slots) != 3:
            _fail(where + ".slots", "expected the tools of the three slots")
        for k, tool in enumerate(slots):
            _field("%s.slots[%d]" % (where, k), "TOOL", tool)
        tables.append((first, last, slots))
    return Catalogue(rooms, tables)


def load(path=DEFAULT_PATH):
    shown = os.path.join("data", os.path.basename(path))
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except OSError as e:
        _fail(shown, "cannot read (%s)" % e.strerror)
    except ValueError as e:
        _fail(shown, str(e))
    return parse(data, shown)
