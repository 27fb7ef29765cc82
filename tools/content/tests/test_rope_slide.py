"""The rope slide's generated templates keep the ropes usable (standard library only: reads the
committed prefab): linked ropes hang where a tap can fly between them, a flight ends inside the next
rope's grab zone, the running runner reaches a ravine's first rope, and no grab zone meets the
segment's pass trigger (a zone the rope leaves switches off for good)."""
import json
import math
import os
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
PREFAB = os.path.join(ROOT, "content", "Prefabs", "Minigames", "RopeSlide", "meem.prefab.json")
SEG_W = 19.0
RUNNER_R = 0.5


def comp_of(obj, type_):
    return next((c for c in obj["components"] if c["type"] == type_), None)


def ground_y(points, x):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if min(x0, x1) <= x <= max(x0, x1):
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    raise ValueError(x)


class RopeSlideTemplates(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(PREFAB, encoding="utf-8") as f:
            cls.objects = json.load(f)["objects"]
        cls.by_id = {o["id"]: o for o in cls.objects}
        cls.comp_owner = {c["id"]: o for o in cls.objects for c in o["components"]}

    def children(self, o):
        return [c for c in self.objects if c["parent"] == o["id"]]

    def local_p(self, o):
        return o.get("transform", {}).get("p", [0, 0, 0])

    def grab_zones(self, rope):
        """(trigger centre, radius, hinge offset) of the rope template's grab end, relative to the rope's origin."""
        end = next(o for o in self.objects if o["parent"] == rope["id"] and comp_of(o, "RopeTrigger"))
        p = self.local_p(end)
        circle = comp_of(end, "CircleCollider")["fields"]
        off = circle.get("offset", [0, 0])
        hinge = comp_of(end, "RopeTrigger")["fields"]["hingeOffset"]
        return (p[0] + off[0], p[1] + off[1]), circle["radius"], hinge

    def rope_segments(self):
        segs = [o for o in self.objects if comp_of(o, "SpawnRopePoint")]
        self.assertTrue(segs, "no segment hangs ropes")
        return segs

    def test_linked_ropes_are_flyable_within_and_across_segments(self):
        for seg in self.rope_segments():
            placer = comp_of(seg, "SpawnRopePoint")["fields"]
            xs = [self.local_p(self.by_id[r["ref"]])[0] for r in placer["RopePoints"]]
            gaps = [a - b for a, b in zip(xs, xs[1:])] + [xs[-1] - (xs[0] - SEG_W)]
            for g in gaps:
                # Linked below 7; a tap flies within [3.5, 9].
                self.assertTrue(3.5 <= g < 7.0, f"{seg['name']}: ropes {g} apart")

    def test_a_flight_ends_inside_the_next_grab_zone(self):
        for seg in self.rope_segments():
            for r in comp_of(seg, "SpawnRopePoint")["fields"]["Ropes"]:
                rope = self.by_id[r["ref"]]
                (cx, cy), radius, hinge = self.grab_zones(rope)
                # The flight's end is the next rope's end + hingeOffset, the runner's centre.
                self.assertLess(math.hypot(hinge[0] - cx, hinge[1] - cy), radius, rope["name"])

    def test_the_running_runner_reaches_the_first_rope_and_no_zone_meets_the_pass_trigger(self):
        for seg in self.rope_segments():
            kids = {c["name"]: c for c in self.children(seg)}
            edge = comp_of(kids["Ground"], "EdgeCollider")["fields"]["points"]
            pass_box = comp_of(kids["PassTrigger"], "BoxCollider")["fields"]
            pass_lo = pass_box["offset"][0] - pass_box["size"][0] / 2
            placer = comp_of(seg, "SpawnRopePoint")["fields"]
            rope = self.by_id[placer["Ropes"][0]["ref"]]
            (cx, cy), radius, _ = self.grab_zones(rope)
            for k, ref in enumerate(placer["RopePoints"]):
                px, py = self.local_p(self.by_id[ref["ref"]])[:2]
                zone_x, zone_y = px + cx, py + cy
                self.assertLess(zone_x + radius, pass_lo, f"{seg['name']}: rope {k} zone meets the pass trigger")
                if k == 0:
                    runner_y = ground_y(edge, zone_x) + 0.1 + RUNNER_R  # the circle's offset and radius
                    self.assertLess(zone_y - runner_y, radius + RUNNER_R, f"{seg['name']}: first rope out of reach")


if __name__ == "__main__":
    unittest.main()
