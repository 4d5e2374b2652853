#!/usr/bin/env python3
"""The dispatch program shaves the sample loads at the sample scenarios' reference
volumes: it writes its output for the smallest and the two largest volumes of every
scenario in a short and a long month, baseloaded only where the limits say so.

    test_dispatch_runs.py <application directory>
"""

import csv
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SAMPLE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
APP = None
MONTHS = ["jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"]
DAYS = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
# The lake elevation the scenario processor gives each month.
ELEVATION = [3677.7, 3674.8, 3673.2, 3673.8, 3681.2, 3690.5, 3691.6, 3688.4, 3686.3,
             3685.4, 3683.7, 3681.6]


def write_inputs(folder, scenario, volume, month):
    name = MONTHS[month - 1]
    control = ["filename = peakshav.ctr", "CONTROL FILE FOR DovxW95B", "*", "peakshav.par",
               str(DAYS[month - 1] * 24), f"cy{name}96.prn", f"{name}96.hpr", "peakshav.out"]
    first, last = int(scenario["DayFirstHour"]), int(scenario["DayLastHour"])
    values = [(volume, "release volume (af/month)"), (scenario["UpRamp"], "upramp rate (cfs/hr)"),
              (scenario["DownRamp"], "downramp rate (cfs/hr)"),
              (scenario["MaxDailyFlow"], "maximum flow constraint (cfs)"),
              (scenario["MaxDailyFlowChange"], "maximum daily change constraint (cfs)"),
              (ELEVATION[month - 1], "reservoir elevation (ft above msl)")]
    values += [(scenario["MinFlowDay"] if first <= h <= last else scenario["MinFlowNight"],
                f"hour  {h} minimum flow (cfs) ") for h in range(1, 25)]
    par = ["filename = peakshav.par", "E_VASKOLT", "10/24/96", "PARAMETER FILE FOR Dovx02g ver 1.2",
           "REMARK: USED FOR PHASE II HYDRO OPT RESEARCH", "REMARK: REPRESENTATIVE ___",
           "REMARK: DIURNAL SCENARIO _____", "=" * 60, "*"]
    par += [f" {float(v):g}      {{{label}}}" for v, label in values] + [""]
    for file, lines in (("peakshav.ctr", control), ("peakshav.par", par)):
        with open(os.path.join(folder, file), "w", newline="") as f:
            f.write("".join(line + "\r\n" for line in lines))


class DispatchRuns(unittest.TestCase):
    def test_sample_volumes_dispatch(self):
        program = os.path.join(APP, "dovxw95b")
        with open(os.path.join(SAMPLE, "scenario_parameters.csv"), newline="") as f:
            scenarios = list(csv.DictReader(f))
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", DOVXW95B_UNATTENDED="1")
        with tempfile.TemporaryDirectory() as work:
            # Without a session's runtime folder the program's windows would make one in the
            # temporary folder that outlives the test.
            if not env.get("XDG_RUNTIME_DIR"):
                env["XDG_RUNTIME_DIR"] = os.path.join(work, "runtime")
                os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
            for f in os.listdir(os.path.join(SAMPLE, "hydro")):
                shutil.copy(os.path.join(SAMPLE, "hydro", f), work)
            for s in scenarios:
                for v in (1, 5, 6):
                    for month in (2, 7):
                        with self.subTest(scenario=s["Name"], volume=v, month=MONTHS[month - 1]):
                            write_inputs(work, s, float(s[f"V{v}"]), month)
                            out = os.path.join(work, "peakshav.out")
                            if os.path.exists(out):
                                os.remove(out)
                            run = subprocess.run([program, "peakshav.ctr"], cwd=work, env=env,
                                                 capture_output=True, text=True, timeout=120)
                            self.assertTrue(os.path.exists(out), run.stdout + run.stderr)
                            with open(out) as f:
                                warning = f.read().splitlines()[17]
                            steady = float(s["MaxDailyFlowChange"]) == 0 or v == 6
                            self.assertEqual("BASELOADED" in warning, steady, warning)


if __name__ == "__main__":
    APP = sys.argv.pop(1)
    unittest.main()
