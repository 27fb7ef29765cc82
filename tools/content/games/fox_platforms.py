"""The fox platforms game of thaa (Prefabs/Minigames/FoxPlatforms/thaa): a fox climbs a column of
green platforms; the child taps a platform with the letter and the fox jumps onto it. Cacti are the
obstacles: landing on one sends the fox back.

The camera fitter keeps the view VIEW_W units wide on every screen: 31.6 x 17.8 units at 1920 x 1080
(61 px per unit), 13.5 units high at 21:9, where the fox's row and the next one must both show, and
23.7 at 4:3, where the letters are smallest on screen (46 px per unit).
A platform's origin is its top surface, where the fox stands and where a tap sends it; its slab
hangs below, the letter or the cactus stands on it.
"""
from .. import art, sounds, speech
from . import parts
from ..builder import Scene, asset, call, comp, ref

NAME = "fox_platforms"
HOST = "thaa"
PREFAB = "Prefabs/Minigames/FoxPlatforms/" + HOST
ROOT = "Sprites/Minigames/FoxPlatforms"
AUDIO = "Audio/Minigames/FoxPlatforms"
# Rows 10.05 apart: the fox reaches the next row only (two rows are 20.1, beyond its 20), so every
# tap chooses between the two platforms on screen and no jump passes through another row.
SPACING = 10.05
FOX_START = (0.0, -4.5)
FIRST_ROW = FOX_START[1] + SPACING
# Platform centres 2.3 to 5 units either side of the middle: a narrow column, so the next row's
# letter is always the nearest one to where the child last tapped (sideways at most 10 units, less
# than a row).
LANE = (2.3, 5.0)
VIEW_W = 31.6          # the view's width: at 21:9 it is 13.5 high, enough for 0.6 under the fox, a row
                       # and the letter of the next (2.15 over its platform) with 0.7 to spare
LETTER_SCALE, LETTER_Y = 1.2, 1.15  # a letter 2 units high on its platform: 90 px at 4:3
CAMERA_LEAD = 6.6      # the camera's lead over the fox at 16:9: the view's bottom 0.6 under the fox
SLAB = (360, 96)       # px at 100 per unit: 3.6 x 0.96 units
# The sky: two pictures stacked, sliding down as the camera climbs, the lower one moved on top each
# time they have slid a picture's height. Each is a unit wider than the view and taller than the
# tallest view (4:3, 23.7 units), so the two always cover it whatever the slide.
SKY_PX = (960, 720)
SKY_W = VIEW_W + 1
SKY_SECTION = round(SKY_W * SKY_PX[1] / SKY_PX[0], 4)  # one background section: the sky picture's height
FOX_FRAMES = 21        # the jump clip, frames 1-21: crouch 1-5, flight 6-16, landing 17-21
INSTRUCTION = "اضْغَطْ عَلَى الْمِنَصَّةِ الَّتِي عَلَيْهَا حَرْفُ الثَّاءِ، فَيَقْفِزُ الثَّعْلَبُ إِلَيْهَا"


def pictures(out):
    # Pillow only inside the drawings: the content check runs on the standard library alone.
    def slab():
        Image = art._pil()[0]
        w, h = SLAB
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        body = art.rounded((w - 8, h - 14), art.rgba("#8B5A2B"), 30)
        img.alpha_composite(body, (4, 12))
        grass = art.rounded((w, 34), art.rgba("#5DBB4A"), 17)
        img.alpha_composite(grass, (0, 0))
        return art.soft_shadow(img, offset=(0, 5), blur=5)

    def ground():
        # 34 x 6 units at 50 px a unit: deep enough that a 4:3 view, the tallest, never sees under it.
        ImageDraw = art._pil()[1]
        img = art.gradient((1700, 300), art.rgba("#6CC551"), art.rgba("#2F7A28"))
        ImageDraw.Draw(img).rectangle([0, 0, 1700, 7], fill=art.rgba("#8FE070"))
        return img

    def sky():
        # Light at top and bottom alike, so the two sections stack without a seam.
        Image, ImageDraw = art._pil()[:2]
        img = Image.new("RGBA", SKY_PX, art.rgba("#BFE6FA"))
        d = ImageDraw.Draw(img)
        for cx, cy, r in ((150, 90, 40), (620, 200, 52), (300, 380, 36), (820, 460, 44), (480, 60, 30),
                          (180, 600, 46), (700, 650, 34)):
            for dx, k in ((-1.1, 0.75), (0, 1.0), (1.1, 0.8)):
                rr = r * k
                x = cx + dx * r
                d.ellipse([x - rr, cy - rr * 0.8, x + rr, cy + rr * 0.8], fill=(255, 255, 255, 235))
        return img

    return {
        "slab": parts.drawn(out, f"{ROOT}/Platform", {"size": SLAB}, slab, pivot=[0.5, 1.0]),
        "ground": parts.drawn(out, f"{ROOT}/Ground", {"v": 2}, ground, pivot=[0.5, 1.0], ppu=50),
        "sky": parts.drawn(out, f"{ROOT}/Sky", {"size": SKY_PX}, sky, ppu=SKY_PX[0] / SKY_W),
        "flag": parts.emoji_sprite(out, f"{ROOT}/Flag", [0x1F6A9], 130, pivot=[0.2, 0.0]),
        "fox": parts.emoji_sprite(out, f"{ROOT}/Fox", [0x1F98A], 210, pivot=[0.5, 0.0]),
        "cactus": parts.emoji_sprite(out, f"{ROOT}/Cactus", [0x1F335], 150, pivot=[0.5, 0.0]),
    }


def fox_timeline(out, fox):
    """The jump by hand-posed frames: a crouch, a stretched flight, a squash on landing."""
    def pose(f):
        # f counts from 0 for the clip's frame 1.
        if f <= 4:
            k = f / 4
            sx, sy = 1 + 0.12 * k, 1 - 0.18 * k
        elif f <= 15:
            sx, sy = 0.9, 1.12
        else:
            k = (20 - f) / 4
            sx, sy = 1 + 0.14 * k, 1 - 0.2 * k
        return [{"image": fox["asset"], "position": [0, 0], "rotation": 0, "scale": [round(sx, 3), round(sy, 3)],
                 "alpha": 1}]
    path = "Animations/Minigames/FoxPlatforms/Fox"
    out.json(path + ".vector.json", {"frame_count": FOX_FRAMES, "size": [2.2, 2.2],
                                     "frames": [pose(f) for f in range(FOX_FRAMES)],
                                     "sequences": [{"name": "Jump", "first": 1, "last": FOX_FRAMES}]})
    return asset(path)


def sounds_of(out):
    return {
        "jump": sounds.clip(out, f"{AUDIO}/Jump", [392, 523, 659], 0.07),
        "land": sounds.clip(out, f"{AUDIO}/Land", [196, 147], 0.06),
        "hit": sounds.clip(out, f"{AUDIO}/Hit", [220, 165], 0.09),
        "buzz": sounds.clip(out, f"{AUDIO}/Buzz", [131, 123, 131], 0.1),
        "music": sounds.clip(out, f"{AUDIO}/Music", [523, 659, 784, 659, 587, 698, 880, 698, 523, 659, 784, 1047], 0.3),
        "tutorial": speech.line(out, f"{AUDIO}/Instruction", INSTRUCTION),
    }


def burst(sc, parent, name, colour):
    o = sc.obj(name, parent=parent)
    return sc.add(o, comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.8, start_speed=5,
                          start_size=0.45, rate_over_time=80, start_color=list(colour), play_on_awake=False,
                          sorting_order=40))


def platform_template(sc, parent, pics, forms, voices, snd):
    p = sc.obj("Platform", parent=parent, active=False)
    sc.add(p, comp("AudioSource", play_on_awake=False))
    sc.obj("Slab", parent=p, components=[comp("SpriteRenderer", sprite=pics["slab"], sorting_order=2)])
    letter = sc.obj("Letter", parent=p, p=[0, LETTER_Y, 0], s=[LETTER_SCALE, LETTER_SCALE, 1])
    letter_sr = sc.add(letter, comp("SpriteRenderer", sprite=forms[0], sorting_order=6))
    sc.add(letter, comp("Shared_LetterVanish"))
    obstacle = sc.obj("Obstacle", parent=p, p=[0, 0.02, 0], components=[
        comp("SpriteRenderer", sprite=pics["cactus"], sorting_order=5), comp("VerticalJumping_Obstacle")])
    flag = sc.obj("Flag", parent=p, p=[1.3, 0, 0], active=False, components=[
        comp("SpriteRenderer", sprite=pics["flag"], sorting_order=7)])
    trigger = sc.obj("Trigger", parent=p, p=[0, 0.8, 0])
    sc.add(trigger, comp("BoxCollider", is_trigger=True, size=[1.4, 1.2]))
    platform = sc.add(p, comp(
        "VerticalJumping_Platform", letterSpriteRenderer=ref(letter_sr), letterSprites=forms,
        letterCorrespondingAudio=voices, correspondingAudio=voices[0], obstacle=ref(obstacle),
        triggerArea=ref(trigger), collisionHit=snd["hit"], flag=ref(flag)))
    sc.add(trigger, comp("OnTriggerEnterEvent", checkForPlayerTag=True,
                         action=[call(platform, "External_OnTriggerEnter")]))
    tap = sc.obj("TapArea", parent=p)
    sc.add(tap, comp("BoxCollider", is_trigger=True, size=[SLAB[0] / 100, 3.4], offset=[0, 0.8]))
    sc.add(tap, comp("VerticalJumping_PlatformClickRegion"))
    return p


def prefab(out):
    pics = pictures(out)
    snd = sounds_of(out)
    forms, voices = parts.six_forms(out, HOST)
    fox_tl = fox_timeline(out, pics["fox"])
    sc = Scene("The fox platforms game of thaa: tap a platform with the letter and the fox jumps onto it.")
    root = sc.obj("FoxPlatforms")

    cam = sc.obj("Main Camera", parent=root, p=[0, 0, -10], tag="MainCamera")
    sc.add(cam, comp("Camera", orthographic_size=7.2, background=[0.75, 0.9, 0.98, 1]))
    sc.add(cam, comp("AudioListener"))
    fox = sc.obj("Fox", parent=root, p=[FOX_START[0], FOX_START[1], 0], tag="Player")
    follow = sc.add(cam, comp("VerticalJumping_CameraController", target=ref(fox), followSpeed=3, keepCenter=True,
                              offSet=[0, CAMERA_LEAD, 0]))
    sc.add(cam, comp("AspectRatioHandler", referenceScreenWidth=round(VIEW_W * 100), cameraBottomEdgePosition=-7.2,
                     onRatioFix=[call(follow, "UpdateOffset")]))

    bg = sc.obj("Background", parent=root)
    sky = sc.obj("Sky", parent=bg)
    sections = []
    for k in range(2):
        s = sc.obj(f"Section{k + 1}", parent=sky, p=[0, k * SKY_SECTION, 10], components=[
            comp("SpriteRenderer", sprite=pics["sky"], sorting_order=-20)])
        sections.append(s)
    sc.add(bg, comp("VerticalParallax", strength=0.25, container=ref(sky), Section1=ref(sections[0]),
                    Section2=ref(sections[1]), SectionSize=SKY_SECTION, shiftDistance=SKY_SECTION))

    sc.obj("Ground", parent=root, p=[0, FOX_START[1], 0], components=[
        comp("SpriteRenderer", sprite=pics["ground"], sorting_order=1)])

    platforms = sc.obj("Column", parent=root)  # not "Platform*": scripts pick platforms by that name
    template = platform_template(sc, platforms, pics, forms, voices, snd)
    sc.add(platforms, comp("VerticalJumping_PlatformManager", platform=ref(template), currentHeight=FIRST_ROW,
                           platformSpacing=SPACING, rangeLeft=[-LANE[1], -LANE[0]], rangeRight=list(LANE)))

    sc.add(fox, comp("AudioSource", play_on_awake=False))
    sc.add(fox, comp("RigidBody", body_type="Kinematic"))
    sc.add(fox, comp("BoxCollider", size=[1.0, 1.0], offset=[0, 0.6]))
    body = sc.obj("Body", parent=fox)
    sc.add(body, comp("VectorAnimationPlayer", timeline=fox_tl, play_automatically=False, sorting_order=8))
    anim = sc.add(body, comp("Shared_AnimationPlayer", clip={"startFrame": 1, "endFrame": 1},
                             pauseAnimation=True))
    sc.add(fox, comp("VerticalJumping_FoxController", jumpDuration=1.0, foxTransform=ref(fox), foxAnimation=ref(anim),
                     jumpClip={"startFrame": 1, "endFrame": FOX_FRAMES},
                     translateRegion={"startFrame": 6, "endFrame": 16}, jumpSound=snd["jump"],
                     landingSound=snd["land"]))

    wrong = burst(sc, root, "WrongBurst", (0.55, 0.5, 0.45, 1))
    manager = sc.obj("GameManager", parent=root)
    sc.add(manager, comp("AudioSource", play_on_awake=False))
    sc.add(manager, comp("VerticalJumping_GameManager", wrongEffect=ref(wrong), buzzSound=snd["buzz"],
                         tutorialAudio=snd["tutorial"], lettersToCollect=15))
    sc.obj("Music", parent=root, components=[
        comp("AudioSource", clip=snd["music"], loop=True, play_on_awake=True, volume=0.35),
        comp("MusicLoopManager")])
    out.json(PREFAB + ".prefab.json", sc)


def build(out):
    prefab(out)
