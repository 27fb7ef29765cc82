"""The stand-in screen shared by the screens not built yet: a heading and a "Done" button that ends
the screen through the hub (marked "Scaffold" in their data)."""
from .builder import Scene, button, call, camera, canvas, comp, label, rect, ref

NOTE = "Scaffold: replaced by the screen's own content."


def stand_in(sc, title, kind, holder="Scaffold", nested=False):
    """The stand-in component on an object named `holder`, and its canvas (under the holder when
    `nested`, for a prefab's one root) with the heading and the button."""
    holder = sc.obj(holder)
    scr = sc.add(holder, comp("ScaffoldScreen", kind=kind))
    cv = canvas(sc, "Scaffold " + title, parent=holder if nested else None)
    label(sc, cv, "Scaffold: " + title, font_size=72, color=(0.1, 0.2, 0.4, 1),
          area=rect((0.5, 0.5), (0, 160), (1400, 160)), name="Heading")
    done = button(sc, "ScaffoldDone", cv, (0.5, 0.5), (0, -120), (420, 180), (0.45, 0.8, 0.4, 1), "Done",
                  [call(scr, "Done")])
    if kind == "Minigame":
        scr["fields"]["button"] = ref(done)  # the collect trail starts at the button
    return holder


def stand_in_scene(out, scene, title, kind="Lesson"):
    sc = Scene(NOTE)
    camera(sc)
    stand_in(sc, title, kind)
    out.json(f"scenes/{scene}.json", sc)
