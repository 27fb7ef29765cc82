#!/usr/bin/env python3
"""Writes the scene and prefab data of the letter path into content/.

The persistent root (hub, scene flow, HUD) lives in "SplashScreen"; the other screens are
stand-ins (marked "Scaffold" in their data) until each screen's own content replaces them.
Run it again after changing it; it overwrites only the files it writes.
"""
import json
import math
import os
import struct
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

LETTERS = ["alf", "ba", "taa", "thaa", "geem", "haa", "khaa", "dal", "thal", "raa", "zain", "seen", "sheen",
           "sadd", "dadd", "ta", "tha", "aeen", "gheen", "faa", "qaf", "kaf", "lam", "meem", "noon", "haaa",
           "waw", "yaa"]
GLYPHS = dict(zip(LETTERS, "\u0627 \u0628 \u062a \u062b \u062c \u062d \u062e \u062f \u0630 \u0631 \u0632 "
                              "\u0633 \u0634 \u0635 \u0636 \u0637 \u0638 \u0639 \u063a \u0641 \u0642 "
                              "\u0643 \u0644 \u0645 \u0646 \u0647 \u0648 \u064a".split()))
ISLAND_SCENES = [f"Island{i}_Game{g}" for i in range(1, 6) for g in (1, 2)]


class Scene:
    def __init__(self):
        self.objects = []
        self.next_id = 1

    def id(self):
        i = self.next_id
        self.next_id += 1
        return i

    def obj(self, name, parent=None, p=None, s=None, active=True, tag=None, rect=None, components=()):
        oid = self.id()
        o = {"id": oid, "name": name, "parent": parent, "active": active}
        if tag:
            o["tag"] = tag
        t = {}
        if p is not None:
            t["p"] = p
        if s is not None:
            t["s"] = s
        if t:
            o["transform"] = t
        if rect is not None:
            o["rect"] = rect
        comps = []
        for c in components:
            c = dict(c)
            c.setdefault("id", self.id())
            comps.append(c)
        o["components"] = comps
        self.objects.append(o)
        return o

    def doc(self, note=None):
        d = {"format": 1}
        if note:
            d["note"] = note
        d["objects"] = self.objects
        return d


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def ref(i):
    return {"ref": i}


def call(target, method, arg=None):
    e = {"target": ref(target), "method": method}
    if arg is not None:
        e["arg"] = arg
    return e


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"anchor_min": list(anchor), "anchor_max": list(anchor), "pivot": list(pivot), "pos": list(pos),
            "size": list(size)}


def camera(sc, bg=(0.55, 0.8, 0.95, 1)):
    return sc.obj("Main Camera", p=[0, 0, -10], tag="MainCamera",
                  components=[comp("Camera", orthographic_size=5, background=list(bg)), comp("AudioListener")])


def canvas(sc, name="Canvas", parent=None, order=0):
    return sc.obj(name, parent=parent, rect={}, components=[
        comp("Canvas", render_mode="Overlay", sorting_order=order),
        comp("CanvasScaler", mode="ScaleWithScreenSize", reference_resolution=[1920, 1080], match=0.5)])


def button(sc, name, parent, anchor, pos, size, color, label, on_click, extra=()):
    b = sc.obj(name, parent=parent, rect=rect(anchor, pos, size), components=[
        comp("Image", color=list(color)),
        {"type": "Button", "fields": {"on_click": on_click}}] + list(extra))
    sc.obj("Label", parent=b["id"], rect={"anchor_min": [0, 0], "anchor_max": [1, 1], "pos": [0, 0], "size": [0, 0]},
           components=[comp("Text", text=label, font_size=40, color=[0.1, 0.1, 0.2, 1], alignment="MiddleCenter",
                            raycast_target=False)])
    return b


def tone_wav(path, notes, note_len, volume=0.35, rate=22050):
    """A short chime: each note a sine with a soft attack and decay. Returns the length in seconds."""
    frames = []
    n = int(note_len * rate)
    for freq in notes:
        for i in range(n):
            t = i / rate
            env = min(1.0, i / (0.01 * rate)) * math.exp(-4.0 * t / note_len)
            v = volume * env * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t))
            frames.append(struct.pack("<h", int(max(-1, min(1, v)) * 32767)))
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with wave.open(full, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(frames))
    return len(notes) * n / rate


def clip(path, notes, note_len):
    """A clip resource (descriptor and WAV beside it) at resource path `path`."""
    length = tone_wav(path + ".wav", notes, note_len)
    write(path + ".audio.json", {"length": round(length, 4), "file": os.path.basename(path) + ".wav"})
    return {"asset": path}


def write(path, doc):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def splash():
    endings = [clip("Audio/Sfx/Ending_0", [523, 659, 784], 0.18), clip("Audio/Sfx/Ending_1", [587, 740, 880], 0.18),
               clip("Audio/Sfx/Ending_2", [523, 659, 784, 1047], 0.15)]
    sads = [clip("Audio/Sfx/Sad_0", [440, 392, 349], 0.2)]
    whoosh = clip("Audio/Sfx/Transition", [330, 392], 0.12)
    chest_open = clip("Audio/Sfx/ChestOpen", [784, 1175], 0.1)
    sc = Scene()
    camera(sc, bg=(0.98, 0.93, 0.75, 1))
    title = canvas(sc, "SplashCanvas")
    sc.obj("Title", parent=title["id"], rect=rect((0.5, 0.5), (0, 0), (1200, 200)),
           components=[comp("Text", text="Alphabet Islands", font_size=96, color=[0.2, 0.3, 0.6, 1],
                            alignment="MiddleCenter")])
    root = sc.obj("GlobalManager")
    rid = root["id"]
    gm = {"type": "GlobalManager", "id": sc.id(), "fields": {}}
    root["components"] = [gm, {"type": "ScreenScoreController", "id": sc.id(), "fields": {}}]
    sc.obj("AudioController", parent=rid, components=[comp("AudioController")])
    tc = sc.obj("TransitionController", parent=rid, components=[comp("AudioSource", play_on_awake=False, clip=whoosh)])
    sc.obj("RuntimePrefsController", parent=rid, components=[comp("RuntimePrefsController")])
    sc.obj("RuntimePopUpsHolder", parent=rid, components=[comp("RuntimePopUpsHolder")])
    sc.obj("AnalyticsController", parent=rid, components=[comp("AnalyticsController", HMS=False)])
    sc.obj("DatabaseController", parent=rid, components=[comp("DatabaseController", HMS=False)])
    sc.obj("ForceUpdatePopUp", parent=rid, active=False, components=[comp("ForceUpdatePopUp")])
    sc.obj("FadedBG", parent=rid, active=False, components=[comp("FadedBG")])

    hud = canvas(sc, "HUD", parent=rid, order=50)
    hid = hud["id"]
    g = gm["id"]
    nxt = button(sc, "NextButton", hid, (1, 0), (-140, 120), (200, 140), (0.45, 0.8, 0.4, 1), "Next",
                 [call(g, "OnScreenChange", {"bool": True})])
    back = button(sc, "BackButton", hid, (0, 0), (140, 120), (200, 140), (0.95, 0.7, 0.3, 1), "Back",
                  [call(g, "OnScreenChange", {"bool": False})])
    home = button(sc, "HomeButton", hid, (0, 1), (120, -110), (160, 140), (0.4, 0.6, 0.95, 1), "Home",
                  [call(g, "OnHomeBtnClicked")])
    info = button(sc, "InfoButton", hid, (0, 1), (320, -110), (160, 140), (0.8, 0.8, 0.85, 1), "Info",
                  [call(g, "OnInfoButtonClicked")])
    nxi = button(sc, "NextIslandButton", hid, (1, 0.5), (-110, 0), (150, 150), (0.9, 0.9, 0.5, 1), ">",
                 [call(g, "OnNextIslandClicked")])
    pvi = button(sc, "PrevIslandButton", hid, (0, 0.5), (110, 0), (150, 150), (0.9, 0.9, 0.5, 1), "<",
                 [call(g, "OnPrevIslandClicked")])
    # Hidden until the scene flow (or, for the island arrows, the map) shows them.
    for b in (nxt, back, home, info, nxi, pvi):
        b["active"] = False
    chest = sc.obj("Chest", parent=hid, active=True, rect=rect((1, 1), (-120, -110), (180, 160)),
                   components=[comp("Image", color=[0.8, 0.55, 0.25, 1]), comp("AudioSource", play_on_awake=False)])
    chest_c = {"type": "ChestIconController", "id": sc.id(),
               "fields": {"particlePath": "Prefabs/UI/CollectTrail", "openSfx": chest_open}}
    chest["components"].insert(0, chest_c)
    chest["components"].append({"type": "Button", "id": sc.id(),
                                "fields": {"on_click": [call(chest_c["id"], "OnClicked")]}})
    glitter = sc.obj("Glitter", parent=chest["id"], active=False, rect=rect((0.5, 0.5), (0, 0), (220, 200)),
                     components=[comp("Image", color=[1, 0.95, 0.4, 0.5], raycast_target=False)])
    chest_c["fields"]["fillingParticles"] = ref(glitter["id"])
    chest_c["fields"]["chestClosed"] = {"asset": "Sprites/Chest/Closed"}
    chest_c["fields"]["chestOpened"] = {"asset": "Sprites/Chest/Opened"}

    helper = sc.obj("HelpingMonster", parent=hid, rect=rect((0, 0), (260, 260), (360, 360)))
    mon = sc.obj("UIMonster", parent=helper["id"], s=[0, 0, 0], rect=rect((0.5, 0.5), (0, 0), (360, 360)),
                 components=[comp("Image", color=[0.55, 0.35, 0.8, 1], raycast_target=False),
                             comp("SkeletonGraphic", skeleton={"asset": "Monster/HudMonster"}, animation="Idle"),
                             comp("AudioSource", play_on_awake=False)])
    mon_c = {"type": "UIMonsterController", "id": sc.id(), "fields": {"endingSfx": endings, "sadSfx": sads}}
    mon["components"].insert(0, mon_c)
    skip = sc.obj("SkipArea", parent=helper["id"], active=False, rect=rect((0.5, 0.5), (0, 0), (360, 360)),
                  components=[comp("Image", color=[1, 1, 1, 0.01]),
                              {"type": "Button", "fields": {"on_click": [call(mon_c["id"], "OnClicked")]}}])
    mon_c["fields"]["tutorialSkipClickArea"] = ref(skip["id"])

    # The cloud transition belongs to the scene flow: a canvas of its own above the HUD.
    cloud_canvas = canvas(sc, "Clouds", parent=tc["id"], order=100)
    clouds = sc.obj("LoadingScreen", parent=cloud_canvas["id"], rect={"anchor_min": [0, 0], "anchor_max": [1, 1], "pos": [0, 0],
                                                      "size": [0, 0]},
                    components=[comp("UILoadingScreen"), comp("Image", color=[0.97, 0.98, 1.0, 0.0], raycast_target=False),
                                comp("Animator", controller={"asset": "Animations/Clouds"})])
    lm = sc.obj("LoadingMonster", parent=clouds["id"], rect=rect((0.5, 0.5), (0, -700), (240, 240)),
                components=[comp("UILoadingMonster"), comp("Image", color=[0.55, 0.35, 0.8, 1], raycast_target=False),
                            comp("Animator", controller={"asset": "Animations/LoadingMonster"})])
    sc.obj("Floating", parent=lm["id"], components=[comp("CharacterFloating")])

    tc["components"].insert(0, {"type": "TransitionController", "id": sc.id(), "fields": {
        "homeBtn": ref(home["id"]), "nextBtn": ref(nxt["id"]), "backBtn": ref(back["id"]),
        "infoBtn": ref(info["id"]), "helpingMonster": ref(helper["id"]), "nextIsland": ref(nxi["id"]),
        "prevIsland": ref(pvi["id"]), "sceneLoadDelay": 1.5,
        # The transition sound plays on the controller's own audio source.
        "audioSource": ref(tc["components"][0]["id"])}})
    return sc.doc()


def menu():
    sc = Scene()
    camera(sc)
    cv = canvas(sc, "Scaffold MainMenu")
    sc.obj("Heading", parent=cv["id"], rect=rect((0.5, 1), (0, -90), (1400, 120)),
           components=[comp("Text", text="Scaffold main menu: pick a letter", font_size=56, alignment="MiddleCenter",
                            color=[0.1, 0.2, 0.4, 1])])
    for i, name in enumerate(LETTERS):
        col, row = i % 7, i // 7
        pick = {"type": "ScaffoldLetterButton", "id": sc.id(), "fields": {"letter": name}}
        b = button(sc, name, cv["id"], (0.5, 0.5), (-630 + col * 210, 230 - row * 190), (180, 170),
                   (0.6 + 0.05 * (i % 3), 0.85, 0.6 + 0.1 * (row % 2), 1), GLYPHS[name], [call(pick["id"], "Select")])
        b["components"].append(pick)
        label = next(o for o in sc.objects if o["parent"] == b["id"])
        label["components"][0]["fields"]["font_size"] = 80
        label["rect"] = {"anchor_min": [0, 0.3], "anchor_max": [1, 1], "pos": [0, 0], "size": [0, 0]}
        sc.obj("Name", parent=b["id"], rect={"anchor_min": [0, 0], "anchor_max": [1, 0.3], "pos": [0, 0], "size": [0, 0]},
               components=[comp("Text", text=name, font_size=28, color=[0.2, 0.25, 0.35, 1],
                                alignment="MiddleCenter", raycast_target=False)])
    return sc.doc("Scaffold: replaced by the main menu's own content.")


def lesson(title, kind="Lesson"):
    sc = Scene()
    camera(sc)
    cv = canvas(sc, "Scaffold " + title)
    scr = {"type": "ScaffoldScreen", "id": sc.id(), "fields": {"kind": kind}}
    holder = sc.obj("Scaffold", components=[scr])
    sc.obj("Heading", parent=cv["id"], rect=rect((0.5, 0.5), (0, 160), (1400, 160)),
           components=[comp("Text", text="Scaffold: " + title, font_size=72, alignment="MiddleCenter",
                            color=[0.1, 0.2, 0.4, 1])])
    button(sc, "ScaffoldDone", cv["id"], (0.5, 0.5), (0, -120), (420, 180), (0.45, 0.8, 0.4, 1), "Done",
           [call(scr["id"], "Done")])
    return sc.doc("Scaffold: replaced by the screen's own content.")


def island_game(name):
    sc = Scene()
    camera(sc)
    games = [{"asset": "Prefabs/Minigames/ScaffoldMinigame"} for _ in LETTERS]
    sc.obj("GameLoader", components=[comp("GameLoader", games=games, notes="")])
    return sc.doc("Scaffold: every letter plays the stand-in minigame until its own game exists.")


def scaffold_minigame():
    d = lesson("minigame")
    d["objects"] = [o for o in d["objects"] if o["name"] != "Main Camera"]
    # One root: the holder; the canvas goes under it.
    holder = next(o for o in d["objects"] if o["name"] == "Scaffold")
    holder["name"] = "ScaffoldMinigame"
    for o in d["objects"]:
        if o["name"].startswith("Scaffold ") and o["parent"] is None:
            o["parent"] = holder["id"]
    d["objects"].sort(key=lambda o: 0 if o is holder else 1)
    return d


def collect_trail():
    sc = Scene()
    sc.obj("CollectTrail", components=[comp("ParticleSystem", looping=True, start_lifetime=0.5, start_speed=0.5,
                                            start_size=0.25, rate_over_time=40, simulation_space="World",
                                            start_color=[1, 0.9, 0.3, 1]),
                                       comp("ChestParticle", speed=5, factor=2)])
    return sc.doc()


def panel(name, component, title):
    sc = Scene()
    root = sc.obj(name, rect={"anchor_min": [0, 0], "anchor_max": [1, 1], "pos": [0, 0], "size": [0, 0]},
                  components=[comp("Image", color=[0, 0, 0, 0.6])])
    pc = {"type": component, "id": sc.id(), "fields": {}}
    root["components"].insert(0, pc)
    box = sc.obj("Box", parent=root["id"], rect=rect((0.5, 0.5), (0, 0), (1100, 700)),
                 components=[comp("Image", color=[0.97, 0.95, 0.88, 1])])
    sc.obj("Title", parent=box["id"], rect=rect((0.5, 1), (0, -120), (1000, 140)),
           components=[comp("Text", text=title, font_size=60, alignment="MiddleCenter", color=[0.2, 0.2, 0.3, 1])])
    button(sc, "CloseButton", box["id"], (0.5, 0), (0, 130), (320, 140), (0.95, 0.6, 0.5, 1), "Close",
           [call(pc["id"], "ClosePanel")])
    return sc.doc("Scaffold: replaced by the panel's own content.")


def state_machine(triggers, states, clips=None):
    """Two-state machines driven by triggers: [(trigger, to_state)]; clips: state -> clip path."""
    clips = clips or {}
    return {"parameters": [{"name": t, "type": "trigger"} for t, _ in triggers],
            "states": [dict({"name": n, "loop": False}, **({"clip": clips[n]} if n in clips else {})) for n in states],
            "default": states[0],
            "transitions": [{"from": "any", "to": to, "conditions": [{"param": t}]} for t, to in triggers]}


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
            "curves": [dict(c, curve=linear_keys(c.pop("pairs"))) for c in curves], "events": list(events)}


def monster_skeleton():
    bob = {"duration": 1, "bones": {"body": {"translate": [[0, 0, 0], [0.5, 0, 6], [1, 0, 0]]}}}
    talk = {"duration": 0.4, "bones": {"head": {"rotate": [[0, -4], [0.2, 4], [0.4, -4]]}}}
    happy = {"duration": 1, "bones": {"body": {"translate": [[0, 0, 0], [0.3, 0, 30], [0.6, 0, 0]]}}}
    thumbs = {"duration": 1.5, "bones": {"arm": {"rotate": [[0, 0], [0.3, 60], [1.2, 60], [1.5, 0]]}}}
    sad = {"duration": 1.5, "bones": {"head": {"rotate": [[0, 0], [0.5, -15], [1.5, -15]]}}}
    run = {"duration": 0.5, "bones": {"body": {"translate": [[0, 0, 0], [0.5, -40, 0]]}}}
    return {"bones": [{"name": "root"}, {"name": "body", "parent": "root"},
                      {"name": "head", "parent": "body", "y": 60}, {"name": "arm", "parent": "body", "x": 50}],
            "slots": [{"name": "body", "bone": "body", "attachment": "Sprites/Monster/Body"},
                      {"name": "head", "bone": "head", "attachment": "Sprites/Monster/Head"}],
            "animations": {"Idle": bob, "Talk": talk, "Happy": happy, "ThumbsUp": thumbs, "Sad": sad,
                           "BackRun": run}}


def main():
    # The clouds fade in while a scene is left and out when the next has loaded.
    write("Animations/CloudsClose.anim.json", anim_clip(0.5, [{"path": "", "property": "image.alpha",
                                                               "pairs": [(0, 0.0), (0.5, 1.0)]}]))
    write("Animations/CloudsOpen.anim.json", anim_clip(0.5, [{"path": "", "property": "image.alpha",
                                                              "pairs": [(0, 1.0), (0.5, 0.0)]}]))
    # The scene flow fires "OnEnter" after every load, also when the clouds are already open: a
    # repeated trigger is consumed by a state without a clip before the other trigger is looked at,
    # so a stale one can never flip the clouds back.
    def go(frm, trig, to):
        return {"from": frm, "to": to, "conditions": [{"param": trig}]}
    write("Animations/Clouds.animator.json", {
        "parameters": [{"name": "OnEnter", "type": "trigger"}, {"name": "OnExit", "type": "trigger"}],
        "states": [{"name": "Open", "clip": "Animations/CloudsOpen", "loop": False}, {"name": "OpenIdle"},
                   {"name": "Closed", "clip": "Animations/CloudsClose", "loop": False}, {"name": "ClosedIdle"}],
        "default": "OpenIdle",
        "transitions": [go("Open", "OnEnter", "OpenIdle"), go("Open", "OnExit", "Closed"),
                        go("OpenIdle", "OnEnter", "OpenIdle"), go("OpenIdle", "OnExit", "Closed"),
                        go("Closed", "OnExit", "ClosedIdle"), go("Closed", "OnEnter", "Open"),
                        go("ClosedIdle", "OnExit", "ClosedIdle"), go("ClosedIdle", "OnEnter", "Open")]})
    # The loading monster runs in from below, floats, and runs out again.
    write("Animations/LoadingMonsterEnter.anim.json",
          anim_clip(0.6, [{"path": "", "property": "position.y", "pairs": [(0, -700.0), (0.6, -150.0)]}],
                    [{"time": 0.6, "method": "StartFloating"}]))
    write("Animations/LoadingMonsterExit.anim.json",
          anim_clip(0.6, [{"path": "", "property": "position.y", "pairs": [(0, -150.0), (0.6, -700.0)]}],
                    [{"time": 0.0, "method": "EndFloating"}]))
    write("Animations/LoadingMonster.animator.json",
          state_machine([("MonsterEnter", "Inside"), ("MonsterExit", "Outside")], ["Outside", "Inside"],
                        {"Inside": "Animations/LoadingMonsterEnter", "Outside": "Animations/LoadingMonsterExit"}))
    write("Monster/HudMonster.skeleton.json", monster_skeleton())
    write("Sprites/Chest/Closed.sprite.json", {"size": [180, 160]})
    write("Sprites/Chest/Opened.sprite.json", {"size": [180, 160]})
    write("Sprites/Monster/Body.sprite.json", {"size": [240, 220], "color": [0.55, 0.35, 0.8, 1]})
    write("Sprites/Monster/Head.sprite.json", {"size": [160, 140], "color": [0.65, 0.45, 0.9, 1]})
    write("scenes/SplashScreen.json", splash())
    write("scenes/MainMenu.json", menu())
    write("scenes/ComicBook.json", lesson("comic book", "ComicBook"))
    write("scenes/FlashCards.json", lesson("flash cards"))
    write("scenes/Tracing.json", lesson("tracing"))
    write("scenes/RewardScreen.json", lesson("reward screen", "Reward"))
    for n in ISLAND_SCENES:
        write(f"scenes/{n}.json", island_game(n))
    write("Prefabs/Minigames/ScaffoldMinigame.prefab.json", scaffold_minigame())
    write("Prefabs/UI/CollectTrail.prefab.json", collect_trail())
    write("Prefabs/UI/RegistrationPanel.prefab.json", panel("RegistrationPanel", "RegistrationPanel", "Sign up"))
    write("Prefabs/UI/ParentsOnlyPanel.prefab.json", panel("ParentsOnlyPanel", "ParentsOnlyQuestion", "Parents only"))
    write("Prefabs/UI/InfoPanel.prefab.json", panel("InfoPanel", "InfoPanel", "Information"))
    write("Prefabs/UI/SponsorsPanel.prefab.json", panel("SponsorsPanel", "SponsorsPanel", "Sponsors"))


if __name__ == "__main__":
    main()
