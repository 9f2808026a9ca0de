#!/usr/bin/env python3
"""Reads back a PDF that bxq sent to a printer, with the text extractor and the renderer of
poppler-utils, and checks where its characters lie.

  check_pdf.py marks FILE LEFT TOP     one page, exactly two X on one line, at x = LEFT and
                                       79 cells to the right, the line's box around y = TOP
  check_pdf.py listing FILE TEXT       every line a whole number of lines below the one
                                       before on its page, and a word TEXT among them
  check_pdf.py render FILE FOLDER      every page renders as a picture with ink on it; the
                                       pictures are left in FOLDER

No tool may say a word on standard error of the file, and for marks and listings every font
is embedded as a subset with its text map.

Exits 1 with the reason on standard error when a check fails.
"""
import html
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


# The pitch of the pages as the program defines it: a cell's width and height in points, and
# the columns of a line.
def page_geometry():
    with open(os.path.join(ROOT, "pages", "page_settings.h")) as f:
        header = f.read()

    def value(name):
        return float(re.search(r"constexpr (?:double|int) %s = ([0-9.]+);" % name, header).group(1))

    points = value("points_per_inch")
    return points / value("characters_per_inch"), points / value("lines_per_inch"), int(value("line_columns"))


CELL_WIDTH, CELL_HEIGHT, LINE_COLUMNS = page_geometry()


def fail(why):
    print("check_pdf: " + why, file=sys.stderr)
    sys.exit(1)


def quiet(command):
    """Runs a tool of poppler-utils on the file; a word on standard error is a fault of the file."""
    done = subprocess.run(command, capture_output=True)
    if done.returncode != 0 or done.stderr:
        fail("%s: %s" % (" ".join(command), done.stderr.decode(errors="replace").strip() or "status %d" % done.returncode))
    return done.stdout.decode()


def check_fonts(path):
    """Every font is embedded as a subset and has its text map."""
    rows = quiet(["pdffonts", path]).splitlines()[2:]
    if not rows:
        fail("%s: no font" % path)
    for row in rows:
        if " yes yes yes " not in row:
            fail("%s: a font not embedded as a subset with its text map: %s" % (path, row))


def words(path):
    xml = quiet(["pdftotext", "-bbox", path, "-"])
    pages = []
    for page in re.finditer(r'<page width="([0-9.]+)" height="([0-9.]+)">(.*?)</page>', xml, re.S):
        found = []
        for w in re.finditer(r'<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>',
                             page.group(3)):
            found.append((float(w.group(1)), float(w.group(2)), float(w.group(3)), float(w.group(4)),
                          html.unescape(w.group(5))))
        pages.append(((float(page.group(1)), float(page.group(2))), found))
    return pages


def check_marks(path, left, top):
    check_fonts(path)
    pages = words(path)
    if len(pages) != 1:
        fail("%s: %d pages, not one" % (path, len(pages)))
    found = pages[0][1]
    if [w[4] for w in found] != ["X", "X"]:
        fail("%s: the words are %r, not two X" % (path, [w[4] for w in found]))
    (x1, y1, _, yb1, _), (x2, y2, _, _, _) = found
    last = left + CELL_WIDTH * (LINE_COLUMNS - 1)
    if abs(x1 - left) > 0.5 or abs(x2 - last) > 0.5:
        fail("%s: the X stand at x = %.2f and %.2f, not %.2f and %.2f" % (path, x1, x2, left, last))
    if y1 != y2:
        fail("%s: the X are not on one line (y = %.2f and %.2f)" % (path, y1, y2))
    if not (y1 < top < yb1):
        fail("%s: the line's box (%.2f to %.2f) is not around y = %.2f" % (path, y1, yb1, top))


def check_listing(path, text):
    check_fonts(path)
    pages = words(path)
    seen = False
    for number, (_, found) in enumerate(pages, 1):
        lines = sorted({round(w[1], 3) for w in found})
        for a, b in zip(lines, lines[1:]):
            gap = b - a
            lines_apart = gap / CELL_HEIGHT
            if abs(lines_apart - round(lines_apart)) > 0.001 or round(lines_apart) < 1:
                fail("%s: page %d has lines %.3f points apart, not a multiple of %g" % (path, number, gap, CELL_HEIGHT))
        seen = seen or any(w[4] == text for w in found)
    if not seen:
        fail("%s: no word %r" % (path, text))


def check_render(path, folder):
    count = len(words(path))
    prefix = os.path.join(folder, os.path.basename(path))
    quiet(["pdftoppm", "-r", "40", "-gray", path, prefix])
    pictures = sorted(f for f in os.listdir(folder) if f.startswith(os.path.basename(path) + "-"))
    if len(pictures) != count:
        fail("%s: %d pages but %d pictures" % (path, count, len(pictures)))
    for picture in pictures:
        with open(os.path.join(folder, picture), "rb") as f:
            data = f.read()
        # A binary greymap: "P5", width, height, the largest value, then a byte a pixel.
        header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        pixels = data[header.end():]
        if not any(p < 128 for p in pixels):
            fail("%s: the picture %s has no ink" % (path, picture))


def main():
    what, path = sys.argv[1], sys.argv[2]
    if what == "marks":
        check_marks(path, float(sys.argv[3]), float(sys.argv[4]))
    elif what == "listing":
        check_listing(path, sys.argv[3])
    elif what == "render":
        check_render(path, sys.argv[3])
    else:
        fail("unknown check " + what)


if __name__ == "__main__":
    main()
