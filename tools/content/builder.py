"""The scene builder: objects and components with ids derived from their place in the file.

An object's id is its path in the file, the names from the root down joined by "/"; a sibling that
repeats an earlier sibling's name gets "~2", "~3", ... in creation order. A component's id is its
object's id, "#" and its type, with "~2", ... when the type repeats on the object. So adding one
object changes only its own lines and the lines that refer to it.
"""


class Scene:
    """One scene or prefab file. Objects are written parents first, children in creation order."""

    def __init__(self, note=None):
        self.objects = []
        self.note = note
        self._children = {}    # parent string id (None: roots) -> {name: count}
        self._types = {}       # object string id -> {type: count}
        self._ids = set()

    def _claim(self, sid):
        if sid in self._ids:
            raise ValueError(f"two objects or components with the id {sid!r}")
        self._ids.add(sid)
        return sid

    def obj(self, name, parent=None, p=None, s=None, active=True, tag=None, rect=None, components=()):
        if not name or any(ch in name for ch in "/#"):
            raise ValueError(f"object name {name!r}: ids need a non-empty name without '/' or '#'")
        psid = parent["id"] if parent is not None else None
        seen = self._children.setdefault(psid, {})
        n = seen.get(name, 0) + 1
        seen[name] = n
        own = name if n == 1 else f"{name}~{n}"
        sid = own if psid is None else psid + "/" + own
        o = {"id": self._claim(sid), "name": name, "parent": parent["id"] if parent is not None else None,
             "active": active}
        if tag:
            o["tag"] = tag
        t = {}
        if p is not None:
            t["p"] = p
        if s is not None:
            t["s"] = s
        if t:
            o["transform"] = t
        if rect is not None:
            o["rect"] = rect
        o["components"] = []
        self.objects.append(o)
        for c in components:
            self.add(o, c)
        return o

    def instance(self, name, prefab, parent=None, p=None, active=True):
        """An instance of `prefab` (a resource path) under its own `name`; ids as for obj()."""
        o = self.obj(name, parent=parent, p=p, active=active)
        del o["components"]
        o["prefab"] = prefab
        return o

    def add(self, o, c, index=None):
        """Adds component `c` (from comp()) to object `o`; returns it, with its id."""
        counts = self._types.setdefault(o["id"], {})
        n = counts.get(c["type"], 0) + 1
        counts[c["type"]] = n
        sid = o["id"] + "#" + c["type"] + ("" if n == 1 else f"~{n}")
        c = {"id": self._claim(sid), "type": c["type"], "fields": c["fields"]}
        if index is None:
            o["components"].append(c)
        else:
            o["components"].insert(index, c)
        return c

    def doc(self):
        d = {"format": 1}
        if self.note:
            d["note"] = self.note
        d["objects"] = self.objects
        return d


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def ref(x):
    """A reference to an object or component made by a Scene."""
    return {"ref": x["id"]}


def call(target, method, arg=None):
    e = {"target": ref(target), "method": method}
    if arg is not None:
        e["arg"] = arg
    return e


def asset(path):
    return {"asset": path}


FULL = {"anchor_min": [0, 0], "anchor_max": [1, 1], "pos": [0, 0], "size": [0, 0]}


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"anchor_min": list(anchor), "anchor_max": list(anchor), "pivot": list(pivot), "pos": list(pos),
            "size": list(size)}


def camera(sc, bg=(0.55, 0.8, 0.95, 1)):
    return sc.obj("Main Camera", p=[0, 0, -10], tag="MainCamera",
                  components=[comp("Camera", orthographic_size=5, background=list(bg)), comp("AudioListener")])


def canvas(sc, name="Canvas", parent=None, order=0):
    return sc.obj(name, parent=parent, rect={}, components=[
        comp("Canvas", render_mode="Overlay", sorting_order=order),
        comp("CanvasScaler", mode="ScaleWithScreenSize", reference_resolution=[1920, 1080], match=0.5)])


def label(sc, parent, text, font_size=40, color=(0.1, 0.1, 0.2, 1), area=None, name="Label"):
    return sc.obj(name, parent=parent, rect=dict(area or FULL),
                  components=[comp("Text", text=text, font_size=font_size, color=list(color), alignment="MiddleCenter",
                                   raycast_target=False)])


def button(sc, name, parent, anchor, pos, size, color, text, on_click, extra=()):
    b = sc.obj(name, parent=parent, rect=rect(anchor, pos, size),
               components=[comp("Image", color=list(color)), comp("Button", on_click=on_click)] + list(extra))
    label(sc, b, text)
    return b
