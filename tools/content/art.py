"""Placeholder pictures: Arabic text shaped with raqm in the Amiri font, the colour glyphs of Noto
Color Emoji, and scenery drawn with Pillow (gradients, rounded shapes, a highlight and a shadow).

Pillow is imported only when a picture has to be made, so the JSON stage runs without it.
Every descriptor says "placeholder": true and its source, so art can replace the files one for one.
"""
import io
import os

AMIRI = "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf"
EMOJI = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
EMOJI_PX = 109  # the colour font's one native size

# Letter sprites: each cropped to its ink (our choice: a letter fills whatever frame shows it, so
# even the flattest form stays large), drawn big enough to be scaled down; dark ink with a white
# outline reads on any island colour.
LETTER_FONT_PX = 240
LETTER_INK = (27, 42, 74, 255)
LETTER_OUTLINE = (255, 255, 255, 255)
LETTER_OUTLINE_PX = 8


def _pil():
    from PIL import Image, ImageDraw, ImageFilter, ImageFont
    return Image, ImageDraw, ImageFilter, ImageFont


def png(img):
    buf = io.BytesIO()
    img.save(buf, "PNG")
    return buf.getvalue()


def rgba(hex_colour, alpha=255):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4)) + (alpha,)


def shade(colour, f):
    """The colour lightened (f > 0) or darkened (f < 0) by the fraction f."""
    r, g, b = colour[:3]
    t = 255 if f > 0 else 0
    f = abs(f)
    return tuple(round(c + (t - c) * f) for c in (r, g, b)) + tuple(colour[3:])


def shaped_text(text, px, ink, outline=None, outline_px=0, margin=4):
    """Arabic text shaped right to left by raqm, on a picture cropped to its ink and outline."""
    Image, ImageDraw, _, ImageFont = _pil()
    font = ImageFont.truetype(AMIRI, px, layout_engine=ImageFont.Layout.RAQM)
    opts = {"direction": "rtl", "language": "ar"}
    l, t, r, b = font.getbbox(text, stroke_width=outline_px, **opts)
    img = Image.new("RGBA", (r - l + 2 * margin, b - t + 2 * margin), (0, 0, 0, 0))
    ImageDraw.Draw(img).text((margin - l, margin - t), text, font=font, fill=ink, stroke_width=outline_px,
                             stroke_fill=outline or ink, **opts)
    return img


def soft_shadow(img, offset=(0, 6), blur=6, alpha=90):
    """The picture over a blurred dark copy of its silhouette, on a canvas grown to hold both."""
    Image, _, ImageFilter, _ = _pil()
    pad = blur * 2 + max(abs(offset[0]), abs(offset[1]))
    w, h = img.size
    out = Image.new("RGBA", (w + 2 * pad, h + 2 * pad), (0, 0, 0, 0))
    shadow = Image.new("RGBA", img.size, (0, 0, 0, alpha))
    shadow.putalpha(img.getchannel("A").point(lambda a: a * alpha // 255))
    layer = Image.new("RGBA", out.size, (0, 0, 0, 0))
    layer.paste(shadow, (pad + offset[0], pad + offset[1]))
    out = Image.alpha_composite(out, layer.filter(ImageFilter.GaussianBlur(blur)))
    top = Image.new("RGBA", out.size, (0, 0, 0, 0))
    top.paste(img, (pad, pad))
    return Image.alpha_composite(out, top)


def emoji(codepoints, px, shadow=True):
    """An emoji drawn at the font's native size with its own colours, scaled to `px` (the longer
    side) with a Lanczos filter, with a soft shadow."""
    Image, ImageDraw, _, ImageFont = _pil()
    font = ImageFont.truetype(EMOJI, EMOJI_PX)
    text = "".join(chr(c) for c in codepoints)
    img = Image.new("RGBA", (EMOJI_PX * 2, EMOJI_PX * 2), (0, 0, 0, 0))
    ImageDraw.Draw(img).text((EMOJI_PX // 2, EMOJI_PX // 2), text, font=font, embedded_color=True)
    img = img.crop(img.getbbox())
    w, h = img.size
    k = px / max(w, h)
    img = img.resize((max(1, round(w * k)), max(1, round(h * k))), Image.LANCZOS)
    return soft_shadow(img, offset=(0, max(2, px // 40)), blur=max(2, px // 40)) if shadow else img


def gradient(size, top, bottom):
    Image, _, _, _ = _pil()
    w, h = size
    col = Image.new("RGBA", (1, h))
    for y in range(h):
        f = y / max(1, h - 1)
        col.putpixel((0, y), tuple(round(a + (b - a) * f) for a, b in zip(top, bottom)))
    return col.resize((w, h))


# Shapes are drawn at SMOOTH times their size and box-filtered down: Pillow draws hard edges, so
# this is what gives every drawn outline its anti-aliased edge.
SMOOTH = 4


def smooth(size, paint, mode="RGBA"):
    """A picture of `size` painted by paint(draw, k) at k = SMOOTH times the size (so the painter
    scales its coordinates by k) and scaled down: its edges anti-aliased."""
    Image, ImageDraw, _, _ = _pil()
    w, h = size
    big = Image.new(mode, (w * SMOOTH, h * SMOOTH), 0 if mode == "L" else (0, 0, 0, 0))
    paint(ImageDraw.Draw(big), SMOOTH)
    return big.resize((w, h), Image.BOX)


def rounded_mask(size, radius):
    w, h = size
    return smooth(size, lambda d, k: d.rounded_rectangle((0, 0, w * k - 1, h * k - 1), radius * k, fill=255), "L")


def ellipse_mask(size):
    w, h = size
    return smooth(size, lambda d, k: d.ellipse((0, 0, w * k - 1, h * k - 1), fill=255), "L")


def rounded(size, colour, radius, highlight=True):
    """A rounded shape filled top-light to bottom-dark, with a glossy band along its top."""
    Image, _, _, _ = _pil()
    w, h = size
    img = gradient(size, shade(colour, 0.25), shade(colour, -0.2))
    img.putalpha(rounded_mask(size, radius))
    if highlight:
        m = max(4, min(w, h) // 12)
        gloss = smooth(size, lambda d, k: d.rounded_rectangle((m * k, m * k, (w - 1 - m) * k, h // 3 * k),
                                                              radius // 2 * k, fill=(255, 255, 255, 70)))
        img = Image.alpha_composite(img, gloss)
    return img


def chest(opened):
    """The HUD chest: a wooden box with gold bands; open, its lid stands up over a golden glow."""
    Image, ImageDraw, _, _ = _pil()
    wood, gold = rgba("#A0622D"), rgba("#F2C14E")
    w, h = 180, 160
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    body = rounded((160, 86), wood, 14)
    band = smooth(body.size, lambda d, k: (d.rectangle((0, 36 * k, 160 * k, 48 * k), fill=gold),
                                           d.rounded_rectangle((68 * k, 28 * k, 92 * k, 58 * k), 5 * k,
                                                               fill=shade(gold, -0.15))))
    body = Image.alpha_composite(body, band)
    if opened:
        glow = smooth((w, h), lambda d, k: d.ellipse((30 * k, 40 * k, 150 * k, 100 * k), fill=(255, 230, 120, 200)))
        img = Image.alpha_composite(img, glow)
        lid = rounded((160, 46), shade(wood, 0.1), 16)
        ImageDraw.Draw(lid).rectangle((0, 30, 159, 38), fill=gold)
        img.paste(lid, (10, 2), lid)
    else:
        lid = rounded((164, 50), shade(wood, 0.1), 20)
        ImageDraw.Draw(lid).rectangle((0, 34, 163, 44), fill=gold)
        img.paste(lid, (8, 26), lid)
    img.paste(body, (10, 68), body)
    return soft_shadow(img, offset=(0, 4), blur=4)


def blob(size, colour):
    """A round body with a highlight and a shadow."""
    Image, _, _, _ = _pil()
    w, h = size
    img = gradient(size, shade(colour, 0.3), shade(colour, -0.25))
    img.putalpha(ellipse_mask(size))
    gloss = smooth(size, lambda d, k: d.ellipse((w // 5 * k, h // 10 * k, w // 2 * k, h // 3 * k),
                                                fill=(255, 255, 255, 80)))
    return soft_shadow(Image.alpha_composite(img, gloss), offset=(0, 4), blur=4)


MONSTER = rgba("#8C59CC")
MONSTER_MOODS = ("smile", "yum", "no")
# The monster's face stands 60 of its 360 units above the middle of its square: the head bone of
# its skeletons and the costume pieces are placed from there.
MONSTER_FACE_UP = 60


def monster(side=360, part="all", mood="smile"):
    """The game's one monster: a round purple body with two little horns, big eyes, pink cheeks,
    arms and feet, drawn on a square of `side` px (360 units). part "body" is everything but the face
    (eyes, brows, cheeks, mouth), "face" the face alone on a square of two thirds of the side centred
    MONSTER_FACE_UP units above the middle, "all" both. mood: "smile", "yum" (a big open smile and a
    licking tongue, eyes shut with joy) or "no" (a frown under cross brows)."""
    Image, _, _, _ = _pil()
    u = side / 360
    dark, light = shade(MONSTER, -0.3), shade(MONSTER, 0.35)
    ink, white, pink = (40, 28, 60, 255), (255, 255, 255, 255), (240, 110, 140, 255)

    def body(d, k):
        q = k * u
        d.polygon([(112 * q, 78 * q), (128 * q, 22 * q), (150 * q, 66 * q)], fill=light)  # horns
        d.polygon([(248 * q, 78 * q), (232 * q, 22 * q), (210 * q, 66 * q)], fill=light)
        for x in (112, 204):  # feet
            d.ellipse((x * q, 316 * q, (x + 48) * q, 346 * q), fill=dark)
        d.ellipse((34 * q, 196 * q, 92 * q, 236 * q), fill=shade(MONSTER, -0.1))  # arms
        d.ellipse((268 * q, 196 * q, 326 * q, 236 * q), fill=shade(MONSTER, -0.1))

    def belly(d, k):
        q = k * u
        d.ellipse((122 * q, 200 * q, 238 * q, 300 * q), fill=shade(MONSTER, 0.45))

    def face(d, k):
        q = k * u

        def box(*v):
            return tuple(c * q for c in v)
        for cx in (142, 218):
            if mood == "yum":  # eyes shut with joy: two upward arcs
                d.arc(box(cx - 26, 96, cx + 26, 136), 200, 340, fill=ink, width=round(8 * q))
                continue
            d.ellipse(box(cx - 30, 78, cx + 30, 142), fill=white, outline=ink, width=round(3 * q))
            d.ellipse(box(cx - 15, 100, cx + 15, 132), fill=ink)
            d.ellipse(box(cx - 8, 104, cx + 2, 114), fill=white)
        if mood == "no":  # brows drawn down toward the middle
            d.line([box(112, 70)[:2], box(166, 84)[:2]], fill=ink, width=round(8 * q))
            d.line([box(248, 70)[:2], box(194, 84)[:2]], fill=ink, width=round(8 * q))
        for cx in (112, 248):  # cheeks
            d.ellipse(box(cx - 16, 150, cx + 16, 168), fill=(255, 150, 190, 160))
        if mood == "smile":
            d.chord(box(140, 130, 220, 190), 0, 180, fill=ink)
            d.chord(box(160, 164, 200, 190), 0, 180, fill=pink)
        elif mood == "yum":
            d.chord(box(130, 124, 230, 200), 0, 180, fill=ink)
            d.ellipse(box(188, 166, 222, 204), fill=pink)  # the tongue licking the lips
        else:
            d.arc(box(150, 160, 210, 200), 200, 340, fill=ink, width=round(8 * q))

    img = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    if part in ("all", "body"):
        img.alpha_composite(smooth((side, side), body))
        # The body's shine on its left flank: on the head it would show through shut eyes.
        tw, th = round(240 * u), round(290 * u)
        trunk = gradient((tw, th), shade(MONSTER, 0.3), shade(MONSTER, -0.25))
        trunk.putalpha(ellipse_mask((tw, th)))
        trunk.alpha_composite(smooth((tw, th), lambda d, k: d.ellipse((tw * 0.07 * k, th * 0.42 * k, tw * 0.2 * k,
                                                                        th * 0.66 * k), fill=(255, 255, 255, 70))))
        trunk = soft_shadow(trunk, offset=(0, 4), blur=4)
        img.alpha_composite(trunk, ((side - trunk.size[0]) // 2, round(350 * u) - trunk.size[1]))
        img.alpha_composite(smooth((side, side), belly))
    if part in ("all", "face"):
        img.alpha_composite(smooth((side, side), face))
    if part == "face":
        f = round(240 * u)
        top = round((180 - MONSTER_FACE_UP - 120) * u)
        img = img.crop(((side - f) // 2, top, (side - f) // 2 + f, top + f))
    return img


def picture(out, path, source, inputs, draw, **extra):
    """The sprite resource `path` (its .sprite.json and the PNG beside it) drawn by draw()."""
    def make():
        img = draw()
        if img.convert("RGBA").getcolors(1) is not None:
            raise ValueError("a picture of a single colour")
        return png(img), {"size": list(img.size)}
    name = os.path.basename(path) + ".png"
    facts = out.made(path + ".png", __file__, dict(inputs, source=source), make)
    out.sprite(path, name, facts, source, **extra)
    return {"asset": path}


def letter_sprite(out, path, text):
    """One letter sprite: `text` (a letter, joined forms through the tatweel) in Amiri."""
    return picture(out, path, "Amiri", {"text": text},
                   lambda: shaped_text(text, LETTER_FONT_PX, LETTER_INK, LETTER_OUTLINE, LETTER_OUTLINE_PX))
