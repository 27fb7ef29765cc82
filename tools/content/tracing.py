"""The Tracing screen: three forms of every letter to trace (isolated, initial, final), the pen, the
guides' art and sounds, the demonstration animals, and the scene.

Each form's picture comes from Amiri (glyphs.py); its strokes are authored by hand in
data/strokes.json and turned into checkpoints checked against the glyph (glyphs.checkpoints). The
checkpoints are kept in the manifest's facts of the form's mask, so later runs and make_content's
--check need not derive them again.

Run alone, it checks the table against the glyphs or draws a contact sheet for a person to review:

    /usr/bin/python3 tools/content/tracing.py --check
    /usr/bin/python3 tools/content/tracing.py --preview SHEET.png [--letters ba,sadd]
"""
import argparse
import json
import math
import os
import sys

if __name__ == "__main__" and not __package__:
    # Run as a script: import the package this file belongs to.
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    __package__ = "content"
    import content  # noqa: F401

from . import art, glyphs, pictures, sounds, speech
from .hub import anim_clip
from .builder import Scene, asset, camera, comp, ref
from .letters import BY_NAME, DATA, LETTERS, NON_JOINING

NAME = "tracing"
SPRITES = "Sprites/Tracing"
PREFABS = "Prefabs/Tracing"
AUDIO = "Audio/Tracing"
TUTORIAL_VO = "تَتَبَّعِ الحَرْفَ بِإِصْبَعِكَ"

with open(os.path.join(DATA, "tracing.json"), encoding="utf-8") as _f:
    ROWS = json.load(_f)["letters"]
if [r["name"] for r in ROWS] != [r["name"] for r in LETTERS]:
    raise ValueError("tracing.json: one row per letter, in ActiveLetter order")
TABLE = {r["name"]: r for r in ROWS}

with open(os.path.join(DATA, "strokes.json"), encoding="utf-8") as _f:
    _ROWS = json.load(_f)["letters"]
STROKES = {r["name"]: r["forms"] for r in _ROWS}
# The forms a hand writes in one movement, by letter: their body is one stroke.
ONE_MOVEMENT = {r["name"]: r.get("one_movement") for r in _ROWS}
if list(STROKES) != [r["name"] for r in LETTERS]:
    raise ValueError("strokes.json: one row per letter, in ActiveLetter order")


def validate(table, one_movement):
    """The stroke table's shape, before any glyph is read: raises ValueError naming the form."""
    for name, forms in table.items():
        if len(forms) != 3:
            raise ValueError(f"strokes.json: {name}: three forms expected")
        listed = one_movement.get(name)
        if not isinstance(listed, list) or len(set(listed)) != len(listed) or not set(listed) <= {0, 1, 2}:
            raise ValueError(f"strokes.json: {name}: one_movement lists the forms written in one movement, each of "
                             "0, 1 and 2 at most once")
        for i in listed:
            body = sum(1 for s in forms[i]["strokes"] if len(s) > 1)
            if body != 1:
                raise ValueError(f"strokes.json: {name} form {i} is written in one movement, but its body is {body} "
                                 "strokes (the pen lifts only for dots and marks)")
        for i, form in enumerate(forms):
            if not form["strokes"] or any(not 1 <= len(s) <= 24 for s in form["strokes"]):
                raise ValueError(f"strokes.json: {name} form {i}: each stroke has 1 to 24 points")
            if ("min_cover" in form) != ("why" in form):
                raise ValueError(f"strokes.json: {name} form {i}: a lower cover floor (min_cover) comes with its "
                                 "reason (why), and only with one")
            if not 1 <= form.get("zoom", 1) <= 3:
                raise ValueError(f"strokes.json: {name} form {i}: zoom {form['zoom']} is not from 1 to 3")


validate(STROKES, ONE_MOVEMENT)

# Sorting orders inside a form's group.
ORDER = {"colored": 1, "outline": 2, "guide": 3, "ink": 4, "line": 5, "jewel": 6, "dot": 7, "indicator": 8,
         "arrow": 9, "pictures": 10}
CHECK_MIN = 0.45          # smallest checkpoint collider side, world units
INK_PX = 64               # the ink disc sprite: 1 world unit across
PICTURE_W, PICTURE_H = 2.0, 2.4
CELL = 480                # a contact sheet's cell, pixels
SIZE_SHARE = 0.9          # a joined form's body beside the isolated one's (see size_fault)
FIT_W, FIT_H = 16.8, 8.6  # the room of the carousel's centre form, in its own units
# The side slots: their distance from the centre and their forms' scale. A side form and the
# pictures on its right stay inside the narrowest screen that keeps the camera's size (16:9, half
# a width of 8.9 units at orthographic size 5; 4:3 zooms out), EDGE clear of its side.
SIDE_X, SIDE_SCALE = 6.6, 0.4
HALF_W_16X9, EDGE = 5 * 16 / 9, 0.1


def folder(name):
    """A letter's content folder: its name with the first character upper-cased, ba as "Baa"."""
    return "Baa" if name == "ba" else name[0].upper() + name[1:]


def codes(name):
    """The presentation forms traced: 0 isolated, 1 initial (the isolated shape for the letters that
    never join the next), 2 final."""
    found = [int(f["code"], 16) for f in STROKES[name]]
    iso = found[0]
    if found != [iso, iso if name in NON_JOINING else iso + 2, iso + 1]:
        raise ValueError(f"strokes.json: {name}: code points {found} are not its isolated, initial and final forms")
    return found


def zoom(name, i):
    """How much larger than the font's size a form is drawn (see glyphs.Form)."""
    return STROKES[name][i].get("zoom", 1.0)


def glyph(name, i):
    return glyphs.Form(codes(name)[i], zoom(name, i))


def form_checkpoints(name, i):
    """The glyph of a letter's form and its checkpoints (see glyphs.checkpoints)."""
    form, entry = glyph(name, i), STROKES[name][i]
    return form, glyphs.checkpoints(form, entry["strokes"], f"{name} form {i}",
                                    entry.get("min_cover", glyphs.MIN_COVER))


def colour(name):
    return [round(c / 255, 4) for c in art.rgba(BY_NAME[name]["island_colour"])[:3]] + [1]


def island(name):
    return BY_NAME[name]["island"] + 1


# ---- pictures ----

def _shared_sprites(out):
    def disc(px, fill, ring=None, ring_px=0):
        def draw():
            Image, ImageDraw, _, _ = art._pil()
            img = Image.new("RGBA", (px, px), (0, 0, 0, 0))
            d = ImageDraw.Draw(img)
            d.ellipse((1, 1, px - 2, px - 2), fill=fill, outline=ring, width=ring_px)
            d.ellipse((px // 4, px // 6, px // 2, px // 3 + 2), fill=(255, 255, 255, 110))
            return img
        return draw

    s = {}
    s["ink"] = art.picture(out, f"{SPRITES}/Ink", "drawn", {"v": 1}, disc(INK_PX, (255, 255, 255, 255)),
                           ppu=INK_PX)
    s["dot"] = art.picture(out, f"{SPRITES}/Dot", "drawn", {"v": 1},
                           disc(48, (255, 255, 255, 255), (60, 60, 80, 255), 4), ppu=160)
    s["dot_active"] = art.picture(out, f"{SPRITES}/DotActive", "drawn", {"v": 1},
                                  disc(64, (255, 236, 120, 255), (230, 120, 20, 255), 6), ppu=160)
    s["indicator"] = art.picture(out, f"{SPRITES}/Indicator", "drawn", {"v": 1},
                                 disc(96, (255, 255, 255, 60), (255, 200, 40, 255), 10), ppu=110)
    s["arrow"] = art.picture(out, f"{SPRITES}/Arrow", "Noto Color Emoji", {"e": "1F446"},
                             lambda: art.emoji([0x1F446], 128), ppu=150, pivot=[0.5, 0.95])
    s["jewel"] = art.picture(out, f"{SPRITES}/Jewel", "Noto Color Emoji", {"e": "1F48E"},
                             lambda: art.emoji([0x1F48E], 96), ppu=220)
    return s


def animal_card(name):
    """The animal's card: its picture over its name, on a rounded white card."""
    Image = art._pil()[0]
    r = TABLE[name]
    card = art.rounded((220, 264), (255, 255, 255, 255), 28)
    pic = pictures.draw(r, 150)
    card.alpha_composite(pic, ((card.size[0] - pic.size[0]) // 2, 22))
    text = art.shaped_text(r["animal"], 44, (40, 50, 80, 255))
    if text.size[0] > 200:
        text = text.resize((200, round(text.size[1] * 200 / text.size[0])), Image.LANCZOS)
    card.alpha_composite(text, ((card.size[0] - text.size[0]) // 2, 250 - text.size[1]))
    return card


def _cards(out, name):
    """The card (for the demonstration) and its three vertical strips (the picture parts)."""
    path = f"{SPRITES}/Animals/{folder(name)}"
    source = ("drawn" if "picture" in TABLE[name] else "Noto Color Emoji") + ", Amiri"
    card = art.picture(out, path, source, dict({"card": TABLE[name], "v": 1}, **pictures.inputs(TABLE[name])),
                       lambda: animal_card(name), ppu=110)
    w, h = out.facts(path + ".png")["size"]
    strips = []
    for i in range(3):
        x0, x1 = round(w * i / 3), round(w * (i + 1) / 3)
        p = f"{path}_strip{i}"
        out.json(p + ".sprite.json", {"image": os.path.basename(path) + ".png", "rect": [x0, 0, x1 - x0, h],
                                      "ppu": 110, "placeholder": True, "source": "Noto Color Emoji, Amiri"})
        strips.append((asset(p), (x0 + x1) / 2 / 110 - w / 2 / 110))
    return card, strips


def _form_pictures(out, name, i):
    """The form's mask (its facts hold the checkpoints), outline, fill and guide pictures."""
    base = f"{SPRITES}/{folder(name)}/{folder(name)}{i}"
    code, z = codes(name)[i], zoom(name, i)
    entry = STROKES[name][i]
    inputs = {"code": code, "strokes": entry["strokes"], "zoom": z, "min_cover": entry.get("min_cover"),
              "glyphs": glyphs.SETTINGS}
    ink = art.rgba(BY_NAME[name]["island_colour"])

    def tinted(rgb, alpha):
        pic = art._pil()[0].new("RGBA", alpha.size, rgb + (0,))
        pic.putalpha(alpha)
        return pic

    def mask():
        form, (strokes, width, cover) = form_checkpoints(name, i)
        return art.png(tinted((255, 255, 255), form.img)), {"size": [form.w, form.h], "strokes": strokes,
                                                            "width": width, "cover": cover}
    facts = out.made(base + "_mask.png", __file__, inputs, mask)

    def sprite(kind):
        out.sprite(f"{base}_{kind}", f"{os.path.basename(base)}_{kind}.png", facts, "Amiri", ppu=glyphs.PPU,
                   pivot=[0.5, 0.5])
    sprite("mask")

    def outline():
        ImageFilter = art._pil()[2]
        from PIL import ImageChops
        img = glyph(name, i).img
        # A 6 px contour, just outside the ink so the revealed ink keeps its full shape.
        ring = ImageChops.subtract(img.filter(ImageFilter.MaxFilter(13)), img)
        return art.png(tinted((34, 40, 70), ring)), {"size": list(img.size)}
    out.made(base + "_outline.png", __file__, {"code": code, "zoom": z, "glyphs": glyphs.SETTINGS}, outline)
    sprite("outline")

    def fill():
        img = glyph(name, i).img
        return art.png(tinted(ink[:3], img)), {"size": list(img.size)}
    out.made(base + "_fill.png", __file__, {"code": code, "zoom": z, "ink": ink, "glyphs": glyphs.SETTINGS}, fill)
    sprite("fill")

    def guide():
        return art.png(_guide(facts)), {"size": facts["size"]}
    out.made(base + "_guide.png", __file__, dict(inputs, checkpoints=facts.get("strokes")), guide)
    sprite("guide")
    return base, facts


def _guide(facts):
    """Dashed centre lines, and per stroke a numbered start marker with an arrow the way it goes."""
    Image, ImageDraw, _, ImageFont = art._pil()
    w, h = facts["size"]
    pic = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(pic)
    to_px = lambda p: (w / 2 + p[0] * glyphs.PPU, h / 2 - p[1] * glyphs.PPU)
    strokes = facts["strokes"]
    for s in strokes:
        pts = [to_px(p) for p in s]
        for k, (a, b) in enumerate(zip(pts, pts[1:])):
            if k % 2 == 0:
                d.line([a, b], fill=(255, 255, 255, 230), width=8)
    font = ImageFont.truetype(art.AMIRI, 44)
    for n, s in enumerate(strokes):
        pts = [to_px(p) for p in s]
        x, y = pts[0]
        if len(pts) > 1:
            # The arrow: a head a little way along the stroke, pointing where it goes.
            j = min(len(pts) - 1, 2)
            ax, ay = pts[j]
            bx, by = pts[j - 1]
            ln = math.hypot(ax - bx, ay - by) or 1
            ux, uy = (ax - bx) / ln, (ay - by) / ln
            tip = (ax + ux * 10, ay + uy * 10)
            d.polygon([tip, (ax - ux * 18 - uy * 14, ay - uy * 18 + ux * 14),
                       (ax - ux * 18 + uy * 14, ay - uy * 18 - ux * 14)], fill=(60, 190, 80, 255),
                      outline=(255, 255, 255, 255))
        d.ellipse((x - 26, y - 26, x + 26, y + 26), fill=(60, 190, 80, 255), outline=(255, 255, 255, 255), width=4)
        d.text((x, y + 2), str(n + 1), font=font, fill=(255, 255, 255, 255), anchor="mm")
    return pic


def preview(path, names=None):
    """A contact sheet of the forms (all, or those of `names`): each glyph with the path the finger
    traces (its checkpoints, with arrows the way it goes), stroke by stroke in its own colour and
    numbered from 1 at its start; the authored points faint beneath, marked turns ringed in black.
    Faults are written in red under the form, the cover (and zoom) in grey."""
    Image, ImageDraw, _, ImageFont = art._pil()
    colours = [(220, 40, 40), (30, 110, 230), (20, 160, 60), (200, 120, 0), (150, 50, 200), (0, 160, 170)]
    cell, cols = CELL, 6
    forms = [(n, i) for n in STROKES if not names or n in names for i in range(3)]
    sheet = Image.new("RGB", (cell * cols, cell * math.ceil(len(forms) / cols)), (255, 255, 255))
    small = ImageFont.truetype(art.AMIRI, 16)
    big = ImageFont.truetype(art.AMIRI, 28)
    for c, (name, i) in enumerate(forms):
        form = glyph(name, i)
        try:
            strokes, _, cover = form_checkpoints(name, i)[1]
            fault = f"cover {cover:.0%}" + (f", zoom {zoom(name, i):g}" if zoom(name, i) != 1 else "")
        except ValueError as e:
            strokes, fault = [], str(e).split(": ", 1)[1]
        x0, y0 = c % cols * cell, c // cols * cell
        scale = min((cell - 40) / form.w, (cell - 70) / form.h)
        ox, oy = x0 + (cell - form.w * scale) / 2, y0 + 34 + (cell - 70 - form.h * scale) / 2
        g = form.img.resize((max(1, round(form.w * scale)), max(1, round(form.h * scale))))
        sheet.paste((210, 210, 210), (round(ox), round(oy)), g)
        d = ImageDraw.Draw(sheet)
        d.rectangle((x0, y0, x0 + cell - 1, y0 + cell - 1), outline=(235, 235, 235))
        d.text((x0 + 6, y0 + 4), f"{name} {i}", font=big, fill=(0, 0, 0))
        for n, line in enumerate([fault[k:k + 56] for k in range(0, min(len(fault), 112), 56)]):
            d.text((x0 + 6, y0 + cell - 42 + n * 18), line, font=small,
                   fill=(200, 0, 0) if strokes == [] else (90, 90, 90))
        at = lambda x, y: (ox + x * scale, oy + y * scale)
        for k, s in enumerate(STROKES[name][i]["strokes"]):
            col = tuple(v + (255 - v) * 2 // 3 for v in colours[k % len(colours)])
            pts = [at(*form.px(*p[:2])) for p in s]
            if len(pts) > 1:
                d.line(pts, fill=col, width=1)
            for p, (x, y) in zip(s, pts):
                if "turn" in p[2:]:
                    d.ellipse((x - 7, y - 7, x + 7, y + 7), outline=(0, 0, 0), width=2)
        for k, s in enumerate(strokes):
            col = colours[k % len(colours)]
            pts = [at(x * glyphs.PPU + form.w / 2, form.h / 2 - y * glyphs.PPU) for x, y, _ in s]
            if len(pts) > 1:
                d.line(pts, fill=col, width=3)
            for x, y in pts:
                d.ellipse((x - 2, y - 2, x + 2, y + 2), fill=col)
            # Arrowheads every few checkpoints and at the end: the way the finger goes.
            for n in list(range(3, len(pts), 6)) + ([len(pts) - 1] if len(pts) > 1 else []):
                (ax, ay), (bx, by) = pts[n - 1], pts[n]
                ln = math.hypot(bx - ax, by - ay) or 1
                ux, uy = (bx - ax) / ln, (by - ay) / ln
                d.polygon([(bx + ux * 7, by + uy * 7), (bx - ux * 6 - uy * 6, by - uy * 6 + ux * 6),
                           (bx - ux * 6 + uy * 6, by - uy * 6 - ux * 6)], fill=col)
            x, y = pts[0]
            d.ellipse((x - 13, y - 13, x + 13, y + 13), fill=(255, 255, 255), outline=col, width=3)
            d.text((x, y + 1), str(k + 1), font=small, fill=col, anchor="mm")
    sheet.save(path)
    return sheet


def size_fault(name, i):
    """Why a form is too small beside its isolated form or too large for the carousel, or None.
    A joined form's body reaches at least SIZE_SHARE of the isolated body's height, or of its
    diagonal where matching the height would make a wide form wider still; the form and its
    pictures fit the centre slot at every aspect (in the form's own units the slot gives FIT_W by
    FIT_H; at 4:3 the camera is larger and the form larger by the same share)."""
    form = glyph(name, i)
    w, h = form.w / glyphs.PPU, form.h / glyphs.PPU
    if w / 2 + 0.3 + PICTURE_W > FIT_W / 2 or max(h, PICTURE_H) > FIT_H:
        return (f"{name} form {i}: {w:.1f} x {h:.1f} world units with its pictures does not fit the carousel's "
                f"centre ({FIT_W} x {FIT_H})")
    reach = SIDE_X + SIDE_SCALE * (w / 2 + 0.3 + PICTURE_W)
    if reach > HALF_W_16X9 - EDGE:
        return (f"{name} form {i}: in the right side slot its pictures reach x {reach:.2f}, past the 16:9 "
                f"screen's edge ({HALF_W_16X9:.2f}); move the side slots in or shrink the side scale")
    if i == 0 or codes(name)[i] == codes(name)[0]:
        return None
    bw, bh = glyphs.body(form)
    iw, ih = glyphs.body(glyph(name, 0))
    share = max(bh / ih, math.hypot(bw, bh) / math.hypot(iw, ih))
    if share < SIZE_SHARE:
        return (f"{name} form {i}: its body is {share:.0%} of the isolated form's (at least {SIZE_SHARE:.0%}); "
                f"draw it larger with the table's zoom")
    return None


def _check_one(form):
    name, i = form
    try:
        form_checkpoints(name, i)
    except ValueError as e:
        return str(e)
    return size_fault(name, i)


def check(names=None):
    """The checks alone: every form of the table (or of `names`) against its glyph. Returns the
    faults."""
    forms = [(n, i) for n in STROKES if not names or n in names for i in range(3)]
    return [f for f in map(_check_one, forms) if f]


# ---- prefabs ----

def _form(out, name, i, shared, sfx, strips):
    base, facts = _form_pictures(out, name, i)
    strokes, width = facts.get("strokes", []), facts.get("width", 0.3)
    w, h = facts.get("size", [100, 100])
    ink = colour(name)
    faint = [1, 1, 1, 0.25]
    light = [round(c + (1 - c) * 0.45, 4) for c in ink[:3]] + [1]  # the line: a highlight along the ink
    sc = Scene()
    root_name = f"TracingLetter{folder(name)}{i}"
    root = sc.obj(root_name)
    src = sc.add(root, comp("AudioSource", play_on_awake=False))
    sc.add(root, comp("SortingGroup"))
    sc.add(root, comp("TracingSymbolController", coloredPartsColor=ink,
                      listOnSuccessPrefs=[asset(f"{PREFABS}/SuccessStars"), asset(f"{PREFABS}/SuccessConfetti")],
                      sfxAudioSource=ref(src), sfxParticle=sfx["success"], symbolVo=asset(f"Audio/Letters/{name}"),
                      jewelSfx=sfx["jewel"]), index=0)
    sc.obj("Mask", root, components=[comp("SpriteMask", sprite=asset(base + "_mask")), comp("MaskModel")])
    sc.obj("Outline", root, components=[comp("SpriteRenderer", sprite=asset(base + "_outline"),
                                             sorting_order=ORDER["outline"]), comp("OutlineModel")])
    sc.obj("Colored", root, components=[comp("SpriteRenderer", sprite=asset(base + "_fill"), color=faint,
                                             sorting_order=ORDER["colored"]), comp("ColoredModel")])
    sc.obj("Guide", root, components=[comp("SpriteRenderer", sprite=asset(base + "_guide"),
                                           sorting_order=ORDER["guide"]), comp("GuideModel")])
    collider = max(1.2 * width, CHECK_MIN)
    for k, s in enumerate(strokes):
        st = sc.obj(f"Stroke{k}", root)
        line = sc.add(st, comp("LineRenderer", use_world_space=False, start_width=0, end_width=0,
                               start_color=light, end_color=light,
                               sorting_order=ORDER["line"]))
        paths = []
        for n, (x, y, d) in enumerate(s):
            cp = sc.obj(f"Checkpoint{n}", st, p=[x, y, 0], s=[d, d, 1], components=[
                comp("TracingDrawCheckerController"),
                comp("SpriteRenderer", sprite=shared["ink"], color=ink, sorting_order=ORDER["ink"]),
                comp("BoxCollider", size=[round(collider / d, 4)] * 2)])
            paths.append(ref(cp))
        picks = sorted(set(list(range(0, len(s), 3)) + [len(s) - 1]))
        dots = [ref(sc.obj(f"Dot{j}", st, p=[s[n][0], s[n][1], 0], components=[
            comp("SpriteRenderer", sprite=shared["dot"], sorting_order=ORDER["dot"])])) for j, n in enumerate(picks)]
        arrow = sc.obj("Arrow", st, p=[s[0][0], s[0][1], 0])
        guide = sc.add(arrow, comp("TracingArrowGuideController", listindecatorStepsSfx=sfx["steps"]))
        sc.obj("Sprite", arrow, components=[comp("SpriteRenderer", sprite=shared["arrow"],
                                                 sorting_order=ORDER["arrow"])])
        ind = sc.obj("Indicator", st, p=[s[0][0], s[0][1], 0], s=[0, 0, 1], components=[comp("TracingEffectIndecatorController")])
        sc.obj("Sprite", ind, components=[comp("SpriteRenderer", sprite=shared["indicator"],
                                               sorting_order=ORDER["indicator"])])
        fields = dict(listPaths=paths, listDots=dots, cornerDotColor=[1, 0.55, 0.15, 1], defaultDotColor=[1, 1, 1, 1],
                      activeDot=shared["dot_active"], defaultDot=shared["dot"], drawingLine=ref(line),
                      lineWidth=round(0.18 * width, 3), tracingArrowGuideController=ref(guide), symbolColor=ink)
        if k == 0:
            fields["jewel"] = ref(sc.obj("Jewel", st, p=[s[-1][0], s[-1][1] + 0.15, 0], components=[
                comp("SpriteRenderer", sprite=shared["jewel"], sorting_order=ORDER["jewel"])]))
        sc.add(st, comp("TracingSymbolPartController", **fields), index=0)
    pics = sc.obj("Pictures", root, p=[round(w / 2 / glyphs.PPU + PICTURE_W / 2 + 0.3, 3), 0, 0])
    parts = [ref(sc.obj(f"Part{n}", pics, p=[round(x, 3), 0, 0], components=[
        comp("SpriteRenderer", sprite=spr, sorting_order=ORDER["pictures"])])) for n, (spr, x) in enumerate(strips)]
    sc.add(pics, comp("TexturesModel"))
    sc.add(pics, comp("PopupElementsController", textureRevealSfx=sfx["reveal"], listParts=parts))
    out.json(f"{PREFABS}/Letters/{folder(name)}/{root_name}.prefab.json", sc)
    return base, facts


def _burst(out, path, count, speed, size, colour_, lifetime):
    sc = Scene()
    sc.obj(os.path.basename(path), components=[comp(
        "ParticleSystem", looping=False, duration=0.2, start_lifetime=lifetime, start_speed=speed, start_size=size,
        start_color=colour_, rate_over_time=0, bursts=[{"time": 0, "count": count}], shape="Circle", radius=0.1,
        gravity_modifier=0.3, sorting_order=80)])
    out.json(path + ".prefab.json", sc)


ANIMAL_IDLE = "Animations/Tracing/AnimalIdle"


def _animal_idle(out):
    """The animals' gentle idle bob: the card rises 0.12 and settles, over and over."""
    out.json(ANIMAL_IDLE + ".anim.json", anim_clip(1.8, [{"path": "Card", "property": "position.y",
                                                          "pairs": [(0, 0.0), (0.9, 0.12), (1.8, 0.0)]}]))
    out.json(ANIMAL_IDLE + ".animator.json", {"parameters": [], "states": [
        {"name": "Idle", "clip": ANIMAL_IDLE, "loop": True}], "default": "Idle", "transitions": []})


def _animal(out, name, card):
    sc = Scene()
    root = sc.obj(f"{folder(name)}IdleAnimation")
    sc.add(root, comp("Animator", controller=asset(ANIMAL_IDLE)))
    sc.add(root, comp("PlayAnimalSoundController",
                      animalSound=speech.line(out, f"{AUDIO}/Animals/{name}", TABLE[name]["animal"], pace="word")))
    sc.add(root, comp("AudioSource", play_on_awake=False))
    sc.obj("Card", root, components=[comp("SpriteRenderer", sprite=card, sorting_order=70)])
    out.json(f"{PREFABS}/Island{island(name)}/{folder(name)}IdleAnimation.prefab.json", sc)


def _scene(out, sfx):
    sc = Scene()
    camera(sc, bg=(0.62, 0.85, 0.98, 1))
    # Sized at scale 1 for the screens from 16:9 to 21:9 (23.4 x 10 units at orthographic size 5);
    # 4:3 zooms out to size 8 and enlarges the background by 1.5 (21.4 x 16 units), so its picture is
    # 26 x 11.5 units. The grounds run past both sides at 21:9 and down past the bottom at 4:3; their
    # tops stay where the forms stand on them.
    bg = art.picture(out, f"{SPRITES}/Background", "drawn", {"v": 2},
                     lambda: art.gradient((260, 115), (150, 215, 250, 255), (235, 248, 255, 255)), ppu=10)
    ground = art.picture(out, f"{SPRITES}/Ground", "drawn", {"v": 2},
                         lambda: art.rounded((520, 120), (120, 196, 90, 255), 40), ppu=20)
    sc.obj("Background", p=[0, 0, 5], components=[comp("SpriteRenderer", sprite=bg, sorting_order=-20)])
    g = sc.obj("Ground", p=[0, -5.7, 0], components=[comp("SpriteRenderer", sprite=ground, sorting_order=-10)])
    og = sc.obj("OverlayGround", p=[0, -6.1, 0], s=[1.05, 0.87, 1],
                components=[comp("SpriteRenderer", sprite=ground, color=[0.85, 0.95, 0.85, 1], sorting_order=-9)])
    main = sc.obj("SymbolMainController")
    end = sc.add(main, comp("AudioSource", play_on_awake=False))
    swipe = sc.add(main, comp("AudioSource", play_on_awake=False))
    vo = sc.add(main, comp("AudioSource", play_on_awake=False))
    # The side slots stand clear of the widest centre form and its pictures, inside the screen.
    slots = [sc.obj("Slot0", main, p=[0, -0.3, 0]), sc.obj("Slot1", main, p=[-SIDE_X, -0.6, 0]),
             sc.obj("Slot2", main, p=[SIDE_X, -0.6, 0])]
    demo = sc.obj("Demonstration", main)
    sym = sc.obj("SymbolContainer", demo, p=[0, -0.3, 0])
    ani = sc.obj("AnimalContainer", demo, p=[0, -0.3, 0])
    sc.add(demo, comp("TracingPlayAutomaticSymbolController", symbolContainer=ref(sym), animalContainer=ref(ani)))
    sc.add(main, comp("SymbolMainController", symbolsContainer1=[ref(s) for s in slots], symbolScaleMax=1,
                      symbolScaleMin=SIDE_SCALE, listBgs=[ref(sc.objects[1])], ground=ref(g), overlayGround=ref(og),
                      endScreenMusicSfx=sfx["end"], swipeLettersSfx=sfx["swipe"],
                      tutorialVO=speech.line(out, f"{AUDIO}/TutorialVO", TUTORIAL_VO),
                      endScreenAudioSource=ref(end), swipeLettersSfxAudioSource=ref(swipe), tutorialVOSource=ref(vo)),
           index=0)
    sc.obj("TracingGame", components=[comp("TracingGameController")])
    out.json("scenes/Tracing.json", sc)


def build(out):
    shared = _shared_sprites(out)
    c = sounds.clip
    sfx = {"steps": [c(out, f"{AUDIO}/Step{k}", [523 * 2 ** (k * 2 / 12)], 0.09) for k in range(4)],
           "jewel": c(out, f"{AUDIO}/Jewel", [1319, 1568, 2093], 0.07),
           "reveal": c(out, f"{AUDIO}/Reveal", [659, 784, 988], 0.1),
           "success": c(out, f"{AUDIO}/Success", [523, 659, 784, 1047], 0.12),
           "swipe": c(out, f"{AUDIO}/Swipe", [392, 523], 0.06),
           "end": c(out, f"{AUDIO}/EndMusic", [523, 587, 659, 784, 880, 1047], 0.16)}
    _burst(out, f"{PREFABS}/StarExplosion", 10, 2.2, 0.16, [1, 0.85, 0.2, 1], 0.6)
    _burst(out, f"{PREFABS}/SuccessStars", 30, 4.0, 0.22, [1, 0.9, 0.3, 1], 1.2)
    _burst(out, f"{PREFABS}/SuccessConfetti", 40, 3.2, 0.18, [0.95, 0.35, 0.55, 1], 1.6)
    pen = Scene()
    pen.obj("pen", components=[comp("TracingPenController", starExplosionTracingPref=asset(f"{PREFABS}/StarExplosion"))])
    out.json(f"{PREFABS}/pen.prefab.json", pen)
    strips_of, pictures_of = {}, {}
    _animal_idle(out)
    for r in LETTERS:
        name = r["name"]
        card, strips = _cards(out, name)
        strips_of[name] = strips
        _animal(out, name, card)
        for i in range(3):
            made = _form(out, name, i, shared, sfx, strips)
            if i == 0:
                pictures_of[name] = made
    _scene(out, sfx)
    _dot_scene(out, shared, sfx, strips_of, pictures_of)


# ---- the dot-collecting tracing ----

DOT_LETTERS = ("ba", "geem", "dal", "raa", "seen")
DOT_FORM_AT = [0, -0.38, 0]


def _stroke_picture(out, name, k, strokes):
    """Stroke k of a letter's isolated form: the glyph's ink under that stroke's checkpoint discs."""
    base = f"{SPRITES}/Dots/{folder(name)}_stroke{k}"
    code = codes(name)[0]

    def make():
        Image, ImageDraw, _, _ = art._pil()
        from PIL import ImageChops
        img = glyph(name, 0).img
        w, h = img.size
        discs = Image.new("L", img.size, 0)
        d = ImageDraw.Draw(discs)
        for x, y, size in strokes[k]:
            cx, cy, r = w / 2 + x * glyphs.PPU, h / 2 - y * glyphs.PPU, size * glyphs.PPU / 2
            d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=255)
        pic = Image.new("RGBA", img.size, (255, 255, 255, 0))
        pic.putalpha(ImageChops.multiply(img, discs))
        return art.png(pic), {"size": [w, h]}
    facts = out.made(base + ".png", __file__, {"code": code, "stroke": strokes[k], "glyphs": glyphs.SETTINGS}, make)
    out.sprite(base, os.path.basename(base) + ".png", facts, "Amiri", ppu=glyphs.PPU)
    return asset(base)


def _dot_templates(out, shared):
    dd = Scene()
    root = dd.obj("DrawingDot", components=[comp("SpriteRenderer", sprite=shared["dot"], sorting_order=20)])
    dd.obj("Particles", root, components=[comp("ParticleSystem", looping=True, start_lifetime=0.4, start_speed=0.6,
                                                start_size=0.12, rate_over_time=20, shape="Circle", radius=0.1)])
    out.json(f"{PREFABS}/Dots/DrawingDot.prefab.json", dd)
    ln = Scene()
    ln.obj("Line", components=[comp("LineRenderer", use_world_space=True, start_width=0.25, end_width=0.25,
                                    sorting_order=12),
                               comp("DrawingController", startWidth=0.25, endWidth=0.25, simplifyLine=True)])
    out.json(f"{PREFABS}/Dots/Line.prefab.json", ln)


def _dot_form(sc, parent, out, name, k, shared, sfx, strips, pictures):
    base, facts = pictures
    strokes = facts.get("strokes", [])
    ink = colour(name)
    form = sc.obj(f"Form{k}", parent, p=DOT_FORM_AT if k == 0 else [12, -0.38, 0], s=None if k == 0 else [0.5, 0.5, 1],
                  active=k == 0)
    src = sc.add(form, comp("AudioSource", play_on_awake=False, clip=asset(f"Audio/Letters/{name}")))
    inner = sc.obj("Inner", form)
    sc.obj("Outline", inner, components=[comp("SpriteRenderer", sprite=asset(base + "_outline"), sorting_order=2),
                                         comp("OutlineModel")])
    sc.obj("Guide", inner, components=[comp("SpriteRenderer", sprite=asset(base + "_mask"), color=ink[:3] + [0.2],
                                            sorting_order=1), comp("GuideModel")])
    for s_i, s in enumerate(strokes):
        st = sc.obj(f"Stroke{s_i}", inner, components=[comp("TracingPartController")])
        picture = _stroke_picture(out, name, s_i, strokes)
        sc.obj("Mask", st, components=[comp("SpriteMask", sprite=picture), comp("MaskModel")])
        sc.obj("Colored", st, components=[comp("SpriteRenderer", sprite=picture, color=ink, sorting_order=3),
                                          comp("ColoredModel")])
        ind = sc.obj("Indicator", st, p=[s[0][0], s[0][1], 0], s=[0, 0, 1],
                     components=[comp("TweenPath", waypoints=[[x, y, 0] for x, y, _ in s])])
        sc.obj("Sprite", ind, components=[comp("SpriteRenderer", sprite=shared["indicator"], sorting_order=15)])
        for j, n in enumerate(range(0, len(s), 2)):
            x, y, _ = s[n]
            dot = sc.obj(f"Dot{j}", st, p=[x, y, 0])
            stars = [ref(sc.obj(f"Star{m}", dot, p=[0.12 * (m * 2 - 1), 0.12, 0], components=[
                comp("SpriteRenderer", sprite=shared["jewel"], sorting_order=16)])) for m in range(2)]
            sc.add(dot, comp("SpriteRenderer", sprite=shared["dot"], sorting_order=14))
            sc.add(dot, comp("BoxCollider", is_trigger=True, size=[0.3, 0.3]))
            sc.add(dot, comp("DotsModel"))
            sc.add(dot, comp("TexturePartController", listTextures=stars, partIndex=j))
    w = facts.get("size", [100, 100])[0]
    animal = sc.obj("Animal", form, p=[round(w / 2 / glyphs.PPU + PICTURE_W / 2 + 0.3, 3), 0, 0])
    parts = [ref(sc.obj(f"Part{n}", animal, p=[round(x, 3), 0, 0], components=[
        comp("SpriteRenderer", sprite=spr, sorting_order=18)])) for n, (spr, x) in enumerate(strips)]
    # The pieces pop in on completion. `fullAnimal` is left empty: the form sets it to scale 0 when it
    # starts and nothing shows it again, so the pieces' parent must not be it.
    sc.add(animal, comp("AnimalPartsController", listParts=parts))
    pen = sc.obj("Pen", form, p=[0, 20, 0])
    sc.add(pen, comp("RigidBody", body_type="Kinematic"))
    sc.add(pen, comp("BoxCollider", is_trigger=True, size=[0.25, 0.25]))
    sc.add(pen, comp("DrawingToolController", listindecatorStepsSfx=sfx["steps"][1:]))
    sc.obj("Particles", pen, components=[comp("ParticleSystem", looping=True, start_lifetime=0.5, start_speed=0.8,
                                              start_size=0.12, rate_over_time=25, shape="Circle", radius=0.1,
                                              start_color=ink, play_on_awake=False)])
    return sc.add(form, comp("SymbolController", drawingDotPref=asset(f"{PREFABS}/Dots/DrawingDot"),
                      listOnSuccessPrefs=[asset(f"{PREFABS}/SuccessStars"), asset(f"{PREFABS}/SuccessConfetti")],
                      drawingColor=ink, line=asset(f"{PREFABS}/Dots/Line"), inner=ref(inner),
                      sfxParticle=sfx["success"]), index=0)


def _dot_scene(out, shared, sfx, strips_of, pictures_of):
    _dot_templates(out, shared)
    sc = Scene()
    camera(sc, bg=(0.62, 0.85, 0.98, 1))
    letters = sc.obj("Letters")
    forms = []
    for k, name in enumerate(DOT_LETTERS):
        forms.append(_dot_form(sc, letters, out, name, k, shared, sfx, strips_of[name], pictures_of[name]))
    sc.add(letters, comp("LettersCounter", symbolController=[ref(f) for f in forms]))
    out.json("scenes/DotTracing.json", sc)


def main(argv=None):
    ap = argparse.ArgumentParser(description="Checks the tracing strokes against the glyphs, or draws them for review.")
    ap.add_argument("--check", action="store_true", help="run the checks only (exit code 1 on any fault)")
    ap.add_argument("--preview", metavar="PNG", help="write a contact sheet of the forms with numbered checkpoints")
    ap.add_argument("--letters", help="comma-separated letter names for the contact sheet (default: all)")
    a = ap.parse_args(argv)
    if not a.check and not a.preview:
        ap.error("say --check or --preview PNG (tools/make_content.py writes the content)")
    if a.preview:
        preview(a.preview, a.letters.split(",") if a.letters else None)
    if a.check:
        faults = check()
        for f in faults:
            print(f, file=sys.stderr)
        return 1 if faults else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
