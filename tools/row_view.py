#!/usr/bin/python3
"""Runs one slot row's game on its own: the island scene with the hub told which letter and slot it hosts.

    tools/row_view.py Island4_Game1 thaa -- --headless --store :memory: \
        --input tests/fixtures/games/Island4_Game1_thaa.txt --screenshot 4:/tmp/thaa.png
    tools/row_view.py Island4_Game1 thaa --first-visit -- --window --store :memory:

It writes a scratch content directory (links to content/, plus a copy of the island scene with a
KitSampleHost in front, named "T_<scene>_<letter>") and runs the game on it with every argument after
"--". The scratch directory is rebuilt each run, so content regenerated meanwhile is what plays.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def scratch(content, scene, letter, first_visit, out):
    name = f"T_{scene}_{letter}"
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "scenes"))
    for entry in os.listdir(content):
        if entry not in ("scenes", "project.json"):
            os.symlink(os.path.join(content, entry), os.path.join(out, entry))
    for entry in os.listdir(os.path.join(content, "scenes")):
        os.symlink(os.path.join(content, "scenes", entry), os.path.join(out, "scenes", entry))
    with open(os.path.join(content, "scenes", scene + ".json"), encoding="utf-8") as f:
        data = json.load(f)
    slot = "Game2" if scene.endswith("_Game2") else "Game1"
    data["objects"].insert(0, {
        "id": "KitHost", "name": "KitHost", "parent": None, "active": True,
        "components": [{"id": "KitHost#KitSampleHost", "type": "KitSampleHost",
                        "fields": {"slot": slot, "letter": letter, "firstVisit": first_visit}}]})
    with open(os.path.join(out, "scenes", name + ".json"), "w", encoding="utf-8") as f:
        json.dump(data, f)
    with open(os.path.join(content, "project.json"), encoding="utf-8") as f:
        project = json.load(f)
    project["scenes"].append(name)
    with open(os.path.join(out, "project.json"), "w", encoding="utf-8") as f:
        json.dump(project, f, indent=2)
    return name


def main(argv):
    rest = []
    if "--" in argv:
        cut = argv.index("--")
        argv, rest = argv[:cut], argv[cut + 1:]
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("scene", help="island scene, e.g. Island1_Game1")
    p.add_argument("letter", help="hosted letter, e.g. ba")
    p.add_argument("--first-visit", action="store_true", help="play the row as a first visit")
    p.add_argument("--content", default=os.path.join(ROOT, "content"))
    p.add_argument("--exe", default=os.path.join(ROOT, "build", "app", "alphabet_islands"))
    p.add_argument("--out", help="scratch directory (default /tmp/row_view/<scene>_<letter>)")
    a = p.parse_args(argv)
    content = os.path.abspath(a.content)
    if not os.path.isfile(os.path.join(content, "scenes", a.scene + ".json")):
        sys.exit(f"row_view: no scene {a.scene} in {content}/scenes")
    out = os.path.abspath(a.out or os.path.join("/tmp", "row_view", f"{a.scene}_{a.letter}"))
    name = scratch(content, a.scene, a.letter, a.first_visit, out)
    cmd = [a.exe, "--content", out, "--scene", name] + rest
    print(" ".join(cmd), file=sys.stderr)
    return subprocess.call(cmd)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
