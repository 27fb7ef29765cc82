"""The main menu: the island map seen through one camera, with the sky, the cover, the clouds and
the floating monster riding along; five islands in their own colours, each with its tap target, its
map character, the ground of its letter view, its letters (glyph sprites on white badges) and three
decorations; the first-run intro and the island opening as vector clips.

The world is laid out for the camera's orthographic size 5: islands stand at x = 20 x id, so a
travel's swing ends over the next island. Letters are authored inactive at half their size, so
every animated pop-in sounds. Vector clips carry no drawn frames: their pictures are sprites under
them, so the clips only time the sequences.
"""
import hashlib
import math

from . import alphabet, art, letters, sounds, speech
from .builder import Scene, asset, call, comp, ref

NAME = "menu"

ISLAND_Y = [0, 0.6, -0.4, 0.5, 0]
# Per island: the map colour, the sky's top and bottom, the map character (an emoji).
ISLANDS = [
    {"colour": "#7CC66B", "sky": ("#5AA9F0", "#FFD3B0"), "animal": 0x1F418},  # elephant
    {"colour": "#F2B84B", "sky": ("#5FD8F0", "#FFF4A3"), "animal": 0x1F992},  # giraffe
    {"colour": "#E9787A", "sky": ("#2FA8A0", "#BDF5D3"), "animal": 0x1F422},  # turtle
    {"colour": "#A77BE0", "sky": ("#7C5CD6", "#FFC4E1"), "animal": 0x1F427},  # penguin
    {"colour": "#5AB3E8", "sky": ("#FF9A4D", "#8E4A8C"), "animal": 0x1F99C},  # parrot
]
# Clear of the HUD: the monster's corner (bottom left), home and info (top left), the chest (top right).
DECORATIONS = [("Tree", 0x1F333, (6.4, -1.6)), ("Flower", 0x1F337, (-1.5, -2.6)), ("Bird", 0x1F426, (-3.5, 3.1))]

LOCKED_TINT = [0.55, 0.55, 0.55, 1]
COVER = "#DCEBFA"
# The widest screen laid out for is 2560 x 1080 (21:9 screens run from 2.33 to 2.37 wide). The
# camera shows 2 x its size high: 10 on a travel and through the tour (MainMenuCamera.zoomOutAmount),
# 4.6 on the widest screens at rest (LetterMenuManager.FixScreenRatio).
WIDEST = 2560 / 1080
ZOOM_OUT, WIDEST_SIZE = 10, 4.6
# World units: the sky, cover and fog ride with the camera and span the view zoomed out on the
# widest screens, so no band of bare background opens at either side during a travel.
SKY_SIZE = (math.ceil(2 * ZOOM_OUT * WIDEST), 24)
# The intro's and the letter view's pictures stand over the view at rest: 12 units high, and as
# wide as the widest screen's view with a few pixels to spare.
VIEW_PPU = 45
VIEW_PX = (math.ceil(2 * WIDEST_SIZE * WIDEST * VIEW_PPU) + 6, 12 * VIEW_PPU)
LETTER_BOX_PX = 150          # a letter's glyph at 1920 x 1080 (the camera's 5 units are 540 px)
BADGE_PX = 210
PPU = 100

# Sorting orders: sky, map, clouds and fog, cover, the clips over the cover, the letter view; all
# below 10, the order at which the chest puts the HUD in front of the map camera (and so below the
# persistent root's overlay canvases too).
SKY, MAP, WEATHER, COVER_ORDER, CLIPS, GROUND, DECOR, BADGE, GLYPH = -100, -20, -15, -10, -8, -6, -4, -2, 0

INSTRUCTIONS = [
    "هٰذِهِ هِيَ الْجَزِيرَةُ الْأُولَى. اُنْقُرْ عَلَيْهَا!",
    "هٰذِهِ هِيَ الْجَزِيرَةُ الثَّانِيَةُ. اُنْقُرْ عَلَيْهَا!",
    "هٰذِهِ هِيَ الْجَزِيرَةُ الثَّالِثَةُ. اُنْقُرْ عَلَيْهَا!",
    "هٰذِهِ هِيَ الْجَزِيرَةُ الرَّابِعَةُ. اُنْقُرْ عَلَيْهَا!",
    "هٰذِهِ هِيَ الْجَزِيرَةُ الْخَامِسَةُ. اُنْقُرْ عَلَيْهَا!",
    "مَرْحَبًا يَا صَدِيقِي! تَعَالَ نَزُورُ جُزُرَ الْحُرُوفِ!",
]
TUTORIAL = [
    "اِخْتَرْ حَرْفًا، وَهَيَّا نَتَعَلَّمُهُ مَعًا!",
    "أَيُّ حَرْفٍ تُحِبُّ؟ اُنْقُرْ عَلَيْهِ!",
    "اُنْقُرْ عَلَى حَرْفٍ لِنَبْدَأَ!",
    "هَيَّا نَلْعَبُ مَعَ الْحُرُوفِ!",
]


# ---- pictures ----

# The pictures are drawn here, not in art.py: their recorded inputs carry this file's digest, so a
# change to the drawing remakes them.
DRAWN = hashlib.sha256(open(__file__, "rb").read()).hexdigest()[:16]


def _picture(out, path, source, inputs, draw, **extra):
    return art.picture(out, path, source, dict(inputs, drawn=DRAWN), draw, **extra)


def _island_picture(colour):
    """A sandy beach ring around the island's own colour, with room for the shadows."""
    Image, _, _, _ = art._pil()
    beach = art.blob((1100, 520), art.rgba("#F6E3B4"))
    top = art.blob((940, 380), colour)
    img = Image.new("RGBA", (beach.size[0] + 20, beach.size[1] + 20), (0, 0, 0, 0))
    img.alpha_composite(beach, (10, 10))
    img.alpha_composite(top, ((img.size[0] - top.size[0]) // 2, 40))
    return img


def _hills_picture(colour):
    """Three round hills in a darker shade of the island's colour, standing on one base line."""
    Image, _, _, _ = art._pil()
    dark = art.shade(colour, -0.25)
    hills = [art.blob((s, s * 3 // 4), art.shade(dark, 0.1 * i)) for i, s in enumerate((300, 380, 280))]
    h = max(x.size[1] for x in hills) + 10
    img = Image.new("RGBA", (820, h), (0, 0, 0, 0))
    for hill, x in zip(hills, (30, 240, 480)):
        img.alpha_composite(hill, (x, h - hill.size[1]))
    return img


def _ground_picture(colour):
    Image, ImageDraw, _, _ = art._pil()
    w, h = 1560, 640
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img.alpha_composite(art.rounded((w - 40, h - 60), art.shade(colour, 0.35), 220), (20, 40))
    return art.soft_shadow(img, offset=(0, 10), blur=10)


def _badge_picture():
    return art.blob((BADGE_PX, BADGE_PX), art.rgba("#FFFFFF"))


def _cloud_picture():
    Image, ImageDraw, _, _ = art._pil()
    w, h = 420, 220
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    white = art.rgba("#FFFFFF")
    for box in [(20, 90, 200, 210), (110, 30, 300, 200), (220, 80, 400, 210)]:
        puff = art.gradient((box[2] - box[0], box[3] - box[1]), white, art.rgba("#E4EEF8"))
        mask = Image.new("L", puff.size, 0)
        ImageDraw.Draw(mask).ellipse((0, 0, puff.size[0] - 1, puff.size[1] - 1), fill=255)
        puff.putalpha(mask)
        img.alpha_composite(puff, box[:2])
    return art.soft_shadow(img, offset=(0, 4), blur=5, alpha=50)


def _fog_picture():
    """A white haze densest along its middle and clear at both edges, so no edge shows when the
    camera zooms out."""
    Image, _, _, _ = art._pil()
    w, h = 512, 64
    col = Image.new("RGBA", (1, h))
    for y in range(h):
        col.putpixel((0, y), (255, 255, 255, round(150 * math.sin(math.pi * y / (h - 1)))))
    return col.resize((w, h))


def _plain_picture(top, bottom, size=(256, 144)):
    return art.gradient(size, top, bottom)


def _view_picture(kind):
    """A view-filling picture (VIEW_PX at VIEW_PPU): the intro's islands on the sea, or the letter
    view's backdrop of sky, sea and meadow."""
    Image, ImageDraw, _, _ = art._pil()
    w, h = VIEW_PX
    img = art.gradient((w, h), art.rgba("#8FD3FF"), art.rgba("#E8F7FF"))
    if kind == "intro":
        sea = art.gradient((w, h // 2), art.rgba("#4FB6E8"), art.rgba("#1F78C8"))
        img.alpha_composite(sea, (0, h // 2))
        left = (w - 4 * 180 - 150) // 2  # the five islands centred, whatever the width
        for i, isl in enumerate(ISLANDS):
            small = art.blob((150, 80), art.rgba(isl["colour"]))
            img.alpha_composite(small, (left + i * 180, h // 2 - 10 + (i % 2) * 40))
    else:
        meadow = art.gradient((w, h // 2 + 40), art.rgba("#CDEFB0"), art.rgba("#9CCB84"))
        img.alpha_composite(meadow, (0, h // 2 - 40))
    return img


def pictures(out):
    p = {}
    for i, isl in enumerate(ISLANDS):
        c = art.rgba(isl["colour"])
        p[f"island{i}"] = _picture(out, f"Sprites/Menu/Island{i + 1}", "drawn", {"colour": isl["colour"]},
                                      lambda c=c: _island_picture(c))
        p[f"hills{i}"] = _picture(out, f"Sprites/Menu/Hills{i + 1}", "drawn", {"colour": isl["colour"]},
                                     lambda c=c: _hills_picture(c))
        p[f"ground{i}"] = _picture(out, f"Sprites/Menu/Ground{i + 1}", "drawn", {"colour": isl["colour"]},
                                      lambda c=c: _ground_picture(c))
        code = isl["animal"]
        p[f"animal{i}"] = art.picture(out, f"Sprites/Menu/Animal{i + 1}", f"emoji U+{code:X}", {"emoji": code},
                                      lambda code=code: art.emoji([code], 200))
    for name, code, _ in DECORATIONS:
        p[name] = art.picture(out, f"Sprites/Menu/{name}", f"emoji U+{code:X}", {"emoji": code},
                              lambda code=code: art.emoji([code], 160))
    p["badge"] = _picture(out, "Sprites/Menu/LetterBadge", "drawn", {"px": BADGE_PX}, _badge_picture)
    p["cloud"] = _picture(out, "Sprites/Menu/Cloud", "drawn", {}, _cloud_picture)
    p["fog"] = _picture(out, "Sprites/Menu/Fog", "drawn", {}, _fog_picture, ppu=512 / SKY_SIZE[0])
    p["sky"] = _picture(out, "Sprites/Menu/SkyCanvas", "drawn", {"size": [256, 144]},
                           lambda: _plain_picture((255, 255, 255, 255), (236, 240, 246, 255)), ppu=256 / SKY_SIZE[0])
    cover = art.rgba(COVER)
    p["cover"] = _picture(out, "Sprites/Menu/Cover", "drawn", {"colour": COVER},
                             lambda: _plain_picture(cover, art.shade(cover, -0.06)), ppu=256 / SKY_SIZE[0])
    p["intro"] = _picture(out, "Sprites/Menu/IntroIslands", "drawn", {"kind": "intro"},
                             lambda: _view_picture("intro"), ppu=VIEW_PPU)
    p["view"] = _picture(out, "Sprites/Menu/LetterView", "drawn", {"kind": "view"},
                            lambda: _view_picture("view"), ppu=VIEW_PPU)
    return p


# ---- sounds ----

def audio(out):
    a = {
        "open": sounds.clip(out, "Audio/Menu/IslandOpen", [523, 659, 784, 1047], 0.12),
        "locked": sounds.clip(out, "Audio/Menu/IslandLocked", [196, 165], 0.2),
        "pop": sounds.clip(out, "Audio/Menu/LetterPop", [880, 1175], 0.08),
        "float": sounds.clip(out, "Audio/Menu/Float", [659, 784], 0.1),
        # 2.5 s: a soft rising and falling glide for the travel.
        "whoosh": sounds.clip(out, "Audio/Menu/Whoosh",
                              [220, 247, 262, 294, 330, 349, 330, 294, 262, 247], 0.25),
        "Tree": [sounds.clip(out, "Audio/Menu/Tree_0", [392, 440], 0.12),
                 sounds.clip(out, "Audio/Menu/Tree_1", [349, 392], 0.12)],
        "Flower": [sounds.clip(out, "Audio/Menu/Flower_0", [784, 988], 0.1),
                   sounds.clip(out, "Audio/Menu/Flower_1", [880, 1109], 0.1)],
        "Bird": [sounds.clip(out, "Audio/Menu/Bird_0", [1568, 1760, 1568], 0.07),
                 sounds.clip(out, "Audio/Menu/Bird_1", [1760, 2093], 0.08)],
    }
    a["instructions"] = [speech.line(out, f"Audio/Menu/Instruction_{i}", t) for i, t in enumerate(INSTRUCTIONS)]
    a["tutorial"] = [speech.line(out, f"Audio/Menu/Tutorial_{i}", t) for i, t in enumerate(TUTORIAL)]
    return a


# ---- vector clips (timing only: their pictures are sprites under them) ----

def timelines(out):
    out.json("Menu/FloatingMonster.vector.json", {
        "frame_count": 60, "size": [0, 0],
        "sequences": [{"name": "Float", "first": 1, "last": 30}, {"name": "FloatTalk", "first": 31, "last": 60}]})
    out.json("Menu/IntroIslands.vector.json", {
        "frame_count": 91, "size": [0, 0], "sequences": [{"name": "Intro", "first": 1, "last": 91}]})
    out.json("Menu/IslandOpen.vector.json", {
        "frame_count": 90, "size": [0, 0], "sequences": [{"name": "Open", "first": 1, "last": 90}]})


def sine_curve():
    """One period of a sine over t in 0..1, looping."""
    k = 2 * math.pi
    keys = [[0, 0, k, k], [0.25, 1, 0, 0], [0.5, 0, -k, -k], [0.75, -1, 0, 0], [1, 0, k, k]]
    return {"keys": keys, "pre": "loop", "post": "loop"}


def sprite_px(out, path):
    return out.facts(path + ".png")["size"]


# ---- the scene ----

def camera_rig(sc, p, a):
    cam = sc.obj("Main Camera", p=[0, 0, -10], tag="MainCamera",
                 components=[comp("Camera", orthographic_size=5, background=[0.55, 0.8, 0.95, 1]),
                             comp("AudioListener")])
    cam_c = sc.add(cam, comp("MainMenuCamera"))
    sky = sc.obj("Sky", parent=cam, p=[0, 0, 40],
                 components=[comp("SpriteRenderer", sprite=p["sky"], material=asset("Materials/MenuSky"),
                                  sorting_order=SKY)])
    grads = []
    for i, isl in enumerate(ISLANDS):
        top, bottom = (list(c / 255 for c in art.rgba(x)) for x in isl["sky"])
        g = sc.obj(f"SkyGradient{i + 1}", parent=sky)
        grads.append(ref(sc.add(g, comp("SkyGradient", topColor=top, bottomColor=bottom))))
    sc.add(sky, comp("SkyGradientController", blendDuration=2, SkyGradients=grads))
    fade = sc.obj("FadeSprite", parent=cam, p=[0, 0, 5])
    fade_c = sc.add(fade, comp("SpriteRenderer", sprite=p["cover"], color=[1, 1, 1, 1], sorting_order=COVER_ORDER))
    elements = sc.obj("SkyElements", parent=cam, p=[0, 0, 20])
    clouds = sc.obj("SkyClouds", parent=elements)
    for k, (x, y) in enumerate([(-5.5, 3.7), (0.5, 4.1), (5.8, 3.5)]):
        sc.obj(f"Cloud{k + 1}", parent=clouds, p=[x, y, 0],
               components=[comp("SpriteRenderer", sprite=p["cloud"], sorting_order=WEATHER)])
    fog = sc.obj("SkyFog", parent=elements, p=[0, -4.4, 0],
                 components=[comp("SpriteRenderer", sprite=p["fog"], sorting_order=WEATHER)])
    sc.add(elements, comp("MainMenuSkyElements", clouds=[ref(clouds)], fog=[ref(fog)]))

    monster = sc.obj("Monsterfloating", parent=cam, p=[-6.2, -2.7, 10])
    sc.add(monster, comp("AudioSource", play_on_awake=False))
    body = sc.obj("Body", parent=monster)
    sc.add(body, comp("VectorAnimationPlayer", timeline=asset("Menu/FloatingMonster"), sequence="Float"))
    gaf = sc.add(body, comp("GafClip", loop=True, automaticallyPlay=True, clickable=False))
    # The HUD's monster: one character on every screen.
    sc.obj("MonsterArt", parent=body, p=[0, 0.6, 0], s=[0.68, 0.68, 1],
           components=[comp("SpriteRenderer", sprite=asset("Sprites/Monster/Hud"), sorting_order=WEATHER + 2)])
    voice = sc.obj("Voice", parent=monster)
    sc.add(voice, comp("AudioSource", play_on_awake=False))
    sc.add(voice, comp("FloatingMonster", instructions=a["instructions"], monsterClip=ref(gaf)))
    cam_c["fields"].update(Monsterfloating=ref(monster), monsterFloatingSfx=[a["float"], a["whoosh"]],
                           fadeSprite=ref(fade_c))
    # The island clip stands over the view wherever the camera is (our choice: it rides with the
    # camera, so every island opens under it).
    open_ = sc.obj("IslandOpen", parent=cam, p=[0, 0, 8], active=False)
    open_c = sc.add(open_, comp("VectorAnimationPlayer", timeline=asset("Menu/IslandOpen"), wrap=0,
                                play_automatically=False, sorting_order=CLIPS))
    sc.obj("Art", parent=open_, components=[comp("SpriteRenderer", sprite=p["view"], sorting_order=CLIPS)])
    return cam_c, open_c


def letter(sc, out, island_obj, menu_c, name, x, y, a):
    px = sprite_px(out, alphabet.sprite(name))
    k = round(LETTER_BOX_PX / max(px), 4)
    half = [round(0.5 * k, 4)] * 3
    lo = sc.obj(name, parent=island_obj, p=[x, y, 0], s=half, active=False)
    sc.add(lo, comp("SpriteRenderer", sprite=asset(alphabet.sprite(name)), sorting_order=GLYPH))
    sc.add(lo, comp("CircleCollider", radius=round(BADGE_PX / 2 / PPU / k, 4)))
    sc.add(lo, comp("AudioSource", play_on_awake=False, clip=a["pop"]))
    sc.add(lo, comp("Letter", activeLetter=name, targetScale=[k, k, k]))
    anim = sc.add(lo, comp("UIButtonAnimator", prewarm=False, startVal=[round(0.8 * k, 4)] * 3, finalVal=[k, k, k],
                           audioClip=asset(f"Audio/Letters/{name}"),
                           callBackFn=[call(menu_c, "OnLetterSelected", {"object": ref(lo)})]))
    sc.add(lo, comp("ClickableSprite", onClick=[call(anim, "OnClick")]))
    sc.obj("Badge", parent=lo, s=[round(1 / k, 4)] * 2 + [1],
           components=[comp("SpriteRenderer", sprite=asset("Sprites/Menu/LetterBadge"), sorting_order=BADGE)])
    return lo


def island(sc, out, menu_obj, menu_c, i, p, a):
    isl = ISLANDS[i]
    io = sc.obj(f"Island{i + 1}", parent=menu_obj, p=[20 * i, ISLAND_Y[i], 0])
    # Island 1 is never locked and keeps its authored colour, so it is authored in plain white.
    bg = sc.obj("IslandBg", parent=io, components=[
        comp("SpriteRenderer", sprite=p[f"island{i}"], color=[1, 1, 1, 1] if i == 0 else LOCKED_TINT,
             sorting_order=MAP)])
    hills = sc.obj("IslandHills", parent=io, p=[0.4, 0.9, 0], components=[
        comp("SpriteRenderer", sprite=p[f"hills{i}"], sorting_order=MAP + 1)])
    click = sc.obj("IslandClick", parent=io)
    sc.add(click, comp("CircleCollider", radius=3.6))
    sc.add(click, comp("AudioSource", play_on_awake=False))
    sc.add(click, comp("IslandClick", clickSfx=[a["open"], a["locked"]]))
    character = sc.obj("MapCharacter", parent=io, p=[-1.6, 0.2, 0], components=[
        comp("SpriteRenderer", sprite=p[f"animal{i}"], sorting_order=MAP + 3)])
    ground = sc.obj("LetterGround", parent=io, p=[0, -0.9, 0], active=False, components=[
        comp("SpriteRenderer", sprite=p[f"ground{i}"], sorting_order=GROUND)])
    names = letters.island_letters(i)
    n = len(names)
    refs = []
    for kk, name in enumerate(names):
        x = ((n - 1) / 2 - kk) * 2.3  # the first letter on the right: Arabic reads right to left
        y = 0.1 + 1.0 * (1 - (x / 7.5) ** 2)
        refs.append(ref(next(c for c in letter(sc, out, io, menu_c, name, round(x, 3), round(y, 3), a)["components"]
                             if c["type"] == "Letter")))
    deco = {}
    for name, _, (x, y) in DECORATIONS:
        e = sc.obj(name, parent=io, p=[x, y, 0], active=False)
        sc.add(e, comp("SpriteRenderer", sprite=p[name], sorting_order=DECOR))
        sc.add(e, comp("UIButtonAnimator", prewarm=False))
        sc.add(e, comp("CircleCollider", radius=0.75))
        sc.add(e, comp("AudioSource", play_on_awake=False))
        fields = {"clips": a[name], "PlayAudioOnAwake": name != "Bird"}
        if name == "Bird":
            fields["delayOnStart"] = 1 + 0.7 * i
            sc.add(e, comp("Shared_FloatMotion", horizontalSpeed=0.03, yRange=0.15, speed=0.5, motionCurve=sine_curve()))
        deco[name] = ref(sc.add(e, comp("IslandElement", **fields)))
    sc.add(io, comp("LetterIsland", islandId=i, islandBg=[ref(bg), ref(hills)], introLetters=refs,
                    interactiveElements=[deco["Tree"], deco["Bird"]], backgroundElements=[deco["Flower"]],
                    itemsToBeHidden=[ref(character)], preLoadItems=[ref(ground)]))
    return io


def scene(out):
    p = pictures(out)
    a = audio(out)
    timelines(out)
    sky_top, sky_bottom = (list(c / 255 for c in art.rgba(x)) for x in ISLANDS[0]["sky"])
    out.json("Materials/MenuSky.material.json", {"shader": "Gradient",
                                                 "colors": {"_color1": sky_top, "_color2": sky_bottom}})
    sc = Scene()
    cam_c, open_c = camera_rig(sc, p, a)
    menu = sc.obj("LetterMenu")
    menu_c = sc.add(menu, comp("LetterMenuManager"))
    sc.add(menu, comp("AudioSource", play_on_awake=False))
    intro = sc.obj("IntroIslands", parent=menu, p=[0, 0, 0], active=False)
    intro_c = sc.add(intro, comp("VectorAnimationPlayer", timeline=asset("Menu/IntroIslands"), sequence="Intro", wrap=0,
                                 play_automatically=False, sorting_order=CLIPS))
    sc.obj("Art", parent=intro, components=[comp("SpriteRenderer", sprite=p["intro"], sorting_order=CLIPS)])
    islands = [island(sc, out, menu, menu_c, i, p, a) for i in range(len(ISLANDS))]
    island_refs = [ref(next(c for c in o["components"] if c["type"] == "LetterIsland")) for o in islands]
    sky_elements = next(c for o in sc.objects if o["name"] == "SkyElements" for c in o["components"])
    menu_c["fields"].update(introIslandClip=ref(intro_c), introIslandClip_p2=ref(open_c), islands=island_refs,
                            skyElements=ref(sky_elements), menuCamera=ref(cam_c), tutorial=a["tutorial"])
    out.json("scenes/MainMenu.json", sc)


def build(out):
    scene(out)
