"""Assembles the built-in component families for embedding.

usage: assemble.py <node_modules> <families folder> <qrc file>

Feather and Material (filled, the icons for controls) come from npm with their licences: "currentColor" becomes a
concrete colour, and a few icons get over ("_o") and active ("_a") state files.
The Venis family is already in the families folder (written by our tool). The qrc
lists every file under the resource prefix "/resources/skincomponents".
"""
import json
import os
import re
import shutil
import sys

NORMAL = "#3c4650"
OVER = "#2f80d1"
ACTIVE = "#d1452f"

# Icons that get state files: the ones a skin's buttons use most.
FEATHER_STATES = ["play", "pause", "zoom-in", "zoom-out", "maximize", "minimize", "rotate-cw", "rotate-ccw",
                  "chevron-left", "chevron-right", "info", "x", "help-circle", "home", "volume-2", "volume-x"]
MATERIAL_STATES = ["play_arrow", "pause", "zoom_in", "zoom_out", "fullscreen", "fullscreen_exit", "rotate_right",
                   "rotate_left", "chevron_left", "chevron_right", "info", "close", "help", "home", "volume_up",
                   "volume_off"]

# Of Material's 2,000 filled icons, those a skin's controls use: the whole style would be copied
# into every user's library at each new build's first start.
MATERIAL_KEPT = re.compile(
    r"^(arrow|play|pause|stop|skip|fast|replay|zoom|fullscreen|rotate|3d|360|threesixty|info|help|close|menu|"
    r"home|volume|photo_camera|image|map|place|navigation|expand|chevron|first_page|last_page|refresh|sync|"
    r"share|download|link|search|visibility|touch_app|pan_tool|view_in_ar|lightbulb|star|favorite|check|add|"
    r"remove|open_in|settings|language|translate|light_mode|dark_mode|music|mic|videocam|autorenew|loop|"
    r"shuffle|restart)")

DESCRIPTIONS = {
    "Feather": 'Feather icons by Cole Bemis, under the MIT licence (LICENSE.txt): '
               '<a href="https://feathericons.com">feathericons.com</a>',
    "Material": 'Material Design icons (filled) by Google, under the Apache License 2.0 (LICENSE.txt): '
                '<a href="https://fonts.google.com/icons">fonts.google.com/icons</a>',
}


def colour(svg, value):
    """Makes the icon's colour concrete: currentColor, or the default black fill."""
    if "currentColor" in svg:
        return svg.replace("currentColor", value)
    return re.sub(r"<svg\b", '<svg fill="%s"' % value, svg, count=1)


def family(name, source, licence, states, out, kept=None):
    folder = os.path.join(out, name)
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(licence, os.path.join(folder, "LICENSE.txt"))
    with open(os.path.join(folder, "info.json"), "w", encoding="utf-8") as f:
        json.dump({"description": DESCRIPTIONS[name]}, f)
    names = sorted(n for n in os.listdir(source) if n.endswith(".svg") and (kept is None or kept.match(n)))
    if not names:
        sys.exit("assemble.py: no icons in " + source)
    for file in names:
        with open(os.path.join(source, file), encoding="utf-8") as f:
            svg = f.read()
        base = file[:-4]
        # A name ending like a state file would hide the icon itself.
        if base.endswith("_o") or base.endswith("_a"):
            base += "_icon"
        with open(os.path.join(folder, base + ".svg"), "w", encoding="utf-8") as f:
            f.write(colour(svg, NORMAL))
        if file[:-4] in states:
            for suffix, value in (("_o", OVER), ("_a", ACTIVE)):
                with open(os.path.join(folder, base + suffix + ".svg"), "w", encoding="utf-8") as f:
                    f.write(colour(svg, value))


def main():
    modules, out, qrc = sys.argv[1:4]
    family("Feather", os.path.join(modules, "feather-icons", "dist", "icons"),
           os.path.join(modules, "feather-icons", "LICENSE"), FEATHER_STATES, out)
    family("Material", os.path.join(modules, "@material-design-icons", "svg", "filled"),
           os.path.join(modules, "@material-design-icons", "svg", "LICENSE"), MATERIAL_STATES, out, MATERIAL_KEPT)
    files = []
    for root, _, names in os.walk(out):
        for n in names:
            files.append(os.path.relpath(os.path.join(root, n), out).replace(os.sep, "/"))
    files.sort()
    base = os.path.relpath(out, os.path.dirname(qrc)).replace(os.sep, "/")
    lines = ['<RCC>', '  <qresource prefix="/resources/skincomponents">']
    for rel in files:
        alias = rel.replace("&", "&amp;")
        lines.append('    <file alias="%s">%s/%s</file>' % (alias, base, alias))
    lines += ['  </qresource>', '</RCC>', '']
    with open(qrc + ".new", "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    os.replace(qrc + ".new", qrc)


main()
