#!/usr/bin/env python3
"""Compares what docs/DEVELOPING.md repeats by hand with what defines it: the floors table with the
output of scripts/layers-table for the configured build, and the list of logging categories (each
under its floor) with the Q_LOGGING_CATEGORY lines of zvlib/, common/ and rundivo/. Prints every
difference and exits 1 when there is one.

    docspasted.py <source root> <build folder>
    docspasted.py --selftest <source root> <build folder>   (drifted copies must be caught)"""
import os
import re
import subprocess
import sys

FLOORS = ("zvlib", "common", "rundivo")
TABLE_HEAD = "| Floor | Folder | Targets |"
# The list runs from this phrase to the next sentence that starts with "Failures".
LIST_START = "logs under categories of its own"
LIST_END = "Failures are warnings"
CATEGORY = re.compile(r'\bQ_LOGGING_CATEGORY\s*\(\s*\w+\s*,\s*"([^"]+)"')


def built_table(root, build):
    env = dict(os.environ, ZV_BUILD_DIR=build)
    run = subprocess.run([sys.executable, os.path.join(root, "scripts", "layers-table")], env=env,
                         capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"docspasted: scripts/layers-table failed: {run.stderr.strip()}")
    return run.stdout.rstrip("\n").split("\n")


def tree_categories(root):
    """{category: floor} of every Q_LOGGING_CATEGORY in the three source trees."""
    found = {}
    for floor in FLOORS:
        for folder, dirs, names in os.walk(os.path.join(root, floor)):
            dirs[:] = [d for d in dirs if not d.startswith("build") and d != "node_modules"]
            for name in names:
                if not name.endswith((".cpp", ".h", ".hpp")):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    for match in CATEGORY.finditer(f.read()):
                        found[match.group(1)] = floor
    return found


def doc_table(text):
    lines = text.split("\n")
    if TABLE_HEAD not in lines:
        return None
    start = lines.index(TABLE_HEAD)
    end = start
    while end < len(lines) and lines[end].startswith("|"):
        end += 1
    return lines[start:end]


def doc_categories(text):
    """{category: floor} of the document's list, or None without one."""
    start = text.find(LIST_START)
    end = text.find(LIST_END, start)
    if start < 0 or end < 0:
        return None
    listed, pending = {}, []
    for token in re.finditer(r"`(rundivo\.[\w.]+)`|\((zvlib|common|rundivo)\)", text[start:end]):
        if token.group(1):
            pending.append(token.group(1))
        else:
            for name in pending:
                listed[name] = token.group(2)
            pending = []
    for name in pending:
        listed[name] = "no floor"
    return listed


def differences(text, table, categories):
    found = []
    pasted = doc_table(text)
    if pasted is None:
        found.append(f'floors table: no line "{TABLE_HEAD}" in the document')
    elif pasted != table:
        for row in table:
            if row not in pasted:
                found.append(f"floors table: the build has the row  {row}")
        for row in pasted:
            if row not in table:
                found.append(f"floors table: the build has no row  {row}")
        if not found:
            found.append("floors table: the rows are in another order than scripts/layers-table prints")
    listed = doc_categories(text)
    if listed is None:
        found.append(f'logging categories: no list from "{LIST_START}" to "{LIST_END}"')
        return found
    for name in sorted(set(categories) - set(listed)):
        found.append(f"logging categories: {name} ({categories[name]}) is not listed")
    for name in sorted(set(listed) - set(categories)):
        found.append(f"logging categories: {name} is listed but no Q_LOGGING_CATEGORY defines it")
    for name in sorted(set(listed) & set(categories)):
        if listed[name] != categories[name]:
            found.append(f"logging categories: {name} is listed under {listed[name]}, defined in {categories[name]}")
    return found


def selftest(text, table, categories):
    """Each drift of the document is reported by name; the document itself is sound."""
    row = table[-1]
    name = sorted(categories)[0]
    other = next(f for f in FLOORS if f != categories[name])
    start = text.find(LIST_START)
    end = text.find(LIST_END, start)
    section = text[start:end]

    def in_list(edited):
        return text[:start] + edited + text[end:]

    without = re.sub(r"`%s`,?\s*" % re.escape(name), "", section, count=1)
    cases = [
        ("a row dropped", text.replace(row + "\n", "", 1), "the build has the row  " + row),
        ("a row changed", text.replace(row, row[:-2] + " (no widgets) |", 1), "the build has no row"),
        ("a category dropped", in_list(without), f"{name} ({categories[name]}) is not listed"),
        ("a category made up", in_list(section.replace(f"`{name}`", f"`{name}`, `rundivo.madeup`", 1)),
         "rundivo.madeup is listed but no Q_LOGGING_CATEGORY defines it"),
        ("a category under another floor", in_list(without.replace(f"({other})", f"`{name}` ({other})", 1)),
         f"{name} is listed under {other}"),
    ]
    failed = [f"the document itself: {d}" for d in differences(text, table, categories)]
    for label, drifted, expected in cases:
        got = differences(drifted, table, categories)
        if drifted == text or not any(expected in line for line in got):
            failed.append(f'{label}: expected "{expected}", got {got}')
    return failed


def main():
    args = sys.argv[1:]
    test = args[:1] == ["--selftest"]
    if test:
        args = args[1:]
    if len(args) != 2:
        sys.exit(__doc__)
    root, build = args
    with open(os.path.join(root, "docs", "DEVELOPING.md"), encoding="utf-8") as f:
        text = f.read()
    table = built_table(root, build)
    categories = tree_categories(root)
    found = selftest(text, table, categories) if test else differences(text, table, categories)
    for line in found:
        print(line)
    if found:
        if not test:
            print("docs/DEVELOPING.md: paste the output of scripts/layers-table and list every category")
        return 1
    if test:
        print("every drifted copy was caught")
    else:
        print(f"{len(table) - 2} floor rows and {len(categories)} logging categories match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
