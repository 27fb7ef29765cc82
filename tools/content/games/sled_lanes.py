"""The sled lanes game (Prefabs/Minigames/SledLanes/<letter>): a deer pulls a sled up a snowy road of
three lanes toward the horizon. Letters of the hosting letter (its four forms) come down the lanes
the sled is not in, growing as they near; a rock may follow in the sled's own lane. The child swipes
left or right to move the deer and sled one lane and catch the letters.

Lanes: the road's lane centres are x = lane x 3.5 at the deer's height (y = HIT_Y), converging to
the vanishing point VP; the sled's lane step (3.5) matches. Every approaching object's clip runs
down its lane's centre line: the horizon at clip time 0, the deer's height at the hit time (letters
3.1, rocks 3.4 clip seconds), out of the bottom of the screen at the end.

Scenery in four groups: pines and snowmen beside the road (near, right and left), mountains far off
on the right (distant), clouds on the left (distant left).

Sorting: backdrop -10, scenery 1 to 3, letters and rocks 5 while they approach (behind the deer
at 6 and the sled at 7) and 8 once past it; all below 10, where the HUD sits.
"""
from .. import art, letters
from ..builder import Scene, comp, ref
from . import parts, puzzle_parts

NAME = "sled_lanes"
GAME = "SledLanes"
BASE = f"Minigames/{GAME}"
VP = (0.0, 1.5)          # the vanishing point (world units)
HIT_Y = -2.3             # the deer's height: where letters and rocks are judged
LANE = 3.5
RIG_Y = -3.1
INSTRUCTION = "اِسْحَبْ إِلَى اليَمِينِ أَوْ إِلَى اليَسَارِ لِتَجْمَعَ حَرْفَ {name}"
FORMS = ("isolated", "initial", "medial", "final")
PPU = 54                 # the backdrop: 540 px high fills the 10-unit view, as wide as a 21:9 one
# Perspective: slow at the horizon, fast near the sled.
NEARING = {"keys": [[0, 0, 0, 0.35], [1, 1, 2.2, 2.2]], "pre": "clamp", "post": "clamp"}
LINEAR = puzzle_parts.LINEAR


def lane_x(lane, y):
    """The centre of a lane at height y (lane x 3.5 at HIT_Y, 0 at the vanishing point)."""
    return lane * LANE * (VP[1] - y) / (VP[1] - HIT_Y)


def key(t, x, y, s, curve=NEARING):
    return {"frameTime": t, "position": [round(x, 4), round(y, 4), 0], "scale": [s, s, 1], "maskEnabled": False,
            "lerpCurve": curve}


# A clip's scales at the horizon, at the deer and as it leaves. A letter's isolated form is about 3
# units high: at the horizon it is 97 px high at 1080p, at the deer 1.8 units, so it is past the
# deer soon after it meets it. A rock grows from a speck to the deer's size.
LETTER_SCALES = (0.3, 0.6, 0.8)
ROCK_SCALES = (0.12, 1.0, 1.35)


def lane_clip(lane, hit, scales):
    """Down a lane: at the horizon at 0, at the deer at `hit`, gone below the screen 0.9 s later."""
    y0, y2 = VP[1] - 0.2, -6.6
    return {"frames": [key(0, lane_x(lane, y0), y0, scales[0]),
                       key(hit, lane_x(lane, HIT_Y), HIT_Y, scales[1], LINEAR),
                       key(hit + 0.9, lane_x(lane, y2), y2, scales[2], LINEAR)]}


def side_clip(side, x1, y1, s1, length, x0=0.9, y0=VP[1] - 0.05):
    """Scenery beside the road: out of the horizon (unseen at rest) to past the screen's edge."""
    return {"frames": [key(0, side * x0, y0, 0.0), key(length, side * x1, y1, s1)]}


def draw_road():
    Image, ImageDraw, _, _ = art._pil()
    w, h = parts.WIDE_BACKDROP

    def px(x, y):
        return (w / 2 + PPU * x, h / 2 - PPU * y)
    img = art.gradient((w, h), art.rgba("#8EC9F0"), art.rgba("#E8F5FF"))
    d = ImageDraw.Draw(img)
    hy = px(0, VP[1])[1]
    ridge = ((0, 30), (0.17, 75), (0.34, 20), (0.54, 60), (0.73, 15), (0.89, 55), (1, 25))
    d.polygon([(f * w, hy - dy) for f, dy in ridge] + [(w, hy), (0, hy)], fill=(200, 215, 235, 255))
    snow = art.gradient((w, int(h - hy)), art.rgba("#F4F9FF"), art.rgba("#DCE8F4"))
    img.alpha_composite(snow, (0, int(hy)))
    d = ImageDraw.Draw(img)
    bottom = -5.2
    edge = lambda k: [px(0, VP[1]), px(lane_x(k, bottom), bottom)]  # noqa: E731
    d.polygon([px(*VP), px(lane_x(-1.5, bottom), bottom), px(lane_x(1.5, bottom), bottom)], fill=(228, 236, 246, 255))
    for k in (-1.5, 1.5):
        d.line(edge(k), fill=(150, 170, 200, 255), width=5)
    for k in (-0.5, 0.5):
        a, b = px(*VP), px(lane_x(k, bottom), bottom)
        for i in range(12):
            f0, f1 = (i / 12) ** 1.6, ((i + 0.5) / 12) ** 1.6
            d.line([(a[0] + (b[0] - a[0]) * f0, a[1] + (b[1] - a[1]) * f0),
                    (a[0] + (b[0] - a[0]) * f1, a[1] + (b[1] - a[1]) * f1)], fill=(170, 190, 215, 255), width=4)
    return img


def shared(out):
    pic = lambda name, cp, size: parts.emoji_sprite(out, f"Sprites/{BASE}/{name}", [cp], size)  # noqa: E731
    return {
        "road": parts.drawn(out, f"Sprites/{BASE}/Road", {"v": 2}, draw_road, ppu=PPU),
        "deer": pic("Deer", 0x1F98C, 170), "sled": pic("Sled", 0x1F6F7, 190), "rock": pic("Rock", 0x1FAA8, 140),
        "pine": pic("Pine", 0x1F332, 200), "snowman": pic("Snowman", 0x26C4, 160),
        "mountain": pic("Mountain", 0x1F3D4, 260), "cloud": pic("Cloud", 0x2601, 220),
        "swipe": puzzle_parts.tone(out, f"Audio/{BASE}/Swipe", 700, 300, 0.18, volume=0.3),
        "pop": parts.effect(out, f"Audio/{BASE}/Pop", [880, 1320], 0.06),
        "bump": parts.effect(out, f"Audio/{BASE}/Bump", [147, 110], 0.1),
        "music": parts.effect(out, f"Audio/{BASE}/Music",
                              [392, 494, 587, 494, 392, 440, 523, 440, 392, 330, 392, 494], 0.28),
    }


def scenery(sc, root, m):
    """The road's scenery, four groups for the scheduler."""
    holder = sc.obj("Scenery", parent=root)
    near = [("Pine", "pine", 12.0, -4.2, 1.8), ("Snowman", "snowman", 11.0, -3.6, 1.4), ("Pine", "pine", 11.5, -4.4, 2.0)]
    for side, left in ((1, False), (-1, True)):
        for name, pic, x, y, s in near:
            sc.obj(name, parent=holder, components=[
                comp("SpriteRenderer", sprite=m[pic], sorting_order=3),
                comp("ForwardMotion_EnvironmentObject", left=left, globallyControlled=True,
                     motionClip=side_clip(side, x, y, s, 3.2))])
    # Mountains stand on the horizon, below the HUD's chest.
    for x1 in (11.5, 13.0):
        sc.obj("Mountain", parent=holder, components=[
            comp("SpriteRenderer", sprite=m["mountain"], sorting_order=1),
            comp("ForwardMotion_EnvironmentObject", distant=True, globallyControlled=True,
                 motionClip=side_clip(1, x1, VP[1] + 1.0, 0.8, 9.0, x0=1.5, y0=VP[1] + 0.1))])
    for x1, y1 in ((-12.0, 4.6), (-11.0, 3.6), (-12.5, 4.0)):
        sc.obj("Cloud", parent=holder, components=[
            comp("SpriteRenderer", sprite=m["cloud"], sorting_order=2),
            comp("ForwardMotion_EnvironmentObject", distant=True, left=True, globallyControlled=True,
                 motionClip=side_clip(-1, -x1, y1, 1.2, 6.0, x0=1.0, y0=VP[1] + 1.0))])


def approaching(sc, parent, name, sprite, lane, hit, scales, extra):
    return sc.obj(name, parent=parent, components=[
        comp("SpriteRenderer", sprite=sprite, sorting_order=5),
        comp("ForwardMotion_EnvironmentObject", motionClip=lane_clip(lane, hit, scales)),
        comp("Shared_LetterVanish")] + extra)


def prefab(out, row, m):
    host = row["letter"]
    sc = Scene(f"The sled lanes game of {host}: swipe the sled into the lanes of the letters.")
    root = sc.obj(GAME)
    sc.obj("Backdrop", parent=root, p=[0, 0, 5], components=[comp("SpriteRenderer", sprite=m["road"], sorting_order=-10)])
    scenery(sc, root, m)
    templates = sc.obj("Templates", parent=root, active=False)
    sprites = [parts.letter_sprite(host, f) for f in FORMS]
    voices = [parts.letter_voice(host)] * len(FORMS)
    lanes = {-1: "Left", 0: "Middle", 1: "Right"}
    fields = {}
    for lane, side in lanes.items():
        fields["Letter" + side] = ref(approaching(sc, templates, "Letter", sprites[0], lane, 3.1, LETTER_SCALES, [
            comp("GheinRunning_Letter", letterSprites=sprites, letterCorrespondingSFX=voices,
                 sortingOrderAfterCollisionCheck=8)]))
        fields["obstaclePrefab" + side] = ref(approaching(sc, templates, "Rock", m["rock"], lane, 3.4, ROCK_SCALES, [
            comp("GheinRunning_Obstacle", sortingOrderAfterCollisionCheck=8)]))
    sc.obj("Spawner", parent=root, components=[comp("GheinRunning_LetterSpawner", **fields)])
    # The deer and sled glide up into place from below the screen as the game opens.
    rig = sc.obj("SledRig", parent=root, p=[0, RIG_Y - 3.5, 0], components=[
        comp("ForwardRunning_Lerp", targetPos=[0, RIG_Y, 0], duration=1.0)])
    deer = sc.obj("Deer", parent=rig, p=[0, HIT_Y - RIG_Y, 0], components=[
        comp("SpriteRenderer", sprite=m["deer"], sorting_order=6)])
    sled = sc.obj("Sled", parent=rig, p=[0, -0.75, 0])
    picture = sc.obj("SledPicture", parent=sled, components=[comp("SpriteRenderer", sprite=m["sled"], sorting_order=7)])
    ctrl = sc.obj("SledController", parent=root)
    sc.add(ctrl, comp("AudioSource", play_on_awake=False))
    sc.add(ctrl, comp("ForwardMotion_SledController", sledSprite=ref(picture), sledMoving=ref(sled), deer=ref(deer),
                      slidingLerpCurve=puzzle_parts.curve((0, 0), (1, 1)), swipeSound=m["swipe"]))
    mgr = sc.obj("Manager", parent=root)
    sc.add(mgr, comp("AudioSource", play_on_awake=False))
    sc.add(mgr, comp("GheinRunning_Manager", correspondingLetter=host, sledShakeParent=ref(rig), popSound=m["pop"],
                     collisionSFX=m["bump"], tutorialAudio=parts.instruction(
                         out, f"Audio/{BASE}/Instruction_{host}",
                         INSTRUCTION.format(name=letters.BY_NAME[host]["arabic_name"]))))
    puzzle_parts.music(sc, root, m["music"])
    # Last, so that every scenery object is there when it gathers its groups.
    sc.obj("Environment", parent=root, components=[comp("ForwardMotion_EnvironmentManager")])
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
