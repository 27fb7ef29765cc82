"""The platformer letter games (Prefabs/Minigames/Platformers/<letter>), each on the platformer kit:
the goose of waw (the kit's own runner) gathers a gosling with every letter it picks; the monster of
kaf runs over floating logs that sink under a hard landing; the cat of haaa pushes a ball of wool
that grows with every letter. A tap anywhere jumps; the runner runs by itself into the letters.

World units: the camera shows 10 units of height (y -5 to 5) and follows the runner in x.
"""
from ..builder import call, camera, canvas, comp, ref
from ..kits import platformer as kit
from ..kits import sample
from ..kits.letter_stream import Rooted, fit, hive_ui, stars_over_head
from . import parts

NAME = "platformers"
GAME = "Platformers"
ROOT = "Sprites/Minigames/Platformers"
AUDIO = "Audio/Minigames/Platformers"
CLIP = "Animations/Minigames/Platformers"
# Up at t 0.5 and back down, steepest at the ends: a hard landing on the logs.
JUMP = {"keys": [[0, 0, 4, 4], [0.5, 1, 0, 0], [1, 0, -4, -4]], "pre": "clamp", "post": "clamp"}
EASE = {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]], "pre": "clamp", "post": "clamp"}
# The sink under a landing: down and back up.
SINK = {"keys": [[0, 0, 4, 4], [0.35, 1, 0, 0], [1, 0, 0, 0]], "pre": "clamp", "post": "clamp"}
INSTRUCTIONS = {
    "waw": "اُنْقُرْ لِتَقْفِزَ الإِوَزَّةُ، وَاجْمَعْ حَرْفَ الوَاوِ لِتَتْبَعَهَا صِغَارُهَا",
    "kaf": "اُنْقُرْ لِيَقْفِزَ الوَحْشُ عَلَى الجُذُوعِ، وَاجْمَعْ حَرْفَ الكَافِ",
    "haaa": "اُنْقُرْ لِتَقْفِزَ القِطَّةُ، وَاجْمَعْ حَرْفَ الهَاءِ لِتَكْبُرَ كُرَةُ الصُّوفِ",
}
# The cat's ground lies lower than the kit's: a seated cat stands at local y -2 or below.
CAT_GROUND = -3.3


def sounds(out):
    return {
        "jump": parts.effect(out, f"{AUDIO}/Jump", [523, 784], 0.07),
        "land": parts.effect(out, f"{AUDIO}/Land", [262, 196], 0.06),
        "splash": [parts.effect(out, f"{AUDIO}/Splash{k}", notes, 0.05)
                   for k, notes in enumerate(([1568, 1175, 880], [1397, 1047, 784]))],
        "peep": parts.effect(out, f"{AUDIO}/Peep", [1760, 2093], 0.05),
        "music": parts.effect(out, f"{AUDIO}/Music", [392, 523, 659, 523, 440, 587, 698, 587], 0.3),
    }


def hides_after(out, sc, o, seconds):
    """The object hides itself `seconds` after it is shown (its clip plays whenever it is enabled)."""
    path = "Animations/Minigames/Platformers/HideAfter%g" % seconds
    if path + ".anim.json" not in out.files:
        out.json(path + ".anim.json", {"length": seconds, "loop": False, "events": [], "curves": [
            {"path": "", "property": "active", "curve": {"keys": [[0, 1, 0, 0], [seconds, 0, 0, 0]]}}]})
    sc.add(o, comp("ClipAnimation", clips=[{"asset": path}], play_automatically=True))
    return o


def stars(out, sc, parent, y):
    return hides_after(out, sc, stars_over_head(sc, out, parent, y), 1.0)


def manager_fields(sc, out, host, hive, hit, pop, **extra):
    fields = dict(gameCorrespondingLetter=host, hiveReference=ref(hive), particleToHiveReference=ref(sc.obj("HiveTrail")),
                  wrongParticleEffect=ref(hit), popParticleEffect=ref(pop["components"][0]),
                  bubblePopSfx=sample.effect(out, "Audio/Kits/Pop"), objectCollideSound=sample.effect(out, "Audio/Kits/Hit"),
                  tutorialAudio=parts.instruction(out, f"{AUDIO}/Instruction_{host}", INSTRUCTIONS[host]))
    fields.update(extra)
    return comp("Shared_PlatformerGameManager", **fields)


def common(out, sc, cam):
    kit.backdrop(sc, out, cam)
    ui = canvas(sc, "GameCanvas", order=5)
    hive = hive_ui(sc, out, ui)
    hit, pop = kit.effects(sc)
    return hive, hit, pop


# ---- the goose of waw ----

def goose_game(out, sc, cam, host, fx):
    goose_pic = parts.emoji_sprite(out, f"{ROOT}/Goose", [0x1FABF], 200)
    chick_pic = parts.emoji_sprite(out, f"{ROOT}/Gosling", [0x1F424], 110)
    run = [parts.pose(dy=0.07 * abs(k), rot=5 * k) for k in (0, 0.5, 1, 0, -0.5, -1)]
    leap = [parts.pose(rot=-10 * k, sx=1 - 0.06 * k, sy=1 + 0.1 * k) for k in (0.3, 0.7, 1, 1, 0.7, 0.3)]
    goose_clip = parts.pose_clip(out, f"{CLIP}/Goose", goose_pic["asset"], [("Run", run), ("Jump", leap)], size=(2.2, 2.2))
    # Frames 1..9 the gosling's trot, 10..24 its hop (the gosling manager shows them by the jump).
    trot = [parts.pose(dy=0.05 * abs(((k % 3) - 1)), rot=4 * ((k % 3) - 1)) for k in range(9)]
    hop = [parts.pose(rot=-8 * (1 - abs(k - 7) / 7), sy=1 + 0.08 * (1 - abs(k - 7) / 7)) for k in range(15)]
    chick_clip = parts.pose_clip(out, f"{CLIP}/Gosling", chick_pic["asset"], [("Trot", trot), ("Hop", hop)],
                                 size=(1.2, 1.2))
    hive, hit, pop = common(out, sc, cam)

    goose = sc.obj("Goose", p=[0, kit.GROUND_TOP + kit.FOOT, 0], tag="Player")
    body = sc.add(goose, comp("RigidBody", freeze_rotation=True, gravity_scale=2))
    sc.add(goose, comp("CircleCollider", radius=kit.FOOT))
    sc.add(goose, comp("AudioSource", play_on_awake=False))
    k = fit(out, goose_pic["asset"], 1.0)
    clip = sc.obj("GooseClip", parent=goose, p=[0, 0.75 - kit.FOOT, 0], s=[k * 1.6, k * 1.6, 1], components=[
        comp("VectorAnimationPlayer", timeline=goose_clip, play_automatically=False, sorting_order=10)])
    controller = sc.add(goose, comp(
        "Shared_PlatformController", runAnim={"startFrame": 1, "endFrame": 6}, actionAnim={"startFrame": 7, "endFrame": 12},
        gafAnimation=ref(clip["components"][0]), forwardVelocity=3, jumpForce=2.6, jumpCurve=JUMP, jumpDuration=0.8,
        groundLayer=1 << kit.GROUND_LAYER, rigidBody=ref(body), starsOverHeadReference=ref(stars(out, sc, goose, 1.8)),
        jumpSound=fx["jump"], jumpLand=fx["land"]))
    kit.ground_piece(sc, out, "Ground", 34, 2, active=True)
    kit.opening_letters(sc, out, host, kit.OPENING_X, kit.OPENING_Y)
    container = sc.obj("Platforms")
    platforms = kit.spawner(sc, out, host, container)
    kit.props(sc, out, platforms)
    sc.add(goose, manager_fields(sc, out, host, hive, hit, pop, vanishSpawnedItemsOnEnd=True))

    gosling = sc.obj("Gosling", active=False)
    c = fit(out, chick_pic["asset"], 1.0)
    chick = sc.obj("GoslingClip", parent=gosling, s=[c * 0.75, c * 0.75, 1], p=[0, 0.3, 0])
    sc.add(chick, comp("VectorAnimationPlayer", timeline=chick_clip, play_automatically=False, sorting_order=9))
    sc.add(chick, comp("Shared_AnimationPlayer", clip={"startFrame": 1, "endFrame": 9}, playFrameEach=0.06))
    geese = sc.obj("Goslings")
    sc.add(geese, comp("AudioSource", play_on_awake=False))
    sc.add(geese, comp("GoslingManager", goslingPrefab=ref(gosling), gooseReference=ref(goose), goslingMoveCurve=EASE,
                       offset=[0, -kit.FOOT], gooseController=ref(controller), jumpSFX=fx["peep"]))
    kit.follow_camera(sc, cam, goose)


# ---- the monster of kaf on the logs ----

def monster_game(out, sc, cam, host, fx):
    monster_pic = kit.RUNNER
    k = fit(out, monster_pic, 1.6)
    hive, hit, pop = common(out, sc, cam)
    roll = [parts.pose(rot=-30 * f) for f in range(12)]
    roll_clip = parts.pose_clip(out, f"{CLIP}/MonsterRoll", monster_pic, [("Roll", roll)], size=(2, 2))
    run = [parts.pose(dy=0.08 * abs(k2), rot=4 * k2) for k2 in (0, 0.5, 1, 0, -0.5, -1)]
    run_clip = parts.pose_clip(out, f"{CLIP}/MonsterRun", monster_pic, [("Run", run)], size=(2, 2))

    monster = sc.obj("Monster", p=[0, kit.GROUND_TOP + 0.8, 0], tag="Player")
    body = sc.add(monster, comp("RigidBody", freeze_rotation=True, gravity_scale=2, mass=1.5))
    # Frictionless, as the cat: its push (3 x its speed a frame) is about what friction would take at
    # 50 frames a second, so a slower frame rate would leave it standing.
    capsule = sc.add(monster, comp("CapsuleCollider", size=[0.9, 1.6], material={"friction": 0, "bounciness": 0}))
    sc.add(monster, comp("AudioSource", play_on_awake=False))
    pose = [-k, k, 1]
    running = sc.obj("Running", parent=monster, s=pose, components=[
        comp("VectorAnimationPlayer", timeline=run_clip, fps=14, sorting_order=10)])
    rolling = sc.obj("Rolling", parent=monster, s=pose, active=False, components=[
        comp("VectorAnimationPlayer", timeline=roll_clip, fps=24, sorting_order=10)])
    standing = sc.obj("Standing", parent=monster, s=pose, active=False, components=[
        comp("SpriteRenderer", sprite={"asset": monster_pic}, sorting_order=10)])

    flag = sc.obj("Flag", p=[0, -60, 0])
    sc.add(flag, comp("BoxCollider", size=[1.2, 6], offset=[0, 2], is_trigger=True))
    rise = "Animations/Minigames/Platformers/FlagRise"
    if rise + ".anim.json" not in out.files:
        out.json(rise + ".anim.json", {"length": 0.4, "loop": False, "events": [], "curves": [
            {"path": "", "property": "scale.y", "curve": {"keys": [[0, 0, 0, 0], [0.3, 1.15, 0, 0], [0.4, 1, 0, 0]]}}]})
    sc.obj("FlagClip", parent=flag, p=[0, 1.1, 0], components=[
        comp("VectorAnimationPlayer", timeline=kit.flag_timeline(out), play_automatically=True, fps=12, sorting_order=4),
        comp("ClipAnimation", clips=[{"asset": rise}], play_automatically=False)])

    mc = sc.add(monster, comp(
        "MonsterPlatform_Controller", forwardVelocity=4, jumpForce=2.6, jumpCurve=JUMP, jumpDuration=0.8,
        groundLayer=1 << kit.GROUND_LAYER, rigidBody=ref(body), capsuleCollider2D=ref(capsule),
        gafAnimation=ref(running), rollinAnim=ref(rolling), starsOverHeadReference=ref(stars(out, sc, monster, 1.5)),
        flag=ref(flag), applyLandingAnimation=True, landingCurve=SINK, landingAnimationLength=0.6,
        standingMonsterAnimation=ref(standing), jumpSFX=fx["jump"], landSFX=fx["land"], waterSplashSFX=fx["splash"]))
    sc.add(flag, comp("OnTriggerEnterEvent", checkForPlayerTag=True, action=[call(mc, "StopPlayer")]))

    kit.ground_piece(sc, out, "Ground", 40, -1, active=True)
    kit.opening_letters(sc, out, host, (-5.0, -11.0), kit.OPENING_Y)
    container = sc.obj("Platforms")
    spawner = kit.log_spawner(sc, out, host, container)
    # A letter on every log and a crocodile on few: a bite throws the monster back 8 units and more,
    # so that two bites and a bare log would leave a child without a letter in view for 12 s.
    spawner["components"][0]["fields"].update(itemSpawnChance=1, goodItemSpawnChance=0.92)
    log = next(o for o in sc.objects if o["name"] == "Log" and not o.get("active", True))
    for c in log["components"]:
        if c["type"] == "OnTriggerEnterInvoke":
            c["fields"]["checkForPlayerTag"] = True
    for end in (o for o in sc.objects if o["parent"] == log["id"] and o["name"] in ("LeftEnd", "RightEnd")):
        sc.add(end, comp("ParticleSystem", looping=False, duration=0.2, start_lifetime=0.6, start_speed=4, start_size=0.25,
                         rate_over_time=70, start_color=[0.75, 0.9, 1, 1], play_on_awake=False, sorting_order=12))
    kit.water_floor(sc, out, cam)

    manager = sc.obj("PlatformerManager")
    sc.add(manager, comp("AudioSource", play_on_awake=False))
    sc.add(manager, manager_fields(sc, out, host, hive, hit, pop, obstacleAnimated=True, useCustomEventOnPickup=True,
                                   endScreenHandlesInEvents=True, pickUpEvent=[call(mc, "OnItemPickup")],
                                   gameEndEvent=[call(mc, "TriggerGameEndEvents")]))
    kit.follow_camera(sc, cam, monster)


# ---- the cat of haaa with its wool ----

def cat_ground(sc, out, name, width, x, active):
    o = kit.ground_piece(sc, out, name, width, x, active)
    o["transform"]["p"] = [x, CAT_GROUND - kit.PIECE_H / 2, 0]
    for c in o["components"]:
        if c["type"] == "Shared_Platform":
            c["fields"]["spawnHeight"] = CAT_GROUND - kit.PIECE_H / 2
    return o


def cat_game(out, sc, cam, host, fx):
    cat_pic = parts.emoji_sprite(out, f"{ROOT}/Cat", [0x1F408], 200)
    wool_pic = parts.emoji_sprite(out, f"{ROOT}/Wool", [0x1F9F6], 120, ppu=240)
    sit = parts.bob(8)
    stand = [parts.pose(dy=0.03 * k, sy=1 + 0.03 * k) for k in range(4)]
    run = [parts.pose(dy=0.08 * abs(k), rot=-5 * k) for k in (0, 0.5, 1, 0, -0.5, -1)]
    leap = [parts.pose(rot=12 * k, sx=1 + 0.08 * k, sy=1 - 0.05 * k) for k in (0.3, 0.7, 1, 1, 1, 0.7, 0.3)]
    seqs = [("Sit", sit), ("SitToRun", stand), ("Run", run), ("Jump", leap)]
    cat_clip = parts.pose_clip(out, f"{CLIP}/Cat", cat_pic["asset"], seqs, size=(2.2, 2.2))
    ranges, first = {}, 1
    for n, poses in seqs:
        ranges[n] = {"startFrame": first, "endFrame": first + len(poses) - 1}
        first += len(poses)
    hive, hit, pop = common(out, sc, cam)

    cat = sc.obj("Cat", p=[0, CAT_GROUND + 0.3, 0], tag="Player")
    body = sc.add(cat, comp("RigidBody", freeze_rotation=True, gravity_scale=2, mass=1.5))
    # Frictionless: the cat's push (3 x its speed) alone moves it along the ground, jumping or not.
    capsule = sc.add(cat, comp("CapsuleCollider", size=[1.4, 1.6], offset=[0, 0.5],
                               material={"friction": 0, "bounciness": 0}))
    sc.add(cat, comp("AudioSource", play_on_awake=False))
    k = fit(out, cat_pic["asset"], 1.0) * 2.2
    # The picture faces left; the cat runs right.
    shown = sc.obj("CatClip", parent=cat, p=[0, 0.8, 0], s=[-k, k, 1])
    sc.add(shown, comp("VectorAnimationPlayer", timeline=cat_clip, play_automatically=False, sorting_order=10))
    anim = sc.add(shown, comp("Shared_AnimationPlayer", clip=ranges["Sit"], playFrameEach=0.07))
    leg = sc.obj("Leg", parent=cat, p=[0.4, -0.2, 0])
    rig = sc.obj("WoolRig", parent=cat, p=[1.8, 0.2, 0])
    # 0.5 units at scale 1: the ball starts at 0.6 and grows to about 1.4 (a scale of length 4).
    wool = sc.obj("Wool", parent=rig, s=[1.2, 1.2, 1], components=[
        comp("SpriteRenderer", sprite=wool_pic, sorting_order=11)])
    cc = sc.add(cat, comp(
        "CatPlatform_Controller", forwardVelocity=3.2, jumpForce=17, jumpDuration=0.75, groundLayer=1 << kit.GROUND_LAYER,
        sitIdle=ranges["Sit"], sitToRunning=ranges["SitToRun"], runningLoop=ranges["Run"], jump=ranges["Jump"],
        jumpAnimSpeed=1.2, runningAnimSpeed=1.0, rigidBody=ref(body), capsuleCollider2D=ref(capsule),
        catAnimation=ref(anim), starsOverHeadReference=ref(stars(out, sc, cat, 1.9)), woolTransformParent=ref(rig),
        woolTransform=ref(wool), catLegTransform=ref(leg), woolOffset=[2.2, 0], jumpSFX=fx["jump"], landSFX=fx["land"]))

    # The first stretch, then the spawner's pieces toward +x; a floor under all of it catches a
    # knock-back that lands where the pieces behind are gone.
    cat_ground(sc, out, "Ground", 34, 0, active=True)
    kit.opening_letters(sc, out, host, (6.0, 12.0), CAT_GROUND + 1.3)
    floor = kit.layer(sc.obj("Floor", p=[0, CAT_GROUND - 0.5, 1]), kit.GROUND_LAYER)
    sc.add(floor, comp("BoxCollider", size=[4000, 1]))
    container = sc.obj("Platforms")
    tmpl = cat_ground(sc, out, "GroundPiece", kit.PIECE, 0, active=False)
    pickup = kit.letter_pickup(sc, out, host)
    rock = kit.rock(sc, out)
    sc.obj("PlatformSpawner", components=[comp(
        "Shared_PlatformSpawner", coveredDistance=21, coverThreshHold=15, garbageSize=4, platformPrefabs=[ref(tmpl)],
        platformContainer=ref(container), itemSpawnPosition=[kit.PIECE / 2, 1.9], itemSpawnChance=0.95,
        goodItemSpawnChance=0.8, randomize=True, pickableItemPrefab=ref(pickup), obstaclePrefabs=[ref(rock)],
        useCustomSpawnPosForObstacle=True, obstacleSpawnPos=[kit.PIECE / 2, 1.0], inverseDirection=True)])

    manager = sc.obj("PlatformerManager")
    sc.add(manager, comp("AudioSource", play_on_awake=False))
    sc.add(manager, manager_fields(sc, out, host, hive, hit, pop, useCustomEventOnPickup=True, endScreenHandlesInEvents=True,
                                   vanishSpawnedItemsOnEnd=True, onInstructionEnds=[call(cc, "StartRunningAnimation")],
                                   itemPickEvent=[call(cc, "OnLetterPickUp")], pickUpEvent=[call(cc, "OnItemPickup")],
                                   gameEndEvent=[call(cc, "StopPlayer")]))
    cam["name"] = "MainCamera"
    sc.add(cam, comp("Shared_PlatformCameraController", target=ref(cat), offSet=[3.5, 0, 0], followSpeed=4, ignoreY=True))


GAMES = {"waw": ("goose", goose_game), "kaf": ("monster", monster_game), "haaa": ("cat", cat_game)}


def prefab(out, row):
    host = row["letter"]
    who, builder = GAMES[host]
    sc = Rooted(f"The {row['game']} of {host}: tap to jump, run into the letters.", "PlatformerGame")
    cam = camera(sc, (0.62, 0.84, 0.96, 1))
    fx = sounds(out)
    sc.obj("Music", components=[comp("AudioSource", clip=fx["music"], loop=True, volume=0.35, play_on_awake=True),
                                comp("MusicLoopManager")])
    builder(out, sc, cam, host, fx)
    del who
    return sc


def build(out):
    from ..kits import letter_stream
    letter_stream.pictures(out)
    kit.pictures(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row))
