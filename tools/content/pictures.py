"""The pictures of the words a child hears: the flash-card words (data/words.json) and the tracing
screen's demonstration animals (data/tracing.json). An entry names its picture either as a Noto
Color Emoji sequence ("emoji": ["U+1F407"]) or, where no emoji shows the thing, as one of the
drawings below ("picture": "dates").

A child names what the picture shows, so two letters must never show the same thing: the tables
are checked for pictures used by more than one letter, counting the emoji that the font draws as
the same animal or object (LOOKALIKE) as one picture. The Tracing screen shows a letter's animal
after its cards, so a tracing picture must show an animal and must not be one of the same letter's
cards.

Run alone, it checks the tables or draws a sheet of every word's picture for a person to review:

    /usr/bin/python3 tools/content/pictures.py --check
    /usr/bin/python3 tools/content/pictures.py --sheet SHEET.png
"""
import argparse
import hashlib
import json
import math
import os
import sys
import unicodedata

if __name__ == "__main__" and not __package__:
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    __package__ = "content"
    import content  # noqa: F401

from . import art
from .letters import DATA, NAMES

# A picture drawn here keys its file on this module's source as well as on art.py's.
with open(__file__, "rb") as _f:
    DRAWING = hashlib.sha256(_f.read()).hexdigest()[:16]

# Emoji the font draws as the same thing (a child would give both one name): each group counts as
# one picture.
LOOKALIKE = [
    {"1F412", "1F435"},                      # monkey, monkey face
    {"1F426", "1F426 200D 2B1B"},            # bird, black bird: one drawing in two colours
    {"1F408", "1F431", "1F408 200D 2B1B"},   # cat, cat face, black cat
    {"1F415", "1F436", "1F429"},             # dog, dog face, poodle
    {"1F43B", "1F9F8"},                      # bear face, teddy bear
    {"1F42D", "1F401", "1F400"},             # mouse face, mouse, rat
    {"1F437", "1F416"},                      # pig face, pig
    {"1F42E", "1F404"},                      # cow face, cow
    {"1F434", "1F40E"},                      # horse face, horse
    {"1F32B", "2601", "1F325", "1F326"},     # fog, cloud, sun behind clouds
    {"2709", "1F48C", "1F4E7", "1F4E9", "1F4E8"},  # envelopes
    {"1F315", "1F311", "1F31D"},             # full moon, new moon, full moon face
    {"1F986", "1FABF"},                      # duck, goose: one white-and-brown water bird to a child
]


# What the Tracing screen may show as a letter's animal: the emoji of animals (a sequence counts by
# its first code point, so the black bird and the polar bear are animals) and the drawings of one.
# Left out: the dragon, the unicorn and the microbe, and the shell, which no child calls an animal.
ANIMAL_EMOJI = (set(range(0x1F400, 0x1F43D)) - {0x1F409, 0x1F41A, 0x1F432}) | {0x1F43F, 0x1F54A, 0x1F577} | \
    set(range(0x1F980, 0x1F9AF)) - {0x1F984, 0x1F9A0} | set(range(0x1FAB0, 0x1FAB4)) | {0x1FABC, 0x1FABF, 0x1FACE, 0x1FACF}
ANIMAL_DRAWINGS = {"hoopoe", "chimpanzee"}


def _key(codes):
    """An emoji sequence as its code points without variation selectors, e.g. "1F426 200D 2B1B"."""
    return " ".join(c[2:].upper() for c in codes if c.upper() != "U+FE0F")


def picture_key(entry):
    """What the picture shows, for the sharing check: a drawing's name, or the emoji's group."""
    if "picture" in entry:
        return "drawn " + entry["picture"]
    k = _key(entry["emoji"])
    for group in LOOKALIKE:
        if k in group:
            return "emoji " + min(group)
    return "emoji " + k


def inputs(entry):
    """What a picture of the entry is made from besides the entry itself: a drawing's code."""
    return {"pictures": DRAWING} if "picture" in entry else {}


def source(entry):
    """The picture's source as its descriptor names it."""
    return "drawn" if "picture" in entry else "emoji " + " ".join(entry["emoji"])


def check_entry(entry, where):
    """Exactly one of an emoji sequence and a known drawing."""
    if ("emoji" in entry) == ("picture" in entry):
        raise ValueError(f"{where}: give an emoji or a picture, not both or neither")
    if "picture" in entry and entry["picture"] not in DRAWINGS:
        raise ValueError(f"{where}: no drawing {entry['picture']!r} (drawings: {', '.join(sorted(DRAWINGS))})")
    if "emoji" in entry and (not entry["emoji"] or any(not c.upper().startswith("U+") for c in entry["emoji"])):
        raise ValueError(f"{where}: emoji are written as U+XXXX code points")


def shared(uses):
    """Faults for pictures shown by more than one letter. `uses` holds (letter, word, entry)."""
    by_key = {}
    for letter, word, entry in uses:
        by_key.setdefault(picture_key(entry), []).append((letter, word))
    faults = []
    for key, users in sorted(by_key.items()):
        if len({letter for letter, _ in users}) > 1:
            faults.append(f"{key} is the picture of " + ", ".join(f"{w} ({l})" for l, w in users) +
                          ": a child would name them alike")
    return faults


def is_animal(entry):
    if "picture" in entry:
        return entry["picture"] in ANIMAL_DRAWINGS
    return int(entry["emoji"][0][2:], 16) in ANIMAL_EMOJI


def _plain(text):
    """The word without its vowel marks, so a word is the same however it is vowelled."""
    return "".join(ch for ch in unicodedata.normalize("NFD", text) if not unicodedata.combining(ch))


def animal_faults(words, animals):
    """Faults for tracing animals that are no animal, or that are one of the same letter's cards
    (the child would meet the picture twice on one letter's path)."""
    cards = {r["letter"]: r["words"] for r in words}
    faults = []
    for r in animals:
        where = f"tracing.json: {r['name']}: {r['animal']}"
        if not is_animal(r):
            faults.append(f"{where} ({picture_key(r)}) is not an animal: the Tracing screen shows the letter's animal")
        for w in cards.get(r["name"], []):
            if picture_key(w) == picture_key(r) or _plain(w["arabic"]) == _plain(r["animal"]):
                faults.append(f"{where} is also {r['name']}'s card {w['arabic']}: give the letter another animal")
    return faults


def _read(name):
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        return json.load(f)["letters"]


def table_uses(words=None, animals=None):
    """Every word of both tables as (letter, word, entry), each entry checked."""
    words = _read("words.json") if words is None else words
    animals = _read("tracing.json") if animals is None else animals
    uses = []
    for r in words:
        for w in r["words"]:
            check_entry(w, f"words.json: {r['letter']}: {w.get('arabic')}")
            uses.append((r["letter"], w["arabic"], w))
    for r in animals:
        check_entry(r, f"tracing.json: {r['name']}: {r.get('animal')}")
        uses.append((r["name"], r["animal"], r))
    return uses


def check(words=None, animals=None):
    words = _read("words.json") if words is None else words
    animals = _read("tracing.json") if animals is None else animals
    return shared(table_uses(words, animals)) + animal_faults(words, animals)


# ---- drawings (supersampled, so every edge is smooth) ----

SS = 4  # drawn at four times the size and scaled down


class _Canvas:
    """A square picture of `px` drawn at SS times its size in coordinates of 0..100."""

    def __init__(self, px):
        Image, ImageDraw, _, _ = art._pil()
        self.px = px
        self.img = Image.new("RGBA", (px * SS, px * SS), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def s(self, v):
        return v * self.px * SS / 100

    def pts(self, points):
        return [(self.s(x), self.s(y)) for x, y in points]

    def box(self, x0, y0, x1, y1):
        return (self.s(x0), self.s(y0), self.s(x1), self.s(y1))

    def ellipse(self, box, fill, outline=None, width=0):
        self.d.ellipse(self.box(*box), fill=fill, outline=outline, width=round(self.s(width)))

    def polygon(self, points, fill, outline=None, width=0):
        self.d.polygon(self.pts(points), fill=fill)
        if outline:
            p = self.pts(points)
            self.d.line(p + p[:1], fill=outline, width=round(self.s(width)), joint="curve")

    def line(self, points, fill, width):
        self.d.line(self.pts(points), fill=fill, width=round(self.s(width)), joint="curve")

    def paste(self, layer):
        """A layer drawn on a canvas of the same size, composited over this one."""
        self.img.alpha_composite(layer.img)

    def done(self):
        """The picture at its size, cropped to its ink."""
        Image = art._pil()[0]
        img = self.img.resize((self.px, self.px), Image.LANCZOS)
        return img.crop(img.getbbox())


def _shaded_ellipse(c, box, colour, light=0.35, dark=-0.3, gloss=True):
    """An ellipse filled top-light to bottom-dark, with a soft highlight at its upper left."""
    Image, ImageDraw, _, _ = art._pil()
    x0, y0, x1, y1 = (round(v) for v in c.box(*box))
    w, h = max(1, x1 - x0), max(1, y1 - y0)
    body = art.gradient((w, h), art.shade(colour, light), art.shade(colour, dark))
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).ellipse((0, 0, w - 1, h - 1), fill=255)
    body.putalpha(mask)
    if gloss:
        shine = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        ImageDraw.Draw(shine).ellipse((w * 0.18, h * 0.12, w * 0.45, h * 0.34), fill=(255, 255, 255, 90))
        body = Image.alpha_composite(body, shine)
    c.img.alpha_composite(body, (x0, y0))


def _arc_points(cx, cy, rx, ry, a0, a1, n=24):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def pomegranate(px):
    """A round red fruit with its crown of pointed sepals and a leaf."""
    c = _Canvas(px)
    red = art.rgba("#C62839")
    c.polygon([(62, 12), (70, 4), (74, 16)], fill=art.rgba("#4E8C2F"))
    c.polygon([(60, 14), (76, 2), (84, 12), (70, 18)], fill=art.rgba("#6BAF3F"))
    _shaded_ellipse(c, (10, 18, 90, 96), red)
    crown = art.shade(red, -0.35)
    c.polygon([(38, 24), (36, 8), (44, 16), (50, 4), (56, 16), (64, 8), (62, 24)], fill=crown)
    c.ellipse((40, 20, 60, 28), fill=art.shade(red, -0.15))
    return c.done()


def dates(px):
    """Seven glossy amber-brown dates heaped in a cream bowl."""
    Image = art._pil()[0]
    c = _Canvas(px)
    brown = art.rgba("#8A4513")
    heap = [(50, 24, 75), (30, 34, -60), (70, 34, 60), (18, 48, -30), (42, 44, 80), (62, 46, -80), (82, 50, 25)]
    for x, y, tilt in heap:
        layer = _Canvas(px)
        _shaded_ellipse(layer, (x - 16, y - 8, x + 16, y + 8), brown, light=0.35, dark=-0.4)
        layer.line(_arc_points(x, y + 1, 9, 3, 200, 340, 8), fill=art.shade(brown, -0.3), width=0.7)
        c.img.alpha_composite(layer.img.rotate(tilt, resample=Image.BICUBIC, center=(layer.s(x), layer.s(y))))
    bowl = art.rgba("#F3E2C0")
    c.ellipse((36, 88, 64, 97), fill=art.shade(bowl, -0.25))
    c.polygon(_arc_points(50, 56, 46, 36, 0, 180), fill=bowl)
    _shaded_ellipse(c, (4, 50, 96, 62), art.shade(bowl, -0.1), light=0.3, dark=0.1, gloss=False)
    c.polygon(_arc_points(50, 56, 46, 36, 0, 180), fill=bowl)
    c.line(_arc_points(50, 56, 46, 6, 0, 180), fill=art.shade(bowl, 0.5), width=1.4)
    return c.done()


def button(px):
    """A round sewing button: a raised rim round a dished face with four holes, no thread (a
    cross of thread through the holes reads as a close mark)."""
    c = _Canvas(px)
    red = art.rgba("#D9483B")
    _shaded_ellipse(c, (4, 4, 96, 96), red, light=0.3, dark=-0.35, gloss=False)
    c.ellipse((4, 4, 96, 96), fill=None, outline=art.shade(red, -0.45), width=1.6)
    # The dished face: lit at its foot and shaded at its top, as a hollow is.
    _shaded_ellipse(c, (17, 17, 83, 83), red, light=-0.22, dark=0.2, gloss=False)
    hole, lip = art.shade(red, -0.7), art.shade(red, 0.45)
    for x, y in [(39, 39), (61, 39), (39, 61), (61, 61)]:
        c.ellipse((x - 7, y - 6, x + 7, y + 8.5), fill=lip)    # the lit lower lip of each hole
        c.ellipse((x - 7, y - 7, x + 7, y + 7), fill=hole)
    c.line(_arc_points(50, 50, 40, 40, 200, 250, 12), fill=(255, 255, 255, 110), width=3)
    return c.done()


def pillow(px):
    """A plump pillow: puffed edges between four pointed corners, a dimple and a seam."""
    Image, ImageDraw, ImageFilter, _ = art._pil()
    from PIL import ImageChops
    c = _Canvas(px)
    corners = [(6, 24), (94, 18), (92, 80), (8, 86)]

    def edge(p, q, bulge, n=20):
        (x0, y0), (x1, y1) = p, q
        nx, ny = (y1 - y0), -(x1 - x0)
        length = math.hypot(nx, ny)
        nx, ny = nx / length, ny / length
        return [(x0 + (x1 - x0) * t + nx * bulge * math.sin(math.pi * t),
                 y0 + (y1 - y0) * t + ny * bulge * math.sin(math.pi * t)) for t in (i / n for i in range(n))]

    outline = []
    for i in range(4):
        outline += edge(corners[i], corners[(i + 1) % 4], 7)
    mask = Image.new("L", c.img.size, 0)
    ImageDraw.Draw(mask).polygon(c.pts(outline), fill=255)
    fill = art.gradient(c.img.size, art.rgba("#CFE3FF"), art.rgba("#6F9FE0"))
    fill.putalpha(mask)
    c.img.alpha_composite(fill)
    dimple = Image.new("RGBA", c.img.size, (0, 0, 0, 0))
    ImageDraw.Draw(dimple).ellipse(c.box(30, 38, 70, 66), fill=(60, 95, 170, 110))
    dimple = dimple.filter(ImageFilter.GaussianBlur(c.s(6)))
    dimple.putalpha(ImageChops.multiply(dimple.getchannel("A"), mask))
    c.img.alpha_composite(dimple)
    for x, y in corners:  # creases running in from the corners
        c.line([(x, y), (x + (50 - x) * 0.16, y + (50 - y) * 0.2)], fill=(55, 90, 160, 255), width=0.9)
    for k in range(12):  # a scatter of little stars on the cloth
        x, y = 24 + (k % 4) * 17 + (k // 4 % 2) * 8, 36 + (k // 4) * 14
        c.ellipse((x - 1.6, y - 1.6, x + 1.6, y + 1.6), fill=(255, 214, 102, 255))
    seam = []
    for i in range(4):
        a, b = corners[i], corners[(i + 1) % 4]
        ca = (a[0] + (50 - a[0]) * 0.12, a[1] + (50 - a[1]) * 0.12)
        cb = (b[0] + (50 - b[0]) * 0.12, b[1] + (50 - b[1]) * 0.12)
        seam += edge(ca, cb, 7)
    c.line(seam + seam[:1], fill=(235, 243, 255, 255), width=1.0)
    c.line(outline + outline[:1], fill=(55, 90, 160, 255), width=1.4)
    return c.done()


def hoopoe(px):
    """A hoopoe facing right: a salmon-pink bird with a fan crest tipped black, black-and-white
    barred wings and tail, and a long thin curved beak."""
    c = _Canvas(px)
    pink = art.rgba("#E8A46A")
    black, white = (35, 30, 30, 255), (250, 248, 240, 255)
    head = (64, 44)
    # The crest: a fan of rounded feathers rising from the head and swept back, each tipped black.
    for k in range(7):
        a = math.radians(-185 + k * 22)
        tip = (head[0] + 30 * math.cos(a), head[1] + 30 * math.sin(a))
        band = (head[0] + 22 * math.cos(a), head[1] + 22 * math.sin(a))
        layer = _Canvas(px)
        layer.line([head, tip], fill=pink, width=8)
        layer.line([band, tip], fill=black, width=8)
        c.paste(layer)
    # Tail, behind the body: black with one white band.
    c.polygon([(22, 64), (2, 70), (4, 84), (26, 74)], fill=black)
    c.line([(7, 72), (8, 80)], fill=white, width=3)
    # Legs.
    c.line([(46, 84), (44, 97)], fill=(110, 90, 80, 255), width=2.2)
    c.line([(56, 84), (58, 97)], fill=(110, 90, 80, 255), width=2.2)
    _shaded_ellipse(c, (18, 52, 76, 90), pink, light=0.25, dark=-0.15)
    # The wing: black, barred white.
    c.polygon([(22, 64), (44, 58), (64, 66), (56, 80), (28, 80)], fill=black)
    for k in range(4):
        x = 29 + k * 8
        c.line([(x, 63 - k * 0.6), (x + 4, 78)], fill=white, width=2.6)
    # The head, the eye and the beak.
    _shaded_ellipse(c, (head[0] - 13, head[1] - 13, head[0] + 13, head[1] + 13), pink, light=0.25, dark=-0.1,
                    gloss=False)
    c.ellipse((66, 37, 72, 43), fill=black)
    c.ellipse((67.2, 38, 69.2, 40), fill=white)
    c.line(_arc_points(76, 68, 22, 22, -100, -40, 12), fill=(70, 55, 50, 255), width=2.4)
    return c.done()


def _child(c, feet, k):
    """A child standing with its feet at `feet` = (x, y), one arm waving; 60 * k tall."""
    x, y = feet

    def p(dx, dy):
        return (x + dx * k, y + dy * k)

    def box(dx0, dy0, dx1, dy1):
        return p(dx0, dy0) + p(dx1, dy1)

    skin, hair = art.rgba("#F2C09A"), art.rgba("#5A3A22")
    shirt, trousers, shoe = art.rgba("#F4B400"), art.rgba("#2F6FC4"), (60, 50, 50, 255)
    c.line([p(-5, -20), p(-6, -2)], fill=trousers, width=7 * k)             # legs
    c.line([p(5, -20), p(6, -2)], fill=trousers, width=7 * k)
    c.ellipse(box(-12, -5, -1, 1), fill=shoe)
    c.ellipse(box(1, -5, 12, 1), fill=shoe)
    c.line([p(-9, -36), p(-17, -22)], fill=shirt, width=6 * k)             # the arm at its side
    c.line([p(9, -36), p(18, -49)], fill=shirt, width=6 * k)               # the waving arm
    c.ellipse(box(-21, -26, -13, -18), fill=skin)
    c.ellipse(box(14, -55, 23, -46), fill=skin)
    c.polygon([p(-10, -39), p(10, -39), p(12, -17), p(-12, -17)], fill=shirt)
    c.ellipse(box(-11, -61, 11, -38), fill=skin)                           # head
    c.polygon(_arc_points(*p(0, -50), 11.6 * k, 11.6 * k, 180, 360, 16), fill=hair)
    for dx in (-4, 4):
        c.ellipse(box(dx - 1.6, -52, dx + 1.6, -48.8), fill=(40, 30, 30, 255))
    c.line(_arc_points(*p(0, -48), 4.6 * k, 4 * k, 30, 150, 8), fill=(170, 70, 60, 255), width=1.2 * k)


def shadow(px):
    """A shadow: a child standing on a patch of grass, and its long dark shadow lying on the
    ground beside it, the child's own shape (the waving arm too) laid flat."""
    Image = art._pil()[0]
    c = _Canvas(px)
    feet = (22, 74)
    _shaded_ellipse(c, (0, 60, 100, 98), art.rgba("#9CCC65"), light=0.2, dark=-0.12, gloss=False)
    figure = _Canvas(px)
    _child(figure, feet, 1.08)
    # The silhouette turned about the feet until it lies `drop` below the horizontal, then flattened
    # to `flat` of its height, as the ground seen at a slant foreshortens it. The affine transform
    # takes each point of the shadow back to the point of the child that casts it.
    drop, flat = math.radians(14), 0.62
    phi = math.pi / 2 + drop
    a, b = math.cos(phi), math.sin(phi) / flat
    d, e = -math.sin(phi), math.cos(phi) / flat
    fx, fy = figure.s(feet[0]), figure.s(feet[1])
    mask = figure.img.getchannel("A").transform(
        figure.img.size, Image.AFFINE, (a, b, fx - a * fx - b * fy, d, e, fy - d * fx - e * fy), resample=Image.BICUBIC)
    dark = Image.new("RGBA", c.img.size, (28, 36, 40, 0))
    dark.putalpha(mask.point(lambda v: v * 205 // 255))
    c.img.alpha_composite(dark)
    c.paste(figure)
    return c.done()


def chimpanzee(px):
    """A chimpanzee sitting and facing us: dark fur, big round ears standing out, a pale bare face
    with a heavy brow and a wide muzzle, long arms resting on the ground."""
    c = _Canvas(px)
    fur, bare = art.rgba("#3A2A22"), art.rgba("#E3B48E")
    dark = art.shade(bare, -0.55)
    # Arms reaching down to the ground on both sides, behind the body.
    c.line([(30, 52), (16, 72), (18, 92)], fill=art.shade(fur, -0.1), width=11)
    c.line([(70, 52), (84, 72), (82, 92)], fill=art.shade(fur, -0.1), width=11)
    _shaded_ellipse(c, (22, 44, 78, 98), fur, light=0.18, dark=-0.2, gloss=False)
    _shaded_ellipse(c, (36, 62, 64, 92), art.shade(fur, 0.22), light=0.1, dark=-0.1, gloss=False)  # belly
    for x in (14, 86):                                                      # hands on the ground
        c.ellipse((x - 7, 88, x + 7, 98), fill=art.shade(bare, -0.15))
    for x in (36, 64):                                                      # feet
        c.ellipse((x - 9, 90, x + 9, 99), fill=art.shade(bare, -0.15))
    # Head: the ears first, the fur, then the bare face in front.
    for x in (16, 84):
        c.ellipse((x - 10, 20, x + 10, 42), fill=art.shade(bare, -0.1))
        c.ellipse((x - 5.5, 25, x + 5.5, 37), fill=art.shade(bare, -0.3))
    _shaded_ellipse(c, (20, 2, 80, 58), fur, light=0.2, dark=-0.15, gloss=False)
    c.ellipse((30, 16, 50, 36), fill=bare)
    c.ellipse((50, 16, 70, 36), fill=bare)
    _shaded_ellipse(c, (30, 28, 70, 56), bare, light=0.15, dark=-0.12, gloss=False)  # muzzle
    c.line(_arc_points(40, 25, 9, 4, 190, 350, 10), fill=dark, width=2.2)   # the heavy brow
    c.line(_arc_points(60, 25, 9, 4, 190, 350, 10), fill=dark, width=2.2)
    for x in (41, 59):                                                      # eyes
        c.ellipse((x - 3.4, 25.5, x + 3.4, 32), fill=(45, 28, 20, 255))
        c.ellipse((x - 1.4, 26.5, x + 0.6, 28.5), fill=(255, 255, 255, 255))
    c.ellipse((45, 37, 48.5, 40), fill=dark)                                # nostrils
    c.ellipse((51.5, 37, 55, 40), fill=dark)
    c.line(_arc_points(50, 43, 11, 6, 20, 160, 12), fill=dark, width=2)     # a wide smile
    return c.done()


def pumpkin(px):
    """A plain orange pumpkin: ribbed lobes, a stem and a curl of vine."""
    c = _Canvas(px)
    orange = art.rgba("#F28A1E")
    c.line([(56, 22), (64, 14), (72, 16), (74, 24), (68, 26)], fill=art.rgba("#5E9E34"), width=2.4)
    lobes = [(6, 30, 46, 92), (54, 30, 94, 92), (16, 26, 56, 94), (44, 26, 84, 94), (30, 24, 70, 95)]
    for k, box in enumerate(lobes):
        _shaded_ellipse(c, box, art.shade(orange, -0.06 * (2 - abs(k - 2)) + 0.04 * (k == 4)), light=0.3,
                        dark=-0.3, gloss=k == 4)
    c.polygon([(45, 28), (46, 10), (54, 8), (56, 28)], fill=art.rgba("#6B8E23"))
    c.polygon([(46, 10), (54, 8), (55, 12), (47, 14)], fill=art.rgba("#8DB33A"))
    return c.done()


DRAWINGS = {"pomegranate": pomegranate, "dates": dates, "button": button, "pillow": pillow, "hoopoe": hoopoe,
            "pumpkin": pumpkin, "shadow": shadow,
            "chimpanzee": chimpanzee}


def draw(entry, px, shadow=True):
    """The entry's picture at `px` on its longer side."""
    if "picture" in entry:
        # Drawn at twice the size, then scaled and shadowed as art.emoji does, so drawn and emoji
        # pictures stand alike on a card.
        img = DRAWINGS[entry["picture"]](px * 2)
        Image = art._pil()[0]
        k = px / max(img.size)
        img = img.resize((max(1, round(img.width * k)), max(1, round(img.height * k))), Image.LANCZOS)
        return art.soft_shadow(img, offset=(0, max(2, px // 40)), blur=max(2, px // 40)) if shadow else img
    codes = [int(c[2:], 16) for c in entry["emoji"]]
    img = art.emoji(codes, px, shadow=shadow)
    if img.getbbox() is None:
        raise ValueError(f"the emoji font draws nothing for {entry['emoji']}")
    return img


# ---- the review sheet ----

def sheet(path):
    """Every letter in a row: its three word cards and its demonstration animal's card."""
    from . import cards, tracing
    Image, ImageDraw, _, ImageFont = art._pil()
    words = {r["letter"]: r["words"] for r in _read("words.json")}
    cw, ch, gap = 300, 225, 12
    row_h = ch + gap
    width = 90 + 4 * (cw + gap)
    img = Image.new("RGB", (width, row_h * len(NAMES) + gap), (240, 240, 236))
    label = ImageFont.truetype(art.AMIRI, 26)
    d = ImageDraw.Draw(img)
    for i, name in enumerate(NAMES):
        y = gap + i * row_h
        d.text((8, y + ch // 2 - 16), name, font=label, fill=(40, 40, 60))
        for k, w in enumerate(words[name]):
            card = cards.draw_card(name, w).resize((cw, ch), Image.LANCZOS)
            img.paste(card, (90 + k * (cw + gap), y), card)
        animal = tracing.animal_card(name)
        k = ch / animal.height
        animal = animal.resize((round(animal.width * k), ch), Image.LANCZOS)
        img.paste(animal, (90 + 3 * (cw + gap) + (cw - animal.width) // 2, y), animal)
    img.save(path)


def main(argv=None):
    ap = argparse.ArgumentParser(description="Checks the word pictures, or draws all of them for review.")
    ap.add_argument("--check", action="store_true", help="report pictures that two letters share (exit code 1)")
    ap.add_argument("--sheet", metavar="PNG", help="write a sheet of every word's card and every tracing animal")
    a = ap.parse_args(argv)
    if not a.check and not a.sheet:
        ap.error("say --check or --sheet PNG")
    if a.sheet:
        sheet(a.sheet)
    faults = check() if a.check else []
    print("".join(f + "\n" for f in faults), end="", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
