"""Three slides on the sliding kit (Prefabs/Minigames/<Slide>/<letter>), each a runner going down an
endless chain of hill segments and collecting its letter up to the flag; a tap makes it jump.

- WateringSlide: a gardener waters the letter sprouts of a garden; each letter it reaches pops up,
  grows three and a half times and stays in view until the goal.
- MonkeySlide: a monkey runs through the jungle, jumping with one of its two jumps at random.
- HorseSlide: a horse gallops over a farm track, bobbing as it runs; a segment holds either a letter
  with a log right after it, or one of the other obstacles. Its segments' colliders turn solid at
  their first frame, so each template carries its own pass trigger ("PassTrigger").

Segment geometry is the kit's (19 units, entry at +9.5, exit at -9.5, profiles from
tools/content/kits/sliding.py); the manager on "Main Camera" lays the templates under the inactive
"Templates" at run time (templates 0, 2, 0 open the run, then 0 or 1, and 1 and up now and then).
"""
from ..builder import Scene, comp, ref
from ..kits import sliding as kit
from ..kits.sliding import _bump, _dip, _flat, _points
from .. import letters
from . import parts

NAME = "watering_monkey_horse"
SEG_W = kit.SEG_W
PPU = 50
ART_TOP, ART_BOTTOM = 3.2, -7.5  # down to the bottom of the zoomed-out view (its camera at y 0.5 at the lowest)
GROUND_LAYER = 8
# Letters to the flag: a run of about half a minute (the horse's half-bare course takes longer).
LETTERS_TO_COLLECT = 12
# Each slide's camera shows `scale` times as much of the course as one of its own size would
# (orthographic size 5 x scale), and the runner, letters, obstacles and flags are `scale` times as
# big, so they look as before while a 19-unit segment (the kit's fixed pitch) looks shorter: more of
# the letters ahead are in view at once. Jumps and pushes grow with it.
def _scale(game):
    return SLIDES[game]["scale"]


def _lead(game):
    """The follower settles 13.5 offsets ahead of a standing runner and 0.25 s of its speed less when
    it runs: at -0.4 x scale a standing runner stands 5.4 x scale right of the middle (inside a 4:3
    view's 6.67 x scale), a running one 2 to 3 units less, with the slope ahead in sight."""
    return -0.4 * _scale(game)


def _gentle(x):
    return 0.35 * _bump(x)


PROFILES = [("Dip", _dip), ("Bump", _bump), ("Flat", _flat), ("Gentle", _gentle)]

# Per slide: the game folder, the ground's colours (top, bottom, edge), the sky, the runner's emoji,
# the obstacles (name, emoji), the scenery emoji, the instruction, the camera's zoom and the
# runner's top speed.
SLIDES = {
    "WateringSlide": {
        "ground": ("#8BD36A", "#6B4A2B", "#3F7F2A"), "sky": (0.74, 0.9, 0.98, 1),
        "runner": [0x1F9D1, 0x200D, 0x1F33E], "obstacles": [("Rock", 0x1FAA8), ("Snail", 0x1F40C), ("Pail", 0x1FAA3)],
        "scenery": (0x1F33B, 0x1F337),
        "instruction": "اُنْقُرْ لِلْقَفْزِ، وَاسْقِ حَرْفَ {name} لِيَكْبُرَ",
        # A watered letter rises 4 and grows 3.5 times, its top 11 above the ground: the camera
        # stays high enough (y 4 and up) for it to stay whole under the view's top.
        "scale": 1.5, "speed": 11, "clamp": (4, 5),
    },
    "MonkeySlide": {
        "ground": ("#9BD77E", "#4E9A3A", "#2F6B25"), "sky": (0.7, 0.9, 0.85, 1),
        "runner": [0x1F412], "obstacles": [("Log", 0x1FAB5), ("Rock", 0x1FAA8), ("Bush", 0x1F33F)],
        "scenery": (0x1F334, 0x1F333),
        "instruction": "اُنْقُرْ لِيَقْفِزَ الْقِرْدُ، وَاجْمَعْ حَرْفَ {name}",
        "scale": 1.5, "speed": 11,
    },
    "HorseSlide": {
        "ground": ("#C9E27A", "#B07A45", "#7A5230"), "sky": (0.78, 0.9, 0.98, 1),
        # The first obstacle comes with every letter (a log just past it), the others alone.
        "runner": [0x1F40E], "obstacles": [("Hurdle", 0x1FAB5), ("Rock", 0x1FAA8), ("Pail", 0x1FAA3)],
        "scenery": (0x1F33E, 0x1F333),
        "instruction": "اُنْقُرْ لِيَقْفِزَ الْحِصَانُ، وَاجْمَعْ حَرْفَ {name}",
        # Half the horse's segments hold a letter, by its own rule, so a run of bare segments is
        # what keeps a child waiting: it gallops a little faster than the others (faster still, it
        # lands on more of its obstacles and is knocked back).
        "scale": 1.5, "speed": 11, "goal": 8,
    },
}
HURDLE_AHEAD = -2.6  # Obs[0] stands this far past the letter (toward the exit), in its own units
# The letter (and the horse's hurdle) stands near the segment's entry: when the first stocked segment
# holds an obstacle instead (by the kit's draw; half the time by the horse's rule), the second one's
# letter still comes into a 4:3 view within 3 s.
SPAWN_X = 8.5


def _horse_lift(k):
    """The horse's spawn point above the ground: its letter hangs 1 below it, as high as the other
    slides' letters stand, where the horse passes."""
    return round(0.75 * k + 1, 3)

# The letter on its frame: every form at the font size that makes the isolated letter `height`
# high, inside `box`, on a frame `frame` wide (units). A watered letter grows 3.5 times, so it
# starts smaller.
LETTER = {"WateringSlide": {"frame": 1.35, "height": 0.85, "box": (1.2, 1.45)},
          "other": {"frame": 1.9, "height": 0.95, "box": (1.45, 1.6)}}


def _root(game):
    return f"Sprites/Minigames/{game}", f"Audio/Minigames/{game}", f"Animations/Minigames/{game}"


def _ground_picture(out, game, name, profile, colours):
    top_c, bottom_c, edge = colours
    root, _, _ = _root(game)

    def draw():
        img, d, w, _ = kit.ground_image(profile, ART_TOP, ART_BOTTOM, top_c, bottom_c, edge, 6, PPU)
        for k in range(6):  # tufts, so the ground reads as moving
            x = (k + 0.5) * w / 6
            y = (ART_TOP - profile(SEG_W / 2 - x / PPU)) * PPU + 28 + 14 * (k % 2)
            d.arc((x - 34, y - 8, x + 34, y + 8), 200, 340, fill=parts.art.rgba(edge), width=4)
        return img
    return parts.drawn(out, f"{root}/{name}", {"profile": name, "colours": list(colours), "ppu": PPU, "bottom": ART_BOTTOM, "v": 1}, draw,
                       ppu=PPU)


def _obstacle(out, sc, templates, game, name, codepoint, hit, drop=0.0, ahead=0.0):
    """An obstacle standing on the ground below its origin (0.75 below plus `drop`, in its own units:
    the template is scale times as big), `ahead` along x."""
    root, _, _ = _root(game)
    k = _scale(game)
    o = sc.obj(name, parent=templates, s=[k, k, 1])
    o["layer"] = "Obstacle"
    sc.add(o, comp("RigidBody", body_type="Kinematic"))
    sc.add(o, comp("BoxCollider", size=[1.1, 0.8], offset=[ahead, round(-drop - 0.35, 3)]))
    look = sc.obj("Look", parent=o, p=[ahead, round(-drop - 0.3, 3), 0], components=[
        comp("SpriteRenderer", sprite=parts.emoji_sprite(out, f"{root}/{name}", [codepoint], 130), sorting_order=5)])
    burst = kit._particles(sc, "Bits", o, (0.7, 0.55, 0.3, 1), p=(ahead, -drop, 0))
    return sc.add(o, comp("SlidingObstacle", sr=ref(look["components"][0]), ps=ref(burst), Hit=hit))


def _segment(out, sc, templates, game, name, profile, obstacles, flag_pic, horse):
    seg = sc.obj(name, parent=templates)
    sc.add(seg, comp("RigidBody", body_type="Static"))
    pass_box = kit.pass_box()
    if horse:
        # The horse segments' colliders turn solid: the kit's pass detection uses this separate trigger.
        sc.obj("PassTrigger", parent=seg, components=[pass_box])
    else:
        pass_trigger = sc.add(seg, pass_box)
    sc.obj("Art", parent=seg, p=[0, (ART_TOP + ART_BOTTOM) / 2, 2], components=[
        comp("SpriteRenderer", sprite=_ground_picture(out, game, name, profile, SLIDES[game]["ground"]), sorting_order=0)])
    ground = sc.obj("Ground", parent=seg)
    ground["layer"] = "Ground"
    edge = sc.add(ground, comp("EdgeCollider", points=_points(profile)))
    k = _scale(game)
    lift = _horse_lift(k) if horse else round(0.75 * k, 3)
    # Toward the entry (the runner comes from +x): the letter shows soon after its segment does.
    spawn = sc.obj("SpawnPoint1", parent=seg, p=[SPAWN_X, round(profile(SPAWN_X) + lift, 3), 0])
    flag = sc.obj("Flag", parent=seg, p=[kit.FLAG_X, round(profile(kit.FLAG_X) + 0.9 * k, 3), 1],
                  s=[k, k, 1], active=False, components=[comp("SpriteRenderer", sprite=flag_pic, sorting_order=4)])
    focus = sc.obj("FocusPoint", parent=seg, p=[kit.focus_x(_lead(game)), -1.4, 0])
    fields = dict(spawnPoint1=ref(spawn), Obs=[ref(o) for o in obstacles], Flag=ref(flag), focusPoint=ref(focus))
    if horse:
        sc.add(seg, comp("SlidingPlatformControllerHaaHorse", **fields, _collider2D=ref(edge)))
    else:
        sc.add(seg, comp("SlidingPlatformController", **fields, _collider2D=ref(pass_trigger)))
    return seg


def _letter(out, sc, templates, game, host, k, form_sprite, voice, source, sounds):
    root, _, _ = _root(game)
    it = sc.obj(f"Letter_{parts.SIX_FORMS[k]}", parent=templates, s=[_scale(game), _scale(game), 1])
    it["layer"] = "Letter"
    sc.add(it, comp("RigidBody", body_type="Kinematic"))
    sc.add(it, comp("CircleCollider", radius=0.9, offset=[0, 0.35], is_trigger=True))
    frame_pic = parts.drawn(out, f"{root}/LetterFrame", {"v": 1},
                            lambda: parts.art.blob((150, 150), parts.art.rgba("#FFF6D8")))
    size = LETTER.get(game, LETTER["other"])
    k_frame = size["frame"] / 1.5
    k_letter = round(parts.form_fit(out, host, parts.SIX_FORMS[k], size["height"], size["box"]) / k_frame, 4)
    frame = sc.obj("Frame", parent=it, p=[0, 0.45, 0], s=[round(k_frame, 4), round(k_frame, 4), 1],
                   components=[comp("SpriteRenderer", sprite=frame_pic, sorting_order=5)])
    sc.obj("Letter", parent=frame, s=[k_letter, k_letter, 1],
           components=[comp("SpriteRenderer", sprite=form_sprite, sorting_order=6)])
    sparkle = kit._particles(sc, "Sparkle", it, (1, 0.9, 0.3, 1), p=(0, 0.45, 0), rate_over_time=90, start_speed=4)
    if game != "WateringSlide":
        return sc.add(it, comp("SlidingCollectableItem", frame=ref(frame["components"][0]), PlayPS=True, ps=ref(sparkle),
                               clip=voice, AS=ref(source), latter=host))
    # A sprout under the letter: the watered letter grows like a plant.
    sc.obj("Sprout", parent=it, p=[0, -0.3, 0], s=[0.6, 0.6, 1], components=[
        comp("SpriteRenderer", sprite=parts.emoji_sprite(out, f"{root}/Sprout", [0x1F331], 110), sorting_order=4)])
    splash = sc.add(it, comp("AudioSource", clip=sounds["splash"], play_on_awake=False))
    return sc.add(it, comp("YaaGame2SlidingCollectableItem", frame=ref(frame["components"][0]), ps=ref(sparkle),
                           clip=voice, AS=ref(source), latter=host, ASourceWhipCorn=ref(splash), pick=sounds["pick"],
                           FlyletterCollected=True))


def _runner(out, sc, templates, game, sounds):
    root, _, clips = _root(game)
    picture = parts.emoji_sprite(out, f"{root}/Runner", SLIDES[game]["runner"], 190)
    img = picture["asset"]
    run = [parts.pose(dy=0.06 * abs(((f % 6) - 3) / 3), rot=5 * (1 if f % 12 < 6 else -1)) for f in range(12)]
    run_clip = parts.pose_clip(out, f"{clips}/Run", img, [("Run", run)], size=(1.6, 1.6))
    spin = [parts.pose(rot=-360 * f / 12, sx=0.95) for f in range(12)]
    spin2 = [parts.pose(rot=-720 * f / 12, sx=0.95) for f in range(12)]
    tuck = [parts.pose(dy=0.2 * (1 - abs(f - 6) / 6), sx=1 - 0.15 * (1 - abs(f - 6) / 6), rot=-20 * (1 - abs(f - 6) / 6))
            for f in range(13)]
    roll_clip = parts.pose_clip(out, f"{clips}/Roll", img, [("Monkey run jump", spin), ("Swing flip", spin2),
                                                            ("Monkey double Jump", tuck)], size=(1.6, 1.6))
    ch, rb, (run_src, land_src, tap_src) = kit.runner_body(sc, templates, 0.5, [
        (sounds["run"], True, 0.25), (sounds["land"], False, None), (sounds["tap"], False, 0.5)])
    # The body keeps its size (the kit's ground test measures from it); the picture grows.
    k = _scale(game)
    art_root = sc.obj("Art", parent=ch, p=[0, round(0.25 * k, 3), 0], s=[k, k, 1])
    running = sc.obj("Running", parent=art_root)
    clip = sc.add(running, comp("VectorAnimationPlayer", timeline=run_clip, fps=15, sorting_order=8))
    if game == "HorseSlide":
        # The gallop's bob, on the clock: two hops a second.
        bob = {"keys": [[0, 0, 0, 0], [0.25, 1, 0, 0], [0.5, 0, 0, 0]], "pre": "loop", "post": "loop"}
        sc.add(running, comp("GiraffeWalkAnimator", speed=1, yOffset=0.12, walkCurve=bob))
    idle = sc.obj("Idle", parent=art_root, active=False, components=[comp("SpriteRenderer", sprite=picture, sorting_order=8)])
    rolling = sc.obj("Rolling", parent=art_root, active=False)
    roll = sc.add(rolling, comp("VectorAnimationPlayer", timeline=roll_clip, fps=24, wrap=0, sorting_order=8))
    rope_look = sc.obj("OnRope", parent=art_root, active=False,
                       components=[comp("SpriteRenderer", sprite=picture, sorting_order=8)])
    stars, dust, confetti = kit.character_effects(sc, ch, templates, stars_at=(0, 1.2 * k, 0),
                                                  dust_colour=(0.55, 0.4, 0.25, 0.8))
    fields = dict(characterAnim=ref(art_root), idleAnim=ref(idle), RunningAnim=ref(running), rollingAnim=ref(rolling),
                  clip=ref(clip), rollingClip=ref(roll), OnRope=ref(rope_look), ForwardVelocity=30 * k,
                  maxSpeed=SLIDES[game]["speed"],
                  rb=ref(rb), jumpForce=6 * k, jumpDuration=0.6, groundLayer=1 << GROUND_LAYER,
                  starsOverHeadReference=ref(stars), birdsSoundEffect=sounds["hit"], playerJumpSFX=sounds["jump"],
                  playerLandingSFX=sounds["land"], flagParticle=ref(confetti))
    if game == "MonkeySlide":
        player = sc.add(ch, comp("SlidingPlayerQafMonkey", **fields, NextJumpName="Monkey run jump", AD=ref(land_src)))
    else:
        kind = "SlidingCharacterWatering" if game == "WateringSlide" else "SlidingPlayer"
        player = sc.add(ch, comp(kind, **fields))
    sc.add(ch, comp("PaticleSoundGroundSwich", particleObject=ref(dust), ASRun=ref(run_src), LandingAS=ref(land_src),
                    SoundWheneClickAS=ref(tap_src)))
    return player


def _media(out, game):
    _, audio, _ = _root(game)
    return {
        "hit": parts.effect(out, f"{audio}/Hit", [196, 147], 0.08),
        "run": parts.effect(out, f"{audio}/Run", [220, 247, 220, 196], 0.12),
        "land": parts.effect(out, f"{audio}/Land", [330], 0.05),
        "jump": parts.effect(out, f"{audio}/Jump", [523, 784, 1047], 0.06),
        "tap": parts.effect(out, f"{audio}/Tap", [880], 0.04),
        "win": parts.effect(out, f"{audio}/Win", [523, 659, 784, 1047], 0.12),
        "wrong": parts.effect(out, f"{audio}/Wrong", [220, 185], 0.1),
        "pick": parts.effect(out, f"{audio}/Pick", [784, 1047, 1319], 0.06),
        "splash": parts.effect(out, f"{audio}/Splash", [1319, 1175, 1047, 880], 0.04),
        "music": parts.effect(out, f"{audio}/Music", [392, 440, 494, 440, 392, 330, 392, 294], 0.3),
    }


def prefab(out, game, row):
    host = row["letter"]
    slide = SLIDES[game]
    root_path, audio, _ = _root(game)
    forms, voices = parts.six_forms(out, host)
    sounds = _media(out, game)
    tutorial = parts.instruction(out, f"{audio}/Instruction_{host}",
                                 slide["instruction"].format(name=letters.BY_NAME[host]["arabic_name"]))
    flag_pic = parts.emoji_sprite(out, f"{root_path}/Flag", [0x1F3C1], 160)
    horse = game == "HorseSlide"

    sc = Scene(f"The {game} of {host}: tap to jump, collect the letter up to the flag.")
    root = sc.obj(game)
    course = sc.obj("Course", parent=root)
    k = _scale(game)
    cam, source, voice = kit.slide_camera(sc, root, tutorial, slide["sky"], ortho=5 * k, lead=_lead(game),
                                          clamp=slide.get("clamp", (0.5, 3)),
                                          x=kit.START[0] + 13.5 * _lead(game) + 2 * k, out=out)
    kit.tap_hint(sc, cam, parts.emoji_sprite(out, f"{root_path}/TapHint", [0x1F446], 130), -3.8 * k, -3.3 * k, scale=k)
    templates = sc.obj("Templates", parent=root, active=False)
    drop = round((_horse_lift(k) - 0.75 * k) / k, 3) if horse else 0.0
    obstacles = [_obstacle(out, sc, templates, game, name, cp, sounds["hit"], drop=drop,
                           ahead=HURDLE_AHEAD if horse and k == 0 else 0.0)
                 for k, (name, cp) in enumerate(slide["obstacles"])]
    # No obstacle on template 0, the first common segment: the first stocked segment (x -38, drawn
    # from templates 0 and 1) holds a letter more often than not. A horse segment always has them:
    # half its letters come with a hurdle, by its own rule.
    segments = [_segment(out, sc, templates, game, name, profile, obstacles if k or horse else [], flag_pic, horse)
                for k, (name, profile) in enumerate(PROFILES)]
    items = [_letter(out, sc, templates, game, host, k, forms[k], voices[k], source, sounds) for k in range(len(forms))]
    runner = _runner(out, sc, templates, game, sounds)
    goal = SLIDES[game].get("goal", LETTERS_TO_COLLECT)
    kit.game_manager(sc, cam, "SlidingGameManager", runner, course, items, segments, voice, host, goal,
                     source, sounds)
    near, far = (parts.emoji_sprite(out, f"{root_path}/Scenery{k}", [cp], 190 + 30 * k)
                 for k, cp in enumerate(slide["scenery"]))
    kit.scenery(sc, root, cam, [(-6, 0.8, near), (-14, 1.2, far)], (-8, 0.8, near), tint=(0.85, 0.92, 0.85, 1),
                scale=k)
    kit.music_and_sounds(sc, root, sounds, sounds["pick"], host)
    return sc


def build(out):
    for game in SLIDES:
        parts.write_prefabs(out, game, lambda row, g=game: prefab(out, g, row))
