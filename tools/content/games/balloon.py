"""The balloon climb of lam (Prefabs/Minigames/Balloon/lam): the monster stands on a balloon; balloons
with the letter lam rise from below in five columns; a tap on one makes the monster jump onto it,
and the balloon it lands on sinks while the clouds rush down, so the monster seems to climb. Birds
fly across; one that touches the monster only makes it dizzy. The tenth new balloon wins.

World units: the camera shows y -7.2 to 7.2 (14.4 units), x about -12.8 to 12.8 at 16:9.
"""
from ..builder import call, comp, ref
from ..kits import platformer as kit
from ..kits.letter_stream import Rooted, fit, stars_over_head
from . import parts

NAME = "balloon"
GAME = "Balloon"
ROOT = "Sprites/Minigames/Balloon"
AUDIO = "Audio/Minigames/Balloon"
CLIP = "Animations/Minigames/Balloon"
# Column 0 is the starting balloon's (the occupied column at the start); new balloons rise from
# below the screen.
COLUMNS = [[0, -10], [-8, -10], [8, -10], [-4, -10], [4, -10]]
START_Y = -3.5
HALF_HEIGHT = 7.2    # the camera's orthographic size
SKY_WIDTH = round(2 * parts.wide_half_width(HALF_HEIGHT)) + 1   # 35: wider than a 21:9 view
BALLOON_H = 3.0      # the balloon's body, in world units
STAND = 1.55         # the monster's feet above the balloon's centre
# Colours of the balloons and of their landing particles, index for index.
COLOURS = ["#F25C54", "#4EA8DE", "#F7B32B", "#7BC950"]
WRONG = "#9AA0A6"
CLOUD_BAND = 16.0    # each half of the cloud band: its height, and the wrap bound
INSTRUCTION = "اُنْقُرْ عَلَى بَالُونٍ فِيهِ حَرْفُ اللَّامِ، لِيَقْفِزَ الوَحْشُ عَلَيْهِ"
EASE = {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]], "pre": "clamp", "post": "clamp"}
LINEAR = {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]], "pre": "clamp", "post": "clamp"}


def _balloon_image(colour):
    def draw():
        Image, ImageDraw, ImageFilter, _ = parts.art._pil()
        w, h = 200, 300
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        c = parts.art.rgba(colour)
        d.line((100, 236, 96, 262, 104, 280, 98, 299), fill=(90, 90, 90, 255), width=3)
        d.polygon([(88, 246), (112, 246), (100, 228)], fill=c)
        d.ellipse((10, 6, 190, 240), fill=c)
        hi = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        ImageDraw.Draw(hi).ellipse((40, 30, 90, 100), fill=(255, 255, 255, 110))
        img.alpha_composite(hi.filter(ImageFilter.GaussianBlur(6)))
        return img
    return draw


def _sky_image():
    Image, ImageDraw, _, _ = parts.art._pil()
    # Pale near the ground, deeper and starry high up: the sky slides down as the monster climbs.
    img = parts.art.gradient((200, 500), parts.art.rgba("#2C3E8C"), parts.art.rgba("#BFE6FF"))
    d = ImageDraw.Draw(img)
    for k in range(40):
        x, y = (k * 53) % 200, (k * 37) % 160
        d.ellipse((x, y, x + 3, y + 3), fill=(255, 255, 230, 200))
    return img


def _clouds_image():
    Image, ImageDraw, ImageFilter, _ = parts.art._pil()
    img = Image.new("RGBA", (520, 320), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for cx, cy, r in ((90, 60, 34), (400, 120, 40), (220, 210, 30), (470, 280, 26), (60, 270, 28)):
        for dx, dy, k in ((-1.1, 0.25, 0.75), (0, 0, 1.0), (1.1, 0.3, 0.7)):
            rr = r * k
            d.ellipse((cx + dx * r - rr, cy + dy * r - rr, cx + dx * r + rr, cy + dy * r + rr), fill=(255, 255, 255, 225))
    return img.filter(ImageFilter.GaussianBlur(1))


def pictures(out):
    balloons = [parts.drawn(out, f"{ROOT}/Balloon{k}", {"colour": c}, _balloon_image(c)) for k, c in enumerate(COLOURS)]
    wrong = parts.drawn(out, f"{ROOT}/BalloonWrong", {"colour": WRONG}, _balloon_image(WRONG))
    sky = parts.drawn(out, f"{ROOT}/Sky", {"size": [200, 500]}, _sky_image)
    clouds = parts.drawn(out, f"{ROOT}/Clouds", {"size": [520, 320]}, _clouds_image)
    bird = parts.emoji_sprite(out, f"{ROOT}/Bird", [0x1F426], 140)
    hive = parts.emoji_sprite(out, f"{ROOT}/Hive", [0x1F36F], 150)
    star = parts.emoji_sprite(out, f"{ROOT}/Star", [0x2B50], 90)
    return balloons, wrong, sky, clouds, bird, hive, star


def hive_animator(out):
    pulse = f"{CLIP}/HivePulse"
    if pulse + ".anim.json" not in out.files:
        keys = {"keys": [[0, 1, 0, 0], [0.15, 1.3, 0, 0], [0.4, 1, 0, 0]]}
        out.json(pulse + ".anim.json", {"length": 0.4, "loop": False, "events": [], "curves": [
            {"path": "", "property": "scale.x", "curve": keys}, {"path": "", "property": "scale.y", "curve": keys}]})
        out.json(f"{CLIP}/Hive.animator.json", {
            "parameters": [{"name": "ItemCollected", "type": "trigger"}],
            "states": [{"name": "Idle"}, {"name": "Collected", "clip": pulse, "loop": False}],
            "default": "Idle",
            "transitions": [{"from": "any", "to": "Collected", "conditions": [{"param": "ItemCollected"}]},
                            {"from": "Collected", "to": "Idle", "exit_time": 1.0}]})
    return {"asset": f"{CLIP}/Hive"}


def balloon(sc, out, name, look, forms, voices, wrong_letters, p, active, auto):
    """A balloon: the body, the letter on it (a "Letter" that fades at the win), a tap area."""
    balloons, wrong, colours = look
    o = sc.obj(name, p=p, active=active)
    k = fit(out, balloons[0]["asset"], BALLOON_H)
    body = sc.obj("Body", parent=o, s=[k, k, 1], components=[comp("SpriteRenderer", sprite=balloons[0], sorting_order=4)])
    letter = sc.obj("Letter", parent=o, p=[0, 0.3, 0])
    lk = fit(out, forms[0]["asset"], 1.6)
    letter["transform"]["s"] = [lk, lk, 1]
    shown = sc.add(letter, comp("SpriteRenderer", sprite=forms[0], sorting_order=5, color=[1, 1, 1, 1]))
    sc.add(letter, comp("Shared_LetterVanish"))
    sc.add(o, comp("CircleCollider", radius=1.5, offset=[0, 0.25], is_trigger=True))
    lb = sc.add(o, comp("Lam_Balloon", letterSprite=ref(shown), balloonSprite=ref(body["components"][0]),
                        balloonSprites=balloons, wrongBalloonSprite=wrong, letterSprites=forms,
                        wrongLetterSprites=wrong_letters, letterCorrespondingSFX=voices, wrongSFX=voices[0],
                        effectsColorPerSprite=colours, autoSetup=auto, correct=True, fallCurve=EASE))
    sc.add(o, comp("ClickableSprite", onClick=[call(lb, "OnClickAction")]))
    return o


def monster(sc, out, fx):
    """"Monster": standing, rolling in the air, and the victory jump (its own clip and sound)."""
    image = kit.RUNNER
    k = fit(out, image, 2.0)
    idle_clip = parts.pose_clip(out, f"{CLIP}/MonsterIdle", image, [("Idle", parts.bob(12, 0.06, 0.04))], size=(2.4, 2.4))
    roll_clip = parts.pose_clip(out, f"{CLIP}/MonsterRoll", image, [("Roll", [parts.pose(rot=-30 * f) for f in range(12)])],
                                size=(2.4, 2.4))
    hop = [parts.pose(sx=1 + 0.12 * s, sy=1 - 0.15 * s) for s in (0.2, 0.5, 0.8, 1, 0.8, 0.5)]
    hop += [parts.pose(sx=0.9, sy=1.15, rot=r) for r in (0, -8, -16, -8, 0, 8, 16, 8, 0)]
    hop += [parts.pose(sx=1 + 0.12 * s, sy=1 - 0.15 * s) for s in (1, 0.7, 0.4, 0.1)]
    jump_clip = parts.pose_clip(out, f"{CLIP}/MonsterHop", image, [("Hop", hop)], size=(2.4, 2.4))
    m = sc.obj("Monster", p=[0, START_Y, 0], tag="Player")
    sc.add(m, comp("RigidBody", body_type="Kinematic"))
    sc.add(m, comp("CircleCollider", radius=0.8, offset=[0, STAND + 0.9], is_trigger=True))
    s = [k, k, 1]
    idle = sc.obj("Idle", parent=m, p=[0, STAND + 1.0, 0], s=s, components=[
        comp("VectorAnimationPlayer", timeline=idle_clip, fps=12, sorting_order=10)])
    roll = sc.obj("Roll", parent=m, p=[0, STAND + 1.0, 0], s=s, active=False, components=[
        comp("VectorAnimationPlayer", timeline=roll_clip, fps=24, sorting_order=10)])
    auto = sc.obj("AutoJump", parent=m, p=[0, STAND + 1.0, 0], active=False)
    sc.add(auto, comp("AudioSource", play_on_awake=False))
    hop_o = sc.obj("Hop", parent=auto, s=s, active=False, components=[
        comp("VectorAnimationPlayer", timeline=jump_clip, play_automatically=False, sorting_order=10)])
    rest = sc.obj("Rest", parent=auto, s=s, components=[
        comp("VectorAnimationPlayer", timeline=idle_clip, fps=12, sorting_order=10)])
    sc.add(auto, comp("Misc_AutoJump", jumpAnimation=ref(hop_o["components"][0]), idleAnimation=ref(rest["components"][0]),
                      jumpAnimationCurve=LINEAR, actionLength=1.6, monsterJumpSFX=fx["jump"], useJumpSound=True))
    stars = stars_over_head(sc, out, m, STAND + 2.4)
    hide = f"{CLIP}/HideAfter1"
    if hide + ".anim.json" not in out.files:
        out.json(hide + ".anim.json", {"length": 1.0, "loop": False, "events": [], "curves": [
            {"path": "", "property": "active", "curve": {"keys": [[0, 1, 0, 0], [1, 0, 0, 0]]}}]})
    sc.add(stars, comp("ClipAnimation", clips=[{"asset": hide}], play_automatically=True))
    return m, idle, roll, auto, stars


def bird_template(sc, out, pic, fx):
    o = sc.obj("Bird", active=False)
    # Behind the balloons (bodies 4, letters 5): a bird crossing one never hides its letter.
    k = fit(out, pic["asset"], 1.3)
    sc.obj("Picture", parent=o, s=[k, k, 1], components=[comp("SpriteRenderer", sprite=pic, sorting_order=3)])
    sc.add(o, comp("CircleCollider", radius=0.55, is_trigger=True))
    sc.add(o, comp("Shared_ObstacleObject", gameType="LamBalloon", obstacleHitSound=fx["hit"]))
    sc.add(o, comp("Shared_FloatMotion", horizontalSpeed=-2.6, yRange=0.5, speed=0.5,
                   motionCurve={"keys": [[0, 0, 6, 6], [0.5, 1, 0, 0], [1, 0, -6, -6]], "pre": "loop", "post": "loop"}))
    sc.add(o, comp("DestroyAfterSpawn", lifeInSeconds=16))
    return o


def prefab(out, row):
    host = row["letter"]
    balloons, wrong, sky_pic, cloud_pic, bird_pic, hive_pic, star_pic = pictures(out)
    forms = [parts.letter_sprite(host, f) for f in ("isolated", "initial", "medial", "final")]
    voices = [parts.letter_voice(host)] * len(forms)
    wrong_letters = [parts.letter_sprite(n) for n in parts.other_letters(host)]
    fx = {"jump": parts.effect(out, f"{AUDIO}/Jump", [523, 659, 784], 0.07),
          "land": parts.effect(out, f"{AUDIO}/Land", [392, 262], 0.06),
          "hit": parts.effect(out, f"{AUDIO}/Bump", [220, 185], 0.08),
          "music": parts.effect(out, f"{AUDIO}/Music", [523, 659, 784, 659, 587, 698, 880, 698], 0.3)}
    tutorial = parts.instruction(out, f"{AUDIO}/Instruction_{host}", INSTRUCTION)
    look = (balloons, wrong, [[round(v / 255, 3) for v in parts.art.rgba(c)] for c in COLOURS])

    sc = Rooted(f"The balloon climb of {host}: tap a balloon with the letter; the monster jumps onto it.", "BalloonGame")
    cam = sc.obj("Main Camera", p=[0, 0, -10], tag="MainCamera")
    sc.add(cam, comp("Camera", orthographic_size=HALF_HEIGHT, background=[0.75, 0.9, 1, 1]))
    sc.add(cam, comp("AudioListener"))
    sc.obj("Music", components=[comp("AudioSource", clip=fx["music"], loop=True, volume=0.35, play_on_awake=True),
                                comp("MusicLoopManager")])
    # The sky: 60 units tall, its pale bottom at the bottom of the screen; the win slides it 30 down.
    sky = sc.obj("Sky", p=[0, 0, 20])
    k = fit(out, sky_pic["asset"], 60)
    sc.obj("Picture", parent=sky, p=[0, 30 - 7.4, 0], s=[round(SKY_WIDTH / 2.0, 4), k, 1],
           components=[comp("SpriteRenderer", sprite=sky_pic, sorting_order=-30)])
    band = sc.obj("Clouds", p=[0, -CLOUD_BAND, 15])
    parts_ = []
    for n, y in (("Clouds1", CLOUD_BAND), ("Clouds2", 2 * CLOUD_BAND)):
        half = sc.obj(n, parent=band, p=[0, y, 0])
        ck = fit(out, cloud_pic["asset"], CLOUD_BAND)
        sc.obj("Picture", parent=half, s=[round(ck * 1.7, 4), round(ck * 1.6, 4), 1],
               components=[comp("SpriteRenderer", sprite=cloud_pic, sorting_order=-20, color=[1, 1, 1, 0.9])])
        parts_.append(half)
    sc.add(band, comp("MonsterJumping_InfiniteClouds", speed=1.0, flipDirection=True, part1=ref(parts_[0]),
                      part2=ref(parts_[1]), boundSize=CLOUD_BAND, verticalMovement=True, affectedByGlobalMovement=True))

    upcoming = sc.obj("UpComing")
    current = sc.obj("Current")
    gone = sc.obj("ToBeDeleted")
    start = balloon(sc, out, "Balloon", look, forms, voices, wrong_letters, [COLUMNS[0][0], START_Y, 0], True, True)
    template = balloon(sc, out, "Balloon", look, forms, voices, wrong_letters, [0, 0, 0], False, False)
    spawner = sc.obj("BalloonSpawner")
    sc.add(spawner, comp("Lam_BalloonSpawner", startingBalloon=ref(start), balloonPrefab=ref(template),
                         upComingContainer=ref(upcoming), currentContainer=ref(current), toBeDeletedContainer=ref(gone),
                         balloonPositions=COLUMNS, movementCurve=EASE, moveableSkyReference=ref(sky)))
    m, idle, roll, auto, stars = monster(sc, out, fx)
    birds = sc.obj("Birds", p=[15, 0.5, 0])
    sc.obj("BirdSpawner", components=[comp("Lam_BirdSpawner", birdContainer=ref(birds),
                                           birdPrefab=ref(bird_template(sc, out, bird_pic, fx)))])

    hive = sc.obj("Hive", parent=cam, p=[11.0, 1.6, 10])
    hk = fit(out, hive_pic["asset"], 1.7)
    sc.add(hive, comp("SpriteRenderer", sprite=hive_pic, sorting_order=50))
    hive["transform"]["s"] = [hk, hk, 1]
    sc.add(hive, comp("Animator", controller=hive_animator(out)))
    particle = sc.obj("HiveParticle", p=[0, -40, 0], active=False)
    sk = fit(out, star_pic["asset"], 0.9) / 300
    sc.obj("Star", parent=particle, s=[round(sk, 6), round(sk, 6), 1],
           components=[comp("SpriteRenderer", sprite=star_pic, sorting_order=60)])

    manager = sc.obj("BalloonGameManager")
    sc.add(manager, comp("AudioSource", play_on_awake=False))
    sc.add(manager, comp(
        "Lam_BalloonGameManager", correctBalloonsToPass=10, monsterReference=ref(m), monsterAutoJumpReference=ref(auto),
        idleAnimationReference=ref(idle), rollAnimationReference=ref(roll), chosenBalloon=ref(start),
        starsOverHead=ref(stars), particleToHive=ref(particle), hiveReference=ref(hive), jumpSound=fx["jump"],
        jumpLandSound=fx["land"], tutorialAudio=tutorial, collisionSound=fx["hit"],
        jumpCurve={"keys": [[0, 0, 0, 0], [0.85, 1, 0, 0]], "pre": "clamp", "post": "clamp"},
        balloonLandingCurve={"keys": [[0, 0, 4, 4], [0.3, 1, 0, 0], [1, 0, 0, 0]], "pre": "clamp", "post": "clamp"}))
    return sc


def build(out):
    from ..kits import letter_stream
    letter_stream.pictures(out)
    kit.pictures(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row))
