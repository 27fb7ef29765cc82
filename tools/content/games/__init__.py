"""The island game scenes and the minigames they create.

One module per game family sits beside this file, with a NAME and a build(out) that writes its
prefabs (Prefabs/Minigames/<Game>/<letter>); the generator finds it by itself, and the family's
rows in data/slots.json name those prefabs.

Each island scene's GameLoader.games is indexed by ActiveLetter and filled from data/slots.json:
a letter's row names the prefab of its game in that scene. Our choice: a letter without a row in a
scene (a letter of another island) plays the stand-in minigame there, so a letter picked out of
its island's order never leads to an empty screen.
"""
from .. import letters
from ..builder import Scene, camera, comp
from . import scaffold

NAME = "games"
STAND_IN = scaffold.PREFAB


def island_scene(out, scene):
    rows = {r["letter"]: r["prefab"] for r in letters.SLOT_ROWS if r["scene"] == scene}
    sc = Scene("Every letter's game in this scene comes from tools/content/data/slots.json.")
    camera(sc)
    games = [{"asset": rows.get(name, STAND_IN)} for name in letters.NAMES]
    sc.obj("GameLoader", components=[comp("GameLoader", games=games, notes="")])
    out.json(f"scenes/{scene}.json", sc)


def build(out):
    scaffold.build(out)
    for scene in letters.ISLAND_SCENES:
        island_scene(out, scene)
