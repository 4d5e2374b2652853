#!/usr/bin/env python3
"""Every file of the test build compiled by clang as far as its warnings and errors go.

The test build is gcc's; the fuzz build compiles the readers and what they stand on with clang
already (its log is read for warnings). The rest of the test build's files (the windows, the
tests, the programs) are compiled here by clang with the test build's own commands and
-fsyntax-only: the front end gives every warning and error a compile would, and no code is
generated that nothing runs. A warning fails the check as an error does.

Usage: clang_check.py <test build> [--done <clang build>] [--log <clang build log>] [-j N]
  --done: the files whose objects that clang build holds are left out (it compiled them);
  --log:  the build log whose warnings and errors count as this check's.
"""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# What the compile writes, which a check that writes nothing leaves out.
OUTPUT_FLAGS = {"-o", "-MF", "-MT", "-MQ"}
DEP_FLAGS = {"-MD", "-MMD"}


def entries(build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        return json.load(f)


def words(entry):
    return entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])


def compiled_by(build):
    """The real source files whose objects the build holds."""
    done = set()
    for e in entries(build):
        w = words(e)
        if "-o" in w and os.path.exists(os.path.join(e["directory"], w[w.index("-o") + 1])):
            done.add(os.path.realpath(os.path.join(e["directory"], e["file"])))
    return done


def syntax_command(entry):
    w = words(entry)
    c_file = entry["file"].endswith(".c")
    out = ["clang" if c_file else "clang++", "-fsyntax-only"]
    k = 1
    while k < len(w):
        if w[k] in OUTPUT_FLAGS:
            k += 2
            continue
        if w[k] not in DEP_FLAGS:
            out.append(w[k])
        k += 1
    return out


def check(entry):
    r = subprocess.run(syntax_command(entry), cwd=entry["directory"], capture_output=True,
                       text=True)
    return entry["file"], r.returncode, r.stderr


def main(argv):
    args = argv[1:]
    if not args:
        sys.stderr.write(__doc__)
        return 2
    build, done_build, log, jobs = args[0], None, None, os.cpu_count() or 2
    k = 1
    while k < len(args):
        if args[k] == "--done" and k + 1 < len(args):
            done_build = args[k + 1]
        elif args[k] == "--log" and k + 1 < len(args):
            log = args[k + 1]
        elif args[k] == "-j" and k + 1 < len(args):
            jobs = int(args[k + 1])
        else:
            sys.stderr.write(f"clang_check: unknown argument {args[k]}\n")
            return 2
        k += 2
    done = compiled_by(done_build) if done_build and os.path.isdir(done_build) else set()
    todo = [e for e in entries(build)
            if os.path.realpath(os.path.join(e["directory"], e["file"])) not in done]
    said = []
    failed = 0
    if log and os.path.exists(log):
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
        found = [ln for ln in text.splitlines() if re.search(r"\b(warning|error):", ln)]
        if found:
            failed += 1
            said.append(f"{log}:\n" + "\n".join(dict.fromkeys(found)))
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, rc, err in pool.map(check, todo):
            if rc != 0 or re.search(r"\b(warning|error):", err):
                failed += 1
                said.append(err.rstrip())
    print(f"clang: {len(todo)} files of the test build checked, {len(done)} compiled by the "
          f"fuzz build; {failed} with warnings or errors")
    for s in said:
        print(s)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
