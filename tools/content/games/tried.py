"""A game being built, played before it owns a slot row (a helper, not a generator module: it has no
NAME). All the slot rows hold a game, and a row is what a child meets on the path, so a new game
is made, scripted and tested first for letters it is tried on, each as a row of the letter's
island's Game1 scene would have it, and played there with tools/row_view.py --prefab (the harness:
Options::prefab). Once it owns rows, parts.write_prefabs makes its prefabs from them instead.

    def build(out):
        tried.write_prefabs(out, GAME, lambda row: prefab(out, row), ["ba"])
"""
from .. import letters
from .parts import PREFABS


def rows(game_dir, names):
    """A row of the letter's island's Game1 scene for each letter, as data/slots.json would hold it."""
    return [{"scene": letters.island_scene(letters.BY_NAME[n]["island"], "Game1"), "letter": n, "slot": "Game1",
             "game": game_dir, "prefab": f"{PREFABS}/{game_dir}/{n}"} for n in names]


def write_prefabs(out, game_dir, make, names):
    """Writes make(row) (a Scene) as Prefabs/Minigames/<game_dir>/<letter> for each tried letter."""
    made = rows(game_dir, names)
    for r in made:
        out.json(r["prefab"] + ".prefab.json", make(r))
    return [r["prefab"] for r in made]
