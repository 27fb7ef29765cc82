"""The scene builder's ids and the validation of what it writes (standard library only)."""
import os
import tempfile
import unittest

from content import builder, output, validate
from content.builder import Scene, button, call, comp, ref


def hud(extra):
    """A small HUD; with `extra`, one more button (a repeated name) that a controller refers to."""
    sc = Scene()
    root = sc.obj("Root")
    ctrl = sc.add(root, comp("Controller"))
    hud = sc.obj("HUD", parent=root)
    home = button(sc, "Button", hud, (0, 1), (0, 0), (10, 10), (1, 1, 1, 1), "Home", [call(ctrl, "Go")])
    more = button(sc, "Button", hud, (0, 1), (0, 0), (10, 10), (1, 1, 1, 1), "More", [call(ctrl, "Go")]) if extra else None
    button(sc, "Button", hud, (0, 1), (0, 0), (10, 10), (1, 1, 1, 1), "Back", [call(ctrl, "Go")]) if extra else None
    sc.obj("Chest", parent=hud, components=[comp("Image"), comp("Image")])
    ctrl["fields"]["home"] = ref(home)
    if more:
        ctrl["fields"]["more"] = ref(more)
    return sc


class StableIds(unittest.TestCase):
    def setUp(self):
        self.style = builder.ID_STYLE

    def tearDown(self):
        builder.ID_STYLE = self.style

    def test_paths_name_objects_and_components(self):
        builder.ID_STYLE = "string"
        sc = hud(True)
        ids = [o["id"] for o in sc.doc()["objects"]]
        self.assertEqual(ids, ["Root", "Root/HUD", "Root/HUD/Button", "Root/HUD/Button/Label", "Root/HUD/Button~2",
                               "Root/HUD/Button~2/Label", "Root/HUD/Button~3", "Root/HUD/Button~3/Label",
                               "Root/HUD/Chest"])
        chest = sc.doc()["objects"][-1]
        self.assertEqual([c["id"] for c in chest["components"]], ["Root/HUD/Chest#Image", "Root/HUD/Chest#Image~2"])
        self.assertEqual(sc.doc()["objects"][0]["components"][0]["fields"]["home"], {"ref": "Root/HUD/Button"})

    def test_adding_an_object_changes_only_its_lines_and_those_that_refer_to_it(self):
        for style in ("int", "string"):
            builder.ID_STYLE = style
            before = output.dumps(hud(False).doc())
            sc = hud(True)
            after = sc.doc()
            new = {o["id"] for o in after["objects"] if sc.path_of(o["id"]).startswith("Root/HUD/Button~")}
            # Without the new objects and the one field that refers to them, the file is unchanged.
            after["objects"] = [o for o in after["objects"] if o["id"] not in new]
            self.assertEqual(after["objects"][0]["components"][0]["fields"].pop("more")["ref"] in new, True)
            self.assertEqual(output.dumps(after), before, style)

    def test_integer_ids_are_stable_and_distinct(self):
        builder.ID_STYLE = "int"
        a, b = hud(True).doc(), hud(True).doc()
        self.assertEqual(a, b)
        ids = [o["id"] for o in a["objects"]] + [c["id"] for o in a["objects"] for c in o["components"]]
        self.assertEqual(len(ids), len(set(ids)))
        self.assertTrue(all(isinstance(i, int) and 0 < i < 2 ** 53 for i in ids))


TYPES = {"Controller": {"fields": {"home", "more"}, "methods": {"Go": [], "Set": ["bool"]}},
         "Image": {"fields": {"color", "sprite"}, "methods": {}},
         "Button": {"fields": {"on_click"}, "methods": {}},
         "Text": {"fields": {"text", "font_size", "color", "alignment", "raycast_target"}, "methods": {}}}


class Validation(unittest.TestCase):
    def problems(self, sc):
        return validate.scene(TYPES, "scenes/X.json", sc, sc.doc())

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
            out = output.Output(root=tmp, types=TYPES)
            sc = hud(False)
            sc.add(sc.objects[0], comp("NoSuchType"))
            out.json("scenes/Good.json", hud(False))
            out.json("scenes/Bad.json", sc)
            with self.assertRaises(output.ContentError):
                out.finish(partial=True)
            self.assertEqual(os.listdir(tmp), [])


if __name__ == "__main__":
    unittest.main()
