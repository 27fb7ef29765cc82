"""The item bubbles game (Prefabs/Minigames/ItemBubbles/<letter>): tapping the things of a garden
picture lets letter bubbles float up; the child taps the bubbles of the letter.

The letter is the hosting row's letter; the wrong bubbles show three other letters of its island
(parts.other_letters). Items are emoji pictures that wiggle on a vector timeline when tapped or
hinted; bubbles are the letter over a drawn soap bubble.
"""
import hashlib
import math

from .. import art, letters
from ..builder import Scene, asset, comp, ref
from . import parts
from .puzzle_parts import camera_music

NAME = "item_bubbles"
GAME = "ItemBubbles"
BASE = "Minigames/ItemBubbles"
# The things stand well inside a 4:3 screen: their bubbles drift 0.7 to 2.7 units toward the middle
# (the game's push over a bubble's mass and drag), clear of the Home button and the chest at the top
# corners, and rise at 0.3 to 0.65 units a second: slow enough to take, fast enough not to linger
# half out of view at the top edge.
ITEMS = (("Tree", 0x1F333, (-4.3, -1.6), True), ("House", 0x1F3E1, (0.0, -1.4), False),
         ("Sunflower", 0x1F33B, (4.3, -1.8), False))
BUBBLE_MASS, BUBBLE_DRAG = 2.5, 0.6
ITEM_ORDER = 10
LETTER_SCALE = 0.55             # the tallest letters fit the ring; thaa (176 px) stays near 100 px
TUTORIAL = "اضْغَطْ عَلَى الأَشْيَاءِ، ثُمَّ عَلَى فُقَاعَاتِ حَرْفِ {name}"
with open(__file__, "rb") as _f:
    DRAWING = hashlib.sha256(_f.read()).hexdigest()[:16]


def draw_bubble():
    Image, ImageDraw, _, _ = art._pil()
    px = 240
    img = Image.new("RGBA", (px, px), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((4, 4, px - 5, px - 5), fill=(200, 235, 255, 110), outline=(120, 190, 240, 230), width=8)
    d.ellipse((40, 34, 92, 70), fill=(255, 255, 255, 200))
    return img


def wiggle_clip(out, name, image):
    frames = []
    for k in range(16):
        u = k / 15
        s = 1 + 0.12 * math.sin(math.pi * u)
        frames.append([{"image": image, "position": [0, 0], "rotation": round(8 * math.sin(4 * math.pi * u), 3),
                        "scale": [round(s, 4), round(s, 4)], "alpha": 1}])
    out.json(f"Animations/{BASE}/{name}.vector.json", {"frame_count": len(frames), "size": [3, 3],
                                                       "sequences": [{"name": "Wiggle", "first": 1, "last": 16}],
                                                       "frames": frames})
    return asset(f"Animations/{BASE}/{name}")


def shared(out):
    m = {"bubble": parts.drawn(out, f"Sprites/{BASE}/Bubble", {"drawing": DRAWING}, draw_bubble),
         "pop": parts.effect(out, f"Audio/{BASE}/Boing", [392, 523], 0.1),
         "music": parts.effect(out, f"Audio/{BASE}/Music", [587, 523, 494, 440, 494, 523, 587, 659, 587, 494, 440, 494],
                               0.36)}
    m["items"] = []
    for name, cp, _, _ in ITEMS:
        pic = parts.emoji_sprite(out, f"Sprites/{BASE}/{name}", [cp], 280)
        m["items"].append(wiggle_clip(out, name, pic["asset"]))
    m["wrong_fx"] = wrong_fx(out)
    return m


def wrong_fx(out):
    sc = Scene("The wrong-answer puff: a grey burst that hides itself after its animation.")
    sc.obj("WrongPuff", components=[
        comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.6, start_speed=3, start_size=0.4,
             rate_over_time=80, start_color=[0.5, 0.5, 0.55, 1], sorting_order=40),
        comp("ParticleTimer", timer=0.6)])
    path = f"Prefabs/{BASE}/WrongPuff"
    out.json(path + ".prefab.json", sc)
    return asset(path)


def bubble_prefab(out, name, correct, m):
    sc = Scene("A letter bubble; the game activates it, lets it rise and drift, and hides it when tapped.")
    b = sc.obj("Letter", active=False, components=[
        comp("CircleCollider", radius=0.85),
        comp("RigidBody", body_type="Dynamic", linear_drag=BUBBLE_DRAG, mass=BUBBLE_MASS, freeze_rotation=True),
        comp("AudioSource", play_on_awake=False),
        comp("ThaaItem", correct=correct, letterAudio=parts.letter_voice(name))])
    sc.obj("Ring", parent=b, s=[0.75, 0.75, 1], components=[comp("SpriteRenderer", sprite=m["bubble"], sorting_order=0)])
    sc.obj("Glyph", parent=b, s=[LETTER_SCALE, LETTER_SCALE, 1], components=[
        comp("SpriteRenderer", sprite=parts.letter_sprite(name), sorting_order=1)])
    path = f"Prefabs/{BASE}/Bubble_{name}"
    out.json(path + ".prefab.json", sc)
    return asset(path)


def prefab(out, row, m):
    host = row["letter"]
    sc = Scene(f"The item bubbles game of {host}: tap the things, then the bubbles of the letter.")
    root = sc.obj("ItemBubbles")
    sc.obj("Backdrop", parent=root, p=[0, 0, 5], components=[
        comp("SpriteRenderer", sprite=parts.meadow(out, f"Sprites/{BASE}/Meadow_{host}", host, horizon=0.55,
                                                   size=parts.WIDE_BACKDROP),
             sorting_order=-10)])
    for k, (name, _, (x, y), left) in enumerate(ITEMS):
        it = sc.obj(f"Item{k}", parent=root, p=[x, y, 0], components=[
            # A trigger: it takes the taps, and the bubbles made inside it leave it freely.
            comp("BoxCollider", size=[2.6, 2.6], is_trigger=True), comp("ThaaAnimatedItem", isLeftSide=left, targetScale=0.6)])
        clip = sc.obj("Clip", parent=it, components=[
            comp("VectorAnimationPlayer", timeline=m["items"][k], sequence="Wiggle", sorting_order=ITEM_ORDER),
            comp("AudioSource", play_on_awake=False)])
        sc.add(clip, comp("GafClip", clickable=False, sfxOptions=[m["pop"]],
                          movieClip=ref(clip["components"][0])))
    for x in (-9.4, 9.4):
        sc.obj("Edge", parent=root, p=[x, 0, 0], components=[comp("ThaaEdgeDetection")])
    mgr = sc.obj("GameController", parent=root)
    sc.add(mgr, comp("AudioSource", play_on_awake=False))
    others = parts.other_letters(host, 3)
    name = letters.BY_NAME[host]["arabic_name"]
    sc.add(mgr, comp(
        "ThaaGame2Controller", wrongEffect=m["wrong_fx"],
        tutorial=parts.instruction(out, f"Audio/{BASE}/Tutorial_{host}", TUTORIAL.format(name=name)),
        prefabs=[bubble_prefab(out, host, True, m)] + [bubble_prefab(out, n, False, m) for n in others]))
    # The game fades its camera's music out at the end: the prefab brings that camera.
    camera_music(sc, root, m["music"])
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
