"""The cow runner (Prefabs/Minigames/CowRunner/<letter>): a cow runs up a country road that scrolls
down the screen. A finger held anywhere steers it left and right; letters in white discs come down
the road, and the cow takes one by running into it. Other cows wander across the road now and then;
bumping into one only makes birds and stars fly. The twelfth right letter drops a flag in front of
the cow and everything comes to rest.

The road pieces (12 units tall, the whole screen wide) are templates under the inactive
"RoadTemplates"; the generator on "Road" adds one above the last whenever the cow comes within 20
units of its "LastspawnPoint", and every piece moves down at 5 units a second. Letters fall in 20 s
toward "EndPos", 50 units below the spawn points, so with the default out-quad ease they start at the
road's speed. Everything sorts below 10: the game's chest call renders the HUD at order 10.
"""
import math

from .. import letters
from ..builder import Scene, asset, comp, ref
from . import cow_mouths, parts

NAME = "cow_runner"
GAME = "CowRunner"
ROOT = "Sprites/Minigames/CowRunner"
AUDIO = "Audio/Minigames/CowRunner"
CLIP = "Animations/Minigames/CowRunner"
PPU = 50
PIECE_W, PIECE_H = 26, 12        # world units: wider than the widest screen
ROAD_HALF = 4.6                  # the road from -4.6 to 4.6
ROAD_SPEED = 5
COW_Y = -3.0
LANES = (-3.0, 0.0, 3.0)
SPAWN_Y = 6.6
FALL = 50                        # letters fall this far in 20 s (out-quad: 5 units a second at first)
LETTER_SCALE = 0.75
DISC_PX = 190
INSTRUCTION = "حَرِّكِ البَقَرَةَ بِإِصْبَعِكَ، وَاجْمَعْ حَرْفَ {name}"
GRASS, GRASS_DARK = "#78C850", "#5AA83C"
ROAD, ROAD_EDGE = "#D9B07A", "#A8743F"
# name: (flower colour, stones, walking cows: [(local y, delay, speed)], growing trees: [(x, y)])
PIECES = [
    ("RoadFlowers", "#FFD54A", 3, [], [(-7.2, 2.0), (7.0, -3.0)]),
    ("RoadCows", "#FF8FB1", 2, [(1.5, 0.0, 2.2)], [(-8.0, -2.5)]),
    ("RoadStones", "#FFFFFF", 6, [], [(7.6, 3.5)]),
    ("RoadCowsLate", "#B39DFF", 1, [(-2.0, 1.2, 2.6)], [(6.8, 1.0), (-7.0, -4.0)]),
]


# ---- pictures ----

def _road_picture(out, name, flower, stones):
    def draw():
        Image, ImageDraw, _, _ = parts.art._pil()
        w, h = PIECE_W * PPU, PIECE_H * PPU
        img = Image.new("RGBA", (w, h), parts.art.rgba(GRASS))
        d = ImageDraw.Draw(img)
        cx = w / 2
        for k in range(26):  # darker grass tufts, placed by a fixed pattern
            x = (k * 211) % w
            y = (k * 97) % h
            if abs(x - cx) < (ROAD_HALF + 0.6) * PPU:
                continue
            d.arc((x - 18, y - 8, x + 18, y + 8), 200, 340, fill=parts.art.rgba(GRASS_DARK), width=4)
        for k in range(10):
            x = (k * 331 + 60) % w
            y = (k * 149 + 40) % (h - 40) + 20
            if abs(x - cx) < (ROAD_HALF + 1.0) * PPU:
                continue
            for a in range(5):
                ang = 2 * math.pi * a / 5
                px, py = x + 9 * math.cos(ang), y + 9 * math.sin(ang)
                d.ellipse((px - 7, py - 7, px + 7, py + 7), fill=parts.art.rgba(flower))
            d.ellipse((x - 5, y - 5, x + 5, y + 5), fill=parts.art.rgba("#F29A2E"))
        half = ROAD_HALF * PPU
        d.rectangle((cx - half, 0, cx + half, h), fill=parts.art.rgba(ROAD))
        d.rectangle((cx - half - 8, 0, cx - half, h), fill=parts.art.rgba(ROAD_EDGE))
        d.rectangle((cx + half, 0, cx + half + 8, h), fill=parts.art.rgba(ROAD_EDGE))
        for y in range(0, h, 100):  # the middle line, whole dashes per piece so pieces join
            d.rounded_rectangle((cx - 6, y + 20, cx + 6, y + 70), 6, fill=(255, 255, 255, 200))
        for k in range(stones):
            x = cx + ((k * 173) % int(2 * half - 80)) - half + 40
            y = (k * 131 + 50) % (h - 60) + 30
            d.ellipse((x - 10, y - 6, x + 10, y + 6), fill=parts.art.rgba("#B8895A"))
        for side in (-1, 1):  # fence posts and rails along both sides
            fx = cx + side * (half + 0.7 * PPU)
            d.rectangle((fx - 4, 0, fx + 4, h), fill=parts.art.rgba("#8B5A2B"))
            for y in range(0, h, 75):
                d.rectangle((fx - 9, y + 10, fx + 9, y + 58), fill=parts.art.rgba("#A86E3A"))
        return img
    return parts.drawn(out, f"{ROOT}/{name}", {"piece": name, "flower": flower, "stones": stones, "v": 1}, draw,
                       ppu=PPU)


def _disc(out):
    def draw():
        Image, ImageDraw, _, _ = parts.art._pil()
        img = Image.new("RGBA", (DISC_PX, DISC_PX), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.ellipse((4, 4, DISC_PX - 5, DISC_PX - 5), fill=(255, 255, 255, 255), outline=(70, 110, 60, 255), width=7)
        d.ellipse((34, 24, 78, 52), fill=(235, 245, 235, 255))
        return parts.art.soft_shadow(img, offset=(0, 5), blur=5)
    return parts.drawn(out, f"{ROOT}/LetterDisc", {"px": DISC_PX, "v": 1}, draw)


def _cow_skeleton(out, cow):
    """The player cow, hopping and rocking as it runs."""
    path = f"{CLIP}/Cow.skeleton.json"
    if path not in out.files:
        run = {"duration": 0.4, "bones": {"body": {
            "translate": [[0, 0, 0], [0.1, 0, 0.12], [0.2, 0, 0], [0.3, 0, 0.12], [0.4, 0, 0]],
            "rotate": [[0, -4], [0.2, 4], [0.4, -4]]}}}
        out.json(path, {"bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
                        "slots": [{"name": "body", "bone": "body", "attachment": cow["asset"]}],
                        "animations": {"Run": run}})
    controller = f"{CLIP}/Cow.animator.json"
    if controller not in out.files:
        out.json(controller, {"parameters": [{"name": "Animation", "type": "bool", "default": False}],
                              "default": "Run", "states": [{"name": "Run"}, {"name": "Rest"}],
                              "transitions": [{"from": "Run", "to": "Rest", "conditions": [{"param": "Animation"}]}]})
    return asset(f"{CLIP}/Cow"), asset(f"{CLIP}/Cow")


# ---- the scene pieces ----

def _piece(out, sc, parent, name, layout, p=None, templates=True):
    flower, stones, walkers, trees = layout
    piece = sc.obj(name, parent=parent, p=p)
    sc.add(piece, comp("SpriteRenderer", sprite=_road_picture(out, name if templates else PIECES[0][0], flower, stones),
                       sorting_order=0))
    sc.add(piece, comp("MoveSectionToDown", targetPos=[0, -200, 0], speed=ROAD_SPEED))
    # Slightly less than a piece's height: the next piece overlaps by a hair, no seam.
    sc.obj("LastspawnPoint", parent=piece, p=[0, PIECE_H - 0.15, 0])
    tree = parts.emoji_sprite(out, f"{ROOT}/Tree", [0x1F333], 170)
    for k, (x, y) in enumerate(trees):
        t = sc.obj(f"Tree{k + 1}", parent=piece, p=[x, y, 0],
                   components=[comp("SpriteRenderer", sprite=tree, sorting_order=2)])
        # The trees grow as they come into view.
        sc.add(t, comp("ScaleByTime", returnToOriginScale=True, StartScale=[0.3, 0.3], Delay=0.2, speed=45))
    cow = parts.emoji_sprite(out, f"{ROOT}/WalkingOx", [0x1F402], 190)
    for k, (y, delay, speed) in enumerate(walkers):
        left = sc.obj(f"WalkEnd{k + 1}A", parent=piece, p=[-ROAD_HALF - 1.2, y, 0])
        right = sc.obj(f"WalkEnd{k + 1}B", parent=piece, p=[ROAD_HALF + 1.2, y, 0])
        walker = sc.obj("Cow", parent=piece, p=[-ROAD_HALF - 1.2, y, 0], s=[-1, 1, 1])
        # Letters take any contact; the walkers are on a layer that never meets them.
        walker["layer"] = "Walker"
        sc.add(walker, comp("SpriteRenderer", sprite=cow, sorting_order=3))
        sc.add(walker, comp("RigidBody", body_type="Kinematic"))
        sc.add(walker, comp("BoxCollider", size=[1.5, 1.0], is_trigger=True))
        sc.add(walker, comp("SlidingCow", targetPos1=ref(right), targetPos2=ref(left), Delay=delay, speed=speed,
                            MinDistanceForSwitchDirection=0.1))
    if templates:
        # Out of sight below the screen by then.
        sc.add(piece, comp("DestroyObjs", delay=7))
    return piece


def _player(out, sc, root, sounds, flag):
    cow = parts.emoji_sprite(out, f"{ROOT}/Cow", [0x1F404], 200)
    skeleton, controller = _cow_skeleton(out, cow)
    pc = sc.obj("PlayerCow", parent=root, p=[0, COW_Y, 0])
    sc.add(pc, comp("RigidBody", body_type="Dynamic", gravity_scale=0, freeze_rotation=True))
    sc.add(pc, comp("BoxCollider", size=[1.8, 1.3]))
    run = sc.add(pc, comp("AudioSource", clip=sounds["run"], loop=True, volume=0.3, play_on_awake=True))
    sc.add(pc, comp("Animator", controller=controller))
    body = sc.obj("Body", parent=pc, components=[
        comp("SkeletonAnimation", skeleton=skeleton, animation="Run", loop=True, size=[2.0, 1.6], sorting_order=6)])
    birds = sc.obj("Birds", parent=pc, p=[0, 1.0, 0], components=[
        comp("ParticleSystem", looping=True, duration=1, start_lifetime=0.9, start_speed=1.2, start_size=0.3,
             rate_over_time=10, start_color=[1, 0.95, 0.3, 1], shape="Circle", radius=0.5, play_on_awake=False,
             sorting_order=7)])
    hit = sc.obj("HitStars", parent=pc, p=[0, 0.8, 0], active=False, components=[
        comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.6, start_speed=3, start_size=0.25,
             rate_over_time=60, start_color=[1, 1, 1, 1], play_on_awake=False, sorting_order=7)])
    sc.add(pc, comp("SlidingPlayerBaaGame2", Speed=4, PSBird=ref(birds["components"][0]),
                    PSHitCow=ref(hit["components"][0]), ASRun=ref(run), ACVictory=sounds["win"],
                    SAPlayer=ref(body["components"][0]), Flag=ref(flag)))
    return pc


def _letters(out, sc, root, host, sounds):
    forms, voices = parts.six_forms(out, host)
    others = parts.other_letters(host)
    disc = _disc(out)
    holder = sc.obj("LetterTemplates", parent=root, active=False)
    order = []
    for k in range(len(forms)):
        order.append((forms[k], voices[k], True))
        other = others[k % len(others)]
        order.append((parts.letter_sprite(other), parts.letter_voice(other), False))
    slots = []
    for k, (sprite, voice, right) in enumerate(order):
        t = sc.obj(f"Letter_{k}", parent=holder, s=[LETTER_SCALE, LETTER_SCALE, 1])
        t["layer"] = "Letter"
        sc.add(t, comp("SpriteRenderer", sprite=sprite, sorting_order=5))
        sc.add(t, comp("AudioSource", play_on_awake=False))
        sc.add(t, comp("RigidBody", body_type="Kinematic"))
        sc.add(t, comp("CircleCollider", radius=1.2, is_trigger=True))
        # The right letter says its name with a chime (the answer source is the letter's own).
        marks = {"SoundAnswer": voice, "SoundPick": sounds["pick"]} if right else {}
        sc.add(t, comp("AnswerType", type="True" if right else "False", **marks))
        sc.add(t, comp("SellectLetterBaaGame2"))
        # Gone once well below the screen (a letter is taken or missed long before).
        sc.add(t, comp("DestroyObjs", delay=4.5))
        k2 = 1.5
        sc.obj("Disc", parent=t, s=[k2, k2, 1], components=[comp("SpriteRenderer", sprite=disc, sorting_order=4)])
        slots.append(ref(t))
    spawner = sc.obj("LetterSpawner", parent=root)
    sc.obj("Container", parent=spawner)
    points = [sc.obj(f"SpawnPoint{k + 1}", parent=spawner, p=[x, SPAWN_Y, 0]) for k, x in enumerate(LANES)]
    end = sc.obj("EndPos", parent=spawner, p=[0, SPAWN_Y - FALL, 0])
    sc.add(spawner, comp("SpawnLetterBaaGame2", SpawnRate=1.4, Letters=slots, SpawnPoints=[ref(p) for p in points],
                         endPos=ref(end)))


def prefab(out, row, m):
    host = row["letter"]
    sounds = {
        "run": parts.effect(out, f"{AUDIO}/Run", [196, 247, 196, 247], 0.1),
        "hit": parts.effect(out, f"{AUDIO}/Hit", [147, 110], 0.09),
        "pop": parts.effect(out, f"{AUDIO}/Pop", [523, 784], 0.06),
        "wrong": parts.effect(out, f"{AUDIO}/Wrong", [311, 262], 0.14),
        "pick": parts.effect(out, f"{AUDIO}/Pick", [784, 1047, 1319], 0.07),
        "win": parts.effect(out, f"{AUDIO}/Win", [523, 659, 784, 1047], 0.14),
        "music": parts.effect(out, f"{AUDIO}/Music", [392, 494, 587, 494, 440, 523, 494, 392], 0.28),
    }
    sc = Scene(f"The cow runner of {host}: steer the cow onto the letter's discs coming down the road.")
    root = sc.obj(GAME)
    templates = sc.obj("RoadTemplates", parent=root, active=False)
    pieces = [_piece(out, sc, templates, name, layout) for name, *layout in PIECES]
    road = sc.obj("Road", parent=root)
    first = _piece(out, sc, road, "FirstPiece", PIECES[0][1:], p=[0, 0, 0], templates=False)
    flag = sc.obj("FlagTemplate", parent=root, active=False, components=[
        comp("SpriteRenderer", sprite=parts.emoji_sprite(out, f"{ROOT}/Flag", [0x1F3C1], 180), sorting_order=8)])
    player = _player(out, sc, root, sounds, flag)
    sc.add(road, comp("SectionsGenarator", FirstSectionsPart=ref(first), Sections=[ref(p) for p in pieces],
                      OffsetSections=[0, 0, 0], MinDistanceForSpawnSection=20, Player=ref(player)))
    _letters(out, sc, root, host, sounds)
    voice_clip = parts.instruction(out, f"{AUDIO}/Instruction_{host}",
                                   INSTRUCTION.format(name=letters.BY_NAME[host]["arabic_name"]))
    mgr = sc.obj("Manager", parent=root)
    voice = sc.add(mgr, comp("AudioSource", clip=voice_clip, play_on_awake=False))
    sc.add(mgr, comp("GameManagerBaaGame2", MonsterInstructionAudio=ref(voice)))
    sc.add(mgr, comp("EventStartGame"))
    sc.add(mgr, comp("ParticleManager", ParticleSelectIncurrect=m))
    sc.add(mgr, comp("DestroyobjectsOfComponent"))
    sound = sc.obj("SoundManager", parent=root)
    fx = sc.add(sound, comp("AudioSource", play_on_awake=False))
    music = sc.add(sound, comp("AudioSource", clip=sounds["music"], loop=True, play_on_awake=True, volume=0.35))
    sc.add(sound, comp("SoundManagerFaaGame1", AS=ref(fx), ASBackeGroundMusic=ref(music), CorrectSFX=sounds["pick"],
                       InCorrectSFX=sounds["wrong"], letterSound=parts.letter_voice(host), EndGameSound=sounds["win"],
                       HitTapGameSound=sounds["hit"], PopBubbleGameSound=sounds["pop"]))
    return sc


def build(out):
    poof = cow_mouths.wrong_poof(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, poof))
