"""The hub's persistent root (hub, scene flow, HUD, pop-up layer; a prefab "SplashScreen" places)
and what it loads: the cloud and loading-monster animations, the HUD monster's skeleton and sprites, the chest, the
collect trail and the hub's sound effects.
"""
from . import art, panels, reward, sounds
from .builder import FULL, Scene, call, camera, canvas, comp, label, rect, ref

NAME = "hub"

# Canvas orders of the persistent root: the HUD, the pop-up layer (dim background and panels) above
# it, the cloud transition above everything.
HUD_ORDER, POPUP_ORDER, CLOUDS_ORDER = 50, 80, 100
MONSTER = art.rgba("#8C59CC")
HUD_MONSTER = "Sprites/Monster/Hud"
PERSISTENT_ROOT = "Prefabs/Hub/PersistentRoot"

# The HUD buttons: anchor, position, size (the tap area, and the picture's size), the hub method a
# tap calls and its argument, and the face: a colour and an emoji or an arrow ("right", "left").
HUD_BUTTONS = {
    "NextButton": ((1, 0), (-140, 120), (200, 140), "OnScreenChange", {"bool": True}, ("#55B84A", "right")),
    "BackButton": ((0, 0), (140, 120), (200, 140), "OnScreenChange", {"bool": False}, ("#F0A33A", "left")),
    "HomeButton": ((0, 1), (120, -110), (160, 140), "OnHomeBtnClicked", None, ("#4F86E8", [0x1F3E0])),
    # The parents' gate: a lock, for the grown-ups.
    "InfoButton": ((0, 1), (320, -110), (160, 140), "OnInfoButtonClicked", None, ("#9AA3B5", [0x1F512])),
    "NextIslandButton": ((1, 0.5), (-110, 0), (150, 150), "OnNextIslandClicked", None, ("#F2C14E", "right")),
    "PrevIslandButton": ((0, 0.5), (110, 0), (150, 150), "OnPrevIslandClicked", None, ("#F2C14E", "left")),
}


def persistent_root(out):
    """The hub's persistent root, one prefab: the splash places it, and a scene started on its own
    (a kit sample) creates it when no hub exists."""
    endings = [sounds.clip(out, "Audio/Sfx/Ending_0", [523, 659, 784], 0.18),
               sounds.clip(out, "Audio/Sfx/Ending_1", [587, 740, 880], 0.18),
               sounds.clip(out, "Audio/Sfx/Ending_2", [523, 659, 784, 1047], 0.15)]
    sads = [sounds.clip(out, "Audio/Sfx/Sad_0", [440, 392, 349], 0.2)]
    whoosh = sounds.clip(out, "Audio/Sfx/Transition", [330, 392], 0.12)
    chest_open = sounds.clip(out, "Audio/Sfx/ChestOpen", [784, 1175], 0.1)
    sc = Scene()
    root = sc.obj("GlobalManager")
    gm = sc.add(root, comp("GlobalManager"))
    sc.add(root, comp("ScreenScoreController"))
    sc.obj("AudioController", parent=root, components=[comp("AudioController")])
    tc = sc.obj("TransitionController", parent=root)
    tc_audio = sc.add(tc, comp("AudioSource", play_on_awake=False, clip=whoosh))
    sc.obj("RuntimePrefsController", parent=root, components=[comp("RuntimePrefsController")])
    sc.obj("AnalyticsController", parent=root, components=[comp("AnalyticsController", HMS=False)])
    sc.obj("DatabaseController", parent=root, components=[comp("DatabaseController", HMS=False)])
    # A child of the root: the handler must outlive the splash scene.
    sc.obj("RemoteConfigController", parent=root, components=[comp("RemoteConfigController", BundleVersionCode=5)])

    hud = canvas(sc, "HUD", parent=root, order=HUD_ORDER)
    # Pictures, no words (the children cannot read); hidden until the scene flow (or, for the
    # island arrows, the map) shows them.
    btn = {}
    for name, (anchor, pos, size, method, arg, _) in HUD_BUTTONS.items():
        btn[name] = sc.obj(name, parent=hud, active=False, rect=rect(anchor, pos, size),
                           components=[comp("Image", sprite={"asset": "Sprites/HUD/" + name}),
                                       comp("Button", on_click=[call(gm, method, arg)])])
    nxt, back, home, info = btn["NextButton"], btn["BackButton"], btn["HomeButton"], btn["InfoButton"]
    nxi, pvi = btn["NextIslandButton"], btn["PrevIslandButton"]

    chest = sc.obj("Chest", parent=hud, rect=rect((1, 1), (-120, -110), out.facts("Sprites/Chest/Closed.png")["size"]))
    chest_c = sc.add(chest, comp("ChestIconController", particlePath="Prefabs/UI/CollectTrail", openSfx=chest_open,
                                 chestClosed={"asset": "Sprites/Chest/Closed"},
                                 chestOpened={"asset": "Sprites/Chest/Opened"}))
    sc.add(chest, comp("Image", sprite={"asset": "Sprites/Chest/Closed"}))
    sc.add(chest, comp("AudioSource", play_on_awake=False))
    # A tap goes through the chest's checks, then its press; the press's end opens the reward screen.
    sc.add(chest, comp("UIButtonAnimator", callBackFn=[call(chest_c, "OnChestClicked")]))
    sc.add(chest, comp("Button", on_click=[call(chest_c, "OnClicked")]))
    glitter = sc.obj("Glitter", parent=chest, active=False, rect=rect((0.5, 0.5), (0, 0), (220, 200)),
                     components=[comp("Image", color=[1, 0.95, 0.4, 0.5], raycast_target=False)])
    chest_c["fields"]["fillingParticles"] = ref(glitter)

    helper = sc.obj("HelpingMonster", parent=hud, rect=rect((0, 0), (260, 260), (360, 360)))
    mon = sc.obj("UIMonster", parent=helper, s=[0, 0, 0], rect=rect((0.5, 0.5), (0, 0), (360, 360)))
    mon_c = sc.add(mon, comp("UIMonsterController", endingSfx=endings, sadSfx=sads))
    # The canvas shows the monster's picture; the skeleton player keeps its animations and bones.
    sc.add(mon, comp("Image", sprite={"asset": HUD_MONSTER}, preserve_aspect=True, raycast_target=False))
    sc.add(mon, comp("SkeletonGraphic", skeleton={"asset": "Monster/HudMonster"}, animation="Idle"))
    sc.add(mon, comp("AudioSource", play_on_awake=False))
    reward.hud_avatar(sc, mon)
    skip = sc.obj("SkipArea", parent=helper, active=False, rect=rect((0.5, 0.5), (0, 0), (360, 360)),
                  components=[comp("Image", color=[1, 1, 1, 0.01]), comp("Button", on_click=[call(mon_c, "OnClicked")])])
    mon_c["fields"]["tutorialSkipClickArea"] = ref(skip)

    # Above the HUD: the dim background, then the panels made at run time, so an open pop-up
    # darkens the screen and, once dimmed, takes the taps meant for what lies behind it.
    popups = canvas(sc, "PopUpCanvas", parent=root, order=POPUP_ORDER)
    # A press on an open pop-up (its panel, or the dimmed background once it blocks) reaches
    # nothing of the world behind it: neither a collider nor a game reading the pointer.
    sc.add(popups, comp("WorldPointerBlocker"))
    sc.obj("FadedBG", parent=popups, rect=dict(FULL),
           components=[comp("FadedBG"), comp("Image", color=[0, 0, 0, 0], raycast_target=False)])
    sc.obj("RuntimePopUpsHolder", parent=popups, rect=dict(FULL), components=[comp("RuntimePopUpsHolder")])
    panels.force_update_popup(out, sc, popups)

    # The cloud transition belongs to the scene flow: a canvas of its own above everything.
    cloud_canvas = canvas(sc, "Clouds", parent=tc, order=CLOUDS_ORDER)
    clouds = sc.obj("LoadingScreen", parent=cloud_canvas, rect=dict(FULL),
                    components=[comp("UILoadingScreen"), comp("Image", color=[0.97, 0.98, 1.0, 0.0], raycast_target=False),
                                comp("Animator", controller={"asset": "Animations/Clouds"})])
    lm = sc.obj("LoadingMonster", parent=clouds, rect=rect((0.5, 0.5), (0, -700), (240, 240)),
                components=[comp("UILoadingMonster"),
                            comp("Image", sprite={"asset": HUD_MONSTER}, preserve_aspect=True, raycast_target=False),
                            comp("Animator", controller={"asset": "Animations/LoadingMonster"})])
    sc.obj("Floating", parent=lm, components=[comp("CharacterFloating", canFloat=False)])

    sc.add(tc, comp("TransitionController",
                    homeBtn=ref(home), nextBtn=ref(nxt), backBtn=ref(back), infoBtn=ref(info),
                    helpingMonster=ref(helper), nextIsland=ref(nxi), prevIsland=ref(pvi), sceneLoadDelay=1.5,
                    # The transition sound plays on the controller's own audio source.
                    audioSource=ref(tc_audio)), index=0)
    out.json(PERSISTENT_ROOT + ".prefab.json", sc)


def splash(out):
    sc = Scene()
    camera(sc, bg=(0.98, 0.93, 0.75, 1))
    title = canvas(sc, "SplashCanvas")
    label(sc, title, "Alphabet Islands", font_size=96, color=(0.2, 0.3, 0.6, 1),
          area=rect((0.5, 0.5), (0, 0), (1200, 200)), name="Title")
    sc.instance("GlobalManager", PERSISTENT_ROOT)
    out.json("scenes/SplashScreen.json", sc)


def collect_trail(out):
    sc = Scene()
    sc.obj("CollectTrail", components=[comp("ParticleSystem", looping=True, start_lifetime=0.5, start_speed=0.5,
                                            start_size=0.25, rate_over_time=40, simulation_space="World",
                                            start_color=[1, 0.9, 0.3, 1]),
                                       comp("ChestParticle", speed=5, factor=2)])
    out.json("Prefabs/UI/CollectTrail.prefab.json", sc)


def linear_keys(pairs):
    keys = []
    for i, (t, v) in enumerate(pairs):
        slope_in = slope_out = 0.0
        if i > 0:
            slope_in = (v - pairs[i - 1][1]) / (t - pairs[i - 1][0])
        if i + 1 < len(pairs):
            slope_out = (pairs[i + 1][1] - v) / (pairs[i + 1][0] - t)
        keys.append([t, v, slope_in, slope_out])
    return {"keys": keys}


def anim_clip(length, curves, events=()):
    return {"length": length, "loop": False,
            "curves": [{"path": c["path"], "property": c["property"], "curve": linear_keys(c["pairs"])} for c in curves],
            "events": list(events)}


def go(frm, trig, to):
    return {"from": frm, "to": to, "conditions": [{"param": trig}]}


def animations(out):
    # The clouds fade in while a scene is left and out when the next has loaded.
    out.json("Animations/CloudsClose.anim.json", anim_clip(0.5, [{"path": "", "property": "image.alpha",
                                                                   "pairs": [(0, 0.0), (0.5, 1.0)]}]))
    out.json("Animations/CloudsOpen.anim.json", anim_clip(0.5, [{"path": "", "property": "image.alpha",
                                                                  "pairs": [(0, 1.0), (0.5, 0.0)]}]))
    # The scene flow fires "OnEnter" after every load, also when the clouds are already open: a
    # repeated trigger is consumed by a state without a clip before the other trigger is looked at,
    # so a stale one can never flip the clouds back.
    out.json("Animations/Clouds.animator.json", {
        "parameters": [{"name": "OnEnter", "type": "trigger"}, {"name": "OnExit", "type": "trigger"}],
        "states": [{"name": "Open", "clip": "Animations/CloudsOpen", "loop": False}, {"name": "OpenIdle"},
                   {"name": "Closed", "clip": "Animations/CloudsClose", "loop": False}, {"name": "ClosedIdle"}],
        "default": "OpenIdle",
        "transitions": [go("Open", "OnEnter", "OpenIdle"), go("Open", "OnExit", "Closed"),
                        go("OpenIdle", "OnEnter", "OpenIdle"), go("OpenIdle", "OnExit", "Closed"),
                        go("Closed", "OnExit", "ClosedIdle"), go("Closed", "OnEnter", "Open"),
                        go("ClosedIdle", "OnExit", "ClosedIdle"), go("ClosedIdle", "OnEnter", "Open")]})
    # The loading monster runs in from below, floats, and runs out again.
    out.json("Animations/LoadingMonsterEnter.anim.json",
             anim_clip(0.6, [{"path": "", "property": "position.y", "pairs": [(0, -700.0), (0.6, -150.0)]}],
                       [{"time": 0.6, "method": "StartFloating"}]))
    out.json("Animations/LoadingMonsterExit.anim.json",
             anim_clip(0.6, [{"path": "", "property": "position.y", "pairs": [(0, -150.0), (0.6, -700.0)]}],
                       [{"time": 0.0, "method": "EndFloating"}]))
    out.json("Animations/LoadingMonster.animator.json", {
        "parameters": [{"name": "MonsterEnter", "type": "trigger"}, {"name": "MonsterExit", "type": "trigger"}],
        "states": [{"name": "Outside", "loop": False, "clip": "Animations/LoadingMonsterExit"},
                   {"name": "Inside", "loop": False, "clip": "Animations/LoadingMonsterEnter"}],
        "default": "Outside",
        "transitions": [{"from": "any", "to": "Inside", "conditions": [{"param": "MonsterEnter"}]},
                        {"from": "any", "to": "Outside", "conditions": [{"param": "MonsterExit"}]}]})


def monster(out):
    bob = {"duration": 1, "bones": {"body": {"translate": [[0, 0, 0], [0.5, 0, 6], [1, 0, 0]]}}}
    talk = {"duration": 0.4, "bones": {"head": {"rotate": [[0, -4], [0.2, 4], [0.4, -4]]}}}
    happy = {"duration": 1, "bones": {"body": {"translate": [[0, 0, 0], [0.3, 0, 30], [0.6, 0, 0]]}}}
    thumbs = {"duration": 1.5, "bones": {"arm": {"rotate": [[0, 0], [0.3, 60], [1.2, 60], [1.5, 0]]}}}
    sad = {"duration": 1.5, "bones": {"head": {"rotate": [[0, 0], [0.5, -15], [1.5, -15]]}}}
    run = {"duration": 0.5, "bones": {"body": {"translate": [[0, 0, 0], [0.5, -40, 0]]}}}
    out.json("Monster/HudMonster.skeleton.json", {
        "bones": [{"name": "root"}, {"name": "body", "parent": "root"},
                  {"name": "head", "parent": "body", "y": 60}, {"name": "arm", "parent": "body", "x": 50}],
        "slots": [{"name": "body", "bone": "body", "attachment": "Sprites/Monster/Body"},
                  {"name": "head", "bone": "head", "attachment": "Sprites/Monster/Head"}],
        "animations": {"Idle": bob, "Talk": talk, "Happy": happy, "ThumbsUp": thumbs, "Sad": sad, "BackRun": run}})
    art.picture(out, "Sprites/Monster/Body", "drawn", {"colour": MONSTER}, lambda: art.blob((240, 220), MONSTER))
    # The alien-monster emoji: a purple monster face.
    art.picture(out, "Sprites/Monster/Head", "emoji U+1F47E", {"px": 160}, lambda: art.emoji([0x1F47E], 160))
    for opened in (False, True):
        art.picture(out, "Sprites/Chest/" + ("Opened" if opened else "Closed"), "drawn", {"opened": opened},
                    lambda opened=opened: art.chest(opened))


def build(out):
    animations(out)
    monster(out)
    hud_pictures(out)
    persistent_root(out)
    splash(out)
    collect_trail(out)


# ---- the HUD's pictures (drawn here from art's pieces; made with this module's hash) ----

def _picture(out, path, source, inputs, draw):
    """art.picture for a picture drawn in this module: remade whenever this module changes."""
    def make():
        img = draw()
        if img.convert("RGBA").getcolors(1) is not None:
            raise ValueError("a picture of a single colour")
        return art.png(img), {"size": list(img.size)}
    facts = out.made(path + ".png", __file__, dict(inputs, source=source), make)
    out.sprite(path, path.rsplit("/", 1)[-1] + ".png", facts, source)


def _centred(canvas_size, img):
    """`img` centred on a clear picture of `canvas_size` (cut where it overhangs)."""
    Image, _, _, _ = art._pil()
    out = Image.new("RGBA", canvas_size, (0, 0, 0, 0))
    out.paste(img, ((canvas_size[0] - img.size[0]) // 2, (canvas_size[1] - img.size[1]) // 2))
    return out


def _arrow(side, right):
    """A chunky white arrow with a dark rim, pointing right or left, in a `side` square."""
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    s = side / 100
    pts = [(8, 38), (50, 38), (50, 14), (92, 50), (50, 86), (50, 62), (8, 62)]
    if not right:
        pts = [(100 - x, y) for x, y in pts]
    ImageDraw.Draw(img).polygon([(x * s, y * s) for x, y in pts], fill=(255, 255, 255, 255),
                                outline=(40, 50, 70, 255), width=max(2, side // 20))
    return img


def button_face(size, colour, icon):
    """A glossy button filling `size` with a white rim and a shadow (a circle where the area is
    about square, a rounded bar where it is wide), `icon` (an emoji or an arrow) in its middle."""
    Image, ImageDraw, _, _ = art._pil()
    w, h = size
    pad = 9  # room for the shadow
    face_w = w - 2 * pad if w > h * 1.2 else min(w, h) - 2 * pad
    face_h = min(w, h) - 2 * pad
    face = art.rounded((face_w, face_h), colour, face_h // 2, highlight=False)
    gloss = Image.new("RGBA", face.size, (0, 0, 0, 0))
    m = face_h // 8
    ImageDraw.Draw(gloss).rounded_rectangle((m, m // 2 + 4, face_w - 1 - m, face_h // 3 + 4), face_h // 6,
                                            fill=(255, 255, 255, 70))
    face = Image.alpha_composite(face, gloss)
    d = ImageDraw.Draw(face)
    d.rounded_rectangle((2, 2, face_w - 3, face_h - 3), face_h // 2 - 2, outline=(255, 255, 255, 255), width=6)
    icon_px = round(face_h * 0.62)
    if isinstance(icon, str):
        pic = _arrow(icon_px, icon == "right")
    else:
        pic = art.emoji(icon, icon_px)
    face.alpha_composite(pic, ((face_w - pic.size[0]) // 2, (face_h - pic.size[1]) // 2))
    return _centred(size, art.soft_shadow(face, offset=(0, 3), blur=3))


def hud_monster():
    """The HUD monster in its rest pose: a round purple monster with two little horns, big eyes, a
    smile, arms and feet, on the 360-unit square the HUD shows. The avatar's pieces sit on that
    square (hat on top, glasses about 70 units above the middle, mouth about 20), so the face is
    drawn there."""
    Image, ImageDraw, _, _ = art._pil()
    side = 360
    img = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    dark, light = art.shade(MONSTER, -0.3), art.shade(MONSTER, 0.35)
    for x in (112, 204):  # feet
        d.ellipse((x, 316, x + 48, 346), fill=dark)
    d.polygon([(112, 78), (128, 22), (150, 66)], fill=light)  # horns
    d.polygon([(248, 78), (232, 22), (210, 66)], fill=light)
    d.ellipse((34, 196, 92, 236), fill=art.shade(MONSTER, -0.1))  # arms
    d.ellipse((268, 196, 326, 236), fill=art.shade(MONSTER, -0.1))
    body = art.blob((240, 290), MONSTER)
    img.alpha_composite(body, ((side - body.size[0]) // 2, 342 - body.size[1] + 8))
    d = ImageDraw.Draw(img)
    d.ellipse((122, 200, 238, 300), fill=art.shade(MONSTER, 0.45))  # belly
    ink = (40, 28, 60, 255)
    for cx in (142, 218):  # eyes: white, a pupil looking a little down, a shine
        d.ellipse((cx - 30, 78, cx + 30, 142), fill=(255, 255, 255, 255), outline=ink, width=3)
        d.ellipse((cx - 15, 100, cx + 15, 132), fill=ink)
        d.ellipse((cx - 8, 104, cx + 2, 114), fill=(255, 255, 255, 255))
    for cx in (112, 248):  # cheeks
        d.ellipse((cx - 16, 150, cx + 16, 168), fill=(255, 150, 190, 160))
    d.chord((140, 130, 220, 190), 0, 180, fill=ink)  # smile
    d.chord((160, 164, 200, 190), 0, 180, fill=(240, 110, 140, 255))
    return img


def hud_pictures(out):
    for name, (_, _, size, _, _, (colour, icon)) in HUD_BUTTONS.items():
        source = "drawn" if isinstance(icon, str) else "emoji U+%X on drawn" % icon[0]
        _picture(out, "Sprites/HUD/" + name, source, {"size": list(size), "colour": colour, "icon": icon},
                 lambda size=size, colour=colour, icon=icon: button_face(size, art.rgba(colour), icon))
    _picture(out, HUD_MONSTER, "drawn", {"colour": MONSTER}, hud_monster)
