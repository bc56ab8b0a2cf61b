"""A picture or a page as the browser prints it on A4 and on Letter, read
back from the PDF with pdftotext -bbox: the stand-alone SVG whole on one
sheet, each section's inputs and timing table on its first page, each
diagram of a page with all its labels on one page, no page ending in a
heading, and where asked, no label under 8 pt high.
"""

import html
import re
import shutil
import subprocess

# Inches, as Page.printToPDF takes them.
PAPERS = {"a4": (8.27, 11.69), "letter": (8.5, 11.0)}
SMALLEST_LABEL_PT = 8
# The head of the table of formulas, as a printed line.
WORK_HEAD = "parameter formula"
# A word's box may reach this far past the page's edge, in pt, by rounding.
EDGE = 0.5


def pdftotext_path():
    return shutil.which("pdftotext")


def pages_of(pdf):
    """Each page as (width, height, words), each word (text, x0, y0, x1, y1) in pt."""
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True,
                         timeout=60, check=True).stdout
    pages = []
    for page in re.finditer(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', out, re.S):
        words = [(html.unescape(m.group(5)), *(float(m.group(i)) for i in range(1, 5)))
                 for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                                      r'yMax="([\d.]+)">(.*?)</word>', page.group(3))]
        pages.append((float(page.group(1)), float(page.group(2)), words))
    return pages


def lines_of(words):
    """The page's lines top to bottom, each its words left to right."""
    lines = []
    for word in sorted(words, key=lambda w: (w[4], w[1])):
        if lines and word[4] - lines[-1][-1][4] < 2:
            lines[-1].append(word)
        else:
            lines.append([word])
    return [" ".join(w[0] for w in sorted(line, key=lambda w: w[1])) for line in lines]


def last_line(words):
    """The words of the page's lowest line, left to right."""
    lines = lines_of(words)
    return lines[-1] if lines else ""


def texts_of(svg):
    return [html.unescape(t) for t in re.findall(r"<text[^>]*>([^<]*)</text>", svg)]


def words_of(texts):
    return {word for text in texts for word in text.split()}


def outside(width, height, words):
    return [w[0] for w in words
            if w[1] < -EDGE or w[2] < -EDGE or w[3] > width + EDGE or w[4] > height + EDGE]


def check_printed(page, path, small_labels_refused):
    """The faults of the picture or page at `path`, opened in `page`, printed
    on each paper; the PDFs stay beside it."""
    problems = []
    with open(path, encoding="utf-8") as f:
        source = f.read()
    if path.endswith(".svg"):
        diagrams = [source]
        headings = set()
    else:
        diagrams = re.findall(r"<svg [^>]*data-px-per-ns.*?</svg>", source, re.S)
        headings = {html.unescape(re.sub(r"<[^>]*>", "", h)).strip()
                    for h in re.findall(r"<h[123][^>]*>(.*?)</h[123]>", source, re.S)}
    for paper, (width, height) in PAPERS.items():
        pdf = f"{path}.{paper}.pdf"
        page.print_to_pdf(pdf, width, height)
        pages = pages_of(pdf)
        where = f"printed on {paper}"
        if path.endswith(".svg") and len(pages) != 1:
            problems.append(f"{where}: {len(pages)} pages")
        for n, (page_width, page_height, words) in enumerate(pages, 1):
            cut = outside(page_width, page_height, words)
            if cut:
                problems.append(f"{where}, page {n}: past the paper's edge: {cut[:3]}")
            if last_line(words) in headings:
                problems.append(f"{where}, page {n} ends in the heading {last_line(words)!r}")
        # Each section's first page holds its inputs and its whole timing
        # table, down to the last parameter.
        lines = [lines_of(words) for _, _, words in pages]
        for section in re.findall(r"<h2>(.*?)</h2>", source):
            heading = html.unescape(section)
            first = next((n for n, page_lines in enumerate(lines) if heading in page_lines), None)
            if first is None:
                problems.append(f"{where}: no page begins the section {heading!r}")
                continue
            for start in ("Inputs", "Timings", "TRHAX min"):
                if not any(line.startswith(start) for line in lines[first]):
                    problems.append(f"{where}: the first page of {heading!r} lacks {start!r}")
            # The table of formulas, down to its last row, headed on each
            # page it stands on.
            last = next((n for n in range(first, len(lines)) if any(
                line.startswith("TRHAX min") and "=" in line for line in lines[n])), None)
            if last is None:
                problems.append(f"{where}: {heading!r} prints no formula of TRHAX min")
                continue
            for n in range(first, last + 1):
                if WORK_HEAD not in lines[n] and any("=" in line for line in lines[n]):
                    problems.append(f"{where}, page {n + 1}: formulas without their head")
        for svg in diagrams:
            texts = texts_of(svg)
            wanted = words_of(texts)
            title = next((html.unescape(t) for t in
                          re.findall(r'<text class="title"[^>]*>([^<]*)</text>', svg)), "")
            holding = [n for n, (_, _, words) in enumerate(pages, 1)
                       if wanted <= {w[0] for w in words}]
            if not holding:
                problems.append(f"{where}: the labels of {title!r} are on no one page")
                continue
            if small_labels_refused:
                _, _, words = pages[holding[0] - 1]
                smallest = min(w[4] - w[2] for w in words if w[0] in wanted)
                if smallest < SMALLEST_LABEL_PT:
                    problems.append(f"{where}: a label of {title!r} {smallest:.2f} pt high")
    return problems
