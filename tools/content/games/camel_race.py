"""The camel race (Prefabs/Minigames/CamelRace/<letter>): three camels race on the left, the child's
carrying the monster; on the board at the right a ball rests under three holes, each with a letter,
and the child rolls it with a finger into the hole of the letter.

The holes lie up-left, straight up and up-right of the ball, along the demonstration throws' lines,
so the first visit's throw settles in the hole it aims at. The board is flat: the ball has no
gravity, some drag, and walls on the board's edges. The wrong letters are the host's island
letters after it (parts.other_letters).
"""
import math

from .. import art, letters
from ..builder import Scene, comp, ref
from . import parts, race_parts as rp
from .puzzle_parts import curve, music, tone

NAME = "camel_race"
GAME = "CamelRace"
BASE = "Minigames/CamelRace"
CAMEL = 0x1F42A
BOARD_HALF = (2.07, 3.6)
BALL_START = (0.0, -3.0)
BALL_R = 0.32
HOLE_R = 0.72
THROWS = ((-0.22, 0.78), (0.0, 1.0), (0.22, 0.78))   # the demonstration throws' directions
HOLE_DIST = (3.6, 5.0, 3.6)                           # how far along them the holes lie
RUNNING_SPEED, BOOST_SPEED = round(0.45 * rp.SPEED_SCALE, 4), round(2.6 * rp.SPEED_SCALE, 4)
TUTORIAL = "دَحْرِجِ الكُرَةَ بِإِصْبَعِكَ إِلَى حُفْرَةِ حَرْفِ {name}"


def holes():
    out = []
    for (dx, dy), d in zip(THROWS, HOLE_DIST):
        n = math.hypot(dx, dy)
        out.append((round(BALL_START[0] + dx / n * d, 3), round(BALL_START[1] + dy / n * d, 3)))
    return out


def draw_hole():
    """A dark round hole with a light rim; the letter's badge sits inside it."""
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", (240, 240), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((2, 2, 237, 237), fill=art.rgba("#C9E7C9"))
    d.ellipse((12, 12, 227, 227), fill=art.rgba("#1E3B2A"))
    d.ellipse((24, 30, 215, 221), fill=art.rgba("#0F1F16"))
    return img


def shared(out):
    pics = rp.pictures(out, BASE, CAMEL)
    pics["ball"] = parts.emoji_sprite(out, f"Sprites/{BASE}/Ball", [0x26BD], 90)
    pics["hole"] = parts.drawn(out, f"Sprites/{BASE}/Hole", {"v": 1}, draw_hole)
    snd = {
        "steps": [tone(out, f"Audio/{BASE}/Step{k}", f, f * 0.6, 0.11, 0.45) for k, f in enumerate((300, 260, 340))],
        "right": parts.effect(out, f"Audio/{BASE}/Right", [523, 659, 784, 1047], 0.1),
        "buzz": tone(out, f"Audio/{BASE}/Buzz", 180, 130, 0.4, 0.35, 12),
        "plop": tone(out, f"Audio/{BASE}/Plop", 700, 180, 0.3, 0.45),
        "music": parts.effect(out, f"Audio/{BASE}/Music",
                              [294, 330, 349, 440, 349, 330, 294, 262, 294, 349, 440, 523], 0.3),
    }
    clips = {
        "rival": rp.runner_timeline(out, f"Animations/{BASE}/Camel", pics["animal"]["asset"]),
        "mine": rp.runner_timeline(out, f"Animations/{BASE}/MyCamel", pics["animal"]["asset"], pics["rider"]["asset"]),
        "pop": rp.letter_pop(out, BASE),
    }
    return pics, snd, clips


def walls(sc, board):
    """The board's rim as one edge chain. A chain stops bodies on the right of its direction only,
    so the corners go clockwise: the solid side faces the ball inside."""
    hx, hy = BOARD_HALF[0] - 0.12, BOARD_HALF[1] - 0.12
    corners = [[-hx, -hy], [-hx, hy], [hx, hy], [hx, -hy], [-hx, -hy]]
    sc.obj("Walls", parent=board, components=[comp("EdgeCollider", points=corners, material={"bounciness": 0.4, "friction": 0})])


def prefab(out, row, pics, snd, clips):
    host = row["letter"]
    sc = Scene(f"The camel race of {host}: roll the ball into the hole of the letter.")
    root = sc.obj("CamelRace")
    cam, ((r1, g1), (r2, g2), (me, gme)), board = rp.stage(out, sc, root, host, BASE, pics, clips, BOARD_HALF)
    walls(sc, board)
    places = holes()
    hole_objs = []
    for k, h in enumerate(places):
        hole_objs.append(sc.obj(f"Hole{k}", parent=board, p=[h[0], h[1], 0], components=[
            comp("CircleCollider", radius=HOLE_R, is_trigger=True), comp("JeemRace_Hole", value=k)]))
    (right, right_anim), *others = rp.letters_on(sc, board, host, clips["pop"])
    ball = sc.obj("Ball", parent=board, p=[BALL_START[0], BALL_START[1], 0], components=[
        comp("RigidBody", body_type="Dynamic", gravity_scale=0, mass=2, linear_drag=0.25, freeze_rotation=True),
        comp("CircleCollider", radius=BALL_R, material={"bounciness": 0.4, "friction": 0})])
    shake = sc.obj("Shake", parent=ball, components=[
        comp("SpriteRenderer", sprite=pics["ball"], sorting_order=rp.ORDER_BOARD_WORLD + 4)])

    cv, panel = rp.mirror_canvas(sc, root, cam, pics)
    hole_px = 2 * HOLE_R * rp.CANVAS_HALF[0] / BOARD_HALF[0]
    for k, h in enumerate(places):
        rp.ui_image(sc, panel, f"HoleCopy{k}", pics["hole"], rp.to_canvas(h, BOARD_HALF), (hole_px, hole_px))
    letter_copies = [rp.ui_letter(sc, panel, pics, n, (0, 0), round(hole_px * 0.8))
                     for n in [host] + parts.other_letters(host, 2)]
    ball_px = 2 * BALL_R * rp.CANVAS_HALF[0] / BOARD_HALF[0]
    ball_copy = sc.obj("BallCopy", parent=panel, rect={
        "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "pivot": [0.5, 0.5],
        "pos": rp.to_canvas(BALL_START, BOARD_HALF), "size": [0, 0]})
    shake_copy = rp.ui_image(sc, ball_copy, "ShakeCopy", pics["ball"], (0, 0), (ball_px, ball_px))
    sc.add(cv, comp("JeemRacing_BoardMirrorCanvas", worldGeemLetter=ref(right), worldBall=ref(ball),
                    worldShakeBall=ref(shake), otherLettersWorld=[ref(o) for o, _ in others],
                    canvasGeemLetter=ref(letter_copies[0]), canvasBall=ref(ball_copy), canvasShakeBall=ref(shake_copy),
                    otherLettersCanvas=[ref(o) for o in letter_copies[1:]]))

    mgr = rp.manager(sc, root)
    name = letters.BY_NAME[host]["arabic_name"]
    sc.add(mgr, comp(
        "JeemRace_GameManager", myCamel=me, myCamelGAF=gme, otherCamel1=r1, otherCamel1GAF=g1, otherCamel2=r2,
        otherCamel2GAF=g2, holes=[ref(h) for h in hole_objs], runningSpeed=RUNNING_SPEED, boostSpeed=BOOST_SPEED,
        winPositionX=rp.WIN_X, camelFootSteps=snd["steps"], correctLetterSound=snd["right"], wrongBuzz=snd["buzz"],
        tutorialAudio=parts.instruction(out, f"Audio/{BASE}/Tutorial_{host}", TUTORIAL.format(name=name)),
        otherLetters=[ref(a) for _, a in others], jeemLetter=ref(right_anim),
        idleClipWithMonster=rp.sub(rp.IDLE), runClipWithMonster=rp.sub(rp.RUN), idleClip=rp.sub(rp.IDLE),
        runClip=rp.sub(rp.RUN)))
    sc.add(mgr, comp(
        "JeemRace_BallController", holes=[ref(h) for h in hole_objs], ball=ref(ball), ballShakeChild=ref(shake),
        ballStartPos=list(BALL_START), lerpCurve=curve((0, 0), (1, 1)), fallCurve=curve((0, 0), (1, 1)),
        ballFallInHoleSound=snd["plop"]))
    music(sc, root, snd["music"])
    return sc


def build(out):
    pics, snd, clips = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, pics, snd, clips))
