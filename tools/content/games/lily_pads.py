"""The lily pads game (Prefabs/Minigames/LilyPads/<letter>): a frog sits on a pad in the middle of a
pond; lily pads float around it, some bearing a letter. The child taps a pad: the frog hops, the pad
glides under it and the pond slides along; two new pads come up ahead, one with a letter. A letter
that reaches the frog is judged.

Pads shrink a little toward the far shore (the game scales them by height between FROM1 and FROM2,
chosen so that a pad just come up ahead is still 85 % of the one under the frog and its letter as
legible); the pond slides toward the near shore, and pads leave the view at its bottom. The frog's
spot (0, -1.45) sits near the bottom of the screen.
The pad templates are authored at scale PAD_SCALE (the game keeps that as the pad's own size), and a
letter keeps its size against its pad: every letter is fitted to the same box on the pad, and a pad
slid below the screen grows only a little.

Two thirds of the letter templates are the hosting letter, the others three letters of its island. A letter's
collider is on "Ignore Raycast": only the pad under it takes the tap, the catch zone still meets it.
"""
from .. import letters
from ..builder import Scene, asset, comp, ref
from . import parts

NAME = "lily_pads"
GAME = "LilyPads"
BASE = f"Minigames/{GAME}"
FROG_SPOT = (0.0, -1.45)
CAMERA_Y = 2.4  # the frog near the bottom of the view, the pond ahead of it
FROM1, FROM2 = -12.0, 40.0  # the depth scaling's range: full size at FROM1, nothing at FROM2
FROG_DEPTH = 1 - (FROG_SPOT[1] - FROM1) / (FROM2 - FROM1)
PAD_SCALE = round(0.97 / FROG_DEPTH, 4)  # the game's OriganelScale: 0.97 at the frog; OffsetScale stays 1
PAD_PX = 120             # the pad picture at ppu 90: 2.67 units across at scale 1, 2.6 at the frog
LETTER_BOX = (1.1, 1.6)  # every letter fitted to this height and width on its pad, in the pad's units
LETTER_RISE = round(1.5 / PAD_SCALE, 4)  # the game makes a new pad's letter 1.5 world units above it
# New pads: the spawner's two points under the frog's mark, well ahead of it (up the screen), left
# and right. Every tap then slides the pond down by 4.2 to 5.7: a pad left behind stays beside the
# frog for one tap, in full view, and after the next it is wholly below the screen, so that no letter
# is left lying on the screen's edge, and on a wide screen new pads come up clear of the old ones
# (over them only after a hop sideways to a pad left behind, which moves the pond too little).
# The mark's random step (up to 1.5 right and up) keeps the two new pads 2.2 to 5.2 apart, and a
# pad left behind within 5.2 of the frog: inside a 4:3 screen.
SPAWN_POINTS = (("Left", (-2.6, 4.2)), ("Right", (1.1, 4.2)))
# The pads of the opening pond: (name, x, y, letter slot or None); the first is under the frog.
START_PADS = (("Pad", FROG_SPOT[0], FROG_SPOT[1], None), ("PadLetter", -2.2, 3.2, 0),
              ("PadLetter", 2.0, 3.6, 1), ("Pad", 3.6, -1.1, None), ("Pad", -3.8, -1.3, None))
# A pad takes the taps on itself and on the letter riding over it (1.2 to 2.1 of its units up): a
# child taps the letter.
PAD_TOUCH, PAD_TOUCH_RISE = (2.5, 3.6), 0.9
# The catch zone over the frog's spot reaches up to where a pad's letter rides when the pad is under
# the frog: the game raises a new letter 1.5 units over its pad at the pad's size where it comes up,
# far ahead and smaller, so that at the frog it rides 1.2 to 2.1 units over the pad.
ZONE_SIZE, ZONE_RISE = (1.2, 3.2), 0.9
INSTRUCTION = "اُنْقُرْ عَلَى وَرَقَةِ الزَّنْبَقِ الَّتِي عَلَيْهَا حَرْفُ {name}"

ORDER_PAD, ORDER_RIPPLE, ORDER_LETTER, ORDER_FROG = 2, 3, 4, 5  # a judged letter stays behind the frog


def _pad_image(flower):
    def draw():
        Image, ImageDraw, _, _ = parts.art._pil()
        w, h = PAD_PX * 2, PAD_PX * 2
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        box = (8, 40, w - 9, h - 41)
        d.ellipse(box, fill=(56, 150, 62, 255), outline=(30, 96, 40, 255), width=6)
        d.ellipse((30, 56, w - 60, h - 80), fill=(84, 182, 80, 255))
        # The notch of a lily pad: a wedge from the centre to the rim.
        cx, cy = w // 2, h // 2
        d.polygon([(cx, cy), (cx + 34, 40), (cx - 4, 38)], fill=(0, 0, 0, 0))
        for k in range(5):
            d.line((cx, cy, cx + (k - 2) * 40, h - 50), fill=(40, 120, 48, 255), width=3)
        if flower:
            d.ellipse((w - 96, 64, w - 46, 104), fill=(255, 182, 214, 255), outline=(220, 110, 160, 255), width=3)
            d.ellipse((w - 80, 74, w - 62, 92), fill=(255, 226, 90, 255))
        return parts.art.soft_shadow(img, offset=(0, 5), blur=5)
    return draw


def _ripples():
    Image, ImageDraw, _, _ = parts.art._pil()
    img = Image.new("RGBA", (300, 110), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for k, a in ((0, 200), (24, 140), (48, 90)):
        d.ellipse((k, k * 0.35, 299 - k, 109 - k * 0.35), outline=(255, 255, 255, a), width=5)
    return img


def frog_clip(out, picture):
    p = parts.pose
    lean = lambda side: [p(dx=side * 0.06 * k, dy=0.05 * k, sx=1 - 0.03 * k, sy=1 + 0.06 * k, rot=side * 6 * k)
                         for k in range(4)]
    sequences = [
        ("Idle Front", parts.bob(20, height=0.04)),
        ("Jump animation", lean(-1)),
        ("Jump animation Right", lean(1)),
    ]
    return parts.pose_clip(out, f"Animations/{BASE}/Frog", picture, sequences, size=(1.8, 1.8))


def _burst(out, name, colour, note):
    sc = Scene(note)
    sc.obj(name, components=[
        comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.7, start_speed=3, start_size=0.4,
             rate_over_time=80, start_color=colour, play_on_awake=True, sorting_order=9)])
    path = f"Prefabs/{BASE}/{name}"
    if path + ".prefab.json" not in out.files:
        out.json(path + ".prefab.json", sc)
    return asset(path)


def shared(out):
    m = {
        "pads": [parts.drawn(out, f"Sprites/{BASE}/Pad{k}", {"px": PAD_PX, "flower": k == 1, "v": 1},
                             _pad_image(k == 1), ppu=90) for k in range(2)],
        "ripples": parts.drawn(out, f"Sprites/{BASE}/Ripples", {"v": 1}, _ripples),
        "frog": parts.emoji_sprite(out, f"Sprites/{BASE}/Frog", [0x1F438], 170),
        "plop": parts.effect(out, f"Audio/{BASE}/Plop", [880, 1175], 0.06),
        "hop": parts.effect(out, f"Audio/{BASE}/Hop", [392, 587], 0.07),
        "splash": parts.effect(out, f"Audio/{BASE}/Splash", [330, 247], 0.09),
        "correct": parts.effect(out, f"Audio/{BASE}/Correct", [659, 784, 1047], 0.12),
        "wrong": parts.effect(out, f"Audio/{BASE}/Wrong", [311, 262], 0.16),
        "music": parts.effect(out, f"Audio/{BASE}/Music",
                              [523, 587, 659, 523, 659, 698, 784, 659, 587, 523, 494, 523], 0.3),
        "poff": _burst(out, "Poff", [0.55, 0.55, 0.6, 1], "The grey puff of a wrong letter at the frog."),
        "star": _burst(out, "StarPoof", [1.0, 0.86, 0.2, 1], "The golden burst of a right letter at the frog."),
    }
    m["frog_clip"] = frog_clip(out, m["frog"]["asset"])
    return m


def letter_object(out, sc, parent, name, host, m, p=None, world=1.0, active=True):
    """A letter on a pad; `world` is the scale of what it is created under (a template's letter is
    parented to a new pad at the pad's template scale, keeping its world size)."""
    s = round(parts.letter_fit(out, name, *LETTER_BOX) * world, 4)
    letter = sc.obj("Letter", parent=parent, p=p, s=[s, s, 1], active=active)
    letter["layer"] = "Ignore Raycast"
    sc.add(letter, comp("SpriteRenderer", sprite=parts.letter_sprite(name), sorting_order=ORDER_LETTER))
    sc.add(letter, comp("CircleCollider", radius=0.6))
    sc.add(letter, comp("AudioSource", play_on_awake=False))
    sc.add(letter, comp("AnswerType", type="True" if name == host else "False", SoundAnswer=parts.letter_voice(name)))
    sc.add(letter, comp("PoffParticels", Poff=m["poff"], StarPoof=m["star"]))
    return letter


def pad_object(sc, parent, name, picture, p=None, active=True):
    pad = sc.obj(name, parent=parent, p=p, s=[PAD_SCALE, PAD_SCALE, PAD_SCALE], active=active)
    sc.add(pad, comp("SpriteRenderer", sprite=picture, sorting_order=ORDER_PAD))
    sc.add(pad, comp("BoxCollider", size=list(PAD_TOUCH), offset=[0, PAD_TOUCH_RISE]))
    sc.add(pad, comp("MoveLilie", from1=FROM1, from2=FROM2))
    sc.add(pad, comp("Selectliliess"))
    return pad


def prefab(out, row, m):
    host = row["letter"]
    others = parts.other_letters(host)
    sc = Scene(f"The lily pads game of {host}: tap the pad with the letter; the frog takes it.")
    root = sc.obj(GAME)
    rig = sc.obj("CameraRig", parent=root, p=[0, CAMERA_Y, 0])
    cam = sc.obj("Main Camera", parent=rig, p=[0, 0, -10], tag="MainCamera")
    sc.add(cam, comp("Camera", orthographic_size=5, background=[0.55, 0.8, 0.95, 1]))
    sc.add(cam, comp("AudioListener"))
    sc.add(cam, comp("CameraShake"))
    sc.obj("Pond", parent=root, p=[0, CAMERA_Y, 5], s=[1.3, 1.3, 1], components=[
        comp("SpriteRenderer", sprite=parts.pond(out, f"Sprites/{BASE}/Pond_{host}", host, shore=0.1,
                                                 size=parts.WIDE_BACKDROP), sorting_order=-10)])

    templates = sc.obj("Templates", parent=root, active=False)
    pad_templates = [ref(pad_object(sc, templates, "Pad", pic)) for pic in m["pads"]]
    # Two letters in three are the host's: at one in two, seven wrong letters in a row kept the
    # letter off the pond for 17 s on some deals.
    letter_names = [host, others[0], host, others[1], host, others[2], host, host, host]
    letter_templates = [ref(letter_object(out, sc, templates, n, host, m, world=PAD_SCALE)) for n in letter_names]

    opening = [host, others[0]]
    for k, (name, x, y, slot) in enumerate(START_PADS):
        pad = pad_object(sc, root, name, m["pads"][k % 2], p=[x, y, 0])
        if slot is not None:
            letter_object(out, sc, pad, opening[slot], host, m, p=[0, LETTER_RISE, 0])

    mark = sc.obj("SpawnPoint", parent=root, p=[FROG_SPOT[0], FROG_SPOT[1], 0])
    points = [sc.obj(n, parent=mark, p=[x, y, 0]) for n, (x, y) in SPAWN_POINTS]
    ripples = sc.obj("Ripples", parent=root, p=[FROG_SPOT[0], FROG_SPOT[1] - 0.2, 0], s=[0.9, 0.9, 1],
                     components=[comp("SpriteRenderer", sprite=m["ripples"], sorting_order=ORDER_RIPPLE)])
    frog = sc.obj("Frog", parent=root, p=[FROG_SPOT[0], FROG_SPOT[1] + 0.35, 0])
    sc.add(frog, comp("FrogControllerr", Ripples=ref(ripples), SpawnPointpos=ref(mark)))
    sc.obj("Clip", parent=frog, components=[
        comp("VectorAnimationPlayer", timeline=m["frog_clip"], sequence="Idle Front", sorting_order=ORDER_FROG,
             play_automatically=True)])
    zone = sc.obj("CatchZone", parent=root, p=[FROG_SPOT[0], FROG_SPOT[1], 0])
    sc.add(zone, comp("BoxCollider", size=list(ZONE_SIZE), offset=[0, ZONE_RISE], is_trigger=True))
    sc.add(zone, comp("RigidBody", body_type="Kinematic"))
    sc.add(zone, comp("CheckLilies"))

    clip = parts.instruction(out, f"Audio/{BASE}/Instruction_{host}",
                             INSTRUCTION.format(name=letters.BY_NAME[host]["arabic_name"]))
    mgr = sc.obj("Manager", parent=root)
    voice = sc.add(mgr, comp("AudioSource", clip=clip, play_on_awake=False))
    sc.add(mgr, comp("GameManager", activeLetter=host, Game1=False, MonsterInstructionAudio=ref(voice)))
    sc.add(mgr, comp("AllLilies", activeLetter=host, audioClip=clip))
    sc.add(mgr, comp("SpawnLilies", Lilies=pad_templates, Letter=letter_templates, SpawnPoints=[ref(p) for p in points]))

    sound = sc.obj("SoundManager", parent=root)
    fx = sc.add(sound, comp("AudioSource", play_on_awake=False))
    music = sc.add(sound, comp("AudioSource", clip=m["music"], loop=True, play_on_awake=True, volume=0.35))
    sc.add(sound, comp("SoundManager", AS=ref(fx), ASBackeGroundMusic=ref(music), CrrectSFX=m["correct"],
                       InCrrectSFX=m["wrong"], HitBasketGameSound=m["splash"], Sound1=m["plop"], Sound3=m["hop"]))
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
