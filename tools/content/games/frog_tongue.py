"""The frog tongue game (Prefabs/Minigames/FrogTongue/<letter>): letters float across a pond from
beyond the left edge; wherever the child presses, the frog at the bottom shoots its tongue, and a
letter the child tapped is caught when the tongue comes back.

Template 0 is the hosting letter; templates 1.. are three other letters of its island
(parts.other_letters). Each letter is its glyph on a pale bubble, bobbing on a CharacterFloating
child, with a kinematic body so the trigger beyond the right edge sees it leave. The frog is an
emoji picture posed on a vector timeline ("Idle Front", "Frog Eat"); the tongue is a pink line
from its mouth. The prefab brings its camera, whose audio source plays the music the game fades out.
"""
from .. import art, letters
from ..builder import Scene, asset, comp, ref
from . import parts
from .puzzle_parts import LINEAR, camera_music

NAME = "frog_tongue"
GAME = "FrogTongue"
BASE = "Minigames/FrogTongue"
FROG = (0.0, -3.3)
MOUTH = (0.0, -3.55)           # world point of the tongue's root, on the frog's mouth
# Letters appear up to 2 above these (and bob 0.2): on the widest screens, whose view the game makes
# 8 units high, they pass above the frog and below the Home button and the chest at the top corners.
SPAWN_HEIGHTS = (-1.1, -0.4, 0.3)
LETTER_BOX = (1.15, 1.6)       # letter sprite box on its bubble (height, width): about 120 px high at 1080p
# The shortest time between two letters (the game draws the time once, up to 2 s longer), and the
# letters' pace (2.3 units a second instead of 3.45). The game sends the first letter that ever left
# the screen again at every regular spawn while it is off screen, whichever letter that was: with
# letters 2 s apart crossing the screen in 5 s, a wrong letter that left first took most regular
# spawns and kept the child's letter away for 20 s. Letters that come more often and cross more
# slowly leave it fewer spawns, and give a child time to tap.
SPAWN_EVERY = 1.0
LETTER_SPEED = 2.0
TUTORIAL = "اضْغَطْ عَلَى حَرْفِ {name}، فَيَصْطَادُهُ الضِّفْدَعُ بِلِسَانِهِ"


def draw_bubble():
    Image, ImageDraw, _, _ = art._pil()
    px = 240
    img = Image.new("RGBA", (px, px), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((6, 10, px - 3, px - 1), fill=(20, 60, 90, 70))
    d.ellipse((4, 4, px - 7, px - 7), fill=(255, 255, 250, 235), outline=(90, 170, 90, 255), width=9)
    d.ellipse((44, 36, 92, 66), fill=(255, 255, 255, 255))
    return img


def shared(out):
    frog = parts.emoji_sprite(out, f"Sprites/{BASE}/Frog", [0x1F438], 260)
    eat = [parts.pose(sx=1 + 0.06 * k, sy=1 - 0.05 * k, dy=0.03 * k) for k in (1, 2, 3, 3, 2, 1)]
    m = {"frog": parts.pose_clip(out, f"Animations/{BASE}/Frog", frog["asset"],
                                 [("Idle Front", parts.bob(16, height=0.04)), ("Frog Eat", eat)], size=(3, 3)),
         "bubble": parts.drawn(out, f"Sprites/{BASE}/Bubble", {"v": 1}, draw_bubble),
         "puff": parts.emoji_sprite(out, f"Sprites/{BASE}/Puff", [0x1F4A8], 150),
         "croak": parts.effect(out, f"Audio/{BASE}/Croak", [147, 110, 147], 0.07),
         "music": parts.effect(out, f"Audio/{BASE}/Music", [392, 440, 494, 440, 392, 330, 392, 440], 0.4)}
    m["puff_prefab"] = puff_prefab(out, m)
    return m


def puff_prefab(out, m):
    sc = Scene("The puff where a wrong letter is caught; it hides itself after 0.6 s.")
    sc.obj("WrongPuff", components=[comp("SpriteRenderer", sprite=m["puff"], sorting_order=30),
                                    comp("ParticleTimer", timer=0.6)])
    path = f"Prefabs/{BASE}/WrongPuff"
    out.json(path + ".prefab.json", sc)
    return asset(path)


def letter_prefab(out, name, correct, m):
    sc = Scene("A floating letter; the game places it under a spawn point and enables it.")
    o = sc.obj("Letter", components=[
        comp("BoxCollider", size=[1.7, 1.7]),
        comp("RigidBody", body_type="Kinematic"),
        comp("FrogItem", correctItem=correct, audioClip=parts.letter_voice(name), speed=LETTER_SPEED)])
    f = sc.obj("Float", parent=o, components=[comp("CharacterFloating", amplitude=0.2, speed=3)])
    sc.obj("Bubble", parent=f, s=[0.75, 0.75, 1], components=[
        comp("SpriteRenderer", sprite=m["bubble"], sorting_order=12)])
    k = parts.letter_fit(out, name, *LETTER_BOX)
    sc.obj("Glyph", parent=f, s=[k, k, 1], components=[
        comp("SpriteRenderer", sprite=parts.letter_sprite(name), sorting_order=13)])
    path = f"Prefabs/{BASE}/Letter_{name}"
    out.json(path + ".prefab.json", sc)
    return asset(path)


def prefab(out, row, m):
    host = row["letter"]
    sc = Scene(f"The frog tongue game of {host}: tap the letter and the frog catches it with its tongue.")
    root = sc.obj("FrogTongue")
    # The game's own camera carries the pond music, which the game fades out at its end.
    camera_music(sc, root, m["music"])
    sc.obj("Backdrop", parent=root, p=[0, 0, 5], components=[
        comp("SpriteRenderer", sprite=parts.pond(out, f"Sprites/{BASE}/Pond_{host}", host, shore=0.2,
                                                 size=parts.WIDE_BACKDROP),
             sorting_order=-10)])
    frog = sc.obj("Frog", parent=root, p=[FROG[0], FROG[1], 0])
    sc.add(frog, comp("AudioSource", play_on_awake=False))
    art_obj = sc.obj("FrogArt", parent=frog)
    player = sc.add(art_obj, comp("VectorAnimationPlayer", timeline=m["frog"], sequence="Idle Front",
                                  sorting_order=25))
    sc.add(art_obj, comp("GafClip", movieClip=ref(player), clickable=False))
    mouth = [MOUTH[0], MOUTH[1], -1]
    sc.obj("Tongue", parent=frog, components=[comp(
        "LineRenderer", use_world_space=True, start_width=0.3, end_width=0.22, start_color=[0.93, 0.35, 0.45, 1],
        end_color=[0.98, 0.5, 0.6, 1], positions=[mouth, mouth], sorting_order=26)])
    sc.add(frog, comp("FrogController", goAnimation=LINEAR, animationSpeed=2, idleAnim="Idle Front",
                      eatAnim="Frog Eat"))
    points = []
    for k, y in enumerate(SPAWN_HEIGHTS):
        p = sc.obj(f"Spawn{k}", parent=root, p=[-12, y, 0])
        points.append(sc.add(p, comp("FishSpawnDirection", IsRight=False)))
    sc.obj("OutOfScreen", parent=root, p=[12, 0, 0], components=[
        comp("BoxCollider", size=[1, 30], is_trigger=True), comp("OutOfScreenDestroyer")])
    others = parts.other_letters(host, 3)
    name = letters.BY_NAME[host]["arabic_name"]
    mgr = sc.obj("FrogGame", parent=root)
    sc.add(mgr, comp("AudioSource", play_on_awake=False))
    sc.add(mgr, comp(
        "FrogGameController", wrongEffect=m["puff_prefab"], frogCroacks=[m["croak"]],
        tutorial=parts.instruction(out, f"Audio/{BASE}/Tutorial_{host}", TUTORIAL.format(name=name)),
        spawnPosition=[ref(p) for p in points], gameStarted=False, gameCompleted=False, instantiationSpeed=SPAWN_EVERY,
        frogItemPrefab=[letter_prefab(out, host, True, m)] + [letter_prefab(out, n, False, m) for n in others]))
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
