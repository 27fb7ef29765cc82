"""The cow feeding game (Prefabs/Minigames/CowFeeding/<letter>): food pops up on the island's meadow,
one item every 5 s, each with a letter on a white badge. The child taps a food with the hosting
letter; the cow walks to it (sideways, then up or down) and eats it. A tap on the grass walks the
cow there.

The game brings its own camera (10.8 units high through its AspectRatioHandler, which also shows
the chest: the game itself shows none and plays no instruction); the music plays on that camera,
which the end mutes. A food item is built at 1 / 0.58 of its size on screen, as it grows to 0.58.
Food objects are named "Letter" (the item shows the letter); the letter on it is the "Glyph".
Every template carries the hosting letter. The cow's sequences: "Walk",
"IdleAnimation", "Eat", "ReactRight", "ReactWrong". Everything sorts below the HUD's order 10.
"""
import math

from ..builder import Scene, asset, comp, ref
from . import parts

NAME = "cow_feeding"
GAME = "CowFeeding"
BASE = f"Minigames/{GAME}"
WIDTH = 1920             # the camera keeps 19.2 units across, 10.8 high at 16:9
HALF_HEIGHT = 5.4
COW_START = (-3.0, -2.6)
MUZZLE = (1.15, -0.35)  # the cow picture's offset that puts its muzzle (facing left) at the origin
COW_PX = 300
FOOD_PX = 260
BADGE_PX = 250
# Every letter at the font size that makes its isolated form 2.15 units high on the badge (93 px on
# screen once the food is at 0.58), unless it would leave GLYPH_BOX (width, height) inside it.
GLYPH_HEIGHT = 2.15
GLYPH_BOX = (1.9, 2.2)
# The food comes every 5 s, its template drawn evenly, so every food carries the hosting letter: a
# food with another letter would be drawn first, or twice in a row, on some deals, keeping the
# letter away for 7 s, or over 10 s. The twelve a win takes come in about 60 s.
FOODS = (0x1F955, 0x1F34E, 0x1F33D, 0x1F340, 0x1F350, 0x1F349, 0x1F34C, 0x1F96C)  # carrot, apple, corn, clover,
#                                                                         pear, watermelon, banana, leafy greens
# The badge on the food's right side, low enough that a food placed at y 1.5 keeps it below y 2.3,
# clear of the top of 21:9's view (at 2.83: the camera keeps its width and bottom edge).
BADGE_AT = (1.2, 0.1)


def _badge():
    Image, ImageDraw, _, _ = parts.art._pil()
    img = Image.new("RGBA", (BADGE_PX, BADGE_PX), (0, 0, 0, 0))
    ImageDraw.Draw(img).ellipse((4, 4, BADGE_PX - 5, BADGE_PX - 5), fill=(255, 255, 255, 255),
                                outline=(70, 120, 60, 255), width=7)
    return parts.art.soft_shadow(img, offset=(0, 4), blur=4)


def cow_clip(out, cow):
    p = parts.pose
    sequences = [
        ("IdleAnimation", parts.bob(20, height=0.04)),
        ("Walk", [p(dy=0.06 * abs(math.sin(k * math.pi / 4)), rot=2 * math.sin(k * math.pi / 4)) for k in range(8)]),
        ("Eat", [p(rot=-8 + 4 * math.sin(k * math.pi / 3), dy=-0.08) for k in range(12)]),
        ("ReactRight", [p(dy=0.3 * abs(math.sin(k * math.pi / 6)), sx=1.05) for k in range(12)]),
        ("ReactWrong", [p(dx=0.12 * math.sin(k * math.pi / 2), alpha=0.85) for k in range(12)]),
    ]
    return parts.pose_clip(out, f"Animations/{BASE}/Cow", cow["asset"], sequences, size=(3, 3))


def shared(out):
    m = {
        "cow": parts.emoji_sprite(out, f"Sprites/{BASE}/Cow", [0x1F404], COW_PX),
        "anger": parts.emoji_sprite(out, f"Sprites/{BASE}/Anger", [0x1F4A2], 110),
        "badge": parts.drawn(out, f"Sprites/{BASE}/Badge", {"px": BADGE_PX, "v": 1}, _badge),
        "munch": parts.effect(out, f"Audio/{BASE}/Munch", [131, 117, 131, 117], 0.2),
        "correct": parts.effect(out, f"Audio/{BASE}/Correct", [659, 784, 1047], 0.12),
        "wrong": parts.effect(out, f"Audio/{BASE}/Wrong", [311, 262], 0.16),
        "music": parts.effect(out, f"Audio/{BASE}/Music",
                              [392, 440, 494, 587, 494, 440, 392, 330, 392, 440, 494, 392], 0.3),
    }
    for cp in FOODS:
        m[cp] = parts.emoji_sprite(out, f"Sprites/{BASE}/Food_{cp:X}", [cp], FOOD_PX)
    m["cow_clip"] = cow_clip(out, m["cow"])
    return m


def food(out, sc, parent, cp, name, host, m):
    """One food template (inactive): the picture, a badge at its upper right and the letter on it."""
    o = sc.obj("Letter", parent=parent, active=False)
    sc.add(o, comp("BoxCollider", size=[3.8, 3.0], offset=[0.55, 0.0]))
    sc.add(o, comp("FoodItem", isCorrect=name == host, letterSfx=parts.letter_voice(name)))
    sc.obj("Picture", parent=o, components=[comp("SpriteRenderer", sprite=m[cp], sorting_order=6)])
    badge = sc.obj("Badge", parent=o, p=[BADGE_AT[0], BADGE_AT[1], 0], components=[
        comp("SpriteRenderer", sprite=m["badge"], sorting_order=7)])
    k = parts.form_fit(out, name, "isolated", GLYPH_HEIGHT, GLYPH_BOX)
    sc.obj("Glyph", parent=badge, s=[k, k, 1], components=[
        comp("SpriteRenderer", sprite=parts.letter_sprite(name), sorting_order=8)])
    return o


def prefab(out, row, m):
    host = row["letter"]
    sc = Scene(f"The cow feeding game of {host}: tap the food with the letter and the cow eats it.")
    root = sc.obj(GAME)
    cam = sc.obj("Main Camera", parent=root, p=[0, 0, -10], tag="MainCamera")
    sc.add(cam, comp("Camera", orthographic_size=HALF_HEIGHT, background=[0.55, 0.8, 0.95, 1]))
    sc.add(cam, comp("AudioListener"))
    sc.add(cam, comp("AudioSource", clip=m["music"], loop=True, play_on_awake=True, volume=0.35))
    sc.add(cam, comp("AspectRatioHandler", referenceScreenWidth=WIDTH, cameraBottomEdgePosition=-HALF_HEIGHT))
    meadow, y = parts.fitted_meadow(out, f"Sprites/{BASE}/Meadow_{host}", host, WIDTH / 100, -HALF_HEIGHT,
                                    HALF_HEIGHT - 0.3 * 2 * HALF_HEIGHT, 540 / (2 * HALF_HEIGHT))
    sc.obj("Backdrop", parent=root, p=[0, y, 5], components=[comp("SpriteRenderer", sprite=meadow, sorting_order=-10)])

    cow = sc.obj("Cow", parent=root, p=[COW_START[0], COW_START[1], 0])
    sc.add(cow, comp("AudioSource", play_on_awake=False))
    # The cow's muzzle at its origin, where it walks to: it reaches a food mouth first, whichever way
    # it faces (facing flips the cow's x scale, and this offset with it).
    art_obj = sc.obj("CowArt", parent=cow, p=[MUZZLE[0], MUZZLE[1], 0])
    player = sc.add(art_obj, comp("VectorAnimationPlayer", timeline=m["cow_clip"], sequence="IdleAnimation", wrap=1,
                                  play_automatically=True, sorting_order=5))
    gaf = sc.add(art_obj, comp("GafClip", movieClip=ref(player), clickable=False))
    wrong = sc.obj("WrongEffect", parent=cow, p=[0.4, 1.5, 0], active=False, components=[
        comp("SpriteRenderer", sprite=m["anger"], sorting_order=9), comp("ParticleTimer", timer=1.0)])
    cow_c = sc.add(cow, comp("CowController", gafClip=ref(gaf), eatingSfx=[m["munch"]], wrongEffect=ref(wrong)))

    spot = sc.obj("FoodSpot", parent=root, p=[3, 0, 0])
    templates = sc.obj("Foods", parent=root)
    foods = [food(out, sc, templates, cp, host, host, m) for cp in FOODS]
    crumbs = sc.obj("Crumbs", parent=root, active=False, components=[
        comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.7, start_speed=2.0, start_size=0.25,
             rate_over_time=50, start_color=[0.55, 0.75, 0.3, 1], play_on_awake=True, sorting_order=9),
        comp("ParticleTimer", timer=1.5, destroyOnTimeOut=True)])
    g = sc.obj("FeedingGame", parent=root)
    sc.add(g, comp("AudioSource", play_on_awake=False))
    sc.add(g, comp("BaaGameController", letters=[ref(f) for f in foods], spawnPos=ref(spot), bubbleBlast=ref(crumbs),
                   feedbackSfx=[m["correct"], m["wrong"]], fishController=ref(cow_c), cowController=ref(cow_c)))
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
