#!/usr/bin/env python3
"""Packs a skin folder (skin.xml and the media beside it) into a skin file, leaving out the
elements whose ids are given after --drop.

Usage: makeskin.py SOURCE_DIR OUTPUT.zvsk [--drop ID...]
"""
import os
import sys
import xml.etree.ElementTree as ET
import zipfile


def main(argv):
    source, output = argv[1], argv[2]
    drop = set(argv[argv.index("--drop") + 1:]) if "--drop" in argv else set()
    tree = ET.parse(os.path.join(source, "skin.xml"))
    for parent in tree.iter():
        for child in list(parent):
            if child.tag == "element" and child.findtext("id") in drop:
                parent.remove(child)
    entries = []
    for folder, dirs, files in os.walk(source):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            entries.append((os.path.relpath(path, source).replace(os.sep, "/"), path))
    tmp = output + ".tmp"
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, path in entries:
            # A fixed time: the same sources give the same bytes.
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            if name == "skin.xml":
                data = ET.tostring(tree.getroot(), encoding="utf-8", xml_declaration=True)
            else:
                with open(path, "rb") as f:
                    data = f.read()
            archive.writestr(info, data)
    os.replace(tmp, output)


if __name__ == "__main__":
    main(sys.argv)
