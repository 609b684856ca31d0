#!/usr/bin/env python3
"""The game's spoken lines, for children who cannot read yet.

Each line is synthesised by Festival with the HTS voice cmu_us_slt_arctic_hts
(of the three speech synthesisers Debian packs, flite, Festival and espeak-ng,
the clearest and warmest here), slowed to a child's pace, then stored as
Ogg Vorbis, mono 16 kHz at quality -1 (speech needs no more on a tablet's
speaker, and the page downloads every line). The lines' words and the voice
settings make a hash kept in lines.json beside them: a line whose hash
matches what is already committed is copied, not spoken again, so the content
check stays fast and needs no synthesiser; a changed line needs text2wave and
oggenc (scripts/setup.sh installs them).

    python3 tools/gen_voice.py --out assets/sounds/voice
"""

import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
COMMITTED = os.path.normpath(os.path.join(HERE, "..", "assets", "sounds", "voice"))

VOICE = "cmu_us_slt_arctic_hts"
RATE = 0.6  # hts_engine's speed: below 1 is slower; about 40 % slower than the voice's own
SAMPLE_RATE = 16000
QUALITY = -1

ROOMS = ["the bedroom", "the kitchen", "the bathroom", "the living room", "the playroom", "the garden",
         "the laundry room", "the attic"]

# Name (the game asks for "voice/<name>") -> words.
LINES = {
    "tutorial_tool": "Drag the brush to the dirt!",
    "tutorial_tap": "Tap it to make it new!",
    "tutorial_drag": "Drag it to its place!",
    "tutorial_hint": "Tap the light bulb for a hint!",
    "paused": "Paused.",
    "room_clean": "Room clean!",
    "all_clean": "All the rooms are clean! Well done!",
    "times_up": "Time's up!",
    "play": "Let's play!",
    "try_again": "Oops! Try again.",
}
for n, name in enumerate(ROOMS, 1):
    LINES["room%d" % n] = "Room %d, %s." % (n, name)


def line_hash(text):
    key = json.dumps({"text": text, "voice": VOICE, "rate": RATE, "rate_hz": SAMPLE_RATE, "q": QUALITY},
                     sort_keys=True)
    return hashlib.sha256(key.encode()).hexdigest()[:16]


def speak(text, ogg):
    for tool in ("text2wave", "oggenc"):
        if not shutil.which(tool):
            sys.exit("gen_voice: %s is missing (scripts/setup.sh installs it) and the line %r is new" % (tool, text))
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "line.wav")
        src = os.path.join(tmp, "line.txt")
        with open(src, "w") as fh:
            fh.write(text + "\n")
        subprocess.run(["text2wave", "-eval", "(voice_%s)" % VOICE, "-eval",
                        "(set! hts_engine_params (append hts_engine_params (list (list \"-r\" %s))))" % RATE,
                        "-o", wav, src], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["oggenc", "-Q", "-q", str(QUALITY), "--resample", str(SAMPLE_RATE),
                        "--serial", "1", "-o", ogg, wav], check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    out = ap.parse_args().out
    os.makedirs(out, exist_ok=True)
    try:
        with open(os.path.join(COMMITTED, "lines.json")) as fh:
            known = json.load(fh).get("lines", {})
    except (OSError, ValueError):
        known = {}
    manifest = {}
    for name, text in sorted(LINES.items()):
        h = line_hash(text)
        ogg = os.path.join(out, name + ".ogg")
        have = os.path.join(COMMITTED, name + ".ogg")
        if known.get(name, {}).get("hash") == h and os.path.isfile(have):
            if os.path.abspath(have) != os.path.abspath(ogg):
                shutil.copyfile(have, ogg)
        else:
            speak(text, ogg)
        manifest[name] = {"text": text, "hash": h}
    with open(os.path.join(out, "lines.json"), "w") as fh:
        json.dump({"comment": "Written by tools/gen_voice.py: each line's words and the hash of its words and "
                              "voice settings.", "lines": manifest}, fh, indent=1, sort_keys=True)
        fh.write("\n")


if __name__ == "__main__":
    main()
