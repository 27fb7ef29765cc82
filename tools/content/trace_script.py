"""Prints a harness input script that traces one form of a letter on the Tracing screen, stroke by
stroke along its checkpoints: for tests (the scripts they use are committed) and for xdotool.

    python3 tools/content/trace_script.py LETTER FORM [--wait S] [--screen WxH]

The form is taken as the centre form of the carousel (slot (0, -0.3), scale 1, camera of
orthographic size 5). The first line waits S seconds (default 0) after the previous line; each
stroke is a press on its first checkpoint, moves of at most MOVE_PX pixels once a frame through the
others, and a release; the next stroke starts after its activation.
"""
import argparse
import json
import math
import os
import sys

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
SLOT = (0.0, -0.3)
DOT_SLOT = (0.0, -0.38)
ORTHO = 5.0
FRAME = 0.0167      # a little over one frame at 60 per second, so no two lines share a frame
MOVE_PX = 9.0
STROKE_GAP = 0.5    # a stroke is traceable 0.3 s after the previous one ends


def folder(name):
    return "Baa" if name == "ba" else name[0].upper() + name[1:]


def strokes(letter, form, content=CONTENT):
    f = folder(letter)
    path = os.path.join(content, "Prefabs", "Tracing", "Letters", f, f"TracingLetter{f}{form}.prefab.json")
    with open(path, encoding="utf-8") as fh:
        objs = json.load(fh)["objects"]
    by_id = {o["id"]: o for o in objs}
    out = []
    for o in objs:
        for c in o["components"]:
            if c["type"] == "TracingSymbolPartController":
                out.append([by_id[r["ref"]]["transform"]["p"][:2] for r in c["fields"]["listPaths"]])
    return out


def script(letter, form, wait=0.0, screen=(1920, 1080), slot=SLOT):
    w, h = screen
    ppu = h / (2 * ORTHO)
    px = lambda p: (w / 2 + (slot[0] + p[0]) * ppu, h / 2 + (slot[1] + p[1]) * ppu)
    lines = []
    first = True
    for s in strokes(letter, form):
        pts = [px(p) for p in s]
        lines.append(f"+{wait if first else STROKE_GAP:g} down {pts[0][0]:.0f} {pts[0][1]:.0f}")
        first = False
        for a, b in zip(pts, pts[1:]):
            n = max(1, math.ceil(math.dist(a, b) / MOVE_PX))
            for k in range(1, n + 1):
                x, y = a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n
                lines.append(f"+{FRAME} move {x:.0f} {y:.0f}")
        lines.append(f"+{FRAME} move {pts[-1][0]:.0f} {pts[-1][1]:.0f}")
        lines.append(f"+{FRAME} up")
    return lines


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("letter")
    ap.add_argument("form", type=int, choices=(0, 1, 2))
    ap.add_argument("--wait", type=float, default=0.0)
    ap.add_argument("--screen", default="1920x1080")
    ap.add_argument("--dots", action="store_true", help="the form stands where the dot-collecting tracing puts it")
    a = ap.parse_args(argv)
    w, h = (int(v) for v in a.screen.split("x"))
    print("\n".join(script(a.letter, a.form, a.wait, (w, h), DOT_SLOT if a.dots else SLOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
