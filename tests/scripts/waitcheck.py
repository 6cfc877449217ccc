"""Runs scripts/wait-check on a scratch tree per case: one no-widget library ("low") and a widget
library ("gui") in the same folder, and one source file in the library the case names. Compares
the lines listed (1-based line numbers of the planted file) with the expected ones."""
import os
import shutil
import subprocess
import sys

check, scratch = sys.argv[1], sys.argv[2]

CMAKE = """zv_add_library(low NO_WIDGETS
  INCLUDE_ROOT ${PROJECT_SOURCE_DIR}/common/src
  SOURCE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}  # the folder, less its GUI part
  EXCLUDE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/gui
  PUBLIC_LIBS Qt6::Core)
zv_add_library(gui
  INCLUDE_ROOT ${PROJECT_SOURCE_DIR}/common/src
  SOURCE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/gui
  PUBLIC_LIBS low Qt6::Widgets)
"""

# name | file under common/src/area | source | expected listed lines
CASES = [
    ("nested loop", "low.cpp", "void f()\n{\n    QEventLoop loop;\n    loop.exec();\n}\n", [3]),
    ("loop on the heap, and its pointer", "low.h", "struct S\n{\n    QEventLoop *loop = new QEventLoop;\n};\n", [3]),
    ("application's processEvents", "low.cpp",
     "void f()\n{\n    QCoreApplication::processEvents();\n    qApp->processEvents(QEventLoop::AllEvents);\n}\n", [3, 4]),
    ("pool-less run, map and blocking map", "low.cpp",
     "void f()\n{\n    QtConcurrent::run(zvTsanPooled([] {}));\n    QtConcurrent::map(items, fn);\n"
     "    QtConcurrent::blockingMapped<QList<int>>(\n        items, fn);\n}\n", [3, 4, 5]),
    ("runs on a named pool", "low.cpp",
     "void f()\n{\n    QtConcurrent::run(zvJobThreadPool, fn);\n    QtConcurrent::mapped(&m_pool, items, fn);\n"
     "    QtConcurrent::filtered(\n        d->threadPool(), items, fn);\n"
     "    QtConcurrent::run(QThreadPool::globalInstance(), fn);\n}\n", []),
    ("words that are no wait", "low.cpp",
     "// QEventLoop and QCoreApplication::processEvents() in a comment\n"
     "const char *s = \"QtConcurrent::run(fn)\";\n"
     "bool ZvProgress::processEvents() const { return m_processEvents; }\n"
     "const auto flags = QEventLoop::ExcludeUserInputEvents;\n#include <QEventLoop>\n", []),
    ("marked, the reason over two lines", "low.cpp",
     "void f()\n{\n    // zv-wait: The sequence runs on the GUI thread and its pictures arrive\n"
     "    // as events.\n    QCoreApplication::processEvents();\n}\n", []),
    ("marker without a reason", "low.cpp", "void f()\n{\n    // zv-wait:\n    QEventLoop loop;\n}\n", [4, 3]),
    ("marker above no wait", "low.cpp",
     "void f()\n{\n    // zv-wait: Left over.\n    int n = 0;\n\n    // zv-wait: A blank line between.\n\n"
     "    QEventLoop loop;\n}\n", [8, 3, 6]),
    ("widget library of the same folder", "gui/gui.cpp", "void f() { QCoreApplication::processEvents(); }\n", []),
]

failures = []
for index, (name, file, source, expected) in enumerate(CASES):
    root = os.path.join(scratch, str(index))
    shutil.rmtree(root, ignore_errors=True)
    area = os.path.join(root, "common", "src", "area")
    os.makedirs(os.path.join(area, "gui"))
    with open(os.path.join(area, "CMakeLists.txt"), "w") as f:
        f.write(CMAKE)
    with open(os.path.join(area, file), "w") as f:
        f.write(source)
    path = f"common/src/area/{file}"
    run = subprocess.run([sys.executable, check, root], input=path + "\n", capture_output=True, text=True)
    listed = [int(line.split(":")[1]) for line in run.stdout.split("\n") if line.startswith(path + ":")]
    if listed != expected or run.returncode != (1 if expected else 0):
        failures.append(f"{name}: listed lines {listed} (exit {run.returncode}), expected {expected}\n{run.stdout}{run.stderr}")

# A source folder the check cannot read is an error, not a library left out.
root = os.path.join(scratch, "unreadable")
shutil.rmtree(root, ignore_errors=True)
os.makedirs(os.path.join(root, "common", "src", "area"))
with open(os.path.join(root, "common", "src", "area", "CMakeLists.txt"), "w") as f:
    f.write("zv_add_library(low NO_WIDGETS INCLUDE_ROOT x SOURCE_DIRS ${zv_area_dir})\n")
run = subprocess.run([sys.executable, check, root], input="", capture_output=True, text=True)
if run.returncode == 0 or "cannot read ${zv_area_dir}" not in run.stderr:
    failures.append(f"unreadable source folder: exit {run.returncode}, {run.stderr}")

if failures:
    sys.exit("\n".join(failures))
print(f"{len(CASES) + 1} cases as expected")
