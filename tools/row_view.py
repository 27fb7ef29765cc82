#!/usr/bin/python3
"""Runs one slot row's game on its own, the way its test (tests/minigames/game_rows_test.cpp) does.

    tools/row_view.py Island4_Game1 thaa -- --headless \
        --input tests/fixtures/games/Island4_Game1_thaa.txt --screenshot 4:/tmp/thaa.png
    tools/row_view.py Island4_Game1 thaa --first-visit -- --window
    tools/row_view.py thaa --prefab Prefabs/Minigames/NewGame/thaa -- --window

With --prefab, a game that owns no slot row yet plays for the letter: the island scene's loader
creates that prefab in place of the row's game, as the harness does with Options::prefab
(tests/support/minigame_harness.h). The scene may then be left out: the letter's island's Game1.

Both go through the kit samples' host (KitSampleHost): it stores the row's island, marks the screen
seen (a repeat visit, as the test plays a row) or not seen (--first-visit), places the hub's root and
makes the screen count as the row's slot and letter, all before the game is created: it is the
first object of the island scene, loaded at start-up as the test loads it. The tool writes a
scratch content directory (links to content/, the island scene replaced by that copy) and runs the
game on it with every argument after "--". A script given with --input is timed
from the island scene's load, as in the test: the tool puts "scene <scene>" before its lines. Unless
the arguments say otherwise, the run uses what the test uses: the store in memory, the recording
services and a data directory inside the scratch directory. The scratch directory is rebuilt each
run, so content regenerated meanwhile is what plays.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def letter_table():
    with open(os.path.join(ROOT, "tools", "content", "data", "letters.json"), encoding="utf-8") as f:
        return json.load(f)["letters"]


def row_scene(content, scene, letter, first_visit, prefab=None):
    """The island scene with the host first, as the test's harness (tests/support/minigame_harness.cpp)
    builds it, with the same fields; with `prefab`, its loader creates that for the letter."""
    m = re.fullmatch(r"Island([1-5])_(Game[12])", scene)
    with open(os.path.join(content, "scenes", scene + ".json"), encoding="utf-8") as f:
        data = json.load(f)
    if prefab:
        index = [l["name"] for l in letter_table()].index(letter)
        loaders = [c for o in data["objects"] for c in o.get("components", []) if c.get("type") == "GameLoader"]
        if not loaders:
            sys.exit(f"row_view: no GameLoader in {scene}")
        loaders[0]["fields"]["games"][index] = {"asset": prefab}
    data["objects"].insert(0, {
        "id": "RowHost", "name": "RowHost",
        "components": [{"id": "RowHost#KitSampleHost", "type": "KitSampleHost",
                        "fields": {"slot": m.group(2), "letter": letter, "firstVisit": first_visit,
                                   "island": int(m.group(1)) - 1, "repeatVisit": not first_visit}}]})
    return data


def scratch(content, scene, letter, first_visit, out, prefab=None):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "scenes"))
    for entry in os.listdir(content):
        if entry != "scenes":
            os.symlink(os.path.join(content, entry), os.path.join(out, entry))
    for entry in os.listdir(os.path.join(content, "scenes")):
        if entry != scene + ".json":
            os.symlink(os.path.join(content, "scenes", entry), os.path.join(out, "scenes", entry))
    with open(os.path.join(out, "scenes", scene + ".json"), "w", encoding="utf-8") as f:
        json.dump(row_scene(content, scene, letter, first_visit, prefab), f)


def game_args(rest, scene, out):
    """The arguments after "--", with the script timed from the scene's load and the test's defaults."""
    args = list(rest)
    for i, a in enumerate(args[:-1]):
        if a == "--input":
            with open(args[i + 1], encoding="utf-8", errors="surrogateescape") as f:
                text = f.read()
            script = os.path.join(out, os.path.basename(args[i + 1]))
            with open(script, "w", encoding="utf-8", errors="surrogateescape") as f:
                f.write(f"scene {scene}\n" + text)
            args[i + 1] = script
    defaults = {"--store": ":memory:", "--services": "record", "--data-dir": os.path.join(out, "data")}
    for opt, value in defaults.items():
        if opt not in args:
            args += [opt, value]
    return args


def main(argv):
    rest = []
    if "--" in argv:
        cut = argv.index("--")
        argv, rest = argv[:cut], argv[cut + 1:]
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("scene", nargs="?", help="island scene, e.g. Island1_Game1 (with --prefab: by default "
                                             "the letter's island's Game1)")
    p.add_argument("letter", help="hosted letter, e.g. ba")
    p.add_argument("--prefab", help="a game without a slot row: the prefab to play for the letter, "
                                    "e.g. Prefabs/Minigames/NewGame/ba")
    p.add_argument("--first-visit", action="store_true", help="play the row as a first visit")
    p.add_argument("--content", default=os.path.join(ROOT, "content"))
    p.add_argument("--exe", default=os.path.join(ROOT, "build", "app", "alphabet_islands"))
    p.add_argument("--out", help="scratch directory (default /tmp/row_view/<scene>_<letter>)")
    a = p.parse_args(argv)
    names = {l["name"]: l["island"] for l in letter_table()}
    if a.letter not in names:
        sys.exit(f"row_view: {a.letter} is not a letter ({', '.join(names)})")
    if a.scene is None:
        if not a.prefab:
            sys.exit("row_view: name the island scene (or a game's --prefab)")
        a.scene = f"Island{names[a.letter] + 1}_Game1"
    if not re.fullmatch(r"Island[1-5]_Game[12]", a.scene):
        sys.exit(f"row_view: {a.scene} is not an island game scene (Island1_Game1 to Island5_Game2)")
    content = os.path.abspath(a.content)
    if not os.path.isfile(os.path.join(content, "scenes", a.scene + ".json")):
        sys.exit(f"row_view: no scene {a.scene} in {content}/scenes")
    if a.prefab and not os.path.isfile(os.path.join(content, a.prefab + ".prefab.json")):
        sys.exit(f"row_view: no prefab {a.prefab} in {content} (generate it: tools/make_content.py --only <game>)")
    out = os.path.abspath(a.out or os.path.join("/tmp", "row_view", f"{a.scene}_{a.letter}"))
    scratch(content, a.scene, a.letter, a.first_visit, out, a.prefab)
    cmd = [a.exe, "--content", out, "--scene", a.scene] + game_args(rest, a.scene, out)
    print(" ".join(cmd), file=sys.stderr)
    return subprocess.call(cmd)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
