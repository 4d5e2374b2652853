#!/usr/bin/env python3
"""Runs one compile of a floor's file and refuses it when the file read a header its floor
cannot stand on.

The include paths already keep an upward include from being found by name; this closes what
they cannot: a header reached by an absolute path, by ".." out of the file's own tree into
another, through /proc, through a doubled slash or through a symbolic link anywhere. After the
compile it reads the compiler's own list of every file the source read (the depfile named by
-MF) and resolves each to its real file, so neither the spelling of the include nor the path it
went by matters. A file read is accepted only when it is the real file of one in the trees of
the command's include folders (its own floor and the floors it links), is one the build
declares it generates for the target (--generated: its sources written by the build, the moc
and resource files of its autogen folder) or one the command names, or lies in a system folder
(the compiler's own search list and installation, and the command's -isystem folders outside
the sources and the build). A copy of a header put by hand into the build folder is none of
these. A compile that writes no depfile is refused: nothing it read could be checked.

A compile given the include folder of a tree its floor does not stand on (--trees: the trees of
its floor and those below, from the build's declared order) is refused too.

Usage: floor_guard.py <floors folder> <source root> <build folder> [--trees T,...]
       [--generated LIST] -- <compiler command...>
"""
import os
import re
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


def flag_folders(cmd, flags):
    out = []
    for k, a in enumerate(cmd):
        for flag in flags:
            if a == flag and k + 1 < len(cmd):
                out.append(cmd[k + 1])
            elif a.startswith(flag) and len(a) > len(flag):
                out.append(a[len(flag) :])
    return out


def under(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


def real(path):
    return os.path.realpath(path if os.path.isabs(path) else os.path.join(os.getcwd(), path))


def tree_files(root):
    """The real files the links of one floor tree stand for (links to folders are not walked:
    a folder link in a floor's sources is refused when the build is configured)."""
    found = set()
    for folder, _dirs, files in os.walk(root):
        for name in files:
            found.add(os.path.realpath(os.path.join(folder, name)))
    return found


def compiler_search_folders(compiler, build):
    """The compiler's own folders: its include search list and its own installation (clang's
    resource folder, gcc's installation folder), whose files it reads unasked (the sanitizers'
    ignore lists among them) and which are as much the system's as its headers. Kept in the
    build folder per compiler."""
    key = "".join(c if c.isalnum() else "_" for c in compiler)
    cache = os.path.join(build, "floor_guard_system", key)
    try:
        with open(cache, encoding="utf-8") as f:
            return f.read().split("\n")
    except OSError:
        pass
    r = subprocess.run([compiler, "-xc++", "-E", "-v", os.devnull], capture_output=True,
                       text=True)
    folders, inside = [], False
    for line in r.stderr.splitlines():
        if line.startswith("#include <...> search starts here"):
            inside = True
        elif line.startswith("End of search list"):
            inside = False
        elif inside:
            folders.append(os.path.realpath(line.strip()))
    ok = r.returncode == 0 and folders
    own = subprocess.run([compiler, "-print-resource-dir"], capture_output=True, text=True)
    if own.returncode == 0 and own.stdout.strip():
        folders.append(os.path.realpath(own.stdout.strip()))
    else:  # gcc: its installation folder holds its own headers and files
        dirs = subprocess.run([compiler, "-print-search-dirs"], capture_output=True, text=True)
        install = [ln[len("install:") :].strip() for ln in dirs.stdout.splitlines()
                   if ln.startswith("install:")]
        if dirs.returncode == 0 and install and install[0]:
            folders.append(os.path.realpath(install[0]))
        else:
            ok = False
    if ok:
        os.makedirs(os.path.dirname(cache), exist_ok=True)
        tmp = f"{cache}.{os.getpid()}"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write("\n".join(folders))
        os.replace(tmp, cache)
    return folders


# The files Qt's code generators write into a target's autogen folder.
AUTOGEN = re.compile(r"^(mocs_compilation.*\.cpp|moc_.*\.(cpp|h)|.*\.moc|qrc_.*\.cpp|ui_.*\.h)$")


def declared_generated(listing):
    """The files ("file" lines) and autogen folders ("autogen" lines) the build declares it
    generates for the compile's target; none when it declares nothing."""
    files, dirs = set(), []
    if not listing:
        return files, dirs
    try:
        with open(listing, encoding="utf-8") as f:
            for line in f:
                kind, _, path = line.rstrip("\n").partition("\t")
                if kind == "file":
                    files.add(os.path.realpath(path))
                elif kind == "autogen":
                    dirs.append(os.path.realpath(path))
    except OSError:
        pass
    return files, dirs


def refuse(obj, depfile, lines):
    for line in lines:
        sys.stderr.write(line + "\n")
    for out in (obj, depfile):
        if out:
            try:
                os.remove(out)
            except OSError:
                pass
    return 1


def main(argv):
    if "--" not in argv:
        sys.stderr.write(__doc__)
        return 2
    cut = argv.index("--")
    head = argv[1:cut]
    trees, generated = None, None
    if "--trees" in head and head.index("--trees") + 1 < len(head):
        k = head.index("--trees")
        trees = set(t for t in head[k + 1].split(",") if t)
        head = head[:k] + head[k + 2 :]
    if "--generated" in head and head.index("--generated") + 1 < len(head):
        k = head.index("--generated")
        generated = head[k + 1]
        head = head[:k] + head[k + 2 :]
    if len(head) != 3:
        sys.stderr.write(__doc__)
        return 2
    floors, source, build = (os.path.realpath(p) for p in head)
    cmd = argv[cut + 1 :]
    while cmd and not cmd[0]:  # no compiler launcher of its own
        cmd = cmd[1:]
    # A compile cache told to share results between checkouts writes the depfile with real,
    # relative paths, which hides the path a header was reached by: keep the paths as read.
    env = dict(os.environ)
    env.pop("CCACHE_BASEDIR", None)
    rc = subprocess.call(cmd, env=env)
    if rc != 0:
        return rc
    obj = cmd[cmd.index("-o") + 1] if "-o" in cmd and cmd.index("-o") + 1 < len(cmd) else None
    depfile = cmd[cmd.index("-MF") + 1] if "-MF" in cmd and cmd.index("-MF") + 1 < len(cmd) else None
    deps = None
    if depfile:
        try:
            with open(depfile, encoding="utf-8", errors="surrogateescape") as f:
                deps = depfile_paths(f.read())
        except OSError:
            deps = None
    if not deps:
        return refuse(obj, depfile, [
            f"{obj or '?'}: error: the compile wrote no list of the files it read "
            f"({depfile or 'no -MF given'}), so its floor cannot be checked"])

    # The compiled file by its -c argument: clang lists files of its own before it in the depfile.
    source_file = cmd[cmd.index("-c") + 1] if "-c" in cmd else deps[0]
    roots = [real(r) for r in flag_folders(cmd, ("-I",)) if under(real(r), floors)]
    # The trees its floor may stand on (the build's declared order): a higher tree among the
    # include folders is refused, however the build came to give it.
    above = [r for r in roots
             if trees is not None and os.path.relpath(r, floors).split(os.sep)[0] not in trees]
    if above:
        return refuse(obj, depfile, [
            f"{source_file}: error: is given the include folder {r}, the tree "
            f"{os.path.relpath(r, floors).split(os.sep)[0]}, which is not on its floor or below "
            f"(its floor stands on {', '.join(sorted(trees))})" for r in above])
    allowed = set()
    for r in roots:
        allowed |= tree_files(r)
    compiler = next((a for a in cmd if not a.endswith("ccache")), cmd[0])
    system = [f for f in compiler_search_folders(compiler, build)]
    system += [real(f) for f in flag_folders(cmd, ("-isystem",))]
    system = [f for f in system if not under(f, source) and not under(f, build)]

    made_files, made_dirs = declared_generated(generated)
    # A file the command itself names (the source, an ignore list) is the build's own choice.
    named = set()
    for a in cmd:
        for part in (a, a.partition("=")[2]):
            if part:
                named.add(real(part))
    faults = []
    for d in deps:
        p = real(d)
        if p in allowed:
            continue
        if under(p, build) and not under(p, floors) and (
                p in named or p in made_files
                or (any(under(p, g) for g in made_dirs) and AUTOGEN.match(os.path.basename(p)))):
            continue
        if any(under(p, f) for f in system):
            continue
        faults.append((d, p))
    if not faults:
        return 0
    floors_of = ", ".join(os.path.relpath(r, floors) for r in roots)
    return refuse(obj, depfile, [
        f"{source_file}: error: reads {d}" + (f" (the file {p})" if p != d else "")
        + f", which is not on a floor this file stands on (its floors are {floors_of}) nor a "
        "file the build declares it generates"
        for d, p in faults])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
