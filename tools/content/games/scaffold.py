"""The stand-in minigame every slot plays until its game exists."""
from .. import screens
from ..builder import Scene

PREFAB = "Prefabs/Minigames/ScaffoldMinigame"


def build(out):
    sc = Scene(screens.NOTE)
    screens.stand_in(sc, "minigame", "Minigame", holder="ScaffoldMinigame", nested=True)
    out.json(PREFAB + ".prefab.json", sc)
