#!/usr/bin/env python3
"""Regenerate the game's content: art, sounds and the scenes.

Standard library only. Every generator writes into a fresh temporary folder
first; only then is assets/ brought in step, so a failing generator leaves
assets/ as it was.

    python3 tools/content.py            # make content: update assets/
    python3 tools/content.py --check    # fail, naming the files, when assets/
                                        # is not what the generators make
    python3 tools/content.py --check --cache FILE
                                        # the same, but when neither the tools
                                        # nor the hand-made assets changed since
                                        # FILE was written by a passing check,
                                        # only the generated files' hashes are
                                        # compared (the test suite uses this)

Files under a folder in OWNED that no generator makes any more are stale:
--check reports them and an update removes them. Other folders of assets/
also hold hand-made files (the catalogue, the layers, the demo scene), so
there only the generated files are compared.
"""

import argparse
import filecmp
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "assets"))

# Each stage runs after the one before (the scene reads the layout the art
# writes); the generators of one stage run side by side. "{out}" is the
# assets folder to write into.
STAGES = [
    [["gen_art.py", "--out", "{out}"], ["gen_sounds.py", "{out}/sounds"]],
    [["gen_room_scene.py", "--out", "{out}"], ["gen_screens.py", "--out", "{out}"],
     ["gen_voice.py", "--out", "{out}/sounds/voice"]],
]

OWNED = ["art/ads", "art/items", "art/popups", "art/rooms", "art/screens", "art/tools", "art/ui", "sounds"]


def generate(out):
    """Runs every generator into out; returns the failures' output, empty on success."""
    failures = []
    for stage in STAGES:
        running = []
        for cmd in stage:
            args = [sys.executable, os.path.join(HERE, cmd[0])] + [a.format(out=out) for a in cmd[1:]]
            running.append((cmd[0], subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                                     text=True)))
        for name, proc in running:
            text, _ = proc.communicate()
            if proc.returncode != 0:
                failures.append("%s failed (exit %d):\n%s" % (name, proc.returncode, text))
        if failures:
            break
    return failures


def files_under(root, sub=""):
    found = []
    base = os.path.join(root, sub)
    for dirpath, dirnames, filenames in os.walk(base):
        dirnames.sort()
        for f in sorted(filenames):
            found.append(os.path.relpath(os.path.join(dirpath, f), root).replace(os.sep, "/"))
    return found


def compare(made, assets):
    """(changed, new, stale): relative paths that differ, are not in assets, or are no longer made."""
    changed, new = [], []
    made_files = files_under(made)
    for rel in made_files:
        have = os.path.join(assets, rel)
        if not os.path.isfile(have):
            new.append(rel)
        elif not filecmp.cmp(os.path.join(made, rel), have, shallow=False):
            changed.append(rel)
    made_set = set(made_files)
    stale = [rel for sub in OWNED for rel in files_under(assets, sub) if rel not in made_set]
    return changed, new, stale


def sha(path):
    h = hashlib.sha256()
    with open(path, "rb") as fh:
        h.update(fh.read())
    return h.hexdigest()


def inputs_key(assets, made):
    """A hash of everything the generators read: the tools, the hand-made files of
    assets/ (every file there that is not in made), Python's and oggenc's versions."""
    h = hashlib.sha256()
    h.update(sys.version.encode())
    oggenc = shutil.which("oggenc")
    if oggenc:
        v = subprocess.run([oggenc, "--version"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        h.update(v.stdout.encode())
    for root, label in ((HERE, "tools"), (assets, "assets")):
        for rel in files_under(root):
            if "__pycache__" in rel or rel.endswith(".pyc") or (label == "assets" and rel in made):
                continue
            h.update(("%s/%s\0" % (label, rel)).encode())
            h.update(sha(os.path.join(root, rel)).encode())
    return h.hexdigest()


def cached_pass(cache, assets):
    """True when cache records a passing check for today's inputs and assets/
    still holds exactly the files it made then."""
    try:
        with open(cache, encoding="utf-8") as fh:
            rec = json.load(fh)
        made = rec["made"]
        if rec["inputs"] != inputs_key(assets, made):
            return False
        for rel, digest in made.items():
            have = os.path.join(assets, rel)
            if not os.path.isfile(have) or sha(have) != digest:
                return False
        return not [rel for sub in OWNED for rel in files_under(assets, sub) if rel not in made]
    except (OSError, ValueError, KeyError, TypeError, AttributeError):
        return False


def write_cache(cache, assets, made_root):
    made = {rel: sha(os.path.join(made_root, rel)) for rel in files_under(made_root)}
    os.makedirs(os.path.dirname(os.path.abspath(cache)), exist_ok=True)
    tmp = cache + ".tmp"
    with open(tmp, "w", encoding="utf-8") as fh:
        json.dump({"inputs": inputs_key(assets, made), "made": made}, fh, indent=0, sort_keys=True)
    os.replace(tmp, cache)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="compare with assets/ instead of updating it")
    ap.add_argument("--assets", default=ASSETS, help="the assets folder (default: the project's)")
    ap.add_argument("--cache", help="with --check: a record of the last passing check, kept by hashes")
    args = ap.parse_args()
    assets = os.path.normpath(args.assets)
    if args.check and args.cache and cached_pass(args.cache, assets):
        print("content: assets/ is what the generators make (inputs unchanged since the last check)")
        return
    with tempfile.TemporaryDirectory(prefix="tidy-content-") as made:
        failures = generate(made)
        if failures:
            sys.exit("content: " + "\n".join(failures))
        changed, new, stale = compare(made, assets)
        if args.check:
            if not (changed or new or stale):
                if args.cache:
                    write_cache(args.cache, assets, made)
                print("content: assets/ is what the generators make")
                return
            for label, files in (("differs", changed), ("not committed", new), ("no longer made", stale)):
                for rel in files:
                    print("content: %s: %s" % (rel, label))
            print("content: assets/ is not what the generators make (%d files); run make content"
                  % (len(changed) + len(new) + len(stale)), flush=True)
            sys.exit(1)
        for rel in changed + new:
            os.makedirs(os.path.dirname(os.path.join(assets, rel)), exist_ok=True)
            shutil.copyfile(os.path.join(made, rel), os.path.join(assets, rel))
        for rel in stale:
            os.remove(os.path.join(assets, rel))
        print("content: %d changed, %d new, %d removed" % (len(changed), len(new), len(stale)))


if __name__ == "__main__":
    main()
