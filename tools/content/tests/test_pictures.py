"""The word pictures: no two letters show the same thing (standard library only: nothing is drawn)."""
import unittest

from content import pictures


def words(*rows):
    """words.json rows: (letter, [(arabic, entry), ...])."""
    return [{"letter": letter, "words": [dict(entry, arabic=arabic) for arabic, entry in ws]} for letter, ws in rows]


def animals(*rows):
    return [dict(entry, name=name, animal=animal) for name, animal, entry in rows]


MONKEY, MONKEY_FACE = {"emoji": ["U+1F412"]}, {"emoji": ["U+1F435"]}
SNOW, SNOW_PLAIN = {"emoji": ["U+2744", "U+FE0F"]}, {"emoji": ["U+2744"]}


class SharedPictures(unittest.TestCase):
    def test_the_tables_show_every_letter_its_own_pictures(self):
        self.assertEqual(pictures.check(), [])

    def test_two_letters_showing_one_thing_are_named(self):
        cases = [
            ("the same emoji", words(("qaf", [("قِرْد", MONKEY)])), animals(("sheen", "شِمْبَانْزِي", MONKEY))),
            ("emoji the font draws alike", words(("qaf", [("قِرْد", MONKEY_FACE)])),
             animals(("sheen", "شِمْبَانْزِي", MONKEY))),
            ("one emoji with and without its variation selector", words(("thaa", [("ثَلْج", SNOW)]), ("seen", [("ثَلْج", SNOW_PLAIN)])),
             []),
            ("one drawing", words(("taa", [("تَمْر", {"picture": "dates"})]), ("raa", [("رُطَب", {"picture": "dates"})])), []),
        ]
        for what, w, a in cases:
            faults = pictures.check(words=w, animals=a)
            self.assertEqual(len(faults), 1, what)
            letters = {r["letter"] for r in w} | {r["name"] for r in a}
            for letter in letters:
                self.assertIn(f"({letter})", faults[0], what)

    def test_one_letter_may_show_a_picture_twice(self):
        self.assertEqual(pictures.check(words=words(("sheen", [("شَمْس", SNOW)])), animals=animals(("sheen", "شَمْس", SNOW))),
                         [])

    def test_an_entry_names_one_picture(self):
        bad = [{}, {"emoji": ["U+1F412"], "picture": "dates"}, {"picture": "unicorn"}, {"emoji": []}, {"emoji": ["1F412"]}]
        for entry in bad:
            with self.assertRaises(ValueError, msg=entry):
                pictures.check(words=words(("ba", [("بَطَّة", entry)])), animals=[])


if __name__ == "__main__":
    unittest.main()
