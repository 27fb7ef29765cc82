"""The camel slide (Prefabs/Minigames/CamelSlide/<letter>): a camel slides left down an endless chain
of sand dunes, jumps when the child taps, and drinks up the letter bubbles the dunes carry; cacti
knock it back and pits drop it to the bottom, from where it is put back on the dunes. At the goal it
runs on to the flag and sits down.

The manager on "Main Camera" lays the dune segments (the templates under the inactive "Templates")
at run time: 0 to 3 open the run, 5 is the second segment, 3 and 4 hold a pit. The letter layout of
the kit sample (segment width, profiles, particles) is shared with tools/content/kits/sliding.py.
"""
from ..builder import Scene, comp, ref
from ..kits import sliding as kit
from ..kits.sliding import (ART_TOP, GROUND_BOTTOM, PPU, SEG_W, _bump, _dip, _flat, _particles, _points,
                             character_effects)
from . import parts

NAME = "camel_slide"
GAME = "CamelSlide"
ROOT = "Sprites/Minigames/CamelSlide"
AUDIO = "Audio/Minigames/CamelSlide"
CLIP = "Animations/Minigames/CamelSlide"
GROUND_LAYER = 8
PIT_DEPTH = -3.6
# name: (profile, pit half width (0: no pit), carries a cactus)
SEGMENTS = [("DuneDip", _dip, 0, True), ("DuneBump", _bump, 0, True), ("DuneFlat", _flat, 0, False),
            ("DunePitSmall", _flat, 1.3, False), ("DunePit", _flat, 1.7, False), ("DuneStart", _flat, 0, False)]
SAND_TOP, SAND_BOTTOM, SAND_EDGE = "#F4D58D", "#D9A45B", "#9C6B2F"
INSTRUCTION = "اُنْقُرْ لِيَقْفِزَ الجَمَلُ، وَاجْمَعْ حَرْفَ الجِيمِ"
LETTERS_TO_COLLECT = 8


# ---- pictures ----

def _dune_picture(out, name, profile, pit):
    def draw():
        img, d, w, h = kit.ground_image(profile, ART_TOP, GROUND_BOTTOM, SAND_TOP, SAND_BOTTOM, SAND_EDGE, 7, PPU)
        for k in range(5):  # ripples in the sand so the ground reads as moving
            x = (k + 0.5) * w / 5
            y = (ART_TOP - profile(SEG_W / 2 - x / PPU)) * PPU + 45 + 25 * (k % 2)
            d.arc((x - 60, y - 10, x + 60, y + 10), 200, 340, fill=parts.art.rgba("#C98F45"), width=4)
        if pit:
            cx = w / 2
            left, right = cx - pit * PPU, cx + pit * PPU
            d.rectangle((left, ART_TOP * PPU - 6, right, h), fill=(0, 0, 0, 0))
            d.rectangle((left, (ART_TOP - PIT_DEPTH - 0.2) * PPU, right, h), fill=parts.art.rgba("#7A4E22"))
            d.line((left, ART_TOP * PPU, left, h), fill=parts.art.rgba(SAND_EDGE), width=7)
            d.line((right, ART_TOP * PPU, right, h), fill=parts.art.rgba(SAND_EDGE), width=7)
        return img
    return parts.drawn(out, f"{ROOT}/{name}", {"profile": name, "pit": pit, "ppu": PPU, "v": 1}, draw, ppu=PPU)


def _desert(out):
    def draw():
        Image, ImageDraw, _, _ = parts.art._pil()
        w, h = parts.WIDE_BACKDROP  # behind the whole view at 21:9
        img = parts.art.gradient((w, h), parts.art.rgba("#7EC8F2"), parts.art.rgba("#FFF1D0"))
        d = ImageDraw.Draw(img)
        d.ellipse((w - 350, 40, w - 250, 140), fill=parts.art.rgba("#FFD54A"))
        for i, (colour, top) in enumerate((("#F2D49B", 300), ("#E8BE76", 360))):
            pts = [(x, top + 30 * ((x / 160 + i) % 2 - 0.5) ** 2 * 4) for x in range(0, w + 1, 20)]
            d.polygon(pts + [(w, h), (0, h)], fill=parts.art.rgba(colour))
        return img
    return parts.drawn(out, f"{ROOT}/Desert", {"scenery": "desert", "v": 2}, draw, ppu=54)


def _disc(out, name, colour, px=160, alpha=255, outline="#1E6FA8"):
    def draw():
        Image, ImageDraw, _, _ = parts.art._pil()
        img = Image.new("RGBA", (px, px), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.ellipse((4, 4, px - 4, px - 4), fill=parts.art.rgba(colour, alpha),
                  outline=parts.art.rgba(outline, alpha) if outline else None, width=8)
        if outline:
            d.ellipse((px * 0.22, px * 0.14, px * 0.45, px * 0.3), fill=(255, 255, 255, 170))
        return img
    return parts.drawn(out, f"{ROOT}/{name}", {"disc": colour, "px": px, "alpha": alpha, "outline": outline, "v": 1},
                       draw)


# ---- the scene pieces ----

def _static_zone(sc, name, parent, p, size, *extra, offset=(0, 0)):
    o = sc.obj(name, parent=parent, p=list(p))
    sc.add(o, comp("RigidBody", body_type="Kinematic"))
    sc.add(o, comp("BoxCollider", size=list(size), offset=list(offset), is_trigger=True))
    for c in extra:
        sc.add(o, c)
    return o


def _segment(out, sc, templates, segment, cactus, flag_picture, thud):
    name, profile, pit, carries = segment
    seg = sc.obj(name, parent=templates)
    sc.add(seg, comp("RigidBody", body_type="Static"))
    pass_trigger = sc.add(seg, kit.pass_box())
    sc.obj("Art", parent=seg, p=[0, (ART_TOP + GROUND_BOTTOM) / 2, 2],
           components=[comp("SpriteRenderer", sprite=_dune_picture(out, name, profile, pit), sorting_order=0)])
    points = _points(profile)
    if pit:
        edges = [[q for q in points if q[0] >= pit] + [[pit, PIT_DEPTH]],
                 [[-pit, PIT_DEPTH]] + [q for q in points if q[0] <= -pit],
                 [[pit + 0.5, PIT_DEPTH], [-pit - 0.5, PIT_DEPTH]]]
    else:
        edges = [points]
    for k, e in enumerate(edges):
        ground = sc.obj("Ground" if k == 0 else f"Ground{k + 1}", parent=seg,
                        components=[comp("EdgeCollider", points=e)])
        ground["layer"] = "Ground"
    # Toward the entry (the camel comes from +x), before any pit, so the letter shows soon; clear of
    # the flag's zone at FLAG_X, which stops the camel at any contact, a letter bubble's too.
    spawn_x = 3.5
    spawn = sc.obj("SpawnPoint1", parent=seg, p=[spawn_x, round(profile(spawn_x) + 0.75, 3), 0])
    if pit:
        entry = _static_zone(sc, "PitEntry", seg, (0, -1.0, 0), (2 * pit, 0.8))
        # The respawn point is the entry's first child: on the dune just past the pit.
        sc.obj("RespawnPoint", parent=entry, p=[-pit - 3.0, 3.0, 0])
        entry_c = sc.add(entry, comp("FallingSpawnCamelGeem"))
        _static_zone(sc, "PitBottom", seg, (0, PIT_DEPTH + 0.4, 0), (2 * pit, 0.6),
                     comp("AudioSource", clip=thud, play_on_awake=False),
                     comp("GeemGame2HitGroundFalling", fallingSpawnCamelGeem=ref(entry_c)))
    # The camel is stopped by the flag (the segment lets it through): the flag stands just past the
    # entry, and the finish focus frames both (the camera's goal offset is -0.6).
    # Its trigger starts above the sand: any contact stops the run, the ground's too.
    flag = _static_zone(sc, "Flag", seg, (kit.FLAG_X, round(profile(kit.FLAG_X) + 1.2, 3), 1), (1.0, 2.6),
                        comp("SpriteRenderer", sprite=flag_picture, sorting_order=4), comp("PlatformarFlag"),
                        offset=(0, 0.3))
    flag["active"] = False
    focus = sc.obj("FocusPoint", parent=seg, p=[kit.focus_x(-0.6), -1.4, 0])
    sc.add(seg, comp("SlidingPlatformController", spawnPoint1=ref(spawn), Obs=[ref(cactus)] if carries else [],
                     Flag=ref(flag), focusPoint=ref(focus), _collider2D=ref(pass_trigger), stopPlayerException=True))
    return seg


BUBBLE = 1.9               # the letter bubble's width in units (its picture is 1.6)
LETTER_HEIGHT = 0.95       # every form at the font size that makes the isolated letter this high
LETTER_BOX = (1.45, 1.6)   # and no form wider or higher than this


def _pickup(out, sc, templates, name, letter, form, form_sprite, voice, bubble, source, drink):
    it = sc.obj(name, parent=templates)
    it["layer"] = "Letter"
    sc.add(it, comp("RigidBody", body_type="Kinematic"))
    sc.add(it, comp("CircleCollider", radius=0.95, offset=[0, 0.6], is_trigger=True))
    sip = sc.add(it, comp("AudioSource", clip=drink, play_on_awake=False))
    b = BUBBLE / 1.6
    frame = sc.obj("Bubble", parent=it, p=[0, 0.7, 0], s=[b, b, 1],
                   components=[comp("SpriteRenderer", sprite=bubble, sorting_order=4)])
    k = round(parts.form_fit(out, letter, form, LETTER_HEIGHT, LETTER_BOX) / b, 4)
    sc.obj("Letter", parent=frame, s=[k, k, 1], components=[comp("SpriteRenderer", sprite=form_sprite, sorting_order=5)])
    return sc.add(it, comp("SlidingCollectableItemGeemGame2", frame=ref(frame["components"][0]), clip=voice, AS=ref(source),
                           ASDrink=ref(sip), latter="geem"))


def _cactus(out, sc, templates, hit):
    o = sc.obj("Cactus", parent=templates)
    o["layer"] = "Obstacle"
    sc.add(o, comp("RigidBody", body_type="Kinematic"))
    sc.add(o, comp("BoxCollider", size=[0.9, 1.1], offset=[0, -0.2]))
    look = sc.obj("Plant", parent=o, p=[0, -0.15, 0], components=[
        comp("SpriteRenderer", sprite=parts.emoji_sprite(out, f"{ROOT}/Cactus", [0x1F335], 130), sorting_order=5)])
    burst = _particles(sc, "Sand", o, (0.85, 0.65, 0.35, 1))
    return sc.add(o, comp("SlidingObstacle", sr=ref(look["components"][0]), ps=ref(burst), Hit=hit))


def _camel_clips(out, picture):
    img = picture["asset"]
    run = [parts.pose(dy=0.06 * abs(((f % 6) - 3) / 3), rot=4 * (1 if f % 12 < 6 else -1)) for f in range(12)]
    parts.pose_clip(out, f"{CLIP}/Run", img, [("Run", run)], size=(2, 2))
    roll = [parts.pose(rot=-360 * f / 12, sx=0.9) for f in range(12)]
    parts.pose_clip(out, f"{CLIP}/Jump", img, [("Jump", roll)], size=(2, 2))
    sit = [parts.pose(dy=-0.05 * k, sx=1 + 0.03 * k, sy=1 - 0.08 * k) for k in range(6)]
    parts.pose_clip(out, f"{CLIP}/Camel", img, [("Stand", parts.bob(12)), ("Sit", sit)], size=(2, 2))
    return {k: parts.asset(f"{CLIP}/{k}") for k in ("Run", "Jump", "Camel")}


def _camel(out, sc, templates, sounds):
    picture = parts.emoji_sprite(out, f"{ROOT}/Camel", [0x1F42A], 200)
    shadow = _disc(out, "Shadow", "#000000", 120, alpha=70, outline=None)
    clips = _camel_clips(out, picture)
    parts.pose_clip(out, f"{CLIP}/Shadow", shadow["asset"], [("Shadow", [parts.pose(sx=1.2, sy=0.3)])], size=(1, 1))
    ch, rb, (run_src, fall_src, land_src, tap_src) = kit.runner_body(sc, templates, 0.55, [
        (sounds["run"], True, 0.3), (sounds["fall"], True, 0.6), (sounds["land"], False, None), (sounds["tap"], False, 0.5)])
    art_root = sc.obj("Art", parent=ch, p=[0, 0.45, 0])
    running = sc.obj("Running", parent=art_root)
    run_clip = sc.add(running, comp("VectorAnimationPlayer", timeline=clips["Run"], fps=15, sorting_order=8))
    idle = sc.obj("Idle", parent=art_root, active=False)
    # The first clip below the idle art is the shadow; the second, the camel that sits down.
    rig = sc.obj("Rig", parent=idle, p=[0, -0.75, 0])
    sc.add(rig, comp("VectorAnimationPlayer", timeline=parts.asset(f"{CLIP}/Shadow"), sorting_order=7))
    standing = sc.obj("Camel", parent=rig, p=[0, 0.75, 0])
    sc.add(standing, comp("VectorAnimationPlayer", timeline=clips["Camel"], fps=12, wrap=0, sorting_order=8))
    rolling = sc.obj("Rolling", parent=art_root, active=False)
    roll_clip = sc.add(rolling, comp("VectorAnimationPlayer", timeline=clips["Jump"], fps=24, sorting_order=8))
    rope = sc.obj("OnRope", parent=art_root, active=False,
                  components=[comp("SpriteRenderer", sprite=picture, sorting_order=8)])
    stars, dust, confetti = character_effects(sc, ch, templates, stars_at=(0, 1.4, 0), dust_at=(0.4, -0.45, 0),
                                              dust_size=0.2, dust_colour=(0.93, 0.8, 0.55, 0.9))
    player = sc.add(ch, comp("GeemCamelSlidingPlayer", characterAnim=ref(art_root), idleAnim=ref(idle),
                             RunningAnim=ref(running), rollingAnim=ref(rolling), clip=ref(run_clip),
                             rollingClip=ref(roll_clip), OnRope=ref(rope), ForwardVelocity=30, maxSpeed=8, rb=ref(rb),
                             jumpForce=6, jumpDuration=0.6, groundLayer=1 << GROUND_LAYER,
                             starsOverHeadReference=ref(stars), birdsSoundEffect=sounds["hit"],
                             playerJumpSFX=sounds["jump"], flagParticle=ref(confetti)))
    sc.add(ch, comp("PaticleSoundGroundSwich", particleObject=ref(dust), Run=sounds["run"], Landing=sounds["land"],
                    camelFalling=sounds["fall"], ASRun=ref(run_src), AS2=ref(fall_src), LandingAS=ref(land_src),
                    SoundWheneClickAS=ref(tap_src)))
    return player


def _scenery(out, sc, root, camera):
    palm = parts.emoji_sprite(out, f"{ROOT}/Palm", [0x1F334], 170)
    pyramid = parts.emoji_sprite(out, f"{ROOT}/PalmTall", [0x1F334], 230)
    kit.scenery(sc, root, camera, [(-6, 0.4, palm), (-14, 0.9, pyramid)], (-8, 0.4, palm))


def prefab(out, row):
    host = row["letter"]
    forms, voices = parts.six_forms(out, host)
    sounds = {
        "run": parts.effect(out, f"{AUDIO}/Run", [196, 220, 196, 175], 0.18),
        "land": parts.effect(out, f"{AUDIO}/Land", [262, 196], 0.05),
        "jump": parts.effect(out, f"{AUDIO}/Jump", [392, 523, 659], 0.06),
        "hit": parts.effect(out, f"{AUDIO}/Hit", [147, 110], 0.09),
        "drink": parts.effect(out, f"{AUDIO}/Drink", [523, 784, 1047], 0.05),
        "fall": parts.effect(out, f"{AUDIO}/Falling", [659, 587, 523, 466, 415, 370], 0.09),
        "thud": parts.effect(out, f"{AUDIO}/Thud", [98, 82], 0.08),
        "tap": parts.effect(out, f"{AUDIO}/Tap", [880], 0.04),
        "win": parts.effect(out, f"{AUDIO}/Win", [523, 659, 784, 1047], 0.12),
        "wrong": parts.effect(out, f"{AUDIO}/Wrong", [220, 185], 0.1),
        "music": parts.effect(out, f"{AUDIO}/Music", [440, 523, 587, 523, 440, 392, 440, 330], 0.3),
    }
    tutorial = parts.instruction(out, f"{AUDIO}/Instruction_{host}", INSTRUCTION)
    bubble = _disc(out, "Bubble", "#E6F6FF")
    flag_picture = parts.emoji_sprite(out, f"{ROOT}/Flag", [0x1F3C1], 170)

    sc = Scene(f"The camel slide of {host}: tap to jump, collect the letter's bubbles, sit at the flag.")
    root = sc.obj(GAME)
    course = sc.obj("Course", parent=root)
    cam, source, voice = kit.slide_camera(sc, root, tutorial, [0.75, 0.9, 0.98, 1])
    sc.add(cam, comp("CameraShake"))
    sc.obj("Desert", parent=cam, p=[0, 0, 30], s=[1.02, 1.02, 1],
           components=[comp("SpriteRenderer", sprite=_desert(out), sorting_order=-30)])
    kit.tap_hint(sc, cam, parts.emoji_sprite(out, f"{ROOT}/TapHint", [0x1F446], 130), 5.6, -3.3)

    templates = sc.obj("Templates", parent=root, active=False)
    hit = sounds["hit"]
    cactus = _cactus(out, sc, templates, hit)
    segments = [_segment(out, sc, templates, segment, cactus, flag_picture, sounds["thud"]) for segment in SEGMENTS]
    items = [_pickup(out, sc, templates, f"Letter_{f}", host, f, forms[k], voices[k], bubble, source, sounds["drink"])
             for k, f in enumerate(parts.SIX_FORMS)]
    camel = _camel(out, sc, templates, sounds)
    kit.game_manager(sc, cam, "GeemGame2SlidingGameManager", camel, course, items, segments, voice, host,
                     LETTERS_TO_COLLECT, source, sounds)
    _scenery(out, sc, root, cam)
    kit.music_and_sounds(sc, root, sounds, sounds["drink"], host)
    return sc


def build(out):
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row))
