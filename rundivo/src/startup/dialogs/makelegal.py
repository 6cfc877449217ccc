#!/usr/bin/env python3
"""Writes the acknowledgments page of the About dialog: one section per library, its licence
text escaped for HTML in a preformatted block.

makelegal.py OUT TITLE=FILE...
"""
import html
import os
import re
import sys


def main():
    out, entries = sys.argv[1], sys.argv[2:]
    parts = [
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Acknowledgments</title>\n</head>\n<body>\n",
        "<h2>Acknowledgments:</h2>\n",
        "<p>Rundivo uses the following copyrighted software packages, whose licences follow.</p>\n",
    ]
    for entry in entries:
        title, path = entry.split("=", 1)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        # Control characters (form feeds in old licence files) are not allowed in HTML text.
        text = re.sub(r"[\x00-\x08\x0b\x0c\x0e-\x1f\x7f]", "", text)
        parts.append("<h3>%s</h3>\n<pre>%s</pre>\n" % (html.escape(title), html.escape(text)))
    parts.append("</body>\n</html>\n")
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("".join(parts))
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
