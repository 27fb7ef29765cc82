"""Collects everything a run makes, validates it, and writes it (or compares it, for --check).

JSON outputs are made on every run with the standard library alone. Pictures and sounds are
"media": each is made only when the hash of its inputs differs from the one recorded in
content/manifest.json (the hash covers the making module's source, so a change to the drawing
code remakes its pictures); otherwise the file on disk and its recorded facts (a sound's length,
a picture's size) are reused. Nothing is written until every file of the run has been made and
every scene and prefab has passed validation.

A medium replaced by a recording or final art keeps its place: when its descriptor on disk says
"placeholder": false and names the file, the file and the descriptor are kept as they stand (the
descriptor's length or size are its facts) and the generator never makes that file again.
"""
import hashlib
import json
import os
import shutil

from . import sounds, speech, validate

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
MANIFEST = "manifest.json"
# Files under content/ that the generator does not make.
HAND_MADE = {"project.json", "CREDITS.md"}
DESCRIPTOR = {".ogg": ".audio.json", ".wav": ".audio.json", ".png": ".sprite.json"}


class ContentError(Exception):
    pass


def dumps(doc):
    return (json.dumps(doc, ensure_ascii=False, indent=1) + "\n").encode("utf-8")


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def inputs_hash(module_file, inputs):
    h = hashlib.sha256()
    with open(module_file, "rb") as f:
        h.update(f.read())
    h.update(json.dumps(inputs, sort_keys=True, ensure_ascii=False).encode("utf-8"))
    return h.hexdigest()


class Output:
    def __init__(self, types, root=CONTENT, check=False, content=CONTENT):
        self.root = root
        self.content = content  # where the files made earlier and their manifest are
        self.check = check
        self.types = types
        self.files = {}       # path under content/ -> bytes (JSON and newly made media)
        self.scenes = {}      # path -> scene or prefab document, validated before writing
        self.media = {}       # path -> manifest entry
        self.stale = []       # check mode: media whose inputs changed
        self.finals = {}      # descriptor path -> its bytes, for media replaced by final files
        self.old = self._read_manifest()

    def _read_manifest(self):
        try:
            with open(os.path.join(self.content, MANIFEST), encoding="utf-8") as f:
                return json.load(f)
        except FileNotFoundError:
            return {}

    def _claim(self, path):
        if path in self.files or path in self.media:
            raise ContentError(f"{path}: written twice")

    def json(self, path, doc):
        """A JSON file; `doc` may be a Scene (scenes and prefabs), which is validated."""
        self._claim(path)
        if hasattr(doc, "doc"):
            doc = doc.doc()
            self.scenes[path] = doc
        self.files[path] = self.finals.get(path) or dumps(doc)

    def made(self, path, module_file, inputs, make):
        """A picture or sound. make() returns (bytes, facts); facts (a dict of JSON values) land in
        the manifest so later runs need not make the file again. Returns the facts."""
        self._claim(path)
        final = self._final(path)
        if final is not None:
            return final
        h = inputs_hash(module_file, inputs)
        old = self.old.get(path)
        # The check never remakes: a file that differs from its record is reported by compare().
        if old and old.get("inputs") == h and (self.check or self._on_disk(path, old.get("sha256"))):
            self.media[path] = old
            return old.get("facts", {})
        if self.check:
            self.stale.append(path)
            self.media[path] = old or {"inputs": h, "sha256": "", "facts": {}}
            return self.media[path].get("facts", {})
        try:
            data, facts = make()
        except (ImportError, OSError) as e:
            raise ContentError(f"{path}: cannot be made ({e}); install the tools with scripts/setup-content.sh "
                               "and run the generator with /usr/bin/python3") from e
        except (ValueError, RuntimeError) as e:
            raise ContentError(f"{path}: {e}") from e
        self.files[path] = data
        self.media[path] = {"inputs": h, "sha256": sha256(data), "facts": facts}
        return facts

    def _final(self, path):
        """The facts of a medium replaced by a final file, recorded as such; None for a placeholder."""
        stem, ext = os.path.splitext(path)
        desc = stem + DESCRIPTOR.get(ext, ext)
        raw = self._bytes(desc)
        try:
            doc = json.loads(raw) if raw else None
        except ValueError:
            return None
        if not isinstance(doc, dict) or doc.get("placeholder") is not False or \
                doc.get("file", doc.get("image")) != os.path.basename(path):
            return None
        data = self._bytes(path)
        if data is None:
            raise ContentError(f"{path}: missing, though {desc} says it is the final file")
        facts = {"length": doc.get("length", 0)} if "file" in doc else {"size": doc.get("size", [100, 100])}
        self.finals[desc] = raw
        self.media[path] = {"inputs": "final", "sha256": sha256(data), "facts": facts}
        return facts

    def facts(self, path):
        """What was recorded about a made file (this run's, else the manifest's)."""
        entry = self.media.get(path) or self.old.get(path)
        if entry is None:
            raise ContentError(f"{path}: not made yet (run its module first)")
        return entry.get("facts", {})

    def _bytes(self, path):
        if path in self.files:
            return self.files[path]
        try:
            with open(os.path.join(self.content, path), "rb") as f:
                return f.read()
        except OSError:
            return None

    def audio(self, path, file_name, facts, source):
        """The clip descriptor of a made sound, after checking its length against the file."""
        full = os.path.dirname(path) + "/" + file_name
        data = self._bytes(full)
        # Only the file the manifest records is measured; any other is reported by the check.
        if data is not None and sha256(data) == self.media[full]["sha256"]:
            length = speech.ogg_length(data) if file_name.endswith(".ogg") else sounds.wav_length(data)
            if abs(length - facts.get("length", -1)) > 0.01:
                raise ContentError(f"{path}.audio.json: length {facts.get('length')} s, but {full} lasts "
                                   f"{length:.3f} s")
        self.json(path + ".audio.json", {"length": facts.get("length", 0), "file": file_name, "placeholder": True,
                                         "source": source})

    def sprite(self, path, file_name, facts, source, **extra):
        """The sprite descriptor of a made picture (drawn over its own size in pixels)."""
        self.json(path + ".sprite.json", dict({"image": file_name, "size": facts.get("size", [100, 100])}, **extra,
                                              placeholder=True, source=source))

    def _on_disk(self, path, digest):
        data = self._bytes(path)
        return data is not None and sha256(data) == digest

    def manifest(self, partial):
        entries = dict(self.old) if partial else {}
        entries.update(self.media)
        return {k: entries[k] for k in sorted(entries)}

    def finish(self, partial=False):
        """Validates, then writes every file (and the manifest) under self.root."""
        problems = []
        for path in sorted(self.scenes):
            problems += validate.scene(self.types, path, self.scenes[path])
        if problems:
            raise ContentError("\n".join(problems))
        manifest = self.manifest(partial)
        self.files[MANIFEST] = dumps(manifest)
        for path, data in sorted(self.files.items()):
            full = os.path.join(self.root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(data)
        if not partial and not self.check:
            # Media the run no longer makes are removed with their manifest entries.
            for path in self.old:
                if path not in manifest:
                    try:
                        os.remove(os.path.join(self.root, path))
                    except FileNotFoundError:
                        pass


def compare(generated_root, media, content=CONTENT):
    """Differences between a fresh JSON run (in generated_root) and content/, as messages."""
    problems = []
    generated = set()
    for dirpath, _, names in sorted(os.walk(generated_root)):
        for n in sorted(names):
            full = os.path.join(dirpath, n)
            rel = os.path.relpath(full, generated_root).replace(os.sep, "/")
            generated.add(rel)
            with open(full, "rb") as f:
                mine = f.read()
            try:
                with open(os.path.join(content, rel), "rb") as f:
                    theirs = f.read()
            except FileNotFoundError:
                problems.append(f"content/{rel}: missing (the generator makes it)")
                continue
            if mine != theirs:
                problems.append(f"content/{rel}: differs from what the generator makes")
    for path, entry in sorted(media.items()):
        try:
            with open(os.path.join(content, path), "rb") as f:
                digest = sha256(f.read())
        except FileNotFoundError:
            problems.append(f"content/{path}: missing (listed in {MANIFEST})")
            continue
        if digest != entry.get("sha256"):
            problems.append(f"content/{path}: its hash differs from the one in {MANIFEST}")
    for dirpath, _, names in sorted(os.walk(content)):
        for n in sorted(names):
            rel = os.path.relpath(os.path.join(dirpath, n), content).replace(os.sep, "/")
            if rel not in generated and rel not in media and rel not in HAND_MADE:
                problems.append(f"content/{rel}: not made by the generator")
    return problems


def fresh_dir(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
