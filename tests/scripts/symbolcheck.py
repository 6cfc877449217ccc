"""Runs scripts/symbol-check on a scratch tree: a no-widget library and a widget library whose
sources plant waits, pool starts and thread starts in the forms a text check misses (a macro, an
alias, an included body, Qt Test's wait, pthread_create), compiled for real with the Qt of the
machine; and two test programs of the no-widget library, one linking the widget library by its bare
name. Compares what the check lists with what each case expects."""
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys

check, scratch = sys.argv[1], sys.argv[2]
shutil.rmtree(scratch, ignore_errors=True)
build = os.path.join(scratch, "build")
os.makedirs(build)
flags = subprocess.run(["pkg-config", "--cflags", "Qt6Core", "Qt6Test", "Qt6Concurrent"], capture_output=True, text=True,
                       check=True).stdout.split()

LIBRARIES = {
    "zvlib/quiet": "zv_add_library(quiet NO_WIDGETS INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR}/src\n"
                   "  SOURCE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/src)\n",
    "zvlib/loud": "zv_add_library(loud INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR}/src SOURCE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/src)\n",
}
QT = "#include <QtCore>\n#include <QtTest/QTest>\n#include <QtConcurrent>\n#include <pthread.h>\n#include <thread>\n"
RUNNABLE = "struct Job : QRunnable { void run() override {} };\n"

# name | source path | text | what the check must list for it ("" for nothing)
CASES = [
    ("a wait through a macro", "zvlib/quiet/src/macro.cpp",
     QT + "#define PUMP() QCoreApplication::processEvents()\nvoid pump() { PUMP(); }\n",
     "waits in a no-widget library without a \"// zv-wait: <why>\" mark: QCoreApplication::processEvents"),
    ("Qt Test's wait", "zvlib/quiet/src/testwait.cpp", QT + "void later() { QTest::qWait(10); }\n",
     "QTest::qWait(int)"),
    ("the application's loop", "zvlib/quiet/src/exec.cpp", QT + "int loop() { return QCoreApplication::exec(); }\n",
     "QCoreApplication::exec()"),
    ("a nested loop in an included body", "zvlib/quiet/src/body.cpp", QT + '#include "body.inl"\n',
     "QEventLoop::exec"),
    ("a marked wait", "zvlib/quiet/src/marked.cpp",
     QT + "// zv-wait: the test's own reason\nvoid pump() { QCoreApplication::processEvents(); }\n", ""),
    ("a wait in a widget library", "zvlib/loud/src/pump.cpp", QT + "void pump() { QCoreApplication::processEvents(); }\n", ""),
    ("a pool start through an alias", "zvlib/loud/src/alias.cpp",
     QT + RUNNABLE + "using Pool = QThreadPool;\nvoid go(Pool *p) { p->start(new Job); }\n",
     "starts pool work other than through zvRun: QThreadPool::start"),
    ("a pool start through a kind's pool", "zvlib/quiet/src/kind.cpp",
     QT + RUNNABLE + "QThreadPool *zvJobPool(int);\nbool go() { return zvJobPool(2)->tryStart(new Job); }\n",
     "QThreadPool::tryStart"),
    ("QtConcurrent's task on a pool", "zvlib/loud/src/task.cpp",
     QT + "QFuture<void> go(QThreadPool *p) { return QtConcurrent::run(p, [] {}); }\n", "QThreadPool::start"),
    ("QtConcurrent's blocking map", "zvlib/loud/src/blocking.cpp",
     QT + "void go(QList<int> &v) { QtConcurrent::blockingMap(v, [](int &i) { ++i; }); }\n", "QThreadPool::start"),
    ("the entry's own start", "zvlib/zvimage/src/core/zvrun.cpp",
     QT + RUNNABLE + "void go(QThreadPool *p) { p->start(new Job); }\n", ""),
    ("pthread_create", "zvlib/loud/src/posix.cpp",
     QT + "void *work(void *) { return nullptr; }\nvoid go() { pthread_t t; pthread_create(&t, nullptr, work, nullptr); }\n",
     "starts a thread without a \"// zv-thread: <why>\" mark: pthread_create"),
    ("a thread made with a qualified new", "zvlib/loud/src/qthread.cpp",
     QT + "void go() { auto *t = new ::QThread; t->start(); }\n", "QThread::start"),
    ("a std::thread", "zvlib/loud/src/stdthread.cpp", QT + "void go() { std::thread t([] {}); t.join(); }\n",
     "std::thread::_M_start_thread"),
    ("a marked thread", "zvlib/loud/src/markedthread.cpp",
     QT + "// zv-thread: the test's own reason\nvoid go() { auto *t = new QThread; t->start(); }\n", ""),
]
EXTRA = {"zvlib/quiet/src/body.inl": "void nested() { QEventLoop loop; loop.exec(); }\n"}

for folder, text in LIBRARIES.items():
    os.makedirs(os.path.join(scratch, folder, "src"), exist_ok=True)
    with open(os.path.join(scratch, folder, "CMakeLists.txt"), "w") as f:
        f.write(text)
for path, text in [(c[1], c[2]) for c in CASES] + list(EXTRA.items()):
    os.makedirs(os.path.dirname(os.path.join(scratch, path)), exist_ok=True)
    with open(os.path.join(scratch, path), "w") as f:
        f.write(text)


def compile_one(index_case):
    index, case = index_case
    obj = f"obj/{index}.o"
    args = ["g++", "-std=c++17", "-fPIC", *flags, "-o", obj, "-c", os.path.join(scratch, case[1])]
    os.makedirs(os.path.join(build, "obj"), exist_ok=True)
    subprocess.run(args, cwd=build, check=True)
    return {"directory": build, "file": os.path.join(scratch, case[1]), "arguments": args}


with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
    commands = list(pool.map(compile_one, enumerate(CASES)))
with open(os.path.join(build, "compile_commands.json"), "w") as f:
    json.dump(commands, f)

# Two test programs of the no-widget library: one needs only Qt Core, one names the widget library.
main = os.path.join(scratch, "main.cpp")
with open(main, "w") as f:
    f.write("#include <QtCore>\nint main(int c, char **v) { QCoreApplication a(c, v); return 0; }\n")
libs = subprocess.run(["pkg-config", "--libs", "Qt6Core"], capture_output=True, text=True, check=True).stdout.split()
programs = {"tst_plain": libs, "tst_named": libs + ["-Wl,--no-as-needed", "-lQt6Widgets"]}
for name, extra in programs.items():
    subprocess.run(["g++", "-std=c++17", "-fPIC", *flags, main, "-o", os.path.join(build, name), *extra], check=True)
with open(os.path.join(build, "zv-nowidget-tests.txt"), "w") as f:
    f.write("".join(os.path.join(build, name) + "\n" for name in programs))

run = subprocess.run([sys.executable, check, scratch, build], capture_output=True, text=True)
listed = [line for line in run.stdout.splitlines() if line]
failures = []
for name, path, _, expected in CASES:
    mine = [line for line in listed if line.startswith(path + ":")]
    if expected and not any(expected in line for line in mine):
        failures.append(f"{name}: expected \"{expected}\", listed {mine}")
    if not expected and mine:
        failures.append(f"{name}: expected nothing, listed {mine}")
named = [line for line in listed if line.startswith("tst_named:")]
if not any("needs libQt6Widgets.so" in line for line in named):
    failures.append(f"a widget library linked by name: listed {named}")
if any(line.startswith("tst_plain:") for line in listed):
    failures.append(f"a plain test program was listed: {listed}")
if run.returncode != 1:
    failures.append(f"exit {run.returncode}, expected 1\n{run.stderr}")

# A build whose objects are missing is no pass.
os.remove(os.path.join(build, "obj", "0.o"))
run = subprocess.run([sys.executable, check, scratch, build], capture_output=True, text=True)
if run.returncode != 2 or "not built" not in run.stderr:
    failures.append(f"missing object: exit {run.returncode}, {run.stderr}")

if failures:
    sys.exit("\n".join(failures))
print(f"{len(CASES) + 3} cases as expected")
