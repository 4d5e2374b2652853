#!/usr/bin/env python3
"""Keeps the floors at link time: no floor's library may use a symbol that only a floor it
does not stand on defines.

An include that goes up is stopped by the compiler and the floor guard, but a call needs no
include: a declaration written by hand in a lower floor links as long as the program holds the
higher floor's objects. So after the floors' archives are built, each archive's undefined
symbols are looked up, weak references among them: one that the archive itself and the archives
it links (its floors below) do not define, but another of the project's archives does, is a call
up the floors, and the build fails naming the object, the symbol and the floor that defines it.
A weak definition of a symbol that a higher floor defines (not weakly) is refused too: the link
would put the higher floor's procedure in its place. Symbols none of the project's archives
define come from the system's libraries and are not this check's business.

Usage: floor_links.py <table> [--stamp FILE] [--replace NAME=ARCHIVE ...]
The table holds one line per floor library: name, archive, the names of the libraries it links
(directly or not), separated by "," and its floor's place in the build's order (0 the lowest),
the four separated by tabs.
"""
import os
import subprocess
import sys

DEFINED = set("TDBRVWCGSiIu")  # global definitions as nm prints them (weak and unique too)
WEAK = set("VW")  # weak definitions: the linker gives way to any strong one
USED = set("Uwv")  # undefined symbols, weak references among them (an unbound one reads 0)


def symbols(archive):
    """(defined, {undefined symbol: [members using it]}, {weak definition: [members]}, strong) of
    one archive, global symbols only; strong holds the definitions that are not weak."""
    out = subprocess.run(["nm", "-P", "-A", archive], capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"floor_links: nm could not read {archive}: {out.stderr.strip()}")
    defined, used, weak, strong = set(), {}, {}, set()
    for line in out.stdout.splitlines():
        head, _, rest = line.rpartition(": ")
        parts = rest.split()
        if len(parts) < 2:
            continue
        name, kind = parts[0], parts[1]
        member = head[head.find("[") + 1 : -1] if "[" in head else os.path.basename(head)
        if kind in USED:
            used.setdefault(name, []).append(member)
        elif kind in DEFINED:
            defined.add(name)
            if kind in WEAK:
                weak.setdefault(name, []).append(member)
            elif kind != "u":  # a unique object (an inline function's static) is in every user
                strong.add(name)
    return defined, used, weak, strong


def demangle(names):
    r = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True)
    if r.returncode != 0:
        return list(names)
    return r.stdout.splitlines()


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    table, stamp, replace = argv[1], None, {}
    k = 2
    while k < len(argv):
        if argv[k] == "--stamp" and k + 1 < len(argv):
            stamp = argv[k + 1]
            k += 2
        elif argv[k] == "--replace" and k + 1 < len(argv):
            name, _, archive = argv[k + 1].partition("=")
            replace[name] = archive
            k += 2
        else:
            sys.stderr.write(f"floor_links: unknown argument {argv[k]}\n")
            return 2
    floors = {}
    with open(table, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 4:
                continue
            name, archive, below, rank = fields
            floors[name] = (replace.get(name, archive), [b for b in below.split(",") if b],
                            int(rank))
    tables = {name: symbols(archive) for name, (archive, _, _) in floors.items()}
    calls, standins = [], []
    for name, (archive, below, rank) in floors.items():
        defined, used, weak, _strong = tables[name]
        reach = set(defined)
        for b in below:
            if b in tables:
                reach |= tables[b][0]
        for sym, members in sorted(used.items()):
            if sym in reach:
                continue
            owners = [o for o in floors if o != name and o not in below and sym in tables[o][0]]
            if owners:
                calls.append((name, sorted(set(members)), sym, owners))
        # A weak definition gives way at link time to a strong one: one of a symbol a higher
        # floor defines is that floor's procedure reached without a call, however it is named.
        for sym, members in sorted(weak.items()):
            owners = [o for o in floors if floors[o][2] > rank and sym in tables[o][3]]
            if owners:
                standins.append((name, sorted(set(members)), sym, owners))
    if calls or standins:
        readable = demangle([f[2] for f in calls + standins])
        for (name, members, _sym, owners), text in zip(calls, readable):
            sys.stderr.write(
                f"floor_links: error: {name} ({', '.join(members)}) calls {text}, which only "
                f"{' and '.join(owners)} define{'s' if len(owners) == 1 else ''}; {name} does not "
                f"stand on {'them' if len(owners) > 1 else 'it'} (set a hook from the higher floor "
                f"or move the code down)\n")
        for (name, members, _sym, owners), text in zip(standins, readable[len(calls) :]):
            sys.stderr.write(
                f"floor_links: error: {name} ({', '.join(members)}) holds a weak stand-in for "
                f"{text}, which {' and '.join(owners)} on a higher floor "
                f"define{'s' if len(owners) == 1 else ''}: the link puts theirs in its place "
                f"(set a hook from the higher floor or move the code down)\n")
        return 1
    if stamp:
        with open(stamp, "w", encoding="utf-8") as f:
            f.write("every floor links against the floors below it alone\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
