"""The word pictures shared by the lessons: per word a card (600 x 450) in the letter's island colour
with the word's emoji glyph, the vowelled word in Amiri, the isolated letter in a circle at the top
right and the transliteration small at the bottom; and the comic's panel frames.
"""
import hashlib

from . import art, letters

# art.picture keys a picture on art.py and its inputs; this module's drawing is an input too.
with open(__file__, "rb") as _f:
    DRAWING = hashlib.sha256(_f.read()).hexdigest()[:16]

CARD = (600, 450)
CARD_PPU = 600 / 4.2  # a card is 4.2 x 3.15 world units
WORD_PX = 160
EMOJI_BOX = 200
INK = (27, 42, 74, 255)
POMEGRANATE = art.rgba("#C62839")


def folder(name):
    """The content folder of a letter: "Ba" for ba."""
    return name[:1].upper() + name[1:]


def codepoints(word):
    return [int(c[2:], 16) for c in word.get("emoji", [])]


def picture_source(word):
    return "drawn" if word.get("picture") == "drawn" else "emoji " + " ".join(word["emoji"])


def _fit(img, w, h):
    Image = art._pil()[0]
    k = min(w / img.width, h / img.height, 1.0)
    return img.resize((max(1, round(img.width * k)), max(1, round(img.height * k))), Image.LANCZOS)


def word_picture(word, px):
    """The word's emoji (or, where none fits, a drawn fruit) at `px` on its longer side."""
    if word.get("picture") == "drawn":
        Image, ImageDraw, _, _ = art._pil()
        img = Image.new("RGBA", (px, px), (0, 0, 0, 0))
        body = art.blob((px * 5 // 6, px * 5 // 6), POMEGRANATE)
        img.alpha_composite(body, ((px - body.width) // 2, px - body.height))
        d = ImageDraw.Draw(img)
        c = px // 2
        d.polygon([(c - px // 8, px // 6), (c - px // 14, 0), (c, px // 8), (c + px // 14, 0), (c + px // 8, px // 6)],
                  fill=art.shade(POMEGRANATE, -0.3))
        return img
    img = art.emoji(codepoints(word), px)
    if img.getbbox() is None:
        raise ValueError(f"the emoji font draws nothing for {word['emoji']}")
    return img


def draw_card(name, word):
    Image, ImageDraw, _, ImageFont = art._pil()
    colour = art.rgba(letters.BY_NAME[name]["island_colour"])
    w, h = CARD
    img = Image.new("RGBA", CARD, (0, 0, 0, 0))
    img.alpha_composite(art.rounded(CARD, colour, 44))
    face = art.rounded((w - 36, h - 36), (255, 253, 246, 255), 32, highlight=False)
    img.alpha_composite(face, (18, 18))
    pic = word_picture(word, EMOJI_BOX)
    img.alpha_composite(pic, ((w - pic.width) // 2, 28))
    text = _fit(art.shaped_text(word["arabic"], WORD_PX, INK), w - 90, 170)
    img.alpha_composite(text, ((w - text.width) // 2, 238 + (170 - text.height) // 2))
    d = ImageDraw.Draw(img)
    d.ellipse((w - 126, 24, w - 26, 124), fill=colour, outline=(255, 255, 255, 255), width=5)
    glyph = _fit(art.shaped_text(letters.BY_NAME[name]["glyph"], 96, (255, 255, 255, 255)), 70, 70)
    img.alpha_composite(glyph, (w - 76 - glyph.width // 2, 74 - glyph.height // 2))
    latin = ImageFont.truetype(art.AMIRI, 30)
    tw = d.textlength(word["latin"], font=latin)
    d.text(((w - tw) / 2, h - 62), word["latin"], font=latin, fill=(110, 110, 120, 255))
    # 256 colours, stored as RGBA (the engine's loaders take no palette transparency): a quarter of
    # the bytes of the full picture.
    return img.quantize(256, method=Image.Quantize.FASTOCTREE).convert("RGBA")


def card(out, name, index, word):
    """Sprites/Words/<L>/<index>: the word's card."""
    return art.picture(out, f"Sprites/Words/{folder(name)}/{index}", picture_source(word) + ", Amiri, drawn",
                       {"word": word, "letter": name, "colour": letters.BY_NAME[name]["island_colour"], "drawing": DRAWING},
                       lambda: draw_card(name, word), ppu=round(CARD_PPU, 4))


def draw_frame(colour, size):
    Image = art._pil()[0]
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    img.alpha_composite(art.rounded(size, colour, 30))
    inner = art.gradient((size[0] - 28, size[1] - 28), (255, 252, 240, 255), art.shade(colour, 0.75))
    mask = Image.new("L", inner.size, 0)
    art._pil()[1].Draw(mask).rounded_rectangle((0, 0, inner.width - 1, inner.height - 1), 20, fill=255)
    inner.putalpha(mask)
    img.alpha_composite(inner, (14, 14))
    return img


def panel_frame(out, island):
    """Sprites/Comic/Frame<island>: a comic panel of 5 x 2.9 units in the island's colour."""
    colour = next(r["island_colour"] for r in letters.LETTERS if r["island"] == island)
    return art.picture(out, f"Sprites/Comic/Frame{island + 1}", "drawn", {"colour": colour, "drawing": DRAWING},
                       lambda: draw_frame(art.rgba(colour), (500, 290)))
