#!/usr/bin/env python3
"""The consistency check passes on the sample data set and names the file and
row of each fault put into a copy of it."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SAMPLE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, SAMPLE)
import check_sample  # noqa: E402


def edit_line(path, row, change):
    """Applies change(text) to line `row` (1-based) of a file; None deletes it."""
    with open(path) as f:
        lines = f.read().split("\n")
    new = change(lines[row - 1])
    if new is None:
        del lines[row - 1]
    else:
        lines[row - 1] = new
    with open(path, "w") as f:
        f.write("\n".join(lines))


def set_cell(column):
    def change(value):
        def edit(text):
            cells = text.split(",")
            cells[column] = value
            return ",".join(cells)
        return edit
    return change


# (what is broken, file, row, edit, the start of the expected fault)
CASES = [
    ("a detritus sink of 0", "default.bhp", 2,
     lambda t: t.replace(" 3             3 ", " 0             3 ", 1),
     "default.bhp, row 2: DetritusSink is 0; it must lie in"),
    # Read as the file's description reads it, a value its reader refuses is told in the
    # reader's words; a GRc of 0 the reader takes, the sample's stricter sense check does not.
    ("a GRc of 0", "default.bhp", 1, lambda t: t.replace(" 33.5 ", " 0    ", 1),
     "default.bhp, row 1: GRc must be above 0"),
    ("a vegetation type out of graph 22's order", "default.bhp", 7,
     lambda t: t.replace("marsh", "reed"), "default.bhp, row 7"),
    ("an observed sample in month 13", "lower_production/Benthos.csv", 2, set_cell(2)("13"),
     "lower_production/Benthos.csv, row 2"),
    ("gap between reaches", "Reaches.csv", 7, lambda t: t.replace("48.72,", "48.80,"),
     "Reaches.csv, row 7"),
    ("stage above 90 ft at the highest flow", "physical/StarsOut.csv", 13, set_cell(2)("95.5"),
     "physical/StarsOut.csv, row 13"),
    ("a cross section short of a class", "physical/StarsOut.csv", 8, lambda t: None,
     "physical/StarsOut.csv, row 2"),
    ("velocity that does not fit the area", "physical/StarsOut.csv", 5, set_cell(3)("40"),
     "physical/StarsOut.csv, row 5"),
    ("substrate percentages off 100", "physical/Substrate.csv", 2, set_cell(3)("0"),
     "physical/Substrate.csv, row 2"),
    ("a deposit in the tailwater reach", "physical/RC90.csv", 2, set_cell(0)("10.5"),
     "physical/RC90.csv, row 2"),
    ("a tributary month missing", "physical/TribFlow.csv", 101, lambda t: None,
     "physical/TribFlow.csv, row 101"),
    ("thirteen dam temperature rows", "physical/MVDEQTemp.csv", 13,
     lambda t: t + "\nextra,8,4", "physical/MVDEQTemp.csv:"),
    ("126 camps", "physical/CampingBeaches.csv", 128, lambda t: None,
     "physical/CampingBeaches.csv:"),
    ("two camps of one preference", "physical/CampingBeaches.csv", 3, set_cell(3)("PREF2"),
     "physical/CampingBeaches.csv, row 3"),
    ("a camp in the first simulated reach", "physical/CampingBeaches.csv", 2, set_cell(1)("5.01"),
     "physical/CampingBeaches.csv, row 2"),
    ("a record month missing", "riverware/Historical.csv", 300, lambda t: None,
     "riverware/Historical.csv, row 300"),
    ("a volume beyond the record's range", "riverware/out180.csv", 40, set_cell(2)("2500000"),
     "riverware/out180.csv, row 40"),
    ("a load file short of a line", "hydro/cyfeb96.prn", 30, lambda t: None,
     "hydro/cyfeb96.prn:"),
    ("a price out of range", "hydro/jul96.hpr", 20, lambda t: t.replace(" ", " 99.00 ", 1)[:-1],
     "hydro/jul96.hpr, row 20"),
    ("a busy Sunday", "hydro/cyjan96.prn", 24, lambda t: t[:7] + " 2599.0" * 12,
     "hydro/cyjan96.prn, row 24"),
    ("a smallest volume the minimum flows cannot keep", "scenario_parameters.csv", 2,
     set_cell(9)("250000"), "scenario_parameters.csv, row 2"),
    ("a steady plant below the largest volume", "scenario_parameters.csv", 3,
     set_cell(13)("1950000"), "scenario_parameters.csv, row 3"),
    ("a pattern code with no pattern", "default.exp", 40, lambda t: t.replace(",1,", ",4,"),
     "default.exp, row 40"),
    # The reader's domain of a month's temperature; the month labels it passes over are the
    # sample's own check.
    ("a temperature above boiling", "default.exp", 5, lambda t: t.replace(",10", ",120"),
     "default.exp, row 5: the temperature of month 4 is 120; it must lie in 0 to 100"),
    ("a month's row labelled with another month", "default.exp", 6,
     lambda t: t.replace("may", "mai"), "default.exp, row 6"),
    ("a pattern code that is not whole", "default.exp", 41, lambda t: t.replace(",1,", ",1.5,"),
     "default.exp, row 41"),
    ("a row after the last year", "default.exp", 115, lambda t: t + '\n"2048",1,#FALSE#\r',
     "default.exp, row 116"),
    ("a reach with backwaters but no warm backwater", "default.trb", 47, lambda t: " 0 \r",
     "default.trb, row 47"),
]


def in_units(data, width, little, mark=b""):
    """Each byte of `data` as a unit of `width` bytes, as UTF-16 or UTF-32 text holds it."""
    pad = b"\0" * (width - 1)
    return mark + b"".join(bytes([c]) + pad if little else pad + bytes([c]) for c in data)


def replaced(data):
    return lambda old: data


DESCRIBER = os.environ.get("KESTRAVA_PARAMETER_TABLE")

# (what is damaged, file, its new bytes from the old, the start of the expected fault or None
# when the program reads the file as it is, whether the file is read through parameter_table)
DAMAGED_FILES = [
    ("a Latin-1 letter in the start message", "start_message.txt",
     lambda old: old.replace(b"e", b"\xe9", 1), None, False),
    ("a UTF-8 mark before the pattern list", "diurnal_scenarios.txt",
     lambda old: b"\xef\xbb\xbf" + old, None, False),
    ("a UTF-16 pattern list", "diurnal_scenarios.txt", lambda old: in_units(old, 2, True),
     "diurnal_scenarios.txt: is saved as UTF-16 text", False),
    ("a UTF-32 start message with its mark", "start_message.txt",
     lambda old: in_units(old, 4, False, b"\0\0\xfe\xff"),
     "start_message.txt: is saved as UTF-32 text", False),
    ("a Ctrl-Z after the sequence", "default.exp", lambda old: old + b"\x1a", None, True),
    ("bytes 128 to 255 as the tributary habitat", "default.trb",
     replaced(bytes(range(128, 256))), "default.trb", True),
    ("garbage as the physical parameters", "default.phy", replaced(b"garbage\r\n"),
     "default.phy", True),
    ("garbage as the recreation parameters", "default.rec", replaced(b"garbage\r\n"),
     "default.rec", True),
    ("garbage as the graphics setup", "default.grs", replaced(b"\"Vis\",x\r\n"), "default.grs",
     True),
    ("an empty population file", "default.fis", replaced(b""),
     "default.fis: the file is empty", True),
    ("a UTF-16 production file", "default.bhp", lambda old: in_units(old, 2, False, b"\xfe\xff"),
     "default.bhp: the file is saved as UTF-16 text", True),
]


def write_scenario_header(path, max_flow, change, volumes):
    """The header of a release-scenario file as the scenario processor writes it."""
    months = ",".join(f'"{m}"' for m in check_sample.MONTHS)
    lines = ['"fixture scenario"', f'"Flow Parameters",{max_flow},2500,4000',
             '"Release-Driven_Max_Daily_Flow_Change",#FALSE#,0,0,0,0,0,0',
             f'"Month",{months}', '"MaxDailyFlowChange",' + ",".join([str(change)] * 12),
             '"MinDailyFlow_By_Month_And_Hour"', f'"HR",{months}']
    lines += [f"{h}," + ",".join(["5000" if 8 <= h <= 20 else "3000"] * 12) for h in range(1, 25)]
    lines += ["", '"Monthly Release Volumes",' + ",".join(str(v) for v in volumes), ""]
    with open(path, "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


class CheckSample(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="kestrava_sample_")
        self.src = os.path.join(self.tmp, "sample")
        shutil.copytree(SAMPLE, self.src, ignore=shutil.ignore_patterns("tests", "__pycache__"))

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def test_sample_data_set_is_consistent(self):
        self.assertEqual(check_sample.check(self.src), [])

    def test_each_fault_is_named_by_file_and_row(self):
        for what, name, row, edit, expected in CASES:
            with self.subTest(what):
                path = os.path.join(self.src, name)
                backup = path + ".orig"
                shutil.copyfile(path, backup)
                try:
                    edit_line(path, row, edit)
                    faults = check_sample.check(self.src)
                    self.assertTrue(any(f.startswith(expected) for f in faults),
                                    f"no fault starting {expected!r} in {faults}")
                finally:
                    shutil.move(backup, path)

    def test_scenario_files_are_checked_for_feasibility(self):
        path = os.path.join(self.src, "fixture.sts")
        write_scenario_header(path, 31500, 8000, [400000, 600000, 800000, 1000000, 1400000, 2000000])
        self.assertEqual(check_sample.check(self.src), [])
        write_scenario_header(path, 20000, 8000, [200000, 600000, 800000, 1000000, 1400000, 2000000])
        faults = check_sample.check(self.src)
        for expected in ("fixture.sts, row 33: fixture.sts: jan at reference volume 1 (200,000 af): "
                         "the minimum flows need",
                         "fixture.sts, row 33: fixture.sts: jan at reference volume 5 (1,400,000 af): "
                         "the plant would run steady"):
            self.assertTrue(any(f.startswith(expected) for f in faults), faults)

    def test_application_directory_must_match_the_sources(self):
        app = os.path.join(self.tmp, "app")
        for name in check_sample.copied_files(self.src):
            os.makedirs(os.path.dirname(os.path.join(app, name)), exist_ok=True)
            shutil.copyfile(os.path.join(self.src, name), os.path.join(app, name))
        self.assertEqual(check_sample.check(self.src, app), [])
        edit_line(os.path.join(app, "Reaches.csv"), 3, lambda t: t + " ")
        os.remove(os.path.join(app, "hydro", "dec96.hpr"))
        faults = check_sample.check(self.src, app, workbooks=True)
        for expected in ("app/Reaches.csv: differs", "app/hydro/dec96.hpr: missing",
                         "app/physical.xls: the workbook was not built"):
            self.assertTrue(any(f.startswith(expected) for f in faults), faults)

    @unittest.skipUnless(os.path.isfile(os.path.join(os.environ.get("SAMPLE_APP_DIR", "/nonexistent"),
                                                     "physical.xls"))
                         and check_sample.import_xlrd(), "needs a built workbook and xlrd")
    def test_built_workbook_must_hold_its_sources(self):
        app = os.environ["SAMPLE_APP_DIR"]
        edit_line(os.path.join(self.src, "physical", "Economic.csv"), 3, set_cell(2)("951"))
        faults = check_sample.check(self.src, app, workbooks=True)
        self.assertIn("app/physical.xls: sheet Economic, row 3: column 3 does not hold '951' "
                      "of its source", faults)

    @unittest.skipUnless(os.path.isfile(os.path.join(os.environ.get("SAMPLE_APP_DIR", "/nonexistent"),
                                                     "MileData")), "needs the built database")
    def test_built_database_must_hold_the_cross_sections(self):
        app = os.environ["SAMPLE_APP_DIR"]
        self.assertEqual(check_sample.check(self.src, app, database=True), [])
        edit_line(os.path.join(self.src, "physical", "StarsOut.csv"), 4, set_cell(2)("12.35"))
        faults = check_sample.check(self.src, app, database=True)
        self.assertIn("app/MileData: table StarsOut does not hold the rows of "
                      "physical/StarsOut.csv", faults)

    def test_damaged_files_are_read_as_the_program_reads_them(self):
        """Each file read as the program reads it: what the program takes passes, what it
        refuses is one fault naming the file, and nothing stops the check."""
        for what, name, damage, expected, described in DAMAGED_FILES:
            if described and not DESCRIBER:
                continue
            with self.subTest(what):
                path = os.path.join(self.src, name)
                with open(path, "rb") as f:
                    old = f.read()
                try:
                    with open(path, "wb") as f:
                        f.write(damage(old))
                    faults = check_sample.check(self.src)
                    if expected is None:
                        self.assertEqual(faults, [])
                    else:
                        self.assertEqual(len(faults), 1, faults)
                        self.assertTrue(faults[0].startswith(expected), faults)
                finally:
                    with open(path, "wb") as f:
                        f.write(old)

    def test_command_reports_every_damaged_file_without_a_traceback(self):
        for _, name, damage, _, described in DAMAGED_FILES:
            if described and not DESCRIBER:
                continue
            path = os.path.join(self.src, name)
            with open(path, "rb") as f:
                old = f.read()
            with open(path, "wb") as f:
                f.write(damage(old))
        run = subprocess.run([sys.executable, os.path.join(SAMPLE, "check_sample.py"),
                              "--source", self.src], capture_output=True)
        self.assertEqual(run.returncode, 1)
        self.assertNotIn(b"Traceback", run.stderr)
        told = run.stdout.decode("utf-8").splitlines()
        for _, name, _, expected, described in DAMAGED_FILES:
            if expected and (DESCRIBER or not described):
                self.assertTrue(any(line.startswith(name) for line in told), (name, told))

    def test_command_fails_and_prints_the_fault(self):
        edit_line(os.path.join(self.src, "Reaches.csv"), 7, lambda t: t.replace("48.72,", "48.80,"))
        run = subprocess.run([sys.executable, os.path.join(SAMPLE, "check_sample.py"),
                              "--source", self.src], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("Reaches.csv, row 7:", run.stdout)


if __name__ == "__main__":
    unittest.main()
