#!/usr/bin/env python3
"""Makes the page an app: icons from the game's logo, the manifest, and the
service worker that keeps this build for offline starts.

    python3 web/app_files.py [BUILD_DIR]     (run by the web build after linking)

The build id is a hash of every file the app is made of, taken with the id's
own place in index.html left blank, so the same files always give the same id
and running this twice changes nothing. The worker carries the id and each
file's hash: a worker of another build is another file, which is what makes
the browser fetch an update.
"""

import hashlib
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
LOGO = os.path.join(ROOT, "assets", "art", "ui", "logo.svg")

# From the game's palette: cream behind the launch picture, the page's warm skin
# tone for the system bars.
BACKGROUND = "#fff4dc"
THEME = "#ffd2a8"

# The logo's picture (viewBox 0 0 700 350: the house, its broom, bubbles and
# sparkles) stands in 85..660 x 60..350.
ART = (85, 60, 575, 290)

# name: (size, share of the side the house takes, rounded corners)
ICONS = {
    "icon-192.png": (192, 0.88, True),
    "icon-512.png": (512, 0.88, True),
    # Maskable: the system cuts any shape from it, keeping at least the middle
    # circle of 80 %; the picture's corners stay inside it and the colour runs to the edge.
    "icon-maskable-512.png": (512, 0.66, False),
    # iOS rounds the corners itself and puts black behind transparency.
    "apple-touch-icon.png": (180, 0.84, False),
}

BUILD_SLOT = re.compile(r'(<meta name="tidy-build" content=")[^"]*(")')
# The game's data, asked for as the page's head is read rather than once its
# script has arrived and run (the script's own request takes the same response).
PRELOAD = '<link rel="preload" href="index.data" as="fetch" crossorigin="anonymous">'
PRELOAD_AT = "<title>"
# The page's comments are for whoever reads web/shell.html, not worth their bytes
# in every download: HTML comments, the style's, and the scripts' whole-line ones.
# One pass, so an HTML comment's marks inside a script or style are left alone.
PAGE_PARTS = re.compile(r"<(script|style)\b[^>]*>.*?</\1>|[ \t]*<!--.*?-->[ \t]*\n?", re.S)
STYLE_COMMENT = re.compile(r"[ \t]*/\*.*?\*/[ \t]*\n?", re.S)
LINE_COMMENT = re.compile(r"^[ \t]*//.*\n", re.M)
CACHED = ["index.html", "index.js", "index.wasm", "index.data", "manifest.webmanifest"] + sorted(ICONS)


def logo_body():
    with open(LOGO, encoding="utf-8") as f:
        svg = f.read()
    m = re.search(r"<svg[^>]*>(.*)</svg>", svg, re.S)
    if not m:
        sys.exit("app_files: %s is not an SVG picture" % LOGO)
    return m.group(1)


def icon_svg(size, share, rounded):
    x, y, w, h = ART
    side = max(w, h) / share
    vx, vy = x + w / 2 - side / 2, y + h / 2 - side / 2
    radius = side * 0.18 if rounded else 0
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%g %g %g %g">'
        '<defs><radialGradient id="bg" cx="0.5" cy="0.45" r="0.75">'
        '<stop offset="0" stop-color="#fff7d6"/><stop offset="0.6" stop-color="#ffd3a8"/>'
        '<stop offset="1" stop-color="#ff9fb8"/></radialGradient></defs>'
        '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="url(#bg)"/>%s</svg>'
        % (size, size, vx, vy, side, side, vx, vy, side, side, radius, logo_body())
    )


def make_icons(out):
    for name, (size, share, rounded) in ICONS.items():
        target = os.path.join(out, name)
        if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(LOGO) and os.path.getmtime(
            target
        ) >= os.path.getmtime(__file__):
            continue
        try:
            subprocess.run(
                ["rsvg-convert", "--width", str(size), "--height", str(size), "--output", target],
                input=icon_svg(size, share, rounded).encode(),
                check=True,
            )
        except FileNotFoundError:
            sys.exit("app_files: rsvg-convert is missing: install librsvg2-bin (scripts/setup.sh)")


def manifest():
    return {
        "name": "Tidy Rooms",
        "short_name": "Tidy Rooms",
        "description": "Tidy and clean the rooms of a little house.",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "landscape",
        "background_color": BACKGROUND,
        "theme_color": THEME,
        "icons": [
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
        ],
    }


def without_comments(page):
    def strip(m):
        if m.group(1) == "script":
            return LINE_COMMENT.sub("", m.group(0))
        if m.group(1) == "style":
            return STYLE_COMMENT.sub("", m.group(0))
        return ""  # an HTML comment

    return PAGE_PARTS.sub(strip, page)


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def main():
    out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "web"))
    page_file = os.path.join(out, "index.html")
    with open(page_file, encoding="utf-8") as f:
        page = f.read()
    if not BUILD_SLOT.search(page):
        sys.exit('app_files: %s has no <meta name="tidy-build"> (is it web/shell.html\'s?)' % page_file)
    page = BUILD_SLOT.sub(r"\1\2", page)
    page = without_comments(page)
    if PRELOAD not in page and os.path.exists(os.path.join(out, "index.data")):
        page = page.replace(PRELOAD_AT, PRELOAD + "\n" + PRELOAD_AT, 1)

    make_icons(out)
    with open(os.path.join(out, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest(), f, indent=1)
        f.write("\n")

    def content(name):
        if name == "index.html":
            return page.encode()
        with open(os.path.join(out, name), "rb") as f:
            return f.read()

    whole = hashlib.sha256()
    for name in CACHED:
        whole.update(name.encode() + b"\0" + sha256(content(name)).encode() + b"\n")
    build = whole.hexdigest()[:12]

    page = BUILD_SLOT.sub(r"\g<1>%s\2" % build, page)
    with open(page_file, "w", encoding="utf-8") as f:
        f.write(page)

    files = {name: sha256(content(name)) for name in CACHED}
    with open(os.path.join(HERE, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace('"{{BUILD}}"', json.dumps(build)).replace("{{FILES}}", json.dumps(files, indent=1))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    print("app_files: build %s in %s" % (build, out))


if __name__ == "__main__":
    main()
