"""What the letter minigames' prefabs share (a helper, not a generator module: it has no NAME).

    from . import parts
    cow = parts.emoji_sprite(out, "Sprites/Minigames/CowMouths/Cow", [0x1F404], 220)
    field = parts.meadow(out, "Sprites/Minigames/CowMouths/Meadow", "ba")
    clip = parts.pose_clip(out, "Animations/Minigames/CowMouths/Cow", cow["asset"],
                           [("Idle", parts.bob(12)), ("Open", [parts.pose(sy=1.1)])])
    parts.write_prefabs(out, "CowMouths", lambda host: scene_of(host))

- Pictures: animals, food and objects are Noto Color Emoji glyphs (emoji_sprite); scenery is drawn
  with Pillow in the hosting letter's island colour (meadow, pond; fitted_meadow behind a camera that
  keeps its width), reaching past both sides of a 21:9 view; letters are the shared sprites
  Sprites/Letters/<letter>_<form> (letter_sprite, referenced, never redrawn).
- Clips: a placeholder vector clip is one picture in a few scale/offset poses per named sequence
  (pose_clip); the engine's tweens do the rest.
- Sounds: effects are synthesised chimes (effect), spoken lines use espeak-ng's Arabic voice on
  vowelled text (instruction), letter names are the shared Audio/Letters/<letter>.
- Prefabs: a game writes one prefab per hosting letter, Prefabs/Minigames/<Game>/<letter>, for each
  row of data/slots.json that names one (write_prefabs); the row is the one place a game is hosted.
Every helper makes a shared resource once per run, whichever prefab asks first.
"""
import hashlib
import math

from .. import art, letters, sounds, speech
from ..builder import Scene, asset, comp
from ..output import ContentError

PREFABS = "Prefabs/Minigames"

# The screens a game is laid out for: 4:3 to 21:9 at the same height. A camera of orthographic
# size h shows 2h units high and from 2h * 4/3 (4:3) to 2h * 21/9 (21:9) across, so what a child
# taps stays within safe_half_width(h) of the middle and scenery reaches wide_half_width(h). The
# island scenes' own camera is 10 units high.
NARROW, WIDE = 4 / 3, 21 / 9
ISLAND_HALF_HEIGHT = 5.0


def safe_half_width(half_height=ISLAND_HALF_HEIGHT):
    return half_height * NARROW


def wide_half_width(half_height=ISLAND_HALF_HEIGHT):
    return half_height * WIDE


# The HUD's corners in units of a 10-unit-high view, at the widest screen (the HUD grows with the
# screen's width): the home button and the chest take the top 2.2 units at the left and right ends,
# the back button the bottom 2.1 at the left, each about 2.5 units in from its side. Nothing to
# tap goes there.
HUD_TOP, HUD_BOTTOM, HUD_SIDE = 2.2, 2.1, 2.5
# A backdrop picture of this size at 54 px a unit spans the island camera's view at 21:9.
WIDE_BACKDROP = (1260, 540)
SKY_TOP, SKY_BOTTOM = "#7EC8F2", "#DDF3FF"


def _once(out, path, suffix, make):
    if path + suffix in out.files or path + suffix in out.media:
        return asset(path)
    return make()


# ---- pictures ----

def emoji_sprite(out, path, codepoints, px, shadow=True, **extra):
    """An emoji picture `px` pixels on its longer side (extra: sprite fields such as ppu)."""
    source = "emoji " + " ".join(f"U+{c:04X}" for c in codepoints)
    return _once(out, path, ".sprite.json", lambda: art.picture(
        out, path, source, {"codepoints": list(codepoints), "px": px, "shadow": shadow},
        lambda: art.emoji(codepoints, px, shadow), **extra))


def monster_sprite(out, path, px, mood="smile", **extra):
    """The game's monster (the HUD's, art.monster) on a square of `px` pixels, in one of its moods."""
    return _once(out, path, ".sprite.json", lambda: art.picture(
        out, path, "drawn", {"drawing": "monster", "px": px, "mood": mood}, lambda: art.monster(px, mood=mood), **extra))


def _source_hash(fn):
    """The hash of the file that defines fn, so editing a drawing remakes its picture."""
    with open(fn.__code__.co_filename, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:16]


def drawn(out, path, inputs, draw, **extra):
    """A picture drawn with Pillow by draw(); `inputs` name everything the drawing depends on, and
    the source of the module that defines draw() counts as one of them."""
    inputs = dict(inputs, drawing=_source_hash(draw))
    return _once(out, path, ".sprite.json", lambda: art.picture(out, path, "drawn", inputs, draw, **extra))


def island_colour(host):
    return art.rgba(letters.BY_NAME[host]["island_colour"])


def _sky(size):
    img = art.gradient(size, art.rgba(SKY_TOP), art.rgba(SKY_BOTTOM))
    _, ImageDraw, _, _ = art._pil()
    d = ImageDraw.Draw(img)
    w, h = size
    for cx, cy, r in ((0.18, 0.14, 0.05), (0.72, 0.1, 0.04)):
        x, y, rr = cx * w, cy * h, r * w
        for dx, dy, k in ((-1.1, 0.3, 0.8), (0, 0, 1.0), (1.1, 0.3, 0.8)):
            d.ellipse((x + dx * rr - rr * k, y + dy * rr - rr * k, x + dx * rr + rr * k, y + dy * rr + rr * k),
                      fill=(255, 255, 255, 235))
    return img


def meadow_image(host, size=(960, 540), horizon=0.55):
    """Sky over rolling green hills, tinted toward the island's colour, with a few flowers."""
    Image, ImageDraw, _, _ = art._pil()
    w, h = size
    img = _sky(size)
    tint = island_colour(host)
    green = tuple(round(0.7 * g + 0.3 * t) for g, t in zip(art.rgba("#6CC24A"), tint))[:3] + (255,)
    far = Image.new("RGBA", size, (0, 0, 0, 0))
    fd = ImageDraw.Draw(far)
    top = int(h * horizon)
    fd.polygon([(0, top)] + [(x, top - 18 * math.sin(x / w * math.pi * 3)) for x in range(0, w + 1, 8)]
               + [(w, h), (0, h)], fill=art.shade(green, 0.15))
    img.alpha_composite(far)
    near = art.gradient((w, h - top - 30), green, art.shade(green, -0.3))
    mask = Image.new("L", near.size, 0)
    ImageDraw.Draw(mask).polygon([(0, 20)] + [(x, 20 - 16 * math.sin(x / w * math.pi * 2 + 1)) for x in
                                              range(0, w + 1, 8)] + [(w, near.size[1]), (0, near.size[1])], fill=255)
    near.putalpha(mask)
    img.alpha_composite(near, (0, top + 30))
    d = ImageDraw.Draw(img)
    for i in range(14):
        x = (i * 137) % w
        y = top + 60 + (i * 53) % max(1, h - top - 80)
        petal = ((255, 255, 255, 255), (255, 214, 92, 255), tint)[i % 3]
        d.ellipse((x - 6, y - 6, x + 6, y + 6), fill=petal)
        d.ellipse((x - 2, y - 2, x + 2, y + 2), fill=(250, 180, 40, 255))
    return img


def pond_image(host, size=(960, 540), shore=0.35):
    """Sky, a grassy shore and a wide pond with ripples."""
    Image, ImageDraw, _, _ = art._pil()
    w, h = size
    img = _sky(size)
    top = int(h * shore)
    tint = island_colour(host)
    green = tuple(round(0.7 * g + 0.3 * t) for g, t in zip(art.rgba("#6CC24A"), tint))[:3] + (255,)
    img.alpha_composite(art.gradient((w, 40), green, art.shade(green, -0.2)), (0, top))
    water = art.gradient((w, h - top - 40), art.rgba("#4FB3E8"), art.rgba("#1F6FAF"))
    d = ImageDraw.Draw(water)
    for i in range(18):
        x = (i * 173) % w
        y = 20 + (i * 61) % max(1, water.size[1] - 40)
        d.arc((x - 40, y - 8, x + 40, y + 8), 200, 340, fill=(255, 255, 255, 120), width=3)
    img.alpha_composite(water, (0, top + 40))
    return img


def meadow(out, path, host, size=(960, 540), horizon=0.55, **extra):
    """The meadow backdrop of the host's island (960 x 540 at ppu 54 fills a 1920 x 1080 screen)."""
    extra.setdefault("ppu", 54)
    return drawn(out, path, {"scenery": "meadow", "colour": letters.BY_NAME[host]["island_colour"],
                             "size": list(size), "horizon": horizon, "v": 1},
                 lambda: meadow_image(host, size, horizon), **extra)


def fitted_meadow(out, path, host, width, bottom, horizon_y, ppu, margin=0.3):
    """The meadow behind a camera that keeps `width` units across with its view's bottom edge at
    `bottom` (AspectRatioHandler): it reaches the top of the tallest view (4:3, width x 3/4 high) and
    `margin` past every edge, its horizon at world height `horizon_y`. Returns (sprite, the y of its
    centre)."""
    top, low = bottom + width / NARROW + margin, bottom - margin
    size = (round((width + 2 * margin) * ppu), round((top - low) * ppu))
    sprite = meadow(out, path, host, size=size, horizon=round((top - horizon_y) / (top - low), 4), ppu=ppu)
    return sprite, round((top + low) / 2, 4)


def pond(out, path, host, size=(960, 540), shore=0.35, **extra):
    extra.setdefault("ppu", 54)
    return drawn(out, path, {"scenery": "pond", "colour": letters.BY_NAME[host]["island_colour"],
                             "size": list(size), "shore": shore, "v": 1},
                 lambda: pond_image(host, size, shore), **extra)


# ---- letters ----

def letter_sprite(name, form="isolated"):
    if form not in letters.FORMS:
        raise ContentError(f"no letter form {form}")
    return asset(f"Sprites/Letters/{name}_{form}")


def letter_fit(out, name, height, width, form="isolated"):
    """The scale at which the letter's sprite box is `height` units high, or `width` wide where that
    is smaller: letters of very different sizes read alike on the same badge or bubble."""
    w, h = out.facts(f"Sprites/Letters/{name}_{form}.png")["size"]
    return round(min(height * 100 / h, width * 100 / w), 4)


def form_fit(out, name, form, height, box):
    """The scale at which the letter's isolated form would be `height` units high, so its joined and
    vowelled forms take the same font size, or smaller where the form would leave `box` (width,
    height in units)."""
    iso_h = out.facts(f"Sprites/Letters/{name}_isolated.png")["size"][1]
    w, h = out.facts(f"Sprites/Letters/{name}_{form}.png")["size"]
    return round(min(height * 100 / iso_h, box[0] * 100 / w, box[1] * 100 / h), 4)


def letter_voice(name):
    return asset(f"Audio/Letters/{name}")


# The six forms a letter is drilled in where a game shows "its six forms": the four positional
# forms and the isolated letter with fatha and with damma, each with its own sound.
SIX_FORMS = ("isolated", "initial", "medial", "final", "fatha", "damma")
VOWELS = {"fatha": "\u064e", "damma": "\u064f"}


def six_forms(out, name):
    """([sprite, ...], [voice, ...]) of SIX_FORMS, index for index. The vowelled forms are drawn and
    spoken here (Sprites/Letters/<name>_<vowel>, Audio/Letters/<name>_<vowel>); the positional ones
    are the shared sprites and the letter's spoken name."""
    sprites, voices = [], []
    glyph = letters.BY_NAME[name]["glyph"]
    for form in SIX_FORMS:
        if form in VOWELS:
            text = glyph + VOWELS[form]
            path = f"Sprites/Letters/{name}_{form}"
            sprites.append(_once(out, path, ".sprite.json", lambda: art.letter_sprite(out, path, text)))
            voice = f"Audio/Letters/{name}_{form}"
            voices.append(_once(out, voice, ".audio.json", lambda: speech.line(out, voice, text, pace="name")))
        else:
            sprites.append(letter_sprite(name, form))
            voices.append(letter_voice(name))
    return sprites, voices


def other_letters(host, n=3):
    """n other letters of the host's island, in island order from the one after the host."""
    island = letters.island_letters(letters.BY_NAME[host]["island"])
    k = island.index(host)
    ring = island[k + 1:] + island[:k]
    if len(ring) < n:
        raise ContentError(f"{host}: its island has fewer than {n} other letters")
    return ring[:n]


# ---- placeholder vector clips ----

def pose(dx=0.0, dy=0.0, sx=1.0, sy=None, rot=0.0, alpha=1.0):
    """One pose of a picture: an offset (world units), a scale, a rotation (degrees), an alpha."""
    return {"dx": dx, "dy": dy, "sx": sx, "sy": sx if sy is None else sy, "rot": rot, "alpha": alpha}


def bob(frames, height=0.05, squash=0.03):
    """A gentle breathing loop of `frames` poses."""
    return [pose(dy=height * math.sin(2 * math.pi * k / frames), sx=1 + squash * math.sin(2 * math.pi * k / frames),
                 sy=1 - squash * math.sin(2 * math.pi * k / frames)) for k in range(frames)]


def pose_clip(out, path, image, sequences, size=(2, 2), under=()):
    """A vector timeline (<path>.vector.json) showing `image` in each sequence's poses, in order:
    sequences is [(name, [pose, ...]), ...]. `under` are fixed draws (image, dx, dy, scale) shown
    beneath the picture in every frame. Returns the timeline's asset reference."""
    frames, seqs = [], []
    for name, poses in sequences:
        if not poses:
            raise ContentError(f"{path}: sequence {name} has no pose")
        first = len(frames) + 1
        for p in poses:
            draws = [{"image": u[0], "position": [u[1], u[2]], "rotation": 0, "scale": [u[3], u[3]], "alpha": 1}
                     for u in under]
            draws.append({"image": image, "position": [round(p["dx"], 4), round(p["dy"], 4)],
                          "rotation": round(p["rot"], 3), "scale": [round(p["sx"], 4), round(p["sy"], 4)],
                          "alpha": round(p["alpha"], 3)})
            frames.append(draws)
        seqs.append({"name": name, "first": first, "last": len(frames)})
    doc = {"frame_count": len(frames), "size": list(size), "sequences": seqs, "frames": frames}
    if path + ".vector.json" not in out.files:
        out.json(path + ".vector.json", doc)
    return asset(path)


# ---- sounds ----

def effect(out, path, notes, note_len):
    """A synthesised effect (a short chime of `notes` in Hz)."""
    return _once(out, path, ".audio.json", lambda: sounds.clip(out, path, list(notes), note_len))


def instruction(out, path, text):
    """A spoken instruction: espeak-ng's Arabic voice on fully vowelled text."""
    return _once(out, path, ".audio.json", lambda: speech.line(out, path, text))


# ---- prefabs and their slot rows ----

def hosts(game_dir):
    """The rows of data/slots.json whose prefab is Prefabs/Minigames/<game_dir>/<letter>."""
    rows = [r for r in letters.SLOT_ROWS if r["prefab"].startswith(f"{PREFABS}/{game_dir}/")]
    for r in rows:
        if r["prefab"] != f"{PREFABS}/{game_dir}/{r['letter']}":
            raise ContentError(f"slots.json: {r['scene']} {r['letter']} names {r['prefab']}, expected "
                               f"{PREFABS}/{game_dir}/{r['letter']}")
    return rows


def answer_burst(out, path, sprite, order, seconds=1.2):
    """The picture shown where an answer was given, at sorting order `order` (a game puts it behind
    what the child must still see); it removes itself `seconds` later."""
    if path + ".prefab.json" not in out.files:
        sc = Scene("An answer's burst; it removes itself.")
        sc.obj(path.rsplit("/", 1)[1], components=[comp("SpriteRenderer", sprite=sprite, sorting_order=order),
                                                   comp("ParticleTimer", timer=seconds, destroyOnTimeOut=True)])
        out.json(path + ".prefab.json", sc)
    return asset(path)


def write_prefabs(out, game_dir, make):
    """Writes make(row) (a Scene) as each hosting row's prefab; fails when no row hosts the game."""
    rows = hosts(game_dir)
    if not rows:
        raise ContentError(f"slots.json: no row names a prefab under {PREFABS}/{game_dir}/")
    for r in rows:
        out.json(r["prefab"] + ".prefab.json", make(r))
    return [r["prefab"] for r in rows]
