"""The dog bones game (Prefabs/Minigames/DogBones/<letter>): a dog digs in the island's meadow and
throws bones out of its hole; each bone carries a letter, lands high in the sky (the spawner's
landing zone), pops and drifts slowly down. The child taps the bones of the hosting letter; the
popcorn game's raccoon dances at the right edge when twelve are caught.

Every bone is one drawn picture with its letter (Sprites/Minigames/DogBones/Bone/<letter>_isolated).
The dog's clip has "Idle", "Dig Start" and "Diging"; two dust clouds show once it digs. The spawner
(disabled until then) sits at the hole with its spawn points; its trigger box is the landing zone,
above the hole, so a bone lands where it first enters it.

Sorting: scenery below 0, the dog 3, dust 4, the raccoon 4, bones 5; all below the HUD's 10.
"""
from .. import art
from ..builder import comp, ref
from . import parts, popcorn

NAME = "dog_bones"
GAME = "DogBones"
BASE = f"Minigames/{GAME}"
INSTRUCTION = "اُنْقُرْ عَلَى العَظْمَةِ الَّتِي عَلَيْهَا حَرْفُ {name}"
SPAWN_RATE = 2.2
BONE_PX = (330, 170)
LETTER_BOX = (150, 132)
BONE_RADIUS = 1.0
DOG = (-0.6, -3.0)
HOLE = ((-0.2, -2.5), (0.35, -2.4), (0.9, -2.5))
ZONE = ([16.0, 3.0], [0.0, 3.1])    # the landing zone: y from 1.6 to 4.6 over the whole width
LANDINGS = ((-6.5, 1.4), (-3.5, 1.6), (0.0, 1.8), (3.5, 1.6))
AIMS = ((-7.0, 4.0), (-4.6, 4.6), (-2.0, 4.6), (2.0, 4.6), (4.2, 4.4), (5.8, 3.8))


def draw_bone():
    """A bone lying flat: two round knobs at each end of a thick bar, off-white with a soft shadow."""
    Image, ImageDraw, _, _ = art._pil()
    w, h = BONE_PX[0] - 24, BONE_PX[1] - 24
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    r = h * 0.27
    edge, fill = (190, 170, 140, 255), (250, 244, 228, 255)
    for grow, colour in ((3, edge), (0, fill)):
        d.rounded_rectangle((r * 1.2 - grow, h * 0.24 - grow, w - r * 1.2 + grow, h * 0.76 + grow), h * 0.2,
                            fill=colour)
        for cx in (r + 2, w - r - 2):
            for cy in (r + 2, h - r - 2):
                d.ellipse((cx - r - grow, cy - r - grow, cx + r + grow, cy + r + grow), fill=colour)
    d.rounded_rectangle((r * 1.4, h * 0.3, w - r * 1.4, h * 0.4), h * 0.05, fill=(255, 255, 255, 255))
    return art.soft_shadow(img, offset=(0, 4), blur=4)


def bone(out, name):
    return popcorn.letter_picture(out, f"Sprites/{BASE}/Bone/{name}_isolated", {"bone": name, "v": 2}, draw_bone,
                                  BONE_PX, name, LETTER_BOX, lift=2)


def dog_clip(out):
    picture = parts.emoji_sprite(out, f"Sprites/{BASE}/Dog", [0x1F415], 260)
    p = parts.pose
    start = [p(rot=-4 * k, dy=-0.05 * k, sx=1 + 0.02 * k) for k in range(6)]
    dig = [p(rot=-20 + 6 * (k % 2), dx=0.06 * (k % 2), dy=-0.3 + 0.08 * (k % 2)) for k in range(8)]
    return parts.pose_clip(out, f"Animations/{BASE}/Dog", picture["asset"],
                           [("Idle", parts.bob(14)), ("Dig Start", start), ("Diging", dig)], size=(2.6, 2.6))


def dust(sc, parent, name, p):
    return sc.obj(name, parent=parent, p=list(p) + [0], active=False, components=[
        comp("ParticleSystem", looping=True, duration=1.0, start_lifetime=0.8, start_speed=1.4, start_size=0.16,
             rate_over_time=30, start_color=[0.62, 0.46, 0.3, 0.9], play_on_awake=True, sorting_order=4)])


def shared(out):
    m = popcorn.shared(out)
    m["dog"] = dog_clip(out)
    m["hit"] = parts.effect(out, f"Audio/{BASE}/Whoosh", [392, 330], 0.05)
    return m


def prefab(out, row, m):
    host = row["letter"]
    sc, root, templates = popcorn.stage(out, GAME, BASE, host,
                                        f"The dog bones game of {host}: tap the bones that carry the letter.")
    # Heavy at the throw (the 6000 push), then light: it drifts down and leaves the view about 5 s
    # after it landed, soon enough that bones nobody taps do not pile up over each other.
    body = {"gravity_scale": 0.1, "linear_drag": 2.0, "angular_drag": 4.0, "mass": 6}
    eggs = popcorn.letter_eggs(sc, templates, host, lambda n: bone(out, n), body,
                               ("BoneThrow", "CornSeed", "SelectBone"), BONE_RADIUS)
    marks = sc.obj("Targets", parent=root)
    ends = [ref(sc.obj(f"Landing{k}", parent=marks, p=[x, y, 0])) for k, (x, y) in enumerate(LANDINGS)]
    aims = [ref(sc.obj(f"Aim{k}", parent=marks, p=[x, y, 0])) for k, (x, y) in enumerate(AIMS)]
    spawner = sc.obj("Spawner", parent=root)
    for k, (x, y) in enumerate(HOLE):
        sc.obj(f"Point{k}", parent=spawner, p=[x, y, 0])
    sc.add(spawner, comp("BoxCollider", size=ZONE[0], offset=ZONE[1], is_trigger=True))
    spawn = sc.add(spawner, comp("SpwanBones", SpawnRate=SPAWN_RATE, LetterEggs=eggs, endPos1=ends, endPos2=aims))
    spawn["enabled"] = False
    dog = sc.obj("Dog", parent=root, p=[DOG[0], DOG[1], 0], components=[
        comp("VectorAnimationPlayer", timeline=m["dog"], sequence="Idle", wrap=1, play_automatically=True,
             sorting_order=3)])
    d1 = dust(sc, dog, "Dust", (0.8, -0.7))
    d2 = dust(sc, dog, "Dust2", (1.3, -0.5))
    sc.add(dog, comp("DogDiging", particale=ref(d1), particale2=ref(d2), spwanBones=ref(spawn), activeLetter=host))
    racoon = popcorn.raccoon_obj(sc, root, m["raccoon"])
    popcorn.manager(out, sc, root, host, racoon, BASE, INSTRUCTION)
    popcorn.sound_players(sc, root, host, m, hit=m["hit"])
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
