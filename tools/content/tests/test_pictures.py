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

    def test_one_letter_may_show_a_picture_on_two_cards(self):
        self.assertEqual(pictures.check(words=words(("sheen", [("شَمْس", SNOW), ("شِتَاء", SNOW)])), animals=[]), [])

    def test_an_entry_names_one_picture(self):
        bad = [{}, {"emoji": ["U+1F412"], "picture": "dates"}, {"picture": "unicorn"}, {"emoji": []}, {"emoji": ["1F412"]}]
        for entry in bad:
            with self.assertRaises(ValueError, msg=entry):
                pictures.check(words=words(("ba", [("بَطَّة", entry)])), animals=[])


SUN = {"emoji": ["U+2600", "U+FE0F"]}
CHIMP = {"picture": "chimpanzee"}
SHEEN_CARDS = words(("sheen", [("شَمْس", SUN), ("شَجَرَة", {"emoji": ["U+1F333"]})]))


class TracingAnimals(unittest.TestCase):
    def test_a_tracing_picture_that_is_no_animal_or_one_of_the_letters_cards_is_refused(self):
        cases = [
            ("the sun is no animal and is a card", SHEEN_CARDS, animals(("sheen", "شَمْس", SUN)),
             ["not an animal", "card شَمْس"]),
            ("a drawing that is no animal", words(("sheen", [])), animals(("sheen", "شَمْعَة", {"picture": "button"})),
             ["not an animal"]),
            ("an animal the letter's cards show", words(("sheen", [("شَاة", {"emoji": ["U+1F411"]})])),
             animals(("sheen", "شَاة", {"emoji": ["U+1F411"]})), ["card شَاة"]),
            ("a card's picture under another name", words(("qaf", [("قِرْد", MONKEY_FACE)])),
             animals(("qaf", "قِرْدَة", MONKEY)), ["card قِرْد"]),
            ("a card's word vowelled otherwise", words(("sheen", [("شِمْبَانْزِي", MONKEY)])), animals(("sheen", "شمبانزي", CHIMP)),
             ["card شِمْبَانْزِي"]),
        ]
        for what, w, a, expected in cases:
            faults = pictures.check(words=w, animals=a)
            self.assertEqual(len(faults), len(expected), f"{what}: {faults}")
            for fault, part in zip(faults, expected):
                self.assertIn(part, fault, what)
                self.assertIn("tracing.json: ", fault, what)

    def test_animals_drawn_or_emoji_and_in_sequences_pass(self):
        for entry in [CHIMP, {"picture": "hoopoe"}, {"emoji": ["U+1F987"]}, {"emoji": ["U+1F426", "U+200D", "U+2B1B"]},
                      {"emoji": ["U+1F43F", "U+FE0F"]}]:
            self.assertEqual(pictures.check(words=SHEEN_CARDS, animals=animals(("sheen", "شِمْبَانْزِي", entry))), [],
                             entry)


if __name__ == "__main__":
    unittest.main()
