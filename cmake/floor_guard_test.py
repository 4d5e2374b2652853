#!/usr/bin/env python3
"""An include that goes up the floors fails the build, however it is spelled.

For each case a probe file is put into a floor's tree beside that floor's own files and compiled
with the very command the build uses for one of them (include folders, floor guard and all);
a header of its own floor or one below compiles, every way of reaching a higher floor fails.

Three more ways round the floors are tried the same way: a compile that writes no list of what
it read, a symbolic link put into a floor's folder (refused when the build is configured), and a
call up the floors written without an include (a declaration by hand), which compiles but must
fail the link check over the floors' archives.

Usage: floor_guard_test.py <build folder> <source root>
"""
import os
import shutil
import shlex
import subprocess
import sys
import tempfile


def command_for(build, target, obj_suffix):
    out = subprocess.run(["ninja", "-C", build, "-t", "commands", target], check=True,
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        if obj_suffix in line and " -c " in line:
            return shlex.split(line)
    sys.exit(f"floor_guard_test: no compile of {obj_suffix} in {target}")


def without_depfile(cmd):
    """The command with no -MD/-MMD/-MT/-MF: the compiler then writes no list of what it read."""
    c, k = [], 0
    while k < len(cmd):
        if cmd[k] in ("-MT", "-MF", "-MQ"):
            k += 2
            continue
        if cmd[k] not in ("-MD", "-MMD"):
            c.append(cmd[k])
        k += 1
    return c


def with_clang_sanitizer(cmd):
    """The command compiled by clang with AddressSanitizer, which makes clang read its own
    ignore list from its resource folder (listed in the depfile like any header); None when no
    clang is at hand."""
    k = cmd.index("--") + 1
    while k < len(cmd) and (not cmd[k] or cmd[k].endswith("ccache")):
        k += 1
    clang = cmd[k] if "clang" in os.path.basename(cmd[k]) else shutil.which("clang++")
    if not clang:
        return None
    c = cmd[:k] + [clang] + cmd[k + 1 :]
    c.insert(c.index("-c"), "-fsanitize=address")
    return c


def compile_probe(build, cmd, probe_src, text, body="return 0;", work=None):
    """Compiles the probe; its object is left in work when given, else only told of."""
    with open(probe_src, "w") as f:
        f.write(text + "\nint floor_probe_symbol() { " + body + " }\n")
    own = work is None
    work = tempfile.mkdtemp(prefix="floorprobe") if own else work
    try:
        obj = os.path.join(work, "probe.o")
        c = list(cmd)
        c[c.index("-c") + 1] = probe_src
        c[c.index("-o") + 1] = obj
        if "-MF" in c:
            c[c.index("-MF") + 1] = obj + ".d"
            c[c.index("-MT") + 1] = obj
        env = dict(os.environ, CCACHE_DISABLE="1")
        r = subprocess.run(c, cwd=build, capture_output=True, text=True, env=env)
        return r.returncode, r.stderr, obj if os.path.exists(obj) else None
    finally:
        if own:
            shutil.rmtree(work, ignore_errors=True)


def configure_refuses_a_link_in_a_floor(source):
    """A floor's folder holding a symbolic link to another floor stops the configuration."""
    work = tempfile.mkdtemp(prefix="floorlink")
    try:
        os.makedirs(os.path.join(work, "physical"))
        os.makedirs(os.path.join(work, "display"))
        open(os.path.join(work, "physical", "Physical.h"), "w").close()
        open(os.path.join(work, "display", "Graphs.h"), "w").close()
        os.symlink("../display", os.path.join(work, "physical", "display_link"))
        with open(os.path.join(work, "CMakeLists.txt"), "w") as f:
            f.write("cmake_minimum_required(VERSION 3.25)\nproject(probe LANGUAGES NONE)\n"
                    f'include("{source}/cmake/floors.cmake")\n'
                    "kestrava_floor_files(F physical)\n")
        r = subprocess.run(["cmake", "-S", work, "-B", os.path.join(work, "build")],
                           capture_output=True, text=True)
        return r.returncode != 0 and "symbolic link" in r.stderr, r.stderr
    finally:
        shutil.rmtree(work, ignore_errors=True)


def link_check_refuses_an_upward_call(build, source, cmd, folder):
    """A call into display declared by hand in physical compiles; the floors' link check over
    physical's archive with that object in it fails naming the call, and passes without it."""
    table = os.path.join(build, "floor_links.table")
    check = [sys.executable, os.path.join(source, "cmake", "floor_links.py"), table]
    clean = subprocess.run(check, capture_output=True, text=True)
    if clean.returncode != 0:
        return False, "the build's own archives fail the link check:\n" + clean.stderr
    probe = os.path.join(folder, f"floor_probe_{os.getpid()}.cpp")
    work = tempfile.mkdtemp(prefix="floorcall")
    try:
        try:
            rc, err, obj = compile_probe(build, cmd, probe,
                                         "namespace Graphs { void ClearGraphs(); }",
                                         "Graphs::ClearGraphs(); return 0;", work)
        finally:
            if os.path.exists(probe):
                os.remove(probe)
        if rc != 0 or not obj:
            return False, "the declaration-only call did not compile:\n" + err
        archive = None
        with open(table, encoding="utf-8") as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                if fields[0] == "ostrel_physical":
                    archive = fields[1]
        copy = os.path.join(work, "libprobe_physical.a")
        shutil.copy(archive, copy)
        subprocess.run(["ar", "r", copy, obj], check=True, capture_output=True)
        r = subprocess.run(check + ["--replace", f"ostrel_physical={copy}"], capture_output=True,
                           text=True)
        return r.returncode != 0 and "Graphs::ClearGraphs()" in r.stderr, r.stderr
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    build, source = (os.path.abspath(p) for p in sys.argv[1:3])
    floors = os.path.join(build, "floors")
    phys_dir = os.path.join(floors, "physical", "physical")
    basic_dir = os.path.join(floors, "basic", "platform", "basic")
    up_to_source = os.path.relpath(source, phys_dir)
    up_to_floors = os.path.relpath(floors, phys_dir)
    cases = [
        # (floor, include line, compiles)
        ("physical", '#include "physical/Physical.h"', True),
        ("physical", '#include "state/state.h"', True),
        ("physical", '#include "Physical.h"', True),
        ("physical", "#include <display/Graphs.h>", False),
        ("physical", '#include "../display/Graphs.h"', False),
        ("physical", '  #  include "../display/Graphs.h"', False),
        ("physical", f'#include "{source}/display/Graphs.h"', False),
        ("physical", f'#include "{floors}/display/display/Graphs.h"', False),
        ("physical", f'#include "{up_to_floors}/display/display/Graphs.h"', False),
        ("physical", f'#include "{up_to_source}/display/Graphs.h"', False),
        # The floor's own file by its source path is the same file as its link: harmless.
        ("physical", f'#include "{source}/physical/Physical.h"', True),
        ("physical", f'#include "/{source}/display/Graphs.h"', False),
        ("physical", '#include "/proc/self/cwd/floors/display/display/Graphs.h"', False),
        ("physical", '#include "floor_probe_link/Graphs.h"', False),
        ("physical", '#include "OUTSIDE/Graphs.h"', False),
        ("basic", '#include "platform/basic/basic.h"', True),
        ("basic", f'#include "{source}/shell/Main.h"', False),
        ("basic", f'#include "{floors}/state/state/state.h"', False),
    ]
    borrowed = {
        "physical": (command_for(build, "ostrel_physical", "physical/Sediment_budget.cpp.o"),
                     phys_dir),
        "basic": (command_for(build, "kbasic", "basic/basic_files.cpp.o"), basic_dir),
    }
    # A link inside physical's tree to display's folder, as globbing a committed link made one,
    # and a link outside the sources and the build: both lead to display's files.
    inner_link = os.path.join(phys_dir, "floor_probe_link")
    outside = tempfile.mkdtemp(prefix="flooroutside")
    os.symlink(os.path.join(source, "display"), inner_link)
    os.symlink(os.path.join(source, "display"), os.path.join(outside, "display"))
    cases = [(f, l.replace("OUTSIDE", os.path.join(outside, "display")), c) for f, l, c in cases]
    # A compile that writes no list of what it read cannot be checked, whatever it includes.
    borrowed["physical, no depfile"] = (without_depfile(borrowed["physical"][0]), phys_dir)
    cases.append(("physical, no depfile", '#include "physical/Physical.h"', False))
    # The compiler's own files (clang's sanitizer ignore list) are the system's, not a floor's.
    clang = with_clang_sanitizer(borrowed["physical"][0])
    if clang:
        borrowed["physical, clang's own files"] = (clang, phys_dir)
        cases.append(("physical, clang's own files", '#include "physical/Physical.h"', True))
    else:
        print("skip [physical, clang's own files]: no clang++ on the path")
    failures = 0
    try:
        results = []
        for floor, line, compiles in cases:
            cmd, folder = borrowed[floor]
            probe = os.path.join(folder, f"floor_probe_{os.getpid()}.cpp")
            try:
                rc, err, made = compile_probe(build, cmd, probe, line)
            finally:
                if os.path.exists(probe):
                    os.remove(probe)
            results.append((floor, line, compiles, rc, err, made))
    finally:
        os.remove(inner_link)
        shutil.rmtree(outside, ignore_errors=True)
    for floor, line, compiles, rc, err, made in results:
        ok = (rc == 0 and made) if compiles else (rc != 0 and not made)
        if not ok:
            failures += 1
            want = "compile" if compiles else "fail with no object left"
            print(f"FAIL [{floor}] {line!r}: should {want}; exit {rc}\n{err}")
        else:
            print(f"ok   [{floor}] {line!r}: {'compiles' if compiles else 'refused'}")
    for what, (ok, err) in (
            ("a symbolic link in a floor's folder stops the configuration",
             configure_refuses_a_link_in_a_floor(source)),
            ("a call up the floors declared by hand fails the link check",
             link_check_refuses_an_upward_call(build, source, *borrowed["physical"]))):
        cases.append(what)
        if ok:
            print(f"ok   {what}")
        else:
            failures += 1
            print(f"FAIL {what}\n{err}")
    print(f"{len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
