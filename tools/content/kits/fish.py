"""The fish family: the sample "Kit_Fish" and the letter game Prefabs/Minigames/Fish/<letter>.

Letters in bubbles drift across the sea from both sides; the child taps the bubble of the hosting
letter and the fish swims to it and eats it (it grows, the letter goes to the chest); a wrong
letter makes it shake its head. The right bubble shows the letter's isolated form, the wrong ones
three letters of a similar shape. The fish is a Noto Color Emoji picture animated by a vector
timeline with the sequences "FishSwim" (1-20), "Eat" (21-30), "Satisfied" (31-40) and "Reject"
(41-50).
"""
import math

from .. import art, sounds, speech
from ..builder import asset, comp, ref
from . import sample

NAME = "fish"
GAME = "Fish"
SLOT_LETTERS = ("noon",)
# Wrong letters that look like the right one (dots above or below the same bowl or tooth).
LOOKALIKE = {"noon": ("ba", "taa", "thaa")}
FISH = 0x1F41F
ANGER = 0x1F4A2
FISH_PX = 260
BUBBLE_PX = 190
FRAMES = 50
SEQUENCES = [{"name": "FishSwim", "first": 1, "last": 20}, {"name": "Eat", "first": 21, "last": 30},
             {"name": "Satisfied", "first": 31, "last": 40}, {"name": "Reject", "first": 41, "last": 50}]
# Spawn points: name, beyond the right edge, height (their x is set by the game at its first frame).
SPAWNS = (("SpawnLeft1", False, -0.2), ("SpawnLeft2", False, -0.8), ("SpawnRight1", True, -0.4),
          ("SpawnRight2", True, -0.6))
# The shortest time between two letters (the game draws the time once, up to 2 s longer): the game
# sends up to four wrong letters between two right ones, so that at 2 s a child could wait 20 s.
SPAWN_EVERY = 1.0
INSTRUCTION = "اضْغَطْ عَلَى فُقَّاعَةِ الحَرْفِ الصَّحِيحِ، فَتَأْكُلُهَا السَّمَكَةُ"


def media(out):
    m = {
        "Fish": sample.picture(out, "Sprites/Kits/Fish/Fish", f"emoji U+{FISH:X}", {"px": FISH_PX},
                               lambda: art.emoji([FISH], FISH_PX)),
        "Anger": sample.picture(out, "Sprites/Kits/Fish/Anger", f"emoji U+{ANGER:X}", {"px": 110},
                                lambda: art.emoji([ANGER], 110)),
        "Bubble": sample.picture(out, "Sprites/Kits/Fish/Bubble", "drawn", {"px": BUBBLE_PX}, bubble),
        "Backdrop": art.picture(out, "Sprites/Kits/Fish/Sea", "drawn", {"v": 2}, sea, ppu=54),
        "instruction": speech.line(out, "Audio/Kits/Fish/Instruction", INSTRUCTION),
        "eat": sounds.clip(out, "Audio/Kits/Fish/Gulp", [196, 262], 0.08),
        "swim": sounds.clip(out, "Audio/Kits/Fish/Swish", [1568, 1319, 1175], 0.05),
        "grow": sounds.clip(out, "Audio/Kits/Fish/Grow", [523, 784], 0.09),
        "shrink": sounds.clip(out, "Audio/Kits/Fish/Shrink", [392, 262], 0.09),
        "bubbles": sounds.clip(out, "Audio/Kits/Fish/Bubbles", [1760, 0, 2093, 0, 1976, 0, 0, 0], 0.12),
        "correct": sample.effect(out, "Audio/Kits/Correct"),
        "wrong": sample.effect(out, "Audio/Kits/Wrong"),
    }
    m["FishClip"] = timeline(out, m["Fish"])
    return m


def bubble():
    """A clear bubble: a pale blue disc with a bright rim and a highlight."""
    Image, ImageDraw, _, _ = art._pil()
    px = BUBBLE_PX
    img = Image.new("RGBA", (px, px), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((2, 2, px - 3, px - 3), fill=(225, 245, 255, 215), outline=(255, 255, 255, 255), width=7)
    d.ellipse((px // 5, px // 7, px // 2, px // 3), fill=(255, 255, 255, 170))
    return img


def sea():
    """Deep blue water, lighter at the top, over sand with a few weeds; as wide as a 21:9 view."""
    Image, ImageDraw, _, _ = art._pil()
    w = 1260
    img = art.gradient((w, 540), art.rgba("#5BC0EB"), art.rgba("#1D5F9E"))
    sand = art.gradient((w, 70), art.rgba("#F2D9A0"), art.rgba("#D9B46A"))
    img.alpha_composite(sand, (0, 470))
    d = ImageDraw.Draw(img)
    for x, h in ((210, 120), (290, 80), (970, 140), (1050, 90)):
        for k in range(3):
            d.ellipse((x + k * 10 - 12, 480 - h + k * 20, x + k * 10 + 12, 500), fill=art.rgba("#3FA34D"))
    return img


def timeline(out, picture):
    """Animations/Kits/FishGame/Eater: swim (a wiggle), eat (a gulp), satisfied (a happy hop), reject (a head shake)."""
    def draw(f):
        n = f + 1
        x, y, r, sx, sy = 0.0, 0.0, 0.0, 1.0, 1.0
        if n <= 20:
            r = 5 * math.sin(2 * math.pi * (n - 1) / 20)
        elif n <= 30:
            p = (n - 21) / 9
            sx = 1 + 0.18 * math.sin(math.pi * p)
            sy = 1 - 0.1 * math.sin(math.pi * p)
        elif n <= 40:
            p = (n - 31) / 9
            y = 0.35 * math.sin(math.pi * p)
            r = -12 * math.sin(math.pi * p)
        else:
            p = (n - 41) / 9
            x = 0.2 * math.sin(3 * math.pi * p)
            r = 10 * math.sin(3 * math.pi * p)
        return [{"image": picture["asset"], "position": [round(x, 3), round(y, 3)], "rotation": round(r, 2),
                 "scale": [round(sx, 4), round(sy, 4)], "alpha": 1}]
    path = "Animations/Kits/FishGame/Eater"
    out.json(path + ".vector.json", {"frame_count": FRAMES, "size": [2.8, 2.0], "sequences": SEQUENCES,
                                     "frames": [draw(f) for f in range(FRAMES)]})
    return asset(path)


def letter(sc, parent, name, glyph_letter, correct, m):
    """A letter template (inactive): a bubble with the letter's isolated form, bobbing on its float."""
    o = sc.obj(name, parent=parent, active=False)
    sc.add(o, comp("BoxCollider", size=[1.9, 1.9]))
    sc.add(o, comp("FishItem", isCorrect=correct, letterSfx=asset(f"Audio/Letters/{glyph_letter}")))
    f = sc.obj("Float", parent=o)
    sc.add(f, comp("CharacterFloating", amplitude=0.25, speed=1.5))
    sc.obj("Bubble", parent=f, components=[comp("SpriteRenderer", sprite=m["Bubble"], sorting_order=12)])
    sc.obj("Letter", parent=f, s=[0.55, 0.55, 1], components=[
        comp("SpriteRenderer", sprite=asset(f"Sprites/Letters/{glyph_letter}_isolated"), sorting_order=13)])
    return o


def game(out, sc, parent, host, m):
    """The fish game's objects under `parent`; returns the game's object."""
    sc.obj("Backdrop", parent=parent, p=[0, 0, 5], components=[
        comp("SpriteRenderer", sprite=m["Backdrop"], sorting_order=-10)])
    bubbles = sc.obj("Bubbles", parent=parent)
    bubble_sfx = sc.add(bubbles, comp("AudioSource", clip=m["bubbles"], loop=True, volume=0.2, play_on_awake=True))
    eater = sc.obj("Eater", parent=parent, p=[0, -0.5, 0], s=[0.8, 0.8, 1])
    sc.add(eater, comp("AudioSource", play_on_awake=False))
    art_obj = sc.obj("EaterArt", parent=eater)
    player = sc.add(art_obj, comp("VectorAnimationPlayer", timeline=m["FishClip"], sequence="FishSwim",
                                  sorting_order=10))
    gaf = sc.add(art_obj, comp("GafClip", movieClip=ref(player), clickable=False))
    sc.add(art_obj, comp("CharacterFloating", amplitude=0.12, speed=1.6))
    sc.obj("SwimAudio", parent=eater, components=[comp("AudioSource", play_on_awake=False, volume=0.5)])
    mouth = sc.obj("Mouth", parent=eater, p=[-1.0, 0.05, 0])
    wrong = sc.obj("WrongEffect", parent=eater, p=[0.3, 1.3, 0], active=False, components=[
        comp("SpriteRenderer", sprite=m["Anger"], sorting_order=14), comp("ParticleTimer", timer=1.0)])
    fish = sc.add(eater, comp("FishController", gafClip=ref(gaf), innerPivot=ref(mouth), eatingSfx=[m["eat"]],
                              swimSfx=[m["swim"]], scaleSfx=[m["grow"], m["shrink"]], wrongEffect=ref(wrong)))
    templates = sc.obj("Letters", parent=parent)
    letters = [letter(sc, templates, "LetterRight", host, True, m)]
    for k, other in enumerate(LOOKALIKE[host]):
        letters.append(letter(sc, templates, f"LetterWrong{k + 1}", other, False, m))
    points = []
    for name, right, y in SPAWNS:
        p = sc.obj(name, parent=parent, p=[0, y, 0])
        points.append(sc.add(p, comp("FishSpawnDirection", IsRight=right)))
    blast = sc.obj("BubbleBlast", parent=parent, active=False, components=[
        comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.9, start_speed=2.5, start_size=0.3,
             rate_over_time=50, start_color=[0.9, 0.97, 1, 0.9], gravity_modifier=-0.3, play_on_awake=True,
             sorting_order=15),
        comp("ParticleTimer", timer=2.0, destroyOnTimeOut=True)])
    g = sc.obj("FishGame", parent=parent)
    sc.add(g, comp("AudioSource", play_on_awake=False))
    sc.add(g, comp("FishGameController", letters=[ref(x) for x in letters], spawnPosition=[ref(p) for p in points],
                   bubbleBlast=ref(blast), feedbackSfx=[m["correct"], m["wrong"]], tutorial=m["instruction"],
                   loopingBubbleSfx=ref(bubble_sfx), fishController=ref(fish), instantiationSpeed=SPAWN_EVERY))
    return g


def slot_prefab(out, host, m):
    return sample.slot_prefab(out, GAME, host, f"The fish game of {host}: tap the bubbles of the letter and the fish eats them.",
                              lambda sc, root: game(out, sc, root, host, m))


def build(out):
    m = media(out)
    s = sample.Sample(out, "Kit_Fish", "Fish game", slot="Game1", letter="noon", bg=(0.36, 0.75, 0.92, 1))
    root = s.sc.obj("Game")
    game(out, s.sc, root, "noon", m)
    s.write(out)
    for host in SLOT_LETTERS:
        slot_prefab(out, host, m)
