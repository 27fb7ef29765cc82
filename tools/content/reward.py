"""The reward screen: the egg, the chest's stars and the avatar (a stand-in until it is built)."""
from . import screens

NAME = "reward"


def build(out):
    screens.stand_in_scene(out, "RewardScreen", "reward screen", "Reward")
