"""The 28 letters (data/letters.json, in ActiveLetter order) and the island game slots (data/slots.json).

Both tables are checked when read: names unique, five islands of five or six letters with places
0..n-1, a slot row for each (letter, Game1|Game2) whose scene is the letter's island.
"""
import json
import os

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
ISLANDS = 5
SLOTS = ("Game1", "Game2")
FORMS = ("isolated", "initial", "medial", "final")
TATWEEL = "\u0640"
# Letters that never join the letter after them: their initial form is the isolated one and their
# medial form the final one.
NON_JOINING = {"alf", "dal", "thal", "raa", "zain", "waw"}


def _read(name):
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        return json.load(f)


def _check_letters(rows):
    names = [r["name"] for r in rows]
    if len(rows) != 28 or len(set(names)) != 28:
        raise ValueError("letters.json: 28 distinct letters expected")
    for i in range(ISLANDS):
        places = sorted(r["place"] for r in rows if r["island"] == i)
        if places != list(range(len(places))) or len(places) not in (5, 6):
            raise ValueError(f"letters.json: island {i} has places {places}")
    return rows


LETTERS = _check_letters(_read("letters.json")["letters"])
NAMES = [r["name"] for r in LETTERS]
BY_NAME = {r["name"]: r for r in LETTERS}


def island_letters(i):
    return [r["name"] for r in sorted((r for r in LETTERS if r["island"] == i), key=lambda r: r["place"])]


def island_scene(i, slot):
    return f"Island{i + 1}_{slot}"


ISLAND_SCENES = [island_scene(i, s) for i in range(ISLANDS) for s in SLOTS]


def form_text(name, form):
    """The text whose shaping shows the letter in `form`: joined forms through the tatweel."""
    g = BY_NAME[name]["glyph"]
    if name in NON_JOINING:
        return {"isolated": g, "initial": g, "medial": TATWEEL + g, "final": TATWEEL + g}[form]
    return {"isolated": g, "initial": g + TATWEEL, "medial": TATWEEL + g + TATWEEL, "final": TATWEEL + g}[form]


def _check_slots(rows):
    seen = set()
    for r in rows:
        key = (r["letter"], r["slot"])
        if r["letter"] not in BY_NAME or r["slot"] not in SLOTS or key in seen:
            raise ValueError(f"slots.json: bad or repeated row {key}")
        if r["scene"] != island_scene(BY_NAME[r["letter"]]["island"], r["slot"]):
            raise ValueError(f"slots.json: {key} is not in {r['scene']}")
        seen.add(key)
    if len(seen) != 2 * len(NAMES):
        raise ValueError("slots.json: one row per letter and slot expected")
    return rows


SLOT_ROWS = _check_slots(_read("slots.json")["slots"])
