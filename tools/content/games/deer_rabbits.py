"""The deer and rabbits game (Prefabs/Minigames/DeerRabbits/<letter>): deer run and rabbits hop
across the island's meadow from left to right, each carrying a letter on a white sign over its
back. The child taps the animals that carry the hosting letter; a tapped animal vanishes.

World units: the view is 10 high, 13.3 (4:3) to 23.3 (21:9) wide. Animals come out of the herd
point past the left edge of the widest screen, run along the ground line and leave past the right
edge: deer at their run target, rabbits 5 units before theirs. Right of the middle, at JUMP_X,
each deer meets a jump marker and leaps once (it runs at 8 or more after it, so the marker keeps
the slow stretch long); the jump's wave starts at the phase that lifts it off the ground line and
sets it back down on it.

Pace: a deer runs at 3 to 6 units a second (Runspeed 3) and a rabbit hops at 8 a second, so an
animal's letter is wholly on a 4:3 screen about 2 s after it sets out. The spawner starts 2.7 s in
on a first visit; its period, 2.73 to 3.12 s, brings its first animal at once then. A deer with the
hosting letter already runs on the meadow when the screen opens.

The spawner's list: a deer with the hosting letter first (it comes 57 % of the time), then among
the rest two rabbits and a deer with it and two animals with two other letters of the island: a
spawn carries the letter 5 times in 6, so three wrong animals in a row, which left the meadow
without the letter for 12 s and more, come once in about 200 spawns; a child still sees a wrong
letter about every sixth animal. Each animal's first vector animation is its shadow,
the second its poses. Everything sorts below the HUD's order 10; a right animal's star bursts
behind the animals, so it never hides the next one's letter.
"""
import math

from .. import letters
from ..builder import Scene, asset, call, comp, ref
from . import cow_mouths, parts

NAME = "deer_rabbits"
GAME = "DeerRabbits"
BASE = f"Minigames/{GAME}"
GROUND = -1.6          # where the animals' centres run
SHADOW_Y = -1.0        # the shadow under an animal, and its local y under the herd point
HERD = (-12.0, GROUND - SHADOW_Y)
RUN_TARGET = (12.0, GROUND)
RABBIT_TARGET = (14.0, GROUND)
# The deer's jump wave (1.4 sin(timer) - offsetY over the 0.5 s of a jump, 4.5 rad at the default
# jumpFreq) runs from -0.68 to 3.82 rad: it starts and ends on the ground line.
JUMP_PHASE = -0.68
DEER_OFFSET_Y = -(GROUND - 1.4 * math.sin(JUMP_PHASE))
# A rabbit lands at Timer2 5.1: 1.4 sin(5.1) / 1.2 - offsetY on the ground line.
RABBIT_OFFSET_Y = -(GROUND - 1.4 * math.sin(5.1) / 1.2)
RABBIT_SPEED = 8.0     # it advances only while hopping
DEER_RUN_SPEED = 3.0   # the least of a deer's drawn speeds
JUMP_X = 2.0
FIRST_DEER_X = -4.5    # its letter wholly on a 4:3 screen
# The spawner's period in units of 1.3 s: its least, 2.73 s, is past the first visit's 2.7 s delay.
RATES = (2.1, 2.4)
# The rabbit plays its hop and landing sounds whenever its source is silent: each lasts about as
# long as its phase, so one plays per hop and one per pause.
ANIMAL_PX = {"Deer": 300, "Rabbit": 230}
EMOJI = {"Deer": 0x1F98C, "Rabbit": 0x1F407}
SIGN_Y = {"Deer": 2.4, "Rabbit": 1.9}
BOX = {"Deer": ([3.0, 4.8], [-0.1, 0.9]), "Rabbit": ([2.6, 4.2], [-0.1, 0.7])}
# Every letter on its sign at the font size that makes it 1.05 units high (113 px at 1080), unless
# it would leave LETTER_BOX.
LETTER_HEIGHT = 1.05
LETTER_BOX = (1.35, 1.3)
SIGN_PX = 170
INSTRUCTION = "اُنْقُرْ عَلَى الحَيَوَانِ الَّذِي يَحْمِلُ {name}"


def _sign():
    Image, ImageDraw, _, _ = parts.art._pil()
    img = Image.new("RGBA", (SIGN_PX, SIGN_PX), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((4, 4, SIGN_PX - 5, SIGN_PX - 5), fill=(255, 255, 255, 255), outline=(120, 80, 40, 255), width=7)
    return parts.art.soft_shadow(img, offset=(0, 4), blur=4)


def deer_clip(out, pic):
    p = parts.pose
    gallop = [p(dy=0.12 * abs(math.sin(k * math.pi / 6)), rot=4 * math.sin(k * math.pi / 6)) for k in range(12)]
    sequences = [
        ("RunAnimation", gallop),
        ("JumpAnimation", [p(rot=10 - 4 * k, sx=1.04) for k in range(6)]),
        ("WalkAnimation", [p(dy=0.04 * abs(math.sin(k * math.pi / 4))) for k in range(8)]),
    ]
    return parts.pose_clip(out, f"Animations/{BASE}/Deer", pic["asset"], sequences, size=(3, 3))


def rabbit_clip(out, pic):
    p = parts.pose
    sequences = [
        ("RunAnimation", parts.bob(8, height=0.05)),
        ("Hop", [p(sx=0.94 + 0.02 * k, sy=1.1 - 0.02 * k, rot=6 - 2 * k) for k in range(6)]),
        ("JumpDownIdle", [p(sx=1.08, sy=0.9)] * 2 + [p(sx=1.02, sy=0.97)] * 2 + [p()] * 4),
        ("JumpAnimation", [p(rot=8 - 3 * k) for k in range(6)]),
        ("WalkAnimation", [p(dy=0.03 * abs(math.sin(k * math.pi / 4))) for k in range(8)]),
    ]
    return parts.pose_clip(out, f"Animations/{BASE}/Rabbit", pic["asset"], sequences, size=(2.3, 2.3))


# The bursts of a right animal sort between the shadows and the bodies: the next animal runs over
# them, its letter in view.
BURST_ORDER = 2


def sparkle(out):
    """The golden burst where a right animal was; it removes itself."""
    path = f"Prefabs/{BASE}/Sparkle"
    if path + ".prefab.json" not in out.files:
        sc = Scene("The golden burst of a right animal; it removes itself.")
        sc.obj("Sparkle", components=[
            comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.8, start_speed=3.5, start_size=0.35,
                 rate_over_time=90, start_color=[1, 0.85, 0.2, 1], play_on_awake=True, sorting_order=BURST_ORDER),
            comp("ParticleTimer", timer=1.5, destroyOnTimeOut=True)])
        out.json(path + ".prefab.json", sc)
    return asset(path)


def shared(out):
    cows = cow_mouths.shared(out)
    m = {
        "sign": parts.drawn(out, f"Sprites/{BASE}/Sign", {"px": SIGN_PX, "v": 1}, _sign),
        "shadow": cows["shadow"],
        "poof": cows["poof"],
        "good": parts.answer_burst(out, f"Prefabs/{BASE}/Star", parts.emoji_sprite(out, f"Sprites/{BASE}/Star", [0x1F31F], 220),
                                   BURST_ORDER),
        "sparkle": sparkle(out),
        "correct": parts.effect(out, f"Audio/{BASE}/Correct", [659, 784, 1047], 0.12),
        "wrong": parts.effect(out, f"Audio/{BASE}/Wrong", [311, 262], 0.16),
        "hit": parts.effect(out, f"Audio/{BASE}/Tap", [440, 330], 0.05),
        "hop": parts.effect(out, f"Audio/{BASE}/Hop", [660, 880, 990], 0.17),
        "land": parts.effect(out, f"Audio/{BASE}/Land", [196, 175, 165, 147], 0.19),
        "music": parts.effect(out, f"Audio/{BASE}/Music",
                              [523, 587, 659, 523, 659, 698, 784, 659, 587, 523, 494, 523], 0.26),
    }
    for kind in ("Deer", "Rabbit"):
        pic = parts.emoji_sprite(out, f"Sprites/{BASE}/{kind}", [EMOJI[kind]], ANIMAL_PX[kind])
        m[kind] = (deer_clip if kind == "Deer" else rabbit_clip)(out, pic)
    return m


def template_list(host):
    """(kind, letter) of each template, Deers[0] first."""
    o = parts.other_letters(host)
    return [("Deer", host), ("Rabbit", host), ("Deer", host), ("Rabbit", host), ("Deer", o[0]), ("Rabbit", o[1])]


def animal(out, sc, parent, kind, name, host, m, targets, x=0.0):
    """One animal, x units right of its parent: a template (an inactive parent keeps it asleep) or one
    already running."""
    a = sc.obj(kind, parent=parent, p=[x, SHADOW_Y, 0])
    size, offset = BOX[kind]
    sc.add(a, comp("BoxCollider", size=size, offset=offset))
    sc.add(a, comp("AnswerType", type="True" if name == host else "False"))
    shadow = sc.obj("Shadow", parent=a, p=[0, SHADOW_Y, 0], components=[
        comp("VectorAnimationPlayer", timeline=m["shadow"], sorting_order=1)])
    # The emoji faces left; the animals run right.
    sc.obj("Body", parent=a, s=[-1, 1, 1], components=[
        comp("VectorAnimationPlayer", timeline=m[kind], sorting_order=3, sequence="RunAnimation", wrap=1,
             play_automatically=True)])
    sign = sc.obj("Sign", parent=a, p=[-0.35, SIGN_Y[kind], 0], components=[
        comp("SpriteRenderer", sprite=m["sign"], sorting_order=4)])
    k = parts.form_fit(out, name, "isolated", LETTER_HEIGHT, LETTER_BOX)
    sc.obj("Letter", parent=sign, s=[k, k, 1], components=[
        comp("SpriteRenderer", sprite=parts.letter_sprite(name), sorting_order=5)])
    common = {"targets": [ref(t) for t in targets], "Shodw": ref(shadow)}
    if kind == "Deer":
        # A kinematic body lets the deer meet the jump marker's trigger.
        sc.add(a, comp("RigidBody", body_type="Kinematic"))
        mover = sc.add(a, comp("DeerWalk", Runspeed=DEER_RUN_SPEED, timer=JUMP_PHASE, offsetY=round(DEER_OFFSET_Y, 4), **common))
        sc.add(a, comp("OnTriggerEnterEvent", action=[call(mover, "Jump")]))
        sc.add(a, comp("SelectDeer"))
    else:
        voice = sc.add(a, comp("AudioSource", play_on_awake=False, volume=0.6))
        sc.add(a, comp("MoveRabbit", speed=RABBIT_SPEED, Animation1="Hop", offsetY=round(RABBIT_OFFSET_Y, 4),
                       AudioSource=ref(voice), JumpAudioClip=m["hop"], LandingAudioClip=m["land"], **common))
        sc.add(a, comp("SelectRabbit"))
    return a


def prefab(out, row, m):
    host = row["letter"]
    sc = Scene(f"The deer and rabbits game of {host}: tap the animals that carry the letter.")
    root = sc.obj(GAME)
    sc.obj("Backdrop", parent=root, p=[0, 0, 5], components=[
        comp("SpriteRenderer", sprite=parts.meadow(out, f"Sprites/{BASE}/Meadow_{host}", host, horizon=0.45,
                                                   size=parts.WIDE_BACKDROP),
             sorting_order=-10)])
    targets = sc.obj("Targets", parent=root)
    run = sc.obj("RunTarget", parent=targets, p=[RUN_TARGET[0], RUN_TARGET[1], 0])
    walk = sc.obj("WalkTarget", parent=targets, p=[RUN_TARGET[0], RUN_TARGET[1], 0])
    hop = sc.obj("HopTarget", parent=targets, p=[RABBIT_TARGET[0], RABBIT_TARGET[1], 0])
    sc.obj("JumpMarker", parent=root, p=[JUMP_X, 0, 0], components=[comp("BoxCollider", is_trigger=True, size=[0.2, 12])])
    herd = sc.obj("Herd", parent=root, p=[HERD[0], HERD[1], 0])
    templates = sc.obj("Templates", parent=root, active=False)
    deers = [animal(out, sc, templates, kind, name, host, m, [run, walk] if kind == "Deer" else [hop, hop])
             for kind, name in template_list(host)]
    # The spawner's first animal sets out 2.7 s in: a deer with the letter is on the meadow already.
    animal(out, sc, herd, "Deer", host, host, m, [run, walk], x=FIRST_DEER_X - HERD[0])
    # The class's defaults leave 5 to 9 s of empty meadow between two animals.
    sc.obj("Spawner", parent=root, components=[
        comp("SpawnDeers", Deers=[ref(d) for d in deers], spawnPos=ref(herd), activeLetter=host, minRate=RATES[0],
             maxRate=RATES[1])])

    mgr = sc.obj("Manager", parent=root)
    voice = sc.add(mgr, comp("AudioSource", play_on_awake=False, clip=parts.instruction(
        out, f"Audio/{BASE}/Instruction_{host}", INSTRUCTION.format(name=letters.BY_NAME[host]["arabic_name"]))))
    sc.add(mgr, comp("GheinGame1Manager", activeLetter=host, MonsterInstructionAudio=ref(voice)))
    sc.add(mgr, comp("EventStartGame"))
    sc.add(mgr, comp("ParticleManager", ParticleSelectCurrect=m["good"], ParticleSelectIncurrect=m["poof"],
                     Particle01=m["sparkle"]))
    sound = sc.obj("SoundManager", parent=root)
    fx = sc.add(sound, comp("AudioSource", play_on_awake=False))
    music = sc.add(sound, comp("AudioSource", clip=m["music"], loop=True, play_on_awake=True, volume=0.35))
    sc.add(sound, comp("SoundManager", AS=ref(fx), ASBackeGroundMusic=ref(music), CrrectSFX=m["correct"],
                       InCrrectSFX=m["wrong"], letterSound=parts.letter_voice(host), HitBasketGameSound=m["hit"]))
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
