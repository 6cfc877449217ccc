"""What scripts/clang-check remembers between runs: a source clang accepted, with the flags it was
checked with, is not checked again while every file it read (its own, its headers, the precompiled
header's) has the content it had then. As with a compiler cache, a header newly put earlier on the
include path than one the source read goes unseen until one of the files read changes.

An entry is named by a hash of clang's version, the source's flags (with the checkout, build and
scratch folders written as <root>, <build> and <work>, so that another clone shares it) and the
source's path; it names a list of the files read and their hashes (a "depset", shared by the sources
checked together in one file). Only sources clang accepted get an entry. Writes are atomic, so two
checks can share the folder; what no run used for 30 days is removed.

Run as a program after the checks: record CACHE ROOT BUILD WORK KEYS PASSED_DIR, where KEYS holds a
source and its entry's name per line (a tab between) and each file of PASSED_DIR a group clang
accepted: the folder it ran in, its dependency file, then its sources."""
import hashlib
import os
import re
import subprocess
import sys
import time
import zlib

VERSION = '1'
KEEP_DAYS = 30


def _digest(data):
    return hashlib.blake2b(data, digest_size=16).hexdigest()


class Cache:
    def __init__(self, folder, root, build, work):
        self.folder = folder
        # Longest first: the build folder usually lies inside the checkout.
        self.prefixes = sorted(((os.path.realpath(p), name) for p, name in
                                ((root, '<root>'), (build, '<build>'), (work, '<work>'))),
                               key=lambda pn: -len(pn[0]))
        self.work = os.path.realpath(work)
        self.hashes = {}
        self.depsets = {}
        self.clang = subprocess.run(['clang++', '--version'], capture_output=True, text=True).stdout

    def portable(self, text):
        for prefix, name in self.prefixes:
            text = text.replace(prefix, name)
        return text

    def local(self, path):
        for prefix, name in self.prefixes:
            if path == name or path.startswith(name + '/'):
                return prefix + path[len(name):]
        return path

    def key(self, *parts):
        return _digest('\0'.join((VERSION, self.clang, *(self.portable(p) for p in parts))).encode())

    def content(self, path):
        """The hash of a file as it is now, None when it cannot be read."""
        if path not in self.hashes:
            try:
                with open(path, 'rb') as f:
                    self.hashes[path] = _digest(f.read())
            except OSError:
                self.hashes[path] = None
        return self.hashes[path]

    def _entry(self, key):
        return os.path.join(self.folder, 'entries', key[:2], key)

    def _depset(self, name):
        return os.path.join(self.folder, 'depsets', name[:2], name + '.z')

    def accepted(self, key):
        """Whether clang accepted the source of this entry and nothing it read has changed since."""
        try:
            with open(self._entry(key), encoding='utf-8') as f:
                name = f.read().strip()
            if name not in self.depsets:
                with open(self._depset(name), 'rb') as f:
                    self.depsets[name] = [line.split('\t') for line in
                                          zlib.decompress(f.read()).decode('utf-8').splitlines()]
        except (OSError, ValueError, zlib.error):
            return False
        if not all(len(d) == 2 and self.content(self.local(d[0])) == d[1] for d in self.depsets[name]):
            return False
        for path in (self._entry(key), self._depset(name)):
            try:
                os.utime(path)
            except OSError:
                pass
        return True

    def _write(self, path, data):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        part = f'{path}.{os.getpid()}.part'
        with open(part, 'wb') as f:
            f.write(data)
        os.replace(part, path)

    def record(self, keys, deps_file, directory):
        """Enters the sources of one accepted group (their keys) with the files the group read."""
        with open(deps_file, encoding='utf-8', errors='surrogateescape') as f:
            text = f.read()
        # Make's syntax: "target: dep dep \<newline> dep", a space in a name written "\ ".
        words = [w.replace('\\ ', ' ') for w in re.findall(r'(?:\\ |[^\s\\]|\\(?!\n))+', text)]
        seen, lines = set(), []
        for word in words[1:]:
            path = os.path.realpath(os.path.join(directory, word))
            if path in seen or path.startswith(os.path.join(self.work, 'unity') + '/'):
                continue  # the file of a group only includes the sources, themselves listed
            seen.add(path)
            digest = self.content(path)
            if digest is None:
                return
            lines.append(f'{self.portable(path)}\t{digest}')
        data = '\n'.join(sorted(lines)).encode('utf-8', errors='surrogateescape')
        name = _digest(data)
        if not os.path.exists(self._depset(name)):
            self._write(self._depset(name), zlib.compress(data, 6))
        for key in keys:
            self._write(self._entry(key), name.encode())

    def prune(self):
        old = time.time() - KEEP_DAYS * 86400
        for kind in ('entries', 'depsets'):
            for top, _, files in os.walk(os.path.join(self.folder, kind)):
                for f in files:
                    path = os.path.join(top, f)
                    try:
                        if os.path.getmtime(path) < old:
                            os.remove(path)
                    except OSError:
                        pass


def main(argv):
    if len(argv) != 8 or argv[1] != 'record':
        sys.exit('usage: clangcheckcache.py record CACHE ROOT BUILD WORK KEYS PASSED_DIR')
    cache = Cache(*argv[2:6])
    keys = {}
    with open(argv[6], encoding='utf-8') as f:
        for line in f:
            source, key = line.rstrip('\n').split('\t')
            keys[source] = key
    for name in sorted(os.listdir(argv[7])):
        with open(os.path.join(argv[7], name), encoding='utf-8') as f:
            directory, deps, *sources = f.read().splitlines()
        cache.record([keys[s] for s in sources if s in keys], deps, directory)
    cache.prune()


if __name__ == '__main__':
    main(sys.argv)
