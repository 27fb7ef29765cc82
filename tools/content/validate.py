"""Checks the components a scene or prefab names against the registry dump (data/types.json).

types.json is the executable's --dump-types output: {"classes": [{"name", "base", "fields": [{"name",
"kind", "default"}], "methods": [{"name", "args"}]}]}, fields and methods flattened over the bases.
Every component type must be registered, every key under "fields" must be one of its fields, and
every entry of an event list (a field of kind "events") must name a method of its target:
of the component referred to, or, for an object, "SetActive" or a method of one of its components.
"""
import json
import os

TYPES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "types.json")


def load(path=TYPES):
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except FileNotFoundError:
        return None
    return {c["name"]: {"fields": {f["name"]: f.get("kind") for f in c.get("fields", [])},
                        "methods": {m["name"]: m.get("args") for m in c.get("methods", [])}}
            for c in doc["classes"]}


def _entries(v):
    return [e for e in v if isinstance(e, dict) and "method" in e] if isinstance(v, list) else []


def _arg_kind(e):
    a = e.get("arg")
    if isinstance(a, dict) and len(a) == 1:
        return next(iter(a))
    return None


def _kinds(args):
    if args is None:
        return None
    if isinstance(args, str):
        return [] if args in ("", "none") else [args]
    return [a for a in args if a != "none"]


def scene(types, path, doc):
    problems = []
    by_id = {}
    for o in doc["objects"]:
        by_id[o["id"]] = ("object", o)
        for c in o.get("components", []):
            by_id[c.get("id")] = ("component", c)

    def where(o, c, field=None):
        return f"{path}: {o['id']}: {c['type']}" + (f".{field}" if field else "")

    def method_args(kind, target, method):
        """The method's argument kinds on the target, or None when it has no such method."""
        if kind == "object" and method == "SetActive":
            return ["bool"]
        for c in [target] if kind == "component" else target.get("components", []):
            info = types.get(c["type"])
            if info and method in info["methods"]:
                return _kinds(info["methods"][method]) or []
        return None

    for o in doc["objects"]:
        for c in o.get("components", []):
            info = types.get(c["type"])
            if info is None:
                problems.append(where(o, c) + ": unknown component type")
                continue
            for name, value in c.get("fields", {}).items():
                if name not in info["fields"]:
                    problems.append(where(o, c, name) + ": unknown field")
                    continue
                if info["fields"][name] != "events":
                    continue
                for e in _entries(value):
                    t = e["target"].get("ref") if isinstance(e.get("target"), dict) else None
                    if t not in by_id:
                        problems.append(where(o, c, name) + f": target of {e['method']} is not in the file")
                        continue
                    kind, target = by_id[t]
                    kinds = method_args(kind, target, e["method"])
                    if kinds is None:
                        tname = target["type"] if kind == "component" else target["id"]
                        problems.append(where(o, c, name) + f": {tname} has no method {e['method']}")
                        continue
                    got = _arg_kind(e)
                    if got is not None and kinds != [got]:
                        problems.append(where(o, c, name) + f": {e['method']} takes {kinds or 'no argument'}, "
                                                            f"given {got}")
    return problems


def _dump(exe):
    import subprocess
    text = subprocess.run([exe, "--dump-types"], check=True, capture_output=True, text=True,
                          env=dict(os.environ, ENG_HEADLESS="1")).stdout
    doc = json.loads(text)
    doc["classes"].sort(key=lambda c: c["name"])
    return json.dumps(doc, ensure_ascii=False, indent=1) + "\n", len(doc["classes"])


def refresh(exe, out=TYPES):
    """Writes types.json from a built executable's --dump-types."""
    text, count = _dump(exe)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return count


def stale_types(exe, checked=None, path=TYPES):
    """A problem line when the committed types.json is not what the executable registers, so
    content is never validated against an outdated list of classes and fields; when it is, a line
    saying so goes to `checked`."""
    text, count = _dump(exe)
    try:
        with open(path, encoding="utf-8") as f:
            same = f.read() == text
    except FileNotFoundError:
        same = False
    if same and checked is not None:
        checked.append(f"{os.path.relpath(path)} is what {exe} registers ({count} classes)")
    return [] if same else [f"{os.path.relpath(path)}: differs from {exe} --dump-types; "
                            f"run tools/make_content.py --refresh-types {exe}"]
