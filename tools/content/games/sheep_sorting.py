"""The sheep sorting game (Prefabs/Minigames/SheepSorting/<letter>): three barns, the hosting
letter on one barn's sign and two other letters of its island on the others; sheep graze in front
and are dragged into the barn of the hosting letter.

The other two letters are the island's letters after the host, in island order (parts.other_letters). Barn doors and sheep
are vector timelines over drawn and emoji sprites, stepped by the game's frame-range player.
"""
import hashlib
import math

from .. import art, letters, sounds
from ..builder import Scene, asset, comp, ref
from . import parts
from .puzzle_parts import burst, curve, music, synth

NAME = "sheep_sorting"
GAME = "SheepSorting"
BASE = "Minigames/SheepSorting"
BARN_X = (-4.8, 0.0, 4.8)
# Low enough that the outer signs (their tops at 2.98) stay under the home button and the chest on
# every screen from 4:3 to 16:9, where those reach over them (down to 3.28 at 3:2).
BARN_Y = 0.25
LETTER_OFFSET = (0, 1.3)       # on a sign over the barn's gable
LETTER_SCALE = 0.55            # khaa 274 px -> 1.5 units (160 px)
REGION_Y, REGION_H = BARN_Y - 1.8, 2.2   # down to -2.65: clear of the grazing sheep's tops (-2.75)
GROUND_Y = -3.4
MAX_DRAG_Y = BARN_Y - 1.2      # a held sheep stays in front of the barns
# Inside a 4:3 screen and clear of its bottom buttons (1.7 units in from each side).
SPAWN_X = (-4.0, -1.35, 1.35, 4.0)
SHEEP_PX = 170
SHEEP_TO_SORT = 5
# Frame ranges of the timelines (inclusive).
DOOR = {"barnOpen": (1, 6), "barnOpenIdle": (6, 6), "barnClose": (7, 12), "barnCloseIdle": (1, 1)}
SHEEP = {"idleAnimation": (1, 12), "inAirAnimation": (13, 20), "eatingGrassAnimation": (21, 36),
         "enteringBarnAnimation": (37, 46)}
TUTORIAL = "ضَعِ الخَرُوفَ فِي الحَظِيرَةِ الَّتِي عَلَيْهَا حَرْفُ {name}"
with open(__file__, "rb") as _f:
    DRAWING = hashlib.sha256(_f.read()).hexdigest()[:16]


def sub(r):
    return {"startFrame": r[0], "endFrame": r[1]}


# ---- pictures ----

def draw_barn():
    Image, ImageDraw, _, _ = art._pil()
    w, h = 340, 300
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    red, white, roof = art.rgba("#C8423B"), (250, 246, 236, 255), art.rgba("#7A3B2E")
    body = art.rounded((300, 180), red, 12, highlight=False)
    img.alpha_composite(body, (20, 120))
    d = ImageDraw.Draw(img)
    d.polygon([(0, 130), (170, 8), (340, 130)], fill=roof)
    d.polygon([(26, 126), (170, 26), (314, 126)], fill=red)
    d.rectangle((20, 120, 320, 128), fill=white)
    d.rectangle((108, 168, 232, 300), fill=white)                    # door frame
    d.rectangle((116, 176, 224, 300), fill=(48, 32, 28, 255))        # the dark inside
    return art.soft_shadow(img, offset=(0, 5), blur=5)


def draw_door():
    Image, ImageDraw, _, _ = art._pil()
    w, h = 108, 124
    wood = art.rgba("#E0A458")
    img = art.rounded((w, h), wood, 6, highlight=False)
    d = ImageDraw.Draw(img)
    for x in (36, 72):
        d.line((x, 4, x, h - 4), fill=art.shade(wood, -0.3), width=3)
    d.line((6, 8, w - 6, h - 8), fill=(250, 246, 236, 255), width=8)
    d.line((6, h - 8, w - 6, 8), fill=(250, 246, 236, 255), width=8)
    return img


def draw_sign():
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", (300, 300), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((6, 6, 293, 293), 46, fill=art.rgba("#8A5A34"))
    d.rounded_rectangle((20, 20, 279, 279), 36, fill=(252, 249, 240, 255))
    return art.soft_shadow(img, offset=(0, 4), blur=4)


# ---- sounds ----

def bleat_wav():
    """A wavering "baa": a buzzy tone sliding down with a fast vibrato."""
    rate = sounds.RATE
    n = int(0.55 * rate)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / rate
        f = 330 - 60 * t + 18 * math.sin(2 * math.pi * 9 * t)
        phase += 2 * math.pi * f / rate
        env = min(1.0, t / 0.04) * max(0.0, 1 - t / 0.55) ** 0.6
        v = math.sin(phase) + 0.45 * math.sin(2 * phase) + 0.25 * math.sin(3 * phase)
        out.append(0.22 * env * v)
    return sounds.wav_bytes(out, rate), n / rate


def puff_wav():
    """A soft dust puff: a short burst of noise that fades."""
    rate = sounds.RATE
    n = int(0.35 * rate)
    seed = 12345
    out = []
    for i in range(n):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        t = i / rate
        out.append(0.3 * math.exp(-9 * t) * (seed / 0x7FFFFFFF * 2 - 1))
    return sounds.wav_bytes(out, rate), n / rate


# ---- timelines ----

def barn_timeline(out, door_sprite, barn_sprite):
    hinge_x, door_y, door_w = -0.54, -0.86, 1.08
    frames = []
    opening = [1.0, 0.8, 0.6, 0.4, 0.22, 0.1]
    for s in opening + list(reversed(opening)):
        frames.append([{"image": barn_sprite, "position": [0, 0], "rotation": 0, "scale": [1, 1], "alpha": 1},
                       {"image": door_sprite, "position": [round(hinge_x + door_w * s / 2, 4), door_y],
                        "rotation": 0, "scale": [s, 1], "alpha": 1}])
    out.json(f"Animations/{BASE}/Barn.vector.json", {"frame_count": len(frames), "size": [3.4, 3.0], "frames": frames})
    return asset(f"Animations/{BASE}/Barn")


def sheep_timeline(out, sprite):
    def draw(rot=0.0, dy=0.0, scale=1.0, alpha=1.0):
        return [{"image": sprite, "position": [0, round(dy, 4)], "rotation": round(rot, 3),
                 "scale": [round(scale, 4), round(scale, 4)], "alpha": round(alpha, 3)}]
    frames = []
    for k in range(12):   # idle: a gentle breath
        frames.append(draw(dy=0.04 * math.sin(2 * math.pi * k / 12)))
    for k in range(8):    # in the air: legs kicking, a wiggle
        frames.append(draw(rot=10 * math.sin(2 * math.pi * k / 8), dy=0.05))
    for k in range(16):   # grazing: the head dips twice
        frames.append(draw(rot=-14 * abs(math.sin(2 * math.pi * k / 16)), dy=-0.05))
    for k in range(10):   # into the barn: smaller and fainter
        frames.append(draw(scale=1 - 0.5 * k / 9, alpha=1 - 0.6 * k / 9))
    out.json(f"Animations/{BASE}/Sheep.vector.json", {"frame_count": len(frames), "size": [1.8, 1.6], "frames": frames})
    return asset(f"Animations/{BASE}/Sheep")


def letter_pop(out):
    keys = {"keys": [[0, 0, 0, 6], [0.25, 1.15, 0, 0], [0.4, 1.0, 0, 0]]}
    doc = {"length": 0.4, "loop": False, "events": [],
           "curves": [{"path": "", "property": "scale.x", "curve": dict(keys)},
                      {"path": "", "property": "scale.y", "curve": dict(keys)}]}
    out.json(f"Animations/{BASE}/LetterPop.anim.json", doc)
    return asset(f"Animations/{BASE}/LetterPop")


def shared(out):
    m = {
        "barn": art.picture(out, f"Sprites/{BASE}/Barn", "drawn", {"drawing": DRAWING}, draw_barn),
        "sign": art.picture(out, f"Sprites/{BASE}/Sign", "drawn", {"drawing": DRAWING}, draw_sign),
        "door": art.picture(out, f"Sprites/{BASE}/Door", "drawn", {"drawing": DRAWING}, draw_door),
        "sheep": parts.emoji_sprite(out, f"Sprites/{BASE}/Sheep", [0x1F411], SHEEP_PX),
        "bleat": synth(out, f"Audio/{BASE}/Baa", {"effect": "bleat", "drawing": DRAWING}, bleat_wav),
        "puff": synth(out, f"Audio/{BASE}/Puff", {"effect": "puff", "drawing": DRAWING}, puff_wav),
        "wrong": parts.effect(out, f"Audio/{BASE}/Wrong", [311, 262], 0.16),
        "music": parts.effect(out, f"Audio/{BASE}/Music", [330, 392, 440, 392, 330, 294, 330, 392, 262, 294, 330, 294],
                              0.38),
        "pop": letter_pop(out),
    }
    m["barn_clip"] = barn_timeline(out, m["door"]["asset"], m["barn"]["asset"])
    m["sheep_clip"] = sheep_timeline(out, m["sheep"]["asset"])
    m["sheep_prefab"] = sheep_prefab(out, m)
    return m


def sheep_prefab(out, m):
    sc = Scene("One sheep of the sorting game; the spawner places it on a spawn point.")
    s = sc.obj("Sheep", components=[
        comp("RigidBody", body_type="Kinematic", gravity_scale=2.5, freeze_rotation=True),
        comp("BoxCollider", size=[1.5, 1.3]),
        comp("AudioSource", play_on_awake=False),
        comp("SortingItem_Sheep", presetBarnPositions=[[x, REGION_Y + 0.2] for x in BARN_X], groundY=GROUND_Y,
             vanishCurve=curve((0, 1), (1, 0)), appearCurve=curve((0, 0), (0.7, 1.12), (0.9, 1.0), (1, 1.0)),
             centerCurve=curve((0, 0), (1, 1)), sheepSounds=[m["bleat"]], dustCloudSoundEffect=m["puff"],
             **{k: sub(v) for k, v in SHEEP.items()})])
    sc.obj("Body", parent=s, components=[
        comp("VectorAnimationPlayer", timeline=m["sheep_clip"], sorting_order=20),
        comp("Shared_AnimationPlayer", clip=sub(SHEEP["idleAnimation"]))])
    path = f"Prefabs/{BASE}/Sheep"
    out.json(path + ".prefab.json", sc)
    return asset(path)


def prefab(out, row, m):
    host = row["letter"]
    sc = Scene(f"The sheep sorting game of {host}: drag a sheep into the barn that shows the letter.")
    root = sc.obj("SheepSorting")
    sc.obj("Backdrop", parent=root, p=[0, 0, 5], components=[
        comp("SpriteRenderer", sprite=parts.meadow(out, f"Sprites/{BASE}/Meadow_{host}", host, horizon=0.42,
                                               size=parts.WIDE_BACKDROP),
             sorting_order=-10)])
    anchors, gafs = [], []
    for k, x in enumerate(BARN_X):
        a = sc.obj(f"Barn{k}", parent=root, p=[x, BARN_Y, 0])
        anchors.append(ref(a))
        g = sc.obj("Gaf", parent=a, components=[
            comp("VectorAnimationPlayer", timeline=m["barn_clip"], sorting_order=0),
            comp("Shared_AnimationPlayer", clip=sub(DOOR["barnCloseIdle"]))])
        gafs.append(ref(g))
        sc.obj(f"Region{k}", parent=root, p=[x, REGION_Y, 0], components=[
            comp("BoxCollider", size=[3.0, REGION_H], is_trigger=True), comp("Sorting_Region", index=k)])

    def letter(name):
        o = sc.obj("Letter", parent=root, p=[0, 0, 0], s=[LETTER_SCALE, LETTER_SCALE, 1], components=[
            comp("SpriteRenderer", sprite=parts.letter_sprite(name), sorting_order=5),
            comp("ClipAnimation", clips=[m["pop"]], play_automatically=False)])
        sc.obj("Sign", parent=o, components=[comp("SpriteRenderer", sprite=m["sign"], sorting_order=4)])
        return o
    right = letter(host)
    others = [letter(n) for n in parts.other_letters(host, 2)]
    spawns = [sc.obj(f"SpawnPoint{k}", parent=root, p=[x, GROUND_Y, 0]) for k, x in enumerate(SPAWN_X)]
    sc.obj("SheepSpawner", parent=root, components=[
        comp("Sorting_SheepSpawner", sheepPrefab=m["sheep_prefab"], spawnPositions=[ref(s) for s in spawns],
             RandomizeDirection=True)])
    fx = sc.obj("Effects", parent=root)
    cloud = burst(sc, fx, "DustCloud", (0.95, 0.92, 0.85, 1), 2.0)
    wrong = burst(sc, fx, "WrongBurst", (0.45, 0.45, 0.5, 1))
    mgr = sc.obj("GameManager", parent=root)
    sc.add(mgr, comp("AudioSource", play_on_awake=False))
    name = letters.BY_NAME[host]["arabic_name"]
    sc.add(mgr, comp(
        "Sorting_GameManager", correspondingLetter=host, sheepToSort=SHEEP_TO_SORT, correctLetter=ref(right),
        otherLetters=[ref(o) for o in others], barnLocationReferences=anchors, letterOffset=list(LETTER_OFFSET),
        barnGaf=gafs, maxDragY=curve((-10, MAX_DRAG_Y), (10, MAX_DRAG_Y)), demoDrag=curve((0, 0), (1, 1)),
        cloudParticleEffect=ref(cloud), wrongParticleEffect=ref(wrong), wrongSoundEffect=m["wrong"],
        letterSoundEffect=parts.letter_voice(host),
        tutorialAudio=parts.instruction(out, f"Audio/{BASE}/Tutorial_{host}", TUTORIAL.format(name=name)),
        **{k: sub(v) for k, v in DOOR.items()}))
    music(sc, root, m["music"])
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
