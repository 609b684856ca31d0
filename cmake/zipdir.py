#!/usr/bin/env python3
"""Zips a folder at the best deflate level, in name order with fixed times, so
the same folder always gives the same bytes.

    python3 zipdir.py OUT.zip FOLDER
"""
import os
import sys
import zipfile


def main():
    out, folder = sys.argv[1], sys.argv[2]
    base = os.path.dirname(os.path.abspath(folder))
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for dirpath, dirnames, filenames in os.walk(folder):
            dirnames.sort()
            for name in sorted(filenames):
                path = os.path.join(dirpath, name)
                info = zipfile.ZipInfo(os.path.relpath(path, base), date_time=(2026, 1, 1, 0, 0, 0))
                info.compress_type = zipfile.ZIP_DEFLATED
                info.external_attr = (0o755 if os.access(path, os.X_OK) else 0o644) << 16
                with open(path, "rb") as f:
                    z.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
