"""What the two belt-and-drip games' prefabs share, honey pancakes and lemon squeeze (a helper, not a
generator module: it has no NAME): the belt's pictures and stage, the batch of slots it carries, the
monster's clips and places, the pool the drops are freed into, and the held picture the child moves.

The game's camera keeps the belt's 17.8 units across on every screen (the monster eats at x -7.5),
its bottom edge at y -5: a 21:9 screen shows up to y 2.6, a 4:3 one up to 8.4 at 81 px a unit.
"""
import math

from .. import art
from ..builder import Scene, asset, call, comp
from . import parts

SPAWN_X = 11.0                  # batches arrive from the right, off screen
VIEW_WIDTH = 17.8
VIEW_BOTTOM = -5.0


# ---- pictures ----

def draw_belt():
    Image, ImageDraw, _, _ = art._pil()
    w, h = 1800, 90
    img = art.rounded((w, h), art.rgba("#5B6573"), 40, highlight=True)
    d = ImageDraw.Draw(img)
    for x in range(30, w - 30, 60):
        d.line((x, 14, x + 20, h - 14), fill=art.rgba("#48505C"), width=6)
    return img


def draw_roller():
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", (70, 70), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((2, 2, 67, 67), fill=art.rgba("#C9CED6"), outline=art.rgba("#6B7380"), width=5)
    d.line((35, 8, 35, 62), fill=art.rgba("#6B7380"), width=6)
    d.line((8, 35, 62, 35), fill=art.rgba("#6B7380"), width=6)
    return img


def belt_assets(out, base, drawing):
    """The pictures and sound every belt game has under its own `base`: the belt and its roller
    (drawn, `drawing` the game's own drawing key), the monster in three moods and the wrong sound."""
    return {
        "belt": parts.drawn(out, f"Sprites/{base}/Belt", {"drawing": drawing}, draw_belt),
        "roller": parts.drawn(out, f"Sprites/{base}/Roller", {"drawing": drawing}, draw_roller),
        "idle": parts.monster_sprite(out, f"Sprites/{base}/MonsterIdle", 260),
        "yum": parts.monster_sprite(out, f"Sprites/{base}/MonsterYum", 260, "yum"),
        "no": parts.monster_sprite(out, f"Sprites/{base}/MonsterNo", 260, "no"),
        "wrong": parts.effect(out, f"Audio/{base}/Wrong", [311, 262], 0.16),
    }


# ---- timelines and clips ----

def monster_clip(out, name, face, accept, base, frames):
    """The monster leaning in, mouth wide, then munching (accept) or shaking its head, over `frames`."""
    count, lean = frames, round(26 * frames / 160)   # the lean: 26 frames of every 160
    frames = []
    for f in range(1, count + 1):
        if f <= lean:
            s, dy, rot = 1 + 0.3 * f / lean, 0.0, 0.0                    # leaning in, mouth wide
        elif accept:
            s, dy, rot = 1.3 - 0.1 * math.sin(f / 4), 0.08 * math.sin(f / 3), 0.0   # munching
        else:
            s, dy, rot = 1.2, 0.0, 12 * math.sin(f / 2.5)             # head shaking: no
        frames.append([{"image": face, "position": [0, round(dy, 4)], "rotation": round(rot, 3),
                        "scale": [round(s, 4), round(s, 4)], "alpha": 1}])
    out.json(f"Animations/{base}/{name}.vector.json", {"frame_count": len(frames), "size": [3, 3], "frames": frames})
    return asset(f"Animations/{base}/{name}")


def anim(out, name, length, curves, base):
    doc = {"length": length, "loop": False, "events": [],
           "curves": [{"path": "", "property": p, "curve": {"keys": k}} for p, k in curves]}
    out.json(f"Animations/{base}/{name}.anim.json", doc)
    return asset(f"Animations/{base}/{name}")


def spoon_animator(out, squeeze, base, name):
    """Idle, and the squeeze clip once per "Squeeze" trigger (again when triggered mid-squeeze)."""
    doc = {"parameters": [{"name": "Squeeze", "type": "trigger"}],
           "states": [{"name": "Idle"}, {"name": "Squeeze", "clip": squeeze["asset"], "loop": False}],
           "default": "Idle",
           "transitions": [{"from": "Idle", "to": "Squeeze", "conditions": [{"param": "Squeeze"}]},
                           {"from": "Squeeze", "to": "Squeeze", "conditions": [{"param": "Squeeze"}]},
                           {"from": "Squeeze", "to": "Idle", "exit_time": 1.0}]}
    out.json(f"Animations/{base}/{name}.animator.json", doc)
    return asset(f"Animations/{base}/{name}")


# ---- prefabs and scene parts ----

def container_prefab(out, base, name, items, y, dx):
    sc = Scene(f"A batch of {items}: five slots along the belt, spawned at the belt's right.")
    c = sc.obj(name, p=[SPAWN_X, y, 0])
    for k in range(5):
        sc.obj(f"Slot{k}", parent=c, p=[dx * k, 0, 0])
    path = f"Prefabs/{base}/{name}"
    out.json(path + ".prefab.json", sc)
    return asset(path)


def belt_stage(sc, root, out, host, m, base, belt_y):
    """The game's camera, the meadow behind, the belt and its rollers: the stage both belt games
    share. Returns the rollers."""
    cam = sc.obj("Main Camera", parent=root, p=[0, 0, -10], tag="MainCamera")
    sc.add(cam, comp("Camera", orthographic_size=5, background=[0.55, 0.8, 0.95, 1]))
    sc.add(cam, comp("AudioListener"))
    sc.add(cam, comp("AspectRatioHandler", referenceScreenWidth=VIEW_WIDTH * 100, cameraBottomEdgePosition=VIEW_BOTTOM))
    # 13.7 units high from the view's bottom edge (4:3 shows 13.4), the hills at y 0 as before; 18.1
    # across, a little more than the view (960 px, 17.78 units, left a pixel of the camera's colour).
    sc.obj("Backdrop", parent=root, p=[0, VIEW_BOTTOM + 6.85, 5], components=[
        comp("SpriteRenderer", sprite=parts.meadow(out, f"Sprites/{base}/Meadow_{host}", host, size=(980, 740),
                                                   horizon=0.635), sorting_order=-10)])
    sc.obj("Belt", parent=root, p=[0, belt_y, 0], components=[comp("SpriteRenderer", sprite=m["belt"], sorting_order=1)])
    return [sc.obj("Roller", parent=root, p=[x, belt_y - 0.05, 0], components=[
        comp("SpriteRenderer", sprite=m["roller"], sorting_order=2)]) for x in range(-8, 9, 2)]


def monster(sc, root, m, at, eat_name, eat_clip):
    """The monster at `at`: idle behind the belt's items (sorting 7), its eating clip shown and its
    rejecting one hidden (both 8). Returns the eating object and both players."""
    sc.obj("MonsterIdle", parent=root, p=[at[0], at[1], 0], components=[
        comp("SpriteRenderer", sprite=m["idle"], sorting_order=7)])
    eat = sc.obj(eat_name, parent=root, p=[at[0], at[1], 0])
    acc = sc.add(eat, comp("VectorAnimationPlayer", timeline=eat_clip, sorting_order=8))
    reject = sc.obj("MonsterReject", parent=root, p=[at[0], at[1], 0], active=False)
    rej = sc.add(reject, comp("VectorAnimationPlayer", timeline=m["reject"], sorting_order=8))
    return eat, acc, rej


def hive_and_pool(sc, root, at):
    """Where a right answer's particle leaves (over the monster at `at`) and the pool the drops'
    particles are freed into."""
    hive = sc.obj("ParticleToHive", parent=root, p=[at[0], at[1] + 0.6, 0])
    return hive, sc.obj("LiquidPool", parent=root)


def held_picture(sc, root, mgr, canvas_name, name, sprite, animator, y, on_down, on_up):
    """The picture the child holds and moves (the spoon, the lemon) on a world-space canvas, its
    press and release bound to the manager's `on_down` and `on_up`."""
    canvas = sc.obj(canvas_name, parent=root, rect={"anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5],
                                                    "pos": [0, 0], "size": [18, 10]}, components=[
        comp("Canvas", render_mode="World", sorting_order=30)])
    return sc.obj(name, parent=canvas, rect={"anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5],
                                             "pos": [0, y], "size": [2.2, 2.2]}, components=[
        comp("Image", sprite=sprite),
        comp("Animator", controller=animator),
        comp("EventTrigger", on_pointer_down=[call(mgr, on_down)], on_pointer_up=[call(mgr, on_up)])])


def letter_sprites(host, others):
    """The right items' sprites (the host's three forms) and the wrong ones' (other letters)."""
    return {"correctLetterSprites": [parts.letter_sprite(host, f) for f in ("isolated", "initial", "final")],
            "wrongLetterSprites": [parts.letter_sprite(n) for n in others]}
