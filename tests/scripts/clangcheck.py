"""Runs scripts/clang-check on a scratch tree (a copy of the check and of scripts/wait-check, which
it reads the libraries with): a no-widget library whose sources reach a widget header in the ways a
text check misses (a comment inside the directive, a line splice, -include on the command line, a
precompiled header of the build) must each be refused, while a sound source of it and a widget
library's source that includes widgets pass."""
import json
import os
import shutil
import subprocess
import sys

scripts, scratch = sys.argv[1], sys.argv[2]
shutil.rmtree(scratch, ignore_errors=True)
os.makedirs(os.path.join(scratch, "scripts"))
for name in ("clang-check", "wait-check"):
    shutil.copy(os.path.join(scripts, name), os.path.join(scratch, "scripts", name))
build = os.path.join(scratch, "build")
os.makedirs(build)
qt = subprocess.run(["pkg-config", "--variable=includedir", "Qt6Core"], capture_output=True, text=True,
                    check=True).stdout.strip()
qt = os.path.join(qt, "qt6") if os.path.isdir(os.path.join(qt, "qt6")) else qt

LIBRARIES = {
    "zvlib/quiet": "zv_add_library(quiet NO_WIDGETS INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR}/src\n"
                   "  SOURCE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/src)\n",
    "zvlib/loud": "zv_add_library(loud INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR}/src SOURCE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/src)\n",
}
PCH = os.path.join(build, "cmake_pch.hxx")
# name | source | text | extra flags | refused
CASES = [
    ("a sound no-widget source", "zvlib/quiet/src/sound.cpp", "#include <QtCore/QString>\nQString s;\n", [], False),
    ("a comment inside the directive", "zvlib/quiet/src/comment.cpp", "#/**/include <QtWidgets/QWidget>\n", [], True),
    ("a line splice", "zvlib/quiet/src/splice.cpp", "#include <QtWid\\\ngets/QWidget>\n", [], True),
    ("-include on the command line", "zvlib/quiet/src/forced.cpp", "int x;\n", ["-include", "QtWidgets/QWidget"], True),
    ("a precompiled header of the build", "zvlib/quiet/src/pch.cpp", "int y;\n", ["-include", PCH], True),
    ("a widget library's widgets", "zvlib/loud/src/widget.cpp", "#include <QtWidgets/QWidget>\nQWidget *w;\n", [], False),
]
for folder, text in LIBRARIES.items():
    os.makedirs(os.path.join(scratch, folder, "src"), exist_ok=True)
    with open(os.path.join(scratch, folder, "CMakeLists.txt"), "w") as f:
        f.write(text)
with open(PCH, "w") as f:
    f.write("#include <QtWidgets/QApplication>\n")
commands = []
for name, path, text, extra, _ in CASES:
    with open(os.path.join(scratch, path), "w") as f:
        f.write(text)
    # A module folder of every kind, as the build passes them: the widget library's only to its own.
    modules = ["QtCore", "QtGui"] + (["QtWidgets"] if path.startswith("zvlib/loud") else [])
    args = ["c++", "-std=c++17", "-fPIC", "-DQT_CORE_LIB", *[x for m in modules for x in ("-isystem", f"{qt}/{m}")],
            "-isystem", qt, *extra, "-o", f"{name}.o", "-c", os.path.join(scratch, path)]
    commands.append({"directory": build, "file": os.path.join(scratch, path), "arguments": args})
with open(os.path.join(build, "compile_commands.json"), "w") as f:
    json.dump(commands, f)

run = subprocess.run([os.path.join(scratch, "scripts", "clang-check")], capture_output=True, text=True,
                     env=dict(os.environ, ZV_BUILD_DIR=build, ZV_JOBS="2"))
failures = []
for name, path, _, _, refused in CASES:
    said = f"clang does not: {path}" in run.stderr
    if said != refused:
        failures.append(f"{name}: {'not ' if refused else ''}refused")
if run.returncode != 1:
    failures.append(f"exit {run.returncode}, expected 1")
if failures:
    sys.exit("\n".join(failures) + "\n" + run.stdout + run.stderr)
print(f"{len(CASES)} cases as expected")
