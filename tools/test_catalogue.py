"""The generators' catalogue reader: the shipped file and bad data.

    python3 -m unittest discover -s tools -p "test_*.py"
"""

import copy
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import catalogue  # noqa: E402

SMALL = {
    "tool_tables": [{"first": 1, "last": 4, "slots": ["brush", "duster", "sponge"]}],
    "rooms": [
        {"room": 1, "items": [{"key": "Object9"},
                              {"key": "Object2", "ACTION": "clean", "TOOL": "duster", "SCALE": [60, 45]}]},
        {"room": 2, "items": [{"key": "Object1_A", "ACTION": "changeSprite", "END_POS_ANCHOR": "E1", "SCALE": 77,
                               "END_ROT": 0}]},
    ],
}


def error_of(change):
    doc = copy.deepcopy(SMALL)
    change(doc)
    try:
        catalogue.parse(doc, "cat.json")
    except catalogue.CatalogueError as e:
        return str(e)
    return "(no error)"


class CatalogueTest(unittest.TestCase):
    def test_shipped_file_has_the_game_s_rooms(self):
        cat = catalogue.load()
        self.assertEqual([len(cat.records(n)) for n in cat.room_numbers], [14, 23, 24, 26, 32, 39, 36, 40])
        self.assertEqual(cat.tools(2), ["brush", "duster", "sponge"])
        self.assertEqual(cat.tools(11), ["duster", "brush", "sponge"])
        self.assertEqual(cat.tools(12), ["none", "none", "none"])
        first = cat.art_records(1)[0]
        self.assertEqual(first, ("Object2", "clean", "sponge", "A1;A2", None, (77.0, 77.0), 1.0))

    def test_omitted_fields_keep_the_defaults(self):
        cat = catalogue.parse(SMALL)
        bare, two = cat.records(1)
        self.assertEqual({k: v for k, v in bare.items() if k != "key"}, catalogue.DEFAULTS)
        self.assertEqual(two["SCALE"], (60.0, 45.0))
        self.assertEqual(cat.records(2)[0]["SCALE"], (77.0, 77.0))
        self.assertEqual(cat.records(2)[0]["END_ROT"], 0.0)

    def test_bad_data_names_the_file_and_the_field(self):
        cases = [
            (lambda d: d.__setitem__("room", 1), "cat.json: room: not a field here"),
            (lambda d: d.pop("rooms"), "cat.json: rooms: expected a list"),
            (lambda d: d["rooms"][1].__setitem__("room", 3),
             "cat.json: rooms[1].room: expected 2: rooms are numbered from 1, in order"),
            (lambda d: d["rooms"][1].__setitem__("items", []),
             "cat.json: rooms[1].items: a room needs at least one item"),
            (lambda d: d["rooms"][0]["items"][0].__setitem__("key", "../Object9"),
             "cat.json: rooms[0].items[0].key: expected the item's name (letters, digits, '_' and '*')"),
            (lambda d: d["rooms"][0]["items"][1].__setitem__("key", "Object9"),
             'cat.json: rooms[0].items[1].key: "Object9" is already in room 1'),
            (lambda d: d["rooms"][0]["items"][1].__setitem__("SCALES", 70),
             "cat.json: rooms[0].items[1].SCALES: not a field of an item record"),
            (lambda d: d["rooms"][1]["items"][0].__setitem__("SCALE", "77"),
             "cat.json: rooms[1].items[0].SCALE: expected a number or [x, y]"),
            (lambda d: d["rooms"][1]["items"][0].__setitem__("START_ROT", 1.5),
             "cat.json: rooms[1].items[0].START_ROT: expected a whole number"),
            (lambda d: d["rooms"][1]["items"][0].__setitem__("DESTROY_WITH_I_H", 1),
             "cat.json: rooms[1].items[0].DESTROY_WITH_I_H: expected true or false"),
            (lambda d: d["rooms"][0]["items"][1].__setitem__("TOOL", "mops"),
             "cat.json: rooms[0].items[1].TOOL: expected one of mop, cloth, glass, duster, sponge, broom, brush, "
             "fishman, none"),
            (lambda d: d["tool_tables"][0]["slots"].pop(),
             "cat.json: tool_tables[0].slots: expected the tools of the three slots"),
            (lambda d: d["tool_tables"][0]["slots"].__setitem__(2, "spnge"),
             "cat.json: tool_tables[0].slots[2]: expected one of mop, cloth, glass, duster, sponge, broom, brush, "
             "fishman, none"),
            (lambda d: d["tool_tables"][0].__setitem__("last", 0),
             'cat.json: tool_tables[0].last: expected a room number not below "first"'),
        ]
        for change, expected in cases:
            with self.subTest(expected=expected):
                self.assertEqual(error_of(change), expected)

    def test_unreadable_file_is_named(self):
        with self.assertRaisesRegex(catalogue.CatalogueError, r"^data/missing\.json: cannot read"):
            catalogue.load("/nonexistent/data/missing.json")


if __name__ == "__main__":
    unittest.main()
