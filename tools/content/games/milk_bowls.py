"""The milk bowls game (Prefabs/Minigames/MilkBowls/<letter>): bowls of milk ride a belt past a
cat; the child taps the bowl of the letter and the cat drinks it.

Right bowls show the hosting letter on the template's blue bowl; wrong ones three other letters of
its island (parts.other_letters) on a bowl of a random colour. The cat's head is a vector timeline of
emoji faces (content, lapping, delighted, cross) moved by the game between its two positions.
"""
import hashlib
import math

from .. import art, letters
from ..builder import Scene, asset, comp, ref
from . import parts
from .belt_parts import draw_belt, draw_roller
from .puzzle_parts import burst, music, tone

NAME = "milk_bowls"
GAME = "MilkBowls"
BASE = "Minigames/MilkBowls"
BELT_Y = -3.3
SPAWN_HEIGHT = -2.45
CAT = (0.0, 0.9)
HEAD_IDLE, HEAD_DRINK = (0.0, 0.6), (0.0, -2.0)
# The game's camera shows 11.7 units high: 27.3 across at 21:9, 20.8 at 16:9, 15.6 at 4:3. A bowl
# pulled to the middle stops with its neighbours 12 units away; while no bowl or letter is more than
# 3.2 across they lie wholly in view (21:9) or wholly out of it, never cut at the edge while the cat
# drinks.
VIEW_SIZE = 5.85
BELT_STRETCH = 1.6             # the belt picture is 18 units across
BOWL_SCALE = 1.15              # the bowl pictures, 2.6 units across
# The host's isolated form 1.03 units high (95 px at 92 px a unit); every letter on the bowl takes its
# font size, unless one would leave LETTER_BOX.
LETTER_HEIGHT = 1.03
LETTER_BOX = (3.1, 2.4)
MILK_EMPTY = -0.5
BOWL_COLOURS = ("#3D8BD9", "#E86A5C", "#F2B233", "#7DBE4A")   # the first is the template's
# The head's frame ranges: (name, first, last, face, motion)
HEAD = (("idleClip", 1, 8), ("headDownClip", 9, 12), ("drinkClip", 13, 24), ("headUpClip", 25, 28),
        ("acceptClip", 29, 38), ("rejectClip", 39, 48))
# Seven right bowls win, as the game's rules have it. One bowl in four is right (the game's bag) and a
# drink stops the belt for over 3 s, so a child who taps each right bowl as soon as it comes into view
# wins in 74 to 89 s.
BOWLS_TO_DRINK = 7
TUTORIAL = "اضْغَطْ عَلَى صَحْنِ الحَلِيبِ الَّذِي عَلَيْهِ حَرْفُ {name}"
with open(__file__, "rb") as _f:
    DRAWING = hashlib.sha256(_f.read()).hexdigest()[:16]


def sub(first, last):
    return {"startFrame": first, "endFrame": last}


def draw_bowl(colour, front):
    def draw():
        Image, ImageDraw, _, _ = art._pil()
        w, h = 260, 170
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        c = art.rgba(colour)
        if front:
            d.pieslice((6, -110, w - 7, h - 6), 0, 180, fill=c)
            d.rectangle((6, 50, w - 7, 58), fill=art.shade(c, 0.35))
        else:
            d.ellipse((6, 30, w - 7, 80), fill=art.shade(c, -0.35))
        return img
    return draw


def draw_milk():
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", (230, 46), (0, 0, 0, 0))
    ImageDraw.Draw(img).ellipse((2, 2, 227, 43), fill=(252, 252, 248, 255), outline=(225, 228, 235, 255), width=3)
    return img


def head_clip(out, faces):
    frames = []
    for name, first, last in HEAD:
        n = last - first + 1
        for k in range(n):
            u = k / max(1, n - 1)
            face, rot, dy, s = faces["content"], 0.0, 0.0, 1.0
            if name == "idleClip":
                dy = 0.05 * math.sin(2 * math.pi * k / n)
            elif name == "headDownClip":
                face, rot = faces["lap"], -12 * u
            elif name == "drinkClip":
                face, rot, dy = faces["lap"], -12.0, 0.06 * abs(math.sin(math.pi * k / 3))
            elif name == "headUpClip":
                face, rot = faces["lap"], -12 * (1 - u)
            elif name == "acceptClip":
                face, s, dy = faces["yes"], 1 + 0.12 * math.sin(math.pi * u), 0.1 * math.sin(2 * math.pi * u)
            else:
                face, rot = faces["no"], 14 * math.sin(3 * math.pi * u)
            frames.append([{"image": face, "position": [0, round(dy, 4)], "rotation": round(rot, 3),
                            "scale": [round(s, 4), round(s, 4)], "alpha": 1}])
    out.json(f"Animations/{BASE}/CatHead.vector.json", {"frame_count": len(frames), "size": [3, 3], "frames": frames})
    return asset(f"Animations/{BASE}/CatHead")


def shared(out):
    m = {
        "fronts": [parts.drawn(out, f"Sprites/{BASE}/BowlFront{k}", {"colour": c, "drawing": DRAWING}, draw_bowl(c, True))
                   for k, c in enumerate(BOWL_COLOURS)],
        "backs": [parts.drawn(out, f"Sprites/{BASE}/BowlBack{k}", {"colour": c, "drawing": DRAWING}, draw_bowl(c, False))
                  for k, c in enumerate(BOWL_COLOURS)],
        "milk": parts.drawn(out, f"Sprites/{BASE}/Milk", {"drawing": DRAWING}, draw_milk),
        "belt": parts.drawn(out, f"Sprites/{BASE}/Belt", {"drawing": DRAWING}, draw_belt),
        "roller": parts.drawn(out, f"Sprites/{BASE}/Roller", {"drawing": DRAWING}, draw_roller),
        "body": parts.emoji_sprite(out, f"Sprites/{BASE}/CatBody", [0x1F408], 300),
        "drink": tone(out, f"Audio/{BASE}/CatDrink", 500, 300, 0.5, 0.3, wobble=80),
        "buzz": tone(out, f"Audio/{BASE}/Buzz", 150, 140, 0.5, 0.3, wobble=40),
        "music": parts.effect(out, f"Audio/{BASE}/Music", [523, 494, 440, 392, 440, 494, 523, 587, 523, 440, 392, 440],
                              0.36),
    }
    faces = {k: parts.emoji_sprite(out, f"Sprites/{BASE}/Cat_{k}", [cp], 240)["asset"]
             for k, cp in (("content", 0x1F63A), ("lap", 0x1F431), ("yes", 0x1F63B), ("no", 0x1F63E))}
    m["head"] = head_clip(out, faces)
    return m


def bowl_prefab(out, host, m):
    sc = Scene("One bowl of milk with its letter; the belt moves it, a press lets the cat drink it.")
    b = sc.obj("Bowl", components=[comp("BoxCollider", size=[2.6 * BOWL_SCALE, 1.9 * BOWL_SCALE],
                                         offset=[0, 0.1 * BOWL_SCALE])])
    pic = sc.obj("Picture", parent=b, s=[BOWL_SCALE, BOWL_SCALE, 1])
    back = sc.obj("Back", parent=pic, p=[0, 0.2, 0], components=[comp("SpriteRenderer", sprite=m["backs"][0], sorting_order=5)])
    level = sc.obj("MilkLevel", parent=pic, p=[0, 0.5, 0])
    milk = sc.obj("Milk", parent=level, components=[comp("SpriteRenderer", sprite=m["milk"], sorting_order=6)])
    front = sc.obj("Front", parent=pic, p=[0, -0.2, 0], components=[comp("SpriteRenderer", sprite=m["fronts"][0], sorting_order=7)])
    k = min([parts.form_fit(out, host, "isolated", LETTER_HEIGHT, LETTER_BOX)]
            + [parts.form_fit(out, n, "isolated", 99, LETTER_BOX) for n in parts.other_letters(host, 3)])
    letter = sc.obj("Letter", parent=b, p=[0, -0.35, 0], s=[k, k, 1], components=[
        comp("SpriteRenderer", sprite=parts.letter_sprite(host), sorting_order=8)])
    sc.add(b, comp("MilkDrinking_Bowl", frontPartSpriteRenderer=ref(front["components"][0]),
                   backPartSpriteRenderer=ref(back["components"][0]), letterSpriteRenderer=ref(letter["components"][0]),
                   milkPartTransform=ref(milk), milkPartEmptyHeight=MILK_EMPTY, bowlVariantsFront=m["fronts"][1:],
                   bowlVariantsBack=m["backs"][1:], correctLetter=parts.letter_sprite(host),
                   wrongLetters=[parts.letter_sprite(n) for n in parts.other_letters(host, 3)]))
    path = f"Prefabs/{BASE}/Bowl_{host}"
    out.json(path + ".prefab.json", sc)
    return asset(path)


def prefab(out, row, m):
    host = row["letter"]
    sc = Scene(f"The milk bowls game of {host}: tap the bowl of the letter and the cat drinks it.")
    root = sc.obj("MilkBowls")
    sc.obj("Main Camera", parent=root, p=[0, 0, -10], tag="MainCamera", components=[
        comp("Camera", orthographic_size=VIEW_SIZE, background=[0.55, 0.8, 0.95, 1]), comp("AudioListener")])
    sc.obj("Backdrop", parent=root, p=[0, 0, 5], components=[
        comp("SpriteRenderer", sprite=parts.meadow(out, f"Sprites/{BASE}/Meadow_{host}", host, size=(1480, 640),
                                                   horizon=0.5), sorting_order=-10)])
    sc.obj("Belt", parent=root, p=[0, BELT_Y, 0], s=[BELT_STRETCH, 1, 1], components=[
        comp("SpriteRenderer", sprite=m["belt"], sorting_order=1)])
    for x in range(-14, 15, 2):
        sc.obj("Roller", parent=root, p=[x, BELT_Y - 0.05, 0], components=[
            comp("SpriteRenderer", sprite=m["roller"], sorting_order=2)])
    cat = sc.obj("Cat", parent=root, p=[CAT[0], CAT[1], 0])
    sc.obj("Body", parent=cat, p=[0.9, -0.4, 0], components=[comp("SpriteRenderer", sprite=m["body"], sorting_order=3)])
    head = sc.obj("Head", parent=cat, p=[HEAD_IDLE[0], HEAD_IDLE[1], 0])
    sc.add(head, comp("VectorAnimationPlayer", timeline=m["head"], sorting_order=4))
    anim = sc.add(head, comp("Shared_AnimationPlayer", clip=sub(*HEAD[0][1:])))
    sc.add(cat, comp("MilkDrinking_CatController", catHeadAnimation=ref(anim), catHeadTransform=ref(head),
                     idlePosition=list(HEAD_IDLE), drinkingPosition=list(HEAD_DRINK),
                     **{n: sub(a, b) for n, a, b in HEAD}))
    # Not "Bowl...": scripts find the bowls by name.
    sc.obj("Conveyor", parent=root, components=[
        comp("MilkDrinking_BowlSpawner", bowlPrefab=bowl_prefab(out, host, m), spawnHeight=SPAWN_HEIGHT)])
    fx = sc.obj("Effects", parent=root)
    burst(sc, fx, "WrongBurst", (0.5, 0.5, 0.55, 1))
    wrong = sc.objects[-1]
    mgr = sc.obj("GameManager", parent=root)
    sc.add(mgr, comp("AudioSource", play_on_awake=False))
    name = letters.BY_NAME[host]["arabic_name"]
    sc.add(mgr, comp("MilkDrinking_GameManager", bowlsToDrink=BOWLS_TO_DRINK,
                     tutorialAudio=parts.instruction(out, f"Audio/{BASE}/Tutorial_{host}", TUTORIAL.format(name=name)),
                     catDrinkingMilkSFX=m["drink"], buzzSound=m["buzz"], correctLetterSound=parts.letter_voice(host),
                     wrongParticleEffect=ref(wrong)))
    music(sc, root, m["music"])
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
