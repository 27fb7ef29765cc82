"""The catch kit's samples: "Kit_CatchDrop" (hens drop eggs from both sides; the nests at the screen's
edges and the basket the child slides catch them) and "Kit_CatchThrow" (eggs thrown up toward the
child, falling back into the basket, leaves drifting down and letter bubbles floating by).

Both run the collect-twelve GameManager on the dal Game2 slot; the sample-only KitSampleCatchTrigger
answers a caught egg. Eggs are emoji eggs carrying an Amiri letter: dal right, ba and seen wrong.
"""
from .. import alphabet, art, speech
import hashlib

from ..builder import Scene, asset, comp, ref
from . import sample

NAME = "catch"
LETTER = "dal"
WRONG = ("ba", "seen")
INSTRUCTION = "اِلْتَقِطِ البَيْضَ الَّذِي عَلَيْهِ حَرْفُ الدَّالِ"
# Pictures are keyed on their inputs; this module's drawing is one of them.
with open(__file__, "rb") as _f:
    DRAWING = hashlib.sha256(_f.read()).hexdigest()[:16]
# Sorting orders: scenery, catchers, eggs, letters on eggs.
BACK, CATCHER, EGG, EGG_LETTER = -10, 4, 5, 6


def emoji(out, path, codepoint, px):
    return sample.picture(out, path, f"emoji U+{codepoint:X}", {"codepoint": codepoint, "px": px},
                          lambda: art.emoji([codepoint], px))


def effects(out):
    """The poofs and the answer sparkles (prefabs), shared by the catch and tap-to-fly samples."""
    paths = {"poff": "Prefabs/Kits/Poff", "star": "Prefabs/Kits/StarPoof", "good": "Prefabs/Kits/GoodSparkle",
             "bad": "Prefabs/Kits/BadSparkle"}
    if paths["poff"] + ".prefab.json" in out.files:
        return {k: asset(v) for k, v in paths.items()}
    for key, cp, px in (("poff", 0x1F4A8, 160), ("star", 0x2728, 200), ("good", 0x1F31F, 220), ("bad", 0x1F4A5, 200)):
        pic = emoji(out, "Sprites/Kits/Fx/" + key.capitalize(), cp, px)
        sc = Scene()
        root = sc.obj(paths[key].rsplit("/", 1)[1], components=[comp("SpriteRenderer", sprite=pic, sorting_order=20)])
        if key in ("good", "bad"):
            sc.add(root, comp("ParticleTimer", timer=1.2, destroyOnTimeOut=True))
        out.json(paths[key] + ".prefab.json", sc)
    return {k: asset(v) for k, v in paths.items()}


def backdrop(out):
    def draw():
        img = art.gradient((960, 540), art.rgba("#8FD3F4"), art.rgba("#E6F6FF"))
        hills = art.gradient((960, 170), art.rgba("#9BDB74"), art.rgba("#5FAE45"))
        img.alpha_composite(hills, (0, 370))
        return img
    return sample.picture(out, "Sprites/Kits/Catch/Farm", "drawn", {"drawing": DRAWING}, draw)


def nest_picture(out):
    def draw():
        Image, ImageDraw = art._pil()[0], art._pil()[1]
        img = art.blob((300, 130), art.rgba("#A8743F"))
        d = ImageDraw.Draw(img)
        for k in range(6):
            d.arc((20 + k * 8, 30 + k * 4, 300 - k * 8, 130 - k * 2), 200, 340, fill=art.rgba("#6E4420"), width=4)
        return img
    return sample.picture(out, "Sprites/Kits/Catch/Nest", "drawn", {"drawing": DRAWING}, draw)


def pictures(out):
    return {"back": backdrop(out), "nest": nest_picture(out), "egg": emoji(out, "Sprites/Kits/Catch/Egg", 0x1F95A, 240),
            "hen": emoji(out, "Sprites/Kits/Catch/Hen", 0x1F414, 200),
            "basket": emoji(out, "Sprites/Kits/Catch/Basket", 0x1F9FA, 260),
            "leaf": emoji(out, "Sprites/Kits/Catch/Leaf", 0x1F342, 110),
            "bubble": sample.picture(out, "Sprites/Kits/Catch/Bubble", "drawn", {"drawing": DRAWING}, bubble_picture)}


def bubble_picture():
    Image, ImageDraw = art._pil()[0], art._pil()[1]
    img = Image.new("RGBA", (200, 200), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((4, 4, 195, 195), fill=(190, 235, 255, 110), outline=(120, 200, 240, 255), width=6)
    d.ellipse((40, 30, 85, 65), fill=(255, 255, 255, 200))
    return img


def egg(s, name, letter, right, pics, fx, thrown):
    """An inactive egg template: body, constant force, answer mark, poofs, its letter on top."""
    sc = s.sc
    o = sc.obj(name, p=[0, 20, 0], s=[0.6, 0.6, 1] if thrown else None, active=False)
    sc.add(o, comp("SpriteRenderer", sprite=pics["egg"], sorting_order=EGG))
    sc.add(o, comp("RigidBody", gravity_scale=0.8 if thrown else 0.3, mass=2.5, angular_drag=1.5))
    sc.add(o, comp("CircleCollider", radius=0.95))
    sc.add(o, comp("ConstantForce"))
    sc.add(o, comp("EggType", type="TrueEgg" if right else "FalseEgg"))
    sc.add(o, comp("PoffParticels", Poff=fx["poff"], StarPoof=fx["star"]))
    sc.add(o, comp("Shared_DestroyOutOfBounds", negativeY=-8, activeOnNegativeY=True))
    if thrown:
        sc.add(o, comp("ForceIn3d"))
    sc.obj("Letter", parent=o, p=[0, -0.15, 0], s=[0.7, 0.7, 1],
           components=[comp("SpriteRenderer", sprite=asset(alphabet.sprite(letter)), sorting_order=EGG_LETTER)])
    return o


def eggs(s, pics, fx, thrown=False):
    return [egg(s, f"EggWrong{k + 1}", w, False, pics, fx, thrown) for k, w in enumerate(WRONG)] + \
        [egg(s, "EggRight", LETTER, True, pics, fx, thrown)]


def catcher(sc, name, picture, p, size, parent=None, extra=()):
    o = sc.obj(name, parent=parent, p=p, components=[comp("SpriteRenderer", sprite=picture, sorting_order=CATCHER)])
    sc.add(o, comp("BoxCollider", size=size, is_trigger=True))
    sc.add(o, comp("KitSampleCatchTrigger"))
    for c in extra:
        sc.add(o, c)
    return o


def common(out, name, caption):
    s = sample.Sample(out, name, caption, slot="Game2", letter=LETTER, sound_manager=True)
    pics, fx = pictures(out), effects(out)
    sc = s.sc
    shake = sc.obj("CameraShake", components=[comp("CameraShake")])
    sc.obj("Backdrop", parent=shake, s=[1.86, 1.86, 1], components=[comp("SpriteRenderer", sprite=pics["back"], sorting_order=BACK)])
    sc.obj("ParticleManager", components=[comp("ParticleManager", ParticleSelectCurrect=fx["good"],
                                                ParticleSelectIncurrect=fx["bad"], Particle01=fx["star"])])
    return s, pics, fx, shake


def manager(out, s, nests=None):
    sc = s.sc
    gm = sc.obj("GameManager")
    path = "Audio/Kits/Catch/Instruction"
    clip = asset(path) if path + ".audio.json" in out.files else speech.line(out, path, INSTRUCTION)
    voice = sc.add(gm, comp("AudioSource", play_on_awake=False, clip=clip))
    fields = dict(activeLetter=LETTER, MonsterInstructionAudio=ref(voice))
    if nests:
        fields.update(LeftNest=ref(nests[0]), RightNest=ref(nests[1]))
    sc.add(gm, comp("GameManager", **fields))
    return gm


def basket(s, pics):
    return catcher(s.sc, "Basket", pics["basket"], [0, -3.4, 0], [2.4, 1.2], extra=[comp("Basket")])


def drop(out):
    s, pics, fx, shake = common(out, "Kit_CatchDrop", "Catch: dropping eggs")
    sc = s.sc
    nests = [catcher(sc, "LeftNest", pics["nest"], [-8, -2.4, 0], [2.6, 1]),
             catcher(sc, "RightNest", pics["nest"], [8, -2.4, 0], [2.6, 1])]
    manager(out, s, nests)
    templates = eggs(s, pics, fx)
    for side, x in (("Left", -4.5), ("Right", 4.5)):
        sp = sc.obj("Spawner" + side, p=[x, 3.2, 0])
        points = [sc.obj(f"Point{k + 1}", parent=sp, p=[dx, 0, 0]) for k, dx in enumerate((-1.2, 1.2))]
        sc.obj("Hen", parent=sp, p=[0, 0.4, 0], components=[comp("SpriteRenderer", sprite=pics["hen"], sorting_order=CATCHER)])
        sc.add(sp, comp("SpawnEgg", SpawnPoints=[ref(p) for p in points], LetterEggs=[ref(t) for t in templates],
                        SpawnPosition=side, SpawnRate=2.6 if side == "Left" else 3.1, SpawnRateStage2=2.2))
    basket(s, pics)
    s.write(out)


def throw(out):
    s, pics, fx, shake = common(out, "Kit_CatchThrow", "Catch: thrown eggs")
    sc = s.sc
    manager(out, s)
    templates = eggs(s, pics, fx, thrown=True)
    thrower = sc.obj("Thrower", p=[0, -5.5, 0])
    points = [sc.obj(f"Point{k + 1}", parent=thrower, p=[dx, 0, 0]) for k, dx in enumerate((-5, -2, 2, 5))]
    sc.add(thrower, comp("Spawn3dFromZ", SpawnPoints=[ref(p) for p in points], LetterEggs=[ref(t) for t in templates],
                         SpawnRate=2.5, SpawnRateStage2=2.2, Delay=1))
    basket(s, pics)
    leaf = sc.obj("Leaf", parent=shake, p=[3, 1, 0], s=[0.6, 0.6, 1], active=False,
                  components=[comp("SpriteRenderer", sprite=pics["leaf"], sorting_order=BACK + 2)])
    falling = sc.obj("FallingLeaves")
    sc.obj("Leaves", components=[comp("SSpawns", T=ref(leaf), Container=ref(falling), Delay=1.5, speed=14)])
    bubble = sc.obj("Bubble", p=[0, 20, 0], active=False, components=[
        comp("SpriteRenderer", sprite=pics["bubble"], color=[1, 1, 1, 0.85], sorting_order=EGG_LETTER + 1),
        comp("RigidBody", gravity_scale=0, linear_drag=0.8, mass=2, freeze_rotation=True), comp("CircleCollider", radius=0.6),
        comp("FloatBubble"), comp("DestroyAfterSpawn", lifeInSeconds=10)])
    sc.obj("Letter", parent=bubble, s=[0.6, 0.6, 1],
           components=[comp("SpriteRenderer", sprite=asset(alphabet.sprite(LETTER)), sorting_order=EGG_LETTER + 2)])
    spawner = sc.obj("BubbleSpawner", p=[9.5, -2.5, 0])
    end = sc.obj("BubbleEnd", parent=spawner, p=[-3, 0.5, 0])
    targets = sc.obj("BubbleTargets", parent=spawner)
    points = [sc.obj(f"Target{k + 1}", parent=targets, p=[x, y, 0]) for k, (x, y) in enumerate(((-12, -1), (-16, -3), (-8, 0)))]
    sc.add(spawner, comp("KitSampleBubbleSpawner", bubbles=[ref(bubble)], EndPoint=ref(end),
                         BubbleTargets=[ref(p) for p in points]))
    s.write(out)


def build(out):
    drop(out)
    throw(out)
