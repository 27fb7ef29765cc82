"""What the two race games' prefabs share (a helper, not a generator module: it has no NAME).

The screen at 1920 x 1080 (the camera's AspectRatioHandler keeps 19.2 units across, 100 px a unit):
three lanes on the left, the child's runner in the middle lane with the monster riding it, and the
board on the right. The board plays in world space under the backdrop (its pictures sort below it,
so they are never seen) and its mirror, a canvas on the camera, shows it to the child at the same
place: a pointer on a board object's copy is on the board object itself, at 16:9.

Every screen from 4:3 to 21:9 shows the same 19.2 units across, from 14.4 units high down to 8.2,
its bottom edge always 5.4 below the middle: the lanes keep low enough for the widest screen, and
end left of the board, which the canvas holds at the right edge beside the HUD's chest whatever the
screen's width. The course is as long in time as before it was shortened to fit: the speeds are
scaled with it. Everything sorts below 10, where the hub draws the chest and the monster.
"""
import math

from .. import art
from ..builder import asset, comp, ref
from . import parts
from .puzzle_parts import curve

CAMERA_WIDTH = 1920           # referenceScreenWidth: 19.2 units across
BOTTOM_EDGE = -5.4            # the camera's bottom edge 5.4 below the top: the camera stays at y 0
LANES_Y = (1.4, -0.8, -3.0)   # rival 1, the child's runner, rival 2: the top runner under 2.8 (21:9)
START_X = -6.5                # clear of the HUD's left corners
WIN_X = 0.6
LINE_X = WIN_X + 0.8          # the runner's nose is at the line when its middle is at winPositionX
SPEED_SCALE = (WIN_X - START_X) / 10.5  # the course's length against the 10.5 units the speeds were set for
RUNNER_PX = 190
ORDER_BACKDROP = -10
ORDER_BOARD_WORLD = -20       # under the backdrop
ORDER_TRACK, ORDER_RUNNER = -9, -6
ORDER_CANVAS = -4
PANEL_SCALE = 0.8
CANVAS_HALF = (270.4, 468.3)  # the board's half extent in canvas units, both games
# The board's right edge sits this many canvas units in from the screen's right edge, left of the
# chest's column, and its middle this many below the screen's middle: the board fits 21:9's height.
PANEL_RIGHT, PANEL_DOWN = 250, 60
PANEL_PX = (1920 - PANEL_RIGHT - CANVAS_HALF[0] * PANEL_SCALE, 540 - PANEL_DOWN)  # its middle at 16:9
IDLE, RUN = (1, 12), (13, 20)  # frame ranges of every runner's timeline


def sub(r):
    return {"startFrame": r[0], "endFrame": r[1]}


def board_world_place(board_half):
    """(position, scale) of the world board's root so that it lies under its copy on the screen."""
    k = CANVAS_HALF[0] / board_half[0] * PANEL_SCALE / 100
    return [(PANEL_PX[0] - 960) / 100, (PANEL_PX[1] - 540) / 100, 0], [round(k, 5), round(k, 5), 1]


def to_canvas(p, board_half):
    return [round(p[0] / board_half[0] * CANVAS_HALF[0], 2), round(p[1] / board_half[1] * CANVAS_HALF[1], 2)]


# ---- pictures ----

def flipped_emoji(out, path, codepoint, px):
    """An emoji picture facing right (the animal emoji face left)."""
    def draw():
        Image = art._pil()[0]
        return art.emoji([codepoint], px).transpose(Image.FLIP_LEFT_RIGHT)
    return parts.drawn(out, path, {"emoji": codepoint, "px": px, "flip": True}, draw)


def draw_lane():
    Image, ImageDraw, _, _ = art._pil()
    w, h = 1500, 90
    img = art.rounded((w, h), art.rgba("#C99A62"), 40, highlight=False)
    d = ImageDraw.Draw(img)
    for i in range(40):
        x = (i * 97) % w
        y = 18 + (i * 31) % (h - 36)
        d.ellipse((x - 5, y - 3, x + 5, y + 3), fill=art.rgba("#A77B47"))
    return img


def draw_finish():
    Image, ImageDraw, _, _ = art._pil()
    cell, cols, rows = 18, 2, 40
    img = Image.new("RGBA", (cell * cols, cell * rows), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for r in range(rows):
        for c in range(cols):
            ink = (30, 30, 30, 255) if (r + c) % 2 else (250, 250, 250, 255)
            d.rectangle((c * cell, r * cell, c * cell + cell - 1, r * cell + cell - 1), fill=ink)
    return img


def draw_panel():
    """The board under the letters: a wooden frame around a green felt."""
    Image, ImageDraw, _, _ = art._pil()
    w, h = 541, 937
    img = art.rounded((w, h), art.rgba("#9A6434"), 40, highlight=False)
    felt = art.rounded((w - 44, h - 44), art.rgba("#3E8E5A"), 28, highlight=False)
    img.alpha_composite(felt, (22, 22))
    return art.soft_shadow(img, offset=(0, 6), blur=6)


def draw_badge():
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", (220, 220), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((4, 4, 215, 215), fill=art.rgba("#F2C14E"))
    d.ellipse((14, 14, 205, 205), fill=(252, 249, 240, 255))
    return art.soft_shadow(img, offset=(0, 4), blur=4)


def pictures(out, base, animal):
    return {
        "animal": flipped_emoji(out, f"Sprites/{base}/Runner", animal, RUNNER_PX),
        "rider": parts.monster_sprite(out, "Sprites/Minigames/Race/Rider", 120),
        "lane": parts.drawn(out, "Sprites/Minigames/Race/Lane", {"v": 1}, draw_lane),
        "finish": parts.drawn(out, "Sprites/Minigames/Race/Finish", {"v": 1}, draw_finish),
        "panel": parts.drawn(out, "Sprites/Minigames/Race/Board", {"v": 1}, draw_panel),
        "badge": parts.drawn(out, "Sprites/Minigames/Race/Badge", {"v": 1}, draw_badge),
    }


# ---- timelines ----

def runner_timeline(out, path, animal, rider=None):
    """Standing (a slow breath) then running (a gallop of eight poses); with a rider on top."""
    def frame(rot, dy, sy=1.0):
        draws = [{"image": animal, "position": [0, round(dy, 4)], "rotation": round(rot, 3),
                  "scale": [1, round(sy, 4)], "alpha": 1}]
        if rider is not None:
            draws.append({"image": rider, "position": [0.12, round(0.72 + dy * 1.4, 4)], "rotation": round(rot * 1.5, 3),
                          "scale": [0.85, 0.85], "alpha": 1})
        return draws
    frames = [frame(0, 0.03 * math.sin(2 * math.pi * k / 12), 1 + 0.02 * math.sin(2 * math.pi * k / 12))
              for k in range(IDLE[1] - IDLE[0] + 1)]
    frames += [frame(7 * math.sin(2 * math.pi * k / 8), 0.12 * abs(math.sin(2 * math.pi * k / 8)))
               for k in range(RUN[1] - RUN[0] + 1)]
    out.json(path + ".vector.json", {"frame_count": len(frames), "size": [2.4, 2.4], "frames": frames})
    return asset(path)


def letter_pop(out, base):
    """The named clip "LetterPopUp": the letter grows from nothing past full size and settles."""
    keys = {"keys": [[0, 0, 0, 6], [0.25, 1.15, 0, 0], [0.4, 1.0, 0, 0]]}
    doc = {"length": 0.4, "loop": False, "events": [],
           "curves": [{"path": "", "property": "scale.x", "curve": dict(keys)},
                      {"path": "", "property": "scale.y", "curve": dict(keys)}]}
    out.json(f"Animations/{base}/LetterPopUp.anim.json", doc)
    return asset(f"Animations/{base}/LetterPopUp")


# ---- the scene ----

def camera(sc, root):
    cam = sc.obj("Main Camera", parent=root, p=[0, 0, -10], tag="MainCamera")
    sc.add(cam, comp("Camera", orthographic_size=5.4, background=[0.55, 0.8, 0.95, 1]))
    sc.add(cam, comp("AudioListener"))
    sc.add(cam, comp("AspectRatioHandler", referenceScreenWidth=CAMERA_WIDTH, cameraBottomEdgePosition=BOTTOM_EDGE))
    return cam


def track(out, sc, root, host, base, pics, clip_rider, clip_rival):
    """The backdrop, three lanes, the finish line and the runners; returns
    [(transform, vector player)] for rival 1, rival 2 and the child's runner."""
    # 19.2 units across and 16 high from the view's bottom edge (4:3 shows 14.4), hills at y 2.2.
    sc.obj("Backdrop", parent=root, p=[0, 2.6, 5], s=[1.08, 1.08, 1], components=[
        comp("SpriteRenderer", sprite=parts.meadow(out, f"Sprites/{base}/Meadow_{host}", host, size=(960, 800),
                                                   horizon=0.525), sorting_order=ORDER_BACKDROP)])
    lanes = sc.obj("Track", parent=root)
    for k, y in enumerate(LANES_Y):
        # 15 units long, ending 3 past the line: under the board's left edge, not past it.
        sc.obj(f"Lane{k}", parent=lanes, p=[LINE_X + 3 - 7.5, y - 0.45, 0], components=[
            comp("SpriteRenderer", sprite=pics["lane"], sorting_order=ORDER_TRACK)])
    sc.obj("FinishLine", parent=lanes, p=[LINE_X, (LANES_Y[0] + LANES_Y[2]) / 2, 0], s=[1, 0.95, 1], components=[
        comp("SpriteRenderer", sprite=pics["finish"], sorting_order=ORDER_TRACK + 1)])
    runners = []
    for name, y, clip in (("OtherRunner1", LANES_Y[0], clip_rival), ("OtherRunner2", LANES_Y[2], clip_rival),
                          ("MyRunner", LANES_Y[1], clip_rider)):
        r = sc.obj(name, parent=lanes, p=[START_X, y, 0])
        g = sc.obj("Gaf", parent=r)
        gaf = sc.add(g, comp("VectorAnimationPlayer", timeline=clip, play_automatically=False,
                             sorting_order=ORDER_RUNNER + (1 if name == "MyRunner" else 0)))
        sc.add(g, comp("Shared_AnimationPlayer", clip=sub(IDLE)))
        runners.append((ref(r), ref(gaf)))
    return runners


def stage(out, sc, root, host, base, pics, clips, board_half):
    """The camera, the track with its runners and the world board's root; returns
    (camera, runners as track() gives them, board)."""
    cam = camera(sc, root)
    runners = track(out, sc, root, host, base, pics, clips["mine"], clips["rival"])
    pos, scale = board_world_place(board_half)
    return cam, runners, sc.obj("Board", parent=root, p=pos, s=scale)


def letters_on(sc, board, host, pop):
    """The host's letter and its two wrong letters on the world board: [(object, clip)] in that order."""
    return [world_letter(sc, board, n, pop) for n in [host] + parts.other_letters(host, 2)]


def manager(sc, root):
    mgr = sc.obj("GameManager", parent=root)
    sc.add(mgr, comp("AudioSource", play_on_awake=False))
    return mgr


def mirror_canvas(sc, root, cam, pics):
    """The canvas on the camera and the board's panel on it; returns the panel."""
    cv = sc.obj("BoardCanvas", parent=root, rect={}, components=[
        comp("Canvas", render_mode="Camera", camera=ref(cam), plane_distance=5, sorting_order=ORDER_CANVAS),
        comp("CanvasScaler", mode="ScaleWithScreenSize", reference_resolution=[1920, 1080], match=0.5)])
    panel = sc.obj("BoardPanel", parent=cv, s=[PANEL_SCALE, PANEL_SCALE, 1], rect={
        "anchor_min": [1, 0.5], "anchor_max": [1, 0.5], "pivot": [0.5, 0.5],
        "pos": [PANEL_PX[0] - 1920, PANEL_PX[1] - 540], "size": [2 * CANVAS_HALF[0], 2 * CANVAS_HALF[1]]},
        components=[comp("Image", sprite=pics["panel"], raycast_target=False)])
    return cv, panel


def ui_image(sc, parent, name, sprite, pos, size, active=True):
    return sc.obj(name, parent=parent, active=active, rect={
        "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "pivot": [0.5, 0.5], "pos": list(pos), "size": list(size)},
        components=[comp("Image", sprite=sprite, raycast_target=False, preserve_aspect=True)])


def ui_letter(sc, parent, pics, letter, pos, badge_px):
    """A letter's copy: the letter on a round badge, hidden until it is dealt."""
    o = sc.obj("CopyOfLetter", parent=parent, active=False, rect={
        "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "pivot": [0.5, 0.5], "pos": list(pos),
        "size": [badge_px, badge_px]}, components=[comp("Image", sprite=pics["badge"], raycast_target=False)])
    ui_image(sc, o, "Glyph", parts.letter_sprite(letter), (0, 0), (badge_px * 0.85, badge_px * 0.85))
    return o


def world_letter(sc, parent, letter, pop):
    """A letter on the world board: the sprite scripts find ("Letter") and the pop-up clip (which sets
    its scale, so the copy on the canvas is sized by its own rectangle)."""
    o = sc.obj("Letter", parent=parent, active=False, components=[
        comp("SpriteRenderer", sprite=parts.letter_sprite(letter), sorting_order=ORDER_BOARD_WORLD + 2)])
    return o, sc.add(o, comp("ClipAnimation", clips=[pop], play_automatically=False))


LINEAR = curve((0, 0), (1, 1))
