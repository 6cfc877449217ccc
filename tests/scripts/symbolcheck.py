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
     "waits in a no-widget library without a \"// zv-wait: <why>\" mark: 1 more call(s) of processEvents"),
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
     "starts a thread without a \"// zv-thread: <why>\" mark: 1 more call(s) of pthread_create"),
    ("a thread made with a qualified new", "zvlib/loud/src/qthread.cpp",
     QT + "void go() { auto *t = new ::QThread; t->start(); }\n", "QThread::start"),
    ("a std::thread", "zvlib/loud/src/stdthread.cpp", QT + "void go() { std::thread t([] {}); t.join(); }\n",
     "std::thread::_M_start_thread"),
    ("a marked thread", "zvlib/loud/src/markedthread.cpp",
     QT + "// zv-thread: the test's own reason\nvoid go() { auto *t = new QThread; t->start(); }\n", ""),
    ("two marked threads", "zvlib/loud/src/twomarked.cpp",
     QT + "void go()\n{\n    // zv-thread: one reason\n    std::thread a([] {});\n"
     "    // zv-thread: another\n    std::thread b([] { (void)0; });\n    a.join();\n    b.join();\n}\n", ""),
    ("a second, unmarked thread beside a mark", "zvlib/loud/src/secondthread.cpp",
     QT + "void go()\n{\n    // zv-thread: the first one's reason\n    std::thread a([] {});\n"
     "    std::thread b([] { (void)0; });\n    a.join();\n    b.join();\n}\n",
     "1 more call(s) of std::thread than its 1 mark(s) of it excuse"),
    ("a second, unmarked wait beside a mark", "zvlib/quiet/src/secondwait.cpp",
     QT + "void pump(bool twice)\n{\n    // zv-wait: the test's own reason\n    QCoreApplication::processEvents();\n"
     "    if (twice)\n        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);\n}\n",
     "1 more call(s) of processEvents than its 1 mark(s) of it excuse"),
    ("a wait mark does not excuse a thread", "zvlib/loud/src/crossmark.cpp",
     QT + "void go()\n{\n    // zv-wait: a wait's reason\n    std::thread a([] {});\n    a.join();\n}\n",
     "1 more call(s) of std::thread than its 0 mark(s)"),
    # As moc's object holds it: a class whose key function is defined there gets its inline
    # overrides, a header's pool start and loop, in that object.
    ("an inline override's start and loop in the moc object", "build/zvlib/quiet/quiet_autogen/mocs_compilation.cpp",
     QT + '#include "held.h"\nconst QMetaObject *Held::metaObject() const { return &staticMetaObject; }\n',
     "starts pool work other than through zvRun: QThreadPool::start"),
    ("the moc object's loop", "build/zvlib/quiet/quiet_autogen/mocs_compilation.cpp", None,
     "waits in a no-widget library without a \"// zv-wait: <why>\" mark: 1 more call(s) of exec"),
    ("a .c++ source", "zvlib/quiet/src/plus.c++", QT + "int loop() { QEventLoop l; return l.exec(); }\n",
     "1 more call(s) of exec than its 0 mark(s)"),
    ("a source configure_file wrote", "build/zvlib/quiet/generated.cpp",
     QT + RUNNABLE + "void go() { QThreadPool::globalInstance()->start(new Job); }\nint loop() { QEventLoop l; return l.exec(); }\n",
     "starts pool work other than through zvRun: QThreadPool::start"),
    ("the configured source's loop", "build/zvlib/quiet/generated.cpp", None, "1 more call(s) of exec"),
]
EXTRA = {"zvlib/quiet/src/body.inl": "void nested() { QEventLoop loop; loop.exec(); }\n",
         "zvlib/quiet/src/held.h": RUNNABLE + "class Held : public QObject\n{\npublic:\n"
         "    const QMetaObject *metaObject() const override;\n"
         "    void timerEvent(QTimerEvent *) override\n    {\n        QThreadPool::globalInstance()->start(new Job);\n"
         "        QEventLoop loop;\n        loop.exec();\n    }\n};\n"}
# A function of 170 lines in the configured source: length-check reads it after the build.
LONG = "void longOne()\n{\n" + "".join(f"    (void){i};\n" for i in range(166)) + "}\n"

for folder, text in LIBRARIES.items():
    os.makedirs(os.path.join(scratch, folder, "src"), exist_ok=True)
    with open(os.path.join(scratch, folder, "CMakeLists.txt"), "w") as f:
        f.write(text)
for path, text in [(c[1], c[2]) for c in CASES if c[2] is not None] + list(EXTRA.items()):
    if path == "build/zvlib/quiet/generated.cpp":
        text += LONG
    os.makedirs(os.path.dirname(os.path.join(scratch, path)), exist_ok=True)
    with open(os.path.join(scratch, path), "w") as f:
        f.write(text)


def compile_one(index_case):
    index, case = index_case
    # The objects of each library under its target's folder, as CMake puts them.
    target = case[1].split("/")[1] if case[1].startswith("zvlib/") else case[1].split("/")[2]
    obj = f"CMakeFiles/{target}.dir/{index}.o"
    args = ["g++", "-std=c++17", "-fPIC", *flags, f"-I{scratch}/zvlib/quiet/src", "-o", obj, "-c",
            os.path.join(scratch, case[1])]
    os.makedirs(os.path.join(build, os.path.dirname(obj)), exist_ok=True)
    subprocess.run(args, cwd=build, check=True)
    return {"directory": build, "file": os.path.join(scratch, case[1]), "arguments": args}


with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
    sources = {c[1]: c for c in CASES if c[2] is not None}
    commands = list(pool.map(compile_one, enumerate(sources.values())))
with open(os.path.join(build, "compile_commands.json"), "w") as f:
    json.dump(commands, f)
# The configure's table of the libraries: folder, name, NO_WIDGETS, links.
with open(os.path.join(build, "zvlayers.tsv"), "w") as f:
    f.write("zvlib/quiet\tquiet\tTRUE\t\nzvlib/loud\tloud\tFALSE\t\n")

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

ENV = {k: v for k, v in os.environ.items() if k != "ZV_BUILD_DIR"}
run = subprocess.run([sys.executable, check, scratch, build], capture_output=True, text=True, env=ENV)
listed = [line for line in run.stdout.splitlines() if line]
failures = []
for name, path, _, expected in CASES:
    mine = [line for line in listed if line.startswith(path + ":")]
    if expected and not any(expected in line for line in mine):
        failures.append(f"{name}: expected \"{expected}\", listed {mine}")
    if not expected and mine:
        failures.append(f"{name}: expected nothing, listed {mine}")
# The build's own files are read by the text checks too, after the build.
for text_check in ("length-check", "wait-check"):
    if not any(line.startswith(f"{text_check}: build/zvlib/quiet/generated.cpp:") for line in listed):
        failures.append(f"the configured source is not read by {text_check}: listed {listed}")
named = [line for line in listed if line.startswith("tst_named:")]
if not any("needs libQt6Widgets.so" in line for line in named):
    failures.append(f"a widget library linked by name: listed {named}")
if any(line.startswith("tst_plain:") for line in listed):
    failures.append(f"a plain test program was listed: {listed}")
if run.returncode != 1:
    failures.append(f"exit {run.returncode}, expected 1\n{run.stderr}")

# A build whose objects are missing is no pass.
os.remove(os.path.join(build, commands[0]["arguments"][commands[0]["arguments"].index("-o") + 1]))
run = subprocess.run([sys.executable, check, scratch, build], capture_output=True, text=True, env=ENV)
if run.returncode != 2 or "not built" not in run.stderr:
    failures.append(f"missing object: exit {run.returncode}, {run.stderr}")

if failures:
    sys.exit("\n".join(failures))
print(f"{len(CASES) + 3} cases as expected")
