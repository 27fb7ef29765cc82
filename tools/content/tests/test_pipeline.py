"""The check's comparison, the media manifest and the slot table (standard library only)."""
import json
import os
import shutil
import tempfile
import unittest

from content import games, letters, output, sounds


def write(root, path, data):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


class Run:
    """A generator run over a small module into a scratch content directory."""

    def __init__(self, content, check=False, notes=(523, 659)):
        self.tmp = tempfile.mkdtemp()
        root = self.tmp if check else content
        self.out = output.Output({}, root=root, check=check, content=content)
        self.out.json("scenes/A.json", {"format": 1, "objects": []})
        sounds.clip(self.out, "Audio/Sfx/Ping", list(notes), 0.05)
        self.out.finish()

    def problems(self, content):
        found = [f"content/{p}: its inputs changed" for p in self.out.stale]
        return found + output.compare(self.tmp, self.out.media, content)

    def close(self):
        shutil.rmtree(self.tmp)


class Check(unittest.TestCase):
    def setUp(self):
        self.content = tempfile.mkdtemp()
        Run(self.content).close()

    def tearDown(self):
        shutil.rmtree(self.content)

    def check(self, **kw):
        r = Run(self.content, check=True, **kw)
        try:
            return r.problems(self.content)
        finally:
            r.close()

    def test_a_fresh_run_matches(self):
        self.assertEqual(self.check(), [])
        with open(os.path.join(self.content, "manifest.json"), encoding="utf-8") as f:
            entry = json.load(f)["Audio/Sfx/Ping.wav"]
        self.assertEqual(entry["facts"], {"length": 0.1})

    def test_each_difference_is_named(self):
        write(self.content, "scenes/A.json", b'{"format": 1, "objects": [], "x": 1}\n')
        write(self.content, "scenes/Stray.json", b"{}\n")
        write(self.content, "Audio/Sfx/Ping.wav", b"RIFF")
        self.assertEqual(self.check(), [
            "content/scenes/A.json: differs from what the generator makes",
            "content/Audio/Sfx/Ping.wav: its hash differs from the one in manifest.json",
            "content/scenes/Stray.json: not made by the generator"])
        os.remove(os.path.join(self.content, "Audio/Sfx/Ping.wav"))
        self.assertIn("content/Audio/Sfx/Ping.wav: missing (listed in manifest.json)", self.check())

    def test_media_are_remade_only_when_their_inputs_change(self):
        self.assertEqual(self.check(notes=(440, 659)), ["content/Audio/Sfx/Ping.wav: its inputs changed"])
        wav = os.path.join(self.content, "Audio/Sfx/Ping.wav")
        os.utime(wav, (0, 0))
        Run(self.content).close()  # same inputs: the file is kept as it is
        self.assertEqual(os.stat(wav).st_mtime, 0)
        Run(self.content, notes=(440, 659)).close()
        self.assertNotEqual(os.stat(wav).st_mtime, 0)
        self.assertEqual(self.check(notes=(440, 659)), [])

    def test_a_descriptor_whose_length_disagrees_with_its_file_stops_the_run(self):
        with open(os.path.join(self.content, "manifest.json"), encoding="utf-8") as f:
            manifest = json.load(f)
        manifest["Audio/Sfx/Ping.wav"]["facts"]["length"] = 0.5
        write(self.content, "manifest.json", output.dumps(manifest))
        with self.assertRaises(output.ContentError) as e:
            Run(self.content)
        self.assertIn("Audio/Sfx/Ping.audio.json: length 0.5 s", str(e.exception))


    def test_a_recording_in_a_placeholders_place_is_kept(self):
        recording, length = sounds.chime_wav([300, 400, 500], 0.2)
        write(self.content, "Audio/Sfx/Ping.wav", recording)
        final = {"length": round(length, 4), "file": "Ping.wav", "placeholder": False, "source": "recorded"}
        write(self.content, "Audio/Sfx/Ping.audio.json", output.dumps(final))
        Run(self.content, notes=(440, 659)).close()  # other inputs: a placeholder would be remade
        with open(os.path.join(self.content, "Audio/Sfx/Ping.wav"), "rb") as f:
            self.assertEqual(f.read(), recording)
        with open(os.path.join(self.content, "Audio/Sfx/Ping.audio.json"), encoding="utf-8") as f:
            self.assertEqual(json.load(f), final)
        self.assertEqual(self.check(notes=(440, 659)), [])
        # A recording whose descriptor gives the wrong length stops the run, as a placeholder does.
        write(self.content, "Audio/Sfx/Ping.audio.json", output.dumps(dict(final, length=9)))
        with self.assertRaises(output.ContentError) as e:
            Run(self.content)
        self.assertIn("Audio/Sfx/Ping.audio.json: length 9 s", str(e.exception))


class Slots(unittest.TestCase):
    def test_island_scenes_take_each_letters_game_from_its_row(self):
        out = output.Output({}, root=tempfile.gettempdir())
        rows = [dict(r) for r in letters.SLOT_ROWS]
        rows[0]["prefab"] = "Prefabs/Minigames/CowMouths/ba"
        saved, letters.SLOT_ROWS = letters.SLOT_ROWS, rows
        try:
            games.island_scene(out, rows[0]["scene"])
        finally:
            letters.SLOT_ROWS = saved
        doc = json.loads(out.files["scenes/Island1_Game1.json"])
        g = doc["objects"][1]["components"][0]["fields"]["games"]
        self.assertEqual(len(g), 28)
        self.assertEqual(g[letters.NAMES.index("ba")], {"asset": "Prefabs/Minigames/CowMouths/ba"})
        for r in rows:
            if r["scene"] == "Island1_Game1":
                self.assertEqual(g[letters.NAMES.index(r["letter"])], {"asset": r["prefab"]})
        self.assertEqual(g[letters.NAMES.index("alf")], {"asset": games.STAND_IN})  # not on this island


if __name__ == "__main__":
    unittest.main()
