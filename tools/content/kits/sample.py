"""What every kit sample scene shares (a helper, not a generator module: it has no NAME).

    s = sample.Sample(out, "Kit_X", "Platformer kit", sound_manager=True)
    ... s.sc.obj(...) ...                 # the kit's own objects
    s.write(out)                          # scenes/Kit_X.json

The skeleton: "KitHost" first (a KitSampleHost, so the hub exists and counts the scene as `slot`
for `letter` before anything else is created), the main camera, a caption naming the kit at the top
middle (clear of the HUD's corner buttons), "Music" (a looping synthesised tune on a MusicLoopManager's
own source, playing from the start) and, when asked, "SoundManager" / "SoundManagerFaaGame1" with
their one-shot source "AS", the shared effect clips, the letter's spoken name, and the music as
ASBackeGroundMusic. A sample scene must be listed in content/project.json after the path scenes
(the path never loads it); write() refuses one that is not.
"""
import json
import os

from .. import art, hub, sounds
from ..builder import Scene, camera, canvas, comp, label, rect, ref
from ..output import ContentError

# The path's scenes open the build list; samples come after them.
PATH_SCENES = 16
MUSIC = "Audio/Kits/SampleLoop"
# The shared effects: path -> (notes in Hz, note length in s).
EFFECTS = {
    "Audio/Kits/Correct": ([659, 784, 1047], 0.12),
    "Audio/Kits/Wrong": ([392, 330], 0.16),
    "Audio/Kits/End": ([523, 659, 784, 1047], 0.15),
    "Audio/Kits/Particle": ([1175, 1568], 0.08),
    "Audio/Kits/Hit": ([262, 196], 0.07),
    "Audio/Kits/Pop": ([880], 0.06),
    "Audio/Kits/Chime": ([784, 988], 0.14),
}
# A calm loop: C major, up and down.
MUSIC_NOTES = ([523, 587, 659, 784, 659, 587, 523, 392], 0.35)


def _clip(out, path, notes, note_len):
    """A synthesised clip, made once per run whichever sample asks first."""
    if path + ".audio.json" not in out.files:
        sounds.clip(out, path, notes, note_len)
    return {"asset": path}


def effect(out, path):
    """One of the shared effect clips (a key of EFFECTS)."""
    notes, note_len = EFFECTS[path]
    return _clip(out, path, notes, note_len)


def music(out):
    return _clip(out, MUSIC, *MUSIC_NOTES)


def slot_prefab(out, game, host, caption, build_game):
    """A kit game as one slot row's prefab, Prefabs/Minigames/<game>/<host>: build_game(sc, root) adds the
    game's objects under "<game>Game", then comes the looping sample music. Returns the prefab's path."""
    sc = Scene(caption)
    root = sc.obj(game + "Game")
    build_game(sc, root)
    sc.obj("Music", parent=root, components=[
        comp("AudioSource", clip=music(out), loop=True, volume=0.35, play_on_awake=True),
        comp("MusicLoopManager")])
    path = f"Prefabs/Minigames/{game}/{host}"
    out.json(path + ".prefab.json", sc)
    return path


def picture(out, path, source, inputs, draw):
    """art.picture, made once per run whichever sample asks first."""
    if path + ".sprite.json" not in out.files:
        art.picture(out, path, source, inputs, draw)
    return {"asset": path}


def emoji(out, path, codepoint, px):
    """An emoji picture of `px` pixels (the longer side; 100 px a world unit), made once per run."""
    return picture(out, path, "emoji U+%X" % codepoint, {"codepoint": codepoint, "px": px},
                   lambda: art.emoji([codepoint], px))


def button_face(out, path, size, colour, icon):
    """A HUD-style round button picture (an emoji code point, or "right"/"left" for an arrow), made
    once per run and remade whenever the hub's drawing changes."""
    if path + ".sprite.json" not in out.files:
        def make():
            img = hub.button_face(size, art.rgba(colour), icon if isinstance(icon, str) else [icon])
            return art.png(img), {"size": list(img.size)}
        source = "drawn" if isinstance(icon, str) else "emoji U+%X on drawn" % icon
        facts = out.made(path + ".png", hub.__file__, {"size": list(size), "colour": colour, "icon": icon,
                                                       "source": source}, make)
        out.sprite(path, path.rsplit("/", 1)[-1] + ".png", facts, source)
    return {"asset": path}


def build_list(out):
    with open(os.path.join(out.content, "project.json"), encoding="utf-8") as f:
        return json.load(f).get("scenes", [])


class Sample:
    def __init__(self, out, name, caption, slot="Game1", letter="ba", first_visit=False, bg=(0.62, 0.84, 0.96, 1),
                 sound_manager=False, faa_sound_manager=False, rig=False, camera_at=(0, 0), size=5):
        if not name.startswith("Kit_"):
            raise ContentError(f"sample scene {name}: its name must start with Kit_")
        self.name = name
        self.letter = letter
        self.sc = sc = Scene()
        self.host = sc.obj("KitHost", components=[comp("KitSampleHost", slot=slot, letter=letter,
                                                       firstVisit=first_visit)])
        # With `rig` the camera is the child of "CameraRig" (at z 0), so a mover can carry the rig
        # while a shake works on the camera's own local position.
        self.rig = sc.obj("CameraRig", p=[camera_at[0], camera_at[1], 0]) if rig else None
        if rig:
            self.camera = sc.obj("Main Camera", parent=self.rig, p=[0, 0, -10], tag="MainCamera")
            sc.add(self.camera, comp("Camera", orthographic_size=size, background=list(bg)))
            sc.add(self.camera, comp("AudioListener"))
        else:
            self.camera = camera(sc, bg)
            self.camera["transform"]["p"] = [camera_at[0], camera_at[1], -10]
            self.camera["components"][0]["fields"]["orthographic_size"] = size
        self.canvas = canvas(sc, "CaptionCanvas")
        self.caption = label(sc, self.canvas, caption, font_size=64, color=(0.12, 0.2, 0.42, 1),
                             area=rect((0.5, 1), (0, -80), (1000, 110)), name="Caption")
        self.music_obj = sc.obj("Music")
        self.music = sc.add(self.music_obj, comp("AudioSource", clip=music(out), loop=True, volume=0.35,
                                                 play_on_awake=True))
        sc.add(self.music_obj, comp("MusicLoopManager"))
        self.sound_manager = self._sound_manager(out, "SoundManager", {
            "CrrectSFX": "Correct", "InCrrectSFX": "Wrong", "EndGameSound": "End", "ParticleGameSound": "Particle",
            "HitBasketGameSound": "Hit", "PopBubbleGameSound": "Pop", "Sound1": "Chime", "Sound2": "Pop",
            "Sound3": "Hit"}) if sound_manager else None
        self.faa_sound_manager = self._sound_manager(out, "SoundManagerFaaGame1", {
            "CorrectSFX": "Correct", "InCorrectSFX": "Wrong", "EndGameSound": "End", "ParticleGameSound": "Particle",
            "HitTapGameSound": "Hit", "PopBubbleGameSound": "Pop"}) if faa_sound_manager else None

    def button(self, out, name, pos, icon, colour, on_click, size=(170, 150), anchor=(0.5, 0), extra=()):
        """A picture button on the sample's canvas (anchored bottom-centre by default)."""
        face = button_face(out, f"Sprites/Kits/{self.name}/{name}", size, colour, icon)
        return self.sc.obj(name, parent=self.canvas, rect=rect(anchor, pos, size),
                           components=[comp("Image", sprite=face), comp("Button", on_click=on_click)] + list(extra))

    def _sound_manager(self, out, type_, clips):
        o = self.sc.obj(type_)
        source = self.sc.add(o, comp("AudioSource", play_on_awake=False))
        fields = {k: effect(out, "Audio/Kits/" + v) for k, v in clips.items()}
        fields.update(AS=ref(source), ASBackeGroundMusic=ref(self.music),
                      letterSound={"asset": "Audio/Letters/" + self.letter})
        return self.sc.add(o, comp(type_, **fields))

    def write(self, out):
        listed = build_list(out)
        if self.name not in listed[PATH_SCENES:]:
            raise ContentError(f"sample scene {self.name}: add it to content/project.json's scenes, after the "
                               f"{PATH_SCENES} path scenes")
        out.json(f"scenes/{self.name}.json", self.sc)
