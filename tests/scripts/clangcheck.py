"""Runs scripts/clang-check on a scratch tree (a copy of the check and of scripts/compiled.py, which
gives it what the build compiles): a no-widget library whose sources reach a widget header in the
ways a text check misses (a comment inside the directive, a line splice, -include on the command
line, a precompiled header of the build) or that a check reading the tree's .cpp files misses (a
.c++ source in its target_sources, a source configure_file writes into the build folder) must each
be refused, while a sound source of it, a widget library's source that includes widgets (one in the
no-widget library's folder too: the configure's table decides, not the folder) and a C source that
is no C++ pass, while one clang refuses as C is refused. A build without the configure's table is
an error, not a pass. A second run takes the accepted sources from its cache and refuses the same
ones again; a header changed since (to one that reaches a widget header) has its source checked and
refused."""
import json
import os
import shutil
import subprocess
import sys

scripts, scratch = sys.argv[1], sys.argv[2]
shutil.rmtree(scratch, ignore_errors=True)
os.makedirs(os.path.join(scratch, "scripts"))
for name in ("clang-check", "compiled.py", "clangcheckcache.py"):
    shutil.copy(os.path.join(scripts, name), os.path.join(scratch, "scripts", name))
build = os.path.join(scratch, "build")
os.makedirs(build)
qt = subprocess.run(["pkg-config", "--variable=includedir", "Qt6Core"], capture_output=True, text=True,
                    check=True).stdout.strip()
qt = os.path.join(qt, "qt6") if os.path.isdir(os.path.join(qt, "qt6")) else qt

# The libraries' folders as a folder-by-folder reading would take them: zvlib/quiet/src is a
# no-widget library's, yet a source there compiled into the widget library may include widgets.
LIBRARIES = {
    "zvlib/quiet": "zv_add_library(quiet NO_WIDGETS INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR}/src\n"
                   "  SOURCE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/src)\n",
    "zvlib/loud": "zv_add_library(loud INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR}/src SOURCE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/src)\n",
}
PCH = os.path.join(build, "cmake_pch.hxx")
WIDGET = "#include <QtWidgets/QWidget>\nQWidget *w;\n"
# name | source | text | extra flags | target | refused
CASES = [
    ("a sound no-widget source", "zvlib/quiet/src/sound.cpp",
     "#include \"sound.h\"\n#include <QtCore/QString>\nQString s;\n", [], "quiet", False),
    ("a comment inside the directive", "zvlib/quiet/src/comment.cpp", "#/**/include <QtWidgets/QWidget>\n", [], "quiet",
     True),
    ("a line splice", "zvlib/quiet/src/splice.cpp", "#include <QtWid\\\ngets/QWidget>\n", [], "quiet", True),
    ("-include on the command line", "zvlib/quiet/src/forced.cpp", "int x;\n", ["-include", "QtWidgets/QWidget"],
     "quiet", True),
    ("a precompiled header of the build", "zvlib/quiet/src/pch.cpp", "int y;\n", ["-include", PCH], "quiet", True),
    ("a .c++ source in target_sources", "zvlib/quiet/extra/plus.c++", WIDGET, [], "quiet", True),
    ("a source configure_file wrote", "build/zvlib/quiet/generated.cpp", WIDGET, [], "quiet", True),
    ("a widget library's widgets", "zvlib/loud/src/widget.cpp", WIDGET, [], "loud", False),
    ("a widget library's source in a no-widget folder", "zvlib/quiet/src/gui.cpp", WIDGET, [], "loud", False),
    ("a C source, read as C", "zvlib/loud/src/plain.c", "#include <stdlib.h>\nint *take(void) { int *p = malloc(4); "
     "return p; }\nint class = 1;\n", ["-std=gnu11"], "loud", False),
    ("a C source's nested function, GCC's own", "zvlib/loud/src/nested.c",
     "int outer(void)\n{\n    int inner(void) { return 1; }\n    return inner();\n}\n", ["-std=gnu11"], "loud", True),
]
for folder, text in LIBRARIES.items():
    os.makedirs(os.path.join(scratch, folder, "src"), exist_ok=True)
    with open(os.path.join(scratch, folder, "CMakeLists.txt"), "w") as f:
        f.write(text)
SOUND_H = os.path.join(scratch, "zvlib/quiet/src/sound.h")
with open(SOUND_H, "w") as f:
    f.write("int sound();\n")
with open(PCH, "w") as f:
    f.write("#include <QtWidgets/QApplication>\n")
commands = []
for index, (name, path, text, extra, target, _) in enumerate(CASES):
    os.makedirs(os.path.dirname(os.path.join(scratch, path)), exist_ok=True)
    with open(os.path.join(scratch, path), "w") as f:
        f.write(text)
    # A module folder of every kind, as the build passes them: the widget library's only to its own.
    modules = ["QtCore", "QtGui"] + (["QtWidgets"] if target == "loud" else [])
    c = path.endswith(".c")
    args = ["cc" if c else "c++", *([] if c else ["-std=c++17"]), "-fPIC", "-DQT_CORE_LIB",
            *[x for m in modules for x in ("-isystem", f"{qt}/{m}")], "-isystem", qt, *extra,
            "-o", f"CMakeFiles/{target}.dir/{index}.o", "-c", os.path.join(scratch, path)]
    commands.append({"directory": build, "file": os.path.join(scratch, path), "arguments": args})
with open(os.path.join(build, "compile_commands.json"), "w") as f:
    json.dump(commands, f)
# The configure's table of the libraries: folder, name, NO_WIDGETS, links.
with open(os.path.join(build, "zvlayers.tsv"), "w") as f:
    f.write("zvlib/quiet\tquiet\tTRUE\t\nzvlib/loud\tloud\tFALSE\t\n")


def clang_check():
    return subprocess.run([os.path.join(scratch, "scripts", "clang-check")], capture_output=True, text=True,
                          env=dict(os.environ, ZV_BUILD_DIR=build, ZV_JOBS="2",
                                   ZV_CLANG_CHECK_CACHE=os.path.join(scratch, "cache")))


def expect(run, refused_now, remembered, when):
    """Failures of one run: the sources refused and how many the cache held."""
    out = []
    for name, path, _, _, _, refused in CASES:
        said = f"clang does not: {path}" in run.stderr
        if said != refused_now(name, refused):
            out.append(f"{when}: {name}: {'not ' if refused_now(name, refused) else ''}refused")
    if run.returncode != 1:
        out.append(f"{when}: exit {run.returncode}, expected 1")
    if f"; {remembered} sources accepted before" not in run.stdout:
        out.append(f"{when}: not {remembered} sources from the cache")
    return out + [run.stdout + run.stderr] if out else []


accepted = sum(1 for case in CASES if not case[5])
failures = expect(clang_check(), lambda name, refused: refused, 0, "first run")
failures += expect(clang_check(), lambda name, refused: refused, accepted, "second run")
with open(SOUND_H, "w") as f:
    f.write("#include <QtWidgets/QWidget>\n")
failures += expect(clang_check(), lambda name, refused: refused or name == "a sound no-widget source",
                   accepted - 1, "its header changed")

os.remove(os.path.join(build, "zvlayers.tsv"))
run = clang_check()
if run.returncode == 0 or "zvlayers.tsv is missing" not in run.stderr:
    failures.append(f"no table of the libraries: exit {run.returncode}, {run.stdout}{run.stderr}")
if failures:
    sys.exit("\n".join(failures))
print(f"{len(CASES) + 4} cases as expected")
