"""The rope slide (Prefabs/Minigames/RopeSlide/<letter>): a monkey runs down the kit's course through
jungle ravines; half of the ravines hang three swinging ropes. Running into the first rope's end
grabs it; each tap flies the monkey to the next rope, and at the last one a tap throws it up and on.
Letters hang on the way between the ropes, or stand in the ravine when it has none; between the
ravines lie flat meadows, each with a letter and no obstacle.

Geometry (segment-local x runs from the entry at +9.5 to the exit at -9.5, as the kit's):
- the ravine's ground is -DEPTH sin^2 of its place along the segment, 0 at both ends;
- ropes hang at ROPE_X (6.2 apart: a segment's last rope and the next segment's first are 6.6
  apart, so ropes of neighbouring rope segments link too), their grab ends at GRAB_Y; the runner
  hangs 1.5 below, the flights peak 2 above the straight line, where spawnPoint1 puts the letter;
- spawnPoint1 and spawnPoint2 stand LIFT above the ground: a ground letter comes 4.5 below them and
  an obstacle 2 below, whose art reaches down OBSTACLE_DROP to the ground; the rope segments' own
  obstacle (the last template) lies on the ravine floor under the ropes.
The grab end's trigger sits below it, where the runner's centre passes while running and where a
flight ends, and away from the segment's pass trigger, letters and obstacles (a trigger it leaves
switches off).
"""
import math

from ..builder import Scene, comp, ref
from ..kits import sliding as kit
from . import parts

NAME = "rope_slide"
GAME = "RopeSlide"
ROOT = "Sprites/Minigames/RopeSlide"
AUDIO = "Audio/Minigames/RopeSlide"
CLIP = "Animations/Minigames/RopeSlide"
INSTRUCTION = "اِجْرِ وَأَمْسِكِ الْحَبْلَ، وَانْقُرْ لِتَقْفِزَ إِلَى الْحَبْلِ التَّالِي وَتَجْمَعَ حَرْفَ الْمِيمِ"
LETTERS_TO_COLLECT = 6
SEG_W = kit.SEG_W
DEPTH = 3.8
ROPE_X = (7.4, 1.2, -5.0)
GRAB_Y = 2.6
ROPE_LEN = 3.6
LINKS = 6
TRIGGER_R = 0.9
TRIGGER_AT = (-0.4, -1.3)
HINGE = (-0.5, -1.5)
LIFT = 5.1
OBSTACLE_DROP = 3.1
TEMPLATE_SCALE = 2.5      # rope templates are authored this much larger; copies are divided by it
GROUND_LAYER = 8
ART_TOP, ART_BOTTOM = 3.2, -7.0
PPU = 50
JUNGLE = ("#9BD77E", "#4E9A3A")


def ravine(x):
    return -DEPTH * math.sin(math.pi * (SEG_W / 2 - x) / SEG_W) ** 2


def flat(_x):
    return 0.0


def _points(profile, n=32):
    return [[round(SEG_W / 2 - SEG_W * i / n, 3), round(profile(SEG_W / 2 - SEG_W * i / n), 3)] for i in range(n + 1)]


def flight_peak(a, b):
    """The top of the flight from the rope at x a to the rope at x b (runner centres, local)."""
    start = (a + HINGE[0] + 1 / 4.7, GRAB_Y + HINGE[1])
    end = (b + HINGE[0], GRAB_Y + HINGE[1])
    return ((start[0] + end[0]) / 2, (start[1] + end[1]) / 2 + 2)


# Letters and obstacles of a ravine: spawnPoint1 on the first flight's top, spawnPoint2 on the floor.
SP1_X = round(flight_peak(ROPE_X[0], ROPE_X[1])[0], 3)
SP2_X = -0.8
# The meadow has no flight to put its letter on: it stands near the entry, in view soon after the
# segment is (the course's first letter is the first populated segment's).
MEADOW_SP1_X = 7.5


def _ground_picture(out, name, profile):
    top_c, bottom_c = JUNGLE

    def draw():
        img, d, w, _ = kit.ground_image(profile, ART_TOP, ART_BOTTOM, top_c, bottom_c, "#2F6B25", 6, PPU)
        for k in range(6):
            x = (k + 0.5) * w / 6
            y = (ART_TOP - profile(SEG_W / 2 - x / PPU)) * PPU + 30
            d.ellipse((x - 40, y, x + 40, y + 18), fill=parts.art.rgba("#7CC35F"))
        return img
    return parts.drawn(out, f"{ROOT}/{name}", {"profile": name, "depth": DEPTH, "ppu": PPU, "bottom": ART_BOTTOM}, draw, ppu=PPU)


def _rope_pictures(out):
    def link():
        Image, ImageDraw, _, _ = parts.art._pil()
        w, h = 16, int(ROPE_LEN / LINKS * 100) + 6
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.rounded_rectangle((2, 0, w - 3, h - 1), 6, fill=parts.art.rgba("#A0692E"), outline=parts.art.rgba("#6B4219"),
                            width=2)
        for y in range(8, h, 14):
            d.line((3, y, w - 4, y + 6), fill=parts.art.rgba("#7A4C20"), width=2)
        return img

    def knot():
        return parts.art.blob((46, 46), parts.art.rgba("#8A5524"))
    return (parts.drawn(out, f"{ROOT}/RopeLink", {"len": ROPE_LEN, "links": LINKS}, link),
            parts.drawn(out, f"{ROOT}/RopeKnot", {"v": 1}, knot),
            parts.emoji_sprite(out, f"{ROOT}/Leaves", [0x1F33F], 150))


def _rope(out, sc, templates, name, sounds, pictures):
    """A rope template: a static anchor above, a chain of thin links on hinges, the grab end last
    (authored at TEMPLATE_SCALE; the copies are scaled back to 1)."""
    link_pic, knot_pic, leaves = pictures
    s = TEMPLATE_SCALE
    # Inactive: a copy is scaled back before it joins the physics.
    rope = sc.obj(name, parent=templates, s=[s, s, 1], active=False)
    top = ROPE_LEN
    anchor = sc.obj("Anchor", parent=rope, p=[0, top, 0], components=[
        comp("RigidBody", body_type="Static"), comp("SpriteRenderer", sprite=leaves, sorting_order=3)])
    step = ROPE_LEN / LINKS
    prev = anchor
    for k in range(LINKS):
        last = k == LINKS - 1
        y = round(top - step * (k + 1), 4)
        link = sc.obj("RopeEnd" if last else f"Link{k + 1}", parent=rope, p=[0, y, 0])
        sc.add(link, comp("RigidBody", mass=0.6, linear_drag=0.2, angular_drag=0.5))
        sc.obj("Strand", parent=link, p=[0, step / 2, 0], components=[
            comp("SpriteRenderer", sprite=link_pic, sorting_order=4)])
        # Each link's origin is its lower end: the hinge joins its top to the end above it.
        sc.add(link, comp("HingeJoint", connected_body=ref(prev["components"][0]), anchor=[0, round(step, 4)],
                          connected_anchor=[0, 0]))
        if last:
            sc.obj("Knot", parent=link, components=[comp("SpriteRenderer", sprite=knot_pic, sorting_order=5)])
            sc.add(link, comp("CircleCollider", radius=TRIGGER_R, offset=list(TRIGGER_AT), is_trigger=True))
            sc.add(link, comp("AudioSource", play_on_awake=False))
            sc.add(link, comp("AudioSource", clip=sounds["swing"], loop=True, volume=0.4, play_on_awake=False))
            sc.add(link, comp("RopeTrigger", AllowHoldRopeMoreThanOncee=False, ropeGrabSounds=[sounds["grab"]],
                              monsterJumpSound=sounds["jump"], hingeOffset=[HINGE[0], HINGE[1], 0]))
        prev = link
    return rope


def floor_drop():
    """How far below its origin the rope ravines' obstacle reaches the floor."""
    return round(LIFT + ravine(SP2_X) - ravine(SP2_X + 3), 3)


def _obstacle(out, sc, templates, name, picture, px, drop, size, hit):
    o = sc.obj(name, parent=templates)
    o["layer"] = "Obstacle"
    sc.add(o, comp("RigidBody", body_type="Kinematic"))
    w, h = size
    sc.add(o, comp("BoxCollider", size=[w, h], offset=[0, round(-drop + h / 2, 3)]))
    look = sc.obj("Look", parent=o, p=[0, round(-drop + h / 2 + 0.1, 3), 0], components=[
        comp("SpriteRenderer", sprite=parts.emoji_sprite(out, f"{ROOT}/{picture}", [px], 130), sorting_order=5)])
    burst = kit._particles(sc, "Leaves", o, (0.4, 0.7, 0.25, 1), p=(0, -drop + h / 2, 0))
    return sc.add(o, comp("SlidingObstacle", sr=ref(look["components"][0]), ps=ref(burst), Hit=hit))


def _letter(sc, templates, name, form_sprite, voice, source, frame_pic):
    it = sc.obj(name, parent=templates)
    it["layer"] = "Letter"
    sc.add(it, comp("RigidBody", body_type="Kinematic"))
    sc.add(it, comp("CircleCollider", radius=0.9, is_trigger=True))
    frame = sc.obj("Frame", parent=it, s=[1.4, 1.4, 1], components=[comp("SpriteRenderer", sprite=frame_pic, sorting_order=5)])
    sc.obj("Letter", parent=frame, s=[0.8, 0.8, 1], components=[comp("SpriteRenderer", sprite=form_sprite, sorting_order=6)])
    sparkle = kit._particles(sc, "Sparkle", it, (1, 0.9, 0.3, 1), rate_over_time=90, start_speed=4)
    return sc.add(it, comp("SlidingCollectableItem", frame=ref(frame["components"][0]), PlayPS=True, ps=ref(sparkle),
                           clip=voice, AS=ref(source), latter="meem"))


def _segment(out, sc, templates, name, profile, ropes, obstacles, flag_pic, sp1_x=SP1_X):
    seg = sc.obj(name, parent=templates)
    sc.add(seg, comp("RigidBody", body_type="Static"))
    # The segments' colliders turn solid: the kit's pass detection uses this separate trigger.
    sc.obj("PassTrigger", parent=seg, components=[
        comp("BoxCollider", size=[0.5, 8], offset=[SEG_W / 2 - 0.5, 3], is_trigger=True)])
    sc.obj("Art", parent=seg, p=[0, (ART_TOP + ART_BOTTOM) / 2, 2],
           components=[comp("SpriteRenderer", sprite=_ground_picture(out, name, profile), sorting_order=0)])
    ground = sc.obj("Ground", parent=seg)
    ground["layer"] = "Ground"
    edge = sc.add(ground, comp("EdgeCollider", points=_points(profile)))
    sp1 = sc.obj("SpawnPoint1", parent=seg, p=[sp1_x, round(profile(sp1_x) + LIFT, 3), 0])
    sp2 = sc.obj("SpawnPoint2", parent=seg, p=[SP2_X, round(profile(SP2_X) + LIFT, 3), 0])
    flag = sc.obj("Flag", parent=seg, p=[6, round(profile(6) + 0.9, 3), 1], active=False,
                  components=[comp("SpriteRenderer", sprite=flag_pic, sorting_order=4)])
    focus = sc.obj("FocusPoint", parent=seg, p=[16.5, -1.4, 0])
    controller = sc.add(seg, comp("SlidingPlatformControllerMeemGame1", spawnPoint1=ref(sp1), spawnPoint2=ref(sp2),
                                  Obs=[ref(o) for o in obstacles], Flag=ref(flag), focusPoint=ref(focus),
                                  _collider2D=ref(edge)))
    if ropes:
        # A rope's origin is its grab end.
        points = [sc.obj(f"RopePoint{k + 1}", parent=seg, p=[x, GRAB_Y, 0]) for k, x in enumerate(ROPE_X)]
        # The kit's manager takes a segment's last component as its controller.
        sc.add(seg, comp("SpawnRopePoint", RopePoints=[ref(p) for p in points], Ropes=[ref(r) for r in ropes]))
        seg["components"].append(seg["components"].pop(seg["components"].index(controller)))
    return seg


def _monkey(out, sc, templates, sounds):
    picture = parts.emoji_sprite(out, f"{ROOT}/Monkey", [0x1F412], 200)
    img = picture["asset"]
    run = [parts.pose(dy=0.06 * abs(((f % 6) - 3) / 3), rot=6 * (1 if f % 12 < 6 else -1)) for f in range(12)]
    run_clip = parts.pose_clip(out, f"{CLIP}/Run", img, [("Run", run)], size=(1.6, 1.6))
    flip = [parts.pose(rot=-360 * f / 12, sx=0.95) for f in range(12)]
    flip2 = [parts.pose(rot=-720 * f / 12, sx=0.95) for f in range(12)]
    roll_clip = parts.pose_clip(out, f"{CLIP}/Roll", img, [("Monkey run jump", flip), ("Swing flip", flip2)],
                                size=(1.6, 1.6))
    ch, rb, (run_src, land_src, tap_src) = kit.runner_body(sc, templates, 0.5, [
        (sounds["run"], True, 0.25), (sounds["land"], False, None), (sounds["tap"], False, 0.5)])
    art_root = sc.obj("Art", parent=ch, p=[0, 0.25, 0])
    running = sc.obj("Running", parent=art_root)
    clip = sc.add(running, comp("VectorAnimationPlayer", timeline=run_clip, fps=15, sorting_order=8))
    idle = sc.obj("Idle", parent=art_root, active=False, components=[comp("SpriteRenderer", sprite=picture, sorting_order=8)])
    rolling = sc.obj("Rolling", parent=art_root, active=False)
    roll = sc.add(rolling, comp("VectorAnimationPlayer", timeline=roll_clip, fps=24, wrap=0, sorting_order=8))
    # Hanging: one arm up toward the rope.
    rope_look = sc.obj("OnRope", parent=art_root, active=False,
                       components=[comp("SpriteRenderer", sprite=picture, sorting_order=8)])
    rope_look.setdefault("transform", {})["r"] = [0, 0, -15]
    stars, dust, confetti = kit.character_effects(sc, ch, templates, dust_colour=(0.55, 0.4, 0.25, 0.8))
    player = sc.add(ch, comp("SlidingPlayer", characterAnim=ref(art_root), idleAnim=ref(idle), RunningAnim=ref(running),
                             rollingAnim=ref(rolling), clip=ref(clip), rollingClip=ref(roll), OnRope=ref(rope_look),
                             ForwardVelocity=30, maxSpeed=9, rb=ref(rb), jumpForce=6, jumpDuration=0.6,
                             groundLayer=1 << GROUND_LAYER, starsOverHeadReference=ref(stars),
                             birdsSoundEffect=sounds["hit"], playerJumpSFX=sounds["jump"], flagParticle=ref(confetti)))
    sc.add(ch, comp("PaticleSoundGroundSwich", particleObject=ref(dust), ASRun=ref(run_src), LandingAS=ref(land_src),
                    SoundWheneClickAS=ref(tap_src)))
    return player


def _scenery(out, sc, root, camera):
    palm = parts.emoji_sprite(out, f"{ROOT}/Palm", [0x1F334], 190)
    tree = parts.emoji_sprite(out, f"{ROOT}/Tree", [0x1F333], 220)
    kit.scenery(sc, root, camera, [(-6, 0.8, palm), (-14, 1.2, tree)], (-8, 0.8, palm), tint=(0.8, 0.9, 0.8, 1))


def media(out, host):
    sounds = {
        "grab": parts.effect(out, f"{AUDIO}/Grab", [392, 523], 0.06),
        "swing": parts.effect(out, f"{AUDIO}/Swing", [262, 294, 330, 294], 0.2),
        "jump": parts.effect(out, f"{AUDIO}/Jump", [523, 784, 1047], 0.06),
        "hit": parts.effect(out, f"{AUDIO}/Hit", [196, 147], 0.08),
        "run": parts.effect(out, f"{AUDIO}/Run", [220, 247, 220, 196], 0.12),
        "land": parts.effect(out, f"{AUDIO}/Land", [330], 0.05),
        "tap": parts.effect(out, f"{AUDIO}/Tap", [880], 0.04),
        "win": parts.effect(out, f"{AUDIO}/Win", [523, 659, 784, 1047], 0.12),
        "wrong": parts.effect(out, f"{AUDIO}/Wrong", [220, 185], 0.1),
        "music": parts.effect(out, f"{AUDIO}/Music", [392, 440, 523, 440, 392, 330, 392, 294], 0.3),
    }
    return sounds


def prefab(out, row):
    host = row["letter"]
    forms, voices = parts.six_forms(out, host)
    sounds = media(out, host)
    tutorial = parts.instruction(out, f"{AUDIO}/Instruction_{host}", INSTRUCTION)
    frame_pic = parts.drawn(out, f"{ROOT}/LetterFrame", {"v": 1},
                            lambda: parts.art.blob((150, 150), parts.art.rgba("#FFF6D8")))
    flag_pic = parts.emoji_sprite(out, f"{ROOT}/Flag", [0x1F3C1], 160)

    sc = Scene(f"The rope slide of {host}: swing from rope to rope and collect the letter.")
    root = sc.obj(GAME)
    course = sc.obj("Course", parent=root)
    # The camera hardly rises or falls: ravine floors and rope tops stay in sight.
    cam, source, voice = kit.slide_camera(sc, root, tutorial, [0.7, 0.9, 0.85, 1], ortho=7.0, clamp=(0.6, 1.2),
                                         out=out)
    kit.tap_hint(sc, cam, parts.emoji_sprite(out, f"{ROOT}/TapHint", [0x1F446], 130), -3.8, -3.6)

    templates = sc.obj("Templates", parent=root, active=False)
    pictures = _rope_pictures(out)
    ropes = [_rope(out, sc, templates, "Rope", sounds, pictures)]
    obstacles = [
        _obstacle(out, sc, templates, "Stone", "Rock", 0x1FAA8, OBSTACLE_DROP, (1.1, 0.8), sounds["hit"]),
        _obstacle(out, sc, templates, "Log", "Log", 0x1FAB5, OBSTACLE_DROP, (1.3, 0.8), sounds["hit"]),
        _obstacle(out, sc, templates, "Bush", "Bush", 0x1F33F, OBSTACLE_DROP, (1.1, 1.0), sounds["hit"]),
        # The rope ravines' own (placed 3 past spawnPoint2): on the floor under the ropes.
        _obstacle(out, sc, templates, "FloorLog", "Log", 0x1FAB5, floor_drop(), (1.3, 0.8), sounds["hit"]),
    ]
    # The meadow first: the kit opens the course with templates 0, 2, 0 and populates none of them,
    # so the segment the runner meets first holds no ropes to swing on before any letter can come.
    # Template 0 is also half of the common segments: without obstacles of its own it always holds
    # a letter (a rope ravine does too), so that the runs of bare segments stay short.
    segments = [
        _segment(out, sc, templates, "Meadow", flat, [], [], flag_pic, sp1_x=MEADOW_SP1_X),
        _segment(out, sc, templates, "RavineA", ravine, ropes, obstacles, flag_pic),
        _segment(out, sc, templates, "RavineB", ravine, ropes, obstacles, flag_pic),
    ]
    items = [_letter(sc, templates, f"Letter_{f}", forms[k], voices[k], source, frame_pic)
             for k, f in enumerate(parts.SIX_FORMS)]
    runner = _monkey(out, sc, templates, sounds)
    kit.game_manager(sc, cam, "SlidingGameManager", runner, course, items, segments, voice, host, LETTERS_TO_COLLECT,
                     source, sounds)
    sc.obj("EndRelay", parent=root, components=[comp("SecondaryMaanager")])
    _scenery(out, sc, root, cam)
    kit.music_and_sounds(sc, root, sounds, sounds["win"], host)
    return sc


def build(out):
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row))
