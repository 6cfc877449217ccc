"""What the build compiles, for the house checks (scripts/wait-check, length-check, symbol-check,
clang-check, format-check): every check reads its sources and objects from here, so a file the
compiler compiles is a file every check reads.
- The compile database (<build>/compile_commands.json) names every translation unit and its object:
  the tree's sources whatever their suffix, the build's generated ones (configure_file, moc, rcc).
- Ninja's dependency log (ninja -t deps) names every file each object was compiled from, headers
  and included bodies too, generated ones included.
- The configure's table of the libraries (<build>/zvlayers.tsv) says which are NO_WIDGETS; an
  object belongs to the target of its CMakeFiles/<target>.dir folder.
A file of the build folder stands for the source folder it mirrors (its "home"): a source that
configure_file writes into build/rundivo/src/project belongs to rundivo/src/project. Qt's own
output (moc, rcc, uic: the *_autogen folders, qrc_*.cpp) is compiled and its objects read, but its
text is Qt's: the text checks read the headers and resources it is made from instead."""
import json
import os
import re
import shutil
import subprocess

# The one list of C++ names: what GCC and CMake compile as C++ or C, the headers and the included
# bodies. Every check and format-check's file list take it from here.
SUFFIXES = (".cpp", ".cc", ".cxx", ".c++", ".cp", ".C", ".CPP", ".c", ".h", ".hh", ".hpp", ".hxx", ".h++", ".H",
            ".inl", ".ipp", ".tpp", ".txx")
# The libraries and the program: the folders the house rules are about.
FOLDERS = ("zvlib/", "common/", "rundivo/")
TARGET = re.compile(r"(?:^|/)CMakeFiles/([^/]+)\.dir/")


def is_cxx(path):
    return path.endswith(SUFFIXES)


def build_folder(root):
    """The build folder the checks read: ZV_BUILD_DIR, or <root>/build."""
    return os.path.realpath(os.environ.get("ZV_BUILD_DIR") or os.path.join(root, "build"))


class Unit:
    """One translation unit of the compile database (args: its command split at blanks; command:
    the database's text of it, None when it gave the arguments; file: the source as written there)."""

    def __init__(self, source, obj, directory, args, target, command=None, file=None):
        self.source, self.obj, self.directory, self.args, self.target = source, obj, directory, args, target
        self.command, self.file = command, file


class Build:
    """What one build folder compiles. Raises OSError or ValueError when its database is unreadable."""

    def __init__(self, root, build):
        self.root, self.build = os.path.realpath(root), os.path.realpath(build)
        with open(os.path.join(self.build, "compile_commands.json"), encoding="utf-8") as f:
            entries = json.load(f)
        self.units = []
        for entry in entries:
            directory = entry["directory"]
            # Only the object's name is read here: a plain split finds it (a quoted macro cannot hold
            # " -o "), and shlex would take most of the time.
            args = entry.get("arguments") or entry["command"].split()
            obj = None
            if "-o" in args:
                obj = os.path.normpath(os.path.join(directory, args[args.index("-o") + 1]))
            else:
                obj = next((os.path.normpath(os.path.join(directory, a[2:])) for a in args if a.startswith("-o")), None)
            if obj is None and entry.get("output"):
                obj = os.path.normpath(os.path.join(directory, entry["output"]))
            target = TARGET.search(os.path.relpath(obj, self.build)) if obj else None
            self.units.append(Unit(os.path.realpath(os.path.join(directory, entry["file"])), obj, directory, args,
                                   target.group(1) if target else None,
                                   None if entry.get("arguments") else entry["command"], entry["file"]))
        self._deps = None
        self._libraries = None

    def home(self, path):
        """The repository path a file stands for (a build folder's file: the folder it mirrors), or
        None for a file of neither (the system's, Qt's)."""
        if path.startswith(self.build + "/"):
            return os.path.relpath(path, self.build)
        if path.startswith(self.root + "/"):
            return os.path.relpath(path, self.root)
        return None

    def shown(self, path):
        return os.path.relpath(path, self.root) if path.startswith(self.root + "/") else path

    def qt_made(self, path):
        """Whether a file is Qt's tools' output (moc, rcc, uic)."""
        if not path.startswith(self.build + "/"):
            return False
        name = os.path.basename(path)
        return "_autogen/" in path or "/.rcc/" in path or name.startswith(("moc_", "qrc_", "ui_"))

    def deps(self):
        """{object: [files it was compiled from]} from Ninja's log; empty without Ninja's log."""
        if self._deps is None:
            self._deps = {}
            ninja = shutil.which("ninja") or shutil.which("ninja-build")
            if ninja and os.path.isfile(os.path.join(self.build, ".ninja_deps")):
                out = subprocess.run([ninja, "-C", self.build, "-t", "deps"], capture_output=True, text=True).stdout
                paths = {}  # most headers are read by many objects: each is spelled out once
                current = None
                for line in out.splitlines():
                    if line.startswith("    ") and current is not None:
                        name = line[4:]
                        path = paths.get(name)
                        if path is None:
                            path = paths[name] = os.path.normpath(os.path.join(self.build, name))
                        current.append(path)
                    elif line and not line.startswith(" "):
                        current = self._deps.setdefault(
                            os.path.normpath(os.path.join(self.build, line.split(": #deps", 1)[0])), [])
        return self._deps

    def libraries(self):
        """{library target: NO_WIDGETS} from the configure's table."""
        if self._libraries is None:
            self._libraries = {}
            try:
                with open(os.path.join(self.build, "zvlayers.tsv"), encoding="utf-8") as f:
                    for line in f:
                        cells = line.rstrip("\n").split("\t")
                        if len(cells) >= 3:
                            self._libraries[cells[1]] = cells[2].upper() in ("TRUE", "ON", "1", "YES")
            except OSError:
                pass
        return self._libraries

    def in_scope(self, unit):
        """Whether a unit is of the libraries or the program: its source's home is in FOLDERS."""
        home = self.home(unit.source)
        return home is not None and home.startswith(FOLDERS)

    def files_of(self, unit):
        """The tree's and the build's files a unit is compiled from: its source and what it read."""
        found = [unit.source]
        for path in self.deps().get(unit.obj, []):
            if path != unit.source and self.home(path) is not None:
                found.append(path)
        return found

    def text_files(self):
        """{path: NO_WIDGETS} of every file the libraries' and the program's units are compiled from,
        Qt's tools' output left out: True when it goes into an object of a NO_WIDGETS library."""
        libraries = self.libraries()
        found = {}
        for unit in self.units:
            if not self.in_scope(unit):
                continue
            quiet = libraries.get(unit.target, False)
            for path in self.files_of(unit):
                if not self.qt_made(path):
                    found[path] = found.get(path, False) or quiet
        return found


def open_build(root, required=False):
    """The Build of root's build folder, or None when it has no readable compile database (an
    error when required)."""
    build = build_folder(root)
    try:
        return Build(root, build)
    except (OSError, ValueError, KeyError):
        if required:
            raise
        return None


def listed(root):
    """The tree's C++ files as format-check lists them: git's tracked and new files (without git,
    every source folder's), build trees, installed packages and resources/3rdparty left out."""
    root = os.path.realpath(root)
    run = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard", "-z"],
                         capture_output=True, text=True) if shutil.which("git") else None
    if run is not None and run.returncode == 0:
        names = run.stdout.split("\0")
    else:
        names = []
        for top in ("zvlib", "common", "rundivo", "tests", "bench", "fuzz", "sample", "cmake", "resources"):
            for folder, dirs, files in os.walk(os.path.join(root, top)):
                rel = os.path.relpath(folder, root)
                dirs[:] = [d for d in dirs if not d.startswith("build") and d != "node_modules"
                           and os.path.join(rel, d) != "resources/3rdparty"]
                names += [os.path.join(rel, f) for f in files]
    return sorted(n for n in names if n and is_cxx(n) and not n.startswith("resources/3rdparty/")
                  and os.path.isfile(os.path.join(root, n)))


def text_inputs(root, given):
    """[(shown, path, home, compiled into a NO_WIDGETS library, named by the build only)] of the
    libraries' and the program's files a text check reads: the given repository paths, and every
    file the build compiles into them (when the build folder has a compile database)."""
    root = os.path.realpath(root)
    found = {}
    for path in given:
        if path.startswith(FOLDERS) and is_cxx(path) and os.path.isfile(os.path.join(root, path)):
            found[path] = (os.path.join(root, path), path, False, False)
    build = open_build(root)
    if build is not None:
        for path, quiet in build.text_files().items():
            shown, home = build.shown(path), build.home(path)
            if shown in found:
                found[shown] = (path, home, found[shown][2] or quiet, False)
            elif (home.startswith(FOLDERS) or path.startswith(build.build + "/")) and os.path.isfile(path):
                found[shown] = (path, home, quiet, True)
    return [(shown, *rest) for shown, rest in sorted(found.items())]


if __name__ == "__main__":
    import sys
    if sys.argv[1:2] == ["--listed"]:
        print("\n".join(listed(sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(os.path.dirname(
            os.path.abspath(__file__))))))
    elif sys.argv[1:2] == ["--suffixes"]:
        print("\n".join(SUFFIXES))
    else:
        sys.exit("usage: compiled.py --listed [root] | --suffixes")
