"""The hub's pop-up panels, made at run time under the pop-up holder (stand-ins until they are built)."""
from .builder import FULL, Scene, button, call, comp, label, rect

NAME = "panels"


def panel(out, name, component, title):
    sc = Scene("Scaffold: replaced by the panel's own content.")
    root = sc.obj(name, rect=dict(FULL))
    pc = sc.add(root, comp(component))
    sc.add(root, comp("Image", color=[0, 0, 0, 0.6]))
    box = sc.obj("Box", parent=root, rect=rect((0.5, 0.5), (0, 0), (1100, 700)),
                 components=[comp("Image", color=[0.97, 0.95, 0.88, 1])])
    label(sc, box, title, font_size=60, color=(0.2, 0.2, 0.3, 1), area=rect((0.5, 1), (0, -120), (1000, 140)),
          name="Title")
    button(sc, "CloseButton", box, (0.5, 0), (0, 130), (320, 140), (0.95, 0.6, 0.5, 1), "Close",
           [call(pc, "ClosePanel")])
    out.json(f"Prefabs/UI/{name}.prefab.json", sc)


def build(out):
    panel(out, "RegistrationPanel", "RegistrationPanel", "Sign up")
    panel(out, "ParentsOnlyPanel", "ParentsOnlyQuestion", "Parents only")
    panel(out, "InfoPanel", "InfoPanel", "Information")
    panel(out, "SponsorsPanel", "SponsorsPanel", "Sponsors")
