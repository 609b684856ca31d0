"""The page's font keeps every character the game's texts use (web/font_subset.py)."""

import importlib.util
import json
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("font_subset", os.path.join(HERE, "..", "web", "font_subset.py"))
font_subset = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(font_subset)


class TextChars(unittest.TestCase):
    def chars(self, files):
        with tempfile.TemporaryDirectory() as tmp:
            for rel, body in files.items():
                path = os.path.join(tmp, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(body if isinstance(body, str) else json.dumps(body))
            return font_subset.text_chars(os.path.join(tmp, "assets"), [os.path.join(tmp, "src")])

    def test_every_text_of_content_and_code_is_kept(self):
        cases = [
            ("a scene's text deep in its tree", {"assets/scenes/S.json": {"roots": [{"c": [{"text": "Zoë"}]}]}},
             {"ë"}),
            ("a prefab's text", {"assets/resources/P.json": [["x", {"label": "Ça va"}]]}, {"Ç"}),
            ("a text the code sets", {"src/room/X.cpp": 'txt->text = "5 → 6";\n'}, {"→"}),
            ("a header's text", {"src/common/Y.hpp": 'constexpr char kSun[] = "☀";\n'}, {"☀"}),
        ]
        for name, files, want in cases:
            with self.subTest(name):
                self.assertLessEqual(want, self.chars(files))

    def test_ascii_always_and_no_controls(self):
        got = self.chars({"assets/data/d.json": {"a": "tab\there\nline"}, "src/a.cpp": "int x;\r\n"})
        self.assertLessEqual(font_subset.PRINTABLE_ASCII, got)
        self.assertIn(" ", got)
        for c in "\t\n\r":
            self.assertNotIn(c, got)

    def test_keys_are_not_texts(self):
        self.assertNotIn("é", self.chars({"assets/d.json": {"clé": 1}}))

    def test_missing_names_what_the_cut_font_lacks(self):
        self.assertEqual(font_subset.missing({"a", "ë", "→"}, {"a", "ë"}), ["→"])
        self.assertEqual(font_subset.describe(["→"]), "U+2192 '→'")


if __name__ == "__main__":
    unittest.main()
