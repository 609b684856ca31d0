#!/usr/bin/env python3
"""CPU of screens where little moves, in a window, beside the bare SDL floor.

    python3 bench/idle_cpu.py [--display :N] [--runs 3] [--game build/release/tidy-rooms] [--json FILE]

Each screen (the map, home, room 1) is opened in a 1280x720 window under one X
server (Xvfb started on --display when nothing answers there), and the process's
user + system CPU between 5 s and 15 s after its start is read from /proc: the
share of one core it takes once it has settled. The floor (../shared/perf/floor.c,
presenting cleared frames at 60 fps with SDL's software renderer, as the game
draws under Xvfb) runs in turn with them. Medians over --runs; goal: at most 3 %
of a core for each screen.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
FROM, TO = 5.0, 15.0
GOAL = 3.0
SCREENS = [("map", ["--scene", "Map"]), ("home", ["--scene", "Home"]), ("room 1", ["--room", "1"])]


def ensure_display(display):
    env = dict(os.environ, DISPLAY=display)
    probe = lambda: subprocess.run(["xdpyinfo"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL).returncode == 0
    if probe():
        return None
    x = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(50):
        time.sleep(0.1)
        if probe():
            return x
    sys.exit("idle_cpu: no X server on " + display)


def cpu_seconds(pid):
    """User + system CPU of a process and all its threads so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def share_of_core(cmd, env):
    """Percent of one core between FROM and TO seconds after the start."""
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        began = time.monotonic()
        time.sleep(FROM)
        if p.poll() is not None:
            sys.exit("idle_cpu: %s ended early (code %d)" % (" ".join(cmd), p.returncode))
        a, ta = cpu_seconds(p.pid), time.monotonic()
        time.sleep(max(0.0, TO - (ta - began)))
        b, tb = cpu_seconds(p.pid), time.monotonic()
        return 100.0 * (b - a) / (tb - ta)
    finally:
        p.kill()
        p.wait()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--display", default=os.environ.get("DISPLAY", ":16"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--game", default=os.path.join(ROOT, "build/release/tidy-rooms"))
    ap.add_argument("--peers", default=os.path.normpath(os.path.join(ROOT, "..", "..", "shared", "perf")))
    ap.add_argument("--json")
    args = ap.parse_args()
    if not os.path.isdir(args.peers):
        args.peers = os.path.normpath(os.path.join(ROOT, "..", "shared", "perf"))
    xvfb = ensure_display(args.display)
    work = tempfile.mkdtemp(prefix="tidy-idle-")
    try:
        env = dict(os.environ, DISPLAY=args.display, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        floor = os.path.join(work, "floor")
        subprocess.run("gcc -O2 -o %s %s $(pkg-config --cflags --libs sdl2)" %
                       (floor, os.path.join(args.peers, "floor.c")), shell=True, check=True)
        fenv = dict(env, FLOOR_SECONDS=str(TO + 5), FLOOR_SOFTWARE="1", SDL_FRAMEBUFFER_ACCELERATION="0")
        data = os.path.join(work, "data")
        game = [args.game, "--data-dir", data, "--window", "1280x720"]
        # Warm the renderer probe and the picture cache, as a second start has them.
        subprocess.run(game + ["--room", "1", "--frames", "1"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        runs = {name: [] for name, _ in SCREENS}
        runs["floor"] = []
        for _ in range(args.runs):  # in turn, so each sees the same machine
            runs["floor"].append(share_of_core([floor], fenv))
            for name, opts in SCREENS:
                runs[name].append(share_of_core(game + opts, env))
        floor_pct = statistics.median(runs["floor"])
        out = {"floor_pct": floor_pct, "runs": runs, "seconds": [FROM, TO]}
        print("idle CPU, %g s to %g s after start, median of %d (floor: cleared frames at 60 fps, %.2f %% of a core):"
              % (FROM, TO, args.runs, floor_pct))
        for name, _ in SCREENS:
            pct = statistics.median(runs[name])
            out[name] = {"pct": pct, "floor_ratio": pct / floor_pct if floor_pct > 0 else None}
            print("  %-7s %5.2f %% of a core (%.2fx the floor; goal <= %.0f %%)" %
                  (name, pct, pct / floor_pct if floor_pct > 0 else float("nan"), GOAL))
        if args.json:
            with open(args.json, "w") as f:
                json.dump(out, f, indent=1)
                f.write("\n")
    finally:
        shutil.rmtree(work, ignore_errors=True)
        if xvfb:
            xvfb.kill()


if __name__ == "__main__":
    main()
