"""Runs scripts/length-check on a scratch tree per case: one source file in the libraries or the
program (or outside them) whose functions the case plants. Compares the functions listed with the
expected ones."""
import os
import shutil
import subprocess
import sys

check, scratch = sys.argv[1], sys.argv[2]
# The allow-list rows name a function as the check's own list would, with the lines it may have.
ALLOW = dict(os.environ, ZV_LENGTH_ALLOWED="common/src/skineditor/properties/skinpropertieskindsdata.cpp "
             "SkinProperties::sendKindField: 400")


def body(lines, inside=""):
    """A function body of exactly `lines` lines from its name to its closing brace."""
    filler = [f"    x += {i};" for i in range(lines - 3)]
    return "\n".join(["void " + inside + "()", "{"] + filler + ["}"]) + "\n"


WORDS = "\n".join([
    "void Words::quoted()",
    "{",
    '    const char *a = "}";',
    "    const char b = '}';",
    '    const char *c = R"(}})";',
    "    // } a closing brace in a comment",
    "    /* } and in a block */",
] + [f"    x += {i};" for i in range(150)] + ["}"]) + "\n"

LAMBDA = "\n".join(["void Holder::run()", "{", "    auto step = [](int a) {"]
                   + [f"        a += {i};" for i in range(150)] + ["        return a;", "    };", "}"]) + "\n"

# name | file | source | expected "name has N lines" items
CASES = [
    ("150 lines pass, 151 do not", "common/src/skineditor/area/a.cpp",
     body(150, "Area::exactly") + body(151, "Area::over"), ["Area::over has 151 lines"]),
    ("braces in strings and comments do not end a function", "common/src/skineditor/area/words.cpp",
     WORDS, ["Words::quoted has 158 lines"]),
    ("a lambda counts with its function, not on its own", "common/src/skineditor/area/lambda.cpp",
     LAMBDA, ["Holder::run has 156 lines"]),
    ("in a class and in an anonymous namespace", "common/src/skineditor/area/inline.h",
     "class Inline\n{\n" + body(160, "held").replace("\n", "\n    ") + "};\nnamespace {\n" + body(152, "free") + "}\n",
     ["Inline::held has 160 lines", "free has 152 lines"]),
    ("allowed at its length, a new one beside it is not", "common/src/skineditor/properties/skinpropertieskindsdata.cpp",
     body(400, "SkinProperties::sendKindField") + body(151, "SkinProperties::newOne"),
     ["SkinProperties::newOne has 151 lines"]),
    ("an allowed function that grows", "common/src/skineditor/properties/skinpropertieskindsdata.cpp",
     body(401, "SkinProperties::sendKindField"), ["SkinProperties::sendKindField has 401 lines, more than the 400 it is allowed"]),
    ("in the image library, in a .hpp", "zvlib/zvimage/src/formats/x.hpp",
     body(151, "X::read"), ["X::read has 151 lines"]),
    ("in the program", "rundivo/src/output/y.cpp", body(200, "Y::write"), ["Y::write has 200 lines"]),
    ("outside the libraries and the program", "tests/other/long.cpp", body(300, "Other::longOne"), []),
]

failures = []
for index, (name, file, source, expected) in enumerate(CASES):
    root = os.path.join(scratch, str(index))
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(os.path.dirname(os.path.join(root, file)))
    with open(os.path.join(root, file), "w") as f:
        f.write(source)
    run = subprocess.run([sys.executable, check, root], input=file + "\n", capture_output=True, text=True, env=ALLOW)
    listed = [line.split(": ", 1)[1] for line in run.stdout.split("\n") if line.startswith(file + ":")]
    if listed != expected or run.returncode != (1 if expected else 0):
        failures.append(f"{name}: listed {listed} (exit {run.returncode}), expected {expected}\n{run.stdout}{run.stderr}")

# An allowed function that is short again is named, without failing the check.
root = os.path.join(scratch, "shortened")
file = "common/src/skineditor/properties/skinpropertieskindsdata.cpp"
shutil.rmtree(root, ignore_errors=True)
os.makedirs(os.path.dirname(os.path.join(root, file)))
with open(os.path.join(root, file), "w") as f:
    f.write(body(20, "SkinProperties::sendKindField"))
run = subprocess.run([sys.executable, check, root], input=file + "\n", capture_output=True, text=True, env=ALLOW)
if run.returncode != 0 or "SkinProperties::sendKindField is short now" not in run.stderr:
    failures.append(f"shortened allowed function: exit {run.returncode}, {run.stderr}")

# One shorter than it may be, still over the limit, is named so its entry comes down.
with open(os.path.join(root, file), "w") as f:
    f.write(body(300, "SkinProperties::sendKindField"))
run = subprocess.run([sys.executable, check, root], input=file + "\n", capture_output=True, text=True, env=ALLOW)
if run.returncode != 0 or "has 300 lines now: lower its entry from 400" not in run.stderr:
    failures.append(f"shrunk allowed function: exit {run.returncode}, {run.stderr}")

# Without ctags the check fails instead of passing everything.
env = dict(os.environ, ZV_CTAGS=os.path.join(scratch, "no-such-ctags"))
run = subprocess.run([sys.executable, check, root], input=file + "\n", capture_output=True, text=True, env=env)
if run.returncode == 0 or "cannot run" not in run.stderr:
    failures.append(f"missing ctags: exit {run.returncode}, {run.stderr}")

if failures:
    sys.exit("\n".join(failures))
print(f"{len(CASES) + 3} cases as expected")
