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
# The least distance from the picture down to the word's ink, so a shadda or a fatha above the word
# never touches the picture and reads as part of it.
MARK_GAP = 8


def folder(name):
    """The content folder of a letter: "Ba" for ba."""
    return name[:1].upper() + name[1:]


def _fit(img, w, h):
    Image = art._pil()[0]
    k = min(w / img.width, h / img.height, 1.0)
    return img.resize((max(1, round(img.width * k)), max(1, round(img.height * k))), Image.LANCZOS)


def _ink_gap(upper, upper_at, lower, lower_at):
    """The least vertical distance, over the columns both cover, from the upper picture's ink (its soft
    shadow left out) down to the lower one's; None when no column holds both."""
    a = upper.getchannel("A").point(lambda v: 255 if v > 160 else 0)
    b = lower.getchannel("A").point(lambda v: 255 if v > 100 else 0)
    best = None
    for x in range(max(upper_at[0], lower_at[0]), min(upper_at[0] + upper.width, lower_at[0] + lower.width)):
        ua = a.crop((x - upper_at[0], 0, x - upper_at[0] + 1, upper.height)).getbbox()
        lb = b.crop((x - lower_at[0], 0, x - lower_at[0] + 1, lower.height)).getbbox()
        if ua and lb:
            gap = (lower_at[1] + lb[1]) - (upper_at[1] + ua[3])
            best = gap if best is None else min(best, gap)
    return best


def latin_line(text):
    """The transliteration, small and grey, and where it goes: centred near the card's foot."""
    Image, ImageDraw, _, ImageFont = art._pil()
    font = ImageFont.truetype(art.AMIRI, 30)
    l, t, r, b = font.getbbox(text)
    img = Image.new("RGBA", (r - l, b - t), (0, 0, 0, 0))
    ImageDraw.Draw(img).text((-l, -t), text, font=font, fill=(110, 110, 120, 255))
    return img, (round((CARD[0] - font.getlength(text)) / 2) + l, CARD[1] - 62 + t)


def place_word(word_img, above, above_at, below, below_at, width, top, height):
    """The word fitted into its box between the picture and the transliteration (centred in it), made
    smaller about its middle while its marks would come closer than MARK_GAP to either; the word and
    where it goes."""
    box = height
    while True:
        text = _fit(word_img, width, box)
        at = ((CARD[0] - text.width) // 2, top + (height - text.height) // 2)
        gaps = [g for g in (_ink_gap(above, above_at, text, at), _ink_gap(text, at, below, below_at)) if g is not None]
        short = MARK_GAP - min(gaps, default=MARK_GAP)
        if short <= 0 or box < height // 2:
            return text, at
        box = min(text.height, box) - 2 * short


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
    pic_at = ((w - pic.width) // 2, 28)
    img.alpha_composite(pic, pic_at)
    latin, latin_at = latin_line(word["latin"])
    text, text_at = place_word(art.shaped_text(word["arabic"], WORD_PX, INK), pic, pic_at, latin, latin_at, w - 90,
                               238, 170)
    img.alpha_composite(text, text_at)
    img.alpha_composite(latin, latin_at)
    img.alpha_composite(art.smooth(CARD, lambda d, k: d.ellipse(((w - 126) * k, 24 * k, (w - 26) * k, 124 * k), fill=colour,
                                                                outline=(255, 255, 255, 255), width=5 * k)))
    glyph = _fit(art.shaped_text(letters.BY_NAME[name]["glyph"], 96, (255, 255, 255, 255)), 70, 70)
    img.alpha_composite(glyph, (w - 76 - glyph.width // 2, 74 - glyph.height // 2))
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
