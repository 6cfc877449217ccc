"""Registers small programs with zv_add_bounded_test (cmake/ZvTargets.cmake) in a scratch CMake
project, runs them with CTest and checks what the log says and how each ended: a hung program's
threads named with their stacks (gdb), its child processes ended, CTest's own timeout never
reached; a program that ends keeps its status and output."""
import os
import shutil
import subprocess
import sys
import time

root, scratch = sys.argv[1], sys.argv[2]

# A program with a second thread, both asleep, and a child process that sleeps too, under a shell
# of its own (a grandchild, which would hold CTest's pipe open if it stayed).
HANGS = ("import subprocess, threading, time\n"
         "child = subprocess.Popen(['sh', '-c', 'sleep 300 & echo $! > child.pid; wait'])\n"
         "time.sleep(0.5)\n"
         "threading.Thread(target=time.sleep, args=(300,), name='sleeper').start()\n"
         "print('started', flush=True)\n"
         "time.sleep(300)\n")

# name | bound (s) | program | CTest passes it | texts the log holds
CASES = [
    ("hangs", 3, HANGS, False,
     ["started", "bounded-run: ", "still runs after 3 s", "child process", "sh -c sleep 300",
      "waiting in", "Thread 2", "#0 "]),
    ("ends", 30, "print('all done')\n", True, ["all done"]),
    ("fails", 30, "import sys\nprint('half done')\nsys.exit(3)\n", False, ["half done"]),
    ("crashes", 30, "import os, signal\nos.kill(os.getpid(), signal.SIGSEGV)\n", False, ["SEGFAULT"]),
]

shutil.rmtree(scratch, ignore_errors=True)
source, build = os.path.join(scratch, "source"), os.path.join(scratch, "build")
os.makedirs(source)
with open(os.path.join(source, "CMakeLists.txt"), "w") as f:
    f.write("cmake_minimum_required(VERSION 3.25)\nproject(bounded NONE)\nenable_testing()\n"
            f"include({root}/cmake/ZvTargets.cmake)\n")
    for name, bound, _, _, _ in CASES:
        f.write(f"zv_add_bounded_test({name} {bound} {sys.executable} {source}/{name}.py)\n")
        f.write(f"set_tests_properties({name} PROPERTIES WORKING_DIRECTORY {build})\n")
for name, _, program, _, _ in CASES:
    with open(os.path.join(source, f"{name}.py"), "w") as f:
        f.write(program)
subprocess.run(["cmake", "-S", source, "-B", build], check=True, stdout=subprocess.DEVNULL)

failures = []
for name, bound, _, passes, texts in CASES:
    began = time.monotonic()
    run = subprocess.run(["ctest", "--test-dir", build, "-R", f"^{name}$", "-V"],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    took = time.monotonic() - began
    log = run.stdout
    if (run.returncode == 0) != passes:
        failures.append(f"{name}: CTest {'failed' if passes else 'passed'} it")
    failures += [f"{name}: the log lacks {text!r}" for text in texts if text not in log]
    if "Timeout" in log:
        failures.append(f"{name}: CTest's own timeout ended it")
    if not passes and took > bound + 120:
        failures.append(f"{name}: took {took:.0f} s")
    if name == "hangs":
        child = int(open(os.path.join(build, "child.pid")).read())
        if os.path.exists(f"/proc/{child}") and "Z" not in open(f"/proc/{child}/stat").read().split(")")[1][:3]:
            failures.append("hangs: the process below its child still runs")
            os.kill(child, 9)
    if any(f.startswith(name + ":") for f in failures):
        print(f"--- {name} ---\n{log}")

# Without the bound in the environment it refuses to run.
usage = subprocess.run([os.path.join(root, "cmake", "bounded-run"), "true"],
                       env={k: v for k, v in os.environ.items() if k != "ZV_RUN_BOUND"},
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
if usage.returncode != 2 or "usage" not in usage.stdout:
    failures.append("no bound: it ran")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
