"""Made once for every screen: the letter sprites Sprites/Letters/<letter>_<form> and the spoken
letter names Audio/Letters/<letter>. Screens refer to these and make no copies."""
from . import art, letters, speech

NAME = "alphabet"


def build(out):
    art.letter_sprites(out)
    for r in letters.LETTERS:
        speech.line(out, f"Audio/Letters/{r['name']}", r["arabic_name"])
