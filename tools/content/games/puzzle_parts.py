"""Pieces the drag and puzzle games' prefabs share: effect bursts, curves, the music object and
synthesised effects beyond the chimes of parts.effect."""
import math
import os

from .. import sounds
from ..builder import asset, comp


def curve(*points):
    """An authored curve through (t, v) points with flat tangents, clamped at both ends."""
    return {"keys": [[t, v, 0, 0] for t, v in points], "pre": "clamp", "post": "clamp"}


LINEAR = {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]], "pre": "clamp", "post": "clamp"}


def burst(sc, parent, name, colour, speed=3.0):
    """A one-shot particle burst the game moves and plays; returns its ParticleSystem."""
    o = sc.obj(name, parent=parent)
    return sc.add(o, comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.8, start_speed=speed,
                          start_size=0.4, rate_over_time=80, start_color=list(colour), play_on_awake=False,
                          sorting_order=30))


def music(sc, parent, clip):
    """The looping music and the MusicLoopManager the games stop at their end."""
    return sc.obj("Music", parent=parent, components=[
        comp("AudioSource", clip=clip, loop=True, play_on_awake=True, volume=0.35), comp("MusicLoopManager")])


def camera_music(sc, parent, clip, background=(0.55, 0.8, 0.95, 1), size=5):
    """The game's own "Main Camera" (it stands in for the island scene's), whose audio source plays the
    looping music that the game fades out at its end."""
    return sc.obj("Main Camera", parent=parent, p=[0, 0, -10], tag="MainCamera", components=[
        comp("Camera", orthographic_size=size, background=list(background)), comp("AudioListener"),
        comp("AudioSource", clip=clip, loop=True, play_on_awake=True, volume=0.35)])


def synth(out, path, inputs, make):
    """A synthesised WAV effect at `path`: make() returns (bytes, length); `inputs` name everything
    the sound depends on."""
    def made():
        data, length = make()
        return data, {"length": round(length, 4)}
    facts = out.made(path + ".wav", __file__, dict(inputs), made)
    out.audio(path, os.path.basename(path) + ".wav", facts, "synthesised")
    return asset(path)


def tone(out, path, f0, f1, length, volume=0.4, wobble=0.0):
    """A sine sliding from f0 to f1 Hz over `length` s, with an optional 30 Hz warble of `wobble` Hz."""
    def make():
        rate = sounds.RATE
        n = int(length * rate)
        samples, phase = [], 0.0
        for i in range(n):
            t = i / rate
            f = f0 + (f1 - f0) * t / length + wobble * math.sin(2 * math.pi * 30 * t)
            phase += 2 * math.pi * f / rate
            env = min(1.0, t / 0.01) * (1 - t / length)
            samples.append(volume * env * math.sin(phase))
        return sounds.wav_bytes(samples, rate), n / rate
    return synth(out, path, {"tone": [f0, f1, length, volume, wobble]}, make)
