"""The cow mouths game (Prefabs/Minigames/CowMouths/<letter>): five cows stand in a row on the
island's meadow; one after another a cow lifts its head and a letter shows in a white bubble at its
mouth. The child taps a cow whose bubble shows the hosting letter.

The cows rise from below the screen (the row moves each 9.5 units up when the game starts). Each
cow's first vector animation is its shadow, the second its poses ("Open", "OpenMouth", "Close",
"Idle", "Eat", "IdleAnimation", "Dance", "ReactWrong", "Walk"). Two of every three letter templates
are the hosting letter, the others three letters of its island, so a right letter is open most of
the time. Every letter is fitted to the same box in its bubble (about 105 px high at 1080 px), and
the row and its bubbles stay inside a 4:3 screen, the bubbles clear of the HUD's corners.

Everything sorts below 10: the game's chest call renders the HUD (and its monster) at order 10.
"""
import math

from .. import letters
from ..builder import Scene, asset, comp, ref
from . import parts

NAME = "cow_mouths"
GAME = "CowMouths"
BASE = f"Minigames/{GAME}"
# The mouths face left, so the row sits a little right of the middle: the leftmost bubble and the
# rightmost cow both end inside 4:3's 6.67 units.
COW_X = (-4.6, -2.1, 0.4, 2.9, 5.4)
COW_Y = -1.6          # where the cows stand once risen
RISE = 9.5
COW_PX = 260          # the cow picture: 2.6 units at 100 px per unit
MOUTH = (-0.82, 0.48)  # the mouth point from the cow's centre (the emoji faces left)
BOX = ([2.6, 2.6], [-0.17, 0.26])
LETTER_BOX = (1.0, 1.5)   # every letter fitted to this height and width (units) inside its bubble
BUBBLE_PX = 170
BUBBLE = 1.9          # the bubble's diameter in units
INSTRUCTION = "اُنْقُرْ عَلَى البَقَرَةِ الَّتِي تَقُولُ {name}"


def _bubble():
    Image, ImageDraw, _, _ = parts.art._pil()
    img = Image.new("RGBA", (BUBBLE_PX, BUBBLE_PX), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((4, 4, BUBBLE_PX - 5, BUBBLE_PX - 5), fill=(255, 255, 255, 255), outline=(60, 90, 140, 255), width=6)
    d.ellipse((30, 22, 70, 48), fill=(230, 240, 255, 255))
    return parts.art.soft_shadow(img, offset=(0, 4), blur=4)


def _shadow():
    Image, ImageDraw, _, _ = parts.art._pil()
    img = Image.new("RGBA", (280, 60), (0, 0, 0, 0))
    ImageDraw.Draw(img).ellipse((0, 0, 279, 59), fill=(20, 60, 20, 110))
    img.putpixel((140, 30), (30, 70, 30, 140))
    return img


def cow_clip(out, cow):
    p = parts.pose
    up = [p(rot=-3 * k, dy=0.04 * k, sx=1 + 0.02 * k) for k in range(1, 5)]
    sequences = [
        ("Idle", parts.bob(16)),
        ("Open", up),
        ("OpenMouth", [p(rot=-12 + 2 * math.sin(k * math.pi / 4), dy=0.16, sx=1.08) for k in range(8)]),
        ("Close", list(reversed(up))),
        ("Eat", [p(rot=6 * math.sin(k * math.pi / 5), dy=-0.05) for k in range(10)]),
        ("IdleAnimation", parts.bob(20, height=0.04)),
        ("Dance", [p(rot=10 * math.sin(k * math.pi / 6), dy=0.3 * abs(math.sin(k * math.pi / 6)), sx=1.05)
                   for k in range(24)]),
        ("ReactWrong", [p(dx=0.12 * math.sin(k * math.pi / 2), alpha=0.85) for k in range(12)]),
        ("Walk", [p(dx=0.05 * math.sin(k * math.pi / 4), dy=0.05 * abs(math.sin(k * math.pi / 4)))
                  for k in range(8)]),
    ]
    return parts.pose_clip(out, f"Animations/{BASE}/Cow", cow["asset"], sequences, size=(3, 3))


def shared(out):
    m = {
        "cow": parts.emoji_sprite(out, f"Sprites/{BASE}/Cow", [0x1F404], COW_PX),
        "bubble": parts.drawn(out, f"Sprites/{BASE}/Bubble", {"px": BUBBLE_PX, "v": 1}, _bubble),
        "shadow_sprite": parts.drawn(out, f"Sprites/{BASE}/Shadow", {"v": 1}, _shadow),
        "moo": parts.effect(out, f"Audio/{BASE}/Moo", [147, 131, 123], 0.22),
        "bang": parts.effect(out, f"Audio/{BASE}/Pop", [523, 784], 0.07),
        "correct": parts.effect(out, f"Audio/{BASE}/Correct", [659, 784, 1047], 0.12),
        "wrong": parts.effect(out, f"Audio/{BASE}/Wrong", [311, 262], 0.16),
        "end": parts.effect(out, f"Audio/{BASE}/End", [523, 659, 784, 1047], 0.15),
        "sparkle": parts.effect(out, f"Audio/{BASE}/Sparkle", [1175, 1568], 0.08),
        "music": parts.effect(out, f"Audio/{BASE}/Music",
                              [392, 440, 494, 523, 494, 440, 392, 330, 349, 392, 440, 392], 0.32),
    }
    m["cow_clip"] = cow_clip(out, m["cow"])
    m["shadow"] = parts.pose_clip(out, f"Animations/{BASE}/Shadow", m["shadow_sprite"]["asset"],
                                  [("Default", [parts.pose()])], size=(2.8, 0.6))
    m["poof"] = wrong_poof(out)
    return m


def wrong_poof(out):
    sc = Scene("The grey puff of a wrong cow, made where its mouth is; it removes itself.")
    sc.obj("WrongPoof", components=[
        comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.7, start_speed=2.5, start_size=0.35,
             rate_over_time=70, start_color=[0.55, 0.55, 0.6, 1], play_on_awake=True, sorting_order=9),
        comp("ParticleTimer", timer=1.5, destroyOnTimeOut=True)])
    path = f"Prefabs/{BASE}/WrongPoof"
    if path + ".prefab.json" not in out.files:
        out.json(path + ".prefab.json", sc)
    return asset(path)


def template_order(host):
    """Two right to one wrong: the host twice before each other letter (9 templates)."""
    order = []
    for other in parts.other_letters(host):
        order += [host, host, other]
    return order


def letter_supplier(out, sc, root, host, m):
    """The letter templates (inactive, a bubble behind each letter) and the supplier that issues them."""
    templates = sc.obj("Templates", parent=root, active=False)
    slots = []
    for name in template_order(host):
        k = parts.letter_fit(out, name, *LETTER_BOX)
        t = sc.obj("Letter", parent=templates, s=[k, k, 1], components=[
            comp("SpriteRenderer", sprite=parts.letter_sprite(name), sorting_order=8),
            comp("AnswerType", type="True" if name == host else "False")])
        b = round(BUBBLE / (BUBBLE_PX / 100) / k, 4)
        sc.obj("Bubble", parent=t, s=[b, b, 1], components=[comp("SpriteRenderer", sprite=m["bubble"], sorting_order=7)])
        slots.append(ref(t))
    return sc.obj("LetterSupplier", parent=root, components=[comp("SpawnlettersBaaCowGame1", AllLetters=slots)])


def sound_player(sc, root, host, m, call):
    """The scene's sound player: effects on one source, the looping music on another; `call` is the
    sound of an opening."""
    sound = sc.obj("SoundManager", parent=root)
    fx = sc.add(sound, comp("AudioSource", play_on_awake=False))
    music = sc.add(sound, comp("AudioSource", clip=m["music"], loop=True, play_on_awake=True, volume=0.35))
    sc.add(sound, comp("SoundManagerBaaGame1", AS=ref(fx), ASBackeGroundMusic=ref(music), CrrectSFX=m["correct"],
                       InCrrectSFX=m["wrong"], letterSound=parts.letter_voice(host), EndGameSound=m["end"],
                       ParticleGameSound=m["sparkle"], BengCartoonsound=m["bang"], MooCowSound=call))
    return sound


def prefab(out, row, m):
    host = row["letter"]
    sc = Scene(f"The cow mouths game of {host}: tap the cow whose mouth shows the letter.")
    root = sc.obj(GAME)
    sc.obj("Backdrop", parent=root, p=[0, 0, 5], components=[
        comp("SpriteRenderer", sprite=parts.meadow(out, f"Sprites/{BASE}/Meadow_{host}", host, horizon=0.42,
                                                   size=parts.WIDE_BACKDROP), sorting_order=-10)])
    letter_supplier(out, sc, root, host, m)
    row_obj = sc.obj("Cows", parent=root)
    for k, x in enumerate(COW_X):
        cow = sc.obj(f"Cow{k}", parent=row_obj, p=[x, COW_Y - RISE, 0])
        mouth = sc.obj("Mouth", parent=cow, p=[MOUTH[0], MOUTH[1], 0])
        # Off until the cow's first opening.
        sc.add(cow, comp("BoxCollider", size=BOX[0], offset=BOX[1]))["enabled"] = False
        sc.add(cow, comp("CowBaaGame", LetterPos=ref(mouth)))
        sc.add(cow, comp("SelectCow"))
        sc.obj("Shadow", parent=cow, p=[0, -1.35, 0], components=[
            comp("VectorAnimationPlayer", timeline=m["shadow"], sorting_order=1)])
        sc.obj("Body", parent=cow, components=[
            comp("VectorAnimationPlayer", timeline=m["cow_clip"], sorting_order=2 + k, sequence="Idle", wrap=1,
                 play_automatically=True)])
    row_c = sc.add(row_obj, comp("ControlCowsAnimationBaaGame1"))
    voice = comp("AudioSource", play_on_awake=False,
                 clip=parts.instruction(out, f"Audio/{BASE}/Instruction_{host}",
                                        INSTRUCTION.format(name=letters.BY_NAME[host]["arabic_name"])))
    mgr = sc.obj("Manager", parent=root)
    voice_c = sc.add(mgr, voice)
    sc.add(mgr, comp("BaaGame1Manager", controlCowsAnimation=ref(row_c), MonsterInstructionAudio=ref(voice_c)))
    sc.add(mgr, comp("Game1ManagerNoun"))
    sc.add(mgr, comp("EventStartGame"))
    sc.add(mgr, comp("ParticleManager", ParticleSelectIncurrect=m["poof"]))
    sound_player(sc, root, host, m, m["moo"])
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
