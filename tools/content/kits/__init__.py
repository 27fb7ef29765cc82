"""Shared pieces of the minigame families (kits); each kit's samples and prefabs get a module here."""
NAME = "kits"


def build(out):
    pass
