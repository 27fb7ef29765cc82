"""The honey pancakes game (Prefabs/Minigames/HoneyPancakes/<letter>): a belt brings pancakes under
a honey spoon; the child holds the spoon, moves it and drips honey on the pancake of the letter,
which a hungry monster then eats.

The spoon is a picture on a world-space canvas whose press and release are bound to the manager's
StartMovingHoneySpoon and StopMovinghoney. Right pancakes show the hosting letter in its isolated,
initial and final forms; wrong ones three other letters of its island. Pancakes, spoon, honey and
the monster (the HUD's, in three moods) and drawn shapes stepped by vector timelines.
"""
import hashlib

from .. import art, letters
from ..builder import Scene, asset, comp, ref
from . import belt_parts, parts
from .belt_parts import anim, belt_stage, container_prefab, monster_clip, spoon_animator
from .puzzle_parts import music, tone

NAME = "honey_pancakes"
GAME = "HoneyPancakes"
BASE = "Minigames/HoneyPancakes"
BELT_Y = -2.6
PANCAKE_Y = BELT_Y + 0.55
SLOT_DX = 2.7
SPOON_Y = 1.4
MONSTER = (-7.5, -0.4)
# Two stages of 30 drops (three seconds of a held spoon): honey dripped on a pancake passing under
# the spoon seldom finishes it.
STAGES = 2
STAGE_DROPS = 30
PANCAKE_SCALE = 0.85            # the pancake pictures, 2 units across: a unit apart on the belt
LETTER_HEIGHT = 1.45            # the host's isolated form 1.45 units high: no letter under 90 px on 4:3
MONSTER_FRAMES = 160            # the manager reads its thresholds (26, 45, 108, 146) against this
TUTORIAL = "امْسِكِ المِلْعَقَةَ وَضَعِ العَسَلَ عَلَى فَطِيرَةِ حَرْفِ {name}"
with open(__file__, "rb") as _f:
    DRAWING = hashlib.sha256(_f.read()).hexdigest()[:16]


# ---- pictures ----

def draw_stage(k):
    """The pancake with honey poured on it: a golden glaze that grows with the stage."""
    def draw():
        Image, ImageDraw, _, _ = art._pil()
        img = art.emoji([0x1F95E], 240, shadow=False)
        layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        w, h = img.size
        r = 0.18 + 0.13 * k
        d.ellipse((w * (0.5 - r * 1.6), h * (0.22 - r * 0.3), w * (0.5 + r * 1.6), h * (0.22 + r * 0.9)),
                  fill=(255, 176, 20, 230))
        for i in range(k + 2):
            x = w * (0.3 + 0.4 * i / (k + 1))
            d.rounded_rectangle((x - 8, h * 0.25, x + 8, h * (0.45 + 0.1 * k)), 8, fill=(255, 176, 20, 230))
        return art.soft_shadow(Image.alpha_composite(img, layer), offset=(0, 4), blur=4)
    return draw


def draw_drop():
    return art.blob((36, 36), art.rgba("#FFB014"))


# ---- timelines and clips ----


def shared(out):
    m = {
        **belt_parts.belt_assets(out, BASE, DRAWING),
        "stages": [parts.drawn(out, f"Sprites/{BASE}/Stage{k}", {"stage": k, "drawing": DRAWING}, draw_stage(k))
                   for k in range(STAGES)],
        "pancake": parts.emoji_sprite(out, f"Sprites/{BASE}/Pancake", [0x1F95E], 240),
        "spoon": parts.emoji_sprite(out, f"Sprites/{BASE}/Spoon", [0x1F944], 200),
        "pot": parts.emoji_sprite(out, f"Sprites/{BASE}/HoneyPot", [0x1F36F], 150),
        "drop": parts.drawn(out, f"Sprites/{BASE}/Drop", {"drawing": DRAWING}, draw_drop),
        "splat": tone(out, f"Audio/{BASE}/Splat", 420, 180, 0.12, 0.3),
        "gulp": tone(out, f"Audio/{BASE}/Gulp", 220, 90, 0.3, 0.5),
        "slurp": tone(out, f"Audio/{BASE}/Slurp", 300, 900, 0.45, 0.35, wobble=60),
        "buzz": tone(out, f"Audio/{BASE}/Buzz", 150, 140, 0.5, 0.3, wobble=40),
        "music": parts.effect(out, f"Audio/{BASE}/Music", [392, 494, 587, 494, 440, 392, 349, 392, 440, 494, 392, 330],
                              0.36),
        "land": anim(out, "DropLand", 0.4, base=BASE, curves=[("scale.x", [[0, 1, 0, 0], [0.4, 1.8, 0, 0]]),
                                           ("scale.y", [[0, 1, 0, 0], [0.4, 0.5, 0, 0]])]),
        "squeeze": anim(out, "Squeeze", 0.12, base=BASE, curves=[("rotation.z", [[0, 0, 0, 0], [0.06, -12, 0, 0], [0.12, 0, 0, 0]])]),
    }
    m["accept"] = monster_clip(out, "MonsterAccept", m["yum"]["asset"], True, BASE, MONSTER_FRAMES)
    m["reject"] = monster_clip(out, "MonsterReject", m["no"]["asset"], False, BASE, MONSTER_FRAMES)
    m["animator"] = spoon_animator(out, m["squeeze"], BASE, "Spoon")
    m["drop_prefab"] = drop_prefab(out, m)
    m["container"] = container_prefab(out, BASE, "PancakesContainer", "pancakes", PANCAKE_Y, SLOT_DX)
    return m


def drop_prefab(out, m):
    sc = Scene("One honey drop: four particles the manager frees and pushes down.")
    d = sc.obj("HoneyDrop")
    for k, (dx, dy) in enumerate(((0, 0), (0.12, 0.1), (-0.12, 0.1), (0, 0.22))):
        sc.obj("HoneyParticle", parent=d, p=[dx, dy, 0], tag="honeyParticle", components=[
            comp("SpriteRenderer", sprite=m["drop"], sorting_order=15),
            comp("RigidBody", body_type="Dynamic", gravity_scale=1.5),
            comp("CircleCollider", radius=0.09),
            comp("ClipAnimation", clips=[m["land"]], play_automatically=False),
            # Honey that misses every pancake falls off the screen and is gone.
            comp("Shared_DestroyOutOfBounds", negativeY=-6.0, activeOnNegativeY=True)])
    path = f"Prefabs/{BASE}/HoneyDrop"
    out.json(path + ".prefab.json", sc)
    return asset(path)


def pancake_prefab(out, host, m):
    sc = Scene("One pancake with its letter; honey landing on it fills it stage by stage.")
    p = sc.obj("Pancake", components=[
        comp("RigidBody", body_type="Kinematic"), comp("BoxCollider", size=[1.8, 0.45], offset=[0, 0.05]),
        comp("AudioSource", play_on_awake=False)])
    k = [PANCAKE_SCALE, PANCAKE_SCALE, 1]
    base = sc.obj("Base", parent=p, s=k, components=[comp("SpriteRenderer", sprite=m["pancake"], sorting_order=10)])
    over = sc.obj("Honey", parent=p, s=k, components=[comp("SpriteRenderer", sprite=m["stages"][0],
                                                           color=[1, 1, 1, 0], sorting_order=11)])
    # Right pancakes take the letter's other forms and wrong ones other letters on this renderer: one
    # font size for all of them.
    f = parts.form_fit(out, host, "isolated", LETTER_HEIGHT, (1.9, 1.7))
    # In front of the falling honey (15): the stream does not hide the letter.
    letter = sc.obj("Letter", parent=p, p=[0, 1.45, 0], s=[f, f, 1], components=[
        comp("SpriteRenderer", sprite=parts.letter_sprite(host), sorting_order=16)])
    sc.add(p, comp("HoneyDecorate_Pancake", stageParticleCount=STAGE_DROPS, pancakeStagesSprite=m["stages"],
                   stagesSpriteRenderer=ref(base["components"][0]), fadeIntoSpriteRenderer=ref(over["components"][0]),
                   letterSprite=ref(letter["components"][0]), spritesToHide=[ref(base), ref(over), ref(letter)],
                   fluidSplatSfx=m["splat"], playEvery=1))
    path = f"Prefabs/{BASE}/Pancake_{host}"
    out.json(path + ".prefab.json", sc)
    return asset(path)


def prefab(out, row, m):
    host = row["letter"]
    sc = Scene(f"The honey pancakes game of {host}: drip honey on the pancake of the letter.")
    root = sc.obj("HoneyPancakes")
    rollers = belt_stage(sc, root, out, host, m, BASE, BELT_Y)
    # Behind the pancakes (10 to 12): the one it eats stays in front of it, its letter in view.
    _, acc, rej = belt_parts.monster(sc, root, m, MONSTER, "MonsterAccept", m["accept"])
    hive, pool = belt_parts.hive_and_pool(sc, root, MONSTER)
    sc.obj("HoneyPot", parent=root, p=[7.7, 1.9, 0], components=[comp("SpriteRenderer", sprite=m["pot"], sorting_order=3)])
    mgr = sc.obj("GameManager", parent=root)
    spoon = belt_parts.held_picture(sc, root, mgr, "SpoonCanvas", "Spoon", m["spoon"], m["animator"], SPOON_Y,
                                    "StartMovingHoneySpoon", "StopMovinghoney")
    belt = sc.obj("PancakeManager", parent=root)
    sc.add(belt, comp("AudioSource", play_on_awake=False))
    others = parts.other_letters(host, 3)
    sc.add(belt, comp(
        "HoneyDecorating_PancakeManager", pancakePrefab=pancake_prefab(out, host, m),
        **belt_parts.letter_sprites(host, others), conveyorRollersReference=[ref(r) for r in rollers],
        pancakesContainerPrefab=m["container"], monsterAcceptAnimation=ref(acc), monsterRejectAnimation=ref(rej),
        eatingGulpSfx=m["gulp"], tongueSlurpSfx=m["slurp"], buzzSoundSfx=m["buzz"]))
    sc.add(mgr, comp("AudioSource", play_on_awake=False))
    name = letters.BY_NAME[host]["arabic_name"]
    sc.add(mgr, comp(
        "HoneyDecorating_GameManager", honeySpoon=ref(spoon), honeyDropPrefab=m["drop_prefab"], liquidPool=ref(pool),
        honeyDropOffset=[0.35, -0.9], particleToHive=ref(hive),
        correctLetterSFX=parts.letter_voice(host), wrongSFX=m["wrong"],
        tutorialAudio=parts.instruction(out, f"Audio/{BASE}/Tutorial_{host}", TUTORIAL.format(name=name))))
    music(sc, root, m["music"])
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
