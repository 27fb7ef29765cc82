"""The tap-to-fly family's samples: "Kit_TapFly" (a bee flies by taps and catches the letters streaming
from the right; flowers slide by on the ground, clouds drift) and "Kit_TapFlyObstacles" (the same with
letters flying flat in list order and birds to dodge).

Both run Game1ManagerFaa on the faa Game2 slot. Letters are Amiri glyphs on a soft disc: faa right,
ba, taa, noon, qaf and kaf wrong; the bee and the birds are emoji pictures on flapping vector clips.
"""
import hashlib
import math

from .. import alphabet, art, speech
from ..builder import Scene, asset, comp, ref
from . import catch, sample

NAME = "tapflight"
LETTER = "faa"
WRONG = ("ba", "taa", "noon", "qaf", "kaf")
INSTRUCTION = "اُنْقُرْ لِيَطِيرَ النَّحْلُ، وَالْتَقِطْ حَرْفَ الفَاءِ"
FLYER_X = -5.0
FLAP_FRAMES = 8
# Sorting orders: sky, clouds, ground, flowers, letters, flyer, stars.
SKY, CLOUD, GROUND, FLOWER, LETTERS, FLYER, STARS = -10, -8, -6, 2, 4, 8, 12
with open(__file__, "rb") as _f:
    DRAWING = hashlib.sha256(_f.read()).hexdigest()[:16]


def drawn(out, path, draw):
    return sample.picture(out, path, "drawn", {"drawing": DRAWING}, draw)


def sky():
    img = art.gradient((960, 540), art.rgba("#7CC6F2"), art.rgba("#DFF3FF"))
    ground = art.gradient((960, 60), art.rgba("#8BD46A"), art.rgba("#4E9E3A"))
    img.alpha_composite(ground, (0, 480))
    return img


def disc():
    Image, ImageDraw = art._pil()[0], art._pil()[1]
    img = Image.new("RGBA", (220, 220), (0, 0, 0, 0))
    ImageDraw.Draw(img).ellipse((6, 6, 213, 213), fill=(255, 250, 225, 235), outline=(250, 200, 90, 255), width=8)
    return img


def shadow():
    Image, ImageDraw = art._pil()[0], art._pil()[1]
    img = Image.new("RGBA", (160, 50), (0, 0, 0, 0))
    ImageDraw.Draw(img).ellipse((4, 4, 155, 45), fill=(30, 60, 90, 70))
    return img


def pictures(out):
    e = catch.emoji
    return {"sky": drawn(out, "Sprites/Kits/TapFly/Sky", sky), "disc": drawn(out, "Sprites/Kits/TapFly/Disc", disc),
            "shadow": drawn(out, "Sprites/Kits/TapFly/Shadow", shadow),
            "bee": e(out, "Sprites/Kits/TapFly/Bee", 0x1F41D, 200), "bird": e(out, "Sprites/Kits/TapFly/Bird", 0x1F426, 200),
            "cloud": e(out, "Sprites/Kits/TapFly/Cloud", 0x2601, 260), "star": e(out, "Sprites/Kits/TapFly/Star", 0x2B50, 120),
            "flowers": [e(out, f"Sprites/Kits/TapFly/Flower{k + 1}", cp, 150)
                        for k, cp in enumerate((0x1F337, 0x1F33B, 0x1F33C, 0x1F338, 0x1F339, 0x1F33A))]}


def flap(out, path, image, flip):
    """A wing beat: the picture squashes and tilts a little, back and forth, over FLAP_FRAMES."""
    if path + ".vector.json" in out.files:
        return asset(path)
    frames = []
    for f in range(FLAP_FRAMES):
        w = math.sin(2 * math.pi * f / FLAP_FRAMES)
        sx = -1 if flip else 1
        frames.append([{"image": image["asset"], "position": [0, round(0.06 * w, 3)], "rotation": round(5 * w, 2),
                        "scale": [sx, round(1 - 0.08 * w, 3)], "alpha": 1}])
    out.json(path + ".vector.json", {"frame_count": FLAP_FRAMES, "size": [2, 2], "frames": frames})
    return asset(path)


def letter(sc, name, glyph_name, right, pics):
    o = sc.obj(name, p=[0, 30, 0], active=False)
    sc.add(o, comp("SpriteRenderer", sprite=asset(alphabet.sprite(glyph_name)), sorting_order=LETTERS + 1))
    sc.add(o, comp("BoxCollider", size=[1.6, 1.6], is_trigger=True))
    sc.add(o, comp("AudioSource", play_on_awake=False))
    sc.add(o, comp("AnswerType", type="True" if right else "False",
                   SoundAnswer=asset("Audio/Letters/" + glyph_name) if right else None))
    sc.add(o, comp("SelectLetter"))
    o["transform"]["s"] = [0.75, 0.75, 1]
    sc.obj("Disc", parent=o, s=[1.1, 1.1, 1], components=[comp("SpriteRenderer", sprite=pics["disc"], sorting_order=LETTERS)])
    return o


def stars_template(out, sc, pics):
    o = sc.obj("Stars", p=[0, 30, 0], active=False)
    art_objs = [sc.obj(f"Star{k + 1}", parent=o, p=[dx, dy, 0], components=[
        comp("SpriteRenderer", sprite=pics["star"], sorting_order=STARS)]) for k, (dx, dy) in enumerate(((-1, 0.6), (0, -0.2), (1, 0.5)))]
    renderers = [c for a in art_objs for c in a["components"]]
    sc.add(o, comp("BoxCollider", size=[3, 2], is_trigger=True))
    sc.add(o, comp("AudioSource", play_on_awake=False, clip=sample.effect(out, "Audio/Kits/Chime")))
    sc.add(o, comp("StarsObj", S=[ref(r) for r in renderers]))
    return o


def build_scene(out, name, caption, obstacles):
    s = sample.Sample(out, name, caption, slot="Game2", letter=LETTER, faa_sound_manager=True)
    sc = s.sc
    pics, fx = pictures(out), catch.effects(out)
    sc.obj("Sky", s=[1.86, 1.86, 1], components=[comp("SpriteRenderer", sprite=pics["sky"], sorting_order=SKY)])
    mgr = sc.obj("FlyManager")
    path = "Audio/Kits/TapFly/Instruction"
    clip = asset(path) if path + ".audio.json" in out.files else speech.line(out, path, INSTRUCTION)
    voice = sc.add(mgr, comp("AudioSource", play_on_awake=False, clip=clip))
    sc.add(mgr, comp("Game1ManagerFaa", activeLetter=LETTER, HaveInstruction=True, MonsterInstructionAudio=ref(voice)))
    sc.obj("ParticleManager", components=[comp("ParticleManager", ParticleSelectCurrect=fx["good"],
                                                ParticleSelectIncurrect=fx["bad"], Particle01=fx["star"])])
    stars = stars_template(out, sc, pics)
    flyer = sc.obj("Flyer", p=[FLYER_X, 0.5, 0])
    sc.add(flyer, comp("RigidBody", gravity_scale=0.9, mass=1, freeze_rotation=True))
    sc.add(flyer, comp("CircleCollider", radius=0.6))
    sc.add(flyer, comp("TapContrroller", TapForce=330, TapSound=True))
    sc.add(flyer, comp("SpawnStarsForWin", Stars=ref(stars), Left=True, talkPlayerYPos=True))
    sc.obj("Wings", parent=flyer, s=[0.6, 0.6, 1], components=[
        comp("VectorAnimationPlayer", timeline=flap(out, "Kits/TapFly/BeeFlap", pics["bee"], True), fps=16,
             sorting_order=FLYER)])
    sc.obj("Ground", p=[0, -4.75, 0], components=[comp("BoxCollider", size=[40, 0.5])])
    sc.obj("DeadZone", p=[0, -6.5, 0], tag="DeadZone", components=[comp("BoxCollider", size=[40, 1], is_trigger=True)])
    end = sc.obj("EndPoint", p=[-14, 0.5, 0])
    wrong = [letter(sc, f"LetterWrong{k + 1}", w, False, pics) for k, w in enumerate(WRONG)]
    right = letter(sc, "LetterRight", LETTER, True, pics)
    spawner = sc.obj("LetterSpawner2" if obstacles else "LetterSpawner", p=[11, 0, 0])
    for k, y in enumerate((-2.1, -0.2, 1.8) if obstacles else (-2.3, -0.6, 1.2, 3.0)):
        sc.obj(f"SpawnPoint{k + 1}", parent=spawner, p=[0, y, 0])
    if obstacles:
        bird = sc.obj("Bird", p=[0, 30, 0], active=False)
        sc.add(bird, comp("BoxCollider", size=[1.2, 1], is_trigger=True))
        hit = sc.add(bird, comp("AudioSource", play_on_awake=False, clip=sample.effect(out, "Audio/Kits/Hit")))
        bird_art = sc.obj("BirdArt", parent=bird, s=[0.6, 0.6, 1], components=[
            comp("VectorAnimationPlayer", timeline=flap(out, "Kits/TapFly/BirdFlap", pics["bird"], False), fps=12,
                 sorting_order=FLYER - 1)])
        # The bird's own sprite (its shadow) is the one HitObstacle hides, with the flapping clip beside it.
        bird_sprite = sc.add(bird_art, comp("SpriteRenderer", sprite=pics["shadow"], sorting_order=FLYER - 2), index=0)
        sc.add(bird, comp("HitObstacle", AS=ref(hit), SR=ref(bird_sprite)))
        # In list order: the right letter every other one.
        order = [right, wrong[0], right, wrong[1], right, wrong[2], right, wrong[3], right, wrong[4]]
        sc.add(spawner, comp("SpawnletterGame2", Letters=[ref(o) for o in order], endPos=ref(end), SpawnRate=1.6,
                             Obastacles=[ref(bird)]))
    else:
        sc.add(spawner, comp("SpawnLetters", Letters=[ref(o) for o in wrong + [right]], endPos=ref(end), SpawnRate=2.5))
    flowers = sc.obj("FlowerSpawner", p=[12, -3.9, 0])
    sc.obj("FlowerPoint", parent=flowers)
    templates = []
    for k, pic in enumerate(pics["flowers"]):
        f = sc.obj("Flower" if k == 0 else f"Flower{k + 1}", p=[0, 30, 0], active=False, components=[comp("Shake")])
        sc.obj("Head", parent=f, s=[0.8, 0.8, 1], components=[
            comp("SpriteRenderer", sprite=pic, sorting_order=FLOWER), comp("BoxCollider", size=[1, 1.2], is_trigger=True),
            comp("SelectFlower")])
        templates.append(f)
    flower_end = sc.obj("FlowerEnd", p=[-14, -3.9, 0])
    sc.add(flowers, comp("SpawnFlowers", Letters=[ref(t) for t in templates], endPos=ref(flower_end), SpawnRate=2))
    cloud = Scene()
    cloud.obj("Cloud", components=[comp("SpriteRenderer", sprite=pics["cloud"], color=[1, 1, 1, 0.9], sorting_order=CLOUD)])
    if "Prefabs/Kits/TapFly/Cloud.prefab.json" not in out.files:
        out.json("Prefabs/Kits/TapFly/Cloud.prefab.json", cloud)
    sc.obj("Clouds", components=[comp("Parallaxer", poolPrefab=asset("Prefabs/Kits/TapFly/Cloud"), poolSize=5, ShiftSpeed=1,
                                      spawnRate=5, ySpawnRange={"min": 1.5, "max": 3.8}, defaultSpawnPos=[12, 0, 0],
                                      spawnImmediat=True, immediateSpawnPosition=[2, 0, 0], tragetAspectRatio=[16, 9])])
    s.write(out)


def build(out):
    build_scene(out, "Kit_TapFly", "Tap to fly", obstacles=False)
    build_scene(out, "Kit_TapFlyObstacles", "Tap to fly: birds", obstacles=True)
