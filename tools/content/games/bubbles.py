"""The bubbles game (Prefabs/Minigames/Bubbles/<letter>): bubbles carrying letters rise out of the
island's pond, grow while they glide to the middle of the water and then drift up and to the left
in small pushes. The child pops the bubbles of the hosting letter; the raccoon on the right bank
dances when twelve are popped.

Every bubble is its own drawn picture with the letter inside (Sprites/Minigames/Bubbles/Bubble/
<letter>_isolated), so a popped bubble vanishes whole when its renderer goes off. The templates are
four other letters of the host's island, then the host's letter last (the spawner's right one).
The popcorn game's score keeper, raccoon, sound players and letter fitting do the rest. Bubbles
that drift out of the screen are removed.

Sorting: scenery below 0, the raccoon's bank 3, the raccoon 4, bubbles 5; all below 10, where the
HUD sits.
"""
from .. import art
from ..builder import Scene, comp, ref
from . import parts, popcorn

NAME = "bubbles"
GAME = "Bubbles"
BASE = f"Minigames/{GAME}"
INSTRUCTION = "فَرْقِعِ الفُقَّاعَاتِ الَّتِي فِيهَا حَرْفُ {name}"
SPAWN_RATE = 2.0
BUBBLE_PX = 240       # 2.4 units at ppu 100: about 260 px on a 1080 px screen
LETTER_BOX = (185, 160)  # the wide letters (sadd, taa) too at 90 px or more on a drifting bubble
BUBBLE_RADIUS = 1.15
SPAWN_POINTS = ((-2.5, -4.6), (0.0, -4.8), (2.5, -4.6))
GATHER = (0.5, -0.6)
# Above the top of the screen, so the pull leads the bubbles out; they are removed once past it.
DRIFT_TARGETS = ((-6.0, 9.0), (-2.5, 10.0), (0.5, 9.0))


def draw_bubble():
    """A clear soap bubble: a pale fill, a blue rim and a bright highlight."""
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", (BUBBLE_PX, BUBBLE_PX), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((3, 3, BUBBLE_PX - 4, BUBBLE_PX - 4), fill=(235, 248, 255, 215), outline=(90, 170, 225, 255), width=6)
    d.arc((18, 18, BUBBLE_PX - 19, BUBBLE_PX - 19), 200, 250, fill=(255, 255, 255, 255), width=8)
    d.ellipse((BUBBLE_PX * 0.64, BUBBLE_PX * 0.66, BUBBLE_PX * 0.74, BUBBLE_PX * 0.76), fill=(255, 255, 255, 230))
    return img


def draw_bank():
    """The grassy bank at the pond's right edge where the raccoon stands."""
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", (420, 170), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((0, 20, 419, 260), fill=(120, 180, 80, 255), outline=(80, 130, 50, 255), width=6)
    d.ellipse((60, 40, 200, 80), fill=(150, 205, 105, 255))
    return art.soft_shadow(img, offset=(0, 4), blur=4)


def bubble(out, name):
    return popcorn.letter_picture(out, f"Sprites/{BASE}/Bubble/{name}_isolated", {"bubble": name, "v": 2},
                                  draw_bubble, (BUBBLE_PX, BUBBLE_PX), name, LETTER_BOX)


def template(sc, parent, picture, right):
    """One bubble template: a weightless body whose own renderer shows the letter bubble."""
    return sc.obj("Letter", parent=parent, components=[
        comp("SpriteRenderer", sprite=picture, sorting_order=5),
        comp("CircleCollider", radius=BUBBLE_RADIUS),
        comp("RigidBody", body_type="Dynamic", gravity_scale=0, linear_drag=0.5, mass=1.5, freeze_rotation=True),
        comp("AnswerType", type="True" if right else "False"),
        comp("FloatBubble"), comp("SelectBubble"),
        comp("Shared_DestroyOutOfBounds", negativeX=-10.5, activeOnNegativeX=True, positiveY=6.3,
             activeOnPositiveY=True)])


def prefab(out, row, m):
    host = row["letter"]
    sc = Scene(f"The bubbles game of {host}: pop the bubbles that carry the letter.")
    root = sc.obj(GAME)
    sc.obj("Backdrop", parent=root, p=[0, 0, 5], components=[
        comp("SpriteRenderer", sprite=parts.pond(out, f"Sprites/{BASE}/Pond_{host}", host, shore=0.45,
                                                 size=parts.WIDE_BACKDROP),
             sorting_order=-10)])
    templates = sc.obj("Templates", parent=root, active=False)
    eggs = [ref(template(sc, templates, bubble(out, n), False)) for n in parts.other_letters(host, 4)]
    eggs.append(ref(template(sc, templates, bubble(out, host), True)))
    gather = sc.obj("Gather", parent=root, p=[GATHER[0], GATHER[1], 0])
    drift = sc.obj("DriftTargets", parent=root)
    targets = [ref(sc.obj(f"Target{k}", parent=drift, p=[x, y, 0])) for k, (x, y) in enumerate(DRIFT_TARGETS)]
    spawner = sc.obj("Spawner", parent=root)
    for k, (x, y) in enumerate(SPAWN_POINTS):
        sc.obj(f"Point{k}", parent=spawner, p=[x, y, 0])
    sc.add(spawner, comp("SpawnBubbles", SpawnRate=SPAWN_RATE, LetterEggs=eggs, endPos=ref(gather), endPos2=targets))
    sc.obj("Bank", parent=root, p=[7.3, popcorn.RACCOON_Y - 1.1, 0], components=[
        comp("SpriteRenderer", sprite=parts.drawn(out, f"Sprites/{BASE}/Bank", {"v": 1}, draw_bank), sorting_order=3)])
    racoon = popcorn.raccoon_obj(sc, root, m["raccoon"])
    popcorn.manager(out, sc, root, host, racoon, BASE, INSTRUCTION)
    popcorn.sound_players(sc, root, host, m)
    return sc


def build(out):
    m = popcorn.shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
