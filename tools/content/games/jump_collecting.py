"""The jump collecting game (Prefabs/Minigames/JumpCollecting/<letter>): a rabbit (alf: one right
and one wrong letter a jump, then the ending star) or a monster (ta: two right letters a jump, in
the letter's six forms) jumps up and down on a meadow; the child's finger steers it sideways into
the letters hanging in the air. A new set of letters hangs after every landing.

The game's camera keeps the view 11.2 units high at every screen (96 px a unit at 1080 px): y -5.4 to
5.8, and 14.9 units across at 4:3 to 26.1 at 21:9, so the jumper and its letters are as big at 4:3
as at 21:9. What the child steers into stays inside a 4:3 view, clear of the HUD's corners; the
meadow reaches across 21:9. The camera fitter that shows the chest stands on an object of its own,
with no camera to fit. Each letter hangs in a bubble, so it reads as a thing to catch.
"""
from ..builder import Scene, call, comp, ref
from . import item_bubbles, parts

NAME = "jump_collecting"
GAME = "JumpCollecting"
ROOT = "Sprites/Minigames/JumpCollecting"
AUDIO = "Audio/Minigames/JumpCollecting"
CLIP = "Animations/Minigames/JumpCollecting"
GROUND_Y = -5.0
HALF_HEIGHT, CAMERA_Y = 5.6, 0.2       # the view: y -5.4 to 5.8
VIEW_BOTTOM = CAMERA_Y - HALF_HEIGHT
# Where letters may hang (each moved by a whole -2..1 units, so from y 1.25 to 4.25): a row of five,
# 2.25 apart so that two bubbles of a set never overlap, and so high that the jumper reaches them near
# the top of its jump (its collider's top at 2.35 to 3.35 then, a letter's bottom its middle less
# 0.85; the highest only on the highest jumps): a set stays in view for most of the jump. Moved up,
# a bubble at either end stays below the chest and the home button at 4:3.
PLACES = [[x, 3.25] for x in (-4.5, -2.25, 0.0, 2.25, 4.5)]
LETTER_SCALE = 0.8    # a letter form 1.7 units high (160 px)
BUBBLE = 2.2          # the bubble's diameter, units (the item bubbles' picture)
BUBBLE_PX = 240
JUMPER = 2.8          # the jumper's picture, units (270 px)
STEER = 6.0           # the finger steers the jumper's x within this of the middle (inside 4:3's 7.47)
# The jump: up to the top at t 0.5 and back.
JUMP_CURVE = {"keys": [[0, 0, 3.2, 3.2], [0.5, 1, 0, 0], [1, 0, -3.2, -3.2]], "pre": "clamp", "post": "clamp"}
# The monster's drift home: none before t 0.6, all of it by the landing.
RETURN_CURVE = {"keys": [[0, 0, 0, 0], [0.6, 0, 0, 0], [1, 1, 4, 4]], "pre": "clamp", "post": "clamp"}
# Per host: the jumper, the layout and the end.
HOSTS = {
    "alf": {"jumper": "Rabbit", "emoji": [0x1F407], "layout": "Game1", "star": True,
            "text": "حَرِّكِ الأَرْنَبَ بِإِصْبَعِكَ لِيَلْتَقِطَ حَرْفَ الأَلِفِ"},
    "ta": {"jumper": "Monster", "emoji": None, "layout": "Game2", "star": False,
           "text": "حَرِّكِ الوَحْشَ بِإِصْبَعِكَ لِيَلْتَقِطَ حَرْفَ الطَّاءِ"},
}


def jumper_clip(out, name, image):
    squat = [parts.pose(sx=1 + 0.04 * k, sy=1 - 0.06 * k) for k in range(4)]
    stretch = [parts.pose(sx=0.92, sy=1.1, rot=r) for r in (-4, -2, 0, 2, 4, 2, 0, -2)]
    land = [parts.pose(sx=1 + 0.05 * k, sy=1 - 0.08 * k) for k in (3, 2, 1, 0)]
    eat = [parts.pose(dy=0.04 * (k % 2), sx=1.02, sy=0.98) for k in range(8)]
    seqs = [("Idle", parts.bob(12)), ("Start", squat), ("Air", stretch), ("Land", land), ("Eat", eat)]
    return parts.pose_clip(out, f"{CLIP}/{name}", image, seqs, size=(JUMPER, JUMPER)), seqs


def sub_clips(seqs):
    """Each sequence's first and last frame, in the clip's 1-based frames."""
    out, first = {}, 1
    for name, poses in seqs:
        out[name] = {"startFrame": first, "endFrame": first + len(poses) - 1}
        first += len(poses)
    return out


def prefab(out, row):
    host = row["letter"]
    h = HOSTS[host]
    jumper_name = h["jumper"]
    if h["emoji"] is None:  # the HUD's monster
        picture = parts.monster_sprite(out, f"{ROOT}/{jumper_name}", 230, pivot=[0.5, 0.0])
    else:
        picture = parts.emoji_sprite(out, f"{ROOT}/{jumper_name}", h["emoji"], 230, pivot=[0.5, 0.0])
    star = parts.emoji_sprite(out, f"{ROOT}/Star", [0x2B50], 150)
    bee = parts.emoji_sprite(out, f"{ROOT}/Bee", [0x1F41D], 120)
    width, height = 2 * parts.wide_half_width(HALF_HEIGHT) + 0.6, 2 * HALF_HEIGHT + 0.6
    ppu = 45
    meadow = parts.meadow(out, f"{ROOT}/Meadow_{host}", host, size=(round(width * ppu), round(height * ppu)),
                          horizon=round((CAMERA_Y + HALF_HEIGHT + 0.3 + 1.2) / height, 4), ppu=ppu)
    meadow_y = CAMERA_Y
    bubble = parts.drawn(out, f"{ROOT}/Bubble", {"px": BUBBLE_PX}, item_bubbles.draw_bubble)
    forms, voices = parts.six_forms(out, host)
    wrong = [parts.letter_sprite(n) for n in parts.other_letters(host)]
    clip, seqs = jumper_clip(out, jumper_name, picture["asset"])
    frames = sub_clips(seqs)
    jump = parts.effect(out, f"{AUDIO}/Jump", [392, 523, 659], 0.06)
    land = parts.effect(out, f"{AUDIO}/Land", [262, 196], 0.05)
    buzz = parts.effect(out, f"{AUDIO}/Buzz", [131, 123, 131], 0.1)
    music = parts.effect(out, f"{AUDIO}/Music", [392, 494, 587, 494, 440, 523, 659, 523], 0.32)
    tutorial = parts.instruction(out, f"{AUDIO}/Instruction_{host}", h["text"])

    sc = Scene(f"The jump collecting game of {host}: steer the {jumper_name.lower()} into the letters.")
    root = sc.obj(GAME)
    cam = sc.obj("Main Camera", parent=root, p=[0, CAMERA_Y, -10], tag="MainCamera")
    sc.add(cam, comp("Camera", orthographic_size=HALF_HEIGHT, background=[0.75, 0.9, 0.98, 1]))
    sc.add(cam, comp("AudioListener"))
    # Shows the chest; with no camera of its own it fits none and stays where it is.
    sc.obj("ChestShower", parent=root, components=[comp("AspectRatioHandler", cameraBottomEdgePosition=0)])
    sc.obj("Meadow", parent=root, p=[0, meadow_y, 10], components=[
        comp("SpriteRenderer", sprite=meadow, sorting_order=-20)])

    column = sc.obj("Letters", parent=root)
    template = sc.obj("Letter", parent=column, s=[LETTER_SCALE, LETTER_SCALE, 1], active=False)
    shown = sc.add(template, comp("SpriteRenderer", sprite=forms[0], sorting_order=6))
    k = round(BUBBLE * 100 / BUBBLE_PX / LETTER_SCALE, 4)
    sc.obj("Bubble", parent=template, s=[k, k, 1], components=[comp("SpriteRenderer", sprite=bubble, sorting_order=5)])
    # Taken when the jumper reaches the letter itself, not the bubble's rim.
    sc.add(template, comp("CircleCollider", is_trigger=True, radius=round(0.85 / LETTER_SCALE, 3)))
    sc.add(template, comp("JumpCollecting_PickableLetter", letterSprite=ref(shown), letterSprites=forms,
                          letterCorrespondingSFX=voices, wrongLetterSprites=wrong, endingStar=star))
    spawner = sc.add(column, comp("JumpCollecting_LetterManager", gameType=h["layout"], spawnPositions=PLACES,
                                  letter=ref(template), lettersToSpawn=2))
    sc.obj("Bee", parent=root, p=[-6.2, 2.4, 0], components=[
        comp("SpriteRenderer", sprite=bee, sorting_order=6), comp("CircleCollider", is_trigger=True, radius=0.5),
        comp("JumpCollecting_Obstacle")])

    j = sc.obj(jumper_name, parent=root, p=[0, GROUND_Y, 0], tag="Player")
    sc.add(j, comp("AudioSource", play_on_awake=False))
    sc.add(j, comp("RigidBody", body_type="Kinematic"))
    sc.add(j, comp("CircleCollider", radius=round(0.9 * JUMPER / 2.4, 3), offset=[0, round(1.1 * JUMPER / 2.4, 3)]))
    body = sc.obj("Body", parent=j)
    sc.add(body, comp("VectorAnimationPlayer", timeline=clip, play_automatically=False, sorting_order=8))
    anim = sc.add(body, comp("Shared_AnimationPlayer", clip=frames["Idle"], playFrameEach=0.08))
    # The jumper's top stays under the view's top at the highest jump (-5 + 6 + 2.8 = 3.8).
    fields = dict(jumpHeightRange=[5.0, 6.0], jumpCurve=JUMP_CURVE, horizontalRange=[-STEER, STEER],
                  startJumping=frames["Start"], inAirAnimation=frames["Air"], jumpLand=frames["Land"],
                  jumpSound=jump, jumpLandSound=land, animationPlayer=ref(anim), characterTransform=ref(j),
                  onLandEvent=[call(spawner, "SpawnLetters")])
    if jumper_name == "Rabbit":
        jc = sc.add(j, comp("JumpCollecting_RabbitController", idleClip=frames["Idle"], eatingCarrot=frames["Eat"],
                            **fields))
    else:
        jc = sc.add(j, comp("JumpCollecting_MonsterController", returnCurve=RETURN_CURVE, **fields))

    burst_o = sc.obj("WrongBurst", parent=root)
    burst = sc.add(burst_o, comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.7, start_speed=5,
                                 start_size=0.4, rate_over_time=80, start_color=[0.55, 0.5, 0.45, 1],
                                 play_on_awake=False, sorting_order=40))
    manager = sc.obj("GameManager", parent=root)
    sc.add(manager, comp("AudioSource", play_on_awake=False))
    start = [call(jc, "OnInstructionStart")] if jumper_name == "Rabbit" else []
    sc.add(manager, comp("JumpCollecting_GameManager", correspondingLetter=host, lettersToCollect=15,
                         wrongEffect=ref(burst), buzzSound=buzz, tutorialAudio=tutorial,
                         onInstructionStart=start, hasEndingStar=h["star"]))
    sc.obj("Music", parent=root, components=[
        comp("AudioSource", clip=music, loop=True, play_on_awake=True, volume=0.35), comp("MusicLoopManager")])
    return sc


def build(out):
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row))
