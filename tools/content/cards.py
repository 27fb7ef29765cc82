"""The word pictures shared by the lessons: per word a card (600 x 450) in the letter's island colour
with the word's picture (pictures.py), the vowelled word in Amiri, the isolated letter in a circle at the top
right and the transliteration small at the bottom; and the comic's panel frames.
"""
import hashlib

from . import art, letters, pictures

# art.picture keys a picture on art.py and its inputs; this module's drawing is an input too.
with open(__file__, "rb") as _f:
    DRAWING = hashlib.sha256(_f.read()).hexdigest()[:16]

CARD = (600, 450)
CARD_PPU = 600 / 4.2  # a card is 4.2 x 3.15 world units
WORD_PX = 160
EMOJI_BOX = 200
INK = (27, 42, 74, 255)


def folder(name):
    """The content folder of a letter: "Ba" for ba."""
    return name[:1].upper() + name[1:]


def _fit(img, w, h):
    Image = art._pil()[0]
    k = min(w / img.width, h / img.height, 1.0)
    return img.resize((max(1, round(img.width * k)), max(1, round(img.height * k))), Image.LANCZOS)


def draw_card(name, word):
    Image, ImageDraw, _, ImageFont = art._pil()
    colour = art.rgba(letters.BY_NAME[name]["island_colour"])
    w, h = CARD
    img = Image.new("RGBA", CARD, (0, 0, 0, 0))
    img.alpha_composite(art.rounded(CARD, colour, 44))
    # A face only a shade darker at its foot: a wide gradient bands once the card is cut to 256 colours.
    face = art.gradient((w - 36, h - 36), (255, 254, 250, 255), (242, 237, 224, 255))
    face.putalpha(art.rounded_mask((w - 36, h - 36), 32))
    img.alpha_composite(face, (18, 18))
    pic = pictures.draw(word, EMOJI_BOX)
    img.alpha_composite(pic, ((w - pic.width) // 2, 28))
    text = _fit(art.shaped_text(word["arabic"], WORD_PX, INK), w - 90, 170)
    img.alpha_composite(text, ((w - text.width) // 2, 238 + (170 - text.height) // 2))
    img.alpha_composite(art.smooth(CARD, lambda d, k: d.ellipse(((w - 126) * k, 24 * k, (w - 26) * k, 124 * k), fill=colour,
                                                                outline=(255, 255, 255, 255), width=5 * k)))
    d = ImageDraw.Draw(img)
    glyph = _fit(art.shaped_text(letters.BY_NAME[name]["glyph"], 96, (255, 255, 255, 255)), 70, 70)
    img.alpha_composite(glyph, (w - 76 - glyph.width // 2, 74 - glyph.height // 2))
    latin = ImageFont.truetype(art.AMIRI, 30)
    tw = d.textlength(word["latin"], font=latin)
    d.text(((w - tw) / 2, h - 62), word["latin"], font=latin, fill=(110, 110, 120, 255))
    # Full colour: cut to 256 colours, the gradients of the drawn fruits and the card's face band.
    return img


def card(out, name, index, word):
    """Sprites/Words/<L>/<index>: the word's card."""
    return art.picture(out, f"Sprites/Words/{folder(name)}/{index}", pictures.source(word) + ", Amiri, drawn",
                       dict({"word": word, "letter": name, "colour": letters.BY_NAME[name]["island_colour"],
                             "drawing": DRAWING}, **pictures.inputs(word)),
                       lambda: draw_card(name, word), ppu=round(CARD_PPU, 4))


FRAME_PPU = 200  # the comic zooms in on its panels: twice the pixels of a card's unit


def draw_frame(colour, size):
    Image = art._pil()[0]
    k = FRAME_PPU / 100
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    img.alpha_composite(art.rounded(size, colour, round(30 * k)))
    rim = round(14 * k)
    inner = art.gradient((size[0] - 2 * rim, size[1] - 2 * rim), (255, 252, 240, 255), art.shade(colour, 0.75))
    inner.putalpha(art.rounded_mask(inner.size, round(20 * k)))
    img.alpha_composite(inner, (rim, rim))
    return img


def panel_frame(out, island):
    """Sprites/Comic/Frame<island>: a comic panel of 5 x 2.9 units in the island's colour."""
    colour = next(r["island_colour"] for r in letters.LETTERS if r["island"] == island)
    return art.picture(out, f"Sprites/Comic/Frame{island + 1}", "drawn", {"colour": colour, "drawing": DRAWING},
                       lambda: draw_frame(art.rgba(colour), (5 * FRAME_PPU, round(2.9 * FRAME_PPU))), ppu=FRAME_PPU)
