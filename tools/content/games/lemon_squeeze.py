"""The lemon squeeze game (Prefabs/Minigames/LemonSqueeze/<letter>): a belt brings cups under a
lemon; the child holds the lemon, moves it and squeezes juice into the cup of the letter, which a
thirsty monster then slurps empty.

The lemon is a picture on a world-space canvas whose press and release are bound to the manager's
StartMovingLemon and StopMovinglemon. A cup is a drawn glass with solid walls and a trigger over its
inside; its own sprite is its letter (right cups show the hosting letter's forms, wrong ones three
other letters of its island). Juice that misses every cup falls into the garbage zone under the
belt. The belt, rollers, monster and held picture are the belt games' shared parts (belt_parts).
"""
import hashlib

from ..builder import Scene, asset, comp, ref
from .. import letters
from . import belt_parts, parts
from .belt_parts import anim, belt_stage, container_prefab, monster_clip, spoon_animator
from .puzzle_parts import music, tone

NAME = "lemon_squeeze"
GAME = "LemonSqueeze"
BASE = "Minigames/LemonSqueeze"
BELT_Y = -3.0
CUP_Y = BELT_Y + 1.45           # the cup's centre stands on the belt
SLOT_DX = 2.9
CUP_W, CUP_H = 2.3, 2.6
LEMON_Y = 1.4                   # under the top of a 21:9 screen (honey_pancakes: the camera)
MONSTER = (-7.5, -0.4)
MONSTER_FRAMES = 90             # 3 s: the slurp starts at frames 25..29, the wrong sound after 42
TUTORIAL = "امْسِكِ اللَّيْمُونَةَ وَاعْصِرْهَا فِي كَأْسِ حَرْفِ {name}"
with open(__file__, "rb") as _f:
    DRAWING = hashlib.sha256(_f.read()).hexdigest()[:16]


def draw_glass():
    """A clear glass, a little wider at the top, with a white rim and a shine."""
    from .. import art
    Image, ImageDraw, _, _ = art._pil()
    w, h = int(CUP_W * 100), int(CUP_H * 100)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.polygon([(4, 6), (w - 4, 6), (w - 22, h - 6), (22, h - 6)], fill=(214, 240, 255, 150),
              outline=(120, 170, 210, 255), width=8)
    d.rounded_rectangle((0, 0, w, 16), 8, fill=(250, 252, 255, 255), outline=(120, 170, 210, 255), width=4)
    d.line((30, 30, 44, h - 40), fill=(255, 255, 255, 200), width=10)
    return img


def draw_drop():
    from .. import art
    return art.blob((28, 28), art.rgba("#FFD21F"))


def draw_splash():
    from .. import art
    return art.blob((30, 18), art.rgba("#FFE066"))


def shared(out):
    m = {
        **belt_parts.belt_assets(out, BASE, DRAWING),
        "glass": parts.drawn(out, f"Sprites/{BASE}/Glass", {"drawing": DRAWING}, draw_glass),
        "lemon": parts.emoji_sprite(out, f"Sprites/{BASE}/Lemon", [0x1F34B], 220),
        "drop": parts.drawn(out, f"Sprites/{BASE}/Drop", {"drawing": DRAWING}, draw_drop),
        "drip": tone(out, f"Audio/{BASE}/Drip", 700, 1100, 0.08, 0.25),
        "slurp": tone(out, f"Audio/{BASE}/Slurp", 300, 900, 1.2, 0.35, wobble=60),
        "music": parts.effect(out, f"Audio/{BASE}/Music", [440, 523, 659, 523, 587, 494, 440, 392, 440, 523, 494, 440],
                              0.34),
        "splash": anim(out, "Splash", 0.4, base=BASE, curves=[("scale.x", [[0, 1, 0, 0], [0.4, 2.0, 0, 0]]),
                                           ("scale.y", [[0, 1, 0, 0], [0.4, 0.4, 0, 0]])]),
        "squeeze": anim(out, "Squeeze", 0.12, base=BASE, curves=[("scale.x", [[0, 1, 0, 0], [0.06, 1.15, 0, 0], [0.12, 1, 0, 0]]),
                                              ("scale.y", [[0, 1, 0, 0], [0.06, 0.85, 0, 0], [0.12, 1, 0, 0]])]),
    }
    m["slurp_clip"] = monster_clip(out, "MonsterSlurp", m["yum"]["asset"], True, base=BASE, frames=MONSTER_FRAMES)
    m["reject"] = monster_clip(out, "MonsterReject", m["no"]["asset"], False, base=BASE, frames=MONSTER_FRAMES)
    m["animator"] = spoon_animator(out, m["squeeze"], base=BASE, name="Lemon")
    m["drop_prefab"] = drop_prefab(out, m)
    m["container"] = container_prefab(out, base=BASE, name="Batch", items="cups", y=CUP_Y, dx=SLOT_DX)
    return m


def drop_prefab(out, m):
    sc = Scene("One squeeze of juice: five particles the manager frees and pushes down.")
    d = sc.obj("LemonDrop")
    for dx, dy in ((0, 0), (0.13, 0.08), (-0.13, 0.08), (0.07, 0.2), (-0.07, 0.2)):
        sc.obj("LemonParticle", parent=d, p=[dx, dy, 0], tag="lemonParticle", components=[
            comp("SpriteRenderer", sprite=m["drop"], sorting_order=15),
            comp("RigidBody", body_type="Dynamic", gravity_scale=1.5),
            comp("CircleCollider", radius=0.07, material={"density": 1, "friction": 0.1, "bounciness": 0}),
            comp("ClipAnimation", clips=[m["splash"]], play_automatically=False)])
    path = f"Prefabs/{BASE}/LemonDrop"
    out.json(path + ".prefab.json", sc)
    return asset(path)


def cup_prefab(out, host, m):
    sc = Scene("One cup with its letter: solid glass walls, a trigger counting the juice inside, and "
               "the emptying zone the monster turns on while it slurps.")
    hw, hh = CUP_W / 2, CUP_H / 2
    inside = [CUP_W - 0.6, CUP_H - 0.5]
    cup = sc.obj("Cup", components=[
        comp("SpriteRenderer", sprite=parts.letter_sprite(host), sorting_order=17),
        comp("AudioSource", play_on_awake=False),
        comp("RigidBody", body_type="Kinematic"),
        # Thick walls: the belt moves the cup, and moving bodies get no sweep against fast drops.
        comp("BoxCollider", size=[CUP_W - 0.3, 0.5], offset=[0, -hh + 0.25]),
        comp("BoxCollider", size=[0.3, CUP_H], offset=[-hw + 0.15, 0]),
        comp("BoxCollider", size=[0.3, CUP_H], offset=[hw - 0.15, 0]),
        comp("BoxCollider", size=inside, offset=[0, 0.25], is_trigger=True)])
    sc.obj("Glass", parent=cup, components=[comp("SpriteRenderer", sprite=m["glass"], sorting_order=9)])
    zone = sc.obj("EmptyingZone", parent=cup, active=False, components=[
        comp("BoxCollider", size=inside, offset=[0, 0.25], is_trigger=True)])
    deleter = sc.add(zone, comp("LamSqueeze_DeleteInsideCollider"))
    sc.add(cup, comp("LamSqueeze_Cup", maxFillCount=85, particleDeleter=ref(deleter), fluidDropSound=m["drip"]))
    path = f"Prefabs/{BASE}/Cup_{host}"
    out.json(path + ".prefab.json", sc)
    return asset(path)


def prefab(out, row, m):
    host = row["letter"]
    sc = Scene(f"The lemon squeeze game of {host}: squeeze juice into the cup of the letter.")
    root = sc.obj("LemonSqueeze")
    rollers = belt_stage(sc, root, out, host, m, BASE, BELT_Y)
    sc.obj("Garbage", parent=root, p=[0, BELT_Y - 1.2, 0], components=[
        comp("BoxCollider", size=[40, 0.6], is_trigger=True), comp("LamSqueeze_GarbageHandler")])
    # Behind the cups (glass 9, letter 17): the cup it slurps stays in front of it, its letter in view.
    slurp, acc, rej = belt_parts.monster(sc, root, m, MONSTER, "MonsterSlurp", m["slurp_clip"])
    slurp_audio = sc.add(slurp, comp("AudioSource", clip=m["slurp"], play_on_awake=False))
    hive, pool = belt_parts.hive_and_pool(sc, root, MONSTER)
    mgr = sc.obj("GameManager", parent=root)
    lemon = belt_parts.held_picture(sc, root, mgr, "LemonCanvas", "Lemon", m["lemon"], m["animator"], LEMON_Y,
                                    "StartMovingLemon", "StopMovinglemon")
    belt = sc.obj("Conveyor", parent=root)
    others = parts.other_letters(host, 3)
    sc.add(belt, comp(
        "LamSqueeze_CupsManager", cupPrefab=cup_prefab(out, host, m),
        **belt_parts.letter_sprites(host, others), conveyorRollersReference=[ref(r) for r in rollers],
        cupsContainerPrefab=m["container"], monsterSlurpAnimation=ref(acc), monsterRejectAnimation=ref(rej),
        slurpAudioSource=ref(slurp_audio)))
    sc.add(mgr, comp("AudioSource", play_on_awake=False))
    name = letters.BY_NAME[host]["arabic_name"]
    sc.add(mgr, comp(
        "LamSqueeze_GameManager", lemon=ref(lemon), lemonDropPrefab=m["drop_prefab"], liquidPool=ref(pool),
        lemonDropOffset=[-0.2, -0.9], particleToHive=ref(hive),
        correctLetterSFX=parts.letter_voice(host), wrongSFX=m["wrong"],
        tutorialAudio=parts.instruction(out, f"Audio/{BASE}/Tutorial_{host}", TUTORIAL.format(name=name))))
    music(sc, root, m["music"])
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
