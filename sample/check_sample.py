#!/usr/bin/env python3
"""Checks that the sample data set of the Kestrava river holds together.

It reads the text sources below sample/ (and, when given, the application
directory the build filled) and reports every fault as "<file>, row <n>: what is
wrong", where n is the line of the file (the heading line of a table is row 1).
Exit status 0 when the set is sound, 1 otherwise.

    python3 sample/check_sample.py [--source DIR] [--app DIR] [--workbooks] [--database]
                                   [--describer PROGRAM]

--workbooks and --database say that the build made physical.xls, riverware.xls
and MileData, which must then be in the application directory. --describer names the
parameter_table program the build made (or KESTRAVA_PARAMETER_TABLE does): the parameter
files are read through it, as the program's descriptions give their layouts and domains.
"""

import argparse
import csv
import filecmp
import functools
import glob
import io
import math
import os
import re
import sqlite3
import subprocess
import sys

EXTERNAL_OFFSET = 15.62
DISCHARGE_CLASSES = [5000, 8000, 10000, 15000, 18000, 20000, 25000, 30000, 35000,
                     40000, 45000, 60000]
POOL_CLASSES = [5000, 8000, 10000, 15000, 18000, 20000, 25000, 30000, 35000, 40000,
                45000, 100000]
MONTHS = ["jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct",
          "nov", "dec"]
DAYS_IN_MONTH = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
FIRST_SUNDAY = [7, 4, 3, 7, 5, 2, 7, 4, 1, 6, 3, 1]
# Lake elevation that the scenario processor gives the dispatch program.
LAKE_ELEVATION = [3677.7, 3674.8, 3673.2, 3673.8, 3681.2, 3690.5, 3691.6, 3688.4,
                  3686.3, 3685.4, 3683.7, 3681.6]
EDDY_CODES = {"R", "S", "R/CM", "TFE", "R/UP", "S/CM", "TFE/UP"}
MARGIN_CODES = {"CM", "CM/PB", "CM/UP"}
EDDY_SIZES = {"VS": 1, "S": 1, "M": 2, "L": 3}
N_CAMPS = 127
TRIBUTARY_NAMES = ["Vetra", "KSR"]
LOAD_RANGE = (1150.0, 2600.0)
PRICE_RANGE = (15.0, 60.0)
VOLUME_RANGE = (400000.0, 1500000.0)
HYDRO_HEADING_LINES = 11


class Report:
    def __init__(self, root):
        self.root = root
        self.faults = []

    def fault(self, path, row, text):
        rel = os.path.relpath(path, self.root) if os.path.isabs(path) else path
        where = f"{rel}, row {row}" if row else rel
        self.faults.append(f"{where}: {text}")


def unit_encoding(data):
    """The encoding of a text saved in units of two or four bytes, as the program's text layer
    tells it (by its byte-order mark, or by most of its first characters being a byte among
    NULs), or None for a text of single bytes, which the program reads."""
    if data.startswith((b"\xff\xfe\0\0", b"\0\0\xfe\xff")):
        return "UTF-32"
    if data.startswith((b"\xff\xfe", b"\xfe\xff")):
        return "UTF-16"
    quads = [data[i:i + 4] for i in range(0, min(len(data) // 4, 64) * 4, 4)]
    low = sum(1 for q in quads if q[0] and q[1:] == b"\0\0\0")
    high = sum(1 for q in quads if q[:3] == b"\0\0\0" and q[3])
    if quads and (2 * low > len(quads) or 2 * high > len(quads)):
        return "UTF-32"
    pairs = [data[i:i + 2] for i in range(0, min(len(data) // 2, 64) * 2, 2)]
    low = sum(1 for p in pairs if p[0] and not p[1])
    high = sum(1 for p in pairs if not p[0] and p[1])
    if pairs and (2 * low > len(pairs) or 2 * high > len(pairs)):
        return "UTF-16"
    return None


def decoded(data):
    """Bytes the program takes as they stand, as text: UTF-8 where they are, else Latin-1 (which
    every byte is), so that no letter of a file stops the check."""
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("latin-1")


def read_text(report, path):
    """The text of a file as the program's readers take it: the data up to a Ctrl-Z, without a
    UTF-8 byte-order mark; a file saved as UTF-16 or UTF-32 is refused, as the program refuses
    it, in one fault naming the file (None returned)."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        report.fault(path, 0, f"cannot be read: {e.strerror}")
        return None
    encoding = unit_encoding(data)
    if encoding:
        report.fault(path, 0, f"is saved as {encoding} text, which the program does not read: "
                     "save it as plain text (ANSI or UTF-8)")
        return None
    data = data.split(b"\x1a", 1)[0]
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    return decoded(data)


def split_lines(text):
    """Lines as the program splits them: at CR LF, LF or CR only."""
    lines = re.split(r"\r\n|\r|\n", text)
    return lines[:-1] if lines and lines[-1] == "" else lines


def read_lines(report, path):
    text = read_text(report, path)
    return None if text is None else split_lines(text)


def csv_rows(report, path):
    text = read_text(report, path)
    return None if text is None else list(csv.reader(io.StringIO(text, newline="")))


def number(text):
    try:
        value = float(text)
    except (TypeError, ValueError):
        return None
    return value if math.isfinite(value) else None


class Table:
    """A CSV table: rows as dicts with their line numbers in the file."""

    def __init__(self, report, path, columns):
        self.path = path
        self.rows = []
        self.ok = False
        if not os.path.isfile(path):
            report.fault(path, 0, "file is missing")
            return
        text = read_text(report, path)
        if text is None:
            return
        reader = csv.reader(io.StringIO(text, newline=""))
        header = next(reader, None)
        if header is None:
            report.fault(path, 1, "file is empty")
            return
        missing = [c for c in columns if c not in header]
        if missing:
            report.fault(path, 1, "missing column(s) " + ", ".join(missing))
            return
        for line, cells in enumerate(reader, start=2):
            self.rows.append((line, dict(zip(header, cells))))
        self.ok = True


def numeric(report, table, line, row, column, whole=False):
    value = number(row.get(column))
    if value is None:
        report.fault(table.path, line, f'"{column}" is not a number: {row.get(column)!r}')
    elif whole and value != int(value):
        report.fault(table.path, line, f'"{column}" is not a whole number: {row[column]}')
    return value


# ---------------------------------------------------------------------------

class River:
    def __init__(self):
        self.reaches = []        # (name, start, end), reach 1 first
        self.first = self.last = 0

    def reach_of(self, mile):
        """The first reach with start <= mile <= end (a boundary belongs upstream)."""
        for i, (_, start, end) in enumerate(self.reaches, start=1):
            if start <= mile <= end:
                return i
        return 0

    def simulated(self, reach):
        return self.first <= reach <= self.last


def parse_fields(text):
    """Free reading of the reach-breaks file: commas and line ends separate."""
    return next(csv.reader([text.replace("\n", ",")], skipinitialspace=True))


def check_reaches(report, src):
    river = River()
    path = os.path.join(src, "Reaches.csv")
    if not os.path.isfile(path):
        report.fault(path, 0, "file is missing")
        return river
    lines = read_lines(report, path)
    if lines is None:
        return river
    head = parse_fields(lines[0]) if lines else []
    if len(head) != 4 or any(number(x) is None for x in head[1:]):
        report.fault(path, 1, "expected a label, the reach count, the first and last simulated reach")
        return river
    n, river.first, river.last = (int(float(x)) for x in head[1:])
    if len(lines) < 2 or len(parse_fields(lines[1])) != 4:
        report.fault(path, 2, "expected four column headings")
    if not 1 <= river.first <= river.last <= n:
        report.fault(path, 1, f"simulated reaches {river.first}..{river.last} outside 1..{n}")
    if river.first != 2:
        report.fault(path, 1, "the first simulated reach must be 2 (reach 1 is the dam's boundary)")
    if n > 13:
        report.fault(path, 1, "the sand budget holds reaches up to 13 only")
    rows = [(i, parse_fields(text)) for i, text in enumerate(lines[2:], start=3) if text.strip()]
    if len(rows) != n:
        report.fault(path, 0, f"{len(rows)} reach rows for a reach count of {n}")
    prev_end = None
    for line, cells in rows:
        if len(cells) != 4 or number(cells[2]) is None or number(cells[3]) is None:
            report.fault(path, line, "expected id, name, upstream and downstream mile")
            continue
        name, start, end = cells[1], float(cells[2]), float(cells[3])
        if not name.strip():
            report.fault(path, line, "reach without a name")
        if end <= start:
            report.fault(path, line, f"downstream mile {end} not below the upstream mile {start}")
        if prev_end is None and start != 0:
            report.fault(path, line, "the first reach must start at the dam (mile 0)")
        if prev_end is not None and abs(start - prev_end) > 1e-9:
            report.fault(path, line, f"starts at mile {start}, the reach above ends at {prev_end}")
        if prev_end is None and abs(end - EXTERNAL_OFFSET) > 1e-9:
            report.fault(path, line, f"reach 1 must end at mile {EXTERNAL_OFFSET} (external mile 0)")
        prev_end = end
        river.reaches.append((name, start, end))
    return river


def check_start_files(report, src):
    path = os.path.join(src, "start_message.txt")
    if not os.path.isfile(path):
        report.fault(path, 0, "the start message is missing or empty")
    else:
        text = read_text(report, path)
        if text is not None and not text.strip():
            report.fault(path, 0, "the start message is missing or empty")
    # The pattern names, or None when the list cannot be read at all.
    path = os.path.join(src, "diurnal_scenarios.txt")
    if not os.path.isfile(path):
        report.fault(path, 0, "file is missing")
        return None
    lines = read_lines(report, path)
    if lines is None:
        return None
    names = [name for text in lines for name in (x.strip().strip('"') for x in text.split(","))
             if name]
    if not 1 <= len(names) <= 10:
        report.fault(path, 0, f"{len(names)} pattern names; 1 to 10 are allowed")
    return names


def check_exp_sequence(report, src, names, f):
    """default.exp, read as the experimental release sequence's description reads it (its
    reader keeps each month's temperature within 0..100 deg C and each year's Boolean); then the
    sample's stricter sense checks, which the reader does not make: each row labelled with its
    own month or calendar year (the reader passes the labels over), nothing after the last
    year's row, and each year's diurnal code written whole (the reader rounds it) and naming a
    pattern of diurnal_scenarios.txt (the reader keeps any code and tells the years that have
    none), where that list could be read (`names` not None)."""
    if f is None or not f.ok:
        return
    path = f.path
    lines = read_lines(report, path)
    if lines is None:
        return

    def cells(line):
        return next(csv.reader([lines[line - 1]]), [])

    def label(line):
        return (cells(line) or [""])[0]

    month_key = "the temperature of month {1}"
    for m in f.outers(month_key):
        line = f.line(month_key, m)
        if label(line) != MONTHS[m - 1]:
            report.fault(path, line, f'expected "{MONTHS[m - 1]}" and its temperature')
    code_key = "the diurnal code of year {1}"
    years = f.outers(code_key)
    for y in years:
        line = f.line(code_key, y)
        if label(line) != str(1900 + y):
            report.fault(path, line, f'expected the year "{1900 + y}", a pattern code and a '
                         "Boolean")
        code = f.number(code_key, y)
        # The reader rounds a code to a whole number; the sample writes it whole.
        raw = (cells(line) + ["", ""])[1].strip()
        written = number(raw)
        if written is None or written != int(written):
            report.fault(path, line, f"pattern code {raw} is not a whole number")
        elif names is not None and not 1 <= code <= max(1, len(names)):
            report.fault(path, line, f"pattern code {raw} outside 1..{len(names)}")
    last = f.line(code_key, years[-1]) if years else 0
    if any(text.strip() for text in lines[last:]):
        report.fault(path, last + 1, f"{len(lines)} lines; the sequence ends at line {last}")


# ---------------------------------------------------------------------------
# Physical workbook sheets
# ---------------------------------------------------------------------------

def placed(report, table, river, line, mile, what="mile", simulated=True):
    """The reach of a reach-file mile; a fault when the mile lies where it may not."""
    reach = river.reach_of(mile)
    if reach == 0:
        report.fault(table.path, line, f"{what} {mile} lies in no reach")
    elif simulated and not river.simulated(reach):
        report.fault(table.path, line, f"{what} {mile} lies in reach {reach}, not a simulated reach")
    return reach


def ascending_miles(report, table, column):
    prev = None
    for line, row in table.rows:
        mile = number(row.get(column))
        if mile is not None and prev is not None and mile < prev:
            report.fault(table.path, line, f"{column} {mile} below the row before ({prev})")
        if mile is not None:
            prev = mile


def check_stars_out(report, phys, river):
    t = Table(report, os.path.join(phys, "StarsOut.csv"),
              ["MILE", "DISCHARGE", "STAGE", "VELOCITY", "WIDTH"])
    if not t.ok:
        return t
    sections = {}
    for line, row in t.rows:
        vals = [numeric(report, t, line, row, c) for c in ("MILE", "DISCHARGE", "STAGE",
                                                          "VELOCITY", "WIDTH")]
        if None in vals:
            continue
        mile, q, stage, vel, width = vals
        sections.setdefault(mile, []).append((line, q, stage, vel, width))
    per_reach = {}
    for mile, rows in sections.items():
        line0 = rows[0][0]
        rf = abs(mile + EXTERNAL_OFFSET)
        # The table builder places a section by start <= mile < end.
        reach = next((i for i, (_, s, e) in enumerate(river.reaches, start=1) if s <= rf < e), 0)
        if not river.simulated(reach):
            report.fault(t.path, line0, f"cross section at mile {mile} is not in a simulated reach")
        per_reach[reach] = per_reach.get(reach, 0) + 1
        qs = [r[1] for r in rows]
        if qs != DISCHARGE_CLASSES:
            report.fault(t.path, line0, f"cross section at mile {mile} must list the 12 class "
                         f"discharges 5000..60000 in order, has {len(qs)} rows")
        for (l1, q1, s1, v1, w1), (l2, q2, s2, v2, w2) in zip(rows, rows[1:]):
            if q2 > q1 and s2 <= s1:
                report.fault(t.path, l2, f"stage {s2} does not rise above {s1} at a higher discharge")
            if q2 > q1 and w2 <= w1:
                report.fault(t.path, l2, f"width {w2} does not rise above {w1} at a higher discharge")
        for line, q, stage, vel, width in rows:
            if stage <= 0 or vel <= 0 or width <= 0:
                report.fault(t.path, line, "stage, velocity and width must be positive")
                continue
            if q == 60000 and stage >= 90:
                report.fault(t.path, line, f"stage {stage} ft at 60000 cfs; it must stay below 90 ft")
            # Q / (V x W) is the mean depth: it lies between the stage at the
            # thalweg and a third of it for any sensible section.
            depth = q / (vel * width)
            if not stage / 3.2 <= depth <= stage * 1.01:
                report.fault(t.path, line, f"velocity {vel} ft/s does not fit Q / area: mean depth "
                             f"{depth:.2f} ft for a stage of {stage} ft")
    for r in range(river.first, river.last + 1):
        if not 2 <= per_reach.get(r, 0) <= 3:
            report.fault(t.path, 0, f"reach {r} has {per_reach.get(r, 0)} cross sections, not 2 or 3")
    return t


def check_morphology(report, phys, river):
    t = Table(report, os.path.join(phys, "RC90.csv"), ["MVD_Mile", "Dep_Type", "BE_Size", "RCCHAR"])
    if t.ok:
        ascending_miles(report, t, "MVD_Mile")
        found = {}
        for line, row in t.rows:
            mile = numeric(report, t, line, row, "MVD_Mile")
            if mile is None:
                continue
            reach = placed(report, t, river, line, mile)
            kind, size = row["Dep_Type"], row["BE_Size"]
            if kind in MARGIN_CODES:
                found.setdefault(reach, set()).add("margin")
            elif kind in EDDY_CODES:
                if size not in EDDY_SIZES:
                    report.fault(t.path, line, f'eddy without a size "VS", "S", "M" or "L": {size!r}')
                else:
                    found.setdefault(reach, set()).add(EDDY_SIZES[size])
            else:
                report.fault(t.path, line, f"deposit type {kind!r} is neither an eddy nor a margin")
        for r in range(river.first, river.last + 1):
            lacks = [n for n, k in (("small eddies", 1), ("medium eddies", 2), ("large eddies", 3),
                                    ("channel margins", "margin")) if k not in found.get(r, set())]
            if lacks:
                report.fault(t.path, 0, f"reach {r} has no " + ", no ".join(lacks))

    t = Table(report, os.path.join(phys, "Fans.csv"), ["MVD_Mile", "Basin_Area"])
    if t.ok:
        ascending_miles(report, t, "MVD_Mile")
        for line, row in t.rows:
            mile = numeric(report, t, line, row, "MVD_Mile")
            area = numeric(report, t, line, row, "Basin_Area")
            if mile is not None:
                placed(report, t, river, line, mile)
            if area is not None and area <= 0:
                report.fault(t.path, line, "basin area must be positive")

    t = Table(report, os.path.join(phys, "Substrate.csv"),
              ["MVD_Mile", "MaxQLevels", "Discharge", "Fines", "Sand", "Grav_Cob", "Talus",
               "Bedrock"])
    if t.ok and t.rows:
        ascending_miles(report, t, "MVD_Mile")
        levels = number(t.rows[0][1]["MaxQLevels"])
        if levels is None or levels < 1 or levels != int(levels):
            report.fault(t.path, 2, "MaxQLevels must be a whole number of levels")
            levels = 1
        levels = int(levels)
        if len(t.rows) % levels:
            report.fault(t.path, 0, f"{len(t.rows)} rows are not whole transects of {levels} levels")
        first_q = None
        transects = {}
        for k in range(0, len(t.rows) - levels + 1, levels):
            group = t.rows[k:k + levels]
            line0, row0 = group[0]
            qs = [number(r["Discharge"]) for _, r in group]
            if len({r["MVD_Mile"] for _, r in group}) != 1:
                report.fault(t.path, line0, f"a transect of {levels} rows must keep one mile")
            if first_q is None:
                first_q = qs
            elif qs != first_q:
                report.fault(t.path, line0, "transect discharges differ from the first transect's")
            if any(b is None or a is None or b <= a for a, b in zip(qs, qs[1:])):
                report.fault(t.path, line0, "transect discharges must ascend")
            mile = number(row0["MVD_Mile"])
            if mile is not None:
                reach = placed(report, t, river, line0, mile)
                transects[reach] = transects.get(reach, 0) + 1
            for line, row in group:
                pct = [number(row[c]) for c in ("Fines", "Sand", "Grav_Cob", "Talus", "Bedrock")]
                if None in pct or min(pct) < 0 or abs(sum(pct) - 100) > 1e-6:
                    report.fault(t.path, line, "substrate percentages must be numbers summing to 100")
        for r in range(river.first, river.last + 1):
            if not transects.get(r):
                report.fault(t.path, 0, f"reach {r} has no substrate transect")

    t = Table(report, os.path.join(phys, "MCPool_Storage.csv"), ["ReachNum", "Discharge", "V_Coarse"])
    if t.ok:
        seen = {}
        for line, row in t.rows:
            r = numeric(report, t, line, row, "ReachNum", whole=True)
            q = numeric(report, t, line, row, "Discharge")
            v = numeric(report, t, line, row, "V_Coarse")
            if None in (r, q, v):
                continue
            if not river.simulated(int(r)):
                report.fault(t.path, line, f"reach {int(r)} is not a simulated reach")
            if q not in POOL_CLASSES:
                report.fault(t.path, line, f"discharge {q} is not one of the 12 pool classes")
            if v < 0:
                report.fault(t.path, line, "pool volume must not be negative")
            if (r, q) in seen:
                report.fault(t.path, line, f"reach {int(r)} at {q} cfs repeats row {seen[(r, q)]}")
            seen[(r, q)] = line
        for r in range(river.first, river.last + 1):
            n = sum(1 for (rr, _) in seen if rr == r)
            if n != len(POOL_CLASSES):
                report.fault(t.path, 0, f"reach {r} has {n} pool classes, not 12")

    t = Table(report, os.path.join(phys, "Eddy_Storage.csv"), ["Discharge", "Vol_S", "Vol_M", "Vol_L"])
    if t.ok:
        prev = None
        if len(t.rows) < 2:
            report.fault(t.path, 0, "at least two rows are needed to interpolate")
        for line, row in t.rows:
            vals = [numeric(report, t, line, row, c) for c in ("Discharge", "Vol_S", "Vol_M", "Vol_L")]
            if None in vals:
                continue
            if prev is not None and vals[0] <= prev[0]:
                report.fault(t.path, line, "discharges must ascend")
            if prev is not None and any(a < b for a, b in zip(vals[1:], prev[1:])):
                report.fault(t.path, line, "deposit volumes must not shrink as the water rises")
            if not 0 <= vals[1] <= vals[2] <= vals[3]:
                report.fault(t.path, line, "small, medium and large volumes must ascend")
            prev = vals


def month_series(report, t, line, row, month_col, cmonth_col=None):
    yr = numeric(report, t, line, row, "YR", whole=True)
    mn = numeric(report, t, line, row, month_col, whole=True)
    if yr is None or mn is None:
        return None
    if not (48 <= yr <= 97 and 1 <= mn <= 12):
        report.fault(t.path, line, f"year {yr:g} month {mn:g} outside the record 48..97")
        return None
    j = int((yr - 48) * 12 + mn)
    if cmonth_col:
        c = numeric(report, t, line, row, cmonth_col, whole=True)
        if c is not None and c != j:
            report.fault(t.path, line, f"{cmonth_col} {c:g} does not match year {yr:g} month {mn:g}")
    return j


def check_tributaries(report, phys, river):
    t = Table(report, os.path.join(phys, "TribAttributes.csv"), ["MVD_Mile", "TribName"])
    mouths = {}
    if t.ok:
        names = [row["TribName"] for _, row in t.rows]
        if names != TRIBUTARY_NAMES:
            report.fault(t.path, 0, f"the tributaries must be {TRIBUTARY_NAMES} in that order, not {names}")
        for line, row in t.rows:
            mile = numeric(report, t, line, row, "MVD_Mile")
            if mile is not None:
                placed(report, t, river, line, mile)
                mouths[row["MVD_Mile"]] = row["TribName"]
    t = Table(report, os.path.join(phys, "TribFlow.csv"),
              ["MVD_Mile", "YR", "MNTH", "CMONTH", "AVGQW", "SandMGL", "FineMGL"])
    if t.ok:
        runs = []
        for line, row in t.rows:
            if not runs or runs[-1][0] != row["MVD_Mile"]:
                runs.append((row["MVD_Mile"], line, []))
            runs[-1][2].append((line, row))
        sites = [r[0] for r in runs]
        if len(set(sites)) != len(sites):
            report.fault(t.path, 0, "the rows of one tributary must stand together")
        for site, line0, rows in runs:
            if site not in mouths:
                report.fault(t.path, line0, f"mile {site} is not a tributary mouth of TribAttributes.csv")
            if len(rows) != 600:
                report.fault(t.path, line0, f"tributary at mile {site} has {len(rows)} months, not 600")
            for k, (line, row) in enumerate(rows, start=1):
                j = month_series(report, t, line, row, "MNTH", "CMONTH")
                if j is not None and j != k:
                    report.fault(t.path, line, f"record month {j} out of order (expected {k})")
                for c in ("AVGQW", "SandMGL", "FineMGL"):
                    v = numeric(report, t, line, row, c)
                    if v is not None and v < 0:
                        report.fault(t.path, line, f'"{c}" must not be negative')

    t = Table(report, os.path.join(phys, "SpateEvents.csv"), ["cmonth", "SpateNum"])
    if t.ok:
        seen = set()
        for line, row in t.rows:
            m = numeric(report, t, line, row, "cmonth", whole=True)
            n = numeric(report, t, line, row, "SpateNum", whole=True)
            if m is not None and not 1 <= m <= 600:
                report.fault(t.path, line, f"cmonth {m:g} outside the record months 1..600")
            if m in seen:
                report.fault(t.path, line, f"cmonth {m:g} repeats")
            seen.add(m)
            if n is not None and n < 0:
                report.fault(t.path, line, "a negative number of spates")


def check_observed(report, phys, river):
    for name, month_col, value_col in (("MainTemp.csv", "MNTH", "AVGTEMP"),
                                       ("Mainsed.csv", "MONTH", "AVGSSMGL")):
        t = Table(report, os.path.join(phys, name), ["MVD_Mile", "YR", month_col, value_col])
        if not t.ok:
            continue
        runs, seen = [], {}
        first_reach_months = set()
        for line, row in t.rows:
            mile = numeric(report, t, line, row, "MVD_Mile")
            if mile is None:
                continue
            if not runs or runs[-1] != mile:
                if mile in runs:
                    report.fault(t.path, line, f"the rows of the station at mile {mile} must stand together")
                runs.append(mile)
                reach = placed(report, t, river, line, mile, "station mile", simulated=False)
            j = month_series(report, t, line, row, month_col)
            v = numeric(report, t, line, row, value_col)
            if j is None or v is None:
                continue
            if (mile, j) in seen:
                report.fault(t.path, line, f"record month {j} repeats row {seen[(mile, j)]}")
            seen[(mile, j)] = line
            if reach == river.first:
                first_reach_months.add(j)
            if value_col == "AVGTEMP" and not 0 <= v <= 35:
                report.fault(t.path, line, f"water temperature {v} deg C out of range")
            if value_col == "AVGSSMGL" and v < 0:
                report.fault(t.path, line, "negative suspended sediment")
        if value_col == "AVGSSMGL":
            # The dam's outflow takes the first reach's record before the dam closed.
            gaps = [j for j in range(1, 15 * 12 + 1) if j not in first_reach_months]
            if gaps:
                report.fault(t.path, 0, f"the first simulated reach lacks pre-dam record months, "
                             f"first {gaps[0]}")


def check_small_sheets(report, phys, river):
    t = Table(report, os.path.join(phys, "MVDEQTemp.csv"), ["MVDOut", "EQUILIB"])
    if t.ok:
        if len(t.rows) != 12:
            report.fault(t.path, 0, f"{len(t.rows)} rows; exactly 12 months are read")
        for line, row in t.rows:
            for c in ("MVDOut", "EQUILIB"):
                v = numeric(report, t, line, row, c)
                if v is not None and not 0 <= v <= 35:
                    report.fault(t.path, line, f"{c} {v} deg C out of range")
    t = Table(report, os.path.join(phys, "Economic.csv"), ["Dol_Day_Ang", "Dol_Com_Trp", "Dol_Priv_Trp"])
    if t.ok:
        if len(t.rows) != 12:
            report.fault(t.path, 0, f"{len(t.rows)} rows; exactly 12 months are read")
        for line, row in t.rows:
            for c in ("Dol_Day_Ang", "Dol_Com_Trp", "Dol_Priv_Trp"):
                v = numeric(report, t, line, row, c)
                if v is not None and not 0 <= v <= 32767:
                    report.fault(t.path, line, f"{c} {v} does not fit a 16-bit whole number")

    t = Table(report, os.path.join(phys, "CampingBeaches.csv"), ["MILE", "SIZE", "PREF", "INDEX"])
    if t.ok:
        if len(t.rows) != N_CAMPS:
            report.fault(t.path, 0, f"{len(t.rows)} camps; the rafting tables hold exactly {N_CAMPS}")
        miles, prefs, sizes = {}, {}, set()
        prev = None
        for k, (line, row) in enumerate(t.rows, start=1):
            mile = numeric(report, t, line, row, "MILE")
            idx = numeric(report, t, line, row, "INDEX", whole=True)
            pref = numeric(report, t, line, row, "PREF")
            if row["SIZE"].upper()[:1] not in ("L", "M", "S"):
                report.fault(t.path, line, f'size {row["SIZE"]!r} is not "L", "M" or "S"')
            sizes.add(row["SIZE"].upper()[:1])
            if idx is not None and idx != k:
                report.fault(t.path, line, f"INDEX {idx:g} is not the camp's place {k} in mile order")
            if mile is None:
                continue
            if prev is not None and mile <= prev:
                report.fault(t.path, line, f"MILE {mile} not above the camp before ({prev})")
            prev = mile
            if mile in miles:
                report.fault(t.path, line, f"MILE {mile} repeats row {miles[mile]}")
            miles[mile] = line
            if not 0 <= mile < 226:
                report.fault(t.path, line, f"MILE {mile} outside the rafting stretch 0..226")
            reach = river.reach_of(mile + EXTERNAL_OFFSET)
            if not river.first < reach <= river.last:
                report.fault(t.path, line, f"camp at mile {mile} lies in reach {reach}, not a "
                             "simulated reach below the first")
            if pref is not None:
                if pref in prefs:
                    report.fault(t.path, line, f"PREF {pref:g} repeats row {prefs[pref]}: the order "
                                 "of candidate camps would not be fixed")
                prefs[pref] = line
        if not {"L", "M", "S"} <= sizes:
            report.fault(t.path, 0, "camps of all three sizes L, M and S are needed")


def check_physical(report, src, river):
    phys = os.path.join(src, "physical")
    check_stars_out(report, phys, river)
    check_morphology(report, phys, river)
    check_tributaries(report, phys, river)
    check_observed(report, phys, river)
    check_small_sheets(report, phys, river)


# ---------------------------------------------------------------------------
# Release record and traces
# ---------------------------------------------------------------------------

def volume_column(report, t, line, row, column):
    v = numeric(report, t, line, row, column)
    if v is not None and not VOLUME_RANGE[0] <= v <= VOLUME_RANGE[1]:
        report.fault(t.path, line, f"release volume {v:g} acre-feet outside 400,000..1,500,000")


def check_riverware(report, src):
    rw = os.path.join(src, "riverware")
    t = Table(report, os.path.join(rw, "Historical.csv"), ["YR", "MNTH", "ACFT"])
    if t.ok:
        if len(t.rows) != 600:
            report.fault(t.path, 0, f"{len(t.rows)} months; the record holds 600 from January 48")
        for k, (line, row) in enumerate(t.rows, start=1):
            j = month_series(report, t, line, row, "MNTH")
            if j is not None and j != k:
                report.fault(t.path, line, f"record month {j} out of place (expected {k})")
            volume_column(report, t, line, row, "ACFT")
    t = Table(report, os.path.join(rw, "RunList.csv"), ["RunType", "Nruns"])
    if not t.ok:
        return
    if len(t.rows) < 4:
        report.fault(t.path, 0, "three record sheets and at least one trace row are needed")
        return
    n = number(t.rows[2][1]["Nruns"])
    if n is None or n < 1 or n != int(n):
        report.fault(t.path, t.rows[2][0], "Nruns of the third row must give the number of traces")
        n = 1
    n = int(n)
    sheets = []
    for k, (line, row) in enumerate(t.rows):
        kind = row["RunType"].strip()
        if k < 3:
            sheets.append((line, kind, None))
        else:
            sheets.append((line, "out" + kind[:3], "spike" + kind[:3]))
            if number(kind[:3]) is None:
                report.fault(t.path, line, "a trace row must begin with the spike volume in kaf")
    for line, sheet, spike in sheets:
        if sheet == "Historical":
            continue
        for name in [sheet] + ([spike] if spike else []):
            path = os.path.join(rw, name + ".csv")
            if not os.path.isfile(path):
                report.fault(t.path, line, f"names the sheet {name}, which is missing")
                continue
            rows = csv_rows(report, path)
            if rows is None:
                continue
            if len(rows) - 1 != 600:
                report.fault(path, 0, f"{len(rows) - 1} months, not 600")
            for i, cells in enumerate(rows[1:], start=2):
                if len(cells) < n + 1:
                    report.fault(path, i, f"{len(cells) - 1} traces; RunList gives {n}")
                    continue
                for c in cells[1:n + 1]:
                    v = number(c)
                    if name == spike:
                        if v not in (0, 1):
                            report.fault(path, i, f"spike flag {c!r} is not 0 or 1")
                    elif v is None or not VOLUME_RANGE[0] <= v <= VOLUME_RANGE[1]:
                        report.fault(path, i, f"release volume {c!r} outside 400,000..1,500,000")


# ---------------------------------------------------------------------------
# Dispatch inputs and the feasibility of the sample scenarios
# ---------------------------------------------------------------------------

def read_hourly(report, path, days, value_range):
    """The values of hours 1..days x 24 as the dispatch program reads them."""
    if not os.path.isfile(path):
        report.fault(path, 0, "file is missing")
        return None
    lines = read_lines(report, path)
    if lines is None:
        return None
    expected = HYDRO_HEADING_LINES + 2 * days
    if len(lines) != expected:
        report.fault(path, 0, f"{len(lines)} lines; {HYDRO_HEADING_LINES} heading lines and two "
                     f"per day make {expected}")
    values = []
    ids = []
    for i, text in enumerate(lines[HYDRO_HEADING_LINES:expected], start=HYDRO_HEADING_LINES + 1):
        tokens = text.split()
        nums = [number(x) for x in tokens]
        if len(tokens) != 13 or None in nums:
            report.fault(path, i, "expected a day id and 12 hourly values")
            nums = (nums + [0.0] * 13)[:13]
            nums = [0.0 if x is None else x for x in nums]
        ids.append(nums[0])
        for v in nums[1:]:
            if not value_range[0] <= v <= value_range[1]:
                report.fault(path, i, f"value {v:g} outside {value_range[0]:g}..{value_range[1]:g}")
        values.extend(nums[1:])
    for d in range(0, len(ids) - 1, 2):
        if ids[d] != ids[d + 1]:
            report.fault(path, HYDRO_HEADING_LINES + d + 2, "the two lines of a day carry different ids")
    return values


def plant_capacity(elevation):
    """Head (ft) and capacity (cfs) of the power plant at a lake elevation."""
    tail = 3132.41
    while True:
        head = elevation - tail
        c = (10.945 * head - 21.724 - 0.006 * head * head) * 8 * 0.001
        new_tail = 0.557 * c + 3132.41 - 0.01448 * c * c + 0.00021 * c * c * c
        change, tail = new_tail - tail, new_tail
        if abs(change) < 0.1:
            break
    return min(head, 567.59), min(c * 1000.0, 33200.0)


def read_scenarios(report, src):
    """Flow limits of every sample scenario: the proposals and any .sts files."""
    scenarios = []
    path = os.path.join(src, "scenario_parameters.csv")
    t = Table(report, path, ["Name", "MaxDailyFlow", "MaxDailyFlowChange", "MinFlowDay",
                             "MinFlowNight", "DayFirstHour", "DayLastHour", "V1", "V2", "V3",
                             "V4", "V5", "V6"])
    if t.ok:
        for line, row in t.rows:
            vals = {c: numeric(report, t, line, row, c) for c in row if c != "Name"}
            if None in vals.values():
                continue
            minflow = [vals["MinFlowDay"] if vals["DayFirstHour"] <= h <= vals["DayLastHour"]
                       else vals["MinFlowNight"] for h in range(1, 25)]
            scenarios.append((path, line, row["Name"], vals["MaxDailyFlow"],
                              [vals["MaxDailyFlowChange"]] * 12, [minflow] * 12,
                              [vals[f"V{k}"] for k in range(1, 7)], None))
    for sts in sorted(glob.glob(os.path.join(src, "*.sts"))):
        try:
            lines = read_lines(report, sts)
            if lines is None:
                continue
            cells = [next(csv.reader([x])) if x.strip() else [] for x in lines[:40]]
            qmax = float(cells[1][1])
            flexi = (cells[2][1].strip() == "#TRUE#",
                     [float(x) for x in cells[2][2:5]], [float(x) for x in cells[2][5:8]])
            change = [float(x) for x in cells[4][1:13]]
            minflow = [[0.0] * 24 for _ in range(12)]
            for h in range(24):
                row = cells[7 + h]
                for m in range(12):
                    minflow[m][h] = float(row[1 + m])
            vols = [float(x) for x in cells[32][1:7]]
        except (IndexError, ValueError):
            report.fault(sts, 0, "the scenario header cannot be read")
            continue
        scenarios.append((sts, 33, os.path.basename(sts), qmax, change, minflow, vols, flexi))
    return scenarios


def check_dispatch(report, src, scenarios):
    hydro = os.path.join(src, "hydro")
    loads = {}
    for m in range(1, 13):
        days = DAYS_IN_MONTH[m - 1]
        path = os.path.join(hydro, f"cy{MONTHS[m - 1]}96.prn")
        load = read_hourly(report, path, days, LOAD_RANGE)
        read_hourly(report, os.path.join(hydro, f"{MONTHS[m - 1]}96.hpr"), days, PRICE_RANGE)
        if load is None or len(load) != days * 24:
            continue
        loads[m] = load
        sundays = [d for d in range(1, days + 1) if (d - FIRST_SUNDAY[m - 1]) % 7 == 0]
        workdays = [d for d in range(1, days + 1) if (d - FIRST_SUNDAY[m - 1]) % 7 not in (0, 6)]
        peak = {d: max(load[(d - 1) * 24:d * 24]) for d in range(1, days + 1)}
        low = min(peak[d] for d in workdays)
        for d in sundays:
            if peak[d] >= low:
                report.fault(path, HYDRO_HEADING_LINES + 2 * d - 1,
                             f"Sunday {d} peaks at {peak[d]:g} MW, not below the weekdays ({low:g})")
    for path, line, name, qmax, change, minflow, vols, flexi in scenarios:
        if vols != sorted(vols) or vols[0] <= 0:
            report.fault(path, line, f"{name}: reference volumes must ascend from above 0")
        carried = list(change)
        for v_index, vol in enumerate(vols, start=1):
            for m in range(1, 13):
                hours = DAYS_IN_MONTH[m - 1] * 24
                if flexi and flexi[0]:
                    for threshold, value in zip(flexi[1], flexi[2]):
                        if vol < threshold:
                            carried[m - 1] = value
                            break
                c = carried[m - 1]
                head, capacity = plant_capacity(LAKE_ELEVATION[m - 1])
                q_eff = min(qmax, capacity)
                minimum = sum(minflow[m - 1][(i % 24 or 24) - 1] for i in range(1, hours + 1))
                minimum *= 3600.0 / 43560.0
                where = f"{name}: {MONTHS[m - 1]} at reference volume {v_index} ({vol:,.0f} af)"
                if minimum >= vol:
                    report.fault(path, line, f"{where}: the minimum flows need {minimum:,.0f} af")
                mean = vol * 43560.0 / 3600.0 / hours
                elevation = LAKE_ELEVATION[m - 1]
                if (33200 <= mean <= 48200 and elevation < 3500) or (mean >= 48200 and elevation < 3648):
                    report.fault(path, line, f"{where}: release incompatible with the lake level")
                steady = mean + 25 >= q_eff or c == 0
                if steady and c != 0 and v_index < len(vols):
                    report.fault(path, line, f"{where}: the plant would run steady below the "
                                 "largest reference volume")
                if not steady and m in loads:
                    follow = sum(load * 737500.0 / (head * 62.4 * 0.88872889)
                                 for load in loads[m]) * 3600.0 / 43560.0
                    if follow < vol:
                        report.fault(path, line, f"{where}: more water than following the whole "
                                     f"load uses ({follow:,.0f} af)")


# ---------------------------------------------------------------------------
# The application directory
# ---------------------------------------------------------------------------

# Main-stem flow classes (about 1500 cfs each) of the dam's monthly mean releases.
MAINSTEM_CLASSES = range(4, 17)


def check_trib_habitat(report, src, river, f):
    """default.trb, read as the tributary habitat file's description reads it (its reader keeps
    every extent within 0..1); then the sample's stricter sense checks: the simulated reaches,
    warm tributary habitat where a tributary enters, ponds and warm backwaters where RC90 has
    backwaters, and a backwater area above 0 at every main-stem flow of the sample."""
    if f is None or not f.ok:
        return
    path = f.path
    reaches = [int(f.number("the first reach of the file")),
               int(f.number("the last reach of the file"))]
    if reaches != [river.first, river.last]:
        report.fault(path, 1, f"reach range {reaches} is not the simulated {river.first} to "
                     f"{river.last}")
        return
    phys = os.path.join(src, "physical")
    bw = {}
    for _, row in Table(report, os.path.join(phys, "RC90.csv"), ["MVD_Mile", "RCCHAR"]).rows:
        if row["RCCHAR"] == "BW" and number(row["MVD_Mile"]) is not None:
            r = river.reach_of(number(row["MVD_Mile"]))
            bw[r] = bw.get(r, 0) + 1
    tribs = {river.reach_of(number(row["MVD_Mile"]))
             for _, row in Table(report, os.path.join(phys, "TribAttributes.csv"),
                                 ["MVD_Mile"]).rows if number(row["MVD_Mile"]) is not None}
    for r in range(river.first, river.last + 1):
        access_key = "the tributary's accessible length of reach {1}"
        access = f.number(access_key, r)
        sizes = [f.number("the habitat size", r, k) for k in range(1, 4)]
        warm = [f.number("the extent", r, 3, c + 1) for c in MAINSTEM_CLASSES]
        if (access > 0 and sizes[0] > 0) != (r in tribs):
            report.fault(path, f.line(access_key, r),
                         f"reach {r}: tributary habitat does not match TribAttributes.csv")
        if bw.get(r, 0) > 0 and (sizes[2] <= 0 or min(warm) <= 0):
            report.fault(path, f.line("the habitat size", r, 3),
                         f"reach {r} has backwaters but no warm backwater area")


def copied_files(src):
    names = ["Reaches.csv", "start_message.txt", "diurnal_scenarios.txt"]
    names += [os.path.basename(p) for p in sorted(glob.glob(os.path.join(src, "default.*")))]
    names += [os.path.basename(p) for p in sorted(glob.glob(os.path.join(src, "*.sts")))]
    names += [os.path.join("hydro", f"cy{m}96.prn") for m in MONTHS]
    names += [os.path.join("hydro", f"{m}96.hpr") for m in MONTHS]
    return names


def check_app(report, src, app, workbooks, database):
    for name in copied_files(src):
        built = os.path.join(app, name)
        if not os.path.isfile(built):
            report.fault(built, 0, "missing from the application directory")
        elif os.path.isfile(os.path.join(src, name)) and \
                not filecmp.cmp(os.path.join(src, name), built, shallow=False):
            report.fault(built, 0, f"differs from its source sample/{name}")
    if workbooks:
        for book, folder in (("physical.xls", "physical"), ("riverware.xls", "riverware"),
                             ("lower_production.xls", "lower_production"),
                             ("population.xls", "population")):
            path = os.path.join(app, book)
            if not os.path.isfile(path) or os.path.getsize(path) == 0:
                report.fault(path, 0, "the workbook was not built")
                continue
            check_workbook(report, path, os.path.join(src, folder))
    if database:
        path = os.path.join(app, "MileData")
        if not os.path.isfile(path):
            report.fault(path, 0, "the cross-section database was not built")
            return
        text = read_text(report, os.path.join(src, "physical", "StarsOut.csv"))
        if text is None:
            return
        source = [(float(r["MILE"]), float(r["STAGE"]))
                  for r in csv.DictReader(io.StringIO(text, newline=""))]
        try:
            db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
            rows = db.execute("SELECT MILE, STAGE FROM StarsOut ORDER BY rowid").fetchall()
            db.close()
        except sqlite3.Error as e:
            report.fault(path, 0, f"table StarsOut cannot be read: {e}")
            return
        if [(float(a), float(b)) for a, b in rows] != source:
            report.fault(path, 0, "table StarsOut does not hold the rows of physical/StarsOut.csv")


def import_xlrd():
    """The .xls reader when this interpreter has it, or the system's Debian package."""
    try:
        import xlrd
        return xlrd
    except ImportError:
        pass
    for extra in glob.glob("/usr/lib/python3/dist-packages"):
        if extra not in sys.path:
            sys.path.append(extra)
    try:
        import xlrd
        return xlrd
    except ImportError:
        return None


def same_cell(text, value, kind, xlrd):
    if text == "":
        return kind in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK)
    if number(text) is not None:
        return kind == xlrd.XL_CELL_NUMBER and abs(value - float(text)) <= 1e-9 * max(1, abs(value))
    return kind == xlrd.XL_CELL_TEXT and value == text


def check_workbook(report, path, folder):
    """Every sheet of the built workbook holds its CSV source, numbers as numbers."""
    xlrd = import_xlrd()
    if xlrd is None:
        return
    try:
        book = xlrd.open_workbook(path)
    except Exception as e:  # the reader's own error types vary by version
        report.fault(path, 0, f"the workbook cannot be read: {e}")
        return
    names = {s.lower(): s for s in book.sheet_names()}
    for csv_path in sorted(glob.glob(os.path.join(folder, "*.csv"))):
        sheet = os.path.splitext(os.path.basename(csv_path))[0]
        if sheet.lower() not in names:
            report.fault(path, 0, f"sheet {sheet} is missing")
            continue
        rows = csv_rows(report, csv_path)
        if rows is None:
            continue
        built = book.sheet_by_name(names[sheet.lower()])
        if built.nrows != len(rows):
            report.fault(path, 0, f"sheet {sheet} has {built.nrows} rows, its source {len(rows)}")
            continue
        for i, cells in enumerate(rows):
            for j, text in enumerate(cells):
                ok = j < built.ncols and same_cell(text, built.cell_value(i, j),
                                                   built.cell_type(i, j), xlrd)
                if not ok:
                    report.fault(path, 0, f"sheet {sheet}, row {i + 1}: column {j + 1} does not "
                                 f"hold {text!r} of its source")
                    break
            else:
                continue
            break


# ---------------------------------------------------------------------------

VEG_TYPES = ["marsh", "shrub", "tree"]


class Described:
    """A parameter file's values as the program's own description reads them (the program
    parameter_table prints them): each value's line, indices, name and value, so that the
    file's layout and the domains its reader keeps are not described here again."""

    def __init__(self, path):
        self.path, self.values, self.ok = path, {}, True

    def add(self, cells):
        line, outer, inner, place = (int(x) for x in cells[:4])
        for at in ((outer, inner, place), (outer, inner, None), (outer, None, place),
                   (outer, None, None)):
            self.values.setdefault((cells[4],) + at, (line, cells[6]))

    # A value by its name in the description and its repeats' indices; `place` where the name
    # holds several values of a line.
    def line(self, key, outer=0, inner=None, place=None):
        return self.values[(key, outer, inner, place)][0]

    def text(self, key, outer=0, inner=None, place=None):
        return self.values[(key, outer, inner, place)][1]

    # The outer indices the file gives a value of the name, in order.
    def outers(self, key):
        return sorted({k[1] for k in self.values if k[0] == key})

    def number(self, key, outer=0, inner=None, place=None):
        return float(self.text(key, outer, inner, place))


def check_production_parameters(report, f):
    """default.bhp, read as the production parameter file's description reads it (its reader
    keeps every value within its domain); then the sample's stricter sense checks: the divisors
    that the domains let be 0 above 0, GRc above 0, the three vegetation types of graph 22 and
    indicator populations that can be evaluated."""
    if f is None or not f.ok:
        return
    path = f.path
    for name in ("BaseLightExt", "BaseLoss"):
        if not f.number(name) > 0:
            report.fault(path, f.line(name), f"{name} must be above 0 (the steps divide by it): "
                         f"{f.text(name)}")
    if not f.number("AvgDetritusInit") * f.number("LabileAlgal") * f.number("GrowthEff") > 0:
        report.fault(path, 0, "AvgDetritusInit x LabileAlgal x GrowthEff must be above 0")
    # River water is never below 0 deg C, so GRc above 0 keeps the saturation's divisor
    # (water temperature + GRc) above 0.
    if not f.number("GRc") > 0:
        report.fault(path, f.line("GRc"), "GRc must be above 0 (the oxygen saturation divides by "
                     "the water temperature plus GRc)")
    n_types = int(f.number("the number of vegetation types"))
    if n_types != len(VEG_TYPES):
        report.fault(path, f.line("the number of vegetation types"),
                     f"{n_types} vegetation types; graph 22 shows exactly {len(VEG_TYPES)}")
    if not f.number("MinVegCover") > 0:
        report.fault(path, f.line("MinVegCover"), f"MinVegCover must be above 0: "
                     f"{f.text('MinVegCover')}")
    for t in range(1, n_types + 1):
        key = "the name of vegetation type {1}"
        name = f.text(key, t)
        if t <= len(VEG_TYPES) and name != VEG_TYPES[t - 1]:
            report.fault(path, f.line(key, t),
                         f"vegetation type {t} must be {VEG_TYPES[t - 1]!r}, not {name!r}")
        flags = "substrate class {p} of vegetation type {1}"
        if not any(f.number(flags, t, place=c) for c in range(1, 6)):
            report.fault(path, f.line(flags, t), f"type {name} grows on no substrate")
        if f.number("VegWmin", t) > f.number("VegWmax", t):
            report.fault(path, f.line("VegWmin", t),
                         f"the water index range of {name} must be low first")
    n_pops = int(f.number("the number of indicator populations"))
    n_foods = int(f.number("the number of indicator food types"))
    if not 2 <= n_pops <= 3 or n_foods != 3:
        report.fault(path, f.line("the number of indicator populations"),
                     f"{n_pops} populations and {n_foods} food types; the sample has two or "
                     f"three populations and three food types")
    for j in range(1, n_pops + 1):
        key = "PopS of indicator population {1}"
        r, surv = f.number("PopR of indicator population {1}", j), f.number(key, j)
        if not 0 < surv < 1:
            report.fault(path, f.line(key, j),
                         f"PopS of population {j} must lie strictly between 0 and 1: {surv}")
        elif not r / (1 / surv - 1) > 1:
            report.fault(path, f.line(key, j),
                         f"PopR / (1 / PopS - 1) of population {j} must be above 1")


OBSERVED_PRODUCTION = [
    ("Benthos.csv", {"DO": (0, 20), "SECCHI": (0, 50), "ALGAE": (0, 100), "TOTMASM": (0, 100)}),
    ("Drift.csv", {"DETRITUS": (0, 100), "INVERTS": (0, 100), "ALGAE": (0, 100)}),
]


def check_observed_production(report, src, river):
    """lower_production: samples at simulated reaches (external miles) in 48..97."""
    for name, ranges in OBSERVED_PRODUCTION:
        t = Table(report, os.path.join(src, "lower_production", name),
                  ["USGS_Mile", "YR", "MNTH"] + list(ranges))
        if not t.ok:
            continue
        if not t.rows:
            report.fault(t.path, 0, "holds no samples")
        for line, row in t.rows:
            mile = numeric(report, t, line, row, "USGS_Mile")
            if mile is not None:
                placed(report, t, river, line, mile + EXTERNAL_OFFSET, "station mile")
            yr = numeric(report, t, line, row, "YR", whole=True)
            mn = numeric(report, t, line, row, "MNTH", whole=True)
            if yr is not None and not 48 <= yr <= 97:
                report.fault(t.path, line, f"year {yr:g} outside 48..97")
            if mn is not None and not 1 <= mn <= 12:
                report.fault(t.path, line, f"month {mn:g} outside 1..12")
            for column, (lo, hi) in ranges.items():
                v = numeric(report, t, line, row, column)
                if v is not None and not lo <= v <= hi:
                    report.fault(t.path, line, f'"{column}" {v} outside {lo}..{hi}')


def check_production(report, src, river, f):
    check_production_parameters(report, f)
    check_observed_production(report, src, river)


def refusal(report, path, why):
    """A file parameter_table did not take, told in the program's words after the file's name:
    at the line they name when they begin with it."""
    why = why.rstrip(".")
    at = re.match(r"(?:cannot be used, )?line (\d+): (.*)", why)
    if at:
        report.fault(path, int(at.group(1)), at.group(2))
        return
    at = re.search(r"\bline (\d+)\b", why)
    report.fault(path, int(at.group(1)) if at else 0, "the file " + why)


@functools.lru_cache(maxsize=None)
def described_extensions(program):
    """The extensions of the files the program describes, as parameter_table lists them."""
    listed = subprocess.run([program], capture_output=True)
    return tuple(line.split("\t")[0] for line in decoded(listed.stdout).splitlines() if line)


def describe(report, src, program, reaches):
    """Every parameter file of the sample that the program describes (parameter_table lists
    them by extension), read through its description in one run, for the river of `reaches`
    and the tributaries of physical/TribAttributes.csv: {extension: Described}. A file the
    program does not take is one fault in its words."""
    if not program or not os.path.isfile(program):
        report.fault(os.path.join(src, "default.*"), 0, "the parameter files cannot be read as "
                     "their descriptions give them: no parameter_table program (build it, or "
                     "give --describer)")
        return {}
    files = {}
    for ext in described_extensions(program):
        found = sorted(glob.glob(os.path.join(src, "*." + ext)))
        if not found:
            report.fault(os.path.join(src, "default." + ext), 0, "file is missing")
        for path in found:
            files[path] = ext
    if not files:
        return {}
    # The tributaries' own faults are told where that sheet is checked.
    tributaries = csv_rows(Report(src), os.path.join(src, "physical", "TribAttributes.csv"))
    river = ["--river", reaches, "--tributaries", str(max(0, len(tributaries or [[]]) - 1))]
    run = subprocess.run([program] + river + list(files), capture_output=True)
    if run.returncode not in (0, 1):
        report.fault(reaches, 0, "the parameter files cannot be read for this river: " +
                     (decoded(run.stderr).strip() or f"parameter_table ended {run.returncode}"))
        return {}
    described = {path: Described(path) for path in files}
    for text in decoded(run.stdout).splitlines():
        cells = text.split("\t")
        f = described.get(cells[0])
        if f is None or len(cells) < 3:
            continue
        if cells[1] == "refused":
            f.ok = False
            refusal(report, f.path, cells[2])
        elif len(cells) >= 8:
            f.add(cells[1:])
    return {files[path]: f for path, f in described.items()}


def guarded(report, path, step, *args):
    """Runs one step of the check; a fault the check itself did not foresee is told as one
    fault naming the file it was checking, and the other steps go on."""
    try:
        return step(*args)
    except Exception as e:  # noqa: BLE001 - whatever a damaged file makes of the check
        report.fault(path, 0, f"the check stopped on it: {type(e).__name__}: {e}")
        return None


# ---------------------------------------------------------------------------

def check(src, app=None, workbooks=False, database=False, describer=None):
    src = os.path.abspath(src)
    describer = describer or os.environ.get("KESTRAVA_PARAMETER_TABLE")
    app = os.path.abspath(app) if app else None
    report = Report(src)
    reaches = os.path.join(src, "Reaches.csv")
    river = guarded(report, reaches, check_reaches, report, src) or River()
    names = guarded(report, os.path.join(src, "diurnal_scenarios.txt"), check_start_files,
                    report, src)
    if river.reaches:
        described = guarded(report, os.path.join(src, "default.*"), describe, report, src,
                            describer, reaches) or {}
        guarded(report, os.path.join(src, "default.exp"), check_exp_sequence, report, src,
                names, described.get("exp"))
        guarded(report, os.path.join(src, "physical"), check_physical, report, src, river)
        guarded(report, os.path.join(src, "default.bhp"), check_production, report, src, river,
                described.get("bhp"))
        guarded(report, os.path.join(src, "default.trb"), check_trib_habitat, report, src,
                river, described.get("trb"))
    guarded(report, os.path.join(src, "riverware"), check_riverware, report, src)
    guarded(report, os.path.join(src, "hydro"), check_dispatch, report, src,
            guarded(report, os.path.join(src, "scenario_parameters.csv"), read_scenarios,
                    report, src) or [])
    if app:
        app_report = Report(app)
        guarded(app_report, app, check_app, app_report, src, app, workbooks, database)
        report.faults += ["app/" + f for f in app_report.faults]
    return report.faults


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--app")
    parser.add_argument("--workbooks", action="store_true")
    parser.add_argument("--database", action="store_true")
    parser.add_argument("--describer", help="the parameter_table program the build made")
    args = parser.parse_args(argv[1:])
    faults = check(args.source, args.app, args.workbooks, args.database, args.describer)
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} fault(s) in the sample data set", file=sys.stderr)
        return 1
    print("sample data set is consistent")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
