"""The memory sequence game: the sample "Kit_Memory" (four stages: falcons, butterflies on flowers,
chickens and honey jars with a shared spoon) and the letter game Prefabs/Minigames/Memory/<letter>.

Each item stands on a white card showing a form of the letter; a reveal makes the animal hop up
with a golden glow behind it and says the letter; the child taps the animals in the order shown.
The animals are Noto Color Emoji pictures animated by vector timelines: frames 1-30 a gentle idle
bob, frames 31-50 the rise (growing, wings or body swaying); a reveal scrubs 31..50 in 0.4 s while
the picture hops up, a hide the same range reversed while it settles (0.4 s each, inside the game's
0.5 s pauses). The jars ring a note of their own when the spoon dips in.
"""
import math

from .. import art, sounds, speech
from ..builder import asset, call, comp, ref
from . import sample

NAME = "memory"
GAME = "Memory"
SLOT_LETTERS = ("sadd",)
FRAMES = 50
IDLE = (1, 30)
RISE = (31, 50)
STAGE_X = (-4.6, 0.0, 4.6)  # the cards (3 wide) wholly inside a 4:3 view (13.3 wide)
STAGE_Y = -1.3
START_Y = -18.0
CARD_PX = (300, 230)
GLOW_PX = 330
ANIMAL_PX = 210
# The three forms each stage shows, left to right.
FORMS = ("isolated", "initial", "final")
EASE = {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]], "pre": "clamp", "post": "clamp"}
LINEAR = {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]], "pre": "clamp", "post": "clamp"}
LOOP = {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]], "pre": "loop", "post": "loop"}
INSTRUCTION = "انْظُرْ جَيِّدًا، ثُمَّ اضْغَطْ عَلَى الحَيَوَانَاتِ بِنَفْسِ التَّرْتِيبِ"
# Emoji code points.
EMOJI = {"Falcon": 0x1F985, "Butterfly": 0x1F98B, "Flower": 0x1F337, "Chicken": 0x1F414, "HoneyJar": 0x1F36F,
         "Spoon": 0x1F944}
# The notes of the three jars (Hz).
JAR_NOTES = ((523, 659), (587, 784), (659, 988))


def media(out):
    m = {}
    for key, cp in EMOJI.items():
        px = 150 if key in ("Flower", "Spoon") else ANIMAL_PX
        m[key] = sample.picture(out, f"Sprites/Kits/Memory/{key}", f"emoji U+{cp:X}", {"px": px},
                                lambda cp=cp, px=px: art.emoji([cp], px))
    m["Card"] = sample.picture(out, "Sprites/Kits/Memory/Card", "drawn", {"px": CARD_PX},
                               lambda: art.soft_shadow(art.rounded(CARD_PX, (255, 255, 255, 255), 40)))
    m["Glow"] = sample.picture(out, "Sprites/Kits/Memory/Glow", "drawn", {"px": GLOW_PX}, glow)
    m["Backdrop"] = art.picture(out, "Sprites/Kits/Memory/Backdrop", "drawn", {"v": 2}, backdrop, ppu=54)
    for key in ("Falcon", "Butterfly", "Chicken"):
        m[key + "Clip"] = timeline(out, key, m[key])
    m["SpoonDip"] = "Animations/Kits/Memory/SpoonDip"
    out.json(m["SpoonDip"] + ".anim.json", {"length": 0.3, "loop": False, "curves": [
        {"path": "", "property": "rotation.z", "curve": {"keys": [[0, 0], [0.15, -28], [0.3, 0]]}}]})
    m["instruction"] = speech.line(out, "Audio/Kits/Memory/Instruction", INSTRUCTION)
    m["wing"] = sounds.clip(out, "Audio/Kits/Memory/Wings", [1319, 1175, 1319, 1175], 0.05)
    m["clucks"] = [sounds.clip(out, "Audio/Kits/Memory/Cluck1", [392, 330], 0.07),
                   sounds.clip(out, "Audio/Kits/Memory/Cluck2", [440, 349, 440], 0.06)]
    m["notes"] = [sounds.clip(out, f"Audio/Kits/Memory/Jar{i + 1}", list(n), 0.12) for i, n in enumerate(JAR_NOTES)]
    m["correct"] = sample.effect(out, "Audio/Kits/Correct")
    m["wrong"] = sample.effect(out, "Audio/Kits/Wrong")
    return m


def glow():
    """A soft golden halo, brightest in the middle."""
    Image, ImageDraw, ImageFilter, _ = art._pil()
    img = Image.new("RGBA", (GLOW_PX, GLOW_PX), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for k in range(12):
        r = GLOW_PX // 2 - 8 - k * 11
        a = 40 + k * 16
        d.ellipse((GLOW_PX // 2 - r, GLOW_PX // 2 - r, GLOW_PX // 2 + r, GLOW_PX // 2 + r), fill=(255, 214, 64, min(a, 230)))
    return img.filter(ImageFilter.GaussianBlur(8))


def backdrop():
    """A meadow under a pale sky with a soft hill line, as wide as a 21:9 view (23.3 units)."""
    Image, ImageDraw, _, _ = art._pil()
    w = 1260
    img = art.gradient((w, 540), art.rgba("#A8DDF7"), art.rgba("#EAF8FF"))
    hill = Image.new("RGBA", (w, 540), (0, 0, 0, 0))
    ImageDraw.Draw(hill).ellipse((-200, 300, w + 200, 900), fill=art.rgba("#8ED06F"))
    img.alpha_composite(hill)
    grass = art.gradient((w, 150), art.rgba("#79C25A"), art.rgba("#58A043"))
    img.alpha_composite(grass, (0, 390))
    return img


def timeline(out, key, picture):
    """Animations/Kits/Memory/<key>: the idle bob (1-30) and the rise (31-50) of one animal picture."""
    def draw(f):
        n = f + 1
        if n <= IDLE[1]:
            phase = 2 * math.pi * (n - 1) / IDLE[1]
            y, s, r = 0.05 * math.sin(phase), 1 + 0.02 * math.sin(phase), 0.0
        else:
            p = (n - RISE[0]) / (RISE[1] - RISE[0])
            y, s, r = 0.15 * p, 1 + 0.25 * p, 9 * math.sin(4 * math.pi * p)
        return [{"image": picture["asset"], "position": [0, round(y, 3)], "rotation": round(r, 2),
                 "scale": [round(s, 4), round(s, 4)], "alpha": 1}]
    path = f"Animations/Kits/Memory/{key}"
    out.json(path + ".vector.json", {"frame_count": FRAMES, "size": [2.4, 2.4], "frames": [draw(f) for f in range(FRAMES)]})
    return asset(path)


def sub_clip(end_y, reversed_=False, frames=RISE, duration=0.4, curve=EASE):
    return {"startFrame": frames[0], "endFrame": frames[1], "endPosition": [0, end_y], "movementCurve": curve,
            "duration": duration, "reversed": reversed_}


IDLE_CLIP = {"startFrame": IDLE[0], "endFrame": IDLE[1], "endPosition": [0, 0], "movementCurve": LOOP, "duration": 1.6,
             "reversed": False}


def item(sc, parent, name, letter, form, m, x):
    """One memory item below the screen: its card with the letter, its glow, its tap and its source.
    Returns the item's object and its glow."""
    o = sc.obj(name, parent=parent, p=[x, START_Y, 0])
    glow_obj = sc.obj("Glow", parent=o, p=[0, 1.6, 0])
    glow_sprite = sc.add(glow_obj, comp("SpriteRenderer", sprite=m["Glow"], color=[1, 1, 1, 0], sorting_order=1))
    card = sc.obj("Card", parent=o, p=[0, -0.75, 0], components=[
        comp("SpriteRenderer", sprite=m["Card"], sorting_order=2)])
    sc.obj("Letter", parent=card, s=[0.62, 0.62, 1], components=[
        comp("SpriteRenderer", sprite=asset(f"Sprites/Letters/{letter}_{form}"), sorting_order=3)])
    sc.add(o, comp("BoxCollider", size=[3.2, 4.4], offset=[0, 0.55]))
    sc.add(o, comp("AudioSource", play_on_awake=False))
    sc.add(o, comp("Shared_MemorySequenceItem"))
    glow = sc.add(o, comp("Shared_OutlineGlow", glowSprite=ref(glow_sprite)))
    return o, glow


def animal(sc, o, clip, rest_y):
    art_obj = sc.obj("Art", parent=o, p=[0, rest_y, 0])
    return sc.add(art_obj, comp("VectorAnimationPlayer", timeline=clip, play_automatically=False, sorting_order=5))


def falcon(sc, parent, name, letter, form, m, x, start):
    o, _ = item(sc, parent, name, letter, form, m, x)
    player = animal(sc, o, m["FalconClip"], 1.2)
    c = sc.add(o, comp("FalconMemoryController", falconReference=ref(player), revealClip=sub_clip(2.0),
                       hideClip=sub_clip(1.2, True), idleClip=IDLE_CLIP,
                       correspondingLetterSound=asset(f"Audio/Letters/{letter}"), animationStartTime=start))
    return o, [call(c, "PlayRevealAnimation")], [call(c, "PlayHideAnimation")]


def butterfly(sc, parent, name, letter, form, m, x, start):
    o, _ = item(sc, parent, name, letter, form, m, x)
    flower = sc.obj("Flower", parent=o, p=[0, 0.75, 0], s=[1, 0.8, 1], components=[
        comp("SpriteRenderer", sprite=m["Flower"], sorting_order=4)])
    player = animal(sc, o, m["ButterflyClip"], 1.75)
    c = sc.add(o, comp("ButterflyMemoryController", butterflyReference=ref(player), flowerReference=ref(flower),
                       scaleYOnAction=0.8, rotationOnAction=10, wingFlagSfx=m["wing"], revealClip=sub_clip(2.6),
                       hideClip=sub_clip(1.75, True), idleClip=IDLE_CLIP,
                       correspondingLetterSound=asset(f"Audio/Letters/{letter}"), animationStartTime=start))
    return o, [call(c, "PlayRevealAnimation")], [call(c, "PlayHideAnimation")]


def chicken(sc, parent, name, letter, form, m, x, start):
    o, _ = item(sc, parent, name, letter, form, m, x)
    player = animal(sc, o, m["ChickenClip"], 1.1)
    c = sc.add(o, comp("ChickenMemoryController", chickenReference=ref(player), chickenSounds=m["clucks"],
                       standClip=sub_clip(1.9), sitClip=sub_clip(1.1, True), idleClip=IDLE_CLIP,
                       correspondingLetterSound=asset(f"Audio/Letters/{letter}"), animationStartTime=start))
    return o, [call(c, "PlayStandUpAnimation")], [call(c, "PlaySitDownAnimation")]


def jar(sc, parent, name, letter, form, m, x, note):
    """A honey jar has no animator to light its glow: its reveal lights it and its hide puts it out, so
    the jar the spoon rings glows as a revealed animal does."""
    o, glow = item(sc, parent, name, letter, form, m, x)
    sc.obj("Art", parent=o, p=[0, 1.0, 0], components=[comp("SpriteRenderer", sprite=m["HoneyJar"], sorting_order=5)])
    c = sc.add(o, comp("HoneyJarMemoryController", honeyPosition=[0.35, 2.1], noteSFX=note,
                       correspondingLetterSound=asset(f"Audio/Letters/{letter}")))
    return o, [call(c, "PlayAction"), call(glow, "EnableEffect")], [call(c, "ResetHoneySpoon"), call(glow, "DisableEffect")]


def game(out, sc, parent, letter, m):
    """The memory game's objects under `parent`: the backdrop, four stages of three items, the spoon,
    the wrong-answer effect and the manager. Returns the manager's object."""
    sc.obj("Backdrop", parent=parent, p=[0, 0, 5], components=[
        comp("SpriteRenderer", sprite=m["Backdrop"], sorting_order=-10)])
    pool, stages = [], []
    makers = (("Falcon", falcon), ("Butterfly", butterfly), ("Chicken", chicken))
    for kind, make in makers:
        stage = []
        for k in range(3):
            o, reveal, hide = make(sc, parent, f"{kind}{k + 1}", letter, FORMS[k], m, STAGE_X[k], 0.3 * k)
            stage.append({"availableitemIndex": len(pool), "position": [STAGE_X[k], STAGE_Y]})
            pool.append({"transformReference": ref(o), "revealAction": reveal, "hideAction": hide})
        stages.append({"continueOnPreviousRound": False, "selectedItems": stage})
    stage = []
    for k in range(3):
        o, reveal, hide = jar(sc, parent, f"HoneyJar{k + 1}", letter, FORMS[k], m, STAGE_X[k], m["notes"][k])
        stage.append({"availableitemIndex": len(pool), "position": [STAGE_X[k], STAGE_Y]})
        pool.append({"transformReference": ref(o), "revealAction": reveal, "hideAction": hide})
    stages.append({"continueOnPreviousRound": False, "selectedItems": stage})
    spoon = sc.obj("HoneySpoon", parent=parent, p=[0, 7.5, 0])
    sc.add(spoon, comp("SpriteRenderer", sprite=m["Spoon"], sorting_order=8))
    dip = sc.add(spoon, comp("ClipAnimation", clips=[asset(m["SpoonDip"])], play_automatically=False))
    sc.add(spoon, comp("HoneySpoonMemoryController", animatedSpoon=ref(dip)))
    fx = sc.obj("WrongPuff", parent=parent, active=False, components=[
        comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.8, start_speed=3, start_size=0.5,
             rate_over_time=60, start_color=[0.55, 0.55, 0.6, 1], play_on_awake=False, sorting_order=30)])
    manager = sc.obj("MemoryManager", parent=parent)
    sc.add(manager, comp("AudioSource", play_on_awake=False))
    sc.add(manager, comp("Shared_MemorySequenceManager", gameCorrespondingLetter=letter, sequenceLength=2,
                         memorySequenceRounds=stages, memorySequenceAvailableItems=pool, movementCurve=EASE,
                         particleOffset=[0, 1.2], roundSuccessSound=m["correct"], wrongSequenceSound=m["wrong"],
                         tutorialAudio=m["instruction"], wrongParticleEffect=ref(fx), useRandomPairs=True,
                         pairs=[{"firstPairIndex": 0, "secondPairIndex": 1}]))
    return manager


def slot_prefab(out, letter, m):
    return sample.slot_prefab(out, GAME, letter, f"The memory sequence game of {letter}: repeat the order in which the animals hop.",
                              lambda sc, root: game(out, sc, root, letter, m))


def build(out):
    m = media(out)
    s = sample.Sample(out, "Kit_Memory", "Memory sequence", slot="Game2", letter="sadd")
    root = s.sc.obj("Game")
    game(out, s.sc, root, "sadd", m)
    s.write(out)
    for letter in SLOT_LETTERS:
        slot_prefab(out, letter, m)
