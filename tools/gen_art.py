#!/usr/bin/env python3
"""Write every picture of Tidy Rooms as SVG, and the room layout file.

Standard library only; deterministic. Reads the level catalogue
(assets/data/catalogue.json). Output goes to art/ and data/room_layout.json
of the assets folder next to this tools/ folder, or of the one given by --out.

    python3 tools/gen_art.py                # write everything
    python3 tools/gen_art.py --out DIR      # write into DIR instead of assets/

A layout problem (an item outside the play area, two items overlapping or
closer than a finger, a drag too short) is printed and fails the run. The
rooms are laid out side by side, one process each.

room_layout.json: px_per_unit (100) and container_scale (1/80) turn an item's
SVG size and its record's SCALE into world size: size_px / 100 * SCALE / 80.
Per room: theme, background picture, every start and end anchor in world
units (y up, room centred on 0,0), and per item name its picture, pixel size
and the world size it was drawn for ("world"). "trash" gives the bin, "map"
the level-map picture and the eight room button positions on its path.
"""

import argparse
import concurrent.futures
import importlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

from art import ui, layout, popups, scene  # noqa: E402
import catalogue  # noqa: E402


def one_room(job):
    """Draws room n and places its items; (lines to print, layout entry or None, problems)."""
    n, recs, art = job
    try:
        mod = importlib.import_module("art.rooms.room%d" % n)
    except ImportError:
        return [], None, 0
    missing = [r[0] for r in recs if r[0] not in mod.SPECS]
    if missing:
        return ["room %d: no look for %s" % (n, ", ".join(missing))], None, 1
    r = scene.Room()
    mod.draw(r)
    r.save(os.path.join(art, "rooms", "room%d.svg" % n))
    anchors, problems = layout.place(n, recs, mod.SPECS, mod.REGIONS)
    itemsd = layout.write_items(n, recs, mod.SPECS, art)
    entry = {"room": n, "theme": mod.THEME, "background": "art/rooms/room%d.svg" % n,
             "anchors": anchors, "items": itemsd}
    return ["room %d: %s" % (n, p) for p in problems], entry, len(problems)


def main():
    ap = argparse.ArgumentParser(description="Write the pictures and the room layout.")
    ap.add_argument("--out", default=os.path.join(HERE, "..", "assets"), help="assets folder to write into")
    args = ap.parse_args()
    try:
        cat = catalogue.load()
    except catalogue.CatalogueError as e:
        sys.exit("gen_art: %s" % e)
    root = os.path.normpath(args.out)
    art = os.path.join(root, "art")
    ui.write_all(art)
    popups.write_all(art)
    out = {"px_per_unit": 100, "container_scale": 0.0125, "rooms": [],
           "trash": {"art": "art/ui/trash.svg", "pos": [7.6, -3.9]},
           "map": {"background": "art/ui/map_bg.svg", "nodes": ui.map_nodes(len(cat.room_numbers))}}
    bad = 0
    jobs = [(n, cat.art_records(n), art) for n in cat.room_numbers]
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(len(jobs), os.cpu_count() or 1)) as pool:
        for lines, entry, problems in pool.map(one_room, jobs):
            for line in lines:
                print(line)
            bad += problems
            if entry:
                out["rooms"].append(entry)
    os.makedirs(os.path.join(root, "data"), exist_ok=True)
    with open(os.path.join(root, "data", "room_layout.json"), "w") as fh:
        json.dump(out, fh, indent=1, sort_keys=False)
        fh.write("\n")
    if bad:
        sys.exit("gen_art: %d layout problem%s" % (bad, "" if bad == 1 else "s"))


if __name__ == "__main__":
    main()
