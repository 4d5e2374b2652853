#!/usr/bin/env python3
"""An include that goes up the floors fails the build, however it is spelled.

For each case a probe file is put into a floor's tree beside that floor's own files and compiled
with the very command the build uses for one of them (include folders, floor guard and all);
a header of its own floor or one below compiles, every way of reaching a higher floor fails.

Usage: floor_guard_test.py <build folder> <source root>
"""
import os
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


def compile_probe(build, cmd, probe_src, text):
    with open(probe_src, "w") as f:
        f.write(text + "\nint floor_probe_symbol() { return 0; }\n")
    work = tempfile.mkdtemp(prefix="floorprobe")
    obj = os.path.join(work, "probe.o")
    c = list(cmd)
    c[c.index("-c") + 1] = probe_src
    c[c.index("-o") + 1] = obj
    c[c.index("-MF") + 1] = obj + ".d"
    c[c.index("-MT") + 1] = obj
    env = dict(os.environ, CCACHE_DISABLE="1")
    r = subprocess.run(c, cwd=build, capture_output=True, text=True, env=env)
    return r.returncode, r.stderr, os.path.exists(obj)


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
        ("physical", f'#include "{source}/physical/Physical.h"', False),
        ("basic", '#include "platform/basic/basic.h"', True),
        ("basic", f'#include "{source}/shell/Main.h"', False),
        ("basic", f'#include "{floors}/state/state/state.h"', False),
    ]
    borrowed = {
        "physical": (command_for(build, "ostrel_physical", "physical/Sediment_budget.cpp.o"),
                     phys_dir),
        "basic": (command_for(build, "kbasic", "basic/basic_files.cpp.o"), basic_dir),
    }
    failures = 0
    for floor, line, compiles in cases:
        cmd, folder = borrowed[floor]
        probe = os.path.join(folder, f"floor_probe_{os.getpid()}.cpp")
        try:
            rc, err, made = compile_probe(build, cmd, probe, line)
        finally:
            if os.path.exists(probe):
                os.remove(probe)
        ok = (rc == 0 and made) if compiles else (rc != 0 and not made)
        if not ok:
            failures += 1
            want = "compile" if compiles else "fail with no object left"
            print(f"FAIL [{floor}] {line!r}: should {want}; exit {rc}\n{err}")
        else:
            print(f"ok   [{floor}] {line!r}: {'compiles' if compiles else 'refused'}")
    print(f"{len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
