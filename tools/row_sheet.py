#!/usr/bin/python3
"""A contact sheet of the slot rows' games: each row played headless by its winning script, shot at
a few moments, the shots tiled with the row's name, its game and the moment under each.

    tools/row_sheet.py /tmp/rows.png                          # every row at 3 s and 20 s, 16:9
    tools/row_sheet.py /tmp/rows.png --at 3,10,20 --screen 2520x1080 --rows Island1_Game2_raa,raa

A row is "Scene_letter" (Island3_Game2_haa) or just a letter (both its rows); --rows takes a list.
The shots of a row whose game has ended by a moment show its end screen. Needs Pillow and a built
executable (build/app/alphabet_islands).
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

import row_view

ROOT = row_view.ROOT
CELL_W = 480          # a shot's width on the sheet; its height follows the screen's aspect
LABEL_H = 26


def slot_rows():
    with open(os.path.join(ROOT, "tools", "content", "data", "slots.json"), encoding="utf-8") as f:
        return json.load(f)["slots"]


def chosen(rows, wanted):
    if not wanted:
        return rows
    keep = []
    for w in wanted:
        hit = [r for r in rows if w in (r["letter"], f"{r['scene']}_{r['letter']}")]
        if not hit:
            sys.exit(f"row_sheet: no row {w}")
        keep += [r for r in hit if r not in keep]
    return keep


def shoot(row, moments, screen, exe, work):
    """Plays one row and returns the screenshot files, one per moment."""
    name = f"{row['scene']}_{row['letter']}"
    script = os.path.join(ROOT, "tests", "fixtures", "games", name + ".txt")
    out = os.path.join(work, name)
    row_view.scratch(os.path.join(ROOT, "content"), row["scene"], row["letter"], False, out)
    shots = [os.path.join(work, f"{name}_{t:g}.png") for t in moments]
    args = ["--headless", "--screen", screen, "--seconds", str(max(moments) + 0.1), "--log-level", "error"]
    if os.path.isfile(script):
        args += ["--input", script]
    for t, f in zip(moments, shots):
        args += ["--screenshot", f"{t}:{f}"]
    cmd = [exe, "--content", out, "--scene", row["scene"]] + row_view.game_args(args, row["scene"], out)
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return shots


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("png", help="the sheet to write")
    p.add_argument("--at", default="3,20", help="moments in seconds from the scene's load (default 3,20)")
    p.add_argument("--screen", default="1920x1080", help="screen size (default 1920x1080)")
    p.add_argument("--rows", help="comma-separated rows (Scene_letter or letter; default all)")
    p.add_argument("--exe", default=os.path.join(ROOT, "build", "app", "alphabet_islands"))
    p.add_argument("--jobs", type=int, default=4)
    a = p.parse_args(argv)
    from PIL import Image, ImageDraw
    moments = [float(t) for t in a.at.split(",")]
    w, h = (int(v) for v in a.screen.split("x"))
    rows = chosen(slot_rows(), a.rows.split(",") if a.rows else [])
    cell_h = round(CELL_W * h / w)
    with tempfile.TemporaryDirectory(prefix="row_sheet_") as work:
        with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
            shots = list(pool.map(lambda r: shoot(r, moments, a.screen, a.exe, work), rows))
        cols = len(moments) * (2 if len(moments) <= 2 else 1)
        per_line = cols // len(moments)
        lines = (len(rows) + per_line - 1) // per_line
        sheet = Image.new("RGB", (cols * CELL_W, lines * (cell_h + LABEL_H)), (40, 40, 40))
        d = ImageDraw.Draw(sheet)
        for k, (row, files) in enumerate(zip(rows, shots)):
            for j, (t, f) in enumerate(zip(moments, files)):
                x = ((k % per_line) * len(moments) + j) * CELL_W
                y = (k // per_line) * (cell_h + LABEL_H)
                if os.path.isfile(f):
                    with Image.open(f) as img:
                        sheet.paste(img.convert("RGB").resize((CELL_W, cell_h), Image.LANCZOS), (x, y))
                else:
                    d.text((x + 8, y + 8), "no shot", fill=(255, 120, 120))
                d.text((x + 6, y + cell_h + 6), f"{row['scene']} {row['letter']} ({row['game']}) {t:g} s",
                       fill=(255, 255, 255))
                d.line((x, y, x, y + cell_h + LABEL_H), fill=(0, 0, 0), width=2)
        sheet.save(a.png)
    print(f"{a.png}: {len(rows)} rows at {', '.join(f'{t:g} s' for t in moments)}, {a.screen}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
