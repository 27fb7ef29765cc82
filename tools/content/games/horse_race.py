"""The horse race (Prefabs/Minigames/HorseRace/<letter>): three horses race on the left, the child's
carrying the monster; on the board at the right a horseshoe waits under three bolts, each with a
letter, and a swipe up-left, up or up-right throws it onto a bolt.

The board's bolts stand up-left, straight up and up-right of the shoe, so the swipe that points at
a bolt's letter throws onto that bolt (bolt 0 at about 31 degrees left of up, bolt 2 as far right).
The wrong letters are the host's island letters after it (parts.other_letters).
"""
import math
import os

from .. import letters, sounds
from ..builder import Scene, asset, comp, ref
from . import parts, race_parts as rp
from .puzzle_parts import curve, music, synth, tone

NAME = "horse_race"
GAME = "HorseRace"
BASE = "Minigames/HorseRace"
HORSE = 0x1F40E
BOARD_HALF = (3.105, 5.4)                      # board units the canvas copy maps onto its half extent
SHOE_START = (0.0, -3.9)
BOLTS = ((-2.1, -0.4), (0.0, 2.4), (2.1, -0.4))
LETTER_OFFSET = (0.0, 1.45)                    # the letter hangs over its bolt
MISSES = ((-2.6, -2.4), (-1.05, 1.9), (1.05, 1.9), (2.6, -2.4))
RUNNING_SPEED, BOOST_SPEED = round(0.45 * rp.SPEED_SCALE, 4), round(2.6 * rp.SPEED_SCALE, 4)
BADGE_PX = 190
SHOE_PX = (170, 156)
ORDER_IMPACT = -15                             # the impact sprite; its canvas copy sorts at -3 (+12)
TUTORIAL = "اِسْحَبْ إِصْبَعَكَ إِلَى أَعْلَى لِتَرْمِيَ حَدْوَةَ الحِصَانِ عَلَى حَرْفِ {name}"


def draw_shoe():
    """A steel horseshoe, open end down, with its nail holes."""
    from .. import art
    Image, ImageDraw, _, _ = art._pil()
    w, h = 240, 220
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    steel, dark = art.rgba("#B8C2CC"), art.rgba("#6B7682")
    d.arc((20, 10, 220, 210), 160, 380, fill=dark, width=52)
    d.arc((26, 16, 214, 204), 160, 380, fill=steel, width=40)
    for a in (180, 215, 250, 290, 325, 360):
        x = 120 + 78 * math.cos(math.radians(a))
        y = 110 + 78 * math.sin(math.radians(a))
        d.ellipse((x - 6, y - 6, x + 6, y + 6), fill=dark)
    d.rectangle((18, 150, 60, 196), fill=steel, outline=dark, width=4)
    d.rectangle((180, 150, 222, 196), fill=steel, outline=dark, width=4)
    return art.soft_shadow(img, offset=(0, 4), blur=4)


def draw_bolt():
    """A brass peg standing out of the board."""
    from .. import art
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", (120, 140), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    brass = art.rgba("#D9A441")
    d.ellipse((10, 100, 110, 136), fill=art.shade(brass, -0.45))
    d.rounded_rectangle((44, 20, 76, 118), 14, fill=brass, outline=art.shade(brass, -0.35), width=4)
    d.ellipse((30, 6, 90, 40), fill=art.shade(brass, 0.25), outline=art.shade(brass, -0.35), width=4)
    return art.soft_shadow(img, offset=(0, 3), blur=3)


def whoosh_wav():
    """A rising swish: noise through a sweeping one-pole filter."""
    rate = sounds.RATE
    n = int(0.35 * rate)
    seed, low, out = 4242, 0.0, []
    for i in range(n):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        t = i / rate
        k = 0.05 + 0.5 * t / 0.35
        low += k * ((seed / 0x7FFFFFFF) * 2 - 1 - low)
        out.append(0.5 * math.sin(math.pi * t / 0.35) * low)
    return sounds.wav_bytes(out, rate), n / rate


def impact_clips(out):
    """"HorseShoeAnimation": the shoe rings the peg and wobbles; "HorseShoeMiss": it drops and fades."""
    def doc(curves, length):
        return {"length": length, "loop": False, "events": [], "curves": curves}

    def keys(*k):
        return {"keys": [[t, v, 0, 0] for t, v in k]}
    hit = doc([{"path": "", "property": "rotation.z", "curve": keys((0, 0), (0.1, 14), (0.2, -10), (0.3, 6), (0.4, 0))},
               {"path": "", "property": "scale.x", "curve": keys((0, 1), (0.1, 1.15), (0.3, 1))},
               {"path": "", "property": "scale.y", "curve": keys((0, 1), (0.1, 1.15), (0.3, 1))}], 0.4)
    miss = doc([{"path": "", "property": "position.y", "curve": keys((0, 0), (0.5, -0.9))},
                {"path": "", "property": "rotation.z", "curve": keys((0, 0), (0.5, 50))},
                {"path": "", "property": "sprite.alpha", "curve": keys((0, 1), (0.3, 1), (0.6, 0.35))}], 0.6)
    out.json(f"Animations/{BASE}/HorseShoeAnimation.anim.json", hit)
    out.json(f"Animations/{BASE}/HorseShoeMiss.anim.json", miss)
    return [asset(f"Animations/{BASE}/HorseShoeAnimation"), asset(f"Animations/{BASE}/HorseShoeMiss")]


def shared(out):
    pics = rp.pictures(out, BASE, HORSE)
    pics["shoe"] = parts.drawn(out, f"Sprites/{BASE}/HorseShoe", {"v": 1}, draw_shoe)
    pics["bolt"] = parts.drawn(out, f"Sprites/{BASE}/Bolt", {"v": 1}, draw_bolt)
    snd = {
        "steps": [tone(out, f"Audio/{BASE}/Clop{k}", f, f * 0.6, 0.09, 0.5) for k, f in enumerate((520, 440, 600))],
        "right": parts.effect(out, f"Audio/{BASE}/Right", [523, 659, 784, 1047], 0.1),
        "buzz": tone(out, f"Audio/{BASE}/Buzz", 180, 130, 0.4, 0.35, 12),
        "clink": tone(out, f"Audio/{BASE}/Clink", 1500, 1100, 0.25, 0.35),
        "thud": tone(out, f"Audio/{BASE}/Thud", 220, 80, 0.25, 0.5),
        "whoosh": synth(out, f"Audio/{BASE}/Whoosh", {"effect": "whoosh", "drawing": parts._source_hash(whoosh_wav)},
                        whoosh_wav),
        "music": parts.effect(out, f"Audio/{BASE}/Music",
                              [392, 440, 494, 587, 494, 440, 392, 330, 392, 494, 587, 659], 0.3),
    }
    clips = {
        "rival": rp.runner_timeline(out, f"Animations/{BASE}/Horse", pics["animal"]["asset"]),
        "mine": rp.runner_timeline(out, f"Animations/{BASE}/MyHorse", pics["animal"]["asset"], pics["rider"]["asset"]),
        "pop": rp.letter_pop(out, BASE),
        "impact": impact_clips(out),
    }
    return pics, snd, clips


def prefab(out, row, pics, snd, clips):
    host = row["letter"]
    sc = Scene(f"The horse race of {host}: swipe the horseshoe onto the bolt of the letter.")
    root = sc.obj("HorseRace")
    cam, ((r1, g1), (r2, g2), (me, gme)), board = rp.stage(out, sc, root, host, BASE, pics, clips, BOARD_HALF)
    bolts = []
    for k, b in enumerate(BOLTS):
        bolts.append(sc.obj(f"Bolt{k}", parent=board, p=[b[0], b[1], 0], components=[
            comp("SpriteRenderer", sprite=pics["bolt"], sorting_order=rp.ORDER_BOARD_WORLD), comp("HorseRacing_Bolt")]))
    misses = [sc.obj(f"Miss{k}", parent=board, p=[m[0], m[1], 0]) for k, m in enumerate(MISSES)]
    (right, right_anim), *others = rp.letters_on(sc, board, host, clips["pop"])
    shoe = sc.obj("HorseShoe", parent=board, p=[SHOE_START[0], SHOE_START[1], 0])
    impact = sc.obj("Impact", parent=shoe, components=[
        comp("SpriteRenderer", sprite=pics["shoe"], sorting_order=ORDER_IMPACT)])
    impact_anim = sc.add(impact, comp("ClipAnimation", clips=clips["impact"], play_automatically=False))

    cv, panel = rp.mirror_canvas(sc, root, cam, pics)
    for k, b in enumerate(BOLTS):
        rp.ui_image(sc, panel, f"BoltCopy{k}", pics["bolt"], rp.to_canvas(b, BOARD_HALF), (100, 117))
    letter_copies = [rp.ui_letter(sc, panel, pics, n, (0, 0), BADGE_PX)
                     for n in [host] + parts.other_letters(host, 2)]
    shoe_copy = sc.obj("HorseShoeCopy", parent=panel, rect={
        "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "pivot": [0.5, 0.5],
        "pos": rp.to_canvas(SHOE_START, BOARD_HALF), "size": [0, 0]})
    impact_copy = rp.ui_image(sc, shoe_copy, "ImpactCopy", pics["shoe"], (0, 0), SHOE_PX)
    sc.add(impact_copy, comp("Canvas", override_sorting=True, sorting_order=ORDER_IMPACT + 12))
    sc.add(cv, comp("HorseRacing_BoardMirrorCanvas", worldHaaLetter=ref(right), worldHorseShoe=ref(shoe),
                    animatedWorldHorseShoe=ref(impact), otherLettersWorld=[ref(o) for o, _ in others],
                    canvasHaaLetter=ref(letter_copies[0]), canvasHorseShoe=ref(shoe_copy),
                    animatedCanvasHorseShoe=ref(impact_copy), otherLettersCanvas=[ref(o) for o in letter_copies[1:]]))

    mgr = rp.manager(sc, root)
    name = letters.BY_NAME[host]["arabic_name"]
    sc.add(mgr, comp(
        "HorseRace_GameManager", myHorse=me, myHorseGAF=gme, otherHorse1=r1, otherHorse1GAF=g1, otherHorse2=r2,
        otherHorse2GAF=g2, bolts=[ref(b) for b in bolts], letterOffset=list(LETTER_OFFSET),
        runningSpeed=RUNNING_SPEED, boostSpeed=BOOST_SPEED, winPositionX=rp.WIN_X, horseFootSteps=snd["steps"],
        correctLetterSound=snd["right"], wrongBuzz=snd["buzz"],
        tutorialAudio=parts.instruction(out, f"Audio/{BASE}/Tutorial_{host}", TUTORIAL.format(name=name)),
        otherLetters=[ref(a) for _, a in others], haaLetter=ref(right_anim),
        runClip=rp.sub(rp.RUN), idleClip=rp.sub(rp.IDLE), idleMonsterClip=rp.sub(rp.IDLE),
        runMonsterClip=rp.sub(rp.RUN)))
    sc.add(mgr, comp(
        "HorseRacing_HorseShoeController", bolts=[ref(b) for b in bolts], missPositions=[ref(m) for m in misses],
        horseShoe=ref(shoe), horseShoesAnimation=ref(impact_anim), horseShoeStartPos=list(SHOE_START),
        lerpOffset=[0, 0.25], defaultSortingOrder=ORDER_IMPACT,
        lerpCurve={"keys": [[0, 0, 0, 2.2], [1, 1, 0.3, 0]], "pre": "clamp", "post": "clamp"},
        scaleCurve=curve((0, 1), (0.5, 1.35), (1, 0.9)), horseShoeImpactSFX=snd["clink"],
        horseShoeImpactMissSFX=snd["thud"], throwWhooshSFX=snd["whoosh"]))
    music(sc, root, snd["music"])
    return sc


def build(out):
    pics, snd, clips = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, pics, snd, clips))
