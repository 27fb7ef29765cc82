"""The letter-sequence game's samples: Kit_LetterStream_Crocodile, _Fish, _Goose and _Monster.

Letters (the host letter's four forms right, three other letters of its island wrong) drift from the
right on bubbles along a wavy path; a tap anywhere makes the actor act, and what touches its collider
(tagged "Player") is taken. Seven right letters bring the star enders; taking one wins.

Shared with the platformer samples: the letter bubbles, the UI hive and the stars over the head.
"""
import math

from .. import art, letters, speech
from ..builder import Scene, asset, call, canvas, comp, rect, ref
from ..output import ContentError
from ..hub import anim_clip, go
from . import sample

NAME = "letter_stream"

BUBBLE = "Sprites/Kits/LetterBubble"
STAR = "Sprites/Kits/Star"
HIVE = "Sprites/Kits/Hive"
DIZZY = "Sprites/Kits/Dizzy"
WATER = "Sprites/Kits/Water"
SKY = "Sprites/Kits/Sky"
FORMS = ("isolated", "initial", "medial", "final")
# World units per bubble; every form of a letter at the font size that makes its isolated form
# GLYPH_HEIGHT high (108 px per unit at 1080p: above 90 px), or smaller where it would leave
# GLYPH_BOX (width, height) on the bubble.
BUBBLE_UNITS = 1.8
GLYPH_HEIGHT = 0.95
GLYPH_BOX = (1.6, 1.4)
ACTOR_FRAMES = 30

# (emoji, sprite path) of each actor; the monster is the HUD's own, drawn.
ACTORS = {
    "Crocodile": (0x1F40A, "Sprites/Kits/Crocodile"),
    "Fish": (0x1F41F, "Sprites/Kits/Fish"),
    "Goose": (0x1FABF, "Sprites/Kits/Goose"),
    "Monster": (None, "Sprites/Kits/Monster"),
}
# Scene -> (actor, host letter, caption).
SAMPLES = {
    "Kit_LetterStream_Crocodile": ("Crocodile", "taa", "Letter stream: the crocodile bites"),
    "Kit_LetterStream_Fish": ("Fish", "seen", "Letter stream: the fish leaps"),
    "Kit_LetterStream_Goose": ("Goose", "alf", "Letter stream: the goose dives"),
    "Kit_LetterStream_Monster": ("Monster", "zain", "Letter stream: the monster jumps"),
}


def once(out, path, doc):
    """A JSON file several samples (of both modules) share, written by whichever asks first."""
    if path not in out.files:
        out.json(path, doc)


def px(out, path):
    return out.facts(path + ".png")["size"]


def fit(out, path, units):
    """The scale that makes the sprite's longer side `units` long (sprites are 100 px per unit)."""
    w, h = px(out, path)
    return round(units * 100 / max(w, h), 4)


def glyph_fit(out, letter, form):
    """The scale of a letter's form on its bubble (GLYPH_HEIGHT, GLYPH_BOX)."""
    iso_h = px(out, letter_sprite(letter, "isolated"))[1]
    w, h = px(out, letter_sprite(letter, form))
    return round(min(GLYPH_HEIGHT * 100 / iso_h, GLYPH_BOX[0] * 100 / w, GLYPH_BOX[1] * 100 / h), 4)


# ---- pictures ----

def pictures(out):
    def bubble():
        Image, ImageDraw, _, _ = art._pil()
        n = 220
        img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.ellipse((4, 4, n - 5, n - 5), fill=(235, 248, 255, 215), outline=(120, 180, 230, 255), width=6)
        d.ellipse((40, 30, 100, 75), fill=(255, 255, 255, 200))
        return img

    def water():
        img = art.gradient((512, 200), art.rgba("#4FA3E0"), art.rgba("#1D5F9E"))
        Image, ImageDraw, _, _ = art._pil()
        d = ImageDraw.Draw(img)
        for x in range(0, 512, 64):
            d.arc((x, -18, x + 64, 22), 0, 180, fill=(220, 240, 255, 255), width=5)
        return img

    sample.picture(out, BUBBLE, "drawn", {"kind": "bubble"}, bubble)
    sample.picture(out, WATER, "drawn", {"kind": "water"}, water)
    sample.picture(out, SKY, "drawn", {"kind": "sky"},
                   lambda: art.gradient((64, 256), art.rgba("#BFE6FF"), art.rgba("#FFF4D6")))
    sample.picture(out, STAR, "emoji U+2B50", {"emoji": 0x2B50}, lambda: art.emoji([0x2B50], 200))
    sample.picture(out, HIVE, "emoji U+1F36F", {"emoji": 0x1F36F}, lambda: art.emoji([0x1F36F], 200))
    sample.picture(out, DIZZY, "emoji U+1F4AB", {"emoji": 0x1F4AB}, lambda: art.emoji([0x1F4AB], 160))
    for code, path in ACTORS.values():
        if code is None:  # the game's own monster, drawn
            sample.picture(out, path, "drawn", {"drawing": "monster"}, lambda: art.monster(256))
        else:
            sample.picture(out, path, f"emoji U+{code:X}", {"emoji": code}, lambda c=code: art.emoji([c], 256))


def letter_sprite(name, form):
    return f"Sprites/Letters/{name}_{form}"


# ---- shared pieces (the platformer samples use them too) ----

def bubble_letter(sc, out, name, letter, form, parent=None, active=False, body=True):
    """An inactive template: a bubble with the letter's form on it, a trigger collider on a
    weightless body (contacts need one moving body), the letter's spoken name."""
    o = sc.obj(name, parent=parent, active=active)
    if body:
        sc.add(o, comp("RigidBody", gravity_scale=0, freeze_rotation=True))
    sc.add(o, comp("CircleCollider", radius=BUBBLE_UNITS * 0.45, is_trigger=True))
    sc.add(o, comp("Shared_CorrespondingAudio", correspondingAudio={"asset": "Audio/Letters/" + letter}))
    g = letter_sprite(letter, form)
    s = glyph_fit(out, letter, form)
    sc.obj("Glyph", parent=o, p=[0, 0, -0.01], s=[s, s, 1],
           components=[comp("SpriteRenderer", sprite={"asset": g}, sorting_order=21)])
    b = fit(out, BUBBLE, BUBBLE_UNITS)
    sc.obj("Bubble", parent=o, s=[b, b, 1], components=[comp("SpriteRenderer", sprite={"asset": BUBBLE},
                                                             sorting_order=20)])
    return o


def star_ender(sc, out, name="Ender"):
    o = sc.obj(name, active=False)
    sc.add(o, comp("RigidBody", gravity_scale=0, freeze_rotation=True))
    sc.add(o, comp("CircleCollider", radius=0.7, is_trigger=True))
    s = fit(out, STAR, 1.6)
    sc.obj("Star", parent=o, s=[s, s, 1], components=[comp("SpriteRenderer", sprite={"asset": STAR}, sorting_order=22)])
    return o


def hive_ui(sc, out, ui):
    """The UI "Hive": Hive, HiveController and its state machine, and the collect particle."""
    once(out, "Animations/Kits/HivePulse.anim.json", anim_clip(0.4, [
        {"path": "", "property": "scale.x", "pairs": [(0, 1.0), (0.2, 1.25), (0.4, 1.0)]},
        {"path": "", "property": "scale.y", "pairs": [(0, 1.0), (0.2, 1.25), (0.4, 1.0)]}]))
    once(out, "Animations/Kits/Hive.animator.json", {
        "parameters": [{"name": "ItemCollected", "type": "trigger"}, {"name": "OnCollect", "type": "trigger"}],
        "states": [{"name": "Idle"}, {"name": "Collected", "clip": "Animations/Kits/HivePulse", "loop": False}],
        "default": "Idle",
        "transitions": [{"from": "any", "to": "Collected", "conditions": [{"param": "ItemCollected"}]},
                        {"from": "any", "to": "Collected", "conditions": [{"param": "OnCollect"}]},
                        {"from": "Collected", "to": "Idle", "exit_time": 1.0}]})
    particle = sc.obj("CollectParticle", active=False, components=[
        comp("ParticleSystem", looping=True, start_lifetime=0.5, start_speed=0.6, start_size=0.3, rate_over_time=40,
             simulation_space="World", start_color=[1, 0.85, 0.2, 1], sorting_order=40),
        comp("ParticleTimer", timer=0.5)])
    hive = sc.obj("Hive", parent=ui, rect=rect((1, 0.62), (-140, 0), (170, 170), pivot=(1, 0.5)), components=[
        comp("Image", sprite={"asset": HIVE}, raycast_target=False),
        comp("Animator", controller={"asset": "Animations/Kits/Hive"}),
        comp("Hive")])
    sc.add(hive, comp("HiveController", collectParticle=ref(particle)))
    return hive


def stars_over_head(sc, out, parent, y):
    s = fit(out, DIZZY, 1.2)
    return sc.obj("StarsOverHead", parent=parent, p=[0, y, 0], s=[s, s, 1], active=False,
                  components=[comp("SpriteRenderer", sprite={"asset": DIZZY}, sorting_order=30)])


# The width of the pictures that span the view (the sky and the water here, the platformers' hills
# and river): a 21:9 view 10 units high is 23.3 wide.
VIEW_COVER = 24


def backdrop(sc, out, water_top):
    sky = px(out, SKY)
    sc.obj("Sky", p=[0, 0, 5], s=[round(VIEW_COVER * 100 / sky[0], 4), round(10.2 * 100 / sky[1], 4), 1],
           components=[comp("SpriteRenderer", sprite={"asset": SKY}, sorting_order=-20)])
    w = px(out, WATER)
    h = water_top + 5.2
    sc.obj("Water", p=[0, water_top - h / 2, 4], s=[round(VIEW_COVER * 100 / w[0], 4), round(h * 100 / w[1], 4), 1],
           components=[comp("SpriteRenderer", sprite={"asset": WATER}, sorting_order=-10, color=[1, 1, 1, 0.92])])


def wave_curve():
    k = 2 * math.pi
    return {"keys": [[0, 0, k, k], [0.25, 1, 0, 0], [0.5, 0, -k, -k], [0.75, -1, 0, 0], [1, 0, k, k]],
            "pre": "loop", "post": "loop"}


# ---- actor clips (vector timelines over one emoji picture) ----

def _draw(image, x=0.0, y=0.0, rot=0.0, sx=1.0, sy=None):
    return {"image": image, "position": [round(x, 3), round(y, 3)], "rotation": round(rot, 2),
            "scale": [round(sx, 4), round(sy if sy is not None else sx, 4)], "alpha": 1}


def actor_timeline(out, actor, scale):
    """Frames 1..10 idle (a gentle bob), 11..20 the action, 21..30 the after-action (the tongue,
    the reject shake)."""
    _, image = ACTORS[actor]
    frames = []
    for f in range(1, ACTOR_FRAMES + 1):
        if f <= 10:
            k = math.sin(2 * math.pi * (f - 1) / 10)
            frames.append([_draw(image, y=0.05 * k, sx=scale, sy=scale * (1 + 0.03 * k))])
        elif f <= 20:
            k = math.sin(math.pi * (f - 11) / 9)
            if actor == "Crocodile":    # the jaws open up and snap
                frames.append([_draw(image, rot=28 * k, sx=scale * (1 + 0.12 * k))])
            elif actor == "Goose":      # head down into the water
                frames.append([_draw(image, y=-0.6 * k, rot=-55 * k, sx=scale)])
            elif actor == "Fish":       # the body arches
                frames.append([_draw(image, rot=35 * k, sx=scale)])
            else:                       # squash and stretch
                frames.append([_draw(image, sx=scale * (1 - 0.1 * k), sy=scale * (1 + 0.25 * k))])
        else:
            k = math.sin(2 * math.pi * (f - 21) / 5)
            frames.append([_draw(image, x=0.1 * k, rot=6 * k, sx=scale)])
    path = f"Animations/Kits/{actor}"
    once(out, path + ".vector.json", {"frame_count": ACTOR_FRAMES, "size": [2.5, 2.5], "frames": frames,
                                     "sequences": [{"name": "Idle", "first": 1, "last": 10},
                                                   {"name": "Action", "first": 11, "last": 20},
                                                   {"name": "After", "first": 21, "last": 30}]})
    return {"asset": path}


def clip_player(sc, name, parent, timeline, p=(0, 0, 0), active=True):
    return sc.obj(name, parent=parent, p=list(p), active=active, components=[
        comp("VectorAnimationPlayer", timeline=timeline, play_automatically=False, sorting_order=10)])


def sounds_of(out):
    return {k: sample.effect(out, "Audio/Kits/" + v) for k, v in (
        ("correctLetterPickupSFX", "Correct"), ("wrongLetterPickupSFX", "Wrong"), ("gameLostSFX", "Wrong"),
        ("bubblePopSfx", "Pop"), ("collisionSound", "Hit"), ("starPickupSound", "End"))}


# ---- the actors ----

def crocodile(sc, out, timeline, stream_y):
    root = sc.obj("Crocodile", p=[-4.2, -3.5, 0])
    src = sc.add(root, comp("AudioSource", play_on_awake=False))
    head = sc.obj("Head", parent=root)
    clip = clip_player(sc, "CrocClip", head, timeline)
    mouth = sc.obj("CrocMouth", parent=head, p=[0.6, 0.6, 0], tag="Player", active=False, components=[
        comp("RigidBody", body_type="Kinematic"), comp("BoxCollider", size=[1.6, 1.2], is_trigger=True)])
    lift = {"keys": [[0, 0, 1, 1], [1, 1, 0, 0], [2, 1, 0, 0]]}
    drop = {"keys": [[0, 0, 2, 2], [0.5, 1, 0, 0], [2, 1, 0, 0]]}
    c = sc.add(root, comp("Shared_CrocodileController", gafParent=ref(head), gafAnimation=ref(clip["components"][0]),
                          idleClip={"startFrame": 1, "endFrame": 10}, actionClip={"startFrame": 11, "endFrame": 20},
                          correctPickUpClip={"startFrame": 21, "endFrame": 30}, liftAmount=round(stream_y + 3.5 - 0.6, 3),
                          liftCurve=lift, dropCurve=drop, colliderFrameStart=12, colliderFrameEnd=20,
                          colliderReference=ref(mouth), munchSfx=sample.effect(out, "Audio/Kits/Hit"),
                          tongueSlurpSfx=sample.effect(out, "Audio/Kits/Chime"),
                          jumpSound=sample.effect(out, "Audio/Kits/Particle")))
    del src
    return root, {"act": [call(c, "TriggerAction")], "right": [call(c, "ShakeOnBite")],
                  "wrong": [call(c, "OnWrongBite")], "end": [call(c, "PlayEndingAnimation")]}


def fish(sc, out, timeline, stream_y):
    once(out, "Animations/Kits/Fish.animator.json", {
        "parameters": [{"name": "JumpTrigger", "type": "trigger"}, {"name": "JumpTriggerSpecial", "type": "trigger"}],
        "states": [{"name": "Swim"}, {"name": "Jump"}, {"name": "JumpSpecial"}], "default": "Swim",
        "transitions": [go("Swim", "JumpTrigger", "Jump"), go("Jump", "JumpTrigger", "Jump"),
                        go("Jump", "JumpTriggerSpecial", "JumpSpecial"), go("JumpSpecial", "JumpTrigger", "Jump")]})
    root = sc.obj("Fish", p=[-4.5, 0, 0])
    sc.add(root, comp("AudioSource", play_on_awake=False))
    anim = sc.add(root, comp("Animator", controller={"asset": "Animations/Kits/Fish"}))
    body = sc.obj("FishBody", parent=root, p=[0, -4.33, 0], tag="Player", components=[
        comp("RigidBody", body_type="Kinematic"), comp("CircleCollider", radius=0.75, is_trigger=True),
        comp("VectorAnimationPlayer", timeline=timeline, play_automatically=False, sorting_order=10)])
    player = sc.add(body, comp("Shared_AnimationPlayer",
                               clip={"startFrame": 1, "endFrame": 10}, playFrameEach=0.08))
    splash = sc.obj("Splash", parent=root, p=[0, -3.3, 0], components=[
        comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.6, start_speed=3, start_size=0.25,
             rate_over_time=60, gravity_modifier=1, start_color=[0.85, 0.95, 1, 1], play_on_awake=False,
             sorting_order=12)])
    # The peak of the leap at 0.5 s, 3.25 up with the first factor 0.65: the stream's height.
    peak = round((stream_y + 4.33) / 0.65, 3)
    leap = {"keys": [[0, 0, 4 * peak, 4 * peak], [0.5, peak, 0, 0], [1, 0, -4 * peak, -4 * peak]]}
    f = sc.add(root, comp("Shared_FishController", fishTransform=ref(body), fishAnimator=ref(anim),
                          fishAnimationPlayer=ref(player), fishJumpAnimation=leap,
                          waterSplashParticle=ref(splash["components"][0]),
                          splashSounds=[sample.effect(out, "Audio/Kits/Pop"), sample.effect(out, "Audio/Kits/Hit")],
                          rejectAnimation={"startFrame": 21, "endFrame": 30}))
    return root, {"act": [call(f, "FishJump"), call(f, "TriggerWaterSplash")], "right": [],
                  "wrong": [call(f, "PlayRejectAnimation")], "end": [call(f, "TriggerEndGameEvents")]}


def goose(sc, out, timeline, stream_y):
    # The beak reaches down into the stream while the dive lasts (10 frames of 0.033 s).
    once(out, "Animations/Kits/GooseBeakDive.anim.json", anim_clip(0.36, [
        {"path": "", "property": "position.y", "pairs": [(0, 0.0), (0.15, -1.5), (0.36, 0.0)]}]))
    root = sc.obj("Goose", p=[-4.8, stream_y + 1.45, 0])
    sc.add(root, comp("AudioSource", play_on_awake=False))
    clip = clip_player(sc, "GooseClip", root, timeline)
    beak = sc.obj("GooseBeak", parent=root, p=[0.5, -0.5, 0], tag="Player", components=[
        comp("RigidBody", body_type="Kinematic"), comp("BoxCollider", size=[1.0, 0.5], is_trigger=True),
        comp("ClipAnimation", clips=[{"asset": "Animations/Kits/GooseBeakDive"}], play_automatically=False)])
    splash = sc.obj("Splash", parent=root, p=[0.5, -1.0, 0], components=[
        comp("ParticleSystem", looping=False, duration=0.25, start_lifetime=0.5, start_speed=2.5, start_size=0.2,
             rate_over_time=60, gravity_modifier=1, start_color=[0.85, 0.95, 1, 1], play_on_awake=False,
             sorting_order=12)])
    g = sc.add(root, comp("Shared_GooseController", gooseAnimation=ref(clip["components"][0]),
                          idleClip={"startFrame": 1, "endFrame": 10}, actionClip={"startFrame": 11, "endFrame": 20},
                          splashSoundEffects=[sample.effect(out, "Audio/Kits/Pop")],
                          splashParticle=ref(splash["components"][0])))
    return root, {"act": [call(g, "TriggerAction"), call(beak["components"][2], "Play")], "right": [], "wrong": [],
                  "end": [call(g, "PlayEndingAnimation")]}


def monster(sc, out, timeline, stream_y):
    once(out, "Animations/Kits/MonsterCheer.anim.json", anim_clip(1.0, [
        {"path": "", "property": "rotation.z", "pairs": [(0, 0.0), (0.25, 15.0), (0.5, -15.0), (0.75, 15.0), (1, 0.0)]}]))
    once(out, "Animations/Kits/MonsterEnd.animator.json", {
        "parameters": [{"name": "playEndingAnim", "type": "trigger"}],
        "states": [{"name": "Idle"}, {"name": "Cheer", "clip": "Animations/Kits/MonsterCheer", "loop": True}],
        "default": "Idle", "transitions": [go("Idle", "playEndingAnim", "Cheer")]})
    root = sc.obj("Monster", p=[-5, -3.4, 0])
    sc.add(root, comp("AudioSource", play_on_awake=False))
    body = sc.obj("MonsterBody", parent=root, tag="Player", components=[
        comp("RigidBody", body_type="Kinematic"), comp("CircleCollider", radius=0.9, is_trigger=True)])
    pivot = sc.obj("Pivot", parent=body, components=[comp("Animator", controller={"asset": "Animations/Kits/MonsterEnd"})])
    idle = clip_player(sc, "MonsterIdle", pivot, timeline)
    action = clip_player(sc, "MonsterJump", pivot, timeline, active=False)
    m = sc.add(root, comp("Shared_MonsterController", monsterParent=ref(body), giraffePivot=ref(pivot),
                          gafObjectsParentAnimator=ref(pivot["components"][0]), idleAnimation=ref(idle["components"][0]),
                          actionAnimation=ref(action["components"][0]),
                          jumpAnimationCurve={"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
                          monsterJumpSFX=sample.effect(out, "Audio/Kits/Particle")))
    return root, {"act": [call(m, "TriggerAction")], "right": [], "wrong": [], "end": [call(m, "playEndAnimation")]}


BUILDERS = {"Crocodile": crocodile, "Fish": fish, "Goose": goose, "Monster": monster}
# The monster's instruction per actor ("tap when the letter passes, so the actor takes it"), for
# the host letter's name; a first visit plays it and marks the screen seen.
INSTRUCTIONS = {
    "Crocodile": "اُنْقُرْ عِنْدَمَا يَمُرُّ حَرْفُ {name} لِيَعَضَّهُ التِّمْسَاحُ",
    "Fish": "اِضْغَطْ زِرَّ البَدْءِ، ثُمَّ اُنْقُرْ عِنْدَمَا يَمُرُّ حَرْفُ {name} لِتَقْفِزَ السَّمَكَةُ إِلَيْهِ",
    "Goose": "اُنْقُرْ عِنْدَمَا يَمُرُّ حَرْفُ {name} لِتَلْتَقِطَهُ الإِوَزَّةُ",
    "Monster": "اُنْقُرْ عِنْدَمَا يَمُرُّ حَرْفُ {name} لِيَقْفِزَ الوَحْشُ إِلَيْهِ",
}
# Per actor: (stream height, manager settings).
SETTINGS = {
    "Crocodile": (-1.4, {"gameType": "Game1", "autoStartGameOnAwake": True}),
    "Fish": (-1.3, {"gameType": "Game2", "dontCallGlobalEndEvent": True, "enableForceTriggerOnEnd": True}),
    "Goose": (-3.7, {"gameType": "Game2", "autoStartGameOnAwake": True, "dontCallGlobalEndEvent": True}),
    "Monster": (1.6, {"gameType": "Game2", "autoStartGameOnAwake": True, "enableForceTriggerOnEnd": True,
                      "uniquePickupSoundForEachLetter": True}),
}


def floaters(sc, out, stream_y):
    """The monster scene's drifting clouds and birds, which keep their own speed."""
    paths = []
    for code in (0x2601, 0x1F426):
        path = f"Sprites/Kits/Floater{code:X}"
        sample.picture(out, path, f"emoji U+{code:X}", {"emoji": code}, lambda c=code: art.emoji([c], 160))
        paths.append(path)
    templates = []
    for path in paths:
        s = fit(out, path, 1.3)
        o = sc.obj("Floater", active=False)
        sc.obj("Picture", parent=o, s=[s, s, 1], components=[
            comp("SpriteRenderer", sprite={"asset": path}, sorting_order=-5, color=[1, 1, 1, 0.85])])
        templates.append(o)
    spawn = sc.obj("FloaterSpawn", p=[10.5, 3.6, 0])
    return sc.obj("Floaters", components=[comp(
        "Shared_RandomObjectStreamer", spawnPosition=ref(spawn), spawnDelayRange=[4, 6],
        spawnablePrefabs=[ref(t) for t in templates], addFloatMotion=True, motionCurve=wave_curve(),
        verticalSpeed=0.2, horizontalSpeed=-0.6, verticalRange=0.3, spriteLayer=-5)])


class Rooted(Scene):
    """A prefab's scene: every object made without a parent goes under its one root."""

    def __init__(self, note, root_name):
        super().__init__(note)
        self.root = None
        self.root = self.obj(root_name)

    def obj(self, name, parent=None, **kw):
        return super().obj(name, parent=self.root if parent is None else parent, **kw)


def build_sample(out, scene, actor, letter, caption):
    s = sample.Sample(out, scene, caption, slot="Game2", letter=letter)
    build_game(out, s.sc, actor, letter)
    s.write(out)


def build_prefab(out, actor, letter):
    """The island slot's game: the sample's objects under one root, with its own music."""
    sc = Rooted(f"The letter stream of {letter} with the {actor.lower()}: tap to act, take the right letters.",
                 "LetterStream")
    sc.obj("Music", components=[comp("AudioSource", clip=sample.music(out), loop=True, volume=0.35, play_on_awake=True),
                                comp("MusicLoopManager")])
    build_game(out, sc, actor, letter)
    return sc


def instruction(out, path, text, letter):
    """The spoken instruction `text` for the host letter's name, made once (a kit sample and a slot
    row share it)."""
    if path + ".audio.json" in out.files:
        return asset(path)
    return speech.line(out, path, text.format(name=letters.BY_NAME[letter]["arabic_name"]))


def build_game(out, sc, actor, letter):
    stream_y, settings = SETTINGS[actor]
    backdrop(sc, out, water_top=-3.0 if actor != "Monster" else -4.2)
    timeline = actor_timeline(out, actor, fit(out, ACTORS[actor][1], 2.4 if actor != "Fish" else 1.8))
    root, events = BUILDERS[actor](sc, out, timeline, stream_y)
    stars = stars_over_head(sc, out, root, 2.0 if actor != "Fish" else -2.6)
    if actor == "Monster":
        floaters(sc, out, stream_y)
    # The templates: the host letter's forms right, three other letters of its island wrong.
    island = letters.BY_NAME[letter]["island"]
    others = [n for n in letters.island_letters(island) if n != letter][:3]
    rights = [bubble_letter(sc, out, "Right_" + f, letter, f) for f in FORMS]
    wrongs = [bubble_letter(sc, out, "Wrong_" + n, n, "isolated") for n in others]
    ender = star_ender(sc, out)
    # Just past the right edge of a 16:9 screen: letters come into a 4:3 one soon after (a 21:9 one
    # sees them appear).
    spawn = sc.obj("LetterSpawn", p=[9.9, stream_y, 0])
    streamer = sc.obj("LetterStreamer", components=[comp(
        "Shared_LetterStreamer", spawnPosition=ref(spawn), spawnDelayRange=[2.2, 3.0], gameEnderPrefab=ref(ender),
        correctLetterPrefabs=[ref(r) for r in rights], wrongLetterPrefabs=[ref(w) for w in wrongs],
        addFloatMotion=True, motionCurve=wave_curve(), verticalSpeed=0.35, horizontalSpeed=-1.8,
        verticalRange=0.35, forceFirstSequenceCorrect=True, sequenceLength=2, spriteLayer=21,
        vanishSpawnedItemsOnEnd=actor == "Crocodile" or actor == "Monster")])
    del streamer
    ui = canvas(sc, "GameCanvas", order=5)
    hive = hive_ui(sc, out, ui)
    wrong_fx = sc.obj("WrongEffect", active=False, components=[comp(
        "ParticleSystem", looping=False, duration=0.3, start_lifetime=0.5, start_speed=3, start_size=0.3,
        rate_over_time=80, start_color=[0.6, 0.6, 0.7, 1], sorting_order=30)])
    pop = sc.obj("PopEffect", components=[comp(
        "ParticleSystem", looping=False, duration=0.2, start_lifetime=0.5, start_speed=3, start_size=0.3,
        rate_over_time=90, start_color=[1, 0.9, 0.3, 1], play_on_awake=False, sorting_order=30)])
    lost = sc.obj("LostScreen", parent=ui, rect={"anchor_min": [0, 0], "anchor_max": [1, 1], "pos": [0, 0],
                                                  "size": [0, 0]}, active=False,
                  components=[comp("Image", color=[0.1, 0.15, 0.3, 0.6])])
    manager = sc.obj("LetterManager")
    sc.add(manager, comp("AudioSource", play_on_awake=False))
    fields = dict(settings, gameCorrespondingLetter=letter, hiveReference=ref(hive), starsOverHeadReference=ref(stars),
                  endScreen=ref(lost), wrongEffect=ref(wrong_fx), popParticleEffect=ref(pop["components"][0]),
                  actionAnimationEvent=events["act"], gameEndEvent=events["end"],
                  onCorrectItemPickup=events["right"], onWrongItemPickup=events["wrong"],
                  tutorialAudio=instruction(out, f"Audio/Kits/LetterStream/Instruction_{letter}", INSTRUCTIONS[actor], letter),
                  **sounds_of(out))
    m = sc.add(manager, comp("Shared_LetterSequenceGameManager", **fields))
    sc.obj("RetryButton", parent=lost, rect=rect((0.5, 0.5), (0, 0), (260, 260)), components=[
        comp("Image", sprite={"asset": "Sprites/Kits/Retry"}), comp("Button", on_click=[call(m, "RetryGame")])])
    if not settings.get("autoStartGameOnAwake"):
        start_button(sc, out, ui, m)


def start_button(sc, out, ui, manager):
    once(out, "Animations/Kits/StartButtonHide.anim.json", anim_clip(0.4, [
        {"path": "", "property": "scale.x", "pairs": [(0, 1.0), (0.4, 0.0)]},
        {"path": "", "property": "scale.y", "pairs": [(0, 1.0), (0.4, 0.0)]}]))
    once(out, "Animations/Kits/StartButton.animator.json", {
        "parameters": [{"name": "HideButton", "type": "trigger"}],
        "states": [{"name": "Shown"}, {"name": "Hidden", "clip": "Animations/Kits/StartButtonHide", "loop": False}],
        "default": "Shown", "transitions": [go("Shown", "HideButton", "Hidden")]})
    b = sc.obj("StartButton", parent=ui, rect=rect((0.5, 0.5), (0, 0), (300, 300)))
    sc.add(b, comp("Image", sprite={"asset": "Sprites/Kits/Play"}))
    sc.add(b, comp("Animator", controller={"asset": "Animations/Kits/StartButton"}))
    sb = sc.add(b, comp("Shared_StartButton", clickEvent=[call(manager, "StartGame")]))
    sc.add(b, comp("Button", on_click=[call(sb, "onClickEvent")]))


def buttons(out):
    def play():
        img = art.rounded((300, 300), art.rgba("#3CB371"), 150)
        Image, ImageDraw, _, _ = art._pil()
        ImageDraw.Draw(img).polygon([(115, 80), (115, 220), (225, 150)], fill=(255, 255, 255, 255))
        return art.soft_shadow(img)

    def retry():
        img = art.rounded((260, 260), art.rgba("#F28C28"), 130)
        Image, ImageDraw, _, _ = art._pil()
        d = ImageDraw.Draw(img)
        d.arc((60, 60, 200, 200), 40, 320, fill=(255, 255, 255, 255), width=22)
        d.polygon([(178, 40), (214, 100), (150, 100)], fill=(255, 255, 255, 255))
        return art.soft_shadow(img)

    sample.picture(out, "Sprites/Kits/Play", "drawn", {"kind": "play"}, play)
    sample.picture(out, "Sprites/Kits/Retry", "drawn", {"kind": "retry"}, retry)


# The slot rows this game fills: their "game" text names the actor.
ROW_ACTORS = {"letter stream, crocodile actor": "Crocodile", "letter stream, fish actor": "Fish",
              "letter stream, goose actor": "Goose", "letter stream, monster actor": "Monster"}
PREFABS = "Prefabs/Minigames/LetterStream"


def build(out):
    pictures(out)
    buttons(out)
    for scene, (actor, letter, caption) in SAMPLES.items():
        build_sample(out, scene, actor, letter, caption)
    for row in letters.SLOT_ROWS:
        actor = ROW_ACTORS.get(row["game"])
        if actor is None:
            continue
        if row["prefab"] != f"{PREFABS}/{row['letter']}":
            raise ContentError(f"slots.json: {row['scene']} {row['letter']} ({row['game']}) names {row['prefab']}, "
                               f"expected {PREFABS}/{row['letter']}")
        out.json(row["prefab"] + ".prefab.json", build_prefab(out, actor, row["letter"]))
