"""Reads drawing exchange files as a CAD office would and checks their title block.

Usage: check_dxf_drawing.py SPEC.json

SPEC lists the files with what each must hold (see DrawingSpec in test_dxf_reader.cpp).
Every file is audited by the reader's own command line ("No errors found." is its verdict: it
exits 0 even on a broken file) and read with its recovering loader; then the title block is
measured in drawing units from its origin, the upper left corner of its frame, with y
pointing down as the drawing was made:

- element height E = 9, box height B = 13.5 E;
- the frame 350 x B; lines at 4.5 E (to x 140) and 9 E (to x 350); verticals at x 140 (whole
  height), 210 and 280 (from 9 E down);
- the labels in their columns (the value column right of "Client", "Project" and "Title";
  "Date", "Rev" and "Drawing No" at the same blank's width into their cells, their values one
  line lower), the addresses one E apart;
- the logo inside its place, from (140 + E / 2, E / 2) and 8 E high;
- the first free box at x 350 + E; on piping drawings the branch-kit box and the second and
  third free boxes below everything else of the drawing, on other drawings none of them;
- no "<r-t>" anywhere.

Prints one line per finding and a closing verdict; exits 1 when anything is wrong.
"""

import json
import subprocess
import sys

from ezdxf import recover

TOL = 1e-6
E = 9.0
B = 13.5 * E
BLOCK_W = 350.0
BOX_W = 175.0
BLANK = "<r-t>"


def near(a, b):
    return abs(a - b) <= TOL


class Drawing:
    def __init__(self, doc):
        self.lines = []  # ((x1, y1), (x2, y2)) in DXF coordinates
        self.rects = []  # (left, bottom, right, top) of closed axis-parallel polylines
        self.texts = []  # (text, x, y)
        self.points = []  # every coordinate of every entity: (x, y)
        self.shape_points = []  # those of the entities that are no text
        for e in doc.modelspace():
            kind = e.dxftype()
            if kind == "LINE":
                a, b = e.dxf.start, e.dxf.end
                self.lines.append(((a.x, a.y), (b.x, b.y)))
                self.points += [(a.x, a.y), (b.x, b.y)]
                self.shape_points += [(a.x, a.y), (b.x, b.y)]
            elif kind == "POLYLINE":
                pts = [(p.x, p.y) for p in e.points()]
                self.points += pts
                self.shape_points += pts
                rect = self._rectangle(pts) if e.is_closed else None
                if rect:
                    self.rects.append(rect)
            elif kind == "TEXT":
                p = e.dxf.insert
                self.texts.append((e.dxf.text, p.x, p.y))
                self.points.append((p.x, p.y))
            elif kind in ("SOLID", "POINT"):
                for name in ("vtx0", "vtx1", "vtx2", "vtx3", "location"):
                    if e.dxf.hasattr(name):
                        v = e.dxf.get(name)
                        self.points.append((v.x, v.y))
                        self.shape_points.append((v.x, v.y))

    @staticmethod
    def _rectangle(pts):
        if len(pts) == 5 and pts[0] == pts[4]:
            pts = pts[:4]
        if len(pts) != 4:
            return None
        xs = sorted({round(x, 9) for x, _ in pts})
        ys = sorted({round(y, 9) for _, y in pts})
        if len(xs) != 2 or len(ys) != 2:
            return None
        return (xs[0], ys[0], xs[1], ys[1])


class Checker:
    def __init__(self, name):
        self.name = name
        self.failures = []

    def expect(self, ok, what):
        if not ok:
            self.failures.append(what)
        return ok


def audit_verdict(path):
    run = subprocess.run(
        [sys.executable, "-m", "ezdxf", "audit", path],
        capture_output=True,
        text=True,
        timeout=120,
    )
    return "No errors found." in run.stdout, (run.stdout + run.stderr).strip()


def check_file(spec, boxes):
    path = spec["path"]
    c = Checker(path.rsplit("/", 1)[-1])
    ok, verdict = audit_verdict(path)
    c.expect(ok, "audit: " + verdict.replace("\n", " | "))
    doc, auditor = recover.readfile(path)
    c.expect(not auditor.has_errors, "recover: %d errors" % len(auditor.errors))
    c.expect(doc.dxfversion == "AC1009", "version " + doc.dxfversion)
    d = Drawing(doc)

    # The frame: the rectangle around the "Client" label; its upper left corner is the
    # title block's origin.
    client = [t for t in d.texts if t[0] == "Client"]
    if not c.expect(len(client) == 1, "%d \"Client\" labels" % len(client)):
        return c
    _, cx, cy = client[0]
    around = [r for r in d.rects if r[0] < cx < r[2] and r[1] < cy < r[3]]
    if not c.expect(around, "no frame around the title block"):
        return c
    frame = min(around, key=lambda r: (r[2] - r[0]) * (r[3] - r[1]))
    x0, y0 = frame[0], frame[3]

    def rel(x, y):
        return x - x0, y0 - y

    c.expect(
        near(frame[2] - frame[0], BLOCK_W) and near(frame[3] - frame[1], B),
        "frame %.6f x %.6f, not %g x %g" % (frame[2] - frame[0], frame[3] - frame[1], BLOCK_W, B),
    )

    rel_lines = [(rel(*a), rel(*b)) for a, b in d.lines]

    def has_line(p, q):
        for a, b in rel_lines:
            for u, v in ((a, b), (b, a)):
                if near(u[0], p[0]) and near(u[1], p[1]) and near(v[0], q[0]) and near(v[1], q[1]):
                    return True
        return False

    def nearest_line(p, q):
        best = min(
            rel_lines,
            key=lambda l: min(
                abs(l[0][0] - p[0]) + abs(l[0][1] - p[1]) + abs(l[1][0] - q[0]) + abs(l[1][1] - q[1]),
                abs(l[1][0] - p[0]) + abs(l[1][1] - p[1]) + abs(l[0][0] - q[0]) + abs(l[0][1] - q[1]),
            ),
            default=None,
        )
        return "none" if best is None else "(%.6f, %.6f)-(%.6f, %.6f)" % (*best[0], *best[1])

    for p, q in (
        ((0, 4.5 * E), (140, 4.5 * E)),
        ((0, 9 * E), (BLOCK_W, 9 * E)),
        ((140, 0), (140, B)),
        ((210, 9 * E), (210, B)),
        ((280, 9 * E), (280, B)),
    ):
        c.expect(has_line(p, q), "no line (%g, %g)-(%g, %g); nearest %s" % (*p, *q, nearest_line(p, q)))

    texts = [(t, *rel(x, y)) for t, x, y in d.texts]

    def find(text):
        return [(x, y) for t, x, y in texts if t == text]

    def label(text):
        found = find(text)
        c.expect(len(found) == 1, "%d \"%s\" labels" % (len(found), text))
        return found[0] if found else None

    s, ly = rel(cx, cy)  # the label column stands one blank's width in
    labels = {name: label(name) for name in ("Client", "Project", "Title", "Date", "Rev", "Drawing No")}
    if any(v is None for v in labels.values()):
        return c
    for name, dy in (("Project", 4.5 * E), ("Title", 9 * E)):
        x, y = labels[name]
        c.expect(near(x, s) and near(y - ly, dy), "\"%s\" at (%.6f, %.6f) from \"Client\"" % (name, x - s, y - ly))
    for name, cell in (("Date", 140), ("Rev", 210), ("Drawing No", 280)):
        x, y = labels[name]
        c.expect(
            near(x - cell, s) and near(y - ly, 9 * E),
            "\"%s\" at (%.6f, %.6f) in its cell" % (name, x - cell, y - ly),
        )

    # The values: right of their label on its line (the value column), or one line lower in
    # the cells; the addresses and title lines one E apart.
    value_x = None
    for name, values in (("Client", spec["client"]), ("Project", spec["project"]), ("Title", spec["title"])):
        _, y = labels[name]
        for i, v in enumerate(values):
            if v == "":
                continue
            hits = [(x, yy) for x, yy in find(v) if near(yy, y + i * E) and x > s]
            if not c.expect(hits, "\"%s\" line %d \"%s\" missing" % (name, i + 1, v)):
                continue
            if value_x is None:
                value_x = hits[0][0]
            c.expect(near(hits[0][0], value_x), "\"%s\" not in the value column" % v)
    for name in ("Date", "Rev", "Drawing No"):
        x, y = labels[name]
        v = spec["cells"][name]
        c.expect(
            any(near(xx, x) and near(yy, y + E) for xx, yy in find(v)),
            "\"%s\" value \"%s\" missing below its label" % (name, v),
        )

    for t, _, _ in texts:
        c.expect(BLANK not in t, "a text holds \"%s\": %r" % (BLANK, t))

    # The logo right of the line at 140, from (140 + E / 2, E / 2), 8 E high.
    logo = [rel(x, y) for x, y in d.shape_points]
    logo = [(x, y) for x, y in logo if 140 + TOL < x < BLOCK_W - TOL and TOL < y < 9 * E - TOL]
    if c.expect(logo, "no logo in the title block"):
        c.expect(
            min(x for x, _ in logo) >= 140 + E / 2 - TOL
            and min(y for _, y in logo) >= E / 2 - TOL
            and max(y for _, y in logo) <= E / 2 + 8 * E + TOL,
            "the logo from (%.6f, %.6f) to y %.6f"
            % (min(x for x, _ in logo), min(y for _, y in logo), max(y for _, y in logo)),
        )

    # Free boxes: rectangles B high, one on the title block's line at 350 + E.
    tall = [(l - x0, y0 - t, r - x0, y0 - b) for l, b, r, t in d.rects if near(t - b, B)]
    first = [r for r in tall if near(r[0], BLOCK_W + E) and near(r[1], 0)]
    c.expect(len(first) == 1, "%d first free boxes at x %g" % (len(first), BLOCK_W + E))

    def inside(box, x, y):
        return box[0] < x < box[2] and box[1] < y < box[3]

    def texts_in(box, expected):
        found = [t for t, x, y in texts if inside(box, x, y)]
        c.expect(found == expected, "box at x %.6f holds %r, not %r" % (box[0], found, expected))
        for t, x, y in texts:
            if t in expected and inside(box, x, y):
                c.expect(near(x - box[0], s), "\"%s\" not one blank into its box" % t)

    if first:
        texts_in(first[0], boxes[0])

    below = sorted((r for r in tall if r[1] > B + TOL), key=lambda r: r[0])
    others = [t for t, _, _ in texts if any(t == v for v in boxes[1] + boxes[2])]
    if spec["kind"] != "piping":
        c.expect(not below, "%d boxes below a drawing that is not a piping drawing" % len(below))
        c.expect(not others, "texts of the second or third box: %r" % others)
        return c

    # Piping: the kit box at x 0, then the second and third box, each E right of the last.
    if not c.expect(len(below) == 3, "%d boxes below the piping drawing, not 3" % len(below)):
        return c
    kit, second, third = below
    top = kit[1]
    c.expect(all(near(r[1], top) for r in below), "the bottom boxes not on one line")
    c.expect(near(kit[0], 0) and near(kit[2], BOX_W), "kit box from %.6f to %.6f" % (kit[0], kit[2]))
    c.expect(near(second[0], kit[2] + E), "second box at %.6f" % second[0])
    c.expect(near(third[0], second[2] + E), "third box at %.6f" % third[0])
    pts = [rel(x, y) for x, y in d.points]
    c.expect(any(inside(kit, x, y) for x, y in pts), "the branch-kit picture is missing")
    texts_in(second, boxes[1])
    texts_in(third, boxes[2])
    # Everything else of the drawing stands above the bottom boxes.
    right = third[2]
    stray = [(x, y) for x, y in pts if y > top + TOL and not (-TOL <= x <= right + TOL and y <= top + B + TOL)]
    c.expect(not stray, "%d points below the bottom boxes' line outside them, e.g. %r" % (len(stray), stray[:3]))
    diagram = [y for x, y in pts if B + TOL < y < top - TOL]
    c.expect(diagram, "no diagram between the title block and the bottom boxes")
    return c


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        spec = json.load(f)
    failures = 0
    for file_spec in spec["files"]:
        c = check_file(file_spec, spec["boxes"])
        if c.failures:
            failures += 1
            for what in c.failures:
                print("FAIL %s: %s" % (c.name, what))
        else:
            print("ok %s" % c.name)
    print("verdict: %d files, %d with faults" % (len(spec["files"]), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
