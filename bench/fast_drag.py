#!/usr/bin/env python3
"""Fast drags in a real window: room 1's paper ball dragged to the bin by the X
pointer (xdotool) in a few large moves, as a quick child's finger does it.

    python3 bench/fast_drag.py [--display :N] [--runs 5] [--seconds 0.1 0.2 0.3]
                               [--moves 3] [--game build/release/tidy-rooms]

For each drag length it runs the game --runs times: the ball pressed at
(283, 533) of a 1280x720 window, moved to the bin at (1187, 640) in --moves
equal steps spread over the drag's length, released there at once. A drop
lands when the room counts a task by the end of the run. Prints each length's
landed drops out of its runs. Needs Xvfb (started on --display when nothing
answers there) and xdotool.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
BALL = (283, 533)
BIN = (1187, 640)


def display_up(display):
    return subprocess.run(["xdpyinfo", "-display", display], capture_output=True).returncode == 0


def one_drag(game, env, seconds, moves, tmp):
    dump = os.path.join(tmp, "dump.json")
    if os.path.exists(dump):
        os.remove(dump)
    cmd = [game, "--room", "1", "--window", "1280x720", "--seconds", "6", "--data-dir", os.path.join(tmp, "data"),
           "--dump-state", dump]
    game_proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        win = subprocess.run(["xdotool", "search", "--sync", "--pid", str(game_proc.pid)], env=env,
                             capture_output=True, text=True, timeout=20).stdout.split()
        if not win:
            raise RuntimeError("no game window")
        time.sleep(3.0)  # play opens two seconds into the room
        steps = ["mousemove", "--window", win[-1], str(BALL[0]), str(BALL[1]), "mousedown", "1"]
        for k in range(1, moves + 1):
            x = BALL[0] + (BIN[0] - BALL[0]) * k // moves
            y = BALL[1] + (BIN[1] - BALL[1]) * k // moves
            steps += ["sleep", "%.4f" % (seconds / moves), "mousemove", "--window", win[-1], str(x), str(y)]
        steps += ["mouseup", "1"]
        subprocess.run(["xdotool"] + steps, env=env, check=True, timeout=20)
        game_proc.wait(timeout=30)
    finally:
        if game_proc.poll() is None:
            game_proc.kill()
            game_proc.wait()
    with open(dump) as f:
        state = json.load(f)["state"]
    return state["GameData"]["CompletedTasks"] >= 1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--display", default=":57")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=float, nargs="+", default=[0.1, 0.2, 0.3])
    ap.add_argument("--moves", type=int, default=3)
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "tidy-rooms"))
    args = ap.parse_args()
    env = dict(os.environ, DISPLAY=args.display, SDL_AUDIODRIVER="dummy")
    xvfb = None
    if not display_up(args.display):
        xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if display_up(args.display):
                break
            time.sleep(0.1)
    try:
        with tempfile.TemporaryDirectory() as tmp:
            for s in args.seconds:
                landed = sum(one_drag(args.game, env, s, args.moves, tmp) for _ in range(args.runs))
                print("drag of %.2f s in %d moves: %d of %d drops land" % (s, args.moves, landed, args.runs))
                sys.stdout.flush()
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
