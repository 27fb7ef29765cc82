"""The peacock game (Prefabs/Minigames/Peacock/<letter>): a peacock opens its tail and letter slots
pop up on it; the child taps the hosting letter.

The four other letters are the host island's letters after the host (parts.other_letters). Our
choice: waw's peacock shows three slots, ta's (a later island) five. The tail is a drawn fan of
petals stepped open and shut by a vector timeline; the peacock itself is the emoji.
"""
import hashlib
import math

from .. import art, letters, sounds
from ..builder import Scene, asset, comp, ref
from . import parts
from .puzzle_parts import burst, music, synth

NAME = "peacock"
GAME = "Peacock"
SLOTS_SHOWN = {"waw": 3, "ta": 5}
BASE = "Minigames/Peacock"
CENTRE = (0.0, -2.0)            # the fan's hinge
RADIUS = 3.4
ANGLES = (90, 132, 48, 168, 12)  # slot k's angle on the fan: the first three in the middle
SLOT_PX = 230
LETTER_SCALE = 0.65              # waw (148 px) stays above 90 px; gheen (299 px) fits the slot
# Frame ranges of the peacock's timeline, and the frames its sounds are tied to.
CLIPS = {"revealClip": (1, 10), "revealIdleClip": (10, 10), "hideClip": (11, 20), "hideIdleClip": (20, 20)}
TRIGGERS = {"whooshSoundInFrameTrigger": 2, "revealSoundFrameTrigger": 8, "whooshSoundOutFrameTrigger": 12,
            "hideSoundFrameTrigger": 18}
HIDE_HOLD = 0.6                  # seconds a slot stays whole after the answer (the tail closes 0.83 s on)
TUTORIAL = "اضْغَطْ عَلَى حَرْفِ {name}"
with open(__file__, "rb") as _f:
    DRAWING = hashlib.sha256(_f.read()).hexdigest()[:16]


def sub(r):
    return {"startFrame": r[0], "endFrame": r[1]}


def slot_position(k):
    a = math.radians(ANGLES[k])
    return [round(CENTRE[0] + RADIUS * math.cos(a), 4), round(CENTRE[1] + RADIUS * math.sin(a), 4), 0]


# ---- pictures ----

def draw_tail():
    """A half fan of long petals in greens and blues, each with an eye spot."""
    Image, ImageDraw, _, _ = art._pil()
    w, h = 900, 470
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    cx, cy = w // 2, h - 10
    colours = [art.rgba("#1E8C6E"), art.rgba("#2BA37E"), art.rgba("#1F6FB2"), art.rgba("#2A9BC9")]
    for i in range(15):
        a = math.radians(180 * (i + 0.5) / 15)
        petal = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(petal)
        tip = (cx + 430 * math.cos(a), cy - 440 * math.sin(a))
        side = 34
        nx, ny = -math.sin(a), -math.cos(a)
        mid = (cx + 260 * math.cos(a), cy - 270 * math.sin(a))
        d.polygon([(cx, cy), (mid[0] + side * nx, mid[1] + side * ny), tip, (mid[0] - side * nx, mid[1] - side * ny)],
                  fill=colours[i % 4])
        ex, ey = cx + 370 * math.cos(a), cy - 380 * math.sin(a)
        d.ellipse((ex - 26, ey - 30, ex + 26, ey + 30), fill=art.rgba("#F2C14E"))
        d.ellipse((ex - 16, ey - 19, ex + 16, ey + 19), fill=art.rgba("#1B3A8A"))
        img.alpha_composite(petal)
    return art.soft_shadow(img, offset=(0, 5), blur=5)


def draw_slot():
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", (SLOT_PX, SLOT_PX), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((4, 4, SLOT_PX - 5, SLOT_PX - 5), fill=art.rgba("#F2C14E"))
    d.ellipse((16, 16, SLOT_PX - 17, SLOT_PX - 17), fill=(255, 252, 240, 255))
    return art.soft_shadow(img, offset=(0, 4), blur=4)


# ---- sounds ----

def whoosh_wav(rising):
    """A breathy sweep: noise through a one-pole filter whose opening follows the sweep."""
    rate = sounds.RATE
    n = int(0.45 * rate)
    seed, y, out = 987654, 0.0, []
    for i in range(n):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x = seed / 0x7FFFFFFF * 2 - 1
        f = i / n if rising else 1 - i / n
        k = 0.04 + 0.5 * f
        y += k * (x - y)
        env = math.sin(math.pi * i / n)
        out.append(0.5 * env * y)
    return sounds.wav_bytes(out, rate), n / rate


def pop_clip(out, name, keys):
    doc = {"length": keys[-1][0], "loop": False, "events": [],
           "curves": [{"path": "", "property": p, "curve": {"keys": keys}} for p in ("scale.x", "scale.y")]}
    out.json(f"Animations/{BASE}/{name}.anim.json", doc)
    return asset(f"Animations/{BASE}/{name}")


def timeline(out, tail, bird):
    frames = []
    opening = [0.12 + 0.88 * (k / 9) for k in range(10)]
    tail_h, grow = 4.9, 1.35   # the open fan reaches past the slots
    for s in opening + list(reversed(opening)):
        k = s * grow
        frames.append([
            {"image": tail, "position": [0, round(tail_h * k / 2 - 0.15, 4)], "rotation": 0, "scale": [round(k, 4), round(k, 4)],
             "alpha": 1},
            {"image": bird, "position": [0.15, -0.35], "rotation": 0, "scale": [1, 1], "alpha": 1}])
    out.json(f"Animations/{BASE}/Peacock.vector.json", {"frame_count": len(frames), "size": [9, 5], "frames": frames})
    return asset(f"Animations/{BASE}/Peacock")


def shared(out):
    m = {
        "tail": art.picture(out, f"Sprites/{BASE}/Tail", "drawn", {"drawing": DRAWING}, draw_tail),
        "bird": parts.emoji_sprite(out, f"Sprites/{BASE}/Peacock", [0x1F99A], 260),
        "slot": art.picture(out, f"Sprites/{BASE}/Slot", "drawn", {"drawing": DRAWING}, draw_slot),
        "whooshIn": synth(out, f"Audio/{BASE}/WhooshIn", {"effect": "whoosh in", "drawing": DRAWING}, lambda: whoosh_wav(True)),
        "whooshOut": synth(out, f"Audio/{BASE}/WhooshOut", {"effect": "whoosh out", "drawing": DRAWING}, lambda: whoosh_wav(False)),
        "reveal": parts.effect(out, f"Audio/{BASE}/Reveal", [523, 659, 784], 0.12),
        "hide": parts.effect(out, f"Audio/{BASE}/Hide", [784, 659, 523], 0.12),
        "wrong": parts.effect(out, f"Audio/{BASE}/Wrong", [311, 262], 0.16),
        "music": parts.effect(out, f"Audio/{BASE}/Music", [440, 523, 587, 659, 587, 523, 440, 392, 440, 523, 440, 392],
                              0.36),
        "reveal_pop": pop_clip(out, "LetterReveal", [[0, 0, 0, 6], [0.2, 1.15, 0, 0], [0.3, 1.0, 0, 0]]),
        # A slot stays a while after the answer, and shrinks away as the tail begins to close.
        "hide_pop": pop_clip(out, "LetterHide", [[0, 1.0, 0, 0], [HIDE_HOLD, 1.0, 0, 0], [HIDE_HOLD + 0.15, 0, -6, 0]]),
    }
    m["clip"] = timeline(out, m["tail"]["asset"], m["bird"]["asset"])
    return m


def prefab(out, row, m):
    host = row["letter"]
    count = SLOTS_SHOWN[host]
    sc = Scene(f"The peacock game of {host}: tap the letter on the peacock's tail.")
    root = sc.obj("Peacock")
    sc.obj("Backdrop", parent=root, p=[0, 0, 5], components=[
        comp("SpriteRenderer", sprite=parts.meadow(out, f"Sprites/{BASE}/Meadow_{host}", host, horizon=0.7,
                                               size=parts.WIDE_BACKDROP),
             sorting_order=-10)])
    bird = sc.obj("PeacockBody", parent=root, p=[CENTRE[0], CENTRE[1], 0])
    sc.add(bird, comp("VectorAnimationPlayer", timeline=m["clip"], sorting_order=0))
    anim = sc.add(bird, comp("Shared_AnimationPlayer", clip=sub(CLIPS["hideIdleClip"])))
    renderers = []
    for k in range(5):
        s = sc.obj(f"Slot{k}", parent=root, p=slot_position(k), s=[0, 0, 1], components=[
            comp("SpriteRenderer", sprite=m["slot"], sorting_order=10),
            comp("ClipAnimation", clips=[m["reveal_pop"], m["hide_pop"]], play_automatically=False),
            comp("CircleCollider", radius=SLOT_PX / 200),
            comp("LetterSelect_Letter", index=k)])
        letter = sc.obj("Letter", parent=s, s=[LETTER_SCALE, LETTER_SCALE, 1], components=[
            comp("SpriteRenderer", sprite=parts.letter_sprite(host), sorting_order=11)])
        renderers.append(ref(letter["components"][0]))
    fx = sc.obj("Effects", parent=root)
    wrong = burst(sc, fx, "WrongBurst", (0.5, 0.5, 0.55, 1))
    mgr = sc.obj("GameManager", parent=root)
    sc.add(mgr, comp("AudioSource", play_on_awake=False))
    ctrl = sc.add(mgr, comp(
        "LetterSelect_PeacockController", peacockAnimation=ref(anim),
        letters=[parts.letter_sprite(n) for n in parts.other_letters(host, 4)],
        CorrectLetter=parts.letter_sprite(host), lettersRenderer=renderers,
        revealSound=m["reveal"], hideSound=m["hide"], whooshSoundIn=m["whooshIn"], whooshSoundOut=m["whooshOut"],
        **TRIGGERS, **{k: sub(v) for k, v in CLIPS.items()}))
    name = letters.BY_NAME[host]["arabic_name"]
    sc.add(mgr, comp(
        "LetterSelect_GameManager", correctLettersToCollect=7, randomPositionCount=count, pauseAmount=1.5,
        correspondingLetter=host, revealAction=[{"target": ref(ctrl), "method": "RevealAction"}],
        hideAction=[{"target": ref(ctrl), "method": "HideAction"}], correctLetterSound=parts.letter_voice(host),
        wrongAnswerSound=m["wrong"], wrongParticleEffect=ref(wrong),
        tutorialAudio=parts.instruction(out, f"Audio/{BASE}/Tutorial_{host}", TUTORIAL.format(name=name))))
    music(sc, root, m["music"])
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
