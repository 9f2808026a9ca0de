#!/usr/bin/env python3
"""bxq-check --format json as a program reads it.

Whole forms: the JSON parses, and its messages are the plain output line for line. Cases of
message identifiers: a small form that gives the message, and the severity, fields and grid line
the message must record. Every field a message records is named, as the field table names it.
Every message given is in the message table, and its first line fits the table's template.
(That each message is given by some test, with the fields its entry declares, the rules' own
tests show.)

Usage: json_report.py [BXQ_CHECK]   (default: build/bxq-check of this tree)
"""

import codecs
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BXQ_CHECK = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bxq-check")
TODAY = "11-05-1992"
SEP = " " * 70

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


# The bytes of a message line as the report must give them: well-formed UTF-8 as it is, any
# other byte as code page 437.
def cp437_byte(error):
    return error.object[error.start:error.start + 1].decode("cp437"), error.start + 1


codecs.register_error("cp437-byte", cp437_byte)


def as_text(data):
    return data.decode("utf-8", errors="cp437-byte")


def run(*args):
    done = subprocess.run([BXQ_CHECK, *args], capture_output=True, cwd=ROOT)
    return done.returncode, done.stdout, done.stderr


def reject_constant(name):
    raise ValueError("not JSON: " + name)


# One object per line, each a valid JSON object; the whole output valid UTF-8.
def json_lines(data, what):
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        check(False, f"{what}: output is not UTF-8: {e}")
        return []
    check(text.endswith("\n"), f"{what}: output does not end with a line feed")
    objects = []
    for number, line in enumerate(text.split("\n")[:-1], 1):
        try:
            objects.append(json.loads(line, parse_constant=reject_constant))
        except ValueError as e:
            check(False, f"{what}: line {number} is not JSON: {e}")
    return objects


# The message table: identifier -> (severity, first-line template), in table order.
def message_table():
    status, out, _ = run("--list-messages")
    check(status == 0, "--list-messages failed")
    table = {}
    row = re.compile(r"^\| `([^`]+)` \| (ERROR|WARNING|NOTE) \| (.*) \| `(.*)` \|$")
    for line in out.decode("utf-8").splitlines():
        m = row.match(line)
        if not m:
            continue
        check(m.group(1) not in table, f"identifier {m.group(1)} is in the table twice")
        table[m.group(1)] = (m.group(2), m.group(4))
    check(len(table) > 0, "the message table has no rows")
    return table


# The field table: (form kind, field) -> name.
def field_table():
    status, out, _ = run("--list-fields")
    check(status == 0, "--list-fields failed")
    table = {}
    row = re.compile(r"^\| (\d+) \| (.+) \| (main and continuation|main|continuation) \|$")
    for line in out.decode("utf-8").splitlines():
        m = row.match(line)
        if not m:
            continue
        kinds = ["main", "continuation"] if m.group(3) == "main and continuation" else [m.group(3)]
        for kind in kinds:
            key = (kind, int(m.group(1)))
            check(key not in table, f"field {key} is in the field table twice")
            table[key] = m.group(2)
    check(len(table) > 0, "the field table has no rows")
    return table


FIELDS = {}


def template_pattern(template):
    parts = re.split(r"\{[^}]*\}", template)
    return re.compile(".*".join(re.escape(p) for p in parts), re.DOTALL)


# A message as the table describes it: its severity and the shape of its first line.
def check_against_table(table, message, what):
    entry = table.get(message["id"])
    if not check(entry is not None, f"{what}: {message['id']} is not in the message table"):
        return
    severity, template = entry
    check(message["severity"] == severity, f"{what}: {message['id']} is {message['severity']}, the table says {severity}")
    first = message["lines"][0] if message["lines"] else ""
    check(template_pattern(template).fullmatch(first) is not None,
          f"{what}: {message['id']} first line {first!r} does not fit {template!r}")


# The report of one file against the plain output of the same file; returns the report.
def check_report(table, path, seen, what):
    text_status, text_out, _ = run("--today", TODAY, path)
    json_status, json_out, _ = run("--today", TODAY, "--format", "json", path)
    check(json_status == text_status, f"{what}: exit status {json_status} with json, {text_status} with text")
    objects = json_lines(json_out, what)
    if not check(len(objects) == 1, f"{what}: {len(objects)} objects, not 1"):
        return None
    report = objects[0]
    check(report["file"] == path, f"{what}: file {report['file']!r}")
    text_lines = as_text(text_out).split("\n")[:-1] if text_out else []
    built = []
    for m in report["messages"]:
        seen.add(m["id"])
        check_against_table(table, m, what)
        check("grid_line" not in m or m["id"].startswith("grid."), f"{what}: {m['id']} has a grid line")
        check(all(SEP != line for line in m["lines"]), f"{what}: {m['id']} holds a separator line")
        names = [FIELDS.get((report["form"], k)) for k in m["fields"]]
        check(None not in names and m.get("field_names") == names,
              f"{what}: {m['id']} fields {m['fields']} named {m.get('field_names')}, the field table says {names}")
        # The list's header is followed by an empty line, every other message by a separator.
        built += m["lines"] + ["" if m["id"] == "header.line-numbers" else SEP]
    # The last message's separator is not shown, or did not fit.
    extra = len(built) - len(text_lines)
    check(built[:len(text_lines)] == text_lines, f"{what}: the messages are not the plain output line for line")
    if report["status"] == "checked":
        check(extra == 1, f"{what}: {extra} lines more than the plain output")
    else:
        check(report["status"] == "overflow" and len(text_lines) == 900 and extra in (0, 1),
              f"{what}: status {report['status']} with {len(text_lines)} plain lines and {extra} more")
    counts = {"ERROR": 0, "WARNING": 0, "NOTE": 0}
    for m in report["messages"]:
        counts[m["severity"]] += 1
    check(report["counts"] == counts, f"{what}: counts {report['counts']}, the messages give {counts}")
    check(report["warning_level"] == 8, f"{what}: warning level {report['warning_level']}")
    check((json_status == 1) == (counts["ERROR"] > 0) or report["status"] != "checked",
          f"{what}: exit status {json_status} with {counts['ERROR']} errors")
    return report


def check_whole_form(table, path, seen):
    what = os.path.relpath(path, ROOT)
    report = check_report(table, path, seen, what)
    with open(path, "rb") as f:
        kind = "continuation" if len(f.read().split(b"\n")) > 345 else "main"
    check(report is None or report["form"] == kind, f"{what}: form {report and report['form']}")


# Fields of a form that is correct but for the case's own fields.
MAIN = {3: "03", 4: "15", 5: "1992", 11: "393", 16: "X", 322: "50", 325: "50", 332: "X", 333: "X",
        343: "11-02-1992"}
CONTINUATION = {3: "03", 4: "15", 5: "1992"}


def form_bytes(kind, fields):
    base = dict(MAIN if kind == "main" else CONTINUATION)
    base.update(fields)
    count = 344 if kind == "main" else 810
    out = b""
    for k in range(1, count + 1):
        value = base.get(k, "")
        out += (value if isinstance(value, bytes) else value.encode("latin-1")) + b"\r\n"
    return out


# The field of the month of grid line `line`; the day and the year follow, then the 15 columns.
def grid_base(kind, line):
    return (23 if kind == "main" else 11) + 18 * (line - 1)


def cell(kind, line, column):
    return grid_base(kind, line) + 2 + column


def dated(kind, line, cells, date=("3", "16", "92")):
    b = grid_base(kind, line)
    fields = {b: date[0], b + 1: date[1], b + 2: date[2]}
    fields.update({cell(kind, line, c): v for c, v in cells.items()})
    return fields


def date_of(kind, line):
    b = grid_base(kind, line)
    return [b, b + 1, b + 2]


def all_cells(kind, line):
    return [cell(kind, line, c) for c in range(1, 16)]


BOXES = [16, 17, 19, 20, 22]
OTHER_CRIMINAL = {16: "", 17: "X"}

# (identifier, form kind, fields, severity, fields recorded, grid line); grouped by rule group
CASES = [
    # header
    ("header.line-numbers", "continuation", {}, "NOTE", [], None),
    # assignment dates
    ("dates.first-assignment-month", "main", {3: "13"}, "ERROR", [3, 4, 5], None),
    ("dates.first-assignment-day", "main", {3: "02", 4: "30"}, "ERROR", [3, 4, 5], None),
    ("dates.first-assignment-year", "main", {5: "19x2"}, "ERROR", [3, 4, 5], None),
    ("dates.second-assignment-month", "continuation", {8: "x"}, "ERROR", [8, 9, 10], None),
    ("dates.second-assignment-day", "main", {8: "4", 9: "31", 10: "92"}, "ERROR", [8, 9, 10], None),
    ("dates.second-assignment-year", "main", {8: "1", 9: "1"}, "ERROR", [8, 9, 10], None),
    # court and jury codes
    ("court.invalid-code", "main", {11: "999"}, "ERROR", [11], None),
    ("jury.small-j", "main", {12: "j"}, "WARNING", [12], None),
    ("jury.invalid", "main", {12: b"\x81"}, "ERROR", [12], None),
    # case-code boxes
    ("case-codes.none", "main", {16: ""}, "ERROR", BOXES, None),
    ("case-codes.more-than-one", "main", {17: "X"}, "ERROR", [16, 17], None),
    # service-line grid
    ("grid.non-numeric", "main", dated("main", 3, {1: "1,5"}), "ERROR", [cell("main", 3, 1)], 3),
    ("grid.over-24", "main", dated("main", 3, {2: "25"}), "ERROR", [cell("main", 3, 2)], 3),
    ("grid.negative", "main", dated("main", 3, {3: "-1"}), "ERROR", [cell("main", 3, 3)], 3),
    ("grid.not-quarter-hour", "continuation", dated("continuation", 44, {1: "1.1", 7: "1.1"}), "ERROR",
     [cell("continuation", 44, 1)], 44),
    ("grid.over-warning-level", "main", dated("main", 3, {1: "9", 7: "9"}), "WARNING", [cell("main", 3, 1)], 3),
    ("grid.date-month", "main", dated("main", 5, {}, ("13", "1", "92")), "ERROR", date_of("main", 5), 5),
    ("grid.date-day", "main", dated("main", 5, {}, ("4", "31", "92")), "ERROR", date_of("main", 5), 5),
    ("grid.date-year", "continuation", dated("continuation", 2, {1: "1", 7: "1"}, ("1", "1", "")), "ERROR",
     date_of("continuation", 2), 2),
    ("grid.wait-over-1", "main", dated("main", 16, {8: "1.25", 15: "1.25"}), "ERROR", [cell("main", 16, 8)], 16),
    ("grid.total-a-b-over-24", "main", dated("main", 1, {1: "20", 7: "20", 9: "5", 15: "5"}), "ERROR",
     [cell("main", 1, 7), cell("main", 1, 15)], 1),
    ("grid.sum-over-24", "main", dated("main", 1, {1: "20", 7: "20", 9: "5", 15: "5"}), "ERROR",
     all_cells("main", 1), 1),
    ("grid.sum-not-equal", "main", dated("main", 2, {1: "2.5"}), "ERROR", all_cells("main", 2), 2),
    ("grid.total-a-b-over-warning-level", "main", dated("main", 1, {1: "6", 7: "6", 9: "4", 15: "4"}), "WARNING",
     [cell("main", 1, 7), cell("main", 1, 15)], 1),
    ("grid.sum-over-warning-level", "main", dated("main", 1, {1: "6", 7: "6", 9: "4", 15: "4"}), "WARNING",
     all_cells("main", 1), 1),
    # hour blocks, on both form kinds
    ("hour-blocks.total-a-negative", "continuation", {803: "-1"}, "ERROR", [803], None),
    ("hour-blocks.total-a-not-quarter-hour", "main", {311: " 2.1"}, "ERROR", [311], None),
    ("hour-blocks.total-b-negative", "main", {312: "-1"}, "ERROR", [312], None),
    ("hour-blocks.total-b-not-quarter-hour", "continuation", {804: "0.3"}, "ERROR", [804], None),
    # non-travel expenses
    ("expenses.over-25", "main", {320: "25"}, "WARNING", [320], None),
    # summary hours
    ("summary-hours.total-a-negative", "main", {321: "-1"}, "ERROR", [321], None),
    ("summary-hours.total-a-not-quarter", "main", {321: "7.3"}, "ERROR", [321], None),
    ("summary-hours.total-b-negative", "main", {324: "-2"}, "ERROR", [324], None),
    ("summary-hours.total-b-not-quarter", "main", {324: "0.1"}, "ERROR", [324], None),
    # A rate
    ("a-rate.invalid", "main", {322: "40"}, "ERROR", [322], None),
    ("a-rate.murder", "main", {322: "35"}, "ERROR", [322, 16], None),
    ("a-rate.other-criminal", "main", {**OTHER_CRIMINAL, 322: "50"}, "ERROR", [322, 17], None),
    ("a-rate.sdp-or-review", "main", {16: "", 19: "X", 322: "50"}, "ERROR", [322, 19], None),
    ("a-rate.c112-s12s", "main", {16: "", 20: "X", 322: "50"}, "ERROR", [322, 20], None),
    ("a-rate.other-non-criminal", "main", {16: "", 22: "X", 322: "50"}, "ERROR", [322, 22], None),
    ("a-rate.not-compared", "main", {16: ""}, "ERROR", BOXES, None),
    # B rate
    ("b-rate.invalid", "main", {325: "40"}, "ERROR", [325], None),
    ("b-rate.murder", "main", {325: "25"}, "ERROR", [325, 16], None),
    ("b-rate.invalid-court", "main", {**OTHER_CRIMINAL, 11: "71", 322: "35", 325: "25"}, "WARNING", [17, 11], None),
    ("b-rate.probate-court", "main", {**OTHER_CRIMINAL, 11: "057", 322: "35", 325: "25"}, "ERROR", [325, 17, 11],
     None),
    ("b-rate.other-criminal", "main", {**OTHER_CRIMINAL, 11: "469", 322: "35", 325: "35"}, "ERROR", [325, 17, 11],
     None),
    ("b-rate.sdp-or-review", "main", {16: "", 19: "X", 322: "35", 325: "35"}, "ERROR", [325, 19], None),
    ("b-rate.c112-s12s", "main", {16: "", 20: "X", 322: "35", 325: "35"}, "ERROR", [325, 20], None),
    ("b-rate.other-non-criminal", "main", {16: "", 22: "X", 322: "35", 325: "25"}, "ERROR", [325, 22], None),
    ("b-rate.not-compared", "main", {19: "X"}, "ERROR", BOXES, None),
    # additional hours and the continuation sheet
    ("additional-hours.a-negative", "main", {329: "-1"}, "ERROR", [329], None),
    ("additional-hours.a-not-quarter", "main", {329: "1.1", 344: "X"}, "ERROR", [329], None),
    ("additional-hours.b-negative", "main", {330: "-1"}, "ERROR", [330], None),
    ("additional-hours.b-not-quarter", "main", {330: "1.1", 344: "X"}, "ERROR", [330], None),
    ("continuation-sheet.extra-a-unchecked", "main", {329: "2"}, "ERROR", [329, 344], None),
    ("continuation-sheet.extra-b-unchecked", "main", {330: "0.00001"}, "ERROR", [330, 344], None),
    ("continuation-sheet.checked-without-extra", "main", {344: "x"}, "ERROR", [329, 330, 344], None),
    # docket entries
    ("docket.standing-warning", "main", {}, "WARNING", [], None),
    ("docket.one-box-of-two", "main", {333: ""}, "ERROR", [331, 333], None),
    ("docket.murder-threshold", "main", {328: "5000.01"}, "ERROR", [328, 16, 331], None),
    ("docket.superior-court", "main", {**OTHER_CRIMINAL, 11: "470", 322: "35", 325: "25", 328: "1000.50"}, "ERROR",
     [328, 17, 11, 331], None),
    ("docket.district-court", "main", {**OTHER_CRIMINAL, 11: "484", 322: "35", 325: "25", 328: "501"}, "ERROR",
     [328, 17, 11, 331], None),
    ("docket.juvenile-court", "main", {**OTHER_CRIMINAL, 11: "564", 322: "35", 325: "25", 328: "501"}, "ERROR",
     [328, 17, 11, 331], None),
    ("docket.no-court-code", "main", {**OTHER_CRIMINAL, 11: " ", 322: "35", 325: "25", 328: "501"}, "ERROR",
     [328, 17, 11, 331], None),
    # case status and submission date
    ("case-status.none", "main", {332: ""}, "ERROR", [332, 334, 336, 340], None),
    ("case-status.more-than-one", "main", {334: "X", 340: "X"}, "ERROR", [332, 334, 340], None),
    ("submission-date.warning", "main", {343: b"  jan 5, 1993 \x81"}, "WARNING", [343], None),
]


def check_cases(table, seen):
    with tempfile.TemporaryDirectory() as folder:
        for number, (ident, kind, fields, severity, recorded, grid_line) in enumerate(CASES):
            what = f"case {ident}"
            path = os.path.join(folder, f"case{number:02}.sav")
            with open(path, "wb") as f:
                f.write(form_bytes(kind, fields))
            report = check_report(table, path, seen, what)
            if report is None:
                continue
            check(report["form"] == kind, f"{what}: form {report['form']}")
            check(report["status"] == "checked", f"{what}: status {report['status']}")
            found = [m for m in report["messages"] if m["id"] == ident]
            if not check(found, f"{what}: not among {[m['id'] for m in report['messages']]}"):
                continue
            m = found[0]
            check(m["severity"] == severity, f"{what}: severity {m['severity']}")
            check(m["fields"] == recorded, f"{what}: fields {m['fields']}, not {recorded}")
            check(m.get("grid_line") == grid_line, f"{what}: grid line {m.get('grid_line')}, not {grid_line}")


# Bytes that are not UTF-8 reach the report as the user typed them on the DOS form.
def check_code_page_437():
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "PX.SAV")
        with open(path, "wb") as f:
            f.write(form_bytes("main", {12: b"M\x81\x01", 343: "caf\u00e9".encode("utf-8")}))
        _, out, _ = run("--today", TODAY, "--format", "json", path)
        reports = json_lines(out, "code page 437")
        if not reports:
            return
        lines = {m["id"]: m["lines"] for m in reports[0]["messages"]}
        check(lines.get("jury.invalid") == ['ERROR: JURY CODE "M\u00fc\u0001" IS NOT A "J" OR A <SPACE>'],
              f"code page 437: {lines.get('jury.invalid')}")
        check(lines.get("submission-date.warning", [""])[0] == "WARNING: THE SUBMISSION DATE ON YOUR FORM IS CAF\u00e9. BXQ",
              f"code page 437: {lines.get('submission-date.warning')}")
        check(b"\\u0001" in out, "code page 437: the control character is not escaped")


def check_statuses():
    with tempfile.TemporaryDirectory() as folder:
        big = os.path.join(folder, "big.sav")
        with open(big, "wb") as f:
            f.write(form_bytes("continuation", {803: "1E300"}))
        missing = os.path.join(folder, "missing.sav")
        status, out, err = run("--format=json", big, missing)
        check(status == 2, f"statuses: exit status {status}")
        reports = json_lines(out, "statuses")
        if check(len(reports) == 2, f"statuses: {len(reports)} objects"):
            check(reports[0]["status"] == "numeric-overflow" and "numeric overflow" in reports[0]["reason"]
                  and 'in field 803 (TOTAL A hours block): "1E300"' in reports[0]["reason"]
                  and reports[0]["form"] == "continuation" and reports[0]["messages"] == [],
                  f"statuses: {reports[0]}")
            check(reports[1]["status"] == "unreadable" and reports[1]["reason"] == "No such file or directory"
                  and reports[1]["form"] is None and reports[1]["messages"] == [], f"statuses: {reports[1]}")
        check(b"missing.sav: No such file or directory" in err, "statuses: the problem is not on standard error")
    status, out, _ = run("--format", "xml", "x.sav")
    check(status == 64 and out == b"", f"an unknown format: exit status {status}")
    plain = run("--today", TODAY, "examples/PX.SAV")
    check(run("--today", TODAY, "--format", "text", "examples/PX.SAV") == plain, "--format text is not the default")


def main():
    table = message_table()
    FIELDS.update(field_table())
    seen = set()
    saved = glob.glob(os.path.join(ROOT, "tests", "forms", "*"))
    forms = sorted(p for p in saved if p.lower().endswith(".sav")) + [os.path.join(ROOT, "examples", "PX.SAV")]
    for path in forms:
        check_whole_form(table, path, seen)
    check_cases(table, seen)
    check_code_page_437()
    check_statuses()
    case_ids = [c[0] for c in CASES]
    check(len(set(case_ids)) == len(case_ids), "two cases for one identifier")
    check(set(case_ids) <= set(table), f"cases not in the table: {sorted(set(case_ids) - set(table))}")
    check(seen <= set(table), f"given but not in the table: {sorted(seen - set(table))}")
    for f in failures:
        print("FAIL:", f)
    print(f"{len(forms)} whole forms, {len(CASES)} cases, {len(table)} identifiers: "
          f"{'ok' if not failures else str(len(failures)) + ' failures'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
