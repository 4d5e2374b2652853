#!/usr/bin/env python3
"""Writes the sample data set of the Kestrava river below Morvane Dam.

Every table of the sample river comes from the figures in this file and a seeded
random generator, so a run of this script always writes the same files. The output
is committed as text; run it again after changing a figure here:

    python3 sample/generate.py            # rewrites the files below sample/

Only the Python standard library is used.
"""

import csv
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------------------
# The river
# ---------------------------------------------------------------------------

# Reach-file miles are counted from the dam; the external miles of the cross
# sections, camps and routing start at the foot of the tailwater reach.
EXTERNAL_OFFSET = 15.62

# (name, upstream mile, downstream mile, character). Reach 1 is the tailwater
# between the dam and the first gauge: the boundary from which the simulated
# reaches take the dam's outflow. The short reaches sit where a tributary fan or
# a rock bar squeezes the river.
REACHES = [
    ("Morvane Tailwater", 0.00, 15.62, "canyon"),
    ("Ruvo Ferry", 15.62, 28.02, "flats"),
    ("Vetra Fan", 28.02, 30.12, "riffle"),
    ("Sorrel Narrows", 30.12, 48.72, "canyon"),
    ("Kettle Gorge", 48.72, 82.22, "gorge"),
    ("Ambersand Flats", 82.22, 109.02, "flats"),
    ("Granite Deeps", 109.02, 147.22, "gorge"),
    ("Kessel Rapid", 147.22, 148.82, "riffle"),
    ("Lower Kessel", 148.82, 166.12, "canyon"),
    ("Tamsin Bend", 166.12, 188.02, "flats"),
    ("Long Corridor", 188.02, 227.62, "canyon"),
    ("Irsa Gate", 227.62, 230.42, "riffle"),
    ("Irsa Backwater", 230.42, 255.02, "backwater"),
]
FIRST_REACH, LAST_REACH = 2, 13

# Hydraulic character of a cross section at 60000 cfs: stage above the thalweg
# (ft), wetted width (ft) and the exponent m of the section shape
# width = W60 * (stage / stage60) ** m (m small: steep canyon walls).
SECTION_SHAPE = {
    "canyon": (44.0, 330.0, 0.55),
    "gorge": (58.0, 270.0, 0.45),
    "flats": (26.0, 620.0, 1.10),
    "riffle": (22.0, 420.0, 0.85),
    "backwater": (72.0, 760.0, 0.80),
}

DISCHARGE_CLASSES = [5000, 8000, 10000, 15000, 18000, 20000, 25000, 30000, 35000,
                     40000, 45000, 60000]
POOL_CLASSES = [5000, 8000, 10000, 15000, 18000, 20000, 25000, 30000, 35000, 40000,
                45000, 100000]
SUBSTRATE_LEVELS = [5000, 10000, 20000, 30000, 45000, 60000]

# The two sediment-supplying tributaries, in the order of the attribute sheet:
# (name, reach-file mile of the mouth, monthly mean flow Jan..Dec in cfs,
#  spread of the yearly wetness, spread of a single month).
TRIBUTARIES = [
    ("Vetra", 28.90, [25, 30, 35, 20, 8, 5, 30, 55, 35, 15, 12, 20], 0.45, 0.40),
    ("KSR", 147.95, [120, 150, 260, 380, 300, 120, 140, 200, 170, 110, 100, 110],
     0.30, 0.22),
]

# Gauging stations with observed temperature and suspended sediment:
# (reach-file mile, first year of record). The one in the first simulated reach
# reaches back before the dam closed and carries the pre-dam sediment record.
STATIONS = [(16.40, 48), (65.30, 64), (175.40, 64), (238.20, 64)]

DAM_CLOSED = 63            # first calendar year with the lake filling
MONTHS = ["jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct",
          "nov", "dec"]
DAYS_IN_MONTH = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
FIRST_SUNDAY = [7, 4, 3, 7, 5, 2, 7, 4, 1, 6, 3, 1]

# Equilibrium water temperature (natural river) and the lake's outflow
# temperature, deg C, January..December.
EQUILIB = [3.5, 5.0, 8.5, 12.5, 17.0, 21.5, 24.5, 24.0, 20.5, 15.0, 9.0, 4.5]
MVD_OUT = [8.2, 7.8, 7.6, 7.8, 8.3, 9.0, 10.0, 11.0, 11.8, 12.0, 11.2, 9.6]

# Monthly release volume (acre-feet), January..December.
NATURAL_VOLUME = [430e3, 420e3, 600e3, 950e3, 1350e3, 1480e3, 1000e3, 700e3,
                  560e3, 500e3, 450e3, 430e3]
REGULATED_VOLUME = [800e3, 700e3, 700e3, 620e3, 650e3, 720e3, 900e3, 950e3,
                    720e3, 620e3, 640e3, 760e3]
MIN_VOLUME, MAX_VOLUME = 400e3, 1500e3
WET_YEARS = {83: 1.55, 84: 1.45, 85: 1.35, 86: 1.20}
N_TRACES = 5
SPIKE_KAF = "180"

# Dispatch inputs: the plant's load (MW) and the market price ($/MWh).
LOAD_MIN, LOAD_MAX = 1150.0, 2600.0
PEAK_LOAD = [2350, 2250, 2100, 2000, 2150, 2450, 2600, 2580, 2300, 2050, 2150, 2400]
BASE_LOAD = [1230, 1220, 1200, 1180, 1190, 1240, 1280, 1280, 1230, 1190, 1200, 1230]
PRICE_MIN, PRICE_MAX = 15.0, 60.0
PEAK_PRICE = [52, 50, 46, 44, 47, 55, 60, 60, 54, 46, 49, 53]

SEED = 19630301


def ext_mile(mile):
    return round(mile - EXTERNAL_OFFSET, 2)


def reach_of(mile):
    """The reach holding a reach-file mile (a boundary mile belongs upstream)."""
    for i, (_, start, end, _) in enumerate(REACHES, start=1):
        if start <= mile <= end:
            return i
    return 0


def fmt(x, digits):
    """Fixed decimals without a trailing '.0' for whole numbers."""
    text = f"{x:.{digits}f}"
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def write_csv(path, header, rows):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(header)
        w.writerows(rows)


def write_text(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="") as f:
        f.write("".join(line + "\n" for line in lines))


def record_months():
    for j in range(1, 601):
        yield j, 48 + (j - 1) // 12, (j - 1) % 12 + 1


def inside(rng, start, end, margin=0.08):
    return round(rng.uniform(start + margin, end - margin), 2)


# ---------------------------------------------------------------------------
# Reach table, start message, diurnal patterns and the experimental sequence
# ---------------------------------------------------------------------------

def reaches_file(out):
    lines = [f'"Kestrava reaches below Morvane Dam",{len(REACHES)},{FIRST_REACH},{LAST_REACH}',
             '"Reach","Name","StartRM","EndRM"']
    for i, (name, start, end, _) in enumerate(REACHES, start=1):
        lines.append(f'{i},"{name}",{fmt(start, 2)},{fmt(end, 2)}')
    write_text(os.path.join(out, "Reaches.csv"), lines)


EXP_TEMP = [8.0, 8.0, 8.5, 10.0, 12.0, 14.0, 16.0, 16.0, 15.0, 13.0, 11.0, 9.0]


# Flow limits proposed for the sample release scenarios, one per diurnal
# pattern: (name, highest flow, up-ramp, down-ramp, largest change within a day,
# minimum flow by day, by night (cfs), first and last daytime hour, the six
# reference volumes in acre-feet). "steady" allows no change within a day.
REFERENCE_VOLUMES = [400000, 600000, 800000, 1000000, 1400000, 2000000]
SCENARIOS = [
    ("noaction", 31500, 4000, 2500, 8000, 5000, 3000, 8, 20),
    ("lowfluct", 25000, 2500, 1500, 5000, 6000, 4500, 8, 20),
    ("steady", 31500, 4000, 2500, 0, 5000, 3000, 8, 20),
]


def scenario_file(out):
    write_csv(os.path.join(out, "scenario_parameters.csv"),
              ["Name", "MaxDailyFlow", "UpRamp", "DownRamp", "MaxDailyFlowChange",
               "MinFlowDay", "MinFlowNight", "DayFirstHour", "DayLastHour",
               "V1", "V2", "V3", "V4", "V5", "V6"],
              [list(s) + REFERENCE_VOLUMES for s in SCENARIOS])


def diurnal_code(year):
    if year <= 1990:
        return 1
    if year % 10 == 7:          # steady-flow experiment years 1997, 2007, ...
        return 3
    return 2


def exp_file(out):
    write_text(os.path.join(out, "diurnal_scenarios.txt"), [s[0] for s in SCENARIOS])
    lines = ['"Experimental monthly temperature pattern"']
    lines += [f'"{m}",{fmt(t, 1)}' for m, t in zip(MONTHS, EXP_TEMP)]
    lines += ["", '"Year","Diurnal_Pattern","Exp._Temp_Year"']
    for year in range(1948, 2048):
        warm = "#TRUE#" if 2005 <= year <= 2009 else "#FALSE#"
        lines.append(f'"{year}",{diurnal_code(year)},{warm}')
    # CR LF, as the program writes the sequence back.
    with open(os.path.join(out, "default.exp"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


# ---------------------------------------------------------------------------
# Cross sections: stage, width and velocity at the twelve class discharges
# ---------------------------------------------------------------------------

def cross_sections(rng):
    """[(reach, reach-file mile, [(Q, stage, velocity, width)...])...]"""
    sections = []
    for r in range(FIRST_REACH, LAST_REACH + 1):
        _, start, end, kind = REACHES[r - 1]
        stage60, width60, m = SECTION_SHAPE[kind]
        fractions = [0.3, 0.7] if end - start < 5 else [0.2, 0.5, 0.8]
        for frac in fractions:
            mile = round(start + frac * (end - start), 2)
            y60 = stage60 * rng.uniform(0.85, 1.15)
            w60 = width60 * rng.uniform(0.85, 1.15)
            mm = m * rng.uniform(0.9, 1.1)
            rows = []
            for q in DISCHARGE_CLASSES:
                # Manning's law in a power-law section gives Q ~ y^(m + 5/3).
                y = y60 * (q / 60000.0) ** (1.0 / (mm + 5.0 / 3.0))
                w = w60 * (y / y60) ** mm
                area = w * y / (mm + 1.0)
                rows.append((q, round(y, 2), round(q / area, 2), round(w, 1)))
            sections.append((r, mile, rows))
    return sections


def stars_out(out, sections):
    rows = []
    for _, mile, table in sections:
        for q, stage, vel, width in table:
            rows.append([fmt(ext_mile(mile), 2), q, fmt(stage, 2), fmt(vel, 2),
                         fmt(width, 1)])
    write_csv(os.path.join(out, "physical", "StarsOut.csv"),
              ["MILE", "DISCHARGE", "STAGE", "VELOCITY", "WIDTH"], rows)


# ---------------------------------------------------------------------------
# Morphology: deposits, fans, substrate, pools and eddies
# ---------------------------------------------------------------------------

EDDY_CODES = ["R", "S", "R/CM", "TFE", "R/UP", "S/CM", "TFE/UP"]
MARGIN_CODES = ["CM", "CM/PB", "CM/UP"]
EDDY_DENSITY = {"canyon": 1.6, "gorge": 1.9, "flats": 0.8, "riffle": 2.0,
                "backwater": 0.6}


def morphology(out, rng):
    deposits = []
    fans = []
    for r in range(FIRST_REACH, LAST_REACH + 1):
        _, start, end, kind = REACHES[r - 1]
        length = end - start
        n_eddies = max(3, round(EDDY_DENSITY[kind] * length))
        sizes = ["S", "M", "L"] + [rng.choice(["VS", "S", "S", "M", "M", "L"])
                                   for _ in range(n_eddies - 3)]
        for size in sizes:
            code = rng.choice(EDDY_CODES)
            backwater = code.startswith("R") and rng.random() < 0.25
            deposits.append((inside(rng, start, end), code, size,
                             "BW" if backwater else "NRC"))
        for _ in range(max(1, round(length * (1.1 if kind == "flats" else 0.6)))):
            deposits.append((inside(rng, start, end), rng.choice(MARGIN_CODES), "",
                             "BW" if rng.random() < 0.1 else "NRC"))
        for _ in range(max(1, round(length / 6))):
            fans.append((inside(rng, start, end), round(rng.lognormvariate(1.2, 1.0), 2)))
    deposits.sort(key=lambda d: d[0])
    fans.sort()
    write_csv(os.path.join(out, "physical", "RC90.csv"),
              ["MVD_Mile", "Dep_Type", "BE_Size", "RCCHAR"],
              [[fmt(m, 2), code, size, rc] for m, code, size, rc in deposits])
    write_csv(os.path.join(out, "physical", "Fans.csv"), ["MVD_Mile", "Basin_Area"],
              [[fmt(m, 2), fmt(a, 2)] for m, a in fans])
    substrate(out, rng)
    pools_and_eddies(out)
    return {r: sum(1 for m, _, _, rc in deposits if rc == "BW" and reach_of(m) == r)
            for r in range(FIRST_REACH, LAST_REACH + 1)}


# ---------------------------------------------------------------------------
# Tributary and backwater habitat (default.trb)
# ---------------------------------------------------------------------------

# The warm tributary mouths: accessible length (ft) and usable width (ft).
TRIB_HABITAT = {3: (5280, 25), 8: (3600, 40)}
# Pond area of a reach with backwaters (ft2) and the mean area of one warm backwater
# (ft2), by reach character: the flats hold the widest backwaters.
POND_AREA = {"flats": 60000, "canyon": 25000, "gorge": 15000, "riffle": 20000,
             "backwater": 90000}
BACKWATER_AREA = {"flats": 40000, "canyon": 18000, "gorge": 12000, "riffle": 15000,
                  "backwater": 50000}


def basic_number(x):
    """A number as the program's zoned lines print it: general form, a leading blank
    when not negative, no zero before the point, and a trailing blank."""
    text = f"{x:.7g}"
    if text.startswith("0."):
        text = text[1:]
    elif text.startswith("-0."):
        text = "-" + text[2:]
    return (text if text.startswith("-") else " " + text) + " "


def tributary_habitat(out, backwaters):
    # Flow classes: tributary class j ~ 15 j cfs, main-stem class j ~ 1500 j cfs. The
    # tributary's usable extent grows with its flow; ponds and warm backwaters are
    # largest at moderate main-stem flows (about 9,000 and 7,500 cfs) and shrink as the
    # river floods them or drains them, but never vanish within the sample's flows.
    trib_curve = [min(1.0, round(0.15 + 0.85 * j / 12, 3)) for j in range(21)]
    pond_curve = [round(math.exp(-((j - 6) / 5) ** 2), 3) for j in range(21)]
    bw_curve = [round(math.exp(-((j - 5) / 5) ** 2), 3) for j in range(21)]
    first = basic_number(FIRST_REACH)
    lines = [first + " " * (14 - len(first)) + basic_number(LAST_REACH)]
    for r in range(FIRST_REACH, LAST_REACH + 1):
        kind = REACHES[r - 1][3]
        length, width = TRIB_HABITAT.get(r, (0, 0))
        has_bw = backwaters[r] > 0
        lines.append(basic_number(length))
        for size, curve in ((width, trib_curve if width else [0] * 21),
                            (POND_AREA[kind] if has_bw else 0, pond_curve),
                            (BACKWATER_AREA[kind] if has_bw else 0, bw_curve)):
            lines.append(basic_number(size))
            lines.extend(basic_number(v) for v in curve)
    with open(os.path.join(out, "default.trb"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


# Bed make-up by discharge level (fines, sand, gravel/cobble, talus, bedrock):
# the channel floor is coarse, the bars are sand, the banks above are talus
# and rock in the canyons and sand on the flats.
SUBSTRATE_MIX = {
    "canyon": [(5, 20, 45, 15, 15), (5, 35, 30, 15, 15), (8, 45, 17, 15, 15),
               (6, 40, 10, 22, 22), (4, 30, 6, 30, 30), (3, 22, 5, 35, 35)],
    "gorge": [(3, 12, 40, 20, 25), (4, 25, 26, 20, 25), (6, 35, 14, 20, 25),
              (5, 28, 7, 25, 35), (3, 18, 4, 30, 45), (2, 12, 4, 32, 50)],
    "flats": [(10, 50, 35, 3, 2), (12, 60, 22, 4, 2), (15, 62, 15, 5, 3),
              (14, 60, 12, 8, 6), (12, 55, 10, 12, 11), (10, 50, 10, 15, 15)],
    "riffle": [(2, 10, 65, 18, 5), (4, 22, 50, 18, 6), (6, 34, 36, 18, 6),
               (6, 36, 26, 22, 10), (5, 30, 20, 28, 17), (4, 26, 16, 32, 22)],
    "backwater": [(35, 50, 10, 3, 2), (30, 55, 9, 4, 2), (28, 56, 9, 5, 2),
                  (25, 55, 9, 7, 4), (22, 52, 9, 10, 7), (20, 50, 9, 12, 9)],
}


def whole_percents(weights):
    """Integer percentages summing to exactly 100 (largest remainders)."""
    total = sum(weights)
    raw = [100.0 * w / total for w in weights]
    out = [math.floor(x) for x in raw]
    order = sorted(range(len(raw)), key=lambda i: raw[i] - out[i], reverse=True)
    for i in order[:100 - sum(out)]:
        out[i] += 1
    return out


def substrate(out, rng):
    rows = []
    for r in range(FIRST_REACH, LAST_REACH + 1):
        _, start, end, kind = REACHES[r - 1]
        length = end - start
        n = 1 if length < 5 else (2 if length < 30 else 3)
        miles = sorted(inside(rng, start, end, 0.2) for _ in range(n))
        for mile in miles:
            for q, mix in zip(SUBSTRATE_LEVELS, SUBSTRATE_MIX[kind]):
                pct = whole_percents([max(0.0, v * rng.uniform(0.75, 1.25)) for v in mix])
                rows.append([fmt(mile, 2), len(SUBSTRATE_LEVELS), q] + pct)
    write_csv(os.path.join(out, "physical", "Substrate.csv"),
              ["MVD_Mile", "MaxQLevels", "Discharge", "Fines", "Sand", "Grav_Cob",
               "Talus", "Bedrock"], rows)


def pools_and_eddies(out):
    rows = []
    for r in range(FIRST_REACH, LAST_REACH + 1):
        _, start, end, kind = REACHES[r - 1]
        per_mile = 2.6e6 if kind == "backwater" else (1.6e6 if kind == "gorge" else 1.1e6)
        for q in POOL_CLASSES:
            # Faster water scours the pools: less room for coarse sand.
            rows.append([r, q, round(per_mile * (end - start) * (q / 5000.0) ** -0.35)])
    write_csv(os.path.join(out, "physical", "MCPool_Storage.csv"),
              ["ReachNum", "Discharge", "V_Coarse"], rows)
    # Volume of one eddy deposit below the water surface at each discharge.
    full = {"S": 60e3, "M": 250e3, "L": 900e3}
    eddy_q = [3000, 5000, 8000, 10000, 15000, 20000, 25000, 30000, 35000, 40000,
              45000, 60000, 80000, 100000]
    write_csv(os.path.join(out, "physical", "Eddy_Storage.csv"),
              ["Discharge", "Vol_S", "Vol_M", "Vol_L"],
              [[q] + [round(full[s] * (q / 100000.0) ** 0.7) for s in "SML"]
               for q in eddy_q])


# ---------------------------------------------------------------------------
# Tributaries, spates, observed temperature and sediment
# ---------------------------------------------------------------------------

def vetra_sed(q, kind):
    return 2698.303 * q ** 0.74076 if kind == "sand" else 1701.6998 * q ** 0.80988


def ksr_sed(q, month, kind):
    if kind == "sand":
        return 454.16308 * q ** 0.46844
    if 7 <= month <= 10:
        return 30308.8537 * q ** 0.14095
    return 5260.87555 * q ** 0.30898


def tributary_flows(rng):
    """{name: [flow of record month 1..600]} in cfs."""
    flows = {}
    for name, _, clim, year_sd, month_sd in TRIBUTARIES:
        series = []
        for year in range(48, 98):
            wet = rng.lognormvariate(0.0, year_sd)
            for m in range(12):
                q = clim[m] * wet * rng.lognormvariate(0.0, month_sd)
                series.append(round(min(max(q, 1.0), 12 * max(clim)), 1))
        flows[name] = series
    return flows


def tributaries(out, flows):
    write_csv(os.path.join(out, "physical", "TribAttributes.csv"),
              ["MVD_Mile", "TribName"],
              [[fmt(mile, 2), name] for name, mile, *_ in TRIBUTARIES])
    rows = []
    for name, mile, *_ in TRIBUTARIES:
        for (j, yr, mn), q in zip(record_months(), flows[name]):
            if name == "Vetra":
                sand, fines = vetra_sed(q, "sand"), vetra_sed(q, "fines")
            else:
                sand, fines = ksr_sed(q, mn, "sand"), ksr_sed(q, mn, "fines")
            rows.append([fmt(mile, 2), yr, mn, j, fmt(q, 1), round(sand), round(fines)])
    write_csv(os.path.join(out, "physical", "TribFlow.csv"),
              ["MVD_Mile", "YR", "MNTH", "CMONTH", "AVGQW", "SandMGL", "FineMGL"], rows)


def spates(out, rng):
    # Flash floods off the side canyons: summer storms, a few winter ones.
    chance = [0.3, 0.3, 0.2, 0.1, 0.05, 0.1, 0.9, 1.3, 0.8, 0.3, 0.2, 0.3]
    rows = []
    for j, yr, mn in record_months():
        n = 0
        lam = chance[mn - 1]
        # Poisson draw by counting arrivals.
        p, threshold = 1.0, math.exp(-lam)
        while True:
            p *= rng.random()
            if p < threshold:
                break
            n += 1
        rows.append([j, yr, mn, n])
    write_csv(os.path.join(out, "physical", "SpateEvents.csv"),
              ["cmonth", "YR", "MNTH", "SpateNum"], rows)


def release_cfs(volume, month):
    return volume * 43560.0 / (DAYS_IN_MONTH[month - 1] * 86400.0)


def observed(out, rng, volumes, flows):
    temps, seds = [], []
    for mile, first_year in STATIONS:
        upstream = [name for name, tmile, *_ in TRIBUTARIES if tmile < mile]
        for j, yr, mn in record_months():
            if yr < first_year:
                continue
            q_dam = release_cfs(volumes[j - 1], mn)
            q_trib = sum(flows[n][j - 1] for n in upstream)
            eq = EQUILIB[mn - 1]
            if yr < DAM_CLOSED:
                temp = eq
                # The free river carried its sediment from upstream of the dam.
                sed = 900.0 + 9000.0 * (q_dam / 24000.0) ** 1.5
            else:
                # Cold lake water warms towards equilibrium down the river.
                warming = 1.0 - math.exp(-mile / 260.0 * (9000.0 / q_dam))
                temp = MVD_OUT[mn - 1] + (eq - MVD_OUT[mn - 1]) * warming
                load = 0.0
                for name in upstream:
                    q = flows[name][j - 1]
                    if name == "Vetra":
                        c = vetra_sed(q, "sand") + vetra_sed(q, "fines")
                    else:
                        c = ksr_sed(q, mn, "sand") + ksr_sed(q, mn, "fines")
                    load += c * q
                # Some of what enters settles in eddies and pools on the way.
                sed = 6.0 + 0.35 * load / (q_dam + q_trib)
            temps.append([fmt(mile, 2), yr, mn,
                          fmt(temp + rng.gauss(0.0, 0.6), 1)])
            seds.append([fmt(mile, 2), yr, mn,
                         fmt(max(1.0, sed * rng.lognormvariate(0.0, 0.2)), 1)])
    write_csv(os.path.join(out, "physical", "MainTemp.csv"),
              ["MVD_Mile", "YR", "MNTH", "AVGTEMP"], temps)
    write_csv(os.path.join(out, "physical", "Mainsed.csv"),
              ["MVD_Mile", "YR", "MONTH", "AVGSSMGL"], seds)


def dam_and_economy(out):
    write_csv(os.path.join(out, "physical", "MVDEQTemp.csv"),
              ["Month", "MVDOut", "EQUILIB"],
              [[m, fmt(a, 1), fmt(b, 1)] for m, a, b in zip(MONTHS, MVD_OUT, EQUILIB)])
    angler = [38, 40, 46, 52, 58, 62, 64, 62, 56, 50, 42, 38]
    commercial = [950, 950, 1050, 1150, 1250, 1300, 1320, 1300, 1200, 1100, 980, 950]
    private = [380, 380, 420, 460, 500, 540, 560, 540, 500, 450, 400, 380]
    write_csv(os.path.join(out, "physical", "Economic.csv"),
              ["Month", "Dol_Day_Ang", "Dol_Com_Trp", "Dol_Priv_Trp"],
              [[m, a, c, p] for m, a, c, p in zip(MONTHS, angler, commercial, private)])


# ---------------------------------------------------------------------------
# Camping beaches
# ---------------------------------------------------------------------------

N_CAMPS = 127
CAMP_MILE_LIMIT = 226.0      # external miles covered by every rafting trip


def camps(out, rng):
    # Camps lie in the simulated reaches below the first one, up to the end of
    # the rafting trips. Share them out by the length of river each reach has
    # inside that stretch, every reach getting at least one.
    spans = []
    for r in range(FIRST_REACH + 1, LAST_REACH + 1):
        _, start, end, _ = REACHES[r - 1]
        lo = max(start, EXTERNAL_OFFSET) + 0.05
        hi = min(end, CAMP_MILE_LIMIT + EXTERNAL_OFFSET - 0.3) - 0.05
        if hi > lo:
            spans.append((r, lo, hi))
    total = sum(hi - lo for _, lo, hi in spans)
    counts = [max(1, math.floor(N_CAMPS * (hi - lo) / total)) for _, lo, hi in spans]
    while sum(counts) < N_CAMPS:
        k = max(range(len(spans)), key=lambda i: (spans[i][2] - spans[i][1]) / counts[i])
        counts[k] += 1
    miles = set()
    for (r, lo, hi), n in zip(spans, counts):
        placed = 0
        while placed < n:
            m = round(rng.uniform(lo, hi), 2)
            if m not in miles:
                miles.add(m)
                placed += 1
    miles = sorted(miles)
    sizes = [rng.choices(["L", "M", "S"], weights=[3, 4, 3])[0] for _ in miles]
    # Preference: big, well-placed camps first; every camp its own rank.
    score = [{"L": 2.0, "M": 1.0, "S": 0.0}[s] + rng.random() * 2.5 for s in sizes]
    ranked = sorted(range(len(miles)), key=lambda i: score[i])
    pref = [0] * len(miles)
    for rank, i in enumerate(ranked, start=1):
        pref[i] = rank
    write_csv(os.path.join(out, "physical", "CampingBeaches.csv"),
              ["INDEX", "MILE", "SIZE", "PREF"],
              [[i + 1, fmt(ext_mile(m), 2), sizes[i], pref[i]]
               for i, m in enumerate(miles)])


# ---------------------------------------------------------------------------
# Release volumes: the historical record and the planning traces
# ---------------------------------------------------------------------------

def clamp_volume(v):
    return round(min(max(v, MIN_VOLUME), MAX_VOLUME), -2)


def historical_volumes(rng):
    vols = []
    for j, yr, mn in record_months():
        if yr < DAM_CLOSED:
            # The free river: snowmelt in May and June, low water in winter.
            f = rng.uniform(0.55, 1.0)
            v = MIN_VOLUME + (NATURAL_VOLUME[mn - 1] - MIN_VOLUME) * f * rng.uniform(0.9, 1.1)
        elif yr < DAM_CLOSED + 2:
            v = rng.uniform(400e3, 520e3)          # the lake filling
        else:
            v = REGULATED_VOLUME[mn - 1] * WET_YEARS.get(yr, 1.0) * rng.uniform(0.93, 1.07)
        vols.append(clamp_volume(v))
    return vols


def trace_sheets(out, rng):
    # A century of invented yearly inflow factors; trace k starts its 50 years
    # at year 1906 + 5 (k - 1) of it, as the trace list labels them.
    factors = [min(max(rng.lognormvariate(0.0, 0.18), 0.7), 1.6) for _ in range(100)]
    months = [[rng.uniform(0.95, 1.05) for _ in range(12)] for _ in range(100)]
    def trace_volume(k, j, scale):
        y = (j - 1) // 12 + 5 * (k - 1)
        m = (j - 1) % 12
        return clamp_volume(REGULATED_VOLUME[m] * factors[y] * months[y][m] * scale)
    header = ["CMONTH"] + [f"Trace{k}" for k in range(1, N_TRACES + 1)]
    for sheet, scale in (("Dry", 0.8), ("Wet", 1.2), ("out" + SPIKE_KAF, 1.0)):
        write_csv(os.path.join(out, "riverware", sheet + ".csv"), header,
                  [[j] + [fmt(trace_volume(k, j, scale), 0) for k in range(1, N_TRACES + 1)]
                   for j in range(1, 601)])
    # Spring sediment-triggered spikes: March or April of about a third of the years.
    spikes = [[0] * N_TRACES for _ in range(600)]
    for k in range(N_TRACES):
        for y in range(50):
            if rng.random() < 0.33:
                spikes[y * 12 + rng.choice([2, 3])][k] = 1
    write_csv(os.path.join(out, "riverware", "spike" + SPIKE_KAF + ".csv"), header,
              [[j + 1] + spikes[j] for j in range(600)])
    write_csv(os.path.join(out, "riverware", "RunList.csv"), ["RunType", "Nruns"],
              [["Historical", N_TRACES], ["Dry", N_TRACES], ["Wet", N_TRACES],
               [SPIKE_KAF + " kaf spike traces", N_TRACES]])


def riverware(out, volumes):
    write_csv(os.path.join(out, "riverware", "Historical.csv"), ["YR", "MNTH", "ACFT"],
              [[yr, mn, fmt(v, 0)] for (j, yr, mn), v in zip(record_months(), volumes)])


# ---------------------------------------------------------------------------
# Hourly load and price files of the dispatch program (calendar of 1996)
# ---------------------------------------------------------------------------

def day_shape(month, hour):
    """0..1 shape of the day's demand; hour 1 is midnight to one o'clock."""
    t = hour - 0.5
    night = math.exp(-((t - 4.0) / 3.0) ** 2)
    if month in (6, 7, 8, 9):                      # afternoon cooling peak
        peak = math.exp(-((t - 17.0) / 3.5) ** 2)
        shoulder = 0.55 * math.exp(-((t - 11.0) / 3.0) ** 2)
    else:                                          # morning and evening peaks
        peak = math.exp(-((t - 19.0) / 2.5) ** 2)
        shoulder = 0.8 * math.exp(-((t - 8.5) / 2.0) ** 2)
    return max(0.0, min(1.0, 0.15 + 0.85 * max(peak, shoulder) - 0.15 * night))


def weekday(month, day):
    """0 Sunday, 6 Saturday, on the calendar of 1996."""
    return (day - FIRST_SUNDAY[month - 1]) % 7


def hydro_files(out, rng):
    for month in range(1, 13):
        name = MONTHS[month - 1]
        days = DAYS_IN_MONTH[month - 1]
        loads, prices = [], []
        for day in range(1, days + 1):
            wd = weekday(month, day)
            factor = 0.55 if wd == 0 else (0.75 if wd == 6 else 1.0)
            for hour in range(1, 25):
                s = day_shape(month, hour)
                base, peak = BASE_LOAD[month - 1], PEAK_LOAD[month - 1]
                load = (base + (peak - base) * s * factor) * rng.uniform(0.985, 1.015)
                loads.append(round(min(max(load, LOAD_MIN), LOAD_MAX), 1))
                price = (PRICE_MIN + 2.0 + (PEAK_PRICE[month - 1] - PRICE_MIN - 2.0) * s
                         * (0.6 + 0.4 * factor)) * rng.uniform(0.97, 1.03)
                prices.append(round(min(max(price, PRICE_MIN), PRICE_MAX), 2))
        for kind, values, ext, unit, digits in (
                ("LOADS", loads, f"cy{name}96.prn", "MW, mean load of the hour", 1),
                ("PRICES", prices, f"{name}96.hpr", "$ per MWh", 2)):
            lines = [
                f"MORVANE DAM POWER PLANT - HOURLY {kind}",
                f"month: {name} 96, {days} days, first Sunday on day {FIRST_SUNDAY[month - 1]}",
                f"units: {unit}",
                "layout: two lines per day, each a day id (yymmdd) and 12 hourly values",
                "        first line hours 1-12, second line hours 13-24",
                "hour 1 is midnight to one o'clock",
                "Sundays carry the lowest demand of the week",
                "source: Kestrava sample data set, sample/generate.py (fictional)",
                "notes: values are whole-plant figures, no unit outages",
                "  day id   hourly values",
                "-" * 78,
            ]
            for day in range(1, days + 1):
                ident = f"96{month:02d}{day:02d}"
                for half in range(2):
                    chunk = values[(day - 1) * 24 + half * 12:(day - 1) * 24 + half * 12 + 12]
                    lines.append(ident + "".join(f" {v:8.{digits}f}" for v in chunk))
            write_text(os.path.join(out, "hydro", ext), lines)


def lower_production(out):
    """Samples of the production submodel's variables at the stations, from 1975 on in
    spring, summer and autumn; some months carry two replicate samples. The water clears
    below the dam and turns turbid below each tributary, so Secchi depth, algae and benthos
    fall downstream."""
    rng = random.Random(SEED + 17)
    # By station: Secchi depth ft, algae g per sq ft, benthos, labile detritus, drifting
    # insects.
    levels = [(7.0, 4.0, 3.5, 1.2, 0.6), (2.0, 0.6, 1.2, 1.3, 0.8), (0.45, 0.25, 0.8, 1.1, 0.8),
              (0.4, 0.12, 0.6, 0.9, 0.7)]
    benthos, drift = [], []
    for (mile, _), (secchi0, algae0, benthos0, detritus0, inverts0) in zip(STATIONS, levels):
        ext = fmt(ext_mile(mile), 2)
        for yr in range(75, 98):
            if yr % 3 == 1:
                continue  # no survey that year
            for mn in (4, 7, 10):
                eq = EQUILIB[mn - 1]
                warming = 1.0 - math.exp(-mile / 260.0)
                temp = MVD_OUT[mn - 1] + (eq - MVD_OUT[mn - 1]) * warming
                saturation = 437.0 / (temp + 33.5)
                for _ in range(2 if mn == 7 else 1):
                    do = saturation - (1.2 - 1.0 * warming) + rng.gauss(0.0, 0.3)
                    secchi = secchi0 * (0.7 if mn == 10 else 1.0) * rng.lognormvariate(0.0, 0.2)
                    algae = algae0 * rng.lognormvariate(0.0, 0.3)
                    totmasm = benthos0 * rng.lognormvariate(0.0, 0.3)
                    benthos.append([ext, yr, mn, fmt(do, 2), fmt(secchi, 2),
                                    fmt(algae, 2), fmt(totmasm, 2)])
                    detritus = detritus0 * rng.lognormvariate(0.0, 0.25)
                    inverts = inverts0 * rng.lognormvariate(0.0, 0.3)
                    drifting = 0.15 * algae * rng.lognormvariate(0.0, 0.2)
                    drift.append([ext, yr, mn, fmt(detritus, 2), fmt(inverts, 2),
                                  fmt(drifting, 2)])
    write_csv(os.path.join(out, "lower_production", "Benthos.csv"),
              ["USGS_Mile", "YR", "MNTH", "DO", "SECCHI", "ALGAE", "TOTMASM"], benthos)
    write_csv(os.path.join(out, "lower_production", "Drift.csv"),
              ["USGS_Mile", "YR", "MNTH", "DETRITUS", "INVERTS", "ALGAE"], drift)


# ---------------------------------------------------------------------------
# Animal populations (default.fis, population.xls)
# ---------------------------------------------------------------------------

HAB_FACTORS = ["Stage range", "Wetted area", "Riparian cover", "Water temperature",
               "Suspended sediment", "Warm Trib/backwater Area"]
LIFE_STAGES = ["Eggs and fry", "Juveniles", "Adults"]

# (name, lookup code, Alpha, AlphaMax, Rho, AgeMat, Sbase, SbaseJuv, CompK, Fec, Sfry,
#  SeJuv, Ppred, RchFry, Pwk1, Pwk2, Htype, Wpo, BreedMonth, harvest rate, catch index
#  of the reaches (a scale of the survey's standardised catch)). The native sucker spawns
#  in spring on the gravel of reach 4, where the chub and the trout eat its eggs and fry;
#  the trout are the anglers' fish.
SPECIES = [
    ("Native sucker", "NSU", 0.6, 0.8, 0.6, 3, 0.55, 0.6, 5.0, 6000, 0.12, 0.05, 0.3, 4,
     4, 6, 0.5, 0.95, 5, 0.0, 6.0),
    ("Canyon chub", "CCH", 0.3, 0.45, 0.55, 2, 0.5, 0.55, 4.0, 4000, 0.15, 0.06, 0.1, 6,
     5, 7, 0.5, 0.95, 6, 0.02, 3.0),
    ("Rainbow trout", "RBT", 0.5, 0.7, 0.65, 2, 0.45, 0.5, 4.0, 2500, 0.2, 0.08, 0.1, 2,
     2, 4, 0.5, 0.97, 3, 0.05, 4000.0),
]
# Young fish are most exposed in their first months.
VUL_MONTH = [1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.45, 0.4, 0.35, 0.3, 0.25, 0.2]
# (species, factor, stage, HabScale, curve kind): rising curves favour more of the factor,
# falling ones less of it; both stay within 0.4..1 so that no year's habitat empties a reach.
# Stage 2's suitability weighs the juveniles' exposure to predators, so the sample's
# responses act on the fry (stage 1) and the adults (stage 3).
HAB_RESPONSES = [
    (1, 1, 1, 10, "falling"),   # sucker eggs stranded by a wide daily stage range
    (1, 6, 1, 10, "rising"),    # sucker fry in warm backwaters
    (2, 6, 1, 10, "rising"),
    (2, 4, 3, 10, "rising"),    # chub adults like warmer water
    (3, 4, 1, 10, "falling"),   # trout fry like it cold
    (3, 2, 3, 10, "rising"),    # trout adults use the wetted area
]
# (predator, prey, share of the predator's diet, share of the prey's mortality); types 4, 5
# and 6 are the food types: aquatic insects, terrestrial insects, Cladophora.
TROPHIC_LINKS = [(2, 1, 0.15, 0.2), (3, 1, 0.1, 0.1), (1, 4, 0.5, 0.15), (1, 6, 0.2, 0.1),
                 (2, 4, 0.5, 0.2), (3, 4, 0.5, 0.25)]


def hab_curve(kind):
    if kind == "rising":
        return [round(0.4 + 0.6 * (j - 1) / 19, 3) for j in range(1, 21)]
    return [round(1.0 - 0.6 * (j - 1) / 19, 3) for j in range(1, 21)]


def zoned(*items):
    """A print line of numbers and words in 14-character zones."""
    line = ""
    for i, item in enumerate(items):
        text = item if isinstance(item, str) else basic_number(item)
        if i:
            line += " " * (14 - len(line) % 14 if len(line) % 14 else 14)
        line += text
    return line


def population_parameters(out):
    lines = [zoned(len(SPECIES), 20, 6, 3)] + HAB_FACTORS + LIFE_STAGES
    for s, sp in enumerate(SPECIES, start=1):
        (name, _, alpha, alpha_max, rho, age_mat, sbase, sjuv, comp_k, fec, sfry, sejuv,
         ppred, rch, pwk1, pwk2, htype, wpo, breed, harvest, level) = sp
        base = level * (LAST_REACH - FIRST_REACH + 1)
        lines.append(name)
        lines.append(zoned(base, alpha, alpha_max, rho, age_mat, sbase, sjuv, comp_k, "False"))
        lines.append(zoned(fec, sfry, sejuv, 0, 0))
        lines.append(zoned(ppred, rch, pwk1, pwk2, htype))
        lines.append(zoned(0, 0, 0))
        lines.append(zoned(wpo, breed))
        lines.extend(basic_number(v) for v in VUL_MONTH)
        for f in range(1, 7):
            for k in range(1, 4):
                resp = [r for r in HAB_RESPONSES if r[:3] == (s, f, k)]
                if not resp:
                    lines.append(basic_number(0))
                    continue
                lines.append(basic_number(-1))
                lines.append(zoned(0, 0, 0, resp[0][3]))
                lines.extend(basic_number(v) for v in hab_curve(resp[0][4]))
        lines.append(zoned(2, 100))
        lines.extend(basic_number(harvest) for _ in range(100))
    for pred, prey, food, mort in TROPHIC_LINKS:
        lines.append(zoned(pred, prey, food, mort))
    with open(os.path.join(out, "default.fis"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


def observed_populations(out, rng):
    folder = os.path.join(out, "population")
    write_csv(os.path.join(folder, "Lookup.csv"), ["SPCODE", "ModelIndex"],
              [[sp[1], i] for i, sp in enumerate(SPECIES, start=1)])
    rows = []
    for sp in SPECIES:
        level = sp[-1]
        for r in range(FIRST_REACH, LAST_REACH + 1):
            # Some reaches hold more of a species than others; years vary around that.
            reach_level = level * rng.uniform(0.5, 1.5)
            for year in range(48, 98):
                value = reach_level * rng.lognormvariate(0, 0.3)
                rows.append([sp[1], r, year, fmt(value, 3 if level < 100 else 1)])
    write_csv(os.path.join(folder, "Pop_Halvek_Zandor.csv"),
              ["SPECIES", "REACH", "YR", "STDCATCH"], rows)
    # The trout angling survey of the first reach, 1975 on: catch per 10,000 angler hours,
    # angler hours in thousands and the catch.
    survey = []
    for year in range(75, 98):
        hours = rng.uniform(60, 140)
        cpue = SPECIES[2][-1] * rng.lognormvariate(0, 0.25)
        survey.append([year, fmt(cpue, 1), fmt(hours, 1), round(cpue * hours * 1000 / 6 / 10000)])
    write_csv(os.path.join(folder, "RBT_LF.csv"), ["YR", "CPUE", "ANGHR_1000", "Catch"], survey)


# ---------------------------------------------------------------------------

def main(argv):
    out = argv[1] if len(argv) > 1 else HERE
    rng = random.Random(SEED)
    reaches_file(out)
    exp_file(out)
    scenario_file(out)
    stars_out(out, cross_sections(rng))
    backwaters = morphology(out, rng)
    flows = tributary_flows(rng)
    tributaries(out, flows)
    spates(out, rng)
    volumes = historical_volumes(rng)
    riverware(out, volumes)
    trace_sheets(out, rng)
    observed(out, rng, volumes, flows)
    dam_and_economy(out)
    camps(out, rng)
    hydro_files(out, rng)
    lower_production(out)
    tributary_habitat(out, backwaters)
    population_parameters(out)
    observed_populations(out, random.Random(SEED + 21))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
