#!/usr/bin/env python3
"""The game's figures beside the peers in ../shared/perf (or --peers DIR), run in
turn on one machine under one X server, as medians of paired runs.

    python3 bench/figures.py [--display :N] [--runs 11] [--game build/release/tidy-rooms]

Needs Xvfb (started on --display when nothing answers there), godot3, gcc and
SDL2's pkg-config, /usr/bin/time. Prints one line per figure with both sides
and their ratio; --json FILE also writes them.

- process: `--frames 1` of room 1, wall seconds and peak memory, beside Godot 3
  running the one-sprite project for one frame.
- first frame: the "startup: first frame presented" line, beside floor.c's
  init + window + renderer + first present with SDL's software renderer.
- frame CPU: user + system CPU of room 8 played by the built-in player in a
  window, 8 s minus 2 s over the 6 s between, per frame at 60 fps; Godot the
  same at force_fps 60.
- window close: room 8 in a window, closed the way a window manager does
  (WM_DELETE_WINDOW, bench/wm_close.c) after 1.5 s, to the process's end.
- zip: the size of make dist's zip.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))


def timed(cmd, env, timeout=60):
    """(wall s, peak KB, user+sys s, output) of one process under /usr/bin/time."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as t:
        full = ["/usr/bin/time", "-o", t.name, "-f", "%e %M %U %S"] + cmd
        p = subprocess.run(full, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                           timeout=timeout)
        fields = open(t.name).read().split()[-4:]
    wall, peak, user, sys_ = float(fields[0]), int(fields[1]), float(fields[2]), float(fields[3])
    return wall, peak, user + sys_, p.stdout


def ensure_display(display):
    env = dict(os.environ, DISPLAY=display)
    if subprocess.run(["xdpyinfo"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
        return None
    x = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(50):
        time.sleep(0.1)
        if subprocess.run(["xdpyinfo"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0:
            return x
    sys.exit("figures: no X server on " + display)


def med(xs):
    return statistics.median(xs)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--display", default=os.environ.get("DISPLAY", ":15"))
    ap.add_argument("--runs", type=int, default=11)
    ap.add_argument("--game", default=os.path.join(ROOT, "build/release/tidy-rooms"))
    ap.add_argument("--zip", default=os.path.join(ROOT, "build/release/dist/tidy-rooms.zip"))
    ap.add_argument("--peers", default=os.path.normpath(os.path.join(ROOT, "..", "..", "shared", "perf")))
    ap.add_argument("--json")
    ap.add_argument("--skip", default="", help="comma list of figures to skip: process,first,cpu,close")
    args = ap.parse_args()
    skip = set(filter(None, args.skip.split(",")))
    if not os.path.isdir(args.peers):
        args.peers = "/work/shared/perf"
    xvfb = ensure_display(args.display)
    work = tempfile.mkdtemp(prefix="tidy-figures-")
    env = dict(os.environ, DISPLAY=args.display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    data = os.path.join(work, "data")  # the game's settings and cache, warmed by a first run
    game = [args.game, "--data-dir", data]
    godot_dir = os.path.join(args.peers, "godot-peer")
    godot = ["godot3", "--path", godot_dir, "--video-driver", "GLES2", "--audio-driver", "Dummy"]
    floor = os.path.join(work, "floor")
    subprocess.run("gcc -O2 -o %s %s $(pkg-config --cflags --libs sdl2)" % (floor, os.path.join(args.peers, "floor.c")),
                   shell=True, check=True)
    # 60 fps Godot: a copy of the project with force_fps.
    godot60 = os.path.join(work, "godot60")
    shutil.copytree(godot_dir, godot60)
    with open(os.path.join(godot60, "project.godot"), "a") as f:
        f.write("\n[debug]\n\nsettings/fps/force_fps=60\n")
    for _ in range(2):  # warm the disk cache, the renderer probe and the raster cache
        timed(game + ["--room", "1", "--frames", "1"], env)
        timed(godot + ["--quit"], env)
    out = {}

    if "process" not in skip:
        g_wall, g_mem, o_wall, o_mem = [], [], [], []
        for _ in range(args.runs):
            w, m, _, _ = timed(game + ["--room", "1", "--frames", "1"], env)
            g_wall.append(w)
            g_mem.append(m)
            w, m, _, _ = timed(godot + ["--quit"], env)
            o_wall.append(w)
            o_mem.append(m)
        out["process"] = {"game_s": med(g_wall), "godot_s": med(o_wall), "time_ratio": med(g_wall) / med(o_wall),
                          "game_kb": med(g_mem), "godot_kb": med(o_mem), "memory_ratio": med(g_mem) / med(o_mem)}
        print("process --frames 1: game %.3f s %d KB, godot %.3f s %d KB: time %.3fx, memory %.3fx" %
              (med(g_wall), med(g_mem), med(o_wall), med(o_mem), med(g_wall) / med(o_wall), med(g_mem) / med(o_mem)),
              flush=True)

    if "first" not in skip:
        g_first, f_first = [], []
        fenv = dict(env, FLOOR_VERBOSE="1", FLOOR_SOFTWARE="1", SDL_FRAMEBUFFER_ACCELERATION="0")
        for _ in range(args.runs):
            _, _, _, text = timed(game + ["--room", "1", "--frames", "1", "--log", "-"], env)
            m = re.search(r"startup: first frame presented after (\d+) ms", text)
            if m:
                g_first.append(float(m.group(1)))
            _, _, _, text = timed([floor], fenv)
            m = re.search(r"init ([\d.]+) ms, window ([\d.]+) ms, renderer ([\d.]+) ms, first present ([\d.]+) ms",
                          text)
            if m:
                f_first.append(sum(float(v) for v in m.groups()))
        out["first_frame"] = {"game_ms": med(g_first), "floor_ms": med(f_first), "ratio": med(g_first) / med(f_first)}
        print("first frame (room 1): game %.0f ms, floor %.1f ms: %.2fx" %
              (med(g_first), med(f_first), med(g_first) / med(f_first)), flush=True)

    if "cpu" not in skip:
        def game_cpu(seconds):
            _, _, cpu, _ = timed(game + ["--room", "8", "--autoplay", "--seconds", str(seconds)], env)
            return cpu

        def godot_cpu(seconds):
            _, _, cpu, _ = timed(["timeout", "-s", "INT", str(seconds), "godot3", "--path", godot60,
                                  "--video-driver", "GLES2", "--audio-driver", "Dummy", "--print-fps"], env)
            return cpu

        g, o = [], []
        for _ in range(max(3, args.runs // 3)):
            g.append((game_cpu(8) - game_cpu(2)) / (6 * 60) * 1000)
            o.append((godot_cpu(8) - godot_cpu(2)) / (6 * 60) * 1000)
        out["frame_cpu"] = {"game_ms": med(g), "godot_ms": med(o), "ratio": med(g) / med(o)}
        print("CPU per frame (room 8 played, 60 fps): game %.2f ms, godot %.2f ms: %.3fx" %
              (med(g), med(o), med(g) / med(o)), flush=True)

    if "close" not in skip:
        closer = os.path.join(work, "wm_close")
        subprocess.run(["gcc", "-O2", "-o", closer, os.path.join(HERE, "wm_close.c"), "-lX11"], check=True)
        closes = []
        for _ in range(args.runs):
            p = subprocess.run([closer] + game + ["--room", "8"], env=env, stdout=subprocess.PIPE, text=True,
                               timeout=30)
            m = re.search(r"close: ([\d.]+) ms", p.stdout)
            if m:
                closes.append(float(m.group(1)))
        if closes:
            out["close_ms"] = med(closes)
            print("window close to process end (room 8): %.1f ms (%.1f-%.1f)" % (med(closes), min(closes), max(closes)),
                  flush=True)

    if os.path.isfile(args.zip):
        size = os.path.getsize(args.zip)
        out["zip_bytes"] = size
        print("dist zip: %d bytes (%.2f MiB)" % (size, size / 1048576.0))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(out, f, indent=1)
    shutil.rmtree(work, ignore_errors=True)
    if xvfb:
        xvfb.terminate()


if __name__ == "__main__":
    main()
