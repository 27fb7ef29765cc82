"""Made once for every screen: the letter sprites Sprites/Letters/<letter>_<form> and the spoken
letter names Audio/Letters/<letter>. Screens refer to these and make no copies."""
from . import art, letters, speech

NAME = "alphabet"


def sprite(name, form="isolated"):
    return f"Sprites/Letters/{name}_{form}"


def fit(out, name, form, box):
    """The size of the letter's sprite scaled to fit `box` (w, h) with its own proportions."""
    w, h = out.facts(sprite(name, form) + ".png")["size"]
    k = min(box[0] / w, box[1] / h)
    return [round(w * k), round(h * k)]


def build(out):
    for name in letters.NAMES:
        for form in letters.FORMS:
            art.letter_sprite(out, sprite(name, form), letters.form_text(name, form))
    for r in letters.LETTERS:
        speech.line(out, f"Audio/Letters/{r['name']}", r["arabic_name"], pace="name")
