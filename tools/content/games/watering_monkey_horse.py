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
ART_TOP, ART_BOTTOM = 3.2, -4.0
GROUND_LAYER = 8
LETTERS_TO_COLLECT = 8


def _gentle(x):
    return 0.35 * _bump(x)


PROFILES = [("Dip", _dip), ("Bump", _bump), ("Flat", _flat), ("Gentle", _gentle)]

# Per slide: the game folder, the ground's colours (top, bottom, edge), the sky, the runner's emoji,
# the obstacles (name, emoji), the scenery emoji and the instruction.
SLIDES = {
    "WateringSlide": {
        "ground": ("#8BD36A", "#6B4A2B", "#3F7F2A"), "sky": (0.74, 0.9, 0.98, 1),
        "runner": [0x1F9D1, 0x200D, 0x1F33E], "obstacles": [("Rock", 0x1FAA8), ("Snail", 0x1F40C), ("Pail", 0x1FAA3)],
        "scenery": (0x1F33B, 0x1F337),
        "instruction": "اُنْقُرْ لِلْقَفْزِ، وَاسْقِ حَرْفَ {name} لِيَكْبُرَ",
    },
    "MonkeySlide": {
        "ground": ("#9BD77E", "#4E9A3A", "#2F6B25"), "sky": (0.7, 0.9, 0.85, 1),
        "runner": [0x1F412], "obstacles": [("Log", 0x1FAB5), ("Rock", 0x1FAA8), ("Bush", 0x1F33F)],
        "scenery": (0x1F334, 0x1F333),
        "instruction": "اُنْقُرْ لِيَقْفِزَ الْقِرْدُ، وَاجْمَعْ حَرْفَ {name}",
    },
    "HorseSlide": {
        "ground": ("#C9E27A", "#B07A45", "#7A5230"), "sky": (0.78, 0.9, 0.98, 1),
        # The first obstacle comes with every letter (a log just past it), the others alone.
        "runner": [0x1F40E], "obstacles": [("Hurdle", 0x1FAB5), ("Rock", 0x1FAA8), ("Pail", 0x1FAA3)],
        "scenery": (0x1F33E, 0x1F333),
        "instruction": "اُنْقُرْ لِيَقْفِزَ الْحِصَانُ، وَاجْمَعْ حَرْفَ {name}",
    },
}
# The horse's spawn point stands this high: its letter hangs 1 below, where the horse passes.
HORSE_LIFT = 2.4
HURDLE_AHEAD = -2.6  # Obs[0] stands this far past the letter (toward the exit)
# The horse gallops a little faster than the other runners: half its segments hold a letter, by its
# own rule, so a run of bare segments is what keeps a child waiting; 9 units a second takes a segment
# in 2.1 s instead of 2.4.
HORSE_SPEED = 9
SPAWN_X = kit.SPAWN_X
# The letter on its frame: every form at the font size that makes the isolated letter `height`
# high, inside `box`, on a frame `frame` wide (units). A watered letter grows 3.5 times, so it
# starts smaller.
LETTER = {"WateringSlide": {"frame": 1.5, "height": 0.85, "box": (1.2, 1.45)},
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
    return parts.drawn(out, f"{root}/{name}", {"profile": name, "colours": list(colours), "ppu": PPU, "v": 1}, draw,
                       ppu=PPU)


def _obstacle(out, sc, templates, game, name, codepoint, hit, drop=0.0, ahead=0.0):
    """An obstacle standing on the ground below its origin (0.75 below plus `drop`), `ahead` along x."""
    root, _, _ = _root(game)
    o = sc.obj(name, parent=templates)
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
    lift = HORSE_LIFT if horse else 0.75
    # Toward the entry (the runner comes from +x): the letter shows soon after its segment does.
    spawn = sc.obj("SpawnPoint1", parent=seg, p=[SPAWN_X, round(profile(SPAWN_X) + lift, 3), 0])
    flag = sc.obj("Flag", parent=seg, p=[kit.FLAG_X, round(profile(kit.FLAG_X) + 0.9, 3), 1], active=False,
                  components=[comp("SpriteRenderer", sprite=flag_pic, sorting_order=4)])
    focus = sc.obj("FocusPoint", parent=seg, p=[kit.focus_x(), -1.4, 0])
    fields = dict(spawnPoint1=ref(spawn), Obs=[ref(o) for o in obstacles], Flag=ref(flag), focusPoint=ref(focus))
    if horse:
        sc.add(seg, comp("SlidingPlatformControllerHaaHorse", **fields, _collider2D=ref(edge)))
    else:
        sc.add(seg, comp("SlidingPlatformController", **fields, _collider2D=ref(pass_trigger)))
    return seg


def _letter(out, sc, templates, game, host, k, form_sprite, voice, source, sounds):
    root, _, _ = _root(game)
    it = sc.obj(f"Letter_{parts.SIX_FORMS[k]}", parent=templates)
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
    art_root = sc.obj("Art", parent=ch, p=[0, 0.25, 0])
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
    stars, dust, confetti = kit.character_effects(sc, ch, templates, dust_colour=(0.55, 0.4, 0.25, 0.8))
    fields = dict(characterAnim=ref(art_root), idleAnim=ref(idle), RunningAnim=ref(running), rollingAnim=ref(rolling),
                  clip=ref(clip), rollingClip=ref(roll), OnRope=ref(rope_look), ForwardVelocity=30, maxSpeed=HORSE_SPEED if game == "HorseSlide" else 8,
                  rb=ref(rb), jumpForce=6, jumpDuration=0.6, groundLayer=1 << GROUND_LAYER,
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
    cam, source, voice = kit.slide_camera(sc, root, tutorial, slide["sky"], out=out)
    kit.tap_hint(sc, cam, parts.emoji_sprite(out, f"{root_path}/TapHint", [0x1F446], 130), -3.8, -3.3)
    templates = sc.obj("Templates", parent=root, active=False)
    drop = HORSE_LIFT - 0.75 if horse else 0.0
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
    kit.game_manager(sc, cam, "SlidingGameManager", runner, course, items, segments, voice, host, LETTERS_TO_COLLECT,
                     source, sounds)
    near, far = (parts.emoji_sprite(out, f"{root_path}/Scenery{k}", [cp], 190 + 30 * k)
                 for k, cp in enumerate(slide["scenery"]))
    kit.scenery(sc, root, cam, [(-6, 0.8, near), (-14, 1.2, far)], (-8, 0.8, near), tint=(0.85, 0.92, 0.85, 1))
    kit.music_and_sounds(sc, root, sounds, sounds["pick"], host)
    return sc


def build(out):
    for game in SLIDES:
        parts.write_prefabs(out, game, lambda row, g=game: prefab(out, g, row))
