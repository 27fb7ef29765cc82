"""The running sheep game (Prefabs/Minigames/RunningSheep/<letter>): a sheep runs in place at the foot
of a meadow while letters and obstacles come down two dirt lanes toward it, each leg of a lane faster
than the one before. The child drags the sheep left and right to run into the letters of the hosting
letter and away from the others and from the rocks and cacti.

The lanes are seen from above, so everything keeps its size on the way down. The sheep's run is a
small skeleton (its picture on a body bone that bobs and rocks); its state machine has the boolean
"Animation" that the win sets. Letters are the letter over a white disc; their own sprite is the disc,
the glyph is the second sprite renderer. Half of the stream's letters are the hosting letter, the
others three letters of its island; the two obstacle templates are named "obs1" and "obs2".
"""
from .. import letters
from ..builder import Scene, asset, comp, ref
from . import parts

NAME = "running_sheep"
GAME = "RunningSheep"
BASE = f"Minigames/{GAME}"
SHEEP_Y = -3.4
LANE_X = 3.2
# Each lane: the spawn point just above the screen, then its waypoints (x mirrored for the right lane);
# the fourth leg brings an object to the sheep's row.
SPAWN = (2.0, 6.2)
WAYPOINTS = ((2.6, 3.0), (3.2, 0.6), (3.4, -1.6), (LANE_X, SHEEP_Y), (3.0, -6.6))
SPAWN_RATE = 1.6
SPEED = 6.0
LETTER_SCALE = 0.58
DISC_PX = 165
INSTRUCTION = "حَرِّكِ الخَرُوفَ لِيَلْتَقِطَ حَرْفَ {name}"

# The field at 54 px a unit: wider than a 21:9 view (23.3 units) and a little taller than the view.
FIELD = (1300, 620)

ORDER_LANE, ORDER_ITEM, ORDER_GLYPH, ORDER_SHEEP, ORDER_FX = -9, 3, 6, 7, 9


def _field(host):
    def draw():
        w, h = FIELD
        img = parts.meadow_image(host, FIELD, horizon=0.2)
        _, ImageDraw, _, _ = parts.art._pil()
        d = ImageDraw.Draw(img)
        # Two dirt lanes from the top of the field to the bottom, under the path the letters take.
        for side in (-1, 1):
            pts = [(w / 2 + side * 54 * x, h / 2 - 54 * y)
                   for x, y in ((SPAWN[0], 4.0),) + WAYPOINTS[1:4] + ((3.0, -5.2),)]
            for width, colour in ((86, (196, 160, 110, 255)), (64, (214, 182, 132, 255))):
                for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
                    d.line((x0, y0, x1, y1), fill=colour, width=width)
                for x, y in pts:  # round joints
                    d.ellipse((x - width / 2, y - width / 2, x + width / 2, y + width / 2), fill=colour)
        return img
    return draw


def _disc():
    Image, ImageDraw, _, _ = parts.art._pil()
    img = Image.new("RGBA", (DISC_PX, DISC_PX), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((4, 4, DISC_PX - 5, DISC_PX - 5), fill=(255, 255, 255, 255), outline=(90, 130, 200, 255), width=6)
    d.ellipse((28, 20, 64, 44), fill=(232, 240, 255, 255))
    return parts.art.soft_shadow(img, offset=(0, 4), blur=4)


def _burst(colour, looping=False, rate=70, size=0.35):
    return comp("ParticleSystem", looping=looping, duration=0.4, start_lifetime=0.7, start_speed=3, start_size=size,
                rate_over_time=rate, start_color=colour, play_on_awake=False, sorting_order=ORDER_FX)


def shared(out):
    m = {
        "disc": parts.drawn(out, f"Sprites/{BASE}/Disc", {"px": DISC_PX, "v": 1}, _disc),
        "sheep": parts.emoji_sprite(out, f"Sprites/{BASE}/Sheep", [0x1F411], 200),
        "rock": parts.emoji_sprite(out, f"Sprites/{BASE}/Rock", [0x1FAA8], 130),
        "cactus": parts.emoji_sprite(out, f"Sprites/{BASE}/Cactus", [0x1F335], 140),
        "flag": parts.emoji_sprite(out, f"Sprites/{BASE}/Flag", [0x1F3C1], 170),
        "run": parts.effect(out, f"Audio/{BASE}/Run", [196, 220, 196, 220, 196, 220, 196, 220], 0.09),
        "victory": parts.effect(out, f"Audio/{BASE}/Victory", [523, 659, 784, 1047, 1319], 0.13),
        "jump": parts.effect(out, f"Audio/{BASE}/Jump", [440, 880], 0.06),
        "bump": parts.effect(out, f"Audio/{BASE}/Bump", [147, 110], 0.1),
        "pop": parts.effect(out, f"Audio/{BASE}/Pop", [988, 1319], 0.05),
        "correct": parts.effect(out, f"Audio/{BASE}/Correct", [659, 784, 1047], 0.12),
        "wrong": parts.effect(out, f"Audio/{BASE}/Wrong", [311, 262], 0.16),
        "music": parts.effect(out, f"Audio/{BASE}/Music",
                              [392, 494, 587, 494, 392, 440, 523, 440, 392, 494, 587, 659], 0.26),
    }
    m["skeleton"] = sheep_skeleton(out, m["sheep"]["asset"])
    m["animator"] = sheep_animator(out)
    m["puff"] = wrong_puff(out)
    return m


def sheep_skeleton(out, picture):
    run = {"duration": 0.36, "bones": {"body": {"translate": [[0, 0, 0], [0.18, 0, 0.22], [0.36, 0, 0]],
                                                "rotate": [[0, -5], [0.18, 5], [0.36, -5]]}}}
    path = f"Animations/{BASE}/Sheep"
    out.json(path + ".skeleton.json", {
        "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
        "slots": [{"name": "body", "bone": "body", "attachment": picture}],
        "animations": {"Run": run}})
    return asset(path)


def sheep_animator(out):
    path = f"Animations/{BASE}/Sheep"
    out.json(path + ".animator.json", {
        "parameters": [{"name": "Animation", "type": "bool", "default": False}],
        "states": [{"name": "Run"}, {"name": "Stand"}], "default": "Run",
        "transitions": [{"from": "Run", "to": "Stand", "conditions": [{"param": "Animation"}]}]})
    return asset(path)


def wrong_puff(out):
    sc = Scene("The grey puff of a wrong letter the sheep ran into; it removes itself.")
    sc.obj("WrongPuff", components=[
        comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.7, start_speed=2.5, start_size=0.4,
             rate_over_time=70, start_color=[0.55, 0.55, 0.6, 1], play_on_awake=True, sorting_order=ORDER_FX),
        comp("ParticleTimer", timer=1.5, destroyOnTimeOut=True)])
    path = f"Prefabs/{BASE}/WrongPuff"
    if path + ".prefab.json" not in out.files:
        out.json(path + ".prefab.json", sc)
    return asset(path)


def letter_template(sc, parent, name, host, m):
    t = sc.obj("Letter", parent=parent)
    disc = sc.add(t, comp("SpriteRenderer", sprite=m["disc"], sorting_order=ORDER_ITEM))
    sc.add(t, comp("CircleCollider", radius=0.8, is_trigger=True))
    sc.add(t, comp("AudioSource", play_on_awake=False))
    sc.add(t, comp("AnswerType", type="True" if name == host else "False", SoundAnswer=parts.letter_voice(name)))
    sc.add(t, comp("MoveItemsOnwayPoints", s=ref(disc)))
    sc.obj("Glyph", parent=t, s=[LETTER_SCALE, LETTER_SCALE, 1], components=[
        comp("SpriteRenderer", sprite=parts.letter_sprite(name), sorting_order=ORDER_GLYPH)])
    fx = sc.obj("Explode", parent=t)
    ps = sc.add(fx, _burst([1.0, 0.85, 0.2, 1], rate=90, size=0.4))
    sc.add(t, comp("SellectLetterKhaaSheepGame2", ExplodePs=ref(ps)))
    return t


def obstacle_template(sc, parent, name, picture):
    t = sc.obj(name, parent=parent)
    sprite = sc.add(t, comp("SpriteRenderer", sprite=picture, sorting_order=ORDER_ITEM))
    sc.add(t, comp("CircleCollider", radius=0.55, is_trigger=True))
    sc.add(t, comp("MoveItemsOnwayPoints", s=ref(sprite)))
    return t


def sheep(sc, root, host, m, flag):
    o = sc.obj("Sheep", parent=root, p=[0, SHEEP_Y, 0])
    sc.add(o, comp("BoxCollider", size=[1.8, 1.3]))
    sc.add(o, comp("RigidBody", body_type="Kinematic"))
    sc.add(o, comp("Animator", controller=m["animator"]))
    run = sc.add(o, comp("AudioSource", clip=m["run"], loop=True, play_on_awake=False, volume=0.5))
    body = sc.obj("Body", parent=o)
    skeleton = sc.add(body, comp("SkeletonAnimation", skeleton=m["skeleton"], animation="Run",
                                 sorting_order=ORDER_SHEEP))
    birds = sc.add(sc.obj("Stars", parent=o, p=[0, 1.0, 0]), _burst([1.0, 0.95, 0.4, 1], looping=True, rate=25))
    dust = sc.obj("Dust", parent=o, p=[0, -0.4, 0], active=False)
    hit = sc.add(dust, _burst([0.6, 0.48, 0.32, 1], rate=60, size=0.45))
    sc.add(o, comp("SheepMove", Speed=SPEED, ASRun=ref(run), ACVictory=m["victory"], ACJump=m["jump"],
                   PSBird=ref(birds), PSHitCow=ref(hit), SAPlayer=ref(skeleton), Flag=ref(flag), activeLetter=host))
    return o


def prefab(out, row, m):
    host = row["letter"]
    others = parts.other_letters(host)
    sc = Scene(f"The running sheep of {host}: steer the sheep into the letter, away from the rest.")
    root = sc.obj(GAME)
    field = parts.drawn(out, f"Sprites/{BASE}/Field_{host}",
                        {"colour": letters.BY_NAME[host]["island_colour"], "size": list(FIELD), "v": 2},
                        _field(host), ppu=54)
    sc.obj("Backdrop", parent=root, p=[0, 0, 5],
           components=[comp("SpriteRenderer", sprite=field, sorting_order=ORDER_LANE)])

    templates = sc.obj("Templates", parent=root, active=False)
    flag = sc.obj("Flag", parent=templates, s=[1.4, 1.4, 1],
                  components=[comp("SpriteRenderer", sprite=m["flag"], sorting_order=ORDER_SHEEP + 1)])
    made = {n: ref(letter_template(sc, templates, n, host, m)) for n in [host] + others}
    made["obs1"] = ref(obstacle_template(sc, templates, "obs1", m["rock"]))
    made["obs2"] = ref(obstacle_template(sc, templates, "obs2", m["cactus"]))
    order = [host, others[0], host, "obs1", others[1], host, others[2], host, "obs2", others[0], host, others[1]]

    spawner = sc.obj("Spawner", parent=root)
    sc.obj("Container", parent=spawner)
    points, lanes = [], []
    for side, name in ((-1, "Left"), (1, "Right")):
        points.append(sc.obj(f"Spawn{name}", parent=spawner, p=[side * SPAWN[0], SPAWN[1], 0]))
        lane = sc.obj(f"Lane{name}", parent=spawner)
        lanes.append([ref(sc.obj(f"Point{k}", parent=lane, p=[side * x, y, 0])) for k, (x, y) in enumerate(WAYPOINTS)])
    sc.add(spawner, comp("SpawnLetterKhaaGame2", SpawnRate=SPAWN_RATE, Letters=[made[n] for n in order],
                         SpawnPoints=[ref(p) for p in points], WayPoints1=lanes[0], WayPoints2=lanes[1]))

    sheep(sc, root, host, m, flag)

    clip = parts.instruction(out, f"Audio/{BASE}/Instruction_{host}",
                             INSTRUCTION.format(name=letters.BY_NAME[host]["arabic_name"]))
    mgr = sc.obj("Manager", parent=root)
    voice = sc.add(mgr, comp("AudioSource", clip=clip, play_on_awake=False))
    music = sc.add(mgr, comp("AudioSource", clip=m["music"], loop=True, play_on_awake=False, volume=0.35))
    fx = sc.add(mgr, comp("AudioSource", play_on_awake=False))
    sc.add(mgr, comp("GameManagerKhaaShepGame2", Music=ref(music), MonsterInstructionAudio=ref(voice), activeLetter=host))
    sc.add(mgr, comp("SoundManagerFaaGame1", AS=ref(fx), ASBackeGroundMusic=ref(music), CorrectSFX=m["correct"],
                     InCorrectSFX=m["wrong"], letterSound=parts.letter_voice(host), HitTapGameSound=m["bump"],
                     PopBubbleGameSound=m["pop"]))
    sc.add(mgr, comp("ParticleManager", ParticleSelectIncurrect=m["puff"]))
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
