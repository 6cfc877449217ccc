"""Runs scripts/wait-check on a scratch tree per case: one no-widget library ("low") and a widget
library ("gui") in the same folder, and one source file in the library the case names (a name
starting with "/" is a path from the tree's root instead). Compares the lines listed (1-based line
numbers of the planted file) with the expected ones."""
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

# name | file under common/src/area (or /path from the root) | source | expected listed lines
# [| other files of the tree by path]
CASES = [
    ("nested loop", "low.cpp", "void f()\n{\n    QEventLoop loop;\n    loop.exec();\n}\n", [3]),
    ("loop on the heap, and its pointer", "low.h", "struct S\n{\n    QEventLoop *loop = new QEventLoop;\n};\n", [3]),
    ("application's processEvents", "low.cpp",
     "void f()\n{\n    QCoreApplication::processEvents();\n    qApp->processEvents(QEventLoop::AllEvents);\n}\n", [3, 4]),
    ("pool-less run, map and blocking map", "low.cpp",
     "void f()\n{\n    QtConcurrent::run(zvTsanPooled([] {}));\n    QtConcurrent::map(items, fn);\n"
     "    QtConcurrent::blockingMapped<QList<int>>(\n        items, fn);\n}\n", [3, 4, 5]),
    ("maps over a named pool, in a no-widget library", "low.cpp",
     "void f()\n{\n    QtConcurrent::map(zvJobThreadPool, items, fn);\n    QtConcurrent::mapped(&m_pool, items, fn);\n"
     "    QtConcurrent::filtered(\n        d->threadPool(), items, fn);\n"
     "    QtConcurrent::blockingMap(QThreadPool::globalInstance(), items, fn);\n}\n", [3, 4, 5, 7]),
    ("maps and tasks, on any pool, in a widget library", "gui/gui.cpp",
     "void f()\n{\n    QtConcurrent::blockingMap(items, fn);\n    auto g = QtConcurrent::mapped(&m_pool, items, fn);\n"
     "    QtConcurrent::blockingMappedReduced<int>(zvJobThreadPool, items, fn, sum);\n"
     "    QtConcurrent::filteredReduced(items, keep, sum);\n    QtConcurrent::task(fn).spawn();\n}\n",
     [3, 4, 5, 6, 7]),
    ("run, even on a named pool, in any library", "gui/gui.cpp",
     "void f()\n{\n    QtConcurrent::run(zvJobThreadPool, fn);\n    auto r = QtConcurrent::run(\n"
     "        QThreadPool::globalInstance(), fn);\n}\n", [3, 4]),
    ("pool starts", "gui/gui.cpp",
     "void f()\n{\n    zvJobThreadPool->start(job);\n    m_pool.start(fn, 2);\n"
     "    QThreadPool::globalInstance()->start(fn);\n    project->threadPool->tryStart(job);\n"
     "    backgroundPool()->start(fn);\n    p->start(zvTsanPoolJob(fn));\n}\n", [3, 4, 5, 6, 7, 8]),
    ("starts that are no pool's, and the entry point", "gui/gui.cpp",
     "void f()\n{\n    timer->start();\n    thread->start(QThread::LowPriority);\n    progress->start();\n"
     "    (void)zvRun(ZvJobKind::Long, fn);\n    zvOnFinished(zvRun(&m_pool, fn), this, done);\n"
     "    auto g = zvRunMap(ZvJobKind::Long, items, fn);\n    zvRunMapBlocking(&m_pool, items, fn);\n"
     "    // zvJobThreadPool->start(job) in a comment\n    log(\"QtConcurrent::run\");\n}\n", []),
    ("a marker excuses no start", "low.cpp",
     "void f()\n{\n    // zv-wait: Started here on purpose.\n    QtConcurrent::run(zvJobThreadPool, fn);\n}\n", [3, 4]),
    ("the entry point's own files", "/zvlib/zvimage/src/core/zvrun.h",
     "template <typename F> auto zvRun(ZvJobPlace place, F f)\n{\n"
     "    return QtConcurrent::task(f).onThreadPool(*place.pool).spawn();\n}\n"
     "template <typename F> auto zvRunMap(ZvJobPlace place, QList<int> &s, F f)\n"
     "{\n    return QtConcurrent::map(place.pool, s, f);\n}\n"
     "inline void later(QThreadPool *pool, F f) { pool->start(zvTsanPoolJob(f)); }\n", []),
    ("outside the libraries", "/tests/area/tst_area.cpp",
     "void f()\n{\n    QtConcurrent::run(fn);\n    pool->start(zvTsanPoolJob(fn));\n}\n", []),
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
    ("any object's processEvents, not its declarations", "low.cpp",
     "void f(QCoreApplication &app)\n{\n    QCoreApplication::instance()->processEvents();\n    app.processEvents();\n"
     "    QThread::currentThread()->eventDispatcher()->processEvents(QEventLoop::AllEvents);\n"
     "    if (!ok)\n        processEvents();\n    return Base::processEvents();\n}\n"
     "bool processEvents() const;\nvoid Pump::processEvents()\n{\n}\nbool Pump::processEvents(int) const { return m_on; }\n",
     [3, 4, 5, 7, 8]),
    ("pools known from their declarations, in this file or another", "gui/gui.cpp",
     "struct S\n{\n    std::unique_ptr<QThreadPool> m_own;\n    QThreadPool *lanes() const;\n};\n"
     "void f(QThreadPool &workers)\n{\n    m_jobs.start(fn);\n    m_own->start(fn);\n    lanes()->tryStart(job);\n"
     "    workers.start(fn);\n    m_timer.start(10);\n    auto *global = QThreadPool::globalInstance();\n"
     "    global->start(fn);\n}\n",
     [8, 9, 10, 11, 14], {"common/src/area/gui/gui.h": "class G\n{\n    QThreadPool m_jobs;\n};\n"}),
    ("QtConcurrent through using and an alias", "gui/gui.cpp",
     "using namespace QtConcurrent;\nnamespace qc = QtConcurrent;\nusing QtConcurrent::blockingMap;\n"
     "void f() { run(fn); }\n", [1, 2, 3]),
    ("a .c++ file", "low.c++", "void f()\n{\n    QEventLoop loop;\n}\n", [3]),
    ("a .hpp file", "low.hpp", "void f()\n{\n    QEventLoop loop;\n    m_pool.start(fn);\n}\n", [3, 4]),
    ("dedicated threads", "gui/gui.cpp",
     "class Worker : public QThread\n{\n};\nstd::vector<std::thread> m_threads;\nstd::thread m_reader;\n"
     "S::S()\n    : m_reader(&S::read, this)\n{\n    std::thread t(fn);\n    m_thread = std::thread([this] { run(); });\n"
     "    std::jthread j{ fn };\n    auto done = std::async(std::launch::async, fn);\n    QThread *q = QThread::create(fn);\n"
     "    auto *w = new Worker;\n    auto u = std::make_unique<Worker>();\n    m_threads.emplace_back(fn);\n}\n", [7, 9, 10, 11, 12, 13, 14, 15, 16]),
    ("threads that are none, or marked", "gui/gui.cpp",
     "std::thread m_thread;\nvoid f()\n{\n    const unsigned n = std::thread::hardware_concurrency();\n"
     "    QThread *here = QThread::currentThread();\n    std::this_thread::yield();\n    if (m_thread.joinable())\n"
     "        m_thread.join();\n    // zv-thread: It waits on the device for as long as it is open.\n    m_thread = std::thread(fn);\n"
     "    // zv-thread: Left over.\n    QThread::msleep(1);\n}\n", [11]),
]

failures = []
for index, (name, file, source, expected, *others) in enumerate(CASES):
    root = os.path.join(scratch, str(index))
    shutil.rmtree(root, ignore_errors=True)
    area = os.path.join(root, "common", "src", "area")
    os.makedirs(os.path.join(area, "gui"))
    with open(os.path.join(area, "CMakeLists.txt"), "w") as f:
        f.write(CMAKE)
    path = file[1:] if file.startswith("/") else f"common/src/area/{file}"
    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
    with open(os.path.join(root, path), "w") as f:
        f.write(source)
    # Other files of the tree, read with it but expected to list nothing.
    extra = others[0] if others else {}
    for other, text in extra.items():
        with open(os.path.join(root, other), "w") as f:
            f.write(text)
    run = subprocess.run([sys.executable, check, root], input="\n".join([path, *extra]) + "\n", capture_output=True, text=True)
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
