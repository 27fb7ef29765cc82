"""The cannon game (Prefabs/Minigames/Cannon/<letter>): a cannon on the left fires the monster at
one of three barrels on the right, each carrying a letter on its front; the child holds a finger to
charge the meter and lifts it to fire: a low charge reaches the near barrel, a high one the far one.

The hosting letter and two other letters of its island (parts.other_letters) ride on the barrels.
The prefab brings its own camera (the camera mover turns it to the barrels during a shot). The
meter is a world canvas frame with three bands, one per barrel, and a filled bar; it appears by the
finger. The monster is the HUD monster's picture on a 2D body falling at 20 units/s^2.
"""
from .. import art, letters
from ..builder import Scene, asset, comp, ref
from . import parts
from .puzzle_parts import burst, curve, music, tone

NAME = "cannon"
GAME = "Cannon"
BASE = "Minigames/Cannon"
BARREL_X = (0.5, 2.9, 5.3)      # the far barrel's side 0.45 inside a 4:3 screen
BARREL_Y = -2.9
MOUTH_Y = BARREL_Y + 1.05      # the target points: the barrels' open tops
LETTER_Y = BARREL_Y - 0.1      # on the barrel's front
CANNON = (-5.4, -2.6)
MUZZLE = (-4.3, -1.7)          # the monster waits here; the launch point
GRAVITY_SCALE = round(20 / 9.81, 6)
# Every letter at the font size that makes its isolated form 1 unit high (108 px at 1080p), unless
# it would leave LETTER_BOX (width, height) inside its oval badge: a wide sadd stays 0.9 high.
LETTER_HEIGHT = 1.0
LETTER_BOX = (1.6, 1.15)
BADGE_PX = (190, 150)          # at 100 px a unit, within the barrel's front
BADGE_SCALE = 1.0
PRESET2 = {"orthographicSize": 4.0, "position": [BARREL_X[1], -1.0]}
METER_OFFSET = [140, 40]       # pixels right of and above the finger, so the finger does not hide it
BANDS = (0.38, 0.65)
KIT_CANNON = asset("Sprites/Kits/Common/Cannon")  # the launcher kit's cannon picture
TUTORIAL = "اضْغَطْ وَانْتَظِرْ، ثُمَّ ارْفَعْ إِصْبَعَكَ لِيَطِيرَ الوَحْشُ إِلَى بِرْمِيلِ حَرْفِ {name}"


def anim(out, name, length, curves, loop=False):
    """A keyframed clip of (property, keys) curves on the animated object itself."""
    doc = {"length": length, "loop": loop, "events": [],
           "curves": [{"path": "", "property": p, "curve": {"keys": k}} for p, k in curves]}
    out.json(f"Animations/{BASE}/{name}.anim.json", doc)
    return asset(f"Animations/{BASE}/{name}")


def draw_barrel():
    Image, ImageDraw, _, _ = art._pil()
    w, h = 200, 230
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    wood, dark = (176, 112, 58, 255), (120, 72, 34, 255)
    d.rounded_rectangle((10, 20, w - 11, h - 6), 40, fill=wood, outline=dark, width=6)
    for x in (60, 100, 140):
        d.line((x, 30, x, h - 16), fill=art.shade(wood, -0.12), width=4)
    for y in (52, h - 44):
        d.rectangle((8, y, w - 9, y + 14), fill=(96, 100, 112, 255))
    d.ellipse((14, 6, w - 15, 46), fill=(70, 42, 20, 255), outline=dark, width=6)
    return art.soft_shadow(img, offset=(0, 4), blur=4)


def draw_badge():
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", BADGE_PX, (0, 0, 0, 0))
    ImageDraw.Draw(img).ellipse((3, 3, BADGE_PX[0] - 4, BADGE_PX[1] - 4), fill=(255, 252, 240, 250),
                                outline=(120, 72, 34, 255), width=6)
    return img


def draw_meter_frame():
    """A tall rounded frame whose three bands (low, middle, high) match the three barrels."""
    Image, ImageDraw, _, _ = art._pil()
    w, h = 90, 360
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), 26, fill=(60, 44, 30, 255))
    inner = (10, 10, w - 11, h - 11)
    span = inner[3] - inner[1]
    cuts = [inner[3]] + [round(inner[3] - span * b) for b in BANDS] + [inner[1]]
    for k, tint in enumerate(((205, 235, 205, 255), (250, 240, 190, 255), (250, 205, 190, 255))):
        d.rectangle((inner[0], cuts[k + 1], inner[2], cuts[k]), fill=tint)
    for y in cuts[1:3]:
        d.line((inner[0], y, inner[2], y), fill=(60, 44, 30, 255), width=4)
    return img


def draw_meter_fill():
    return art.gradient((70, 340), art.rgba("#FF4B3A"), art.rgba("#FFD23F"))


def shared(out):
    m = {"barrel": parts.drawn(out, f"Sprites/{BASE}/Barrel", {"v": 1}, draw_barrel),
         "badge": parts.drawn(out, f"Sprites/{BASE}/Badge", {"v": 2, "px": BADGE_PX}, draw_badge),
         "cannon": KIT_CANNON,
         "frame": parts.drawn(out, f"Sprites/{BASE}/MeterFrame", {"bands": list(BANDS)}, draw_meter_frame),
         "fill": parts.drawn(out, f"Sprites/{BASE}/MeterFill", {"v": 1}, draw_meter_fill),
         "fire": parts.emoji_sprite(out, f"Sprites/{BASE}/Fuse", [0x1F525], 90),
         "fuse": tone(out, f"Audio/{BASE}/Fuse", 2400, 1800, 0.7, volume=0.15, wobble=600),
         "boom": tone(out, f"Audio/{BASE}/Boom", 140, 45, 0.45, volume=0.6),
         "bleep": tone(out, f"Audio/{BASE}/Bleep", 660, 660, 0.05, volume=0.25),
         "buzz": tone(out, f"Audio/{BASE}/Buzz", 150, 140, 0.4, volume=0.35, wobble=25),
         "correct": parts.effect(out, f"Audio/{BASE}/Correct", [523, 659, 784, 1047], 0.1),
         "music": parts.effect(out, f"Audio/{BASE}/Music", [392, 494, 587, 494, 440, 523, 440, 392], 0.36)}
    ease = [[0, 0, 0, 0], [0.15, 1, 0, 0]]
    m["pop"] = anim(out, "LetterPop", 0.35, [("scale.x", [[0, 0, 0, 0], [0.25, 1.15, 0, 0], [0.35, 1, 0, 0]]),
                                            ("scale.y", [[0, 0, 0, 0], [0.25, 1.15, 0, 0], [0.35, 1, 0, 0]])])
    m["show"] = anim(out, "MeterShow", 0.15, [("scale.x", ease), ("scale.y", ease)])
    m["spin"] = anim(out, "MonsterSpin", 0.5, [("rotation.z", [[0, 0, -720, -720], [0.5, -360, -720, -720]])],
                     loop=True)
    m["recoil"] = anim(out, "CannonRecoil", 0.35, [("position.x", [[0, 0, 0, 0], [0.08, -0.35, 0, 0], [0.35, 0, 0, 0]])])
    m["wobble"] = anim(out, "BarrelWobble", 0.4, [("scale.x", [[0, 1, 0, 0], [0.12, 1.12, 0, 0], [0.4, 1, 0, 0]]),
                                                 ("scale.y", [[0, 1, 0, 0], [0.12, 0.9, 0, 0], [0.4, 1, 0, 0]])])
    return m


def letter(out, sc, parent, name, x, m):
    o = sc.obj("Letter", parent=parent, p=[x, LETTER_Y, 0])
    clip = sc.add(o, comp("ClipAnimation", clips=[m["pop"]], play_automatically=False))
    sc.obj("Badge", parent=o, s=[BADGE_SCALE, BADGE_SCALE, 1], components=[
        comp("SpriteRenderer", sprite=m["badge"], sorting_order=12)])
    k = parts.form_fit(out, name, "isolated", LETTER_HEIGHT, LETTER_BOX)
    sc.obj("Glyph", parent=o, s=[k, k, 1], components=[
        comp("SpriteRenderer", sprite=parts.letter_sprite(name), sorting_order=13)])
    return clip


def prefab(out, row, m):
    host = row["letter"]
    sc = Scene(f"The cannon game of {host}: charge the meter and fire the monster into the barrel of the letter.")
    root = sc.obj("Cannon")
    cam = sc.obj("Main Camera", parent=root, p=[0, 0, -10], tag="MainCamera")
    sc.add(cam, comp("Camera", orthographic_size=5, background=[0.62, 0.84, 0.97, 1]))
    sc.add(cam, comp("AudioListener"))
    sc.add(cam, comp("MeemCannon_CameraController", preset1=PRESET2, preset2=PRESET2,
                     transitionCurve=curve((0, 0), (1, 1))))
    # 31.5 x 13.5 units: past both sides of a 21:9 view wherever the camera's presets take it (at x 2.9
    # its right edge is at 12.2).
    sc.obj("Backdrop", parent=root, p=[0, 0, 5], s=[1.35, 1.35, 1], components=[
        comp("SpriteRenderer", sprite=parts.meadow(out, f"Sprites/{BASE}/Meadow_{host}", host, horizon=0.5,
                                                   size=parts.WIDE_BACKDROP),
             sorting_order=-10)])
    # The cannon, its fuse and muzzle flash, and the monster it fires.
    gun = sc.obj("CannonBody", parent=root, p=[CANNON[0], CANNON[1], 0])
    gun_art = sc.obj("CannonArt", parent=gun, s=[1.2, 1.2, 1], components=[
        comp("SpriteRenderer", sprite=m["cannon"], sorting_order=8)])
    recoil = sc.add(gun_art, comp("ClipAnimation", clips=[m["recoil"]], play_automatically=False))
    fuse = sc.obj("Fuse", parent=gun, p=[-0.75, -0.3, 0], components=[
        comp("SpriteRenderer", sprite=m["fire"], sorting_order=9)])
    muzzle = sc.obj("Muzzle", parent=root, p=[MUZZLE[0] + 0.3, MUZZLE[1] + 0.3, 0])
    flash = burst(sc, muzzle, "MuzzleFlash", (1, 0.8, 0.35, 1), speed=4)
    monster = sc.obj("Monster", parent=root, p=[MUZZLE[0], MUZZLE[1], 0], components=[
        comp("RigidBody", body_type="Kinematic", gravity_scale=GRAVITY_SCALE, freeze_rotation=True),
        comp("BoxCollider", size=[0.8, 0.8], material={"friction": 1, "bounciness": 0})])  # a box: it does not roll out
    spin = sc.obj("Spin", parent=monster, components=[comp("ClipAnimation", clips=[m["spin"]], play_automatically=False)])
    sc.obj("MonsterArt", parent=spin, s=[0.34, 0.34, 1], components=[
        comp("SpriteRenderer", sprite=asset("Sprites/Monster/Hud"), sorting_order=10)])
    launcher = sc.obj("Launcher", parent=gun)
    sc.add(launcher, comp("Sandbox_MonsterTrajectory", projectile=ref(monster)))
    # The barrels and their letters.
    for k, x in enumerate(BARREL_X):
        b = sc.obj(f"Barrel{k}", parent=root, p=[x, BARREL_Y, 0], components=[
            comp("BoxCollider", size=[1.3, 0.6], offset=[0, 1.4], is_trigger=True)])
        # The floor goes on as the monster comes down over the rim, a few steps before it gets there,
        # so it lands peeking out of the barrel; staves and a bottom keep it in whatever the frame rate.
        floor = sc.obj("Floor", parent=b)
        solid = sc.add(floor, comp("BoxCollider", size=[1.3, 0.3], offset=[0, 0.45], material={"friction": 1}))
        solid["enabled"] = False
        # The far stave stands a unit above the rim: a backstop for a monster arriving fast from the left.
        sc.obj("Stave", parent=b, p=[-0.72, 0, 0], components=[comp("BoxCollider", size=[0.12, 1.9])])
        sc.obj("Stave", parent=b, p=[0.72, 0.5, 0], components=[comp("BoxCollider", size=[0.12, 2.9])])
        sc.obj("Bottom", parent=b, p=[0, -0.9, 0], components=[comp("BoxCollider", size=[1.4, 0.2])])
        sc.add(b, comp("MeemCannon_Barrel", colliderToEnableOnTrigger=ref(solid)))
        sc.obj("BarrelArt", parent=b, components=[
            comp("SpriteRenderer", sprite=m["barrel"], sorting_order=11),
            comp("ClipAnimation", clips=[m["wobble"]], play_automatically=False)])
    others = parts.other_letters(host, 2)
    letters_root = sc.obj("Letters", parent=root)
    right = letter(out, sc, letters_root, host, BARREL_X[0], m)
    wrong = [letter(out, sc, letters_root, n, BARREL_X[1 + i], m) for i, n in enumerate(others)]
    # The meter: a frame on a world canvas, placed by the finger.
    canvas = sc.obj("MeterCanvas", parent=root, rect={"anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5],
                                                      "pos": [0, 0], "size": [40, 24]}, components=[
        comp("Canvas", render_mode="World", sorting_order=40)])
    frame = sc.obj("MeterFrame", parent=canvas, s=[0, 0, 1], rect={
        "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "pivot": [0.5, 0], "pos": [0, 0], "size": [0.6, 2.4]},
        components=[comp("Image", sprite=m["frame"], raycast_target=False),
                    comp("ClipAnimation", clips=[m["show"]], play_automatically=False)])
    fill = sc.obj("MeterFill", parent=frame, rect={"anchor_min": [0, 0], "anchor_max": [1, 1], "pos": [0, 0],
                                                   "size": [-0.14, -0.14]}, components=[
        comp("Image", sprite=m["fill"], type="Filled", fill_method="Vertical", fill_amount=0, raycast_target=False)])
    meter = sc.obj("PowerMeter", parent=root)
    sc.add(meter, comp("AudioSource", play_on_awake=False))
    sc.add(meter, comp("MeemCannon_PowerMeterController", offSet=METER_OFFSET, baseImage=ref(frame),
                       fillImage=ref(fill["components"][0]), bleepSingle=m["bleep"]))
    mgr = sc.obj("GameManager", parent=root)
    sc.add(mgr, comp("AudioSource", play_on_awake=False))
    name = letters.BY_NAME[host]["arabic_name"]
    sc.add(mgr, comp(
        "MeemCannon_GameManager", correctTargetToWin=1,
        availableTargetsPosition=[[x, MOUTH_Y] for x in BARREL_X],
        letterPositionsPreset=[[x, LETTER_Y] for x in BARREL_X],
        correctLetterAnimation=ref(right), otherLettersAnimation=[ref(w) for w in wrong],
        spriteAnimation=ref(spin["components"][0]), cannonShootAnimation=ref(recoil),
        fuseSFX=m["fuse"], cannonShoot=m["boom"], correctLetterSFX=m["correct"], wrongBuzz=m["buzz"],
        tutorialAudio=parts.instruction(out, f"Audio/{BASE}/Tutorial_{host}", TUTORIAL.format(name=name)),
        cannonShootEffect=ref(flash), bombFuse=ref(fuse)))
    music(sc, root, m["music"])
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
