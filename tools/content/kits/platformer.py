"""The platformer kit's samples: Kit_Platformer (the runner) and Kit_Unicycle.

The player runs left on an endless ground the platform spawner lays ahead of the camera; letters
float over the ground and are taken by running into them, rocks are jumped over with a tap (a hit
knocks back, or shows the stars). The eleventh letter wins: the runner's manager ends the screen, the
unicycle rides on to the flag planted ahead of it.
"""
import math

from .. import art, letters
from ..builder import call, camera, canvas, comp, rect, ref
from ..output import ContentError
from . import sample
from . import letter_stream
from .letter_stream import (FORMS, STAR, VIEW_COVER, bubble_letter, fit, hive_ui, instruction, letter_sprite, once, px,
                            stars_over_head)

NAME = "platformer"

GROUND = "Sprites/Kits/GroundStrip"
ROCK = "Sprites/Kits/Rock"
BIRD = "Sprites/Kits/Bird"
TREE = "Sprites/Kits/Tree"
FLOWER = "Sprites/Kits/Flower"
FLAG = "Sprites/Kits/Flag"
WHEEL = "Sprites/Kits/Wheel"
RUNNER = "Sprites/Kits/Monster"
HILLS = "Sprites/Kits/Hills"
GROUND_LAYER = 8
FOOT = 0.45          # the runner's round foot
GROUND_TOP = -2.4
PIECE = 8.0          # one ground piece: 8 units wide, 1.2 high
PIECE_H = 1.2
RUN_FRAMES = 12      # 1..6 run, 7..12 jump


def pictures(out):
    def ground():
        img = art.gradient((400, 60), art.rgba("#9B6B3D"), art.rgba("#6E4524"))
        Image, ImageDraw, _, _ = art._pil()
        d = ImageDraw.Draw(img)
        d.rectangle((0, 0, 399, 12), fill=art.rgba("#5DBB4A"))
        for x in range(0, 400, 25):
            d.polygon([(x, 12), (x + 12, 0), (x + 25, 12)], fill=art.rgba("#4FA83D"))
        return img

    def hills():
        img = art.gradient((512, 160), art.rgba("#BFE6FF"), art.rgba("#E8F7E0"))
        Image, ImageDraw, _, _ = art._pil()
        d = ImageDraw.Draw(img)
        for cx, r, c in ((90, 110, "#9ED38A"), (300, 150, "#8CCB76"), (470, 100, "#A8DA95")):
            d.ellipse((cx - r, 160 - r // 2, cx + r, 160 + r), fill=art.rgba(c))
        return img

    sample.picture(out, GROUND, "drawn", {"kind": "ground"}, ground)
    sample.picture(out, HILLS, "drawn", {"kind": "hills"}, hills)
    for path, code, size in ((ROCK, 0x1FAA8, 160), (BIRD, 0x1F426, 140), (TREE, 0x1F333, 256),
                             (FLOWER, 0x1F337, 140), (FLAG, 0x1F6A9, 220), (WHEEL, 0x1F6DE, 160)):
        sample.picture(out, path, f"emoji U+{code:X}", {"emoji": code}, lambda c=code, s=size: art.emoji([c], s))


def _draw(image, x=0.0, y=0.0, rot=0.0, sx=1.0, sy=None):
    return {"image": image, "position": [round(x, 3), round(y, 3)], "rotation": round(rot, 2),
            "scale": [round(sx, 4), round(sy if sy is not None else sx, 4)], "alpha": 1}


def runner_timeline(out, path, wheel):
    """Frames 1..6 the run (a bounce, or the wheel turning), 7..12 the jump (a tuck and a stretch)."""
    body = fit(out, RUNNER, 1.6)
    w = fit(out, WHEEL, 1.0)
    frames = []
    for f in range(1, RUN_FRAMES + 1):
        if f <= 6:
            k = math.sin(2 * math.pi * (f - 1) / 6)
            draws = [_draw(RUNNER, y=0.08 * abs(k) + (0.5 if wheel else 0), rot=4 * k, sx=-body, sy=body)]
            if wheel:
                draws.insert(0, _draw(WHEEL, y=-0.45, rot=-60 * (f - 1), sx=w))
        else:
            k = math.sin(math.pi * (f - 7) / 5)
            draws = [_draw(RUNNER, y=(0.5 if wheel else 0), rot=-12 * k, sx=-body * (1 - 0.1 * k), sy=body * (1 + 0.15 * k))]
            if wheel:
                draws.insert(0, _draw(WHEEL, y=-0.45, rot=-40 * (f - 7), sx=w))
        frames.append(draws)
    once(out, path + ".vector.json", {"frame_count": RUN_FRAMES, "size": [2, 2.4], "frames": frames,
                                      "sequences": [{"name": "Run", "first": 1, "last": 6},
                                                    {"name": "Jump", "first": 7, "last": 12}]})
    return {"asset": path}


def flag_timeline(out):
    s = fit(out, FLAG, 2.2)
    frames = [[_draw(FLAG, rot=4 * math.sin(2 * math.pi * f / 12), sx=s * (1 - 0.06 * abs(math.sin(math.pi * f / 12))),
                     sy=s)] for f in range(12)]
    once(out, "Animations/Kits/Flag.vector.json", {"frame_count": 12, "size": [2, 2.4], "frames": frames})
    return {"asset": "Animations/Kits/Flag"}


def layer(o, n):
    o["layer"] = n
    return o


def ground_piece(sc, out, name, width, x, active):
    """A stretch of ground: its top at GROUND_TOP, on the ground layer."""
    g = px(out, GROUND)
    o = layer(sc.obj(name, p=[x, GROUND_TOP - PIECE_H / 2, 0], active=active), GROUND_LAYER)
    sc.add(o, comp("BoxCollider", size=[width, PIECE_H]))
    sc.add(o, comp("Shared_Platform", spawnHeight=GROUND_TOP - PIECE_H / 2, coverDistance=width))
    # The picture reaches below the collider to the bottom of the screen.
    sc.obj("Picture", parent=o, p=[0, -(3 - PIECE_H) / 2, 0], s=[round(width * 100 / g[0], 4), round(3 * 100 / g[1], 4), 1],
           components=[comp("SpriteRenderer", sprite={"asset": GROUND}, sorting_order=-2)])
    return o


def letter_pickup(sc, out, letter):
    """"LetterPickup": a bubble whose letter is one of the host letter's four forms, each with the
    letter's spoken name, fading away at the end."""
    o = bubble_letter(sc, out, "LetterPickup", letter, FORMS[0], body=False)
    glyph = next(c for c in sc.objects if c["parent"] == o["id"] and c["name"] == "Glyph")
    voice = {"asset": "Audio/Letters/" + letter}
    sc.add(o, comp("Shared_PickableItem", letterSprite=ref(glyph["components"][0]),
                   letterSprites=[{"asset": letter_sprite(letter, f)} for f in FORMS],
                   letterCorrespondingSFX=[voice] * len(FORMS)))
    sc.add(o, comp("Shared_LetterVanish"))
    return o


# The opening letters ahead of a runner going left, at a spawned letter's height over the ground.
OPENING_X = (-5.0, -10.0)
OPENING_Y = GROUND_TOP + 1.0


def opening_letters(sc, out, letter, xs, y):
    """Pickups laid on the first stretch of ground, where the spawner lays none: a letter is in sight
    from the start. They choose their form themselves and report to the platformer manager."""
    for x in xs:
        o = letter_pickup(sc, out, letter)
        o["active"] = True
        o["transform"] = {"p": [x, y, 0]}
        for c in o["components"]:
            if c["type"] == "Shared_PickableItem":
                c["fields"].update(autoSetup=True, isPlatformer=True)


def rock(sc, out):
    o = sc.obj("Rock", active=False)
    sc.add(o, comp("BoxCollider", size=[0.9, 0.8], is_trigger=True))
    sc.add(o, comp("Shared_ObstacleObject", obstacleHitSound=sample.effect(out, "Audio/Kits/Hit")))
    s = fit(out, ROCK, 1.1)
    sc.obj("Picture", parent=o, s=[s, s, 1], components=[comp("SpriteRenderer", sprite={"asset": ROCK}, sorting_order=3)])
    return o


def backdrop(sc, out, cam):
    """The hills ride with the camera, over its whole 10-unit height and a little more: a gap between
    ground pieces, or one not laid yet, shows the hills' foot, never the camera's flat colour."""
    h = px(out, HILLS)
    sc.obj("Hills", parent=cam, p=[0, 0, 15], s=[round(VIEW_COVER * 100 / h[0], 4), round(10.4 * 100 / h[1], 4), 1],
           components=[comp("SpriteRenderer", sprite={"asset": HILLS}, sorting_order=-20)])


def effects(sc):
    wrong = sc.obj("HitEffect", components=[comp(
        "ParticleSystem", looping=False, duration=0.3, start_lifetime=0.5, start_speed=3, start_size=0.3,
        rate_over_time=80, start_color=[0.6, 0.55, 0.5, 1], play_on_awake=False, sorting_order=30)])
    pop = sc.obj("PopEffect", components=[comp(
        "ParticleSystem", looping=False, duration=0.2, start_lifetime=0.5, start_speed=3, start_size=0.3,
        rate_over_time=90, start_color=[1, 0.9, 0.3, 1], play_on_awake=False, sorting_order=30)])
    return wrong, pop


# Four pieces in five hold a letter, the fifth a rock: a letter comes every few seconds.
def spawner(sc, out, letter, container, extra=None):
    pickup = letter_pickup(sc, out, letter)
    obstacle = rock(sc, out)
    tmpl = ground_piece(sc, out, "GroundPiece", PIECE, 0, active=False)
    fields = dict(coveredDistance=19, coverThreshHold=15, garbageSize=4, platformPrefabs=[ref(tmpl)],
                  platformContainer=ref(container), itemSpawnPosition=[-PIECE / 2, 1.6], itemSpawnChance=0.95,
                  goodItemSpawnChance=0.8, randomize=True, useSecondarySpawnPosition=True,
                  SecondaryItemSpawnPosition=[-PIECE / 2, 1.1], pickableItemPrefab=ref(pickup),
                  obstaclePrefabs=[ref(obstacle)], useCustomSpawnPosForObstacle=True, obstacleSpawnPos=[-1.5, 1.0])
    fields.update(extra or {})
    return sc.obj("PlatformSpawner", components=[comp("Shared_PlatformSpawner", **fields)])


def hive_driver(sc, out, ui, player, hive):
    flag = sc.obj("FlagParticle", active=False, components=[
        comp("AudioSource", clip=sample.effect(out, "Audio/Kits/Pop"), play_on_awake=False),
        comp("FlagParticleToHive", travelTime=0.6)])
    s = fit(out, STAR, 0.7)
    sc.obj("Star", parent=flag, s=[s, s, 1], components=[comp("SpriteRenderer", sprite={"asset": STAR}, sorting_order=40)])
    item = sc.obj("UIItem", parent=ui, rect=rect((0.5, 0.5), (0, 0), (1, 1)), active=False, components=[
        comp("Image", sprite={"asset": STAR}, raycast_target=False), comp("ItemToHive", travelTime=1.0)])
    spawn = sc.obj("ItemSpawner", parent=ui, rect={"anchor_min": [0, 0], "anchor_max": [1, 1], "pos": [0, 0],
                                                    "size": [0, 0]},
                   components=[comp("CollectedItemSpawnerUI", particleObjectPrefab=ref(item))])
    controller = next(c for c in hive["components"] if c["type"] == "HiveController")
    d = sc.obj("HiveDriver")
    return sc.add(d, comp("KitSampleHiveDriver", player=ref(player), flagParticle=ref(flag),
                          itemSpawner=ref(spawn["components"][0]), hiveController=ref(controller)))


def follow_camera(sc, cam, player):
    cam["name"] = "MainCamera"
    sc.add(cam, comp("Shared_PlatformCameraController", target=ref(player), offSet=[-3.5, 0, 0],
                            followSpeed=4, ignoreY=True))


JUMP = {"keys": [[0, 0, 4, 4], [0.5, 1, 0, 0], [1, 0, -4, -4]]}


def kit_platformer(out, letter, logs=False):
    name, caption = (("Kit_PlatformerLogs", "Platformer: hop along the logs") if logs else
                     ("Kit_Platformer", "Platformer: run, jump, take the letters"))
    s = sample.Sample(out, name, caption, slot="Game2", letter=letter)
    sc = s.sc
    backdrop(sc, out, s.camera)
    ui = canvas(sc, "GameCanvas", order=5)
    hive = hive_ui(sc, out, ui)
    hit, pop = effects(sc)
    player = sc.obj("PlatformerPlayer", p=[0, GROUND_TOP + FOOT, 0], tag="Player")
    body = sc.add(player, comp("RigidBody", freeze_rotation=True, gravity_scale=2))
    # A round foot glides over the seams between ground pieces (a box would catch on them); small
    # enough that the 0.5 ground probe reaches the ground from its centre.
    sc.add(player, comp("CircleCollider", radius=FOOT))
    sc.add(player, comp("AudioSource", play_on_awake=False))
    clip = sc.obj("RunnerClip", parent=player, p=[0, 0.8 - FOOT, 0], components=[comp(
        "VectorAnimationPlayer", timeline=runner_timeline(out, "Animations/Kits/Runner", False),
        play_automatically=False, sorting_order=10)])
    stars = stars_over_head(sc, out, player, 1.5)
    sc.add(player, comp("Shared_PlatformController", runAnim={"startFrame": 1, "endFrame": 6},
                        actionAnim={"startFrame": 7, "endFrame": 12}, gafAnimation=ref(clip["components"][0]),
                        forwardVelocity=4 if logs else 3, jumpForce=2.6, jumpCurve=JUMP, jumpDuration=0.8,
                        groundLayer=1 << GROUND_LAYER, rigidBody=ref(body), starsOverHeadReference=ref(stars),
                        jumpSound=sample.effect(out, "Audio/Kits/Particle"), jumpLand=sample.effect(out, "Audio/Kits/Hit")))
    # The first stretch ends where the spawner's first piece begins (logs: two units before it).
    ground_piece(sc, out, "Ground", 40 if logs else 34, -1 if logs else 2, active=True)
    container = sc.obj("Platforms")
    platforms = log_spawner(sc, out, letter, container) if logs else spawner(sc, out, letter, container)
    driver = hive_driver(sc, out, ui, player, hive)
    sc.add(player, comp("Shared_PlatformerGameManager", gameCorrespondingLetter=letter, hiveReference=ref(hive),
                        # On the logs a crocodile bites and the hub hears of it, but the run goes on.
                        obstacleAnimated=logs, useCustomEventOnPickup=logs,
                        particleToHiveReference=ref(sc.obj("HiveTrail")), wrongParticleEffect=ref(hit),
                        popParticleEffect=ref(pop["components"][0]), vanishSpawnedItemsOnEnd=True,
                        itemPickEvent=[call(driver, "OnItemPicked")], gameEndEvent=[call(driver, "OnGameEnd")],
                        bubblePopSfx=sample.effect(out, "Audio/Kits/Pop"),
                        objectCollideSound=sample.effect(out, "Audio/Kits/Hit")))
    if logs:
        sc.obj("LogTrigger", components=[comp("KitSampleLogTrigger")])
        water_floor(sc, out, s.camera)
    else:
        props(sc, out, platforms)
    bird = sc.obj("Bird", active=False, components=[comp("Shared_FloatMotion", horizontalSpeed=-1.0, yRange=0.3,
                                                         motionCurve={"keys": [[0, 0, 6, 6], [0.5, 1, 0, 0], [1, 0, -6, -6]],
                                                                      "pre": "loop", "post": "loop"})])
    b = fit(out, BIRD, 0.9)
    sc.obj("Picture", parent=bird, s=[b, b, 1], components=[comp("SpriteRenderer", sprite={"asset": BIRD}, sorting_order=2)])
    sc.obj("BirdSpawner", components=[comp("PlatformerBirdSpawner", birdPrefab=ref(bird), playerReference=ref(player),
                                           spawnChance=0.5, spawnPosOffset=[-9, 3.2], reverseScale=False)])
    follow_camera(sc, s.camera, player)
    s.write(out)


LOG = "Sprites/Kits/Log"
LOG_END = "Sprites/Kits/LogEnd"
WATER_STRIP = "Sprites/Kits/WaterStrip"
LOG_Y = GROUND_TOP - 0.5     # the log's centre: its top is level with the ground


def log_pictures(out):
    def log():
        img = art.rounded((240, 60), art.rgba("#8B5A2B"), 26)
        Image, ImageDraw, _, _ = art._pil()
        d = ImageDraw.Draw(img)
        for y in (18, 32, 44):
            d.line((30, y, 210, y), fill=art.rgba("#6B4020"), width=3)
        return img

    def end():
        Image, ImageDraw, _, _ = art._pil()
        img = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.ellipse((2, 2, 61, 61), fill=art.rgba("#C8915A"), outline=art.rgba("#6B4020"), width=5)
        d.ellipse((20, 20, 43, 43), outline=art.rgba("#8B5A2B"), width=3)
        return img

    # Sliced: the rounded ends keep their size however long the log is stretched.
    if LOG + ".sprite.json" not in out.files:  # the platformer games' logs share it
        art.picture(out, LOG, "drawn", {"kind": "log"}, log, border=[30, 0, 30, 0])
    sample.picture(out, LOG_END, "drawn", {"kind": "log end"}, end)
    sample.picture(out, WATER_STRIP, "drawn", {"kind": "water strip"},
                   lambda: art.gradient((64, 64), art.rgba("#4FA3E0"), art.rgba("#1D5F9E")))


def croc_obstacle(sc, out):
    """"CrocObstacle": a crocodile in the water between the logs that bites ("mouth open") and goes
    back to "Crocodile_idle"."""
    image = "Sprites/Kits/Crocodile"
    k = fit(out, image, 1.8)
    frames = [[_draw(image, y=0.04 * math.sin(2 * math.pi * f / 10), sx=k)] for f in range(10)]
    frames += [[_draw(image, rot=30 * math.sin(math.pi * f / 16), sx=k * (1 + 0.1 * math.sin(math.pi * f / 16)))]
               for f in range(16)]
    once(out, "Animations/Kits/CrocObstacle.vector.json", {
        "frame_count": 26, "size": [2, 2], "frames": frames,
        "sequences": [{"name": "Crocodile_idle", "first": 1, "last": 10}, {"name": "mouth open", "first": 11, "last": 26}]})
    o = sc.obj("CrocObstacle", active=False)
    sc.add(o, comp("BoxCollider", size=[1.2, 1.0], is_trigger=True))
    sc.add(o, comp("Shared_ObstacleObject", obstacleHitSound=sample.effect(out, "Audio/Kits/Hit")))
    sc.obj("CrocClip", parent=o, p=[0, 0.3, 0], components=[comp(
        "VectorAnimationPlayer", timeline={"asset": "Animations/Kits/CrocObstacle"}, sequence="Crocodile_idle",
        fps=30, sorting_order=3)])
    return o


def log_spawner(sc, out, letter, container):
    """"LogSpawner": 12-unit sliced logs stretched by 0..3, two units apart; a letter or a crocodile on
    most of them. Its first-child anchor, left and right ends follow the stretch."""
    log_pictures(out)
    pickup = letter_pickup(sc, out, letter)
    croc = croc_obstacle(sc, out)
    t = layer(sc.obj("Log", p=[0, LOG_Y, 0], active=False), GROUND_LAYER)
    sc.add(t, comp("SpriteRenderer", sprite={"asset": LOG}, draw_mode="Sliced", size=[12, 1], sorting_order=-1))
    sc.add(t, comp("BoxCollider", size=[12, 1]))
    sc.add(t, comp("BoxCollider", size=[12, 1], offset=[0, 1], is_trigger=True))
    sc.add(t, comp("OnTriggerEnterInvoke"))
    sc.obj("ItemAnchor", parent=t, p=[0, 0.388, 0])
    e = fit(out, LOG_END, 1.0)
    for side, x in (("LeftEnd", -6), ("RightEnd", 6)):
        sc.obj(side, parent=t, p=[x, -0.64, 0], s=[e, e, 1],
               components=[comp("SpriteRenderer", sprite={"asset": LOG_END}, sorting_order=0)])
    return sc.obj("LogSpawner", components=[comp(
        "Shared_SlicedPlatformSpawner", coveredDistance=19, coverThreshHold=18, minExtraLength=0, maxExtraLength=2,
        garbageSize=4, slicedPlatformPrefabs=[ref(t)], platformContainer=ref(container), itemSpawnChance=0.95,
        itemSpawnPosition=[0, 1.2],
        goodItemSpawnChance=0.85, spawnAnExtraItemRandomlyInTheMiddle=True, pickableItemPrefab=ref(pickup),
        obstaclePrefabs=[ref(croc)], Notes="Logs over the river; crocodiles bite but do not stop the run")])


def water_floor(sc, out, cam):
    """The river under the logs: its surface is level with the logs' tops, so a runner that misses
    a log runs on over the water and can still jump. Its picture rides with the camera."""
    o = layer(sc.obj("River", p=[-1000, LOG_Y - 0.02, 1]), GROUND_LAYER)
    sc.add(o, comp("BoxCollider", size=[2100, 1]))
    w = px(out, WATER_STRIP)
    sc.obj("RiverPicture", parent=cam, p=[0, LOG_Y - 1.1, 14], s=[round(VIEW_COVER * 100 / w[0], 4), round(2.6 * 100 / w[1], 4), 1],
           components=[comp("SpriteRenderer", sprite={"asset": WATER_STRIP}, sorting_order=-4, color=[1, 1, 1, 0.95])])


def props(sc, out, platforms):
    """Trees and flowers along the ground, one combination on most new platforms."""
    kinds = []
    for name, path, units in (("TreeProp", TREE, 2.6), ("FlowerProp", FLOWER, 0.8)):
        o = sc.obj(name, active=False, components=[comp("Shared_PlatformProp", spawnHeight=GROUND_TOP + units / 2)])
        sc.obj("Picture", parent=o, s=[fit(out, path, units)] * 2 + [1],
               components=[comp("SpriteRenderer", sprite={"asset": path}, sorting_order=-3)])
        kinds.append(o)
    tree, flower = kinds
    combos = [[(tree, 0)], [(flower, 1.5), (flower, 2.5)], [(tree, 2), (flower, 0.5)], [(flower, 3)]]
    sp = sc.obj("PropSpawner", components=[comp("Shared_PropSpawner", combinationProps=[
        {"combinations": [{"prefab": ref(o), "positionOffset": [x, 0]} for o, x in c]} for c in combos],
        destroyAfter20Seconds=True)])
    spawner_comp = platforms["components"][0]
    spawner_comp["fields"]["OnPlatformSpawn"] = [call(sp["components"][0], "SpawnProps")]


def kit_unicycle(out, letter):
    s = sample.Sample(out, "Kit_Unicycle", "Unicycle: ride, jump, take the letters", slot="Game2", letter=letter)
    unicycle_game(out, s.sc, s.camera, letter)
    s.write(out)


def unicycle_game(out, sc, cam, letter):
    backdrop(sc, out, cam)
    ui = canvas(sc, "GameCanvas", order=5)
    hive = hive_ui(sc, out, ui)
    hit, pop = effects(sc)
    ride = sc.obj("Unicycle", p=[0, GROUND_TOP + 0.75, 0], tag="Player")
    body = sc.add(ride, comp("RigidBody", freeze_rotation=True, gravity_scale=2))
    sc.add(ride, comp("CircleCollider", radius=0.7))
    sc.add(ride, comp("AudioSource", play_on_awake=False))
    clip = sc.obj("UnicycleClip", parent=ride, p=[0, 0.1, 0])
    sc.add(clip, comp("VectorAnimationPlayer", timeline=runner_timeline(out, "Animations/Kits/Unicycle", True),
                      play_automatically=False, sorting_order=10))
    player = sc.add(clip, comp("Shared_AnimationPlayer", clip={"startFrame": 1, "endFrame": 6}, playFrameEach=0.06))
    stars = stars_over_head(sc, out, ride, 1.8)
    flag = sc.obj("Flag", p=[40, GROUND_TOP + 1.0, 0])
    sc.add(flag, comp("BoxCollider", size=[1.2, 5], is_trigger=True))
    flag_clip = sc.obj("FlagClip", parent=flag, p=[0, 0.2, 0], components=[
        comp("VectorAnimationPlayer", timeline=flag_timeline(out), play_automatically=True, fps=12, sorting_order=4)])
    del flag_clip
    uni = sc.add(ride, comp("UniCycle_Controller", forwardVelocity=3, jumpForce=2.6, jumpCurve=JUMP, jumpDuration=0.8,
                            groundLayer=1 << GROUND_LAYER, animationPlayer=ref(player),
                            jumpClip={"startFrame": 7, "endFrame": 12}, rigidBody=ref(body), flag=ref(flag),
                            starsOverHeadReference=ref(stars), jumpSFX=sample.effect(out, "Audio/Kits/Particle"),
                            landSFX=sample.effect(out, "Audio/Kits/Hit")))
    sc.add(flag, comp("OnTriggerEnterEvent", checkForPlayerTag=True, action=[call(uni, "OnFlagEnter")]))
    # The first stretch ends where the spawner's first piece begins.
    ground_piece(sc, out, "Ground", 34, 2, active=True)
    opening_letters(sc, out, letter, OPENING_X, OPENING_Y)
    container = sc.obj("Platforms")
    spawner(sc, out, letter, container)
    driver = hive_driver(sc, out, ui, ride, hive)
    manager = sc.obj("PlatformerManager")
    sc.add(manager, comp("AudioSource", play_on_awake=False))
    sc.add(manager, comp("Shared_PlatformerGameManager", gameCorrespondingLetter=letter, hiveReference=ref(hive),
                         particleToHiveReference=ref(sc.obj("HiveTrail")), wrongParticleEffect=ref(hit),
                         popParticleEffect=ref(pop["components"][0]), vanishSpawnedItemsOnEnd=True,
                         useCustomEventOnPickup=True, endScreenHandlesInEvents=True,
                         itemPickEvent=[call(driver, "OnItemPicked")],
                         gameEndEvent=[call(uni, "TriggerGameEndEvents"), call(driver, "OnGameEnd")],
                         pickUpEvent=[call(uni, "OnObstacleHit")],
                         tutorialAudio=instruction(out, f"Audio/Kits/Unicycle/Instruction_{letter}", UNICYCLE_INSTRUCTION, letter),
                         bubblePopSfx=sample.effect(out, "Audio/Kits/Pop"),
                         objectCollideSound=sample.effect(out, "Audio/Kits/Hit")))
    follow_camera(sc, cam, ride)


ROPE_SEG = "Sprites/Kits/RopeSegment"
BEAM = "Sprites/Kits/RopeBeam"
ROPE_TOP = 4.6       # the anchor's height
ROPE_LINKS = 5       # links of 0.8 units: the end hangs 4 below the anchor
ROPE_GAP = 6.0       # between ropes
HINGE_OFFSET = [0, -1.55, 0]


def rope_pictures(out):
    def seg():
        Image, ImageDraw, _, _ = art._pil()
        img = Image.new("RGBA", (24, 80), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.rounded_rectangle((2, 0, 21, 79), 8, fill=art.rgba("#C8A060"), outline=art.rgba("#7A5A2A"), width=3)
        for y in (14, 40, 66):
            d.line((4, y - 6, 19, y + 6), fill=art.rgba("#7A5A2A"), width=3)
        return img

    sample.picture(out, ROPE_SEG, "drawn", {"kind": "rope link"}, seg)
    sample.picture(out, BEAM, "drawn", {"kind": "beam"}, lambda: art.rounded((120, 40), art.rgba("#8B5A2B"), 14))


def rope(sc, out, name, x, active):
    """A rope: a static anchor (the root) and a hinged chain of links ending in "RopeEnd"."""
    root = sc.obj(name, p=[x, ROPE_TOP, 0], active=active)
    sc.add(root, comp("RigidBody", body_type="Static"))
    sc.add(root, comp("Shared_Platform", spawnHeight=ROPE_TOP, coverDistance=ROPE_GAP))
    b = px(out, BEAM)
    sc.obj("Beam", parent=root, p=[0, 0.2, 0], s=[round(1.2 * 100 / b[0], 4), round(0.4 * 100 / b[1], 4), 1],
           components=[comp("SpriteRenderer", sprite={"asset": BEAM}, sorting_order=1)])
    g = px(out, ROPE_SEG)
    prev, parent = None, root
    for k in range(ROPE_LINKS):
        last = k == ROPE_LINKS - 1
        link = sc.obj("RopeEnd" if last else f"Link{k + 1}", parent=root, p=[0, -0.8 * (k + 1), 0])
        body = sc.add(link, comp("RigidBody", mass=0.4, angular_drag=0.5))
        sc.add(link, comp("HingeJoint", connected_body=ref(prev) if prev else ref(root["components"][0]),
                          anchor=[0, 0.4], connected_anchor=[0, -0.4] if prev else [0, 0]))
        sc.obj("Picture", parent=link, s=[round(0.24 * 100 / g[0], 4), round(0.8 * 100 / g[1], 4), 1],
               components=[comp("SpriteRenderer", sprite={"asset": ROPE_SEG}, sorting_order=2)])
        if last:
            # The monster's centre hangs 1.55 below the end's (the hinge's anchors), its head about
            # half a unit lower than the last link reaches: one more drawn link, behind the
            # monster, carries the rope down to it.
            sc.obj("Grip", parent=link, p=[0, -0.8, 0], s=[round(0.24 * 100 / g[0], 4), round(0.8 * 100 / g[1], 4), 1],
                   components=[comp("SpriteRenderer", sprite={"asset": ROPE_SEG}, sorting_order=2)])
        prev = body
    end = next(o for o in sc.objects if o["parent"] == root["id"] and o["name"] == "RopeEnd")
    sc.add(root, comp("Shared_Rope", ropeEnd=ref(end)))
    return root, end


def kit_rope_swing(out, letter):
    rope_pictures(out)
    s = sample.Sample(out, "Kit_RopeSwing", "Rope swing: tap to leap", slot="Game2", letter=letter)
    rope_swing_game(out, s.sc, s.camera, letter)
    s.write(out)


def rope_swing_game(out, sc, cam, letter):
    backdrop(sc, out, cam)
    ui = canvas(sc, "GameCanvas", order=5)
    hive = hive_ui(sc, out, ui)
    hit, pop = effects(sc)
    # The monster starts on a ledge and leaps to the first listed rope.
    ledge = layer(sc.obj("Ledge", p=[3, -2.4, 0]), GROUND_LAYER)
    sc.add(ledge, comp("BoxCollider", size=[4, 1]))
    g = px(out, GROUND)
    sc.obj("Picture", parent=ledge, s=[round(4 * 100 / g[0], 4), round(1 * 100 / g[1], 4), 1],
           components=[comp("SpriteRenderer", sprite={"asset": GROUND}, sorting_order=-2)])
    monster = sc.obj("Monster", p=[3, -1.4, 0], tag="Player")
    body = sc.add(monster, comp("RigidBody", gravity_scale=1.5, angular_drag=1))
    sc.add(monster, comp("CircleCollider", radius=0.5))
    k = fit(out, RUNNER, 1.5)
    idle = sc.obj("MonsterIdle", parent=monster, s=[-k, k, 1],
                  components=[comp("SpriteRenderer", sprite={"asset": RUNNER}, sorting_order=10)])
    roll = sc.obj("MonsterRolling", parent=monster, active=False)
    frames = [[_draw(RUNNER, rot=-30 * f, sx=-fit(out, RUNNER, 1.3), sy=fit(out, RUNNER, 1.3))] for f in range(12)]
    once(out, "Animations/Kits/MonsterRoll.vector.json", {"frame_count": 12, "size": [1.6, 1.6], "frames": frames})
    sc.add(roll, comp("VectorAnimationPlayer", timeline={"asset": "Animations/Kits/MonsterRoll"}, fps=24,
                      sorting_order=10))
    ropes = [rope(sc, out, f"Rope{i}", -ROPE_GAP * (i - 1) - 1, True) for i in (1, 2, 3)]
    template, _ = rope(sc, out, "Rope", 0, False)
    flag = sc.obj("Flag", p=[0, -20, 0])
    sc.obj("FlagClip", parent=flag, p=[0, 1.1, 0], components=[
        comp("VectorAnimationPlayer", timeline=flag_timeline(out), play_automatically=True, fps=12, sorting_order=4)])
    swing_obj = sc.obj("RopeSwing")
    sc.add(swing_obj, comp("AudioSource", play_on_awake=False))
    loop = sc.add(swing_obj, comp("AudioSource", clip=sample.effect(out, "Audio/Kits/Chime"), loop=True, volume=0.25,
                                  play_on_awake=False))
    swing = sc.add(swing_obj, comp(
        "Shared_RopeSwingController", spawnedRopesEnd=[ref(e) for _, e in ropes], monsterReference=ref(monster),
        idleMonsterReference=ref(idle), rollingMonsterReference=ref(roll), hingeOffset=HINGE_OFFSET, flag=ref(flag),
        ropeGrabSounds=[sample.effect(out, "Audio/Kits/Hit"), sample.effect(out, "Audio/Kits/Pop")],
        monsterJumpSound=sample.effect(out, "Audio/Kits/Particle"), ropeSwingAudioSource=ref(loop)))
    del body
    container = sc.obj("Platforms")
    pickup = letter_pickup(sc, out, letter)
    # A letter halfway along the arc to each new rope (the arc's top is 3.5 above the hanging point);
    # the spawner's ropes begin past the three first, so the arcs between those carry letters laid here.
    arc_y = ROPE_TOP - 0.8 * ROPE_LINKS - 1.55 + 3.4
    opening_letters(sc, out, letter, [-ROPE_GAP * (i - 1) - 1 - ROPE_GAP / 2 for i in (1, 2)], arc_y)
    sc.obj("PlatformSpawner", components=[comp(
        "Shared_PlatformSpawner", coveredDistance=ROPE_GAP * 3 + 1, coverThreshHold=16, garbageSize=5,
        platformPrefabs=[ref(template)], platformContainer=ref(container),
        itemSpawnPosition=[ROPE_GAP / 2, -0.8 * ROPE_LINKS - 1.55 + 3.4], itemSpawnChance=1, goodItemSpawnChance=1,
        pickableItemPrefab=ref(pickup))])
    driver = hive_driver(sc, out, ui, monster, hive)
    manager = sc.obj("PlatformerManager")
    sc.add(manager, comp("AudioSource", play_on_awake=False))
    sc.add(manager, comp("Shared_PlatformerGameManager", gameCorrespondingLetter=letter, hiveReference=ref(hive),
                         particleToHiveReference=ref(sc.obj("HiveTrail")), wrongParticleEffect=ref(hit),
                         popParticleEffect=ref(pop["components"][0]), useCustomEventOnPickup=True,
                         endScreenHandlesInEvents=True, vanishSpawnedItemsOnEnd=True,
                         itemPickEvent=[call(swing, "ItemPickUpEvent"), call(driver, "OnItemPicked")],
                         gameEndEvent=[call(swing, "TriggerGameEndEvents"), call(driver, "OnGameEnd")],
                         tutorialAudio=instruction(out, f"Audio/Kits/RopeSwing/Instruction_{letter}", ROPE_SWING_INSTRUCTION, letter),
                         bubblePopSfx=sample.effect(out, "Audio/Kits/Pop")))
    follow_camera(sc, cam, monster)


# The monster's instructions of the unicycle and the rope swing, for the host letter's name.
UNICYCLE_INSTRUCTION = "اُنْقُرْ لِتَقْفِزَ الدَّرَّاجَةُ فَوْقَ الصُّخُورِ، وَاجْمَعْ حَرْفَ {name}"
ROPE_SWING_INSTRUCTION = "اُنْقُرْ لِيَقْفِزَ الوَحْشُ مِنْ حَبْلٍ إِلَى حَبْلٍ، وَاجْمَعْ حَرْفَ {name}"


# The slot rows these games fill, by their "game" text: (folder, builder).
ROW_GAMES = {"unicycle": ("Unicycle", unicycle_game), "rope swing": ("RopeSwing", rope_swing_game)}


def slot_prefab(out, builder, letter, note):
    """The island slot's game: the sample's objects under one root, with its own following camera
    (the loader then switches the scene's off) and its own music."""
    sc = letter_stream.Rooted(note, "PlatformerGame")
    cam = camera(sc, (0.62, 0.84, 0.96, 1))
    sc.obj("Music", components=[comp("AudioSource", clip=sample.music(out), loop=True, volume=0.35, play_on_awake=True),
                                comp("MusicLoopManager")])
    builder(out, sc, cam, letter)
    return sc


def build(out):
    letter_stream.pictures(out)  # the shared pictures, made once whichever module runs first
    pictures(out)
    kit_platformer(out, letters.island_letters(0)[1])
    kit_platformer(out, letters.island_letters(1)[0], logs=True)
    kit_unicycle(out, "aeen")
    kit_rope_swing(out, "tha")
    for row in letters.SLOT_ROWS:
        if row["game"] not in ROW_GAMES:
            continue
        folder, builder = ROW_GAMES[row["game"]]
        path = f"Prefabs/Minigames/{folder}/{row['letter']}"
        if row["prefab"] != path:
            raise ContentError(f"slots.json: {row['scene']} {row['letter']} ({row['game']}) names {row['prefab']}, "
                               f"expected {path}")
        out.json(path + ".prefab.json", slot_prefab(out, builder, row["letter"],
                                                    f"The {row['game']} of {row['letter']}: tap to jump or leap."))
