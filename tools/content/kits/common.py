"""The common kit layer's two samples: "Kit_Common" (scene audio, the start signal, answer marks
and effects, the small behaviours, the blur) and "Kit_Launcher" (the projectile launcher and the
sandbox prototypes), with their prefabs, pictures and animations.

Kit_Common: three letter cards (the right one is the session's letter) answer a tap with the
letter's name, the right or wrong effect sound, a particle burst, a poof and a small screen shake.
Around them: three bobbing floaters, clouds streaming by, a bouncing ball with its shadow, a sun
whose fading drives a moon, a chick that stays upright on a turning wheel, a random face, a badge
placed at the right edge, three things that go away by themselves, and a climbing column. Buttons
at the bottom: bubbles on and off, climb, blur.

Kit_Launcher: a tap anywhere throws the ball to that point in 1 s (a target marks it); the ball
comes back 1.5 s later. A cloud walks a path and waits at each turn for the arrow button; the house
flag button ends the sample as a game's end would.
"""
import math

from .. import art, hub, sounds
from ..builder import Scene, call, comp, ref
from . import sample

NAME = "kit_common"

COMMON, LAUNCHER = "Kit_Common", "Kit_Launcher"
PREFABS = "Prefabs/Kits/Common/"
SPRITES = "Sprites/Kits/Common/"
ANIMS = "Animations/Kits/Common/"
RIGHT_LETTER, WRONG_LETTERS = "ba", ("taa", "thaa")
# Letter cards: (name, letter, x, disc colour).
CARDS = [("CardWrong1", WRONG_LETTERS[0], -2.7, "#F2994A"), ("CardRight", RIGHT_LETTER, 0.0, "#56CCF2"),
         ("CardWrong2", WRONG_LETTERS[1], 2.7, "#BB6BD9")]
CARD_PX = (220, 280)
# The column: pieces 12.4 tall, the spawner's size.y, so the column grows as fast as the camera climbs.
PIECE_H = 12.4
# The ball falls at 20 units/s^2 under the project's gravity of 9.81.
BALL_GRAVITY_SCALE = round(20 / 9.81, 6)


# ---- shared pieces ----

def sprite(path, order=0, **more):
    return comp("SpriteRenderer", sprite={"asset": path}, sorting_order=order, **more)


def burst(colour, count, speed, size, lifetime, order=30):
    return comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=lifetime, start_speed=speed,
                start_size=size, start_color=list(colour), rate_over_time=0, bursts=[{"time": 0, "count": count}],
                shape="Circle", radius=0.3, simulation_space="World", sorting_order=order)


def effect_prefabs(out):
    """The particle effects: the manager's right and wrong bursts end with a ParticleTimer, the
    card poofs with PoffParticels' own delayed destruction."""
    for name, c in {"RightSparkle": burst((1, 0.85, 0.2, 1), 40, 4, 0.2, 0.8),
                    "WrongPuff": burst((0.55, 0.55, 0.6, 1), 24, 2, 0.25, 0.7)}.items():
        sc = Scene()
        sc.obj(name, components=[c, comp("ParticleTimer", timer=1.2, destroyOnTimeOut=True)])
        out.json(PREFABS + name + ".prefab.json", sc)
    for name, c in {"Poff": burst((1, 1, 1, 1), 25, 2.5, 0.3, 0.6),
                    "StarPoof": burst((1, 0.95, 0.4, 1), 30, 3, 0.16, 1.0)}.items():
        sc = Scene()
        sc.obj(name, components=[c])
        out.json(PREFABS + name + ".prefab.json", sc)


def clip_anim(out, path, length, prop, pairs):
    """A looping one-curve clip through (time, value) pairs, straight between them."""
    out.json(path + ".anim.json", {"length": length, "loop": True, "events": [],
                                   "curves": [{"path": "", "property": prop, "curve": hub.linear_keys(pairs)}]})
    return {"asset": path}


# ---- pictures drawn here ----

def _card(colour):
    Image, ImageDraw, _, _ = art._pil()
    w, h = CARD_PX
    card = art.rounded((w - 16, h - 16), (255, 255, 255, 255), 28)
    d = ImageDraw.Draw(card)
    d.rounded_rectangle((2, 2, w - 19, h - 19), 26, outline=art.shade(colour, -0.25), width=6)
    r = 84
    cx, cy = (w - 16) // 2, (h - 16) // 2
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=colour)
    return art.soft_shadow(card, offset=(0, 5), blur=4)


def _cloud():
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", (260, 140), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for box in [(10, 50, 110, 130), (60, 15, 170, 125), (130, 35, 230, 130), (40, 70, 240, 132)]:
        d.ellipse(box, fill=(255, 255, 255, 235))
    d.ellipse((80, 30, 140, 60), fill=(255, 255, 255, 255))
    return art.soft_shadow(img, offset=(0, 3), blur=3, alpha=50)


def _column_piece():
    """A green vine with leaves, as tall as one column step."""
    Image, ImageDraw, _, _ = art._pil()
    w, h = 110, round(PIECE_H * 100)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((38, 0, 72, h - 1), 12, fill=(70, 140, 60, 255))
    d.line((55, 0, 55, h - 1), fill=(110, 180, 90, 255), width=6)
    for y in range(40, h, 120):
        side = 1 if (y // 120) % 2 else -1
        x0 = 55 + side * 8
        d.ellipse((min(x0, x0 + side * 46), y - 16, max(x0, x0 + side * 46), y + 16), fill=(120, 200, 90, 255))
    return img


def _floor(size, top, bottom):
    img = art.gradient(size, top, bottom)
    Image, ImageDraw, _, _ = art._pil()
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, size[0] - 1, 14), fill=(96, 180, 70, 255))
    for x in range(0, size[0], 24):
        d.polygon([(x, 14), (x + 12, 0), (x + 24, 14)], fill=(120, 200, 80, 255))
    return img


def _shadow():
    Image, ImageDraw, ImageFilter, _ = art._pil()
    img = Image.new("RGBA", (120, 40), (0, 0, 0, 0))
    ImageDraw.Draw(img).ellipse((8, 8, 112, 32), fill=(20, 30, 40, 120))
    return img.filter(ImageFilter.GaussianBlur(3))


def _wheel():
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", (240, 240), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((6, 6, 234, 234), outline=(140, 90, 50, 255), width=14)
    for a in range(0, 360, 45):
        x, y = 120 + 110 * math.cos(math.radians(a)), 120 + 110 * math.sin(math.radians(a))
        d.line((120, 120, x, y), fill=(170, 115, 65, 255), width=8)
    d.ellipse((100, 100, 140, 140), fill=(110, 70, 40, 255))
    return img


def _cannon():
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", (220, 170), (0, 0, 0, 0))
    barrel = Image.new("RGBA", (170, 64), (0, 0, 0, 0))
    ImageDraw.Draw(barrel).rounded_rectangle((0, 0, 169, 63), 24, fill=(60, 66, 84, 255))
    ImageDraw.Draw(barrel).rounded_rectangle((150, 0, 169, 63), 8, fill=(40, 44, 58, 255))
    barrel = barrel.rotate(35, expand=True, resample=Image.BICUBIC)
    img.alpha_composite(barrel, (20, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((36, 86, 120, 170), fill=(150, 95, 50, 255), outline=(100, 60, 30, 255), width=8)
    d.ellipse((68, 118, 88, 138), fill=(100, 60, 30, 255))
    return art.soft_shadow(img, offset=(0, 3), blur=3)


def _sky():
    # Its colours come from the gradient material; the picture only needs to be light and filled.
    return art.gradient((400, 225), (255, 255, 255, 255), (235, 240, 250, 255))


def drawn(out, name, inputs, draw):
    return sample.picture(out, SPRITES + name, "drawn", inputs, draw)


# ---- Kit_Common ----

def common(out):
    s = sample.Sample(out, COMMON, "Common kit", letter=RIGHT_LETTER, sound_manager=True, rig=True)
    sc = s.sc
    cam = s.camera
    sc.add(cam, comp("CameraShake"))
    blur = sc.add(cam, comp("BlurController", iterations=3, blurSpread=0.6, blurShader="Blur"))
    blur["enabled"] = False
    climb = sc.add(s.rig, comp("RiduMovementController", targetDirection=[0, 40], movementDuration=20))

    pops = sounds.clip(out, "Audio/Kits/Bubbles", [880, 988, 1175, 988, 1319, 988], 0.12)
    chime = sample.effect(out, "Audio/Kits/Chime")
    gam_obj = sc.obj("GameAudioManager")
    gam = sc.add(gam_obj, comp("GameAudioManager", sounds=[
        {"name": "pop", "clip": pops, "volume": 0.7, "pitch": 1, "randomVolume": 0.1, "randomPitch": 0.1, "Isloop": True},
        {"name": "chime", "clip": chime, "volume": 0.8, "pitch": 1, "randomVolume": 0.1, "randomPitch": 0.1,
         "Isloop": False}]))
    sc.obj("StartSignal", components=[comp("EventStartGame", startPlay=True)])
    sc.obj("StartListener", components=[comp("KitSampleStartLog")])
    effect_prefabs(out)
    sc.obj("ParticleManager", components=[comp("ParticleManager",
                                               ParticleSelectCurrect={"asset": PREFABS + "RightSparkle"},
                                               ParticleSelectIncurrect={"asset": PREFABS + "WrongPuff"})])

    # The letter cards.
    cards = sc.obj("Cards")
    for name, letter, x, colour in CARDS:
        face = drawn(out, "Card_" + colour.strip("#"), {"colour": colour}, lambda c=colour: _card(art.rgba(c)))
        card = sc.obj(name, parent=cards, p=[x, -0.1, 0], components=[
            sprite(face["asset"], 5),
            comp("BoxCollider", size=[2.0, 2.6]),
            comp("AudioSource", play_on_awake=False),
            comp("AnswerType", type="True" if letter == RIGHT_LETTER else "False",
                 SoundAnswer={"asset": "Audio/Letters/" + letter}),
            comp("PoffParticels", Poff={"asset": PREFABS + "Poff"}, StarPoof={"asset": PREFABS + "StarPoof"}),
            comp("KitSampleCardTap")])
        sc.obj("Letter", parent=card, p=[0, 0.05, 0], s=[0.68, 0.68, 1],
               components=[sprite(f"Sprites/Letters/{letter}_isolated", 6)])

    # Three floaters, one per axis mode.
    for i, (cp, x, y, mode) in enumerate([(0x1F420, 7.0, 2.3, {"floatingOnX": True}),
                                          (0x1F388, 7.0, 0.4, {}),
                                          (0x1F98B, 7.0, -1.5, {"floatingOnBothAxises": True})], 1):
        pic = sample.emoji(out, SPRITES + "Floater%d" % i, cp, 110)
        sc.obj("Floater%d" % i, p=[x, y, 0], components=[
            sprite(pic["asset"], 4), comp("CharacterFloating", amplitude=0.35, speed=2.0 + 0.5 * i, **mode)])

    # Clouds streaming right to left behind everything.
    cloud = drawn(out, "Cloud", {"v": 1}, _cloud)
    pc = Scene()
    pc.obj("Cloud", components=[sprite(cloud["asset"], -10)])
    out.json(PREFABS + "Cloud.prefab.json", pc)
    sc.obj("Scroller", components=[comp("Parallaxer", poolPrefab={"asset": PREFABS + "Cloud"}, poolSize=3, ShiftSpeed=1,
                                        spawnRate=7, ySpawnRange={"min": 2.2, "max": 3.0},
                                        defaultSpawnPos=[10.5, 0, 0], spawnImmediat=True,
                                        immediateSpawnPosition=[1.5, 0, 0], tragetAspectRatio=[16, 9])])

    # A bouncing ball on a short floor; its shadow follows it along the floor.
    floor = drawn(out, "Floor", {"size": [220, 50]}, lambda: _floor((220, 50), (150, 110, 70, 255), (110, 80, 50, 255)))
    sc.obj("Floor", p=[-5.3, -3.05, 0], components=[sprite(floor["asset"], 1), comp("BoxCollider", size=[2.2, 0.5])])
    shadow = drawn(out, "Shadow", {"v": 1}, _shadow)
    ball_pic = sample.emoji(out, SPRITES + "ImpactBall", 0x1F3C0, 90)
    ball = sc.obj("ImpactBall", p=[-5.3, 2.0, 0], components=[
        sprite(ball_pic["asset"], 3), comp("RigidBody", body_type="Dynamic", freeze_rotation=True),
        comp("CircleCollider", radius=0.42, material={"density": 1, "friction": 0.4, "bounciness": 0.82}), comp("AudioSource", play_on_awake=False),
        comp("Shared_AudioOnImpact", clip=sample.effect(out, "Audio/Kits/Hit"), velocityBasedVolume=True)])
    sc.obj("Follower", p=[-5.3, -2.72, 0], components=[
        sprite(shadow["asset"], 2), comp("PositionFollow", target=ref(ball), ignoreY=True, ignoreZ=True)])

    # The sun fades in and out; the moon's alpha and place follow the sun's alpha.
    sun_pic = sample.emoji(out, SPRITES + "AlphaSource", 0x1F31E, 100)
    pulse = clip_anim(out, ANIMS + "Pulse", 4.0, "sprite.alpha", [(0, 0.0), (2, 1.0), (4, 0.0)])
    sun = sc.obj("AlphaSource", p=[-3.9, 2.6, 0], components=[sprite(sun_pic["asset"], 4),
                                                              comp("ClipAnimation", clips=[pulse])])
    sun_r = sun["components"][0]
    moon_pic = sample.emoji(out, SPRITES + "AlphaPair", 0x1F319, 80)
    sc.obj("AlphaPair", p=[-3.0, 1.9, 0], components=[
        sprite(moon_pic["asset"], 4), comp("AlphaColorLink", toLinkFrom=ref(sun_r), minAlpha=0.2, maxAlpha=1),
        comp("PositionAtAlpha", alpha0Position=[-2.9, 1.8, 0], alpha1Position=[-1.5, 2.8, 0],
             optionalReference=ref(sun_r))])

    # A chick that stays upright on a turning wheel.
    wheel_pic = drawn(out, "Wheel", {"v": 1}, _wheel)
    spin = clip_anim(out, ANIMS + "Spin", 6.0, "rotation.z", [(0, 0.0), (6, 360.0)])
    wheel = sc.obj("Wheel", p=[3.4, 2.4, 0], s=[0.6, 0.6, 1],
                   components=[sprite(wheel_pic["asset"], 3), comp("ClipAnimation", clips=[spin])])
    chick = sample.emoji(out, SPRITES + "UprightChild", 0x1F424, 90)
    sc.obj("UprightChild", parent=wheel, p=[1.3, 0, 0], s=[1.6, 1.6, 1],
           components=[sprite(chick["asset"], 4), comp("ConstraintsOnTransform")])

    # A face picked at random, and a badge placed 1 unit in from the right edge.
    faces = [sample.emoji(out, SPRITES + "Face%d" % i, cp, 100)
             for i, cp in enumerate([0x1F600, 0x1F436, 0x1F431, 0x1F438])]
    sc.obj("RandomFace", p=[5.4, -2.5, 0], components=[sprite(faces[0]["asset"], 4),
                                                         comp("RandomSprite", sprites=faces)])
    badge = sample.emoji(out, SPRITES + "EdgeBadge", 0x1F3C5, 90)
    sc.obj("EdgeBadge", p=[0, -2.5, 0], components=[sprite(badge["asset"], 4),
                                                     comp("correctspritePos", toRightScreenBound=True, Offset=-0.9)])

    # The column grows while the camera climbs: two pieces stand, the spawner adds the rest.
    piece = drawn(out, "ColumnPiece", {"h": PIECE_H}, _column_piece)
    pp = Scene()
    pp.obj("ColumnPiece", components=[sprite(piece["asset"], 1)])
    out.json(PREFABS + "ColumnPiece.prefab.json", pp)
    column = sc.obj("Column", p=[-7.7, -5.0, 0], components=[comp(
        "Shared_EndlessObjectSpawner", spawnPrefab={"asset": PREFABS + "ColumnPiece"}, size=[1.1, PIECE_H],
        startPosition=2.5 * PIECE_H)])
    for k in range(2):
        sc.obj("Piece%d" % k, parent=column, p=[0, (k + 0.5) * PIECE_H, 0], components=[sprite(piece["asset"], 1)])

    # Three things that go by themselves: at 6 s, at 20 s, and one that leaves its parent.
    life = sc.obj("Lifetimes", p=[-1.0, -2.5, 0])
    for name, cp, x, c in [("Timed", 0x1F366, -1.2, comp("DestroyObject")),
                           ("Spawned", 0x1F9C1, 0.0, comp("DestroyAfterSpawn")),
                           ("Loose", 0x1FA81, 1.2, comp("UnParent"))]:
        pic = sample.emoji(out, SPRITES + name, cp, 80)
        sc.obj(name, parent=life, p=[x, 0, 0], components=[sprite(pic["asset"], 4), c])

    # The buttons: bubbles on, bubbles off, climb (with a chime), blur on and off.
    s.button(out, "PlayPop", (-330, 105), 0x1F50A, "#4FB3E8", [call(gam, "PlaySound", {"string": "pop"})])
    s.button(out, "StopPop", (-140, 105), 0x1F507, "#9AA3B5", [call(gam, "StopSound", {"string": "pop"})])
    s.button(out, "ClimbButton", (140, 105), 0x1F680, "#55B84A",
             [call(climb, "StartMoving"), call(gam, "PlaySound", {"string": "chime"})])
    toggle_btn = s.button(out, "BlurToggle", (330, 105), 0x1F453, "#F0A33A", [])
    toggle = sc.add(toggle_btn, comp("KitSampleToggle", target=ref(blur)))
    toggle_btn["components"][1]["fields"]["on_click"] = [call(toggle, "Toggle")]
    s.write(out)


# ---- Kit_Launcher ----

def launcher(out):
    s = sample.Sample(out, LAUNCHER, "Launcher kit", letter=RIGHT_LETTER, bg=(0.55, 0.78, 0.95, 1),
                      camera_at=(-3.6, -2.2), size=6)
    sc = s.sc
    cam = s.camera
    out.json("Materials/Kits/LauncherSky.material.json",
             {"shader": "Gradient", "colors": {"_color1": [1.0, 0.72, 0.45, 1], "_color2": [1.0, 0.86, 0.8, 1]}})
    sky_pic = drawn(out, "LauncherSky", {"v": 1}, _sky)
    sc.obj("Sky", parent=cam, p=[0, 0, 30], s=[6, 6, 1], components=[
        sprite(sky_pic["asset"], -100, material={"asset": "Materials/Kits/LauncherSky"}),
        comp("Sandbox_GradientController", topColor=[0.3, 0.55, 0.95, 1], bottomColor=[0.75, 0.9, 1.0, 1],
             skyMat={"asset": "Materials/Kits/LauncherSky"})])

    ground = drawn(out, "LauncherGround", {"size": [1000, 400]},
                   lambda: _floor((1000, 400), (150, 110, 70, 255), (90, 65, 40, 255)))
    sc.obj("Ground", p=[20, -11.5, 0], s=[8, 4, 1], components=[sprite(ground["asset"], -5),
                                                                comp("BoxCollider", size=[10, 4])])
    cannon = drawn(out, "Cannon", {"v": 1}, _cannon)
    ball_pic = sample.emoji(out, SPRITES + "Ball", 0x26BD, 60)
    ball = sc.obj("Ball", p=[-3.3, -2.2, 0], components=[
        sprite(ball_pic["asset"], 6),
        comp("RigidBody", body_type="Kinematic", gravity_scale=BALL_GRAVITY_SCALE, freeze_rotation=True),
        comp("CircleCollider", radius=0.3)])
    target_pic = sample.emoji(out, SPRITES + "Target", 0x1F3AF, 70)
    target = sc.obj("Target", active=False, components=[sprite(target_pic["asset"], 5)])
    cloud = drawn(out, "PathCloudPicture", {"v": 1}, _cloud)
    path_cloud = sc.obj("PathCloud", p=[-6.0, 2.2, 0], s=[0.8, 0.8, 1], components=[sprite(cloud["asset"], -20)])
    path = sc.add(path_cloud, comp("Sandbox_TweenPAth", target=ref(path_cloud),
                                   points=[[-6.0, 2.2, 0], [-2.5, 3.0, 0], [1.0, 2.0, 0], [4.5, 3.0, 0]]))
    gun = sc.obj("Launcher", p=[-4.1, -2.75, 0], components=[sprite(cannon["asset"], 5)])
    traj = sc.add(gun, comp("Sandbox_MonsterTrajectory", projectile=ref(ball)))
    sc.add(gun, comp("KitSampleLauncherDriver", launcher=ref(traj), marker=ref(target), cloudPath=ref(path)))
    sc.add(cam, comp("Sandbox_CameraProjectileFollow", canFollow=True, damping=1.4, target=ref(ball)))
    sc.obj("LevelManager", components=[comp("Sandbox_LevelManager")])
    # The chequered flag ends the sample as a game's end would (the HUD keeps the house).
    home = s.button(out, "HomeButtonSample", (-160, 105), 0x1F3C1, "#4F86E8", [])
    home_c = sc.add(home, comp("SandBox_HomeBtn"))
    home["components"][1]["fields"]["on_click"] = [call(home_c, "OnClicked")]
    driver = gun["components"][-1]
    # A cloud on the button: it sends the cloud on (a plain arrow would read as the HUD's next).
    s.button(out, "ContinueButton", (160, 105), 0x2601, "#7FC8F8", [call(driver, "ContinuePath")])
    s.write(out)


def build(out):
    common(out)
    launcher(out)
