#!/usr/bin/env python3
"""The frames of a room's background load, shown in a window: the map's Level1
button tapped, the loading panel up, "Room" loaded behind it.

    python3 bench/load_frames.py [--display :N] [--runs 7] [--renderer software]
                                 [--game build/release/tidy-rooms]

Each run plays a script that taps the button, records the session (every
frame's real dt) and keeps the log. From the tap's release to the switch to
the room (0.1 s before the load starts, then the load's frames) it reports the
frame that shows the panel, the longest frame of the whole span, and the game's
own "background load" line (the longest gap between shown frames while loading).
Prints each run and the median and worst of each figure, in milliseconds.
Needs Xvfb (started on --display when nothing answers there).
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
SCRIPT = '{"op":"wait","seconds":1.5}\n{"op":"tap","node":"Canvas/MapPanel/Level1"}\n'
BEFORE_LOAD = 0.1  # the loader's wait before it starts the load


def display_up(display):
    return subprocess.run(["xdpyinfo", "-display", display], capture_output=True).returncode == 0


def one_run(game, env, renderer, tmp):
    script = os.path.join(tmp, "tap.jsonl")
    rec = os.path.join(tmp, "rec.jsonl")
    log = os.path.join(tmp, "log.txt")
    with open(script, "w") as f:
        f.write(SCRIPT)
    cmd = [game, "--scene", "Map", "--window", "1280x720", "--renderer", renderer, "--script", script,
           "--record", rec, "--seconds", "3.5", "--log", log]
    subprocess.run(cmd, env=env, capture_output=True, timeout=60, check=True)
    text = open(log).read()
    m = re.search(r"background load: (\d+) frames, the longest (\d+) ms", text)
    if not m:
        raise RuntimeError("no background load in the log:\n" + text)
    load_frames, game_longest = int(m.group(1)), int(m.group(2))
    dts = {}
    release = None
    for line in open(rec):
        if not line.strip() or line.startswith("#"):
            continue
        o = json.loads(line)
        first = o["frame"]
        for k in range(o.get("count", 1)):
            dts[first + k] = o["dt"] * 1000
        if o["op"] == "release" and release is None:
            release = first
    if release is None:
        raise RuntimeError("the tap was not recorded")
    # Frame k's dt is the time from frame k-1's start to frame k's: frame k's
    # length is dts[k + 1].
    k, waited = release, 0.0
    while waited < BEFORE_LOAD * 1000 and k + 1 in dts:
        k += 1
        waited += dts[k]
    last = k + load_frames + 1
    span = [dts[i + 1] for i in range(release, last + 1) if i + 1 in dts]
    return {"panel frame": dts.get(release + 1, 0), "longest from the tap": max(span),
            "game's background load line": game_longest}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--display", default=":35")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--renderer", default="software", choices=["software", "gpu", "auto"])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "tidy-rooms"))
    a = ap.parse_args()
    env = dict(os.environ, DISPLAY=a.display)
    xvfb = None
    if not display_up(a.display):
        xvfb = subprocess.Popen(["Xvfb", a.display, "-screen", "0", "1280x720x24"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        for _ in range(50):
            if display_up(a.display):
                break
            time.sleep(0.1)
    try:
        runs = []
        with tempfile.TemporaryDirectory() as tmp:
            for i in range(a.runs):
                r = one_run(a.game, env, a.renderer, tmp)
                runs.append(r)
                print(f"run {i + 1}: " + ", ".join(f"{k} {v:.1f} ms" for k, v in r.items()))
        for k in runs[0]:
            v = [r[k] for r in runs]
            print(f"{k}: median {statistics.median(v):.1f} ms, worst {max(v):.1f} ms")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
