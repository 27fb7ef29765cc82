"""The hub's persistent root (hub, scene flow, HUD, pop-up layer; a prefab "SplashScreen" places)
and what it loads: the cloud and loading-monster animations, the HUD monster's skeleton and sprites, the chest, the
collect trail and the hub's sound effects.
"""
from . import art, letters, panels, reward, sounds
from .builder import FULL, Scene, call, camera, canvas, comp, label, rect, ref

NAME = "hub"

# Canvas orders of the persistent root: the HUD, the pop-up layer (dim background and panels) above
# it, the cloud transition above everything.
HUD_ORDER, POPUP_ORDER, CLOUDS_ORDER = 50, 80, 100
# Below the bottom edge on every screen: at 4:3 the canvas is 1247 units high, so -700 let the
# loading monster's horns show.
LOADING_OUT_Y = -1000.0
HUD_MONSTER = "Sprites/Monster/Hud"
MONSTER_PX = 360  # the monster's square: 360 HUD units, 3.6 world units
PERSISTENT_ROOT = "Prefabs/Hub/PersistentRoot"

# The HUD buttons: anchor, position, size (the tap area, and the picture's size), the hub method a
# tap calls and its argument, and the face: a colour and an emoji or an arrow ("right", "left").
# Next points left and Back right: an Arabic story goes forward leftwards.
HUD_BUTTONS = {
    "NextButton": ((1, 0), (-140, 120), (200, 140), "OnScreenChange", {"bool": True}, ("#55B84A", "left")),
    "BackButton": ((0, 0), (140, 120), (200, 140), "OnScreenChange", {"bool": False}, ("#F0A33A", "right")),
    "HomeButton": ((0, 1), (120, -110), (160, 140), "OnHomeBtnClicked", None, ("#4F86E8", [0x1F3E0])),
    # The parents' gate: a lock, for the grown-ups.
    "InfoButton": ((0, 1), (320, -110), (160, 140), "OnInfoButtonClicked", None, ("#9AA3B5", [0x1F512])),
    "NextIslandButton": ((1, 0.5), (-110, 0), (150, 150), "OnNextIslandClicked", None, ("#F2C14E", "right")),
    "PrevIslandButton": ((0, 0.5), (110, 0), (150, 150), "OnPrevIslandClicked", None, ("#F2C14E", "left")),
}

# The HUD monster's square stands in the bottom-left corner beside the back button, never over it:
# its skip area would take the button's taps, and the child must see both.
HUD_GAP = 20
_, _BACK_POS, _BACK_SIZE = HUD_BUTTONS["BackButton"][:3]
MONSTER_POS = (_BACK_POS[0] + _BACK_SIZE[0] // 2 + HUD_GAP + MONSTER_PX // 2, 260)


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
    glitter = sc.obj("Glitter", parent=chest, active=False, rect=rect((0.5, 0.5), (0, 0), (260, 240)),
                     components=[comp("Image", sprite={"asset": "Sprites/HUD/Glow"}, raycast_target=False)])
    chest_c["fields"]["fillingParticles"] = ref(glitter)

    helper = sc.obj("HelpingMonster", parent=hud, rect=rect((0, 0), MONSTER_POS, (MONSTER_PX, MONSTER_PX)))
    mon = sc.obj("UIMonster", parent=helper, s=[0, 0, 0], rect=rect((0.5, 0.5), (0, 0), (MONSTER_PX, MONSTER_PX)))
    mon_c = sc.add(mon, comp("UIMonsterController", endingSfx=endings, sadSfx=sads))
    # The canvas shows the monster's picture; the skeleton player keeps its animations and bones.
    sc.add(mon, comp("Image", sprite={"asset": HUD_MONSTER}, preserve_aspect=True, raycast_target=False))
    sc.add(mon, comp("SkeletonGraphic", skeleton={"asset": "Monster/HudMonster"}, animation="Idle"))
    sc.add(mon, comp("AudioSource", play_on_awake=False))
    reward.hud_avatar(sc, mon)
    skip = sc.obj("SkipArea", parent=helper, active=False, rect=rect((0.5, 0.5), (0, 0), (MONSTER_PX, MONSTER_PX)),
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
                    components=[comp("UILoadingScreen"),
                                comp("Image", sprite={"asset": "Sprites/HUD/Clouds"}, color=[1, 1, 1, 0.0],
                                     raycast_target=False),
                                comp("Animator", controller={"asset": "Animations/Clouds"})])
    lm = sc.obj("LoadingMonster", parent=clouds, rect=rect((0.5, 0.5), (0, LOADING_OUT_Y), (240, 240)),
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


TITLE_AR = "جزر الحروف"  # a title, not a line to sound out: unvowelled, as book covers are
TITLE_EN = "Alphabet Islands"
SPLASH_PPU = 54  # the picture covers the widest view (21:9 at the camera's 5 units)


def splash_picture():
    """The game's picture: five islands in their colours on a sunny sea, the monster on the middle
    one among floating letters."""
    w, h = 1280, 540
    horizon = int(h * 0.62)
    img = art.gradient((w, h), art.rgba("#6EC6F5"), art.rgba("#FFE9C4"))
    img.alpha_composite(art.gradient((w, h - horizon), art.rgba("#5CC0EC"), art.rgba("#1F78C8")), (0, horizon))
    img.alpha_composite(art.smooth((w, h), lambda d, k: d.ellipse((1010 * k, 40 * k, 1110 * k, 140 * k),
                                                                 fill=(255, 236, 150, 255))))
    colours = sorted({r["island_colour"] for r in letters.LETTERS}, key=lambda c: [r["island_colour"] for r in
                                                                                  letters.LETTERS].index(c))
    spots = [(150, 400, 200), (380, 440, 230), (640, 470, 300), (900, 440, 230), (1130, 400, 200)]
    for colour, (x, y, size) in zip(colours, spots):
        beach = art.blob((size, size * 2 // 5), art.rgba("#F6E3B4"))
        top = art.blob((size * 4 // 5, size * 3 // 10), art.rgba(colour))
        img.alpha_composite(beach, (x - beach.width // 2, y - beach.height // 2))
        img.alpha_composite(top, (x - top.width // 2, y - beach.height // 2 + 4))
    monster = art.monster(240)
    img.alpha_composite(monster, (640 - 120, 470 - 230))
    for i, (glyph, x, y) in enumerate([("ب", 430, 300), ("ت", 850, 300), ("أ", 530, 215), ("ج", 750, 215)]):
        badge = art.blob((96, 96), art.rgba("#FFFFFF"))
        text = art.shaped_text(glyph, 64, art.rgba(colours[i % len(colours)]))
        badge.alpha_composite(text, ((badge.width - text.width) // 2, (badge.height - text.height) // 2 - 4))
        img.alpha_composite(badge, (x - badge.width // 2, y - badge.height // 2))
    return img


def splash(out):
    sc = Scene()
    camera(sc, bg=(0.98, 0.93, 0.75, 1))
    _picture(out, "Sprites/Splash/Picture", "drawn, Amiri", {"drawing": "splash"}, splash_picture, ppu=SPLASH_PPU)
    sc.obj("Picture", components=[comp("SpriteRenderer", sprite={"asset": "Sprites/Splash/Picture"},
                                       sorting_order=-10)])
    title = canvas(sc, "SplashCanvas")
    # The two titles side by side over the sky, the Arabic one on the right where an Arabic reader
    # starts.
    _picture(out, "Sprites/Splash/TitleAr", "Amiri", {"text": TITLE_AR},
             lambda: art.shaped_text(TITLE_AR, 120, art.rgba("#24407A"), (255, 255, 255, 255), 8))
    size = out.facts("Sprites/Splash/TitleAr.png")["size"]
    sc.obj("TitleAr", parent=title, rect=rect((0.5, 0.5), (330, 360), size),
           components=[comp("Image", sprite={"asset": "Sprites/Splash/TitleAr"}, preserve_aspect=True,
                            raycast_target=False)])
    label(sc, title, TITLE_EN, font_size=84, color=(0.14, 0.25, 0.48, 1),
          area=rect((0.5, 0.5), (-330, 360), (640, 160)), name="Title")
    sc.instance("GlobalManager", PERSISTENT_ROOT)
    out.json("scenes/SplashScreen.json", sc)


def collect_trail(out):
    sc = Scene()
    # Small soft dots: the trail must not hide what it flies over.
    sc.obj("CollectTrail", components=[comp("ParticleSystem", looping=True, start_lifetime=0.5, start_speed=0.5,
                                            start_size=0.18, rate_over_time=40, simulation_space="World",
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
             anim_clip(0.6, [{"path": "", "property": "position.y", "pairs": [(0, LOADING_OUT_Y), (0.6, -150.0)]}],
                       [{"time": 0.6, "method": "StartFloating"}]))
    out.json("Animations/LoadingMonsterExit.anim.json",
             anim_clip(0.6, [{"path": "", "property": "position.y", "pairs": [(0, -150.0), (0.6, LOADING_OUT_Y)]}],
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
                  {"name": "head", "parent": "body", "y": art.MONSTER_FACE_UP}, {"name": "arm", "parent": "body", "x": 50}],
        "slots": [{"name": "body", "bone": "body", "attachment": "Sprites/Monster/Body"},
                  {"name": "head", "bone": "head", "attachment": "Sprites/Monster/Head"}],
        "animations": {"Idle": bob, "Talk": talk, "Happy": happy, "ThumbsUp": thumbs, "Sad": sad, "BackRun": run}})
    # The monster's body and face as the skeletons' two attachments (the face turns on the head bone,
    # which stands where the face sits on the body).
    art.picture(out, "Sprites/Monster/Body", "drawn", {"part": "body"}, lambda: art.monster(MONSTER_PX, "body"))
    art.picture(out, "Sprites/Monster/Head", "drawn", {"part": "face"}, lambda: art.monster(MONSTER_PX, "face"))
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

def _picture(out, path, source, inputs, draw, **extra):
    """art.picture for a picture drawn in this module: remade whenever this module changes."""
    def make():
        img = draw()
        if img.convert("RGBA").getcolors(1) is not None:
            raise ValueError("a picture of a single colour")
        return art.png(img), {"size": list(img.size)}
    facts = out.made(path + ".png", __file__, dict(inputs, source=source), make)
    out.sprite(path, path.rsplit("/", 1)[-1] + ".png", facts, source, **extra)


def _centred(canvas_size, img):
    """`img` centred on a clear picture of `canvas_size` (cut where it overhangs)."""
    Image, _, _, _ = art._pil()
    out = Image.new("RGBA", canvas_size, (0, 0, 0, 0))
    out.paste(img, ((canvas_size[0] - img.size[0]) // 2, (canvas_size[1] - img.size[1]) // 2))
    return out


def _arrow(side, right):
    """A chunky white arrow with a dark rim, pointing right or left, in a `side` square."""
    s = side / 100
    pts = [(8, 38), (50, 38), (50, 14), (92, 50), (50, 86), (50, 62), (8, 62)]
    if not right:
        pts = [(100 - x, y) for x, y in pts]
    return art.smooth((side, side), lambda d, k: d.polygon([(x * s * k, y * s * k) for x, y in pts],
                                                           fill=(255, 255, 255, 255), outline=(40, 50, 70, 255),
                                                           width=max(2, side // 20) * k))


def button_face(size, colour, icon):
    """A glossy button filling `size` with a white rim and a shadow (a circle where the area is
    about square, a rounded bar where it is wide), `icon` (an emoji or an arrow) in its middle."""
    Image = art._pil()[0]
    w, h = size
    pad = 9  # room for the shadow
    face_w = w - 2 * pad if w > h * 1.2 else min(w, h) - 2 * pad
    face_h = min(w, h) - 2 * pad
    face = art.rounded((face_w, face_h), colour, face_h // 2, highlight=False)
    m = face_h // 8

    def shine(d, k):
        d.rounded_rectangle((m * k, (m // 2 + 4) * k, (face_w - 1 - m) * k, (face_h // 3 + 4) * k), face_h // 6 * k,
                            fill=(255, 255, 255, 70))
        d.rounded_rectangle((2 * k, 2 * k, (face_w - 3) * k, (face_h - 3) * k), (face_h // 2 - 2) * k,
                            outline=(255, 255, 255, 255), width=6 * k)
    face = Image.alpha_composite(face, art.smooth(face.size, shine))
    icon_px = round(face_h * 0.62)
    if isinstance(icon, str):
        pic = _arrow(icon_px, icon == "right")
    else:
        pic = art.emoji(icon, icon_px)
    face.alpha_composite(pic, ((face_w - pic.size[0]) // 2, (face_h - pic.size[1]) // 2))
    return _centred(size, art.soft_shadow(face, offset=(0, 3), blur=3))


def glow():
    """A soft round golden glow, clear at its rim: the chest's shine while a trail fills it."""
    Image, _, ImageFilter, _ = art._pil()
    w, h = 260, 240
    img = art.smooth((w, h), lambda d, k: d.ellipse((40 * k, 40 * k, (w - 40) * k, (h - 40) * k),
                                                  fill=(255, 236, 120, 170)))
    return img.filter(ImageFilter.GaussianBlur(18))


def clouds():
    """The cloud transition's cover: puffy white clouds over a pale sky, filling the screen."""
    w, h = 960, 540
    img = art.gradient((w, h), art.rgba("#EAF4FF"), art.rgba("#FFFFFF"))
    puffs = [(-60, 380, 300), (160, 420, 260), (380, 400, 320), (640, 430, 280), (860, 390, 300),
             (60, 160, 240), (300, 120, 280), (560, 150, 260), (800, 110, 300), (-40, -20, 260),
             (240, -40, 300), (520, -30, 280), (780, -50, 300), (440, 260, 300), (120, 270, 220), (760, 260, 240)]

    def paint(d, k):
        for x, y, r in puffs:
            d.ellipse(((x - 6) * k, (y + 10) * k, (x + r - 6) * k, (y + r * 0.7 + 10) * k), fill=(214, 228, 244, 255))
        for x, y, r in puffs:
            d.ellipse((x * k, y * k, (x + r) * k, (y + r * 0.7) * k), fill=(255, 255, 255, 255))
    img.alpha_composite(art.smooth((w, h), paint))
    return img


def hud_pictures(out):
    for name, (_, _, size, _, _, (colour, icon)) in HUD_BUTTONS.items():
        source = "drawn" if isinstance(icon, str) else "emoji U+%X on drawn" % icon[0]
        _picture(out, "Sprites/HUD/" + name, source, {"size": list(size), "colour": colour, "icon": icon},
                 lambda size=size, colour=colour, icon=icon: button_face(size, art.rgba(colour), icon))
    _picture(out, HUD_MONSTER, "drawn", {"drawing": "monster"}, lambda: art.monster(MONSTER_PX))
    _picture(out, "Sprites/HUD/Glow", "drawn", {}, glow)
    _picture(out, "Sprites/HUD/Clouds", "drawn", {}, clouds)
