"""The raccoon slide (Prefabs/Minigames/RaccoonSlide/<letter>): a penguin slides down the kit's snowy
slope and collects corn cobs that carry the letter; each cob flies to a hungry raccoon at the
screen's right edge, which eats it, and dances when the goal is reached. Three hill layers trail
the runner for depth.

The course (segments, log, penguin) is the kit sample's, built with tools/content/kits/sliding.py's
helpers; the manager is the kit's own on "Main Camera".
"""
import math
from types import SimpleNamespace

from ..builder import Scene, comp, ref
from ..kits import sliding as kit
from . import parts

NAME = "raccoon_slide"
GAME = "RaccoonSlide"
ROOT = "Sprites/Minigames/RaccoonSlide"
AUDIO = "Audio/Minigames/RaccoonSlide"
CLIP = "Animations/Minigames/RaccoonSlide"
INSTRUCTION = "اُنْقُرْ لِلْقَفْزِ، وَاجْمَعِ الذُّرَةَ بِحَرْفِ الرَّاءِ لِيَأْكُلَهَا الرَّاكُونُ"
LETTERS_TO_COLLECT = 12  # a run of about half a minute
# The camera shows 1.5 times as much of the course as a slide of its own size would (orthographic
# size 7.5, not 5), with the penguin, corn, logs, flags and raccoon 1.5 times as big: they look as
# before while a 19-unit segment (the kit's fixed pitch) looks two thirds as long, so more of the
# corn ahead is in view. The follower's offset grows with it (a standing penguin 8.1 right of the
# middle, inside a 4:3 view's 10), and the corn stands near each segment's entry, so the second
# segment's comes into a 4:3 view within 3 s when the first holds a log.
SCALE = 1.5
LEAD = -0.4 * SCALE
SPAWN_X = 8.5
SPEED = 11
HILLS = (("#A9D6B0", 1.6), ("#86C091", 1.0), ("#5FA56E", 0.4))  # far to near: colour, height


def _hills(out, colour):
    def draw():
        Image, ImageDraw, _, _ = parts.art._pil()
        w, h = 1000, 260
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        # One period across the picture, so copies side by side join without a seam; a copy comes
        # often enough (DelaySpawn) to stay ahead of the runner while the layer is still slow.
        pts = [(x, 90 - 60 * math.cos(2 * math.pi * x / w)) for x in range(0, w + 1, 10)]
        d.polygon(pts + [(w, h), (0, h)], fill=parts.art.rgba(colour))
        return img
    return parts.drawn(out, f"{ROOT}/Hills_{colour[1:]}", {"hills": colour, "v": 2}, draw, ppu=50)


def _corn(sc, templates, name, form_sprite, cob, source, whip, voice):
    it = sc.obj(name, parent=templates, s=[SCALE, SCALE, 1])
    it["layer"] = "Letter"
    sc.add(it, comp("RigidBody", body_type="Kinematic"))
    sc.add(it, comp("BoxCollider", size=[1.4, 1.8], offset=[0, 0.6], is_trigger=True))
    whip_src = sc.add(it, comp("AudioSource", clip=whip, play_on_awake=False))
    # The cob is the first sprite (eaten last), the letter on it the second (hidden at the pickup).
    cob_o = sc.obj("Cob", parent=it, p=[0, 0.6, 0], components=[comp("SpriteRenderer", sprite=cob, sorting_order=5)])
    sc.obj("Letter", parent=cob_o, p=[0, 0, 0], s=[0.7, 0.7, 1],
           components=[comp("SpriteRenderer", sprite=form_sprite, sorting_order=6)])
    return sc.add(it, comp("RaGame2SlidingCollectableItem", frame=ref(cob_o["components"][0]), clip=voice, AS=ref(source),
                           latter="raa", ASourceWhipCorn=ref(whip_src)))


def _raccoon(out, sc, cam, sounds):
    picture = parts.emoji_sprite(out, f"{ROOT}/Raccoon", [0x1F99D], 230)
    shadow = parts.drawn(out, f"{ROOT}/Shadow", {"shadow": 1}, lambda: parts.art.blob((120, 40), (0, 0, 0, 70)))
    eat = [parts.pose(sx=1 + 0.06 * (k % 2), sy=1 - 0.06 * (k % 2), dy=-0.03 * (k % 2)) for k in range(8)]
    dance = [parts.pose(rot=12 * (1 if k % 4 < 2 else -1), dy=0.12 * (k % 2)) for k in range(8)]
    body_clip = parts.pose_clip(out, f"{CLIP}/Raccoon", picture["asset"],
                                [("RaccoonIdle", parts.bob(12)), ("Eat", eat), ("Dance", dance)], size=(2.2, 2.2))
    shadow_clip = parts.pose_clip(out, f"{CLIP}/Shadow", shadow["asset"], [("Shadow", [parts.pose()])], size=(1.2, 0.4))
    # Placed at run time: the right screen edge minus the right end of its first picture (the shadow,
    # 0.6 wide each side) over Xoffset, which leaves the whole raccoon in sight.
    # Above the HUD's corner button, on the slope's line.
    # Its pictures, not the eater, are scaled: a corn it takes is parented to the eater.
    raccoon = sc.obj("Raccoon", parent=cam, p=[0, -1.1 * SCALE, 10])
    eater = sc.obj("Eater", parent=raccoon)
    sc.add(eater, comp("AudioSource", clip=sounds["eat"], play_on_awake=False))
    sc.obj("Shadow", parent=eater, p=[0, -1.0 * SCALE, 0], s=[SCALE, SCALE, 1],
           components=[comp("VectorAnimationPlayer", timeline=shadow_clip, sorting_order=19)])
    sc.obj("Body", parent=eater, s=[SCALE, SCALE, 1],
           components=[comp("VectorAnimationPlayer", timeline=body_clip, fps=10, sorting_order=20)])
    mouth = sc.obj("Mouth", parent=eater, p=[-0.5 * SCALE, 0.2 * SCALE, 0])
    crumbs = sc.obj("EatCrumbs", parent=eater, p=[-0.5 * SCALE, 0.2 * SCALE, 0], s=[SCALE, SCALE, 1], active=False)
    sc.add(crumbs, comp("ParticleSystem", looping=True, start_lifetime=0.5, start_speed=2, start_size=0.18,
                        rate_over_time=30, start_color=[1, 0.85, 0.2, 1], gravity_modifier=0.5, sorting_order=25,
                        play_on_awake=True))
    midway = sc.obj("CornFlightPoint", parent=cam, p=[2.0 * SCALE, 2.0 * SCALE, 10])
    sc.add(eater, comp("CornParticals", ToPoint=[ref(midway), ref(mouth)], EatParticales=ref(crumbs), Xoffset=0.4))


def _layers(out, sc, root):
    for k, (colour, y) in enumerate(HILLS):
        hills = _hills(out, colour)
        # Where the runner starts, so the hills are behind it from the first frame.
        layer = sc.obj(f"HillsLayer{k + 1}", parent=root, p=[kit.START[0], y * SCALE, 0])
        first = sc.obj("Hills", parent=layer, p=[6 * SCALE, 0, 0], s=[SCALE, SCALE, 1],
                       components=[comp("SpriteRenderer", sprite=hills, sorting_order=-25 + 3 * k)])
        section = sc.obj("HillsPiece", parent=layer, s=[SCALE, SCALE, 1], active=False,
                         components=[comp("SpriteRenderer", sprite=hills, sorting_order=-25 + 3 * k)])
        sc.add(layer, comp("ParallexRaGame2", V=30, speedResponse=20, LockYAxis=True, SpawnSections=True,
                           Section=ref(section), CurrentSection=ref(first), DelaySpawn=1.0 + k * 0.25,
                           Offset=[-19.5 * SCALE, 0, 0]))


def prefab(out, row):
    host = row["letter"]
    forms, voices = parts.six_forms(out, host)
    sounds = {
        "whip": parts.effect(out, f"{AUDIO}/Whip", [880, 1175, 1568], 0.04),
        "eat": parts.effect(out, f"{AUDIO}/Eat", [330, 294, 330, 294], 0.07),
        "win": parts.effect(out, f"{AUDIO}/Win", [523, 659, 784, 1047], 0.12),
        "wrong": parts.effect(out, f"{AUDIO}/Wrong", [220, 185], 0.1),
        "tap": parts.effect(out, f"{AUDIO}/Tap", [880], 0.04),
        "music": parts.effect(out, f"{AUDIO}/Music", [523, 587, 659, 587, 523, 440, 494, 392], 0.3),
    }
    tutorial = parts.instruction(out, f"{AUDIO}/Instruction_{host}", INSTRUCTION)
    cob = parts.emoji_sprite(out, f"{ROOT}/Corn", [0x1F33D], 170)

    sc = Scene(f"The raccoon slide of {host}: collect the letter's corn, the raccoon eats it.")
    s = SimpleNamespace(sc=sc)
    root = sc.obj(GAME)
    course = sc.obj("Course", parent=root)
    # The camera is created at x 0, where the raccoon's placement by the screen's edge holds.
    cam, source, voice = kit.slide_camera(sc, root, tutorial, [0.72, 0.87, 0.98, 1], ortho=5 * SCALE, lead=LEAD, x=0,
                                          out=out)
    s.camera = cam
    kit.tap_hint(sc, cam, parts.emoji_sprite(out, f"{ROOT}/TapHint", [0x1F446], 130), -3.8 * SCALE, -3.3 * SCALE,
                 scale=SCALE)

    templates = sc.obj("Templates", parent=root, active=False)
    log = kit._log(out, s, templates, source, scale=SCALE)
    slopes = [kit._segment(out, s, templates, n, log, n == "SlopeSpecial", scale=SCALE, lead=LEAD, spawn_x=SPAWN_X)
              for n in kit.PROFILES]
    items = [_corn(sc, templates, f"Corn_{f}", forms[k], cob, source, sounds["whip"], voices[k])
             for k, f in enumerate(parts.SIX_FORMS)]
    runner = kit._character(out, s, templates, scale=SCALE, speed=SPEED)
    kit.game_manager(sc, cam, "SlidingGameManager", runner, course, items, slopes, voice, host, LETTERS_TO_COLLECT,
                     source, sounds)
    _raccoon(out, sc, cam, sounds)
    _layers(out, sc, root)
    kit.music_and_sounds(sc, root, sounds, sounds["whip"], host)
    return sc


def build(out):
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row))
