"""The kit samples' shared skeleton (standard library only: the clips are synthesised)."""
import json
import os
import shutil
import tempfile
import unittest

from content import output
from content.kits import sample


class KitSample(unittest.TestCase):
    def setUp(self):
        self.content = tempfile.mkdtemp()
        scenes = ["S%d" % i for i in range(sample.PATH_SCENES)] + ["Kit_A", "Kit_B"]
        with open(os.path.join(self.content, "project.json"), "w", encoding="utf-8") as f:
            json.dump({"scenes": ["Kit_Early"] + scenes}, f)
        self.out = output.Output({}, root=self.content, content=self.content)

    def tearDown(self):
        shutil.rmtree(self.content)

    def test_the_host_comes_first_and_the_sound_manager_hears_the_music(self):
        s = sample.Sample(self.out, "Kit_A", "A kit", slot="Game2", letter="dal", first_visit=True, sound_manager=True)
        s.write(self.out)
        doc = self.out.scenes["scenes/Kit_A.json"]
        names = [o["name"] for o in doc["objects"] if o["parent"] is None]
        self.assertEqual(names[0], "KitHost")
        self.assertIn("Music", names)
        self.assertIn("SoundManager", names)
        host = doc["objects"][0]["components"][0]
        self.assertEqual((host["type"], host["fields"]), ("KitSampleHost",
                                                          {"slot": "Game2", "letter": "dal", "firstVisit": True}))
        sm = next(o for o in doc["objects"] if o["name"] == "SoundManager")["components"][-1]["fields"]
        music = next(o for o in doc["objects"] if o["name"] == "Music")["components"][0]
        self.assertEqual(sm["ASBackeGroundMusic"], {"ref": music["id"]})
        self.assertEqual(sm["letterSound"], {"asset": "Audio/Letters/dal"})

    def test_two_samples_share_their_clips(self):
        for name in ("Kit_A", "Kit_B"):
            sample.Sample(self.out, name, name, sound_manager=True, faa_sound_manager=True).write(self.out)
        self.assertIn(sample.MUSIC + ".wav", self.out.media)

    def test_a_sample_outside_the_samples_part_of_the_build_list_is_refused(self):
        for name in ("Kit_Missing", "Kit_Early"):
            with self.assertRaises(output.ContentError) as e:
                sample.Sample(self.out, name, name).write(self.out)
            self.assertIn("project.json", str(e.exception))
        with self.assertRaises(output.ContentError):
            sample.Sample(self.out, "Other", "x")


if __name__ == "__main__":
    unittest.main()
