"""Pieces the drag and puzzle games' prefabs share: effect bursts, curves and the music object."""
from ..builder import comp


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
