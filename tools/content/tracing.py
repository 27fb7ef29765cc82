"""Finger tracing of a letter's forms (a stand-in until it is built)."""
from . import screens

NAME = "tracing"


def build(out):
    screens.stand_in_scene(out, "Tracing", "tracing")
