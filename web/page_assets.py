#!/usr/bin/env python3
"""The content the page packs: assets/ as the game reads it, each JSON file
written without the indentation kept for people (the same values, a quarter
less to download once compressed), the art generator's room layout left out.

    python3 web/page_assets.py ASSETS OUT_DIR
"""

import json
import os
import shutil
import sys

LEFT_OUT = {os.path.join("data", "room_layout.json")}


def main():
    src, out = sys.argv[1], sys.argv[2]
    tmp = out + ".new"
    shutil.rmtree(tmp, ignore_errors=True)
    for dirpath, dirnames, filenames in os.walk(src):
        dirnames.sort()
        rel_dir = os.path.relpath(dirpath, src)
        os.makedirs(os.path.join(tmp, rel_dir), exist_ok=True)
        for name in sorted(filenames):
            rel = os.path.normpath(os.path.join(rel_dir, name))
            if rel in LEFT_OUT:
                continue
            there = os.path.join(tmp, rel)
            if name.endswith(".json"):
                with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                    value = json.load(f)
                with open(there, "w", encoding="utf-8") as f:
                    json.dump(value, f, ensure_ascii=False, separators=(",", ":"))
            else:
                shutil.copyfile(os.path.join(dirpath, name), there)
    shutil.rmtree(out, ignore_errors=True)
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
