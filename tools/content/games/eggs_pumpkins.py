"""The egg and pumpkin catching games (Prefabs/Minigames/Eggs/<letter>, Prefabs/Minigames/Pumpkins/<letter>).

Eggs: two hens on a wooden beam drop eggs, each bearing a letter; the child slides the nest along
the bottom of the screen to catch the eggs that carry the hosting letter. A right egg caught sinks
into the nest and bursts into stars; a wrong one bursts with a puff and the screen shakes. A right
egg that misses the nest breaks on the grass (which trembles); a wrong one drops through. Each egg
is laid inside a zone that lifts it a little as it leaves its hen (a zone below the hens would
catch an egg in a loop: lifted out of it, it falls back in and is lifted again).

Pumpkins: pumpkins drop from a leafy vine across the top; the child slides the basket. The basket
wobbles for every pumpkin it takes; missed pumpkins fall out of the screen.

The kit's GameManager (letter set per row, Game1 screen), SpawnEgg (a Left and a Right spawner) and
Basket (on the nest, on the basket) run both. Right items are the hosting letter, wrong ones two
other letters of its island; the list holds the right item twice, so after the spawners' first three
every other item is right (with one in three, eight wrong items in a row left the screen without the
letter for 13 s and more on some deals). The hens stand inside a 4:3 screen, clear of the HUD's top corners, and the letters are all
fitted to the same box on their items. Everything sorts below the HUD's order 10.
"""
import math

from .. import letters
from ..builder import Scene, asset, call, comp, ref
from . import parts, puzzle_parts

NAME = "eggs_pumpkins"
EGGS, PUMPKINS = "Eggs", "Pumpkins"
BACK, PROP, ITEM, ITEM_LETTER, CATCHER, CATCHER_FRONT = -10, 1, 4, 5, 6, 7
# The meadow at 54 px a unit: a 21:9 view (23.3 x 10 units) and the catch's shake of the world
# (0.3 each way) to spare, so its edges never come into view.
SHAKEN_BACKDROP = (1310, 580)
SPAWN_Y = 3.2
ANGULAR_DRAG = 30.0
CATCHER_Y = -2.4
GROUND_Y = -4.1
WALL_X = 4.2              # the items fall within this distance of the middle
LETTER_BOX = (1.1, 1.35)  # every letter fitted to this height and width (units) on its item
INSTRUCTION = {
    EGGS: "حَرِّكِ العُشَّ وَالْتَقِطِ البَيْضَ الَّذِي عَلَيْهِ {name}",
    PUMPKINS: "حَرِّكِ السَّلَّةَ وَالْتَقِطِ اليَقْطِينَ الَّذِي عَلَيْهِ {name}",
}
# The two spawners: side, x, spawn point offsets, seconds between items in the first and the second
# stage. The spawners push their items outward: the hens stand within 4 units of the middle. Together
# they lay an item about every second, so a run of wrong items seldom keeps the letter away for long.
SPAWNERS = (("Left", -2.6, (-1.2, 1.2), 2.0, 1.7), ("Right", 2.6, (-1.2, 1.2), 2.3, 1.9))


def _beam(colour, leaves):
    def draw():
        Image, ImageDraw, _, _ = parts.art._pil()
        img = parts.art.rounded((1400, 70), parts.art.rgba(colour), 30)
        if leaves:
            d = ImageDraw.Draw(img)
            for k in range(18):
                x = 30 + k * 75
                d.ellipse((x, 8 + (k % 2) * 14, x + 60, 44 + (k % 2) * 14), fill=(70, 160, 60, 255),
                          outline=(40, 110, 40, 255), width=3)
        return parts.art.soft_shadow(img, offset=(0, 5), blur=5)
    return draw


def _nest():
    Image, ImageDraw, _, _ = parts.art._pil()
    img = parts.art.blob((320, 120), parts.art.rgba("#A8743F"))
    d = ImageDraw.Draw(img)
    for k in range(6):
        d.arc((18 + k * 8, 22 + k * 5, 302 - k * 8, 118 - k * 2), 195, 345, fill=(110, 68, 32, 255), width=5)
    d.ellipse((40, 10, 280, 52), fill=(80, 48, 22, 255))
    return img


def _nest_front():
    Image, ImageDraw, _, _ = parts.art._pil()
    img = Image.new("RGBA", (320, 80), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.chord((0, -60, 319, 79), 0, 180, fill=(168, 116, 63, 255), outline=(110, 68, 32, 255), width=5)
    for k in range(4):
        d.arc((20 + k * 20, -40 + k * 6, 300 - k * 20, 70 - k * 4), 20, 160, fill=(130, 84, 40, 255), width=4)
    return img


def _broken_egg():
    """A splat of white and yolk between two jagged shell halves."""
    Image, ImageDraw, _, _ = parts.art._pil()
    img = Image.new("RGBA", (220, 120), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((30, 50, 190, 112), fill=(255, 255, 250, 255), outline=(220, 220, 210, 255), width=3)
    d.ellipse((85, 60, 135, 100), fill=(255, 196, 40, 255), outline=(230, 150, 20, 255), width=3)
    shell = (240, 160, 100, 255)
    for cx in (38, 182):
        # The lower half of a small egg, its broken top a zigzag.
        rim = [(cx + 34 * math.cos(math.pi * k / 12), 62 + 46 * math.sin(math.pi * k / 12)) for k in range(13)]
        teeth = [(cx - 34 + 68 * k / 6, 62 - (12 if k % 2 else 0)) for k in range(7)]
        d.polygon(rim + teeth, fill=shell, outline=(180, 100, 50, 255))
    return parts.art.soft_shadow(img, offset=(0, 3), blur=3)


def _pumpkin():
    Image, ImageDraw, _, _ = parts.art._pil()
    img = Image.new("RGBA", (200, 180), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((92, 4, 110, 40), 6, fill=(70, 120, 40, 255))
    for x0, x1, shade in ((10, 110, -0.1), (90, 190, -0.1), (40, 160, 0.08)):
        colour = parts.art.shade(parts.art.rgba("#F28C28"), shade)
        d.ellipse((x0, 30, x1, 176), fill=colour, outline=(190, 90, 20, 255), width=4)
    d.ellipse((62, 50, 138, 160), fill=(255, 200, 140, 255))
    return parts.art.soft_shadow(img, offset=(0, 4), blur=4)


def _ground(host):
    def draw():
        top = parts.art.shade(parts.island_colour(host), -0.1)
        img = parts.art.gradient((2400, 120), (110, 190, 80, 255), (70, 140, 50, 255))  # across 21:9
        Image, ImageDraw, _, _ = parts.art._pil()
        d = ImageDraw.Draw(img)
        for k in range(51):
            x = 20 + k * 47
            d.polygon([(x, 18), (x + 8, 0), (x + 16, 18)], fill=top)
        return img
    return draw


def burst(out, path, colour, size):
    """A particle burst prefab (stars or a puff); PoffParticels removes it 2 s later."""
    sc = Scene("A burst at a caught item.")
    sc.obj(path.rsplit("/", 1)[1], components=[
        comp("ParticleSystem", looping=False, duration=0.25, start_lifetime=0.8, start_speed=3.2, start_size=size,
             rate_over_time=90, start_color=list(colour), play_on_awake=True, sorting_order=9)])
    if path + ".prefab.json" not in out.files:
        out.json(path + ".prefab.json", sc)
    return asset(path)


def shared(out):
    base = "Minigames/EggsPumpkins"
    return {
        "egg": parts.emoji_sprite(out, f"Sprites/{base}/Egg", [0x1F95A], 200),
        "broken": parts.drawn(out, f"Sprites/{base}/BrokenEgg", {"v": 2}, _broken_egg),
        "hen": parts.emoji_sprite(out, f"Sprites/{base}/Hen", [0x1F414], 130),
        "basket": parts.emoji_sprite(out, f"Sprites/{base}/Basket", [0x1F9FA], 220),
        "pumpkin": parts.drawn(out, f"Sprites/{base}/Pumpkin", {"v": 1}, _pumpkin),
        "nest": parts.drawn(out, f"Sprites/{base}/Nest", {"v": 1}, _nest),
        "nest_front": parts.drawn(out, f"Sprites/{base}/NestFront", {"v": 1}, _nest_front),
        "beam": parts.drawn(out, f"Sprites/{base}/Beam", {"v": 1}, _beam("#9A6A3A", False)),
        "vine": parts.drawn(out, f"Sprites/{base}/Vine", {"v": 1}, _beam("#5C8A3A", True)),
        "star": burst(out, f"{parts.PREFABS}/EggsPumpkins/StarPoof", (1.0, 0.85, 0.2, 1), 0.35),
        "poff": burst(out, f"{parts.PREFABS}/EggsPumpkins/Poff", (0.6, 0.6, 0.65, 1), 0.45),
        "catch": parts.effect(out, f"Audio/{base}/Catch", [392, 523], 0.07),
        "correct": parts.effect(out, f"Audio/{base}/Correct", [659, 784, 1047], 0.12),
        "wrong": parts.effect(out, f"Audio/{base}/Wrong", [311, 262], 0.16),
        "whistle": puzzle_parts.tone(out, f"Audio/{base}/Whistle", 1400, 700, 1.2, volume=0.18),
        "crack": parts.effect(out, f"Audio/{base}/Crack", [196, 147], 0.06),
        "thud": parts.effect(out, f"Audio/{base}/Thud", [110], 0.1),
        "music": parts.effect(out, f"Audio/{base}/Music",
                              [523, 587, 659, 587, 523, 440, 392, 440, 523, 659, 587, 523], 0.3),
    }


def item(out, sc, parent, name, letter, right, game, m):
    """An inactive falling item: its picture, body, constant force, answer mark, bursts and letter."""
    egg = game == EGGS
    o = sc.obj(name, parent=parent, active=False)
    sc.add(o, comp("SpriteRenderer", sprite=m["egg"] if egg else m["pumpkin"], sorting_order=ITEM))
    # The spawner gives every item a steady torque; a strong angular drag keeps it turning a few degrees
    # a second (at 5 it reached 35), so the letter on it stays upright enough for a child to read.
    sc.add(o, comp("RigidBody", mass=1.2, gravity_scale=1.0, linear_drag=2.0, angular_drag=ANGULAR_DRAG))
    sc.add(o, comp("CircleCollider", radius=0.72 if egg else 0.75))
    sc.add(o, comp("ConstantForce"))
    sc.add(o, comp("EggType", type="TrueEgg" if right else "FalseEgg"))
    sc.add(o, comp("PoffParticels", Poff=m["poff"], StarPoof=m["star"]))
    sc.add(o, comp("Shared_DestroyOutOfBounds", negativeY=-7, activeOnNegativeY=True))
    if egg:
        # Silent while it falls: the laying zone's contact at birth would stop a whistle at once.
        sc.add(o, comp("AudioSource", play_on_awake=False, volume=0.5))
        sc.add(o, comp("SoundFallingDa", FallingDa=m["whistle"], HitGround=m["crack"], HitGround2=m["thud"]))
    k = parts.letter_fit(out, letter, *LETTER_BOX)
    sc.obj("Letter", parent=o, p=[0, -0.12 if egg else -0.05, 0], s=[k, k, 1],
           components=[comp("SpriteRenderer", sprite=parts.letter_sprite(letter), sorting_order=ITEM_LETTER)])
    return o


def templates(out, sc, root, host, game, m):
    """Two wrong letters, then the right one twice, the last the spawner's right template."""
    holder = sc.obj("Templates", parent=root, p=[0, 20, 0])
    wrong = [item(out, sc, holder, f"Wrong{k + 1}", w, False, game, m)
             for k, w in enumerate(parts.other_letters(host, 2))]
    return wrong + [item(out, sc, holder, n, host, True, game, m) for n in ("Right2", "Right")]


def spawners(sc, root, items, m, game):
    for side, x, offsets, rate, rate2 in SPAWNERS:
        sp = sc.obj(f"Spawner{side}", parent=root, p=[x, SPAWN_Y, 0])
        for k, dx in enumerate(offsets):
            sc.obj(f"Point{k + 1}", parent=sp, p=[dx, 0, 0])
            if game == EGGS:
                sc.obj(f"Hen{k + 1}", parent=sp, p=[dx, 0.7, 0],
                       components=[comp("SpriteRenderer", sprite=m["hen"], sorting_order=PROP + 1)])
        points = [ref(o) for o in sc.objects if o.get("parent") == sp["id"] and o["name"].startswith("Point")]
        sc.add(sp, comp("SpawnEgg", SpawnPoints=points, LetterEggs=[ref(t) for t in items], SpawnPosition=side,
                        SpawnRate=rate, SpawnRateStage2=rate2))


def sound_player(sc, root, host, m):
    sound = sc.obj("SoundManager", parent=root)
    fx = sc.add(sound, comp("AudioSource", play_on_awake=False))
    music = sc.add(sound, comp("AudioSource", clip=m["music"], loop=True, play_on_awake=True, volume=0.35))
    sc.add(sound, comp("SoundManager", AS=ref(fx), ASBackeGroundMusic=ref(music), CrrectSFX=m["correct"],
                       InCrrectSFX=m["wrong"], letterSound=parts.letter_voice(host), HitBasketGameSound=m["catch"]))


def nest(sc, root, m):
    """The nest the child slides: a trigger inside it, solid rims at both ends."""
    o = sc.obj("Nest", parent=root, p=[0, CATCHER_Y, 0], components=[
        comp("SpriteRenderer", sprite=m["nest"], sorting_order=CATCHER - 3),
        comp("RigidBody", body_type="Kinematic"),
        comp("BoxCollider", size=[2.2, 0.5], offset=[0, 0.15], is_trigger=True),
        comp("BoxCollider", size=[0.35, 0.55], offset=[-1.45, 0.1]),
        comp("BoxCollider", size=[0.35, 0.55], offset=[1.45, 0.1]),
        comp("CheckEggs"), comp("Basket")])
    sc.obj("Front", parent=o, p=[0, -0.2, 0], components=[
        comp("SpriteRenderer", sprite=m["nest_front"], sorting_order=CATCHER_FRONT)])
    return o


def basket(sc, root, m):
    """The basket the child slides; its trigger checks, its picture shakes."""
    o = sc.obj("Basket", parent=root, p=[0, CATCHER_Y, 0], components=[
        comp("RigidBody", body_type="Kinematic"),
        comp("BoxCollider", size=[1.8, 0.5], offset=[0, 0.4], is_trigger=True), comp("Basket")])
    art = sc.obj("Picture", parent=o, components=[comp("SpriteRenderer", sprite=m["basket"], sorting_order=CATCHER)])
    sc.add(o, comp("CheckPumpkin", Basket=ref(art)))
    return o


def prefab(out, row, m, game):
    host = row["letter"]
    tag = "egg" if game == EGGS else "pumpkin"
    sc = Scene(f"The {tag} catching game of {host}: slide the catcher under the items with the letter.")
    root = sc.obj(game)
    world = sc.obj("World", parent=root, components=[comp("CameraShake")])
    sc.obj("Backdrop", parent=world, p=[0, 0, 5], components=[
        comp("SpriteRenderer", sprite=parts.meadow(out, f"Sprites/Minigames/{game}/Meadow_{host}", host, horizon=0.6,
                                                   size=SHAKEN_BACKDROP), sorting_order=BACK)])
    sc.obj("Beam", parent=world, p=[0, SPAWN_Y + 0.45, 0], components=[
        comp("SpriteRenderer", sprite=m["beam"] if game == EGGS else m["vine"], sorting_order=PROP)])
    items = templates(out, sc, root, host, game, m)
    spawners(sc, root, items, m, game)
    # Unseen walls keep the items, which the spawners push outward, off the screen's sides and out of
    # the HUD's corners on a 4:3 screen.
    sc.obj("Walls", parent=root, components=[
        comp("BoxCollider", size=[0.5, 9], offset=[-WALL_X - 0.25, -0.5]),
        comp("BoxCollider", size=[0.5, 9], offset=[WALL_X + 0.25, -0.5])])
    if game == EGGS:
        broken = sc.obj("BrokenEgg", parent=root, p=[0, 20, 0], active=False, components=[
            comp("SpriteRenderer", sprite=m["broken"], sorting_order=PROP + 2)])
        ground = sc.obj("Ground", parent=root, p=[0, GROUND_Y, 0], components=[
            comp("BoxCollider", size=[30, 0.6]), comp("DaGame1Ground", EggBreak=ref(broken))])
        grass = sc.obj("Grass", parent=ground, p=[0, 0.05, 0], components=[
            comp("SpriteRenderer", sprite=parts.drawn(out, f"Sprites/Minigames/{game}/Grass_{host}", {"v": 1},
                                                      _ground(host)), sorting_order=PROP)])
        shake = sc.add(grass, comp("GiraffeScreenShake"))
        # An egg reaching the grass makes it tremble.
        sc.obj("Thump", parent=ground, p=[0, 0.35, 0], components=[
            comp("BoxCollider", size=[30, 0.2], is_trigger=True),
            comp("OnTriggerEnterEvent", action=[call(shake, "RunAction")])])
        # Each egg is laid inside this zone: it hops up a little as it leaves the hen, then falls.
        sc.obj("LayingZone", parent=root, p=[0, SPAWN_Y + 0.6, 0], components=[
            comp("BoxCollider", size=[16, 1.6], is_trigger=True), comp("FallingTriggerDaa", ChangePhysics=True)])
        nest(sc, root, m)
    else:
        basket(sc, root, m)
    mgr = sc.obj("Manager", parent=root)
    voice = sc.add(mgr, comp("AudioSource", play_on_awake=False, clip=parts.instruction(
        out, f"Audio/Minigames/{game}/Instruction_{host}",
        INSTRUCTION[game].format(name=letters.BY_NAME[host]["arabic_name"]))))
    sc.add(mgr, comp("GameManager", activeLetter=host, Game1=row["slot"] == "Game1",
                     MonsterInstructionAudio=ref(voice)))
    sound_player(sc, root, host, m)
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, EGGS, lambda row: prefab(out, row, m, EGGS))
    parts.write_prefabs(out, PUMPKINS, lambda row: prefab(out, row, m, PUMPKINS))
