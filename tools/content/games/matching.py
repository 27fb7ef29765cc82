"""The matching game (Prefabs/Minigames/Matching/<letter>): three coloured slots show letters, six
word pictures below them, each to be dragged onto the slot of its first letter.

The six letters of a prefab are the hosting letter's island (in island order) followed by the next
letters of the alphabet, up to six; letter index i is the i-th of them. Item i shows the first word
of letter i that has a picture; its slot shows the letter's sprite on the index's colour, and the
letter in white once solved.
"""
import hashlib

from .. import art, lessons, letters, pictures
from ..builder import Scene, comp, ref
from . import parts
from .puzzle_parts import LINEAR, burst, curve, music

NAME = "matching"
GAME = "Matching"
# Laid out for a 4:3 screen (13.3 units across), clear of the HUD's corners: the slots' tops stay
# below its top 2.2 units, the items' bottoms above the back button's 2.1 at the bottom.
SLOT_X = (-5.0, 0.0, 5.0)  # 2.1 units apart: an item (1.8) touches one slot at a time
SLOT_Y = 5.0 - parts.HUD_TOP - 1.45
SLOT_PX = 290          # the slot square at 100 px per unit: 2.9 units
LETTER_SCALE = 0.8     # the smallest letter sprite (112 px) stays above 90 px on a 1080 px screen
ITEM_X = (-5.5, -3.3, -1.1, 1.1, 3.3, 5.5)   # the outer ones 0.25 inside a 4:3 screen's edge
ITEM_PX = 180
ITEM_Y = -5.0 + parts.HUD_BOTTOM + ITEM_PX / 200
SHELF_PX = 2400        # across a 21:9 screen at 100 px a unit
# One colour per letter index, bright and apart from each other.
COLOURS = ((0.95, 0.33, 0.31, 1), (0.20, 0.60, 0.95, 1), (0.99, 0.75, 0.15, 1),
           (0.40, 0.78, 0.32, 1), (0.67, 0.40, 0.86, 1), (1.00, 0.55, 0.20, 1))
EASE = curve((0, 0), (1, 1))
GENERAL = "اسْحَبِ الصُّورَةَ إِلَى الحَرْفِ"
SPECIFIC = "كُلُّ صُورَةٍ تَبْدَأُ بِحَرْفٍ، ضَعْهَا عَلَيْهِ"
# art.picture keys a picture on its inputs; this module's drawing is one of them.
with open(__file__, "rb") as _f:
    DRAWING = hashlib.sha256(_f.read()).hexdigest()[:16]


def six_letters(host):
    island = letters.BY_NAME[host]["island"]
    chosen = letters.island_letters(island)
    last = letters.NAMES.index(chosen[-1])
    k = last
    while len(chosen) < 6:
        k = (k + 1) % len(letters.NAMES)
        if letters.NAMES[k] not in chosen:
            chosen.append(letters.NAMES[k])
    return chosen


def first_word(name):
    for w in lessons.WORDS[name]:
        if "picture" not in w:
            return w
    return lessons.WORDS[name][0]


def word_sprite(out, name):
    word = first_word(name)
    return art.picture(out, f"Sprites/Minigames/Matching/Words/{name}", pictures.source(word),
                       dict({"word": word, "px": ITEM_PX}, **pictures.inputs(word)), lambda: pictures.draw(word, ITEM_PX))


def solved_sprite(out, name):
    glyph = letters.BY_NAME[name]["glyph"]
    return art.picture(out, f"Sprites/Minigames/Matching/Solved/{name}", "Amiri", {"text": glyph, "ink": "white"},
                       lambda: art.shaped_text(glyph, art.LETTER_FONT_PX, (255, 255, 255, 255), art.LETTER_INK,
                                               art.LETTER_OUTLINE_PX))


def shared(out):
    def slot_square():
        return art.rounded((SLOT_PX, SLOT_PX), (255, 255, 255, 255), 48)

    def shelf():
        return art.rounded((SHELF_PX, 280), art.rgba("#C98E55"), 90)

    return {
        "words": {},
        "solved": {},
        "slot": art.picture(out, "Sprites/Minigames/Matching/Slot", "drawn", {"px": SLOT_PX, "drawing": DRAWING},
                            slot_square),
        "shelf": parts.drawn(out, "Sprites/Minigames/Matching/Shelf", {"drawing": DRAWING}, shelf),
        "general": parts.instruction(out, "Audio/Minigames/Matching/General", GENERAL),
        "specific": parts.instruction(out, "Audio/Minigames/Matching/Specific", SPECIFIC),
        "wrong": parts.effect(out, "Audio/Minigames/Matching/Wrong", [311, 262], 0.16),
        "pass": parts.effect(out, "Audio/Minigames/Matching/Pass", [523, 659, 784, 1047], 0.14),
        "pick": parts.effect(out, "Audio/Minigames/Matching/Pick", [880], 0.08),
        "music": parts.effect(out, "Audio/Minigames/Matching/Music",
                              [392, 440, 494, 523, 494, 440, 392, 330, 349, 392, 440, 392], 0.4),
    }


def prefab(out, row, media):
    host = row["letter"]
    names = six_letters(host)
    for n in names:
        if n not in media["words"]:
            media["words"][n] = word_sprite(out, n)
            media["solved"][n] = solved_sprite(out, n)
    sc = Scene(f"The matching game of {host}: drag each picture onto the slot of its first letter.")
    root = sc.obj("Matching")
    sc.obj("Backdrop", parent=root, p=[0, 0, 5], components=[
        comp("SpriteRenderer", sprite=parts.meadow(out, f"Sprites/Minigames/Matching/Meadow_{host}", host, horizon=0.62,
                                               size=parts.WIDE_BACKDROP),
             sorting_order=-10)])
    sc.obj("Shelf", parent=root, p=[0, ITEM_Y - 0.1, 4], components=[
        comp("SpriteRenderer", sprite=media["shelf"], sorting_order=-9)])
    unsolved = [parts.letter_sprite(n) for n in names]
    solved = [media["solved"][n] for n in names]
    voices = [parts.letter_voice(n) for n in names]
    slots = []
    for k, x in enumerate(SLOT_X):
        s = sc.obj(f"Slot{k}", parent=root, p=[x, SLOT_Y, 0])
        bg = sc.add(s, comp("SpriteRenderer", sprite=media["slot"], color=list(COLOURS[k][:3]) + [0.8], sorting_order=0))
        pic = sc.obj("Letter", parent=s, s=[LETTER_SCALE, LETTER_SCALE, 1], components=[
            comp("SpriteRenderer", sprite=unsolved[k], sorting_order=1)])
        sc.add(s, comp("BoxCollider", size=[SLOT_PX / 100, SLOT_PX / 100], is_trigger=True))
        slots.append(ref(sc.add(s, comp(
            "Matching_Letter", backgroundSpriteRenderer=ref(bg), letterSpriteRenderer=ref(pic["components"][0]),
            unsolvedLetterSprites=unsolved, solvedLetterSprites=solved, letterCorrespondingAudio=voices,
            backgroundColors=[list(c) for c in COLOURS], lerpCurve=EASE, animationDuration=0.5,
            visibleScale=[1, 1], correspondingIndex=k))))
    for i, n in enumerate(names):
        sc.obj(f"Item{i}", parent=root, p=[ITEM_X[i], ITEM_Y, 0], tag="MatchingItem", components=[
            comp("SpriteRenderer", sprite=media["words"][n], sorting_order=10),
            comp("RigidBody", body_type="Kinematic"),
            comp("BoxCollider", size=[ITEM_PX / 100 * 0.9, ITEM_PX / 100 * 0.9]),
            comp("AudioSource", play_on_awake=False),
            comp("Matching_ItemController", itemIndex=i, onSelectScale=[1.15, 1.15], lerpCurve1=EASE,
                 lerpCurve2=LINEAR, pickUpSounds=[media["pick"]])])
    fx = sc.obj("Effects", parent=root)
    right = burst(sc, fx, "RightBurst", (1, 0.9, 0.3, 1), 4)
    wrong = burst(sc, fx, "WrongBurst", (0.5, 0.5, 0.55, 1))
    manager = sc.obj("GameManager", parent=root)
    sc.add(manager, comp("AudioSource", play_on_awake=False))
    sc.add(manager, comp("Matching_GameManager", levelsCount=3, letters=slots, particleOnCorrect=ref(right),
                         wrongParticle=ref(wrong), correspondingLetter=host, demoDrag=EASE,
                         generalTutorialAudio=media["general"], specificTutorialAudio=media["specific"],
                         wrongAnswerAudio=media["wrong"], levelPassAudio=media["pass"]))
    music(sc, root, media["music"])
    return sc


def build(out):
    media = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, media))
