"""Runs scripts/length-check on a scratch tree per case: one source file in the libraries or the
program (or outside them) whose functions the case plants. Compares the functions listed with the
expected ones."""
import os
import shutil
import subprocess
import sys

check, scratch = sys.argv[1], sys.argv[2]
# The allow-list rows name a function as the check's own list would, with the lines it may have.
# The cases measure; the history of the allow-list is the git cases' below.
ALLOW = dict(os.environ, ZV_LENGTH_NO_HISTORY="1", ZV_LENGTH_ALLOWED="common/src/skineditor/properties/skinpropertieskindsdata.cpp "
             "SkinProperties::sendKindField: 400")
OVERLOADS = dict(os.environ, ZV_LENGTH_NO_HISTORY="1", ZV_LENGTH_ALLOWED="common/src/skineditor/area/twice.cpp Twice::load: 200,160")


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

NAMESPACE_LAMBDA = "\n".join(["namespace {", "const auto step = [](int a) {"]
                             + [f"    a += {i};" for i in range(150)] + ["    return a;", "};", "}"]) + "\n"
CLASS_LAMBDA = "\n".join(["struct Table", "{", "    std::function<int()> row = [] {"]
                         + [f"        x += {i};" for i in range(150)] + ["        return x;", "    };", "};"]) + "\n"


def overload(lines, argument):
    return body(lines, "Twice::load").replace("()", f"({argument})", 1)


# name | file | source | expected "name has N lines" items | environment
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
    ("a lambda outside every function counts on its own", "common/src/skineditor/area/free.cpp",
     NAMESPACE_LAMBDA, ["step has 153 lines"]),
    ("a lambda initialising a member counts on its own", "common/src/skineditor/area/table.h",
     CLASS_LAMBDA, ["Table::row has 153 lines"]),
    ("in an included body (.inl)", "zvlib/zvimage/src/core/x.inl", body(151, "X::inlined"), ["X::inlined has 151 lines"]),
    ("in a .ipp and a .tpp", "zvlib/zvimage/src/core/x.ipp", body(155, "X::ipp"), ["X::ipp has 155 lines"]),
    ("in a .c++ source", "zvlib/zvimage/src/core/x.c++", body(170, "X::plus"), ["X::plus has 170 lines"]),
    ("an allowed name counts its functions", "common/src/skineditor/area/twice.cpp",
     overload(200, "int") + overload(160, "char") + overload(155, "bool"),
     ["Twice::load has 155 lines (the allow-list has 2 of that name)"], OVERLOADS),
    ("overloads each within their entry", "common/src/skineditor/area/twice.cpp",
     overload(160, "int") + overload(200, "char"), [], OVERLOADS),
    ("an allowed function shorter than its entry", "common/src/skineditor/properties/skinpropertieskindsdata.cpp",
     body(300, "SkinProperties::sendKindField"), ["SkinProperties::sendKindField has 300 lines now: lower its entry from 400"]),
    ("an allowed function within the limit now", "common/src/skineditor/properties/skinpropertieskindsdata.cpp",
     body(20, "SkinProperties::sendKindField"), ["SkinProperties::sendKindField is within the limit now: take it off the allow-list (or lower its count)"]),
]

failures = []
for index, (name, file, source, expected, *env) in enumerate(CASES):
    root = os.path.join(scratch, str(index))
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(os.path.dirname(os.path.join(root, file)))
    with open(os.path.join(root, file), "w") as f:
        f.write(source)
    run = subprocess.run([sys.executable, check, root], input=file + "\n", capture_output=True, text=True,
                         env=env[0] if env else ALLOW)
    listed = [line.split(": ", 1)[1] for line in run.stdout.split("\n") if line.startswith(file + ":")]
    if listed != expected or run.returncode != (1 if expected else 0):
        failures.append(f"{name}: listed {listed} (exit {run.returncode}), expected {expected}\n{run.stdout}{run.stderr}")

# An entry raised above the committed one is listed: allowed lengths only go down.
repo = os.path.join(scratch, "history")
shutil.rmtree(repo, ignore_errors=True)
os.makedirs(os.path.join(repo, "scripts"))
copy = os.path.join(repo, "scripts", "length-check")
shutil.copy(check, copy)
shutil.copy(os.path.join(os.path.dirname(check), "compiled.py"), os.path.join(repo, "scripts", "compiled.py"))
git = ["git", "-C", repo, "-c", "user.name=t", "-c", "user.email=t@t"]
subprocess.run(git + ["init", "-q"], check=True)
subprocess.run(git + ["add", "."], check=True)
subprocess.run(git + ["commit", "-qm", "base"], check=True)
with open(copy, encoding="utf-8") as f:
    text = f.read()
with open(copy, "w", encoding="utf-8") as f:
    f.write(text.replace("ZipFile::loadData\": [182]", "ZipFile::loadData\": [183]", 1))
file = "common/src/skineditor/properties/skinpropertieskindsdata.cpp"
run = subprocess.run([sys.executable, copy, repo], input="", capture_output=True, text=True)
if run.returncode != 1 or "ZipFile::loadData: [183] is above [182], the lowest it had" not in run.stdout:
    failures.append(f"raised entry: exit {run.returncode}, {run.stdout}{run.stderr}")
# Committed, and with unrelated commits after it, the raise is still listed against the lowest the
# entry ever had.
subprocess.run(git + ["commit", "-qam", "raise"], check=True)
for index in range(2):
    with open(os.path.join(repo, f"unrelated{index}.txt"), "w") as f:
        f.write("x\n")
    subprocess.run(git + ["add", "."], check=True)
    subprocess.run(git + ["commit", "-qm", f"unrelated {index}"], check=True)
run = subprocess.run([sys.executable, copy, repo], input="", capture_output=True, text=True)
if run.returncode != 1 or "ZipFile::loadData: [183] is above [182], the lowest it had" not in run.stdout:
    failures.append(f"raised entry, committed and followed: exit {run.returncode}, {run.stdout}{run.stderr}")

root = os.path.join(scratch, "no-ctags")
os.makedirs(os.path.dirname(os.path.join(root, file)), exist_ok=True)
with open(os.path.join(root, file), "w") as f:
    f.write(body(20, "SkinProperties::sendKindField"))
# Without ctags the check fails instead of passing everything.
env = dict(ALLOW, ZV_CTAGS=os.path.join(scratch, "no-such-ctags"))
run = subprocess.run([sys.executable, check, root], input=file + "\n", capture_output=True, text=True, env=env)
if run.returncode == 0 or "cannot run" not in run.stderr:
    failures.append(f"missing ctags: exit {run.returncode}, {run.stderr}")

if failures:
    sys.exit("\n".join(failures))
print(f"{len(CASES) + 3} cases as expected")
