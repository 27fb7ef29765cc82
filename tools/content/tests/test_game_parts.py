"""The minigames' shared parts (standard library only: the clips are synthesised, no picture is drawn)."""
import shutil
import tempfile
import unittest
from unittest import mock

from content import letters, output
from content.games import parts, tried


class GameParts(unittest.TestCase):
    def setUp(self):
        self.content = tempfile.mkdtemp()
        self.out = output.Output({}, root=self.content, content=self.content)

    def tearDown(self):
        shutil.rmtree(self.content)

    def test_a_pose_clip_numbers_its_sequences_over_one_timeline(self):
        ref = parts.pose_clip(self.out, "Animations/T/Cow", "Sprites/T/Cow",
                              [("Idle", parts.bob(4)), ("Open", [parts.pose(sy=1.2), parts.pose(dy=0.1)])],
                              under=[("Sprites/T/Shadow", 0, -0.5, 1)])
        self.assertEqual(ref, {"asset": "Animations/T/Cow"})
        doc = __import__("json").loads(self.out.files["Animations/T/Cow.vector.json"])
        self.assertEqual(doc["frame_count"], 6)
        self.assertEqual(doc["sequences"], [{"name": "Idle", "first": 1, "last": 4}, {"name": "Open", "first": 5, "last": 6}])
        self.assertEqual([d["image"] for d in doc["frames"][4]], ["Sprites/T/Shadow", "Sprites/T/Cow"])
        self.assertEqual(doc["frames"][4][1]["scale"], [1.0, 1.2])
        # Asked again by another prefab: the same reference, written once.
        self.assertEqual(parts.pose_clip(self.out, "Animations/T/Cow", "x", [("A", [parts.pose()])]), ref)
        with self.assertRaises(output.ContentError):
            parts.pose_clip(self.out, "Animations/T/Empty", "x", [("A", [])])

    def test_shared_effects_are_made_once(self):
        a = parts.effect(self.out, "Audio/T/Pop", [880], 0.06)
        self.assertEqual(parts.effect(self.out, "Audio/T/Pop", [880], 0.06), a)
        self.assertIn("Audio/T/Pop.wav", self.out.media)

    def test_other_letters_come_from_the_hosts_island(self):
        for host in ("ba", "dadd", "yaa"):
            others = parts.other_letters(host)
            island = letters.island_letters(letters.BY_NAME[host]["island"])
            self.assertEqual(len(others), 3)
            self.assertNotIn(host, others)
            self.assertTrue(set(others) <= set(island))
        with self.assertRaises(output.ContentError):
            parts.letter_sprite("ba", "tiny")

    def test_prefabs_follow_the_slot_rows(self):
        rows = [{"scene": "Island1_Game1", "letter": "ba", "slot": "Game1", "game": "g", "prefab": "Prefabs/Minigames/G/ba"},
                {"scene": "Island1_Game1", "letter": "dal", "slot": "Game1", "game": "g",
                 "prefab": "Prefabs/Minigames/Other/dal"}]
        with mock.patch.object(letters, "SLOT_ROWS", rows):
            written = parts.write_prefabs(self.out, "G", lambda r: {"format": 1, "objects": [], "host": r["letter"]})
            self.assertEqual(written, ["Prefabs/Minigames/G/ba"])
            self.assertIn("Prefabs/Minigames/G/ba.prefab.json", self.out.files)
            with self.assertRaises(output.ContentError):
                parts.write_prefabs(self.out, "Nobody", lambda r: None)
            rows[1]["prefab"] = "Prefabs/Minigames/G/ba"  # a row naming another letter's prefab
            with self.assertRaises(output.ContentError):
                parts.hosts("G")

    def test_a_game_without_rows_is_made_for_the_letters_it_is_tried_on(self):
        # Each as a row of the letter's island's Game1 scene, the slot table untouched.
        made = []
        written = tried.write_prefabs(self.out, "New", lambda r: made.append(r) or {"format": 1, "objects": []},
                                      ["ba", "yaa"])
        self.assertEqual(written, ["Prefabs/Minigames/New/ba", "Prefabs/Minigames/New/yaa"])
        self.assertIn("Prefabs/Minigames/New/yaa.prefab.json", self.out.files)
        self.assertEqual([(r["scene"], r["letter"], r["slot"]) for r in made],
                         [("Island1_Game1", "ba", "Game1"), ("Island5_Game1", "yaa", "Game1")])
        self.assertFalse(parts.hosts("New"))


if __name__ == "__main__":
    unittest.main()
