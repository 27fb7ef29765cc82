"""The bee path game of noon (Prefabs/Minigames/BeePath/noon): a bee flies up a winding meadow path
that scrolls down past it; the child drags anywhere to steer it sideways through the letter
bubbles. Touching a hedge throws the bee back to the path's middle.

World units at 1920 x 1080 with the camera's size 5: the view is 17.8 x 10 units, y -5 to 5.
The path is a ring of two segments, 32.6 units each, spanning local y -20.6 to 12 of their own
origin. Two thin sensors above the view, at y 12 and 12.3, meet each segment's end marker (at its
top): on a segment's first lap the upper meeting only marks it entered and the lower one moves the
next segment on top of it (local y 32.6 under the path, so its bottom is at y 12); on later laps
both meetings move the next segment, 0.3 units apart and out of view.
"""
import math

from .. import art
from ..builder import Scene, comp, ref
from . import parts, popcorn

NAME = "bee_path"
GAME = "BeePath"
ROOT = "Sprites/Minigames/BeePath"
AUDIO = "Audio/Minigames/BeePath"
LENGTH = 32.6          # one segment, and where the next one is put (local y under the path)
BOTTOM = -20.6         # a segment's lowest local y; its top (the end marker) is at BOTTOM + LENGTH
SENSORS = (12.0, 12.3)
BEE_Y = -3.0
STARTS = (BEE_Y + 17.6, BEE_Y + 17.6 + LENGTH)   # the two segments' origins: the bee on A's middle
SWING = 2.2            # the middle line's sideways swing
HALF = 2.9             # half the path's width
WAYPOINTS = 10
PPU = 40


def middle(y):
    """The path's middle x at a segment's local y: one full swing per segment, 0 at the bee."""
    return SWING * math.sin(2 * math.pi * (y - (BEE_Y - STARTS[0])) / LENGTH)


def slope_deg(y):
    d = SWING * 2 * math.pi / LENGTH * math.cos(2 * math.pi * (y - (BEE_Y - STARTS[0])) / LENGTH)
    return math.degrees(math.atan(d))


def path_picture(out):
    w, h = int(12 * PPU), int(LENGTH * PPU)

    def draw():
        Image, ImageDraw = art._pil()[:2]
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        for py in range(h):
            y = BOTTOM + LENGTH * (1 - py / h)
            cx = w / 2 + middle(y) * PPU
            d.line([(cx - HALF * PPU, py), (cx + HALF * PPU, py)], fill=(247, 238, 205, 255))
        for side in (-1, 1):
            pts = [(w / 2 + (middle(BOTTOM + LENGTH * (1 - py / h)) + side * HALF) * PPU, py) for py in range(0, h + 1, 4)]
            d.line(pts, fill=art.rgba("#3F8F33"), width=18)
            d.line(pts, fill=art.rgba("#6CC551"), width=8)
        return img
    return parts.drawn(out, f"{ROOT}/Path", {"w": w, "h": h, "swing": SWING, "half": HALF, "bee": BEE_Y}, draw, ppu=PPU)


# A letter bubble: BUBBLE_PX across at 115 px a unit (1.65 units, 178 px at 1080p), the letter fitted
# into LETTER_BOX in its middle (a tall letter about 125 px high on screen).
BUBBLE_PX = 190
LETTER_BOX = (134, 134)


def draw_bubble():
    Image, ImageDraw = art._pil()[:2]
    img = Image.new("RGBA", (BUBBLE_PX, BUBBLE_PX), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([4, 4, BUBBLE_PX - 4, BUBBLE_PX - 4], fill=(220, 240, 255, 170), outline=(255, 255, 255, 255), width=6)
    d.ellipse([38, 28, 74, 56], fill=(255, 255, 255, 220))
    return img


def bubble_picture(out, name):
    return popcorn.letter_picture(out, f"{ROOT}/Bubble/{name}_isolated", {"bubble": name, "px": BUBBLE_PX},
                                  draw_bubble, (BUBBLE_PX, BUBBLE_PX), name, LETTER_BOX, ppu=115)


def segment(sc, parent, name, origin, seg_id, templates):
    s = sc.obj(name, parent=parent, p=[0, origin, 0])
    sc.add(s, comp("RigidBody", body_type="Kinematic"))
    ys = [BOTTOM + LENGTH * k / 40 for k in range(41)]
    for side in (-1, 1):
        sc.add(s, comp("EdgeCollider", points=[[round(middle(y) + side * HALF, 3), round(y, 3)] for y in ys]))
    sc.obj("Art", parent=s, p=[0, BOTTOM + LENGTH / 2, 2], components=[
        comp("SpriteRenderer", sprite={"asset": f"{ROOT}/Path"}, sorting_order=-5)])
    end = sc.obj("End", parent=s, p=[0, BOTTOM + LENGTH, 0])
    sc.add(end, comp("BoxCollider", is_trigger=True, size=[2, 0.1]))
    sc.add(end, comp("BeeSegmentEndTrigger"))
    points = []
    for k in range(WAYPOINTS):
        y = BOTTOM + LENGTH * (k + 0.5) / WAYPOINTS
        w = sc.obj(f"Waypoint{k}", parent=s, p=[round(middle(y), 3), round(y, 3), 0])
        points.append(ref(sc.add(w, comp("BeeWaypoint", rotationVal=round(slope_deg(y), 2)))))
    return s, sc.add(s, comp("BeePathSegment", bubbles=[ref(t) for t in templates], id=seg_id, beeWaypoints=points))


def prefab(out, row):
    host = row["letter"]
    bee_pic = parts.emoji_sprite(out, f"{ROOT}/Bee", [0x1F41D], 130)
    stars = parts.emoji_sprite(out, f"{ROOT}/Stars", [0x1F4AB], 110)
    puff = parts.emoji_sprite(out, f"{ROOT}/Puff", [0x1F4A8], 110)
    meadow = parts.meadow(out, f"{ROOT}/Meadow_{host}", host, size=parts.WIDE_BACKDROP)
    path_picture(out)
    wrong = parts.other_letters(host)
    music = parts.effect(out, f"{AUDIO}/Music", [523, 587, 659, 784, 659, 587, 523, 440], 0.3)
    tutorial = parts.instruction(out, f"{AUDIO}/Instruction_{host}",
                                 "حَرِّكِ النَّحْلَةَ بِإِصْبَعِكَ لِتَجْمَعَ فُقَاعَاتِ حَرْفِ النُّونِ")

    sc = Scene(f"The bee path game of {host}: steer the bee through the bubbles of the letter.")
    root = sc.obj(GAME)
    cam = sc.obj("Main Camera", parent=root, p=[0, 0, -10], tag="MainCamera")
    sc.add(cam, comp("Camera", orthographic_size=5, background=[0.75, 0.9, 0.98, 1]))
    sc.add(cam, comp("AudioListener"))
    sc.add(cam, comp("AudioSource", clip=music, loop=True, play_on_awake=True, volume=0.35))
    sc.obj("Meadow", parent=cam, p=[0, 0, 20], components=[comp("SpriteRenderer", sprite=meadow, sorting_order=-20)])

    templates = sc.obj("Bubbles", parent=root, active=False)

    def bubble(name, correct):
        t = sc.obj("Letter", parent=templates)
        sc.add(t, comp("SpriteRenderer", sprite=bubble_picture(out, name), sorting_order=6))
        sc.add(t, comp("CircleCollider", is_trigger=True, radius=0.7))
        sc.add(t, comp("AudioSource", play_on_awake=False))
        sc.add(t, comp("BeeItem", correct=correct, letterAudio=parts.letter_voice(name)))
        return t
    right = [bubble(host, True) for _ in range(3)]
    wrongs = [bubble(n, False) for n in wrong]
    # The first waypoint always gets a right bubble; the others draw from the rest, two right in five.
    bubbles = right[:1] + right[1:] + wrongs

    path = sc.obj("Path", parent=root)
    seg_a, a = segment(sc, path, "SegmentA", STARTS[0], 0, bubbles)
    seg_b, b = segment(sc, path, "SegmentB", STARTS[1], 1, bubbles)
    a["fields"]["nextSegment"] = ref(b)
    b["fields"]["nextSegment"] = ref(a)
    for k, y in enumerate(SENSORS):
        sc.obj(f"Switch{k + 1}", parent=root, p=[0, y, 0], components=[
            comp("BoxCollider", is_trigger=True, size=[30, 0.1]), comp("BeeSwitchTrigger")])

    bee = sc.obj("Bee", parent=root, p=[0, BEE_Y, 0])
    sc.add(bee, comp("SpriteRenderer", sprite=bee_pic, sorting_order=10))
    sc.add(bee, comp("RigidBody", body_type="Dynamic", gravity_scale=0, freeze_rotation=True))
    sc.add(bee, comp("CircleCollider", is_trigger=True, radius=0.5))
    over = sc.obj("Stars", parent=bee, p=[0, 0.9, 0], active=False, components=[
        comp("SpriteRenderer", sprite=stars, sorting_order=11), comp("ParticleTimer", timer=1.0)])
    sc.add(bee, comp("BeeController", movementSpeed=4, starsOverHead=ref(over)))

    fx = sc.obj("WrongPuff", parent=root, active=False, components=[
        comp("SpriteRenderer", sprite=puff, sorting_order=12), comp("ParticleTimer", timer=0.6)])
    manager = sc.obj("GameManager", parent=root)
    sc.add(manager, comp("AudioSource", play_on_awake=False))
    sc.add(manager, comp("BeeGame2Controller", tutorial=tutorial, yMovementSpeed=2, wrongEffect=ref(fx),
                         Segments=[ref(a), ref(b)]))
    return sc


def build(out):
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row))
