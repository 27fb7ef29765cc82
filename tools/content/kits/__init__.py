"""Shared pieces of the minigame families: one module per kit (its samples and prefabs), each with a
NAME and a build(out); the generator finds them by themselves."""
