#!/usr/bin/env python3
"""Runs one compile of a floor's file and refuses it when the file read a header its floor
cannot stand on.

The include paths already keep an upward include from being found by name; this closes what
they cannot: a header reached by an absolute path, or by ".." out of the file's own tree into
another. After the compile it reads the compiler's own list of every file the source read (the
depfile named by -MF), so the spelling of the include does not matter. Each header that lies in
a floor tree must lie in a tree of the command's include folders (its own floor and the floors
it links); one read from the sources themselves, past the trees, is refused too.

Usage: floor_guard.py <floors folder> <source root> <build folder> -- <compiler command...>
"""
import os
import subprocess
import sys


def depfile_paths(text):
    """The files of a make-style depfile: the first rule's prerequisites."""
    text = text.replace("\\\r\n", " ").replace("\\\n", " ")
    words, word, i = [], [], 0
    while i < len(text):
        ch = text[i]
        if ch == "\\" and i + 1 < len(text) and text[i + 1] in " #\\":
            word.append(text[i + 1])
            i += 2
            continue
        if ch == "$" and text[i + 1 : i + 2] == "$":
            word.append("$")
            i += 2
            continue
        if ch.isspace():
            if word:
                words.append("".join(word))
                word = []
        else:
            word.append(ch)
        i += 1
    if word:
        words.append("".join(word))
    for k, w in enumerate(words):
        if w.endswith(":"):
            return words[k + 1 :]
    return []


def include_roots(cmd):
    roots = []
    for k, a in enumerate(cmd):
        for flag in ("-I", "-isystem", "-iquote"):
            if a == flag and k + 1 < len(cmd):
                roots.append(cmd[k + 1])
            elif a.startswith(flag) and len(a) > len(flag) and flag == "-I":
                roots.append(a[2:])
    return [os.path.normpath(r) for r in roots]


def under(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


def main(argv):
    if "--" not in argv:
        sys.stderr.write("floor_guard: usage: floor_guard.py FLOORS SOURCE BUILD -- COMMAND...\n")
        return 2
    cut = argv.index("--")
    floors, source, build = (os.path.normpath(p) for p in argv[1:cut])
    cmd = argv[cut + 1 :]
    while cmd and not cmd[0]:  # no compiler launcher of its own
        cmd = cmd[1:]
    # A compile cache told to share results between checkouts writes the depfile with real,
    # relative paths, which hides the path a header was reached by: keep the paths as read.
    env = dict(os.environ)
    env.pop("CCACHE_BASEDIR", None)
    rc = subprocess.call(cmd, env=env)
    if rc != 0 or "-MF" not in cmd:
        return rc
    depfile = cmd[cmd.index("-MF") + 1]
    obj = cmd[cmd.index("-o") + 1] if "-o" in cmd else None
    try:
        with open(depfile, encoding="utf-8", errors="surrogateescape") as f:
            deps = depfile_paths(f.read())
    except OSError:
        return rc
    roots = [r for r in include_roots(cmd) if under(r, floors)]
    source_file = deps[0] if deps else "?"
    faults = []
    for d in deps:
        p = os.path.normpath(d if os.path.isabs(d) else os.path.join(os.getcwd(), d))
        if under(p, floors):
            if not any(under(p, r) for r in roots):
                faults.append(p)
        elif under(p, build):
            continue
        elif under(p, source):
            faults.append(p)
    if not faults:
        return 0
    for p in faults:
        sys.stderr.write(
            f"{source_file}: error: reads {p}, which is not on a floor this file stands on "
            f"(its floors are {', '.join(os.path.relpath(r, floors) for r in roots)})\n")
    for out in (obj, depfile):
        if out:
            try:
                os.remove(out)
            except OSError:
                pass
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
