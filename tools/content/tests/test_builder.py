"""The scene builder's ids and the validation of what it writes (standard library only)."""
import os
import tempfile
import unittest

from content import output, validate
from content.builder import Scene, button, call, comp, ref


def hud(extra):
    """A small HUD; with `extra`, two more buttons (repeated names), one referred to by the controller."""
    sc = Scene()
    root = sc.obj("Root")
    ctrl = sc.add(root, comp("Controller"))
    hud = sc.obj("HUD", parent=root)
    home = button(sc, "Button", hud, (0, 1), (0, 0), (10, 10), (1, 1, 1, 1), "Home", [call(ctrl, "Go")])
    if extra:
        more = button(sc, "Button", hud, (0, 1), (0, 0), (10, 10), (1, 1, 1, 1), "More", [call(ctrl, "Go")])
        button(sc, "Button", hud, (0, 1), (0, 0), (10, 10), (1, 1, 1, 1), "Back", [call(ctrl, "Go")])
    sc.obj("Chest", parent=hud, components=[comp("Image"), comp("Image")])
    ctrl["fields"]["home"] = ref(home)
    if extra:
        ctrl["fields"]["more"] = ref(more)
    return sc


class StableIds(unittest.TestCase):
    def test_paths_name_objects_and_components(self):
        doc = hud(True).doc()
        self.assertEqual([o["id"] for o in doc["objects"]],
                         ["Root", "Root/HUD", "Root/HUD/Button", "Root/HUD/Button/Label", "Root/HUD/Button~2",
                          "Root/HUD/Button~2/Label", "Root/HUD/Button~3", "Root/HUD/Button~3/Label", "Root/HUD/Chest"])
        self.assertEqual([o["parent"] for o in doc["objects"][:3]], [None, "Root", "Root/HUD"])
        self.assertEqual([c["id"] for c in doc["objects"][-1]["components"]],
                         ["Root/HUD/Chest#Image", "Root/HUD/Chest#Image~2"])
        fields = doc["objects"][0]["components"][0]["fields"]
        self.assertEqual(fields["home"], {"ref": "Root/HUD/Button"})
        on_click = doc["objects"][2]["components"][1]["fields"]["on_click"]
        self.assertEqual(on_click, [{"target": {"ref": "Root#Controller"}, "method": "Go"}])

    def test_names_that_would_make_ids_ambiguous_are_refused(self):
        for bad in ("", "A/B", "A#B"):
            with self.assertRaises(ValueError):
                Scene().obj(bad)
        sc = Scene()
        sc.obj("Button")
        sc.obj("Button")
        with self.assertRaises(ValueError):
            sc.obj("Button~2")

    def test_adding_an_object_changes_only_its_lines_and_those_that_refer_to_it(self):
        before = output.dumps(hud(False).doc())
        after = hud(True).doc()
        new = {o["id"] for o in after["objects"] if o["id"].startswith("Root/HUD/Button~")}
        # Without the new objects and the one field that refers to them, the file is byte for byte the same.
        after["objects"] = [o for o in after["objects"] if o["id"] not in new]
        self.assertIn(after["objects"][0]["components"][0]["fields"].pop("more")["ref"], new)
        self.assertEqual(output.dumps(after), before)


TYPES = {"Controller": {"fields": {"home": "ref:Object", "more": "ref:Object"},
                        "methods": {"Go": [], "Set": ["bool"]}},
         "Image": {"fields": {"color": "color", "sprite": "asset:sprite"}, "methods": {}},
         "Button": {"fields": {"on_click": "events"}, "methods": {}},
         "Text": {"fields": {k: "string" for k in ("text", "font_size", "color", "alignment", "raycast_target")},
                  "methods": {}}}


class Validation(unittest.TestCase):
    def problems(self, sc):
        return validate.scene(TYPES, "scenes/X.json", sc.doc())

    def test_a_clean_scene_passes(self):
        self.assertEqual(self.problems(hud(True)), [])

    def test_each_fault_names_file_object_component_and_field(self):
        cases = [
            (lambda sc, o, c: sc.add(o, comp("NoSuchType")), "scenes/X.json: Root: NoSuchType: unknown component type"),
            (lambda sc, o, c: c["fields"].update(orthographic_sise=3),
             "scenes/X.json: Root: Controller.orthographic_sise: unknown field"),
            (lambda sc, o, c: sc.obj("B", components=[comp("Button", on_click=[call(c, "NoSuchMethod")])]),
             "scenes/X.json: B: Button.on_click: Controller has no method NoSuchMethod"),
            (lambda sc, o, c: sc.obj("B", components=[comp("Button", on_click=[call(c, "Set", {"int": 1})])]),
             "scenes/X.json: B: Button.on_click: Set takes ['bool'], given int"),
            (lambda sc, o, c: sc.obj("B", components=[comp("Button", on_click=[call(o, "Nothing")])]),
             "scenes/X.json: B: Button.on_click: Root has no method Nothing"),
            (lambda sc, o, c: sc.obj("B", components=[comp("Button", on_click=[{"target": {"ref": "Gone"},
                                                                                 "method": "Go"}])]),
             "scenes/X.json: B: Button.on_click: target of Go is not in the file"),
        ]
        for spoil, message in cases:
            sc = hud(False)
            spoil(sc, sc.objects[0], sc.objects[0]["components"][0])
            self.assertEqual(self.problems(sc), [message])

    def test_an_object_target_may_use_set_active_or_a_component_method(self):
        sc = hud(False)
        o = sc.objects[0]
        sc.obj("B", components=[comp("Button", on_click=[call(o, "SetActive", {"bool": False}), call(o, "Go")])])
        self.assertEqual(self.problems(sc), [])

    def test_nothing_is_written_when_validation_fails(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = output.Output(TYPES, root=tmp)
            bad = hud(False)
            bad.add(bad.objects[0], comp("NoSuchType"))
            out.json("scenes/Good.json", hud(False))
            out.json("scenes/Bad.json", bad)
            with self.assertRaises(output.ContentError) as e:
                out.finish(partial=True)
            self.assertIn("scenes/Bad.json: Root: NoSuchType", str(e.exception))
            self.assertEqual(os.listdir(tmp), [])


if __name__ == "__main__":
    unittest.main()
