"""The word cards' layout: the word's marks stay clear of the picture above them and of the
transliteration below (needs Pillow, as scripts/setup-content.sh installs it; skipped without it)."""
import importlib.util
import json
import os
import unittest

HAVE = importlib.util.find_spec("PIL") is not None
if HAVE:
    from content import art, cards, pictures

WORDS = os.path.join(os.path.dirname(__file__), "..", "data", "words.json")


def layout(word, pic, latin="x"):
    """The card's word placed between its picture and transliteration as draw_card places it, and the
    gaps from the picture down to the word and from the word down to the transliteration."""
    pic_at = ((cards.CARD[0] - pic.width) // 2, 28)
    line, line_at = cards.latin_line(latin)
    text, at = cards.place_word(art.shaped_text(word, cards.WORD_PX, cards.INK), pic, pic_at, line, line_at,
                                cards.CARD[0] - 90, 238, 170)
    return text, cards._ink_gap(pic, pic_at, text, at), cards._ink_gap(text, at, line, line_at)


@unittest.skipUnless(HAVE, "needs Pillow")
class CardLayout(unittest.TestCase):
    def test_a_picture_inked_to_its_foot_keeps_a_shadda_clear(self):
        Image = art._pil()[0]
        # A solid disc to the foot of its box, as the drawn button is, over a word whose shadda stands
        # above its letters.
        disc = Image.new("RGBA", (cards.EMOJI_BOX, cards.EMOJI_BOX + 15), (0, 0, 0, 0))
        art._pil()[1].Draw(disc).ellipse((0, 0, cards.EMOJI_BOX, cards.EMOJI_BOX + 14), fill=(200, 40, 40, 255))
        text, gap, _ = layout("زِرّ", disc)
        self.assertGreaterEqual(gap, cards.MARK_GAP)
        full = cards._fit(art.shaped_text("زِرّ", cards.WORD_PX, cards.INK), cards.CARD[0] - 90, 170)
        self.assertLess(text.height, full.height, "the word is made smaller, not moved into the line below")
        # Nothing above the word: it keeps its full size.
        blank = Image.new("RGBA", disc.size, (0, 0, 0, 0))
        self.assertEqual(layout("زِرّ", blank)[0].size, full.size)

    def test_a_kasra_keeps_clear_of_the_transliteration(self):
        Image = art._pil()[0]
        blank = Image.new("RGBA", (cards.EMOJI_BOX, cards.EMOJI_BOX), (0, 0, 0, 0))
        # A kasra under the word's first letter, over a wide transliteration.
        _, _, below = layout("ظِلّ", blank, "zill zill zill")
        self.assertGreaterEqual(below, cards.MARK_GAP)

    def test_every_cards_word_clears_its_picture_and_transliteration(self):
        with open(WORDS, encoding="utf-8") as f:
            table = json.load(f)["letters"]
        for row in table:
            for word in row["words"]:
                _, above, below = layout(word["arabic"], pictures.draw(word, cards.EMOJI_BOX), word["latin"])
                for gap in (above, below):
                    self.assertGreaterEqual(gap, cards.MARK_GAP, f"{row['letter']}: {word['arabic']}")


if __name__ == "__main__":
    unittest.main()
