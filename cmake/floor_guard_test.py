#!/usr/bin/env python3
"""An include that goes up the floors fails the build, however it is spelled.

For each case a probe file is put into a floor's tree beside that floor's own files and compiled
with the very command the build uses for one of them (include folders, floor guard and all);
a header of its own floor or one below compiles, every way of reaching a higher floor fails.

More ways round the floors are tried the same way: a compile that writes no list of what it
read, one given a higher floor's tree as an include folder, a copy of a header put into the
build folder, and a symbolic link put into a floor's folder (refused when the build is
configured). What the build itself may not say (a link or an include folder up the floors) is
said in small builds of three floors, which must not configure. Uses up the floors that need no
include (a declaration by hand, a weak reference, a weak stand-in) compile but must fail the
link check over the floors' archives.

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


# What the build may not say, each said in a small build of three floors (state < physical <
# display, as the real build makes them) and configured: (what, lines, configures, the words the
# refusal must hold).
ORDER_CASES = [
    ("the floors linked in order", "", True, ""),
    ("a link up the floors", "target_link_libraries(ostrel_physical PRIVATE ostrel_display)",
     False, "ostrel_physical, on the floor physical, links ostrel_display"),
    ("a link up through a target of no floor",
     "add_library(bridge INTERFACE)\ntarget_link_libraries(bridge INTERFACE ostrel_display)\n"
     "target_link_libraries(ostrel_state PUBLIC bridge)",
     False, "ostrel_state, on the floor state, links ostrel_display (through bridge)"),
    ("a link up through an alias",
     "add_library(shown ALIAS ostrel_display)\ntarget_link_libraries(ostrel_physical PUBLIC shown)",
     False, "links ostrel_display"),
    ("a floor linking the tests' fixtures",
     "add_library(fixtures INTERFACE)\nkestrava_floor(fixtures tests INTERFACE t.h)\n"
     "target_link_libraries(ostrel_physical PRIVATE fixtures)",
     False, "links fixtures, which is on the floor above the floors"),
    ("a higher tree as an include folder",
     "target_include_directories(ostrel_physical PRIVATE ${KESTRAVA_FLOORS}/display)",
     False, "the tree display of the floor display above it"),
    ("a higher tree as an include folder for the build only",
     "target_include_directories(ostrel_physical PRIVATE "
     "$<BUILD_INTERFACE:${KESTRAVA_FLOORS}/display>)",
     False, "the tree display of the floor display above it"),
    ("a higher tree handed on by a target of no floor",
     "add_library(peek INTERFACE)\n"
     "target_include_directories(peek INTERFACE ${KESTRAVA_FLOORS}/display/display)\n"
     "target_link_libraries(ostrel_state PRIVATE peek)",
     False, "(from peek), the tree display"),
    ("every tree as an include folder",
     "target_include_directories(ostrel_state PRIVATE ${KESTRAVA_FLOORS})", False,
     "holds more than its floor"),
    ("the sources as an include folder",
     "target_include_directories(ostrel_physical PUBLIC ${CMAKE_SOURCE_DIR})", False,
     "holds more than its floor"),
    ("a tree on no floor",
     "add_library(odd STATIC)\nkestrava_floor(odd nowhere PUBLIC state/state.h)", False,
     "the tree nowhere stands on no floor"),
]


def configure_keeps_the_order(source):
    """Each of ORDER_CASES configured in turn: (name, ok, what cmake said) each."""
    work = tempfile.mkdtemp(prefix="floororder")
    out = []
    try:
        for floor in ("state", "physical", "display"):
            os.makedirs(os.path.join(work, floor))
            with open(os.path.join(work, floor, f"{floor}.h"), "w") as f:
                f.write("#pragma once\n")
            with open(os.path.join(work, floor, f"{floor}.cpp"), "w") as f:
                f.write(f'#include "{floor}/{floor}.h"\n')
        with open(os.path.join(work, "t.h"), "w") as f:
            f.write("#pragma once\n")
        with open(os.path.join(work, "CMakeLists.txt"), "w") as f:
            f.write("cmake_minimum_required(VERSION 3.25)\nproject(probe LANGUAGES CXX)\n"
                    f'include("{source}/cmake/floors.cmake")\n'
                    "set(below)\n"
                    "foreach(floor state physical display)\n"
                    "    add_library(ostrel_${floor} STATIC)\n"
                    "    kestrava_floor(ostrel_${floor} ${floor} PUBLIC ${floor}/${floor}.h "
                    "${floor}/${floor}.cpp)\n"
                    "    target_link_libraries(ostrel_${floor} PUBLIC ${below})\n"
                    "    set(below ostrel_${floor})\n"
                    "endforeach()\n"
                    "include(${CMAKE_SOURCE_DIR}/case.cmake)\n"
                    "kestrava_floor_checks()\n")
        build = os.path.join(work, "build")
        for what, lines, configures, words in ORDER_CASES:
            with open(os.path.join(work, "case.cmake"), "w") as f:
                f.write(lines + "\n")
            r = subprocess.run(["cmake", "-S", work, "-B", build, "-G", "Ninja"],
                               capture_output=True, text=True)
            said = " ".join((r.stdout + r.stderr).split())
            ok = (r.returncode == 0) if configures else (r.returncode != 0 and words in said)
            out.append((f"{what} {'configures' if configures else 'stops the configuration'}",
                        ok, r.stderr))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return out


# Ways up the floors that compile without an include, each put into physical's archive:
# (what, declarations, body of the probe's function). Each must fail the link check naming
# display's procedure.
LINK_CASES = [
    ("a call up the floors declared by hand", "namespace Graphs { void ClearGraphs(); }",
     "Graphs::ClearGraphs(); return 0;"),
    ("a weak reference up the floors",
     "namespace Graphs { __attribute__((weak)) void ClearGraphs(); }",
     "if (&Graphs::ClearGraphs != nullptr) Graphs::ClearGraphs(); return 0;"),
    ("a weak stand-in for a higher floor's procedure",
     "namespace Graphs { __attribute__((weak)) void ClearGraphs() {} }", "return 0;"),
]


def link_check_refuses_upward_uses(build, source, cmd, folder):
    """The floors' link check passes over the build's own archives, and fails over physical's
    archive with each of LINK_CASES in it: (what, ok, what the check said) each."""
    table = os.path.join(build, "floor_links.table")
    check = [sys.executable, os.path.join(source, "cmake", "floor_links.py"), table]
    clean = subprocess.run(check, capture_output=True, text=True)
    out = [("the build's own archives pass the link check", clean.returncode == 0, clean.stderr)]
    archive = None
    with open(table, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "ostrel_physical":
                archive = fields[1]
    for what, text, body in LINK_CASES:
        what += " fails the link check"
        probe = os.path.join(folder, f"floor_probe_{os.getpid()}.cpp")
        work = tempfile.mkdtemp(prefix="floorcall")
        try:
            try:
                rc, err, obj = compile_probe(build, cmd, probe, text, body, work)
            finally:
                if os.path.exists(probe):
                    os.remove(probe)
            if rc != 0 or not obj:
                out.append((what, False, "the probe did not compile:\n" + err))
                continue
            copy = os.path.join(work, "libprobe_physical.a")
            shutil.copy(archive, copy)
            subprocess.run(["ar", "r", copy, obj], check=True, capture_output=True)
            r = subprocess.run(check + ["--replace", f"ostrel_physical={copy}"],
                               capture_output=True, text=True)
            out.append((what, r.returncode != 0 and "Graphs::ClearGraphs()" in r.stderr,
                        r.stderr))
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return out


def refusal_names_the_source(build, source, cmd, folder):
    """A refused compile names the file in the sources, not the link it was compiled from."""
    real_dir = tempfile.mkdtemp(prefix="floorsource")
    real_src = os.path.join(real_dir, "floor_probe_source.cpp")
    link = os.path.join(folder, f"floor_probe_{os.getpid()}_link.cpp")
    try:
        open(real_src, "w").close()
        os.symlink(real_src, link)
        rc, err, made = compile_probe(build, cmd, link, f'#include "{source}/display/Graphs.h"')
        ok = rc != 0 and not made and f"{real_src}: error: reads" in err and link not in err
        return ok, err
    finally:
        if os.path.lexists(link):
            os.remove(link)
        shutil.rmtree(real_dir, ignore_errors=True)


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
        # A copy of a higher floor's header put into the build folder is no generated file.
        ("physical", '#include "GENERATED/floor_probe_copy/Graphs.h"', False),
        ("windows", '#include "GENERATED/ostrel_windows_autogen/include/frmMain.h"', False),
        ("windows", '#include "GENERATED/ostrel_windows_autogen/include/moc_floor_probe.cpp"',
         True),
        ("basic", '#include "platform/basic/basic.h"', True),
        ("basic", f'#include "{source}/shell/Main.h"', False),
        ("basic", f'#include "{floors}/state/state/state.h"', False),
    ]
    borrowed = {
        "physical": (command_for(build, "ostrel_physical", "physical/Sediment_budget.cpp.o"),
                     phys_dir),
        "basic": (command_for(build, "kbasic", "basic/basic_files.cpp.o"), basic_dir),
        "windows": (command_for(build, "ostrel_windows", "physical/forms/frmPolicy.cpp.o"),
                    os.path.join(floors, "windows", "physical", "forms")),
    }
    # A link inside physical's tree to display's folder, as globbing a committed link made one,
    # and a link outside the sources and the build: both lead to display's files.
    inner_link = os.path.join(phys_dir, "floor_probe_link")
    outside = tempfile.mkdtemp(prefix="flooroutside")
    os.symlink(os.path.join(source, "display"), inner_link)
    os.symlink(os.path.join(source, "display"), os.path.join(outside, "display"))
    cases = [(f, l.replace("OUTSIDE", os.path.join(outside, "display")).replace("GENERATED", build),
              c) for f, l, c in cases]
    copies = [os.path.join(build, "floor_probe_copy", "Graphs.h"),
              os.path.join(build, "ostrel_windows_autogen", "include", "frmMain.h"),
              os.path.join(build, "ostrel_windows_autogen", "include", "moc_floor_probe.cpp")]
    made_dirs = []
    # A compile that writes no list of what it read cannot be checked, whatever it includes.
    borrowed["physical, no depfile"] = (without_depfile(borrowed["physical"][0]), phys_dir)
    cases.append(("physical, no depfile", '#include "physical/Physical.h"', False))
    # A higher tree among the include folders, however the build came to give it.
    given = list(borrowed["physical"][0])
    given.insert(given.index("-c"), "-I" + os.path.join(floors, "display"))
    borrowed["physical, given display's tree"] = (given, phys_dir)
    cases.append(("physical, given display's tree", '#include "physical/Physical.h"', False))
    # The compiler's own files (clang's sanitizer ignore list) are the system's, not a floor's.
    clang = with_clang_sanitizer(borrowed["physical"][0])
    if clang:
        borrowed["physical, clang's own files"] = (clang, phys_dir)
        cases.append(("physical, clang's own files", '#include "physical/Physical.h"', True))
    else:
        print("skip [physical, clang's own files]: no clang++ on the path")
    failures = 0
    try:
        for c in copies:
            d = os.path.dirname(c)
            top = None
            while not os.path.isdir(d):
                top, d = d, os.path.dirname(d)
            if top:
                os.makedirs(os.path.dirname(c))
                made_dirs.append(top)
            with open(c, "w") as f:
                f.write("#pragma once\nnamespace floor_probe { inline int copied() { return 1; } }\n")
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
        for c in copies:
            if os.path.exists(c):
                os.remove(c)
        for d in reversed(made_dirs):
            shutil.rmtree(d, ignore_errors=True)
    for floor, line, compiles, rc, err, made in results:
        ok = (rc == 0 and made) if compiles else (rc != 0 and not made)
        if not ok:
            failures += 1
            want = "compile" if compiles else "fail with no object left"
            print(f"FAIL [{floor}] {line!r}: should {want}; exit {rc}\n{err}")
        else:
            print(f"ok   [{floor}] {line!r}: {'compiles' if compiles else 'refused'}")
    checks = [(what, (ok, err)) for what, ok, err in configure_keeps_the_order(source)]
    checks.append(("a refusal names the source file, not its link in the tree",
                   refusal_names_the_source(build, source, *borrowed["physical"])))
    checks.append(("a symbolic link in a floor's folder stops the configuration",
                   configure_refuses_a_link_in_a_floor(source)))
    checks += [(what, (ok, err)) for what, ok, err in
               link_check_refuses_upward_uses(build, source, *borrowed["physical"])]
    for what, (ok, err) in checks:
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
