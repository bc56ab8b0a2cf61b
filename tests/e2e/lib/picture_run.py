"""The pictures of the built program, checked as XML and in headless Chromium.

Usage: picture_run.py ACBUS EXAMPLES ARTEFACTS

For every combination of 8, 12, 16 and 20 MHz with 0, 1 and 3 wait states,
without a device and with the example SRAM (which fails some checks and
passes others), the SVG of --format svg is parsed as XML and must hold each
parameter's name and value, worked out here from the formulas in binary32
arithmetic, each parameter's dimension starting at the edge it is measured
from and each setup ending where its signal is valid, the address and the
write data valid exactly from the end of their setups to the end of their
holds, READY low over the wait states, no coordinate of more than two
decimals, each required time of the device, under the chip's time and the
margin, and the memory's data valid from the latest of its three accesses;
then it is opened in the browser, which must find every setup ending at the
edge it names, every dimension as long as its value at the axis scale, no
label over another label or a dimension, all of it in the view box, and no
console error. The HTML pages of all twelve, without a device, with the
example EPROM, with the SRAM and with both, are checked in the browser the
same way, and must hold no script, nothing from outside and no id twice;
each plot's dot, required line and fastest crystal must stand where its axes
put the values its caption names, and printed, no diagram or table may reach
past the paper's width, and no label of a diagram may print under 8 pt. So are pages and diagrams
far beyond the usual range, and the worst cycles of two captures drawn over
the computed ones. A screenshot of each page is kept in ARTEFACTS.
Exits 77 when Chromium is missing.
"""

import decimal
import multiprocessing
import os
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
import print_checks  # noqa: E402

SVG = "{http://www.w3.org/2000/svg}"
# The SVG writes its coordinates to the hundredth of a px: one stands within
# half of that of where its time puts it.
ROUNDED = 0.005 + 1e-9

# label, tosc_factor, offset_ns, wait_flag: the timing table.
TABLE = [
    ("TOSC", 1, 0, 0), ("TCLCL", 2, 0, 0), ("TAVYV max", 2, 75, 0), ("TLLYV max", 1, 70, 0),
    ("TCLYX max", 1, 30, 0), ("TLLYX min", 1, 15, 0), ("TLLYX max", 2, 40, 0),
    ("TAVGV max", 2, 75, 0), ("TLLGV max", 1, 60, 0), ("TAVDV max", 3, 55, 1),
    ("TRLDV max", 1, 22, 1), ("TCLDV max", 1, 50, 0), ("TRHDZ max", 1, 0, 0), ("TLHLH", 4, 0, 1),
    ("TLHLL min", 1, 10, 0), ("TLHLL max", 1, -10, 0), ("TAVLL min", 1, 15, 0),
    ("TLLAX min", 1, 40, 0), ("TLLRL min", 1, 30, 0), ("TRLRH min", 1, 5, 1),
    ("TRHLH min", 1, 0, 0), ("TRHLH max", 1, -25, 0), ("TLLWL min", 1, 10, 0),
    ("TQVWH min", 1, 23, 1), ("TWLWH min", 1, 20, 1), ("TWHQX min", 1, 25, 0),
    ("TWHLH min", 1, 10, 0), ("TWHLH max", 1, -15, 0), ("TWHBX min", 1, 10, 0),
    ("TWHAX min", 1, 30, 0), ("TRHBX min", 1, 10, 0), ("TRHAX min", 1, 30, 0),
]
# Where each parameter starts, in TOSC from ALE's rise, and whether after the
# wait states: ALE falls at 1, RD# or WR# and CLKOUT fall at 2, CLKOUT falls
# again at 2 plus the wait states, the strobes rise at 3 plus them. READY's
# holds (BUT_ONE) follow the last sample that finds it low, all the wait
# states but one later.
BUT_ONE = "all but one"
STARTS = {
    "TOSC": (1, False), "TCLCL": (0, False), "TAVYV max": (0, False), "TLLYV max": (1, False),
    "TCLYX max": (2, BUT_ONE), "TLLYX min": (1, BUT_ONE), "TLLYX max": (1, BUT_ONE),
    "TAVGV max": (0, False), "TLLGV max": (1, False), "TAVDV max": (0, False),
    "TRLDV max": (2, False), "TCLDV max": (2, True), "TRHDZ max": (3, True), "TLHLH": (0, False),
    "TLHLL min": (0, False), "TLHLL max": (0, False), "TAVLL min": (1, False),
    "TLLAX min": (1, False), "TLLRL min": (1, False), "TRLRH min": (2, False),
    "TRHLH min": (3, True), "TRHLH max": (3, True), "TLLWL min": (1, False),
    "TQVWH min": (3, True), "TWLWH min": (2, False), "TWHQX min": (3, True),
    "TWHLH min": (3, True), "TWHLH max": (3, True), "TWHBX min": (3, True),
    "TWHAX min": (3, True), "TRHBX min": (3, True), "TRHAX min": (3, True),
}
READ_ONLY = {"TAVDV max", "TRLDV max", "TCLDV max", "TRHDZ max", "TLLRL min", "TRLRH min",
             "TRHLH min", "TRHLH max", "TRHBX min", "TRHAX min"}
# The setups, which run back from the edge they name to where the chip
# guarantees the signal valid.
SETUPS = {"TAVLL min", "TQVWH min"}
WRITE_ONLY = {"TLLWL min", "TQVWH min", "TWLWH min", "TWHQX min", "TWHLH min", "TWHLH max",
              "TWHBX min", "TWHAX min"}


def single(x):
    """x rounded to binary32, to nearest, ties to even: one Single operation."""
    return struct.unpack("f", struct.pack("f", x))[0]


def timings(xtal, wait):
    tosc = single(1000 / xtal)
    values = {}
    for label, factor, offset, flag in TABLE:
        value = single(single(tosc * factor) - offset)
        if flag:
            value = single(value + single(wait * (2 * tosc)))
        values[label] = value
    return values


def exact(x):
    return decimal.Decimal(x)


def edge_time(label, wait, tosc):
    count, after = STARTS[label]
    waits = max(wait - 1, 0) if after == BUT_ONE else wait if after else 0
    return tosc * (count + 2 * waits)


def lane_stretches(cycle, signal):
    """The stretches of a lane as (level, from, to, xs of the outline)."""
    for lane in cycle.iter(SVG + "g"):
        if lane.get("data-signal") == signal:
            stretches = []
            for path in lane.iter(SVG + "path"):
                if path.get("data-from-ns") is None:
                    continue
                numbers = [float(n) for n in path.get("d").replace("M", " ").replace("L", " ")
                           .replace("Z", " ").split()]
                stretches.append((path.get("class"), exact(path.get("data-from-ns")),
                                  exact(path.get("data-to-ns")), numbers[0::2]))
            return stretches
    return None


def check_stretch(where, stretches, level, from_ns, to_ns, zero, scale, problems, nth=0):
    """The nth stretch of `level` runs exactly from `from_ns` to `to_ns`, and
    is drawn there on the axis."""
    found = [s for s in (stretches or []) if s[0] == level]
    if len(found) <= nth:
        problems.append(f"{where}: no {level} stretch {nth + 1}")
        return
    _, start, end, xs = found[nth]
    if (start, end) != (exact(from_ns), exact(to_ns)):
        problems.append(f"{where}: {level} from {start} to {end}, not from {exact(from_ns)} "
                        f"to {exact(to_ns)}")
    for x, t in ((min(xs), from_ns), (max(xs), to_ns)):
        if abs(x - (zero + t * scale)) > ROUNDED:
            problems.append(f"{where}: {level} drawn to x {x}, not {zero + t * scale}")


def check_windows(path, cycle, kind, wait, values, zero, scale, problems):
    """What the chip drives, valid only where it guarantees it; READY low at
    the samples that add the wait states."""
    tosc = values["TOSC"]
    ale_fall = tosc
    rise = tosc * (3 + 2 * wait)
    where = f"{path} {kind}"
    ad = lane_stretches(cycle, "AD")
    check_stretch(f"{where} AD address", ad, "valid", ale_fall - values["TAVLL min"],
                  ale_fall + values["TLLAX min"], zero, scale, problems)
    if kind == "write":
        check_stretch(f"{where} AD data out", ad, "valid", rise - values["TQVWH min"],
                      rise + values["TWHQX min"], zero, scale, problems, 1)
    high = "TRHAX min" if kind == "read" else "TWHAX min"
    check_stretch(f"{where} AD8-15", lane_stretches(cycle, "AD8-15"), "valid",
                  ale_fall - values["TAVLL min"], rise + values[high], zero, scale, problems)
    ready = lane_stretches(cycle, "READY")
    setup = min(values["TAVYV max"], tosc + values["TLLYV max"])
    if wait == 0:
        if any(s[0] == "low" for s in ready or []):
            problems.append(f"{where}: READY low without a wait state")
        check_stretch(f"{where} READY", ready, "valid", setup,
                      min(tosc + values["TLLYX max"], 2 * tosc + values["TCLYX max"]),
                      zero, scale, problems)
        return
    last = 2 * tosc * (wait - 1)  # the last sample that finds READY low
    check_stretch(f"{where} READY", ready, "low", setup, tosc + last + values["TLLYX min"],
                  zero, scale, problems)
    check_stretch(f"{where} READY", ready, "high",
                  min(tosc + last + values["TLLYX max"], 2 * tosc + last + values["TCLYX max"]),
                  tosc + last + values["TLLYX min"] + 2 * tosc, zero, scale, problems)


def one_decimal(x):
    return str(exact(x).quantize(decimal.Decimal("0.1"), rounding=decimal.ROUND_HALF_UP))


def check_svg_text(path, xtal, wait, problems):
    root = ElementTree.parse(path).getroot()
    if root.tag != SVG + "svg":
        problems.append(f"{path}: the root is {root.tag}")
        return
    texts = ["".join(t.itertext()) for t in root.iter(SVG + "text")]
    # Every coordinate to the hundredth of a px at most; the exact values
    # stand in the data- attributes.
    long_numbers = {value for e in root.iter() for name, value in e.attrib.items()
                    if not name.startswith("data-") and re.search(r"\d\.\d{3}", value)}
    if long_numbers:
        problems.append(f"{path}: coordinates of more than two decimals: "
                        f"{sorted(long_numbers)[:3]}")
    values = timings(xtal, wait)
    for cycle in root.iter(SVG + "g"):
        kind = cycle.get("data-cycle")
        if kind is None:
            continue
        drawn = {g.get("data-parameter"): g.get("data-ns") for g in cycle.iter(SVG + "g")
                 if g.get("class") == "dimension" and g.get("data-role") == "timing"}
        expected = [label for label, *_ in TABLE
                    if label not in (WRITE_ONLY if kind == "read" else READ_ONLY)]
        if sorted(drawn) != sorted(expected):
            problems.append(f"{path} {kind}: parameters {sorted(set(drawn) ^ set(expected))}")
        for label in expected:
            if label in drawn and exact(drawn[label]) != exact(values[label]):
                problems.append(f"{path} {kind} {label}: data-ns {drawn[label]}, "
                                f"not {exact(values[label])}")
        # Each from its edge: x1 is that edge's time on the axis.
        scale = float(root.get("data-px-per-ns"))
        zero = [float(t.get("x")) for t in cycle.iter(SVG + "text")
                if t.get("class") == "tick-label" and t.text == "0"]
        if len(zero) != 1:
            problems.append(f"{path} {kind}: {len(zero)} ticks at 0 ns")
            continue
        starts = {g.get("data-parameter"): float(g.find(SVG + "line").get("x1"))
                  for g in cycle.iter(SVG + "g")
                  if g.get("class") == "dimension" and g.get("data-role") == "timing"}
        tosc = values["TOSC"]
        for label, x1 in starts.items():
            edge = edge_time(label, wait, tosc)
            if abs(x1 - (zero[0] + edge * scale)) > ROUNDED:
                problems.append(f"{path} {kind} {label}: starts at x {x1}, "
                                f"not at {edge} ns, x {zero[0] + edge * scale}")
        # A setup ends where the signal is valid, its value before the edge.
        for g in cycle.iter(SVG + "g"):
            label = g.get("data-parameter")
            if g.get("class") != "dimension" or g.get("data-role") != "timing":
                continue
            backwards = g.get("data-backwards") == "true"
            if backwards != (label in SETUPS):
                problems.append(f"{path} {kind} {label}: backwards is {backwards}")
            if label in SETUPS:
                x2 = float(g.find(SVG + "line").get("x2"))
                valid = edge_time(label, wait, tosc) - values[label]
                if abs(x2 - (zero[0] + valid * scale)) > ROUNDED:
                    problems.append(f"{path} {kind} {label}: ends at x {x2}, "
                                    f"not at {valid} ns")
        check_windows(path, cycle, kind, wait, values, zero[0], scale, problems)
    for label, value in values.items():
        text = f"{label} {one_decimal(value)} ns"
        if text not in texts:
            problems.append(f"{path}: no text {text!r}")


def device_values(path):
    values = {}
    with open(path) as f:
        for line in f:
            line = line.split("#")[0].strip()
            if line:
                name, value = (part.strip() for part in line.split("="))
                values[name] = value
    return values


# The example files' names for the values that the checks call otherwise.
CHECK_NAMES = {"tAA": "tACC", "tACS": "tCE", "tDOE": "tOE", "tHZOE": "tDF", "tPWE": "tWP",
               "tSD": "tDW", "tHD": "tDH"}


def check_memory_side(path, root, xtal, wait, device, delays, problems):
    """The memory's data out, valid from the latest of its three accesses
    through the buffer: the latched address's, the chip select's and the
    output enable's."""
    times = {CHECK_NAMES.get(name, name): float(value) for name, value in device.items()}
    for cycle in root.iter(SVG + "g"):
        if cycle.get("data-cycle") != "read":
            continue
        values = timings(xtal, wait)
        tosc, tavll = values["TOSC"], values["TAVLL min"]
        latched = (tosc - tavll) + delays.get("latch", 0.0)
        selected = latched + delays.get("decoder", 0.0)
        latest = max(latched + times["tACC"], selected + times["tCE"], 2 * tosc + times["tOE"])
        valid = latest + delays.get("buffer", 0.0)
        data = [s for s in lane_stretches(cycle, "data out") or [] if s[0] == "valid"]
        if not data or data[0][1] != exact(valid):
            problems.append(f"{path}: the memory's data valid from "
                            f"{data[0][1] if data else None}, not {exact(valid)}")
        drawn = {g.get("data-parameter"): exact(g.get("data-ns")) for g in cycle.iter(SVG + "g")
                 if g.get("data-role") == "device"}
        expected = {name: exact(times[name]) for name in ("tACC", "tCE", "tOE", "tDF")}
        if drawn != expected:
            problems.append(f"{path}: the memory's times {drawn}, not {expected}")


def check_device_svg(path, xtal, wait, device, status, problems, board_required=None,
                     board_delays=None):
    root = ElementTree.parse(path).getroot()
    required = {g.get("data-parameter"): g.get("data-ns") for g in root.iter(SVG + "g")
                if g.get("data-role") == "required"}
    expected = {CHECK_NAMES.get(name, name): value for name, value in device.items()}
    expected.update(board_required or {})
    if required != expected:
        problems.append(f"{path}: required times {required}, not {expected}")
    # Each check reads top to bottom: the chip's time, the margin, the
    # memory's time under them.
    times = [g for g in root.iter(SVG + "g") if g.get("data-role") in ("available", "required")]
    margins = [g for g in root.iter(SVG + "g") if (g.get("class") or "").startswith("margin")]
    if len(times) != 2 * len(margins):
        problems.append(f"{path}: {len(times)} times for {len(margins)} margins")
    for available, required, margin in zip(times[::2], times[1::2], margins):
        rect = margin.find(SVG + "rect")
        ys = [float(available.find(SVG + "line").get("y1")),
              float(rect.get("y")) + float(rect.get("height")) / 2,
              float(required.find(SVG + "line").get("y1"))]
        if (available.get("data-role"), required.get("data-role")) != ("available", "required") \
                or not ys[0] < ys[1] < ys[2]:
            problems.append(f"{path} {margin.get('data-check')}: "
                            f"{available.get('data-parameter')}, the margin and "
                            f"{required.get('data-parameter')} at y {ys}")
    check_memory_side(path, root, xtal, wait, device, board_delays or {}, problems)
    failing = [g for g in root.iter(SVG + "g") if g.get("class") == "margin fail"]
    if (status == 1) != bool(failing):
        problems.append(f"{path}: status {status} with {len(failing)} failing margins")


def run_to(path, arguments, problems):
    with open(path, "wb") as out:
        run = subprocess.run(arguments, stdout=out, stderr=subprocess.PIPE, timeout=60)
    if run.returncode not in (0, 1):
        problems.append(f"{' '.join(arguments[1:])}: status {run.returncode}: {run.stderr}")
        return None
    return run.returncode


BROWSERS = 4


def check_in_browser(queue, results):
    """The checks of picture_checks.js on each picture taken from `queue`
    until it holds None, in a browser of this process's own, and a
    screenshot of each; the faults go to `results`, then None."""
    with open(os.path.join(os.path.dirname(__file__), "picture_checks.js")) as f:
        checks = f.read()
    try:
        with devtools.Browser() as browser:
            for path in iter(queue.get, None):
                problems = []
                page = browser.open("file://" + os.path.abspath(path))
                problems += [f"{os.path.basename(path)}: {p}" for p in page.evaluate(checks)]
                problems += [f"{os.path.basename(path)}: console: {e}" for e in page.errors()]
                size = page.evaluate("[document.documentElement.getBoundingClientRect().width,"
                                     " document.documentElement.getBoundingClientRect().height]")
                page.screenshot(os.path.splitext(path)[0] + ".png", *size)
                if path.endswith(".html"):
                    problems += [f"{os.path.basename(path)}: printed: {p}" for p in printed(page)]
                name = os.path.basename(path)
                if name in TITLED:
                    problems += [f"{name}: {p}" for p in titled(page, path.endswith(".html"))]
                paper = browser.open("file://" + os.path.abspath(path))
                problems += [f"{name}: {p}" for p in
                             print_checks.check_printed(paper, path, name in LARGE_LABELS)]
                results.put(problems)
    except Exception as e:  # reported, so that the run fails instead of waiting
        results.put([f"browser: {e!r}"])
    finally:
        results.put(None)


# A title that would be markup if it were not written as text.
TITLE = '<script>&"'
TITLED = {"title_page.html", "title.svg"}
# The pages whose diagrams print with every label at least 8 pt high: those
# of the designer's usual range, with no device, one, or two on the bus.
LARGE_LABELS = {"page.html", "checks_page.html", "failing_page.html", "devices_page.html"}


def titled(page, is_page):
    """What of the title the browser does not show as the text given."""
    shown = page.evaluate("""(() => ({
      title: document.title,
      h1: [...document.querySelectorAll('h1')].map((h) => h.textContent),
      headings: [...document.querySelectorAll('svg[data-px-per-ns]')].map((svg) =>
          [...svg.querySelectorAll('text.heading')].map((t) => t.textContent).join('|')),
      svgTitles: [...document.querySelectorAll('svg[data-px-per-ns] > title')].map(
          (t) => t.textContent),
    }))()""")
    faults = []
    if not shown["headings"] or any(h != TITLE for h in shown["headings"]):
        faults.append(f"the diagrams are headed {shown['headings']}")
    if any(not t.startswith(TITLE + ", ") and not re.match(r"(Read|Write) cycle: " + re.escape(TITLE) + ", ", t)
           for t in shown["svgTitles"]):
        faults.append(f"the diagrams' titles are {shown['svgTitles']}")
    if is_page:
        if shown["title"] != TITLE or shown["h1"] != [TITLE]:
            faults.append(f"the page's title {shown['title']!r}, its heading {shown['h1']}")
    elif not shown["title"].startswith(TITLE + ", "):
        faults.append(f"the title {shown['title']!r}")
    return faults


# The width of a printed A4 page's text in CSS px, less than any diagram.
PRINTED_WIDTH = 700


def printed(page):
    """What of the page would not fit across a printed page."""
    browser = page.browser
    browser.call("Emulation.setEmulatedMedia", {"media": "print"}, page.session)
    browser.call("Emulation.setDeviceMetricsOverride",
                 {"width": PRINTED_WIDTH, "height": 1000, "deviceScaleFactor": 1,
                  "mobile": False}, page.session)
    return page.evaluate("""(() => {
      const width = document.documentElement.clientWidth;
      return [...document.querySelectorAll('svg, table')]
          .filter((e) => e.getBoundingClientRect().right > width + 0.5)
          .map((e) => `a ${e.tagName} reaches ${e.getBoundingClientRect().right} px of ${width}`);
    })()""")


def main():
    acbus, examples, artefacts = (os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]),
                                  sys.argv[3])
    if devtools.chromium_path() is None:
        print("chromium is not installed")
        return 77
    if print_checks.pdftotext_path() is None:
        print("pdftotext is not installed")
        return 77
    os.makedirs(artefacts, exist_ok=True)
    problems = []
    pages = []
    sram = os.path.join(examples, "sram-70ns.txt")
    eprom = os.path.join(examples, "eprom-150ns.txt")
    board = ["--board", "latch=10,buffer=5"]
    for xtal in (8, 12, 16, 20):
        for wait in (0, 1, 3):
            combination = ["-x", str(xtal), "-w", str(wait)]
            path = os.path.join(artefacts, f"diagram_{xtal}_{wait}.svg")
            if run_to(path, [acbus] + combination + ["--format", "svg"], problems) == 0:
                check_svg_text(path, xtal, wait, problems)
                pages.append(path)
            path = os.path.join(artefacts, f"checks_{xtal}_{wait}.svg")
            status = run_to(path, [acbus] + combination + ["--format", "svg", "--device",
                                                           "@" + sram] + board, problems)
            if status is not None:
                check_svg_text(path, xtal, wait, problems)
                check_device_svg(path, xtal, wait, device_values(sram), status, problems,
                                 board_delays={"latch": 10.0, "buffer": 5.0})
                pages.append(path)
    # Beyond the designer's usual range, where the layout meets its limits:
    # short required times whose tips stand outside, and plots of times in
    # the tens of microseconds.
    full_board = ["--board", "latch=12,decoder=8,buffer=6,ready=20,latch_setup=5,latch_hold=5,"
                  "latch_width=20"]
    path = os.path.join(artefacts, "checks_16_8.svg")
    status = run_to(path, [acbus, "-x", "16", "-w", "8", "--format", "svg", "--device",
                           "@" + sram] + full_board, problems)
    if status is not None:
        check_svg_text(path, 16, 8, problems)
        check_device_svg(path, 16, 8, device_values(sram), status, problems,
                         {"latch_setup": "5", "latch_hold": "5", "latch_width": "20", "ready": "20"},
                         {"latch": 12.0, "decoder": 8.0, "buffer": 6.0})
        pages.append(path)
    path = os.path.join(artefacts, "far_page.html")
    if run_to(path, [acbus, "-x", "1,25", "-w", "8,15", "--format", "html", "--device",
                     "@" + sram] + full_board, problems) is not None:
        pages.append(path)
    # Far beyond it: a crystal typed in Hz, one of 1e-30 MHz whose cycle spans
    # 1e33 ns, and a required time of 1e38 ns, each with labels that fit; and
    # 16 MHz three times over, each section with an id of its own.
    path = os.path.join(artefacts, "extreme_page.html")
    if run_to(path, [acbus, "-x", "1e6,16,1e-30,16,&H10", "-w", "0,0", "--format", "html",
                     "--device", "tACC=1e38"], problems) is not None:
        pages.append(path)
    # The slowest crystal searched, where the times reach milliseconds and a
    # wide label may stand at the head of a plot's time axis, by its unit.
    path = os.path.join(artefacts, "slowest_page.html")
    if run_to(path, [acbus, "-x", "0.001", "-w", "0,1", "--format", "html", "--device",
                     "@" + eprom], problems) is not None:
        pages.append(path)
    for xtal, wait in (("1e-30", "15"), ("1e-9", "0")):
        path = os.path.join(artefacts, f"extreme_{xtal}_{wait}.svg")
        if run_to(path, [acbus, "-x", xtal, "-w", wait, "--format", "svg"], problems) == 0:
            pages.append(path)
    # A title that is markup if it is not written as text, on a page with a
    # device and on a picture.
    path = os.path.join(artefacts, "title_page.html")
    if run_to(path, [acbus, "-x", "16", "-w", "1", "--format", "html", "--title", TITLE,
                     "--device", "@" + eprom] + board, problems) is not None:
        pages.append(path)
    path = os.path.join(artefacts, "title.svg")
    if run_to(path, [acbus, "-x", "16", "-w", "1", "--format", "svg", "--title", TITLE,
                     "--device", "@" + eprom], problems) is not None:
        check_svg_text(path, 16, 1, problems)
        pages.append(path)
    # A capture's worst cycles over the computed ones: the planted fault's
    # write cycles, the same after an idle bus, and the program's own dump,
    # which has every line.
    planted = {}
    for kind in ("moved", "idle"):
        planted[kind] = os.path.join(artefacts, f"{kind}.vcd")
        with open(planted[kind], "wb") as out:
            subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__),
                                                         "planted_capture.py"), kind],
                           stdout=out, check=True, timeout=60)
    own = os.path.join(artefacts, "own_12_1.vcd")
    run_to(own, [acbus, "-x", "12", "-w", "1", "--format", "vcd"], problems)
    for name, capture, xtal, wait in (("capture_moved_16_0.svg", planted["moved"], 16, 0),
                                      ("capture_idle_16_0.svg", planted["idle"], 16, 0),
                                      ("capture_own_12_1.svg", own, 12, 1)):
        path = os.path.join(artefacts, name)
        if run_to(path, [acbus, "-x", str(xtal), "-w", str(wait), "--capture", capture,
                         "--format", "svg"], problems) is not None:
            check_svg_text(path, xtal, wait, problems)
            pages.append(path)
    every = ["-x", "8,12,16,20", "-w", "0,1,3", "--format", "html"]
    for name, extra in (("page.html", []), ("checks_page.html", ["--device", "@" + eprom] + board),
                        ("failing_page.html", ["--device", "@" + sram] + board),
                        ("devices_page.html", ["--device", "@" + eprom, "--device", "@" + sram,
                                               "--board", "latch=10,decoder=8,buffer=5"])):
        path = os.path.join(artefacts, name)
        if run_to(path, [acbus] + every + extra, problems) is not None:
            pages.append(path)
    # A few browsers side by side, each taking the next picture when it is
    # done: the pictures are many, and the long pages take a browser seconds
    # to photograph. The longest go first.
    queue, results = multiprocessing.Queue(), multiprocessing.Queue()
    for path in sorted(pages, key=os.path.getsize, reverse=True):
        queue.put(path)
    workers = [multiprocessing.Process(target=check_in_browser, args=(queue, results))
               for _ in range(BROWSERS)]
    for worker in workers:
        queue.put(None)
        worker.start()
    finished = 0
    while finished < len(workers):
        found = results.get()
        if found is None:
            finished += 1
        else:
            problems += found
    for worker in workers:
        worker.join()
    for p in problems[:60]:
        print("FAIL:", p)
    print(f"{len(pages)} pictures checked, {len(problems)} faults")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
