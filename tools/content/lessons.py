"""The lessons of a letter: the comic book and the flash cards (stand-ins until they are built)."""
from . import screens

NAME = "lessons"


def build(out):
    screens.stand_in_scene(out, "ComicBook", "comic book", "ComicBook")
    screens.stand_in_scene(out, "FlashCards", "flash cards")
