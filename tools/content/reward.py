"""The reward screen: a room with a wooden shelf of twenty eggs along the bottom (a camera canvas
that scrolls), the egg that fills with the letter's stars, the monster avatar with its drop zone and
four take-off buttons; the hatching egg and the star trail as prefabs; and the costume pieces of the
HUD monster's avatar in the splash scene.

Eggs hatch in the order Hat 0, Eye 0, Mouth 0, Chest 0, Hat 1, ... (Hat 4, Eye 4, Mouth 4, Hat 5
last). Every costume is one sprite "Sprites/Costumes/<Slot>_<id>" (a colour emoji), shared by the
shelf, the reward avatar and the HUD avatar.

World layout for the camera's orthographic size 5 (the view is 17.8 x 10 units at 16:9): the avatar
left of the centre, its take-off buttons in a column on its left (clear of the HUD's home button),
the filling egg right of the centre under the chest's trail, the shelf over the bottom 300 canvas
units. On the camera canvas one canvas unit is 10 / 1080 world units.
"""
import hashlib

from . import art, sounds, speech
from .builder import Scene, asset, call, comp, rect, ref

NAME = "reward"

SLOTS = ["Hat", "Eye", "Mouth", "Chest"]
# Per slot, the glyph of each costume id (its place in the slot's piece array).
GLYPHS = {
    "Hat": [0x1F3A9, 0x1F451, 0x1F9E2, 0x1F452, 0x1F393, 0x26D1],   # top hat, crown, cap, sun hat, mortarboard, helmet
    "Eye": [0x1F453, 0x1F576, 0x1F97D, 0x1F93F, 0x1F440],           # glasses, sunglasses, goggles, diving mask, eyes
    "Mouth": [0x1F444, 0x1F48B, 0x1F445, 0x1F36D, 0x1F3BA],         # mouth, kiss, tongue, lollipop, trumpet
    "Chest": [0x1F380, 0x1F3C5, 0x1F396, 0x1F454],                  # bow, medal, military medal, necktie
}
SLOT_ICON = {"Hat": 0x1F3A9, "Eye": 0x1F453, "Mouth": 0x1F444, "Chest": 0x1F380}


def hatch_order():
    """(slot, id) of egg k: round r gives every slot that still has an id r, in slot order."""
    order, r = [], 0
    while len(order) < sum(len(v) for v in GLYPHS.values()):
        order += [(s, r) for s in SLOTS if r < len(GLYPHS[s])]
        r += 1
    return order


EGGS = hatch_order()
CANVAS_UNIT = 10 / 1080          # world units per canvas unit on the camera canvas
COSTUME_PX = 200                  # costume sprites: 2 world units at 100 px a unit
SHELF_COSTUME = 1.3               # a costume's width on the shelf, world units
EGG_SIZE = (210, 250)             # a shelf egg, canvas units
AVATAR = (-2.6, 0.2)              # the reward avatar's world position
FILLING = (380, 60)               # the filling egg's canvas position from the centre
FILLING_SIZE = (330, 400)
CHEST_CORNER = (7.6, 3.8)         # where the HUD chest stands at 1920 x 1080, world units
STAR_END = (FILLING[0] * CANVAS_UNIT, FILLING[1] * CANVAS_UNIT + 0.4)

# Sorting orders: the room, the shelf canvas, costumes on the shelf, the avatar's body and its
# pieces (a dragged costume goes to 10, over them), then the hatching egg over everything.
ROOM, SHELF_CANVAS, SHELF_ITEM, AVATAR_BODY, AVATAR_PIECE, TAKE_OFF = -100, 0, 3, 4, 6, 5
HATCH_BACKDROP, HATCH_EGG, HATCH_GLOW, HATCH_REWARD, STARS = 20, 21, 22, 23, 30

TUTORIAL = ("أَحْسَنْتَ يَا بَطَلُ! لَقَدْ تَعَلَّمْتَ حَرْفًا جَدِيدًا. اُنْظُرْ، سَتَخْرُجُ نُجُومٌ مِنَ "
            "الصُّنْدُوقِ وَتَمْلَأُ الْبَيْضَةَ. عِنْدَمَا تَمْتَلِئُ، تَفْقِسُ وَتُعْطِيكَ هَدِيَّةً!")
DRAG_TUTORIAL = "اِسْحَبِ الْهَدِيَّةَ إِلَيَّ!"
TAP_EGG = "اُنْقُرْ عَلَى الْبَيْضَةِ!"

DRAWN = hashlib.sha256(open(__file__, "rb").read()).hexdigest()[:16]


def costume_sprite(slot, i):
    return f"Sprites/Costumes/{slot}_{i}"


# ---- pictures ----

def _picture(out, path, source, inputs, draw, **extra):
    return art.picture(out, path, source, dict(inputs, drawn=DRAWN), draw, **extra)


def _egg(px):
    return art.emoji([0x1F95A], px, shadow=False)


def _egg_fill(px):
    """The egg's silhouette in warm gold with a lighter centre: the fill that rises inside it."""
    Image, ImageDraw, _, _ = art._pil()
    egg = _egg(px)
    w, h = egg.size
    gold = art.gradient((w, h), art.rgba("#FFE27A"), art.rgba("#F4A81D"))
    glow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse((w // 4, h // 5, w * 3 // 4, h * 3 // 5), fill=(255, 250, 210, 120))
    gold = Image.alpha_composite(gold, glow)
    alpha = egg.getchannel("A").point(lambda a: a * 230 // 255)
    gold.putalpha(alpha)
    return gold


def _zigzag(w, y, teeth, depth):
    return [(round(w * k / teeth), y + (depth if k % 2 else -depth)) for k in range(teeth + 1)]


def _egg_part(px, top):
    """The egg emoji cut along a zigzag: its top cap or its bottom shell."""
    Image, ImageDraw, _, _ = art._pil()
    egg = _egg(px)
    w, h = egg.size
    mask = Image.new("L", (w, h), 0)
    cut = _zigzag(w, int(h * 0.45), 8, max(4, h // 22))
    poly = cut + ([(w, 0), (0, 0)] if top else [(w, h), (0, h)])
    ImageDraw.Draw(mask).polygon(poly, fill=255)
    part = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    part.paste(egg, (0, 0), Image.composite(egg.getchannel("A"), Image.new("L", (w, h), 0), mask))
    return part


def _half_egg(px):
    """An opened egg: the bottom shell with a dark inside showing above the zigzag edge."""
    Image, ImageDraw, _, _ = art._pil()
    part = _egg_part(px, top=False)
    w, h = part.size
    inside = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(inside).ellipse((w // 8, int(h * 0.36), w * 7 // 8, int(h * 0.58)), fill=(150, 110, 70, 255))
    return art.soft_shadow(Image.alpha_composite(inside, part), offset=(0, 4), blur=4)


def _crack(px, stage):
    """Crack lines over the egg: more and longer ones at each stage (1 to 6)."""
    Image, ImageDraw, _, _ = art._pil()
    egg = _egg(px)
    w, h = egg.size
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    lines = [[(0.5, 0.3), (0.44, 0.38), (0.53, 0.45), (0.46, 0.52)],
             [(0.3, 0.45), (0.38, 0.5), (0.34, 0.58), (0.42, 0.63)],
             [(0.7, 0.42), (0.62, 0.48), (0.68, 0.55), (0.6, 0.6)],
             [(0.46, 0.52), (0.52, 0.6), (0.47, 0.68)],
             [(0.2, 0.55), (0.3, 0.5), (0.4, 0.56), (0.5, 0.5), (0.6, 0.56), (0.7, 0.5), (0.8, 0.55)],
             [(0.25, 0.35), (0.33, 0.3), (0.4, 0.36)]]
    for pts in lines[:stage]:
        d.line([(x * w, y * h) for x, y in pts], fill=(90, 60, 40, 255), width=max(3, px // 50), joint="curve")
    return Image.alpha_composite(egg, img)


def _room():
    """A warm wall over a wainscot with a skirting board; the shelf stands over the bottom third.
    Only soft vertical gradients and level lines: nothing on it looks tappable."""
    Image, ImageDraw, _, _ = art._pil()
    w, h = 1296, 540  # 24 x 10 units: the whole view up to 21:9 (23.7 units at 2560 x 1080)
    img = art.gradient((w, h), art.rgba("#FFE9C7"), art.rgba("#FFD2A6"))
    d = ImageDraw.Draw(img)
    panel = art.gradient((w, int(h * 0.4)), art.rgba("#E7B98A"), art.rgba("#C98F5E"))
    img.alpha_composite(panel, (0, int(h * 0.6)))
    d.rectangle((0, int(h * 0.6) - 6, w, int(h * 0.6) + 4), fill=art.rgba("#A8693C"))
    return img


def _shelf():
    """A wooden plank: light top edge, grain lines, a dark front lip."""
    Image, ImageDraw, _, _ = art._pil()
    w, h = 1024, 160
    img = art.gradient((w, h), art.rgba("#B97A45"), art.rgba("#8A5329"))
    d = ImageDraw.Draw(img)
    for y in range(24, h - 30, 22):
        d.line([(0, y), (w, y + 6)], fill=(160, 100, 55, 255), width=3)
    d.rectangle((0, 0, w, 10), fill=art.rgba("#D9A06A"))
    d.rectangle((0, h - 26, w, h), fill=art.rgba("#6E3F1E"))
    return img


def _glow(px):
    Image, ImageDraw, ImageFilter, _ = art._pil()
    img = Image.new("RGBA", (px, px), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for k in range(8, 0, -1):
        r = px * k // 18
        d.ellipse((px // 2 - r, px // 2 - r, px // 2 + r, px // 2 + r), fill=(255, 240, 150, 40 + 20 * (8 - k)))
    return img.filter(ImageFilter.GaussianBlur(px // 30))


def _backdrop():
    return art.gradient((64, 36), (0, 0, 0, 255), (10, 10, 24, 255))


def _take_off(code):
    """A round button of the slot: a pale ring round the slot's costume. No badge: a red cross
    reads as "delete" to a child; a tap on the hat's button takes the hat off."""
    Image = art._pil()[0]
    size = 180
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    img.alpha_composite(art.blob((160, 160), art.rgba("#FFF6E4")), (0, 0))
    img.alpha_composite(art.smooth((size, size), lambda d, k: d.ellipse((14 * k, 12 * k, 150 * k, 148 * k),
                                                                        outline=art.rgba("#F2B84B"), width=8 * k)))
    icon = art.emoji([code], 100, shadow=False)
    img.alpha_composite(icon, ((164 - icon.size[0]) // 2, (160 - icon.size[1]) // 2))
    return img


def pictures(out):
    p = {"room": _picture(out, "Sprites/Reward/RoomBg", "drawn", {}, _room, ppu=54),
         "shelf": _picture(out, "Sprites/Reward/Shelf", "drawn", {}, _shelf),
         "egg": art.picture(out, "Sprites/Reward/Egg", "emoji U+1F95A", {"px": 240}, lambda: _egg(240)),
         "fill": _picture(out, "Sprites/Reward/EggFill", "emoji U+1F95A, drawn", {"px": 240}, lambda: _egg_fill(240)),
         "half": _picture(out, "Sprites/Reward/HalfEgg", "emoji U+1F95A, drawn", {"px": 240}, lambda: _half_egg(240)),
         "top": _picture(out, "Sprites/Reward/EggTop", "emoji U+1F95A, drawn", {"px": 240},
                         lambda: _egg_part(240, True)),
         "bottom": _picture(out, "Sprites/Reward/EggBottom", "emoji U+1F95A, drawn", {"px": 240},
                            lambda: _egg_part(240, False)),
         "glow": _picture(out, "Sprites/Reward/Glow", "drawn", {"px": 360}, lambda: _glow(360)),
         "backdrop": _picture(out, "Sprites/Reward/Backdrop", "drawn", {}, _backdrop, ppu=64 / 40),
         "star": art.picture(out, "Sprites/Reward/Star", "emoji U+2B50", {"px": 64}, lambda: art.emoji([0x2B50], 64))}
    for k in range(1, 7):
        p[f"crack{k}"] = _picture(out, f"Sprites/Reward/Crack_{k}", "emoji U+1F95A, drawn", {"px": 240, "stage": k},
                                  lambda k=k: _crack(240, k))
    for slot in SLOTS:
        for i, code in enumerate(GLYPHS[slot]):
            art.picture(out, costume_sprite(slot, i), f"emoji U+{code:X}", {"emoji": code},
                        lambda code=code: art.emoji([code], COSTUME_PX))
        p["takeoff" + slot] = _picture(out, f"Sprites/Reward/TakeOff_{slot}", f"emoji U+{SLOT_ICON[slot]:X}, drawn",
                                       {"emoji": SLOT_ICON[slot]}, lambda c=SLOT_ICON[slot]: _take_off(c))
    return p


# ---- sounds ----

def audio(out):
    return {
        "stars": sounds.clip(out, "Audio/Reward/StarTrail", [1568, 1760, 2093, 2349, 2637, 2093, 2349, 2637, 3136, 2637],
                             0.1),
        "fillFull": sounds.clip(out, "Audio/Reward/FillFull", [523, 659, 784, 1047, 1319], 0.15),
        "fill": sounds.clip(out, "Audio/Reward/Fill", [659, 784, 880], 0.12),
        "sad": sounds.clip(out, "Audio/Reward/NotFull", [392, 330, 262], 0.25),
        "fanfare": sounds.clip(out, "Audio/Reward/Fanfare", [523, 659, 784, 1047, 784, 1047], 0.18),
        "crack": sounds.clip(out, "Audio/Reward/Crack", [220, 180], 0.06),
        "pick": sounds.clip(out, "Audio/Reward/Pick", [880, 1175], 0.06),
        "drop": sounds.clip(out, "Audio/Reward/Drop", [1175, 880], 0.06),
        "remove": sounds.clip(out, "Audio/Reward/TakeOff", [784, 523], 0.1),
        "tutorial": speech.line(out, "Audio/Reward/Tutorial", TUTORIAL),
        "drag": speech.line(out, "Audio/Reward/DragReward", DRAG_TUTORIAL),
        "tap": speech.line(out, "Audio/Reward/TapEgg", TAP_EGG),
    }


# ---- the monster (a skeleton on the shared monster sprites) ----

def skeleton(out):
    idle = {"duration": 1.2, "bones": {"body": {"translate": [[0, 0, 0], [0.6, 0, 0.08], [1.2, 0, 0]]}}}
    talk = {"duration": 0.4, "bones": {"head": {"rotate": [[0, -5], [0.2, 5], [0.4, -5]]}}}
    thumbs = {"duration": 1.2, "bones": {"body": {"rotate": [[0, 0], [0.3, 8], [0.9, 8], [1.2, 0]]}}}
    clap = {"duration": 1.2, "bones": {"body": {"scale": [[0, 1, 1], [0.15, 1.08, 0.94], [0.3, 1, 1], [0.45, 1.08, 0.94],
                                                          [0.6, 1, 1]]}}}
    excited = {"duration": 1.2, "bones": {"body": {"translate": [[0, 0, 0], [0.2, 0, 0.5], [0.4, 0, 0], [0.6, 0, 0.5],
                                                                 [0.8, 0, 0]]}}}
    happy = {"duration": 1.2, "bones": {"head": {"rotate": [[0, 0], [0.3, 10], [0.6, -10], [0.9, 0]]}}}
    out.json("Monster/RewardMonster.skeleton.json", {
        "bones": [{"name": "root"}, {"name": "body", "parent": "root"},
                  {"name": "head", "parent": "body", "y": art.MONSTER_FACE_UP / 100}],
        "slots": [{"name": "body", "bone": "body", "attachment": "Sprites/Monster/Body"},
                  {"name": "head", "bone": "head", "attachment": "Sprites/Monster/Head"}],
        "animations": {"Idle": idle, "Talk": talk, "ThumbsUp": thumbs, "Clap": clap, "Excited": excited,
                       "Happy": happy}})


# Where each slot's pieces sit on the avatar, world units from the avatar (head pieces follow the
# head bone) and their size as a fraction of the 2-unit sprite.
PIECE_AT = {"Hat": ("head", (0, 1.05), 0.62), "Eye": ("head", (0, 0.12), 0.7),
            "Mouth": ("head", (0, -0.42), 0.4), "Chest": ("body", (0, -0.5), 0.4)}


def avatar_pieces(sc, parent, hud):
    """The slot pieces in slot order, each slot's ids in order. World sprites on the reward avatar
    (under the bone followers `parent` gives per bone); UI images for the HUD's avatar."""
    pieces = {}
    for slot in SLOTS:
        bone, (x, y), k = PIECE_AT[slot]
        pieces[slot] = []
        for i in range(len(GLYPHS[slot])):
            name = f"Avatar{slot}_{i}"
            if hud:
                # The HUD monster is 360 canvas units for the world avatar's 3.6: 100 a unit.
                side = round(200 * k)
                o = sc.obj(name, parent=parent, active=False, rect=rect((0.5, 0.5), (x * 100, y * 100 + 60 * (bone == "head")),
                                                                       (side, side)),
                           components=[comp("Image", sprite=asset(costume_sprite(slot, i)), preserve_aspect=True,
                                            raycast_target=False)])
            else:
                o = sc.obj(name, parent=parent[bone], p=[x, y, 0], s=[k, k, 1], active=False,
                           components=[comp("SpriteRenderer", sprite=asset(costume_sprite(slot, i)),
                                            sorting_order=AVATAR_PIECE)])
            pieces[slot].append(ref(o))
    return pieces


def hud_avatar(sc, monster_obj):
    """The HUD monster's avatar: under "UIMonster", the same pieces as UI images."""
    av = sc.obj("MonsterAvatar", parent=monster_obj, rect=rect((0.5, 0.5), (0, 0), (360, 360)))
    pieces = avatar_pieces(sc, av, hud=True)
    sc.add(av, comp("MonsterAvatar", isRewardScreenMonster=False, **pieces))
    return av


# ---- prefabs ----

def crack_timeline(out):
    """48 frames: stages 1..24 (the egg whole, more cracks every 4 frames, a rock left and right),
    then 25..48 the cap lifting off and fading while the shell sinks."""
    frames = []
    for f in range(1, 49):
        if f <= 24:
            stage = min(6, (f - 1) // 4 + (1 if f > 1 else 0))
            rock = [0, 4, 0, -4][f % 4] if f > 1 else 0
            img = "Sprites/Reward/Egg" if stage == 0 else f"Sprites/Reward/Crack_{stage}"
            frames.append([{"image": img, "position": [0, 0], "rotation": rock, "scale": [1, 1], "alpha": 1}])
        else:
            t = (f - 24) / 24
            frames.append([{"image": "Sprites/Reward/EggBottom", "position": [0, round(-0.4 * t, 4)], "rotation": 0,
                            "scale": [1, 1], "alpha": 1},
                           {"image": "Sprites/Reward/EggTop", "position": [round(0.5 * t, 4), round(1.6 * t, 4)],
                            "rotation": round(-30 * t, 3), "scale": [1, 1], "alpha": round(1 - t, 4)}])
    out.json("Reward/EggCrack.vector.json", {"frame_count": 48, "size": [2.4, 2.4], "frames": frames})


def hatch_egg(out, p, a):
    sc = Scene()
    root = sc.obj("HatchEgg")
    col = sc.add(root, comp("BoxCollider", size=[2.4, 2.6]))
    col["enabled"] = False
    egg = sc.obj("Egg", parent=root, active=False)
    sc.add(egg, comp("VectorAnimationPlayer", timeline=asset("Reward/EggCrack"), wrap=0, play_automatically=False,
                     sorting_order=HATCH_EGG))
    backdrop = sc.obj("Backdrop", parent=root, components=[
        comp("SpriteRenderer", sprite=p["backdrop"], color=[1, 1, 1, 0], sorting_order=HATCH_BACKDROP)])
    glow = sc.obj("RewardGlow", parent=root, active=False, s=[1.6, 1.6, 1], components=[
        comp("SpriteRenderer", sprite=p["glow"], sorting_order=HATCH_GLOW)])
    reward = sc.obj("Reward", parent=root, active=False, s=[0.8, 0.8, 1], components=[
        comp("SpriteRenderer", sprite=asset(costume_sprite("Hat", 0)), sorting_order=HATCH_REWARD)])
    sources = {}
    for name, clip in (("Fanfare", a["fanfare"]), ("Crack", a["crack"]), ("TapTheEgg", a["tap"])):
        o = sc.obj(name, parent=root)
        sources[name] = ref(sc.add(o, comp("AudioSource", play_on_awake=False, clip=clip)))
    sc.add(root, comp("RewardEggController", finalScale=[1.6, 1.6, 1], finalPos=[0, 0.3, 0],
                      stageFrame=[1, 4, 8, 12, 16, 20, 24], egg=ref(egg), background=ref(backdrop["components"][0]),
                      reward=ref(reward), rewardEffect=ref(glow), endingSfx=sources["Fanfare"],
                      clickSfx=sources["Crack"], instructionSfx=sources["TapTheEgg"]))
    out.json("Prefabs/RewardScreen/HatchEgg.prefab.json", sc)


def reward_stars(out, p):
    sc = Scene()
    root = sc.obj("RewardStars", components=[
        comp("ParticleSystem", looping=True, start_lifetime=0.6, start_speed=0.4, start_size=0.22, rate_over_time=40,
             simulation_space="World", start_color=[1, 0.97, 0.7, 1])])
    sc.obj("Star", parent=root, s=[1.2, 1.2, 1], components=[
        comp("SpriteRenderer", sprite=p["star"], sorting_order=STARS)])
    out.json("Prefabs/UI/RewardStars.prefab.json", sc)


# ---- the scene ----

def star_paths(sc):
    """Three arcs from the chest's corner to the top of the filling egg, bulging up, left and right.
    Points at z 10: the stars ride under the camera (10 units behind it), so they land at z 0."""
    (x0, y0), (x1, y1) = CHEST_CORNER, STAR_END
    bulges = [(-1.0, 1.6), (-3.2, 0.4), (1.2, -0.6)]
    paths = []
    for k, (bx, by) in enumerate(bulges):
        pts = [[x0, y0, 10], [x0 + bx, y0 + by, 10], [x1 + bx * 0.5, y1 + by + 1.2, 10], [x1, y1, 10]]
        o = sc.obj(f"StarPath{k + 1}")
        paths.append(ref(sc.add(o, comp("BezierSpline", points=[[round(v, 3) for v in q] for q in pts],
                                        modes=["Free", "Free"]))))
    return paths


def shelf(sc, cam, p, a, controller):
    cv = sc.obj("ShelfCanvas", rect={}, components=[
        comp("Canvas", render_mode="Camera", camera=ref(cam), plane_distance=10, sorting_order=SHELF_CANVAS),
        comp("CanvasScaler", mode="ScaleWithScreenSize", reference_resolution=[1920, 1080], match=0.5)])
    shelf_o = sc.obj("Shelf", parent=cv, rect={"anchor_min": [0, 0], "anchor_max": [1, 0], "pivot": [0.5, 0],
                                                "pos": [0, 0], "size": [0, 300]},
                     components=[comp("Image", sprite=p["shelf"], raycast_target=False)])
    n = len(EGGS)
    # Eight eggs fill the 1920 units of a 16:9 screen with the same gap at both ends and between
    # them, so the ninth starts at the right edge instead of peeking in; 4:3 shows seven whole.
    gap = pad = round((1920 - 8 * EGG_SIZE[0]) / 9, 3)
    content = sc.obj("ShelfContent", parent=shelf_o, rect={"anchor_min": [0, 0], "anchor_max": [0, 1],
                                                          "pivot": [0, 0.5], "pos": [0, 0],
                                                          "size": [2 * pad + n * EGG_SIZE[0] + (n - 1) * gap, 0]},
                     components=[comp("HorizontalLayoutGroup", padding={"left": pad, "right": pad, "top": 0,
                                                                         "bottom": 30},
                                      spacing=gap, child_alignment="MiddleLeft")])
    scroll = sc.add(shelf_o, comp("ScrollView", content=ref(content), horizontal=True, vertical=False))
    eggs, k_scale = [], round(SHELF_COSTUME / (2 * CANVAS_UNIT), 3)
    for k, (slot, i) in enumerate(EGGS):
        e = sc.obj(f"Egg{k}", parent=content, rect=rect((0, 0.5), (0, 0), EGG_SIZE),
                   components=[comp("Image", sprite=p["egg"], preserve_aspect=True, raycast_target=False)])
        sc.obj("Inner", parent=e, rect={"anchor_min": [0, 0], "anchor_max": [1, 1], "pos": [0, 0], "size": [0, 0]},
               components=[comp("Image", sprite=p["fill"], preserve_aspect=True, type="Filled",
                                fill_method="Vertical", fill_amount=0, raycast_target=False)])
        c = sc.obj(f"Costume_{slot}_{i}", parent=e, p=[0, 20, 0], s=[k_scale, k_scale, 1])
        r = sc.add(c, comp("SpriteRenderer", sprite=asset(costume_sprite(slot, i)), sorting_order=SHELF_ITEM))
        sc.add(c, comp("BoxCollider", size=[1.8, 1.8]))
        sc.add(c, comp("AudioSource", play_on_awake=False))
        sc.add(c, comp("RewardDraggable", costumeType=slot, itemId=i, sfx=[a["pick"], a["drop"]]))
        eggs.append(ref(sc.add(e, comp("RewardEgg", rewardId=k, reward=ref(r)))))
    # The egg that fills, right of the centre, under the chest's trail.
    fill = sc.obj("FillingEgg", parent=cv, rect=rect((0.5, 0.5), FILLING, FILLING_SIZE))
    container = sc.add(sc.obj("FillingContainer", parent=fill, rect={"anchor_min": [0, 0], "anchor_max": [1, 1],
                                                                    "pos": [0, 0], "size": [0, 0]}),
                       comp("Image", sprite=p["egg"], preserve_aspect=True, raycast_target=False))
    mask = sc.add(sc.obj("FillingMask", parent=fill, rect={"anchor_min": [0, 0], "anchor_max": [1, 1],
                                                          "pos": [0, 0], "size": [0, 0]}),
                  comp("Image", sprite=p["fill"], preserve_aspect=True, type="Filled", fill_method="Vertical",
                       fill_amount=0, raycast_target=False))
    full = sc.obj("FullStarPoof", parent=fill, active=False, components=[
        comp("ParticleSystem", looping=False, duration=0.6, start_lifetime=0.8, start_speed=3, start_size=0.28,
             rate_over_time=0, bursts=[{"time": 0, "count": 40}], start_color=[1, 0.9, 0.3, 1])])
    fail = sc.obj("FailPoof", parent=fill, active=False, components=[
        comp("ParticleSystem", looping=False, duration=0.5, start_lifetime=0.6, start_speed=1.2, start_size=0.4,
             rate_over_time=0, bursts=[{"time": 0, "count": 20}], start_color=[0.85, 0.85, 0.9, 0.8])])
    fe = sc.add(fill, comp("FillingEgg", fillingContainer=ref(container), fillingMask=ref(mask),
                           fillingSfx=[a["fillFull"], a["fill"], a["sad"]], fullStarPoof=ref(full), failPoof=ref(fail)))
    return eggs, scroll, fe


def avatar(sc, p, a):
    av = sc.obj("MonsterAvatar", p=[AVATAR[0], AVATAR[1], 0])
    sk = sc.add(av, comp("SkeletonAnimation", skeleton=asset("Monster/RewardMonster"), animation="Idle",
                         sorting_order=AVATAR_BODY))
    sc.add(av, comp("AudioSource", play_on_awake=False))
    followers = {}
    for bone in ("head", "body"):
        followers[bone] = sc.obj(bone.capitalize() + "Pieces", parent=av, components=[
            comp("BoneFollower", skeleton=ref(av), bone=bone, follow_rotation=True)])
    pieces = avatar_pieces(sc, followers, hud=False)
    avatar_c = sc.add(av, comp("MonsterAvatar", removeItemSfx=a["remove"], isRewardScreenMonster=True, **pieces))
    drop = sc.obj("DropZone", parent=av, p=[0, 0.4, 0])
    # A kinematic body: contacts are reported only where one side has a body.
    sc.add(drop, comp("RigidBody", body_type="Kinematic"))
    sc.add(drop, comp("BoxCollider", size=[3.0, 4.2], is_trigger=True))
    sc.add(drop, comp("RewardDroppable"))
    takeoffs = []
    for k, slot in enumerate(SLOTS):
        t = sc.obj(f"TakeOff_{slot}", p=[AVATAR[0] - 2.9, AVATAR[1] + 2.6 - 1.25 * k, 0], s=[0.6, 0.6, 1])
        sc.add(t, comp("SpriteRenderer", sprite=p["takeoff" + slot], sorting_order=TAKE_OFF))
        sc.add(t, comp("CircleCollider", radius=0.85))
        takeoffs.append(ref(sc.add(t, comp("ResetReward", costumeType=slot))))
        sc.add(t, comp("UIButtonAnimator", prewarm=False, startVal=[0.5, 0.5, 0.5], finalVal=[0.6, 0.6, 0.6],
                       animationSpeed=0.3, callBackFn=[call(avatar_c, "OnResetElementClicked", {"int": k})]))
    return avatar_c, takeoffs


def scene(out, p, a):
    sc = Scene()
    cam = sc.obj("Main Camera", p=[0, 0, -10], tag="MainCamera",
                 components=[comp("Camera", orthographic_size=5, background=[1, 0.9, 0.78, 1]), comp("AudioListener")])
    sc.obj("RoomBg", parent=cam, p=[0, 0, 30], components=[
        comp("SpriteRenderer", sprite=p["room"], sorting_order=ROOM)])
    ctrl_o = sc.obj("RewardController")
    sc.add(ctrl_o, comp("AudioSource", play_on_awake=False))
    ctrl = sc.add(ctrl_o, comp("RewardController"))
    paths = star_paths(sc)
    eggs, scroll, fe = shelf(sc, cam, p, a, ctrl)
    avatar_c, takeoffs = avatar(sc, p, a)
    ctrl["fields"].update(eggs=eggs, fillingEgg=ref(fe), halfEgg=p["half"], pathWaypoint=paths, scrollable=ref(scroll),
                          resetReward=takeoffs, starTrailSfx=a["stars"], tutorial=a["tutorial"],
                          dragRewardTutorial=a["drag"], monsterAvatar=ref(avatar_c))
    out.json("scenes/RewardScreen.json", sc)


def build(out):
    p = pictures(out)
    a = audio(out)
    skeleton(out)
    crack_timeline(out)
    hatch_egg(out, p, a)
    reward_stars(out, p)
    scene(out, p, a)
