"""The sliding kit's sample "Kit_Sliding": a penguin slides down an endless chain of snowy slope
segments, collects eight letters and stops at the flag. Segments, letters, the log and the penguin
are templates under the inactive "Templates"; the manager on "MainCamera" lays them at run time."""
import math

from .. import alphabet, art
from ..builder import call, comp, rect, ref
from . import sample

NAME = "kit_sliding"

SCENE = "Kit_Sliding"
LETTER = "ba"
WRONG = ("geem", "dal")
ART = "Sprites/Kits/Sliding/"
ANIM = "Animations/Kits/Sliding/"
SEG_W = 19.0
PPU = 50  # slope pictures: 19 units are 950 pixels
GROUND_BOTTOM = -4.0
SLOPE_BOTTOM = -7.5  # the kit's slope pictures: low enough for a zoomed-out slide's view (bottom at about -7)
ART_TOP = 3.2  # the slope pictures reach this high: room for the roller's arch
ROLL_TIME = 1.4


# ---- the slope profiles (local x from the entry at +9.5 to the exit at -9.5) ----

def _dip(x):
    return -0.7 * math.sin(math.pi * (SEG_W / 2 - x) / SEG_W)


def _bump(x):
    return 0.6 * math.sin(math.pi * (SEG_W / 2 - x) / SEG_W)


def _flat(_x):
    return 0.0


LOGGED = ("SlopeB", "SlopeSpecial")
PROFILES = {"SlopeA": _dip, "SlopeB": _bump, "SlopeMiddle": _flat, "SlopeSpecial": _flat}
SNOW = {"SlopeA": ("#FFFFFF", "#BFD9F2"), "SlopeB": ("#F7FBFF", "#B4D0EE"),
        "SlopeMiddle": ("#FFFFFF", "#C8E0F5"), "SlopeSpecial": ("#FDFEFF", "#B9D6F0")}


def _points(profile, n=24):
    return [[round(SEG_W / 2 - SEG_W * i / n, 3), round(profile(SEG_W / 2 - SEG_W * i / n), 3)] for i in range(n + 1)]


def _slope_picture(out, name):
    if ART + name + ".sprite.json" in out.files:  # made once per run, whichever scene asks first
        return {"asset": ART + name}
    profile = PROFILES[name]
    top_c, bottom_c = SNOW[name]

    def draw():
        img, d, w, _ = ground_image(profile, ART_TOP, SLOPE_BOTTOM, top_c, bottom_c, "#8FB8E0", 5)
        # A few soft snow drifts so the ground reads as moving.
        for k in range(4):
            x = (k + 0.5) * w / 4
            y = (ART_TOP - profile(SEG_W / 2 - x / PPU)) * PPU + 40
            d.ellipse((x - 70, y, x + 70, y + 26), fill=art.rgba("#DDEBF8"))
        if name == "SlopeSpecial":
            # The roller's ice tunnel: an arch over the track.
            cx, base = int((SEG_W / 2 - 1.0) * PPU), ART_TOP * PPU
            d.rounded_rectangle((cx - 70, base - 130, cx + 70, base + 8), 60, fill=art.rgba("#7FB3E6"))
            d.rounded_rectangle((cx - 45, base - 105, cx + 45, base + 8), 40, fill=art.rgba("#2E5E8C"))
        return img
    return art.picture(out, ART + name, "drawn", {"profile": name, "ppu": PPU, "top": ART_TOP, "bottom": SLOPE_BOTTOM, "v": 3}, draw, ppu=PPU)


def ground_image(profile, top, bottom, top_colour, bottom_colour, edge_colour, edge_width, ppu=PPU):
    """A segment's ground picture, SEG_W wide from `top` down to `bottom` (units): a gradient under
    the profile's line, transparent above it, with the line drawn. Returns (image, its draw, width
    and height in pixels); callers add their texture with the draw."""
    Image, ImageDraw, _, _ = art._pil()
    w, h = int(SEG_W * ppu), int((top - bottom) * ppu)
    img = art.gradient((w, h), art.rgba(top_colour), art.rgba(bottom_colour))
    mask = Image.new("L", (w, h), 0)
    pts = [(px, (top - profile(SEG_W / 2 - px / ppu)) * ppu) for px in range(0, w + 1, 10)]
    ImageDraw.Draw(mask).polygon(pts + [(w, h), (0, h)], fill=255)
    img.putalpha(mask)
    d = ImageDraw.Draw(img)
    d.line(pts, fill=art.rgba(edge_colour), width=edge_width)
    return img, d, w, h


def _emoji(out, name, codepoint, px):
    return sample.picture(out, ART + name, f"emoji U+{codepoint:X}", {"cp": codepoint, "px": px},
                          lambda: art.emoji([codepoint], px))


def _glow(out):
    return sample.picture(out, ART + "LetterGlow", "drawn", {"v": 1}, lambda: art.blob((170, 170), art.rgba("#FFE27A")))


def _hills(out):
    def draw():
        Image, ImageDraw, _, _ = art._pil()
        w, h = 1000, 300
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.ellipse((-200, 80, 560, 520), fill=art.rgba("#9CC7A4"))
        d.ellipse((380, 40, 1200, 560), fill=art.rgba("#86B894"))
        d.ellipse((560, 30, 700, 110), fill=art.rgba("#FFFFFF"))
        return img
    return art.picture(out, ART + "Hills", "drawn", {"v": 1}, draw, ppu=50)


# ---- clips ----

def _timelines(out, penguin):
    """The run (a waddle) and the roll ("Monkey run jump" one turn, "Swing flip" two) of the penguin."""
    if ANIM + "Run.vector.json" in out.files:
        return
    img = penguin["asset"]
    run = [[{"image": img, "position": [0, 0.05 * abs(math.sin(math.pi * f / 6))], "rotation": 8 * math.sin(2 * math.pi * f / 12),
             "scale": [1, 1], "alpha": 1}] for f in range(12)]
    out.json(ANIM + "Run.vector.json", {"frame_count": 12, "size": [1.4, 1.4], "frames": run})
    roll = [[{"image": img, "position": [0, 0], "rotation": -360 * f / 12, "scale": [0.9, 0.9], "alpha": 1}]
            for f in range(12)]
    roll += [[{"image": img, "position": [0, 0], "rotation": -720 * f / 12, "scale": [0.9, 0.9], "alpha": 1}]
             for f in range(12)]
    out.json(ANIM + "Roll.vector.json", {"frame_count": 24, "size": [1.4, 1.4], "frames": roll,
                                        "sequences": [{"name": "Monkey run jump", "first": 1, "last": 12},
                                                      {"name": "Swing flip", "first": 13, "last": 24}]})


def _keys(pairs):
    keys = []
    for i, (t, v) in enumerate(pairs):
        if i + 1 < len(pairs):
            s = (pairs[i + 1][1] - v) / (pairs[i + 1][0] - t)
        else:
            s = (v - pairs[i - 1][1]) / (t - pairs[i - 1][0])
        keys.append([round(t, 4), round(v, 4), round(s, 4), round(s, 4)])
    return {"keys": keys}


def _roll_clip(out):
    """The penguin through the ice loop: in at the tunnel, once round a loop, out at EndPoint; the
    clip's end shows the real penguin again."""
    if ANIM + "RollerLoop.anim.json" in out.files:
        return {"asset": ANIM + "RollerLoop"}
    n = 16
    xs, ys, rs = [], [], []
    for i in range(n + 1):
        t = ROLL_TIME * i / n
        a = 2 * math.pi * i / n
        xs.append((t, -4.0 * i / n - 1.6 * math.sin(a)))
        ys.append((t, 1.6 - 1.6 * math.cos(a)))
        rs.append((t, -720.0 * i / n))
    out.json(ANIM + "RollerLoop.anim.json", {
        "length": ROLL_TIME, "loop": False,
        "curves": [{"path": "Ball", "property": "position.x", "curve": _keys(xs)},
                   {"path": "Ball", "property": "position.y", "curve": _keys(ys)},
                   {"path": "Ball", "property": "rotation.z", "curve": _keys(rs)}],
        "events": [{"time": ROLL_TIME, "method": "ShowCharacter"}]})
    return {"asset": ANIM + "RollerLoop"}


# ---- the scene pieces ----

def sized(scale):
    """An object's scale for a piece `scale` times its own size (none at 1)."""
    return None if scale == 1 else [scale, scale, 1]


def times(v, scale):
    """A length for a piece `scale` times its own size (as it stands at 1)."""
    return v if scale == 1 else round(v * scale, 3)


def _particles(sc, name, parent, colour, p=(0, 0, 0), **extra):
    fields = dict(looping=False, duration=0.3, start_lifetime=0.7, start_speed=3, start_size=0.25, rate_over_time=60,
                  start_color=list(colour), sorting_order=30, play_on_awake=False)
    fields.update(extra)
    o = sc.obj(name, parent=parent, p=list(p))
    return sc.add(o, comp("ParticleSystem", **fields))


def _segment(out, s, templates, name, log, special, scale=1.0, lead=None, spawn_x=None):
    """A kit slope segment; `scale` sizes what stands on it (the letter's and the log's height above
    the ground, the flag, the roller's ball) for a slide whose camera is zoomed out by as much, and
    `spawn_x` moves its letter or log (SPAWN_X by default; the roller's segment keeps its own)."""
    sc = s.sc
    profile = PROFILES[name]
    seg = sc.obj(name, parent=templates)
    sc.add(seg, comp("RigidBody", body_type="Static"))
    # The pass trigger at the entry; it turns solid once the run is over.
    pass_trigger = sc.add(seg, pass_box())
    picture = _slope_picture(out, name)
    sc.obj("Art", parent=seg, p=[0, (ART_TOP + SLOPE_BOTTOM) / 2, 2],
           components=[comp("SpriteRenderer", sprite=picture, sorting_order=0)])
    ground = sc.obj("Ground", parent=seg, components=[comp("EdgeCollider", points=_points(profile))])
    ground["layer"] = "Ground"
    # Toward the entry (the runner comes from +x): the letter shows sooner after the segment does.
    spawn_x = -7.0 if special else (SPAWN_X if spawn_x is None else spawn_x)
    spawn = sc.obj("SpawnPoint1", parent=seg, p=[spawn_x, round(profile(spawn_x) + 0.75 * scale, 3), 0])
    # The penguin stops at the segment's exit: the flag stands just past it, centred by the finish focus.
    flag = sc.obj("Flag", parent=seg, p=[FLAG_X, round(profile(FLAG_X) + 0.9 * scale, 3), 1], s=sized(scale),
                  active=False,
                  components=[comp("SpriteRenderer", sprite=_emoji(out, "Flag", 0x1F3C1, 160), sorting_order=4)])
    focus = sc.obj("FocusPoint", parent=seg, p=[focus_x(lead), -1.4, 0])
    if special:
        _roller(out, s, seg, scale)
    # No log on the first common segment: the first stocked segment holds a letter more often than
    # not, and one common segment in six a log.
    sc.add(seg, comp("SlidingPlatformController", spawnPoint1=ref(spawn), Obs=[ref(log)] if name in LOGGED else [],
                     Flag=ref(flag), focusPoint=ref(focus), _collider2D=ref(pass_trigger)))
    return seg


def _roller(out, s, seg, scale=1.0):
    sc = s.sc
    # The camera slides ahead to the tunnel as the penguin comes near, and back when it is out.
    zone = sc.obj("FocusZone", parent=seg, p=[8, 2, 0])
    sc.add(zone, comp("RigidBody", body_type="Kinematic"))
    sc.add(zone, comp("BoxCollider", size=[0.5, 8], is_trigger=True))
    zf = sc.obj("ZoneFocus", parent=zone, p=[4, -3.4, 0])
    ze = sc.obj("ZoneEnd", parent=zone, p=[-2, 0, 0])
    sc.add(zone, comp("CameraFocusObject", focusPoint=ref(zf), endPoint=ref(ze), offseX_OnEnd=2))
    roller = sc.obj("Roller", parent=seg, p=[SEG_W / 2 - 1.0, 1, 0])
    sc.add(roller, comp("RigidBody", body_type="Kinematic"))
    sc.add(roller, comp("BoxCollider", size=[0.6, 4], is_trigger=True))
    sc.add(roller, comp("AudioSource", clip=sample.effect(out, "Audio/Kits/Chime"), play_on_awake=False))
    # Where the loop's ball comes out (its clip travels 4 units, as many times `scale` as the ball).
    end = sc.obj("EndPoint", parent=seg, p=[SEG_W / 2 - 1.0 - 4.0 * scale, 1.0, 0])
    fake = sc.obj("RollerLoop", parent=roller, p=[0, -0.5, -1], s=sized(scale), active=False)
    sc.obj("Ball", parent=fake, components=[comp("SpriteRenderer", sprite=_emoji(out, "Penguin", 0x1F427, 150),
                                                 sorting_order=6)])
    sc.add(fake, comp("ClipAnimation", clips=[_roll_clip(out)], play_automatically=True))
    manager = sc.add(roller, comp("SlidingRollerManager", fakeAnim=ref(fake), EndPoint=ref(end)))
    sc.add(fake, comp("SlidingCharacterDisable", mngr=ref(manager)))


def _item(out, s, templates, name, letter, source):
    sc = s.sc
    it = sc.obj(name, parent=templates)
    it["layer"] = "Letter"
    sc.add(it, comp("RigidBody", body_type="Kinematic"))
    # Reached rolling by and at the top of a jump alike.
    sc.add(it, comp("CircleCollider", radius=0.9, offset=[0, 0.35], is_trigger=True))
    frame = sc.obj("Letter", parent=it, p=[0, 0.45, 0], s=[0.6, 0.6, 1],
                   components=[comp("SpriteRenderer", sprite={"asset": alphabet.sprite(letter)}, sorting_order=5)])
    # The glow goes with the letter when it is taken.
    sc.obj("Glow", parent=frame, s=[1.8, 1.8, 1], components=[comp("SpriteRenderer", sprite=_glow(out), sorting_order=4)])
    sparkle = _particles(sc, "Sparkle", it, (1, 0.9, 0.3, 1), p=(0, 0.45, 0), rate_over_time=90, start_speed=4)
    return sc.add(it, comp("SlidingCollectableItem", frame=ref(frame["components"][0]), PlayPS=True, ps=ref(sparkle),
                           clip=sample.effect(out, "Audio/Kits/Correct"), AS=ref(source), latter=letter))


def _log(out, s, templates, source, scale=1.0):
    sc = s.sc
    o = sc.obj("Log", parent=templates, s=sized(scale))
    o["layer"] = "Obstacle"
    sc.add(o, comp("RigidBody", body_type="Kinematic"))
    # The spawn point is 0.75 above the ground: the log stands on the ground below it.
    sc.add(o, comp("BoxCollider", size=[1.3, 0.8], offset=[0, -0.35]))
    look = sc.obj("Wood", parent=o, p=[0, -0.3, 0], components=[comp("SpriteRenderer", sprite=_emoji(out, "Log", 0x1FAB5, 140),
                                                     sorting_order=5)])
    hit = _particles(sc, "Splinters", o, (0.62, 0.42, 0.22, 1))
    return sc.add(o, comp("SlidingObstacle", sr=ref(look["components"][0]), ps=ref(hit),
                          Hit=sample.effect(out, "Audio/Kits/Hit")))


def _character(out, s, templates, scale=1.0, speed=8):
    """The penguin runner; `scale` sizes its picture, jump and push for a zoomed-out slide (its body
    keeps its size: the kit's ground test measures from it)."""
    sc = s.sc
    penguin = _emoji(out, "Penguin", 0x1F427, 150)
    _timelines(out, penguin)
    loop = sample._clip(out, "Audio/Kits/Sliding/Swish", [196, 220, 196, 175], 0.18)
    ch, rb, (run_src, land_src, tap_src) = runner_body(sc, templates, 0.5, [
        (loop, True, 0.25), (sample.effect(out, "Audio/Kits/Pop"), False, None),
        (sample.effect(out, "Audio/Kits/Particle"), False, 0.5)])
    art_root = sc.obj("Art", parent=ch, p=[0, round(0.25 * scale, 3), 0], s=sized(scale))
    running = sc.obj("Running", parent=art_root)
    clip = sc.add(running, comp("VectorAnimationPlayer", timeline={"asset": ANIM + "Run"}, fps=15, sorting_order=8))
    idle = sc.obj("Idle", parent=art_root, active=False,
                  components=[comp("SpriteRenderer", sprite=penguin, sorting_order=8)])
    rolling = sc.obj("Rolling", parent=art_root, active=False)
    roll_clip = sc.add(rolling, comp("VectorAnimationPlayer", timeline={"asset": ANIM + "Roll"}, fps=24, wrap=0,
                                     sorting_order=8))
    rope = sc.obj("OnRope", parent=art_root, active=False,
                  components=[comp("SpriteRenderer", sprite=penguin, sorting_order=8)])
    stars, dust, confetti = character_effects(sc, ch, templates, stars_at=(0, 1.2 * scale, 0))
    player = sc.add(ch, comp("SlidingPlayer", characterAnim=ref(art_root), idleAnim=ref(idle), RunningAnim=ref(running),
                             rollingAnim=ref(rolling), clip=ref(clip), rollingClip=ref(roll_clip), OnRope=ref(rope),
                             ForwardVelocity=round(30 * scale, 3), maxSpeed=speed, rb=ref(rb), jumpForce=round(6 * scale, 3),
                             jumpDuration=0.6,
                             groundLayer=1 << 8, starsOverHeadReference=ref(stars),
                             birdsSoundEffect=sample.effect(out, "Audio/Kits/Wrong"),
                             playerJumpSFX=sample.effect(out, "Audio/Kits/Pop"), flagParticle=ref(confetti)))
    sc.add(ch, comp("PaticleSoundGroundSwich", particleObject=ref(dust), ASRun=ref(run_src), LandingAS=ref(land_src),
                    SoundWheneClickAS=ref(tap_src)))
    return player


def runner_body(sc, templates, radius, sources):
    """A runner's object "SlidingCharacter" (layer Player) under `templates`: a body that does not turn,
    a frictionless circle (snow, ice and sand keep a landing's speed), its own one-shot source, one
    source per (clip, loop, volume or None) of `sources`, and the ropes' hinge, off.
    Returns (object, body, [sources])."""
    ch = sc.obj("SlidingCharacter", parent=templates)
    ch["layer"] = "Player"
    rb = sc.add(ch, comp("RigidBody", mass=3, freeze_rotation=True, linear_drag=0.1))
    sc.add(ch, comp("CircleCollider", radius=radius, offset=[0, 0.1], material={"density": 1, "friction": 0, "bounciness": 0}))
    sc.add(ch, comp("AudioSource", play_on_awake=False))
    made = []
    for clip, loop, volume in sources:
        fields = {"clip": clip}
        if loop:
            fields["loop"] = True
        if volume is not None:
            fields["volume"] = volume
        made.append(sc.add(ch, comp("AudioSource", **fields, play_on_awake=False)))
    hinge = sc.add(ch, comp("HingeJoint"))
    hinge["enabled"] = False
    return ch, rb, made


# The slides' runner starts just before the pass trigger of the last empty opening segment (x -19,
# its trigger at the entry, -10): entering it lays the first stocked segment at -38 at once, whose
# letter (toward its entry, SPAWN_X) comes in sight on a 4:3 screen within 3 s.
TRIGGER_X = SEG_W / 2 - 0.5
START = (-19 + TRIGGER_X + 1.5, 2.0, 0.0)
SPAWN_X = 6.0
# The finish: after the goal the runner stops as it enters the next segment, just before its flag.
FLAG_X = 6.0


def pass_box():
    """A segment's pass trigger (a collider), at its exit end."""
    return comp("BoxCollider", size=[0.5, 8], offset=[TRIGGER_X, 3], is_trigger=True)


def focus_x(goal_offset=None):
    """Where a segment's finish focus point stands for the camera to frame the runner at the entry and
    the flag: the follower settles 1 + 1 / (0.02 s * 2) = 26 offsets ahead of the focus at its focus
    speed."""
    return round((FLAG_X + TRIGGER_X) / 2 - 26 * (LEAD if goal_offset is None else goal_offset), 3)
# The follower pulls the camera toward the runner plus its offset and adds the offset again every
# step, so it settles 1 + 1 / (0.02 s * 4) = 13.5 offsets ahead of a standing runner, 2 units less
# at the runner's 8 units/s: with -0.4 a standing runner stays 5.4 units right of the middle, inside
# a 4:3 screen, and a running one 3.4, with 10 units of the slope ahead in sight.
LEAD = -0.4


def sky(out, sc, cam, background, ortho):
    """The sky behind a slide, riding with its camera: deeper blue above, the camera's background
    colour at the bottom; as wide as a 21:9 view (2 x ortho x 21/9) with a unit to spare, so no band
    of one flat colour shows at the sides."""
    colour = [round(255 * c) for c in background[:3]]
    top = [round(0.45 * c + 0.55 * d) for c, d in zip(colour, (74, 160, 224))] + [255]
    name = "Sky_" + "".join(f"{c:02X}" for c in colour)
    pic = sample.picture(out, ART + name, "drawn", {"sky": colour, "top": top},
                         lambda: art.gradient((4, 256), tuple(top), tuple(colour) + (255,)))
    w, h = 2 * ortho * 21 / 9 + 1, 2 * ortho + 0.4
    sc.obj("Sky", parent=cam, p=[0, 0, 40], s=[round(w * 100 / 4, 3), round(h * 100 / 256, 4), 1],
           components=[comp("SpriteRenderer", sprite=pic, sorting_order=-40)])


def slide_camera(sc, root, tutorial, background, ortho=5, clamp=(0.5, 3), lead=LEAD, x=START[0] + 13.5 * LEAD + 2,
                 out=None):
    """A slide's "Main Camera" under root: the camera, the listener, the game's one-shot source, the
    instruction's voice and the runner follower (its height held to `clamp`, `lead` its x offset),
    at `x` when created (where it will follow the runner from), and with `out` the sky behind it (a
    slide that draws its own leaves it out). Returns (camera object, source, voice)."""
    cam = sc.obj("Main Camera", parent=root, p=[round(x, 3), 1, -10], tag="MainCamera")
    sc.add(cam, comp("Camera", orthographic_size=ortho, background=list(background)))
    if out is not None:
        sky(out, sc, cam, background, ortho)
    sc.add(cam, comp("AudioListener"))
    source = sc.add(cam, comp("AudioSource", play_on_awake=False))
    voice = sc.add(cam, comp("AudioSource", clip=tutorial, play_on_awake=False))
    sc.add(cam, comp("SlidingCameraConroller", offSet=[lead, 0.11, 0], clampCameraY=True, minYValue=clamp[0],
                     maxYValue=clamp[1]))
    return cam, source, voice


def tap_hint(sc, cam, picture, x, y, scale=1.0):
    """The pointing hand low in the view while the run lasts (at x within 3.8 x scale of the middle:
    clear of the HUD's back button on a 4:3 screen); `scale` with the camera's zoom."""
    sc.obj("TapHint", parent=cam, p=[x, y, 10], s=sized(scale), components=[
        comp("SpriteRenderer", sprite=picture, sorting_order=40), comp("DisableWhenWin")])


def scenery(sc, root, camera, sections, first, tint=None, scale=1.0):
    """Far scenery the camera passes: a first section, then copies of `sections` ((x, y, picture)
    each, one picture per section) laid on by a SectionsGenarator; `scale` sizes and spaces them for
    a zoomed-out camera."""
    def far(parent, x, y, pic):
        fields = {"sprite": pic}
        if tint is not None:
            fields["color"] = list(tint)
        sc.obj("Far", parent=parent, p=[times(x, scale), times(y, scale), 10], s=sized(scale),
               components=[comp("SpriteRenderer", **fields, sorting_order=-10)])

    holder = sc.obj("SceneryTemplates", parent=root, active=False)
    made = []
    for k, (x, y, pic) in enumerate(sections):
        sec = sc.obj(f"Section{k + 1}", parent=holder)
        far(sec, x, y, pic)
        sc.obj("LastspawnPoint", parent=sec, p=[times(-20, scale), 0, 0])
        made.append(sec)
    gen = sc.obj("Scenery", parent=root)
    start = sc.obj("FirstSection", parent=gen, p=[15, 0, 0])
    far(start, *first)
    sc.obj("LastspawnPoint", parent=start, p=[times(-20, scale), 0, 0])
    sc.add(gen, comp("SectionsGenarator", FirstSectionsPart=ref(start), Sections=[ref(x) for x in made],
                     Player=ref(camera)))


def character_effects(sc, ch, templates, stars_at=(0, 1.2, 0), dust_at=(0.3, -0.4, 0), dust_size=0.18,
                      dust_colour=(1, 1, 1, 0.8)):
    """A sliding character's stars over its head (after a hit), its ground dust and the finish
    confetti template (under `templates`): (stars, dust object, confetti object)."""
    stars = _particles(sc, "Stars", ch, (1, 0.95, 0.3, 1), p=stars_at, looping=True, duration=1, start_speed=0.8,
                       start_size=0.3, rate_over_time=12, gravity_modifier=0)
    dust = sc.obj("Dust", parent=ch, p=list(dust_at))
    sc.add(dust, comp("ParticleSystem", looping=True, start_lifetime=0.4, start_speed=1, start_size=dust_size,
                      rate_over_time=25, start_color=list(dust_colour), sorting_order=7, play_on_awake=True))
    confetti = sc.obj("Confetti", parent=templates)
    sc.add(confetti, comp("ParticleSystem", looping=False, duration=0.2, start_lifetime=1.2, start_speed=4,
                          start_size=0.2, rate_over_time=80, start_color=[1, 0.5, 0.7, 1], gravity_modifier=0.5,
                          sorting_order=30, play_on_awake=True, stop_action="Destroy"))
    return stars, dust, confetti


def game_manager(sc, cam, type_, player, course, items, slopes, voice, letter, goal, source, sounds, start=START):
    """A sliding game's manager on its camera (type_: the kit's or a derived one); sounds holds the
    clips "win", "wrong" and "tap"."""
    return sc.add(cam, comp(type_, playerPrefab=ref(player), instantiateContainer=ref(course), playerStartPos=list(start),
                            Items=[ref(i) for i in items], platforms=[ref(x["components"][-1]) for x in slopes],
                            MonsterInstructionAudio=ref(voice), activeLetter=letter, ShowMons=True,
                            lettersToCollect=goal, AS=ref(source), Winning=sounds["win"], Loosing=sounds["wrong"],
                            YouLoseVO=sounds["wrong"], btnClick=sounds["tap"]))


def music_and_sounds(sc, parent, sounds, correct, letter):
    """The looping "Music" (sounds["music"]) on a MusicLoopManager and the scene's "SoundManager",
    which stops it at the finish."""
    music_o = sc.obj("Music", parent=parent)
    music = sc.add(music_o, comp("AudioSource", clip=sounds["music"], loop=True, play_on_awake=True, volume=0.35))
    sc.add(music_o, comp("MusicLoopManager"))
    sm = sc.obj("SoundManager", parent=parent)
    sm_source = sc.add(sm, comp("AudioSource", play_on_awake=False))
    sc.add(sm, comp("SoundManager", AS=ref(sm_source), ASBackeGroundMusic=ref(music), CrrectSFX=correct,
                    InCrrectSFX=sounds["wrong"], EndGameSound=sounds["win"], letterSound={"asset": "Audio/Letters/" + letter}))


def _scenery(out, s):
    sc = s.sc
    hills, tree = _hills(out), _emoji(out, "Tree", 0x1F332, 160)
    holder = sc.obj("SceneryTemplates", active=False)
    sections = []
    for k, (tree_x, tree_y) in enumerate(((-6, 0.2), (-14, -0.3))):
        sec = sc.obj(f"Section{k + 1}", parent=holder)
        sc.obj("Hills", parent=sec, p=[-10, -1.5 + 0.4 * k, 20],
               components=[comp("SpriteRenderer", sprite=hills, color=[0.85, 0.93, 1, 1], sorting_order=-20)])
        sc.obj("Tree", parent=sec, p=[tree_x, tree_y, 10],
               components=[comp("SpriteRenderer", sprite=tree, sorting_order=-10)])
        sc.obj("LastspawnPoint", parent=sec, p=[-20, 0, 0])
        sections.append(sec)
    gen = sc.obj("Scenery")
    first = sc.obj("FirstSection", parent=gen, p=[15, 0, 0])
    sc.obj("Hills", parent=first, p=[-10, -1.5, 20],
           components=[comp("SpriteRenderer", sprite=hills, color=[0.85, 0.93, 1, 1], sorting_order=-20)])
    sc.obj("LastspawnPoint", parent=first, p=[-20, 0, 0])
    sc.add(gen, comp("SectionsGenarator", FirstSectionsPart=ref(first), Sections=[ref(x) for x in sections],
                     Player=ref(s.camera)))


def build(out):
    s = sample.Sample(out, SCENE, "Slide and collect the letters", slot="Game2", letter=LETTER, sound_manager=True)
    sc = s.sc
    course = sc.obj("Course")
    # The container exists before the manager lays the course into it.
    sc.objects.remove(course)
    sc.objects.insert(1, course)
    cam = s.camera
    cam["name"] = "MainCamera"
    source = sc.add(cam, comp("AudioSource", play_on_awake=False))
    voice = sc.add(cam, comp("AudioSource", clip={"asset": "Audio/Letters/" + LETTER}, play_on_awake=False))
    sc.add(cam, comp("SlidingCameraConroller", offSet=[-0.37, 0.11, 0], clampCameraY=True, minYValue=0.5, maxYValue=3))

    templates = sc.obj("Templates", active=False)
    log = _log(out, s, templates, source)
    slopes = [_segment(out, s, templates, n, log, n == "SlopeSpecial") for n in PROFILES]
    items = [_item(out, s, templates, "LetterItem", LETTER, source)]
    items += [_item(out, s, templates, f"WrongLetter{i + 1}", w, source) for i, w in enumerate(WRONG)]
    player = _character(out, s, templates)
    sc.add(cam, comp("SlidingGameManager", playerPrefab=ref(player), instantiateContainer=ref(course),
                     Items=[ref(i) for i in items],
                     platforms=[ref(x["components"][-1]) for x in slopes],
                     MonsterInstructionAudio=ref(voice), activeLetter=LETTER, ShowMons=True, lettersToCollect=8, AS=ref(source),
                     Winning=sample.effect(out, "Audio/Kits/End"), Loosing=sample.effect(out, "Audio/Kits/Wrong"),
                     YouLoseVO=sample.effect(out, "Audio/Kits/Wrong"), btnClick=sample.effect(out, "Audio/Kits/Pop")))

    jump = sc.obj("AutoJumpPoint", p=[-6, 1, 0])
    sc.add(jump, comp("RigidBody", body_type="Kinematic"))
    sc.add(jump, comp("BoxCollider", size=[0.5, 4], is_trigger=True))
    sc.obj("Arrow", parent=jump, p=[0, 1.2, 0],
           components=[comp("SpriteRenderer", sprite=_emoji(out, "JumpArrow", 0x2B06, 110), sorting_order=6)])
    sc.add(jump, comp("AutoJump", useTimer=False))
    _scenery(out, s)
    sc.obj("EndRelay", components=[comp("SecondaryMaanager")])
    # The tap hint beside the penguin while the run lasts.
    hint = sc.obj("WinHide", parent=cam, p=[4.5, -2.6, 10],
                  components=[comp("SpriteRenderer", sprite=_emoji(out, "TapHint", 0x1F446, 130), sorting_order=40),
                              comp("DisableWhenWin")])
    del hint
    ui = s.canvas
    sc.obj("RetryButton", parent=ui, rect=rect((0.5, 0), (-560, 90), (130, 130)),
           components=[comp("Image", sprite=_emoji(out, "Retry", 0x1F504, 130), color=[1, 1, 1, 1]),
                       comp("Button", on_click=[call(sc_manager(cam), "Retry")])])
    s.write(out)


def sc_manager(cam):
    """The manager component on the camera object."""
    for c in cam["components"]:
        if c["type"] == "SlidingGameManager":
            return c
    raise ValueError("the camera holds no SlidingGameManager")
