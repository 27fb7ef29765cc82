"""The main menu (a stand-in until the island map is built): a grid of the 28 letters."""
from . import alphabet, letters
from .builder import Scene, call, camera, canvas, comp, label, rect

NAME = "menu"
TILE = (180, 170)
LETTER_BOX = (162, 122)  # above the name, inside the tile


def build(out):
    sc = Scene("Scaffold: replaced by the main menu's own content.")
    camera(sc)
    cv = canvas(sc, "Scaffold MainMenu")
    label(sc, cv, "Scaffold main menu: pick a letter", font_size=56, color=(0.1, 0.2, 0.4, 1),
          area=rect((0.5, 1), (0, -90), (1400, 120)), name="Heading")
    for i, name in enumerate(letters.NAMES):
        col, row = i % 7, i // 7
        b = sc.obj(name, parent=cv, rect=rect((0.5, 0.5), (-630 + col * 210, 230 - row * 190), TILE))
        sc.add(b, comp("Image", color=[0.6 + 0.05 * (i % 3), 0.85, 0.6 + 0.1 * (row % 2), 1]))
        button_c = sc.add(b, comp("Button"))
        pick = sc.add(b, comp("ScaffoldLetterButton", letter=name))
        button_c["fields"]["on_click"] = [call(pick, "Select")]
        # The letter as every screen shows it: its isolated sprite, as large as the tile allows.
        sc.obj("Letter", parent=b, rect=rect((0.5, 0.61), (0, 0), alphabet.fit(out, name, "isolated", LETTER_BOX)),
               components=[comp("Image", sprite={"asset": alphabet.sprite(name)}, raycast_target=False)])
        label(sc, b, name, font_size=28, color=(0.2, 0.25, 0.35, 1),
              area={"anchor_min": [0, 0], "anchor_max": [1, 0.25], "pos": [0, 0], "size": [0, 0]}, name="Name")
    out.json("scenes/MainMenu.json", sc)
