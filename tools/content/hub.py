"""The persistent root in "SplashScreen" (hub, scene flow, HUD, pop-up layer) and what it loads:
the cloud and loading-monster animations, the HUD monster's skeleton and sprites, the chest, the
collect trail and the hub's sound effects.
"""
from . import art, panels, reward, sounds
from .builder import FULL, Scene, button, call, camera, canvas, comp, label, rect, ref

NAME = "hub"

# Canvas orders of the persistent root: the HUD, the pop-up layer (dim background and panels) above
# it, the cloud transition above everything.
HUD_ORDER, POPUP_ORDER, CLOUDS_ORDER = 50, 80, 100
MONSTER = art.rgba("#8C59CC")


def splash(out):
    endings = [sounds.clip(out, "Audio/Sfx/Ending_0", [523, 659, 784], 0.18),
               sounds.clip(out, "Audio/Sfx/Ending_1", [587, 740, 880], 0.18),
               sounds.clip(out, "Audio/Sfx/Ending_2", [523, 659, 784, 1047], 0.15)]
    sads = [sounds.clip(out, "Audio/Sfx/Sad_0", [440, 392, 349], 0.2)]
    whoosh = sounds.clip(out, "Audio/Sfx/Transition", [330, 392], 0.12)
    chest_open = sounds.clip(out, "Audio/Sfx/ChestOpen", [784, 1175], 0.1)
    sc = Scene()
    camera(sc, bg=(0.98, 0.93, 0.75, 1))
    title = canvas(sc, "SplashCanvas")
    label(sc, title, "Alphabet Islands", font_size=96, color=(0.2, 0.3, 0.6, 1),
          area=rect((0.5, 0.5), (0, 0), (1200, 200)), name="Title")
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
    def hud_button(name, anchor, pos, size, color, text, method, arg=None):
        # Hidden until the scene flow (or, for the island arrows, the map) shows them.
        b = button(sc, name, hud, anchor, pos, size, color, text, [call(gm, method, arg)])
        b["active"] = False
        return b
    nxt = hud_button("NextButton", (1, 0), (-140, 120), (200, 140), (0.45, 0.8, 0.4, 1), "Next", "OnScreenChange",
                     {"bool": True})
    back = hud_button("BackButton", (0, 0), (140, 120), (200, 140), (0.95, 0.7, 0.3, 1), "Back", "OnScreenChange",
                      {"bool": False})
    home = hud_button("HomeButton", (0, 1), (120, -110), (160, 140), (0.4, 0.6, 0.95, 1), "Home", "OnHomeBtnClicked")
    info = hud_button("InfoButton", (0, 1), (320, -110), (160, 140), (0.8, 0.8, 0.85, 1), "Info",
                      "OnInfoButtonClicked")
    nxi = hud_button("NextIslandButton", (1, 0.5), (-110, 0), (150, 150), (0.9, 0.9, 0.5, 1), ">",
                     "OnNextIslandClicked")
    pvi = hud_button("PrevIslandButton", (0, 0.5), (110, 0), (150, 150), (0.9, 0.9, 0.5, 1), "<",
                     "OnPrevIslandClicked")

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
    sc.add(mon, comp("Image", color=[0.55, 0.35, 0.8, 1], raycast_target=False))
    sc.add(mon, comp("SkeletonGraphic", skeleton={"asset": "Monster/HudMonster"}, animation="Idle"))
    sc.add(mon, comp("AudioSource", play_on_awake=False))
    reward.hud_avatar(sc, mon)
    skip = sc.obj("SkipArea", parent=helper, active=False, rect=rect((0.5, 0.5), (0, 0), (360, 360)),
                  components=[comp("Image", color=[1, 1, 1, 0.01]), comp("Button", on_click=[call(mon_c, "OnClicked")])])
    mon_c["fields"]["tutorialSkipClickArea"] = ref(skip)

    # Above the HUD: the dim background, then the panels made at run time, so an open pop-up
    # darkens the screen and, once dimmed, takes the taps meant for what lies behind it.
    popups = canvas(sc, "PopUpCanvas", parent=root, order=POPUP_ORDER)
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
                components=[comp("UILoadingMonster"), comp("Image", color=[0.55, 0.35, 0.8, 1], raycast_target=False),
                            comp("Animator", controller={"asset": "Animations/LoadingMonster"})])
    sc.obj("Floating", parent=lm, components=[comp("CharacterFloating", canFloat=False)])

    sc.add(tc, comp("TransitionController",
                    homeBtn=ref(home), nextBtn=ref(nxt), backBtn=ref(back), infoBtn=ref(info),
                    helpingMonster=ref(helper), nextIsland=ref(nxi), prevIsland=ref(pvi), sceneLoadDelay=1.5,
                    # The transition sound plays on the controller's own audio source.
                    audioSource=ref(tc_audio)), index=0)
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
    splash(out)
    collect_trail(out)
