"""The popcorn game (Prefabs/Minigames/Popcorn/<letter>): a popcorn bucket in the middle of the
island's meadow shoots corn seeds up in arcs; each pops into a fluffy piece of popcorn carrying a
letter and then floats slowly down. The child taps the pieces of the hosting letter; a raccoon at
the right edge dances when twelve are caught.

Every piece is its own drawn picture with the letter on it (Sprites/Minigames/Popcorn/Piece/
<letter>_isolated), so a tapped piece vanishes whole when its renderer goes off. The right
template is the last of LetterEggs, after three other letters of the host's island. The bucket's
state machine has the boolean "Animation" (a short shake while it shoots).

Pieces are solid to one another: two that come down at the same place push apart instead of
hiding each other's letter.

Sorting: scenery below 0, the bucket 2, pieces 5, the raccoon 4; all below 10, where the HUD sits.
"""
from .. import art, letters
from ..builder import Scene, asset, comp, ref
from . import parts

NAME = "popcorn"
GAME = "Popcorn"
BASE = f"Minigames/{GAME}"
INSTRUCTION = "اُنْقُرْ عَلَى الفُشَارِ الَّذِي عَلَيْهِ حَرْفُ {name}"
SPAWN_RATE = 2.2
PIECE_PX = 200        # the piece picture at ppu 100: 2 units, about 215 px on a 1080 px screen
LETTER_BOX = (150, 128)
PIECE_RADIUS = 0.9
BUCKET = (0.0, -3.3)
SPAWN_POINTS = ((-0.55, 1.3), (0.0, 1.45), (0.55, 1.3))
# Landing points in two rows within 3.6 of the middle: the pieces fall inside a 4:3 screen, clear of
# the HUD's corners (the back button at the bottom left, the chest at the top right).
LANDINGS = ((-3.6, 1.3), (-2.2, 2.6), (-0.8, 1.2), (0.8, 2.6), (2.2, 1.3), (3.6, 2.2))
WALL_X = 4.8
RACCOON_PX = 250
RACCOON_SIZE = 2.5
RACCOON_Y = -3.3


# ---- pictures ----

def fitted_letter(name, box):
    """The letter's isolated glyph in the house ink, scaled to fit `box` (pixels)."""
    Image = art._pil()[0]
    g = art.shaped_text(letters.BY_NAME[name]["glyph"], art.LETTER_FONT_PX, art.LETTER_INK, art.LETTER_OUTLINE,
                        art.LETTER_OUTLINE_PX)
    k = min(box[0] / g.width, box[1] / g.height)
    return g.resize((max(1, round(g.width * k)), max(1, round(g.height * k))), Image.LANCZOS)


def with_letter(base, name, box, centre):
    """`base` with the letter fitted into `box` and centred on `centre` (pixels)."""
    img = base.copy()
    g = fitted_letter(name, box)
    img.alpha_composite(g, (round(centre[0] - g.width / 2), round(centre[1] - g.height / 2)))
    return img


def letter_picture(out, path, inputs, draw_base, size, name, box, lift=0, **extra):
    """A picture drawn by draw_base() (`size` pixels) with the letter `name` fitted into `box` at its
    middle (`lift` pixels lower). Its descriptor names the letter's place in it ("ink": x, y, w, h
    pixels from the top-left), so what reads the letter's size on screen finds it; `extra` goes to
    the descriptor too (its "ppu")."""
    if path + ".sprite.json" in out.files:
        return asset(path)
    lw, lh = out.facts(f"Sprites/Letters/{name}_isolated.png")["size"]
    k = min(box[0] / lw, box[1] / lh)
    w, h = max(1, round(lw * k)), max(1, round(lh * k))
    ink = [round(size[0] / 2 - w / 2), round(size[1] / 2 + lift - h / 2), w, h]

    def draw():
        base = draw_base()
        return with_letter(base, name, box, (base.width / 2, base.height / 2 + lift))
    return parts.drawn(out, path, inputs, draw, ink=ink, **extra)


def draw_piece():
    """A fluffy popcorn piece: cream puffs around a golden heart, a soft shadow."""
    Image, ImageDraw, _, _ = art._pil()
    size = PIECE_PX - 24
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = size / 2
    px = size * 0.78  # the puffs reach 0.56 px from the centre: inside the canvas
    edge = (214, 168, 92, 255)
    puffs = [(0.0, -0.26, 0.3), (0.26, -0.12, 0.28), (0.24, 0.2, 0.28), (-0.02, 0.28, 0.28), (-0.27, 0.15, 0.28),
             (-0.26, -0.15, 0.28), (0.0, 0.0, 0.36)]
    for dx, dy, r in puffs:
        x, y, rr = c + dx * px, c + dy * px, r * px
        d.ellipse((x - rr - 3, y - rr - 3, x + rr + 3, y + rr + 3), fill=edge)
    for dx, dy, r in puffs:
        x, y, rr = c + dx * px, c + dy * px, r * px
        d.ellipse((x - rr, y - rr, x + rr, y + rr), fill=(255, 247, 224, 255))
        d.ellipse((x - rr * 0.55, y - rr * 0.75, x + rr * 0.1, y - rr * 0.25), fill=(255, 255, 255, 255))
    d.ellipse((c - 10, c + px * 0.3, c + 10, c + px * 0.3 + 14), fill=(240, 190, 70, 255))
    return art.soft_shadow(img, offset=(0, 4), blur=4)


def piece(out, name):
    return letter_picture(out, f"Sprites/{BASE}/Piece/{name}_isolated", {"piece": name, "v": 2}, draw_piece,
                          (PIECE_PX, PIECE_PX), name, LETTER_BOX)


def machine_clips(out):
    """The bucket's state machine: "Idle" and "Shoot" (a squash and shake), on the bool "Animation"."""
    path = f"Animations/{BASE}/Bucket"
    idle, shoot = path + "Idle", path + "Shoot"
    if path + ".animator.json" in out.files:
        return asset(path)
    flat = {"keys": [[0, 1, 0, 0], [1, 1, 0, 0]], "pre": "clamp", "post": "clamp"}
    out.json(idle + ".anim.json", {"length": 1.0, "loop": True, "curves": [
        {"path": "", "property": "scale.x", "curve": flat}, {"path": "", "property": "scale.y", "curve": flat},
        {"path": "", "property": "rotation.z", "curve": {"keys": [[0, 0, 0, 0], [1, 0, 0, 0]], "pre": "clamp",
                                                          "post": "clamp"}}]})
    pulse = [[0, 1, 0, 0], [0.12, 0.88, 0, 0], [0.3, 1.12, 0, 0], [0.5, 1, 0, 0]]
    wide = [[0, 1, 0, 0], [0.12, 1.1, 0, 0], [0.3, 0.94, 0, 0], [0.5, 1, 0, 0]]
    shake = [[0, 0, 0, 0], [0.1, 5, 0, 0], [0.2, -5, 0, 0], [0.3, 3, 0, 0], [0.4, -2, 0, 0], [0.5, 0, 0, 0]]
    out.json(shoot + ".anim.json", {"length": 0.5, "loop": True, "curves": [
        {"path": "", "property": "scale.y", "curve": {"keys": pulse, "pre": "clamp", "post": "clamp"}},
        {"path": "", "property": "scale.x", "curve": {"keys": wide, "pre": "clamp", "post": "clamp"}},
        {"path": "", "property": "rotation.z", "curve": {"keys": shake, "pre": "clamp", "post": "clamp"}}]})
    out.json(path + ".animator.json", {
        "parameters": [{"name": "Animation", "type": "bool", "default": False}], "default": "Idle",
        "states": [{"name": "Idle", "clip": asset(idle), "loop": True},
                   {"name": "Shoot", "clip": asset(shoot), "loop": True}],
        "transitions": [{"from": "Idle", "to": "Shoot", "conditions": [{"param": "Animation"}]},
                        {"from": "Shoot", "to": "Idle", "conditions": [{"param": "Animation", "op": "false"}]}]})
    return asset(path)


def raccoon(out, base):
    """The raccoon's clip: "Idle" (breathing) and "Dance" (a hop from side to side)."""
    picture = parts.emoji_sprite(out, f"Sprites/{base}/Raccoon", [0x1F99D], RACCOON_PX)
    dance = [parts.pose(rot=14 * (1 if k % 8 < 4 else -1), dy=0.25 * abs((k % 4) - 2) / 2, sx=1.04) for k in range(16)]
    return parts.pose_clip(out, f"Animations/{base}/Raccoon", picture["asset"],
                           [("Idle", parts.bob(14)), ("Dance", dance)], size=(RACCOON_SIZE, RACCOON_SIZE))


def shared(out):
    return {
        "bucket": parts.emoji_sprite(out, f"Sprites/{BASE}/Bucket", [0x1F37F], 280),
        "machine": machine_clips(out),
        "raccoon": raccoon(out, BASE),
        "pop": parts.effect(out, f"Audio/{BASE}/Pop", [880, 1320], 0.06),
        "correct": parts.effect(out, f"Audio/{BASE}/Correct", [659, 784, 1047], 0.12),
        "wrong": parts.effect(out, f"Audio/{BASE}/Wrong", [311, 262], 0.16),
        "end": parts.effect(out, f"Audio/{BASE}/End", [523, 659, 784, 1047], 0.15),
        "music": parts.effect(out, f"Audio/{BASE}/Music",
                              [523, 587, 659, 523, 659, 784, 659, 587, 523, 494, 523, 587], 0.3),
    }


# ---- the scene ----

def letter_template(sc, parent, picture, right, body, behaviour, radius=PIECE_RADIUS, trigger=True):
    """One item template: a dynamic body whose own renderer shows the letter picture; `behaviour`
    are the game's components (flight and tap)."""
    return sc.obj("Letter", parent=parent, components=[
        comp("SpriteRenderer", sprite=picture, sorting_order=5),
        comp("CircleCollider", radius=radius, is_trigger=trigger),
        comp("RigidBody", body_type="Dynamic", **body),
        comp("AnswerType", type="True" if right else "False")] + [comp(b) for b in behaviour])


def stage(out, game, base, host, caption):
    """The prefab's scene, its root over the host's meadow, and the inactive holder of templates."""
    sc = Scene(caption)
    root = sc.obj(game)
    sc.obj("Backdrop", parent=root, p=[0, 0, 5], components=[
        comp("SpriteRenderer", sprite=parts.meadow(out, f"Sprites/{base}/Meadow_{host}", host, horizon=0.6,
                                                   size=parts.WIDE_BACKDROP),
             sorting_order=-10)])
    return sc, root, sc.obj("Templates", parent=root, active=False)


def letter_eggs(sc, templates, host, picture, body, behaviour, radius=PIECE_RADIUS, trigger=True):
    """LetterEggs: a template of each of three other letters of the island, the host's last."""
    names = parts.other_letters(host) + [host]
    return [ref(letter_template(sc, templates, picture(n), n == host, body, behaviour, radius, trigger)) for n in names]


def raccoon_obj(sc, root, clip):
    # FixScreenRatio puts x at (right edge - 0.5 x bounds max x): authored at x = w/2 + 0.4, the
    # raccoon's right side ends 0.2 inside the screen.
    return sc.obj("Racoon", parent=root, p=[RACCOON_SIZE / 2 + 0.4, RACCOON_Y, 0], components=[
        comp("VectorAnimationPlayer", timeline=clip, sequence="Idle", wrap=1, play_automatically=True,
             sorting_order=4)])


def sound_players(sc, root, host, m, hit=None):
    """The kit's SoundManager (the game's own sounds) and SoundManagerRaa with the music."""
    sound = sc.obj("SoundManager", parent=root)
    fx = sc.add(sound, comp("AudioSource", play_on_awake=False))
    fields = dict(AS=ref(fx), CrrectSFX=m["correct"], InCrrectSFX=m["wrong"], letterSound=parts.letter_voice(host),
                  EndGameSound=m["end"], PopBubbleGameSound=m["pop"])
    if hit:
        fields["HitBasketGameSound"] = hit
    sc.add(sound, comp("SoundManager", **fields))
    raa = sc.obj("SoundManagerRaa", parent=root)
    raa_fx = sc.add(raa, comp("AudioSource", play_on_awake=False))
    music = sc.add(raa, comp("AudioSource", clip=m["music"], loop=True, play_on_awake=True, volume=0.35))
    sc.add(raa, comp("SoundManagerRaa", AS=ref(raa_fx), ASBackeGroundMusic=ref(music), CrrectSFX=m["correct"],
                     InCrrectSFX=m["wrong"], letterSound=parts.letter_voice(host), EndGameSound=m["end"]))


def manager(out, sc, root, host, racoon, base, instruction):
    """The score keeper with its spoken instruction (`instruction` names the letter as {name})."""
    mgr = sc.obj("Manager", parent=root)
    text = instruction.format(name=letters.BY_NAME[host]["arabic_name"])
    voice = sc.add(mgr, comp("AudioSource", play_on_awake=False,
                             clip=parts.instruction(out, f"Audio/{base}/Instruction_{host}", text)))
    sc.add(mgr, comp("RaaGameManager", Racoon=ref(racoon), MonsterInstructionAudio=ref(voice), activeLetter=host))
    sc.add(mgr, comp("ParticleManager", ParticleSelectCurrect=asset("Prefabs/Kits/Common/RightSparkle"),
                     ParticleSelectIncurrect=asset("Prefabs/Kits/Common/WrongPuff")))
    return mgr


def prefab(out, row, m):
    host = row["letter"]
    sc, root, templates = stage(out, GAME, BASE, host,
                                f"The popcorn game of {host}: tap the popcorn that carries the letter.")
    eggs = letter_eggs(sc, templates, host, lambda n: piece(out, n), {"gravity_scale": 0.15, "linear_drag": 1.5},
                       ("FallingCorn", "CornSeed", "SelectCorn"), trigger=False)
    # Unseen walls keep pieces pushed aside by others inside a 4:3 screen.
    sc.obj("Walls", parent=root, components=[
        comp("BoxCollider", size=[0.5, 30], offset=[-WALL_X - 0.25, 0]),
        comp("BoxCollider", size=[0.5, 30], offset=[WALL_X + 0.25, 0])])
    landings = sc.obj("Landings", parent=root)
    ends = [ref(sc.obj(f"Landing{k}", parent=landings, p=[x, y, 0])) for k, (x, y) in enumerate(LANDINGS)]
    bucket = sc.obj("Bucket", parent=root, p=[BUCKET[0], BUCKET[1], 0], components=[
        comp("SpriteRenderer", sprite=m["bucket"], sorting_order=2), comp("Animator", controller=m["machine"])])
    spawner = sc.obj("Spawner", parent=bucket)
    for k, (x, y) in enumerate(SPAWN_POINTS):
        sc.obj(f"Point{k}", parent=spawner, p=[x, y, 0])
    sc.add(spawner, comp("SpawnCornSeeds", SpawnRate=SPAWN_RATE, LetterEggs=eggs, endPos1=ends, endPos2=ends,
                         activeLetter=host))
    racoon = raccoon_obj(sc, root, m["raccoon"])
    manager(out, sc, root, host, racoon, BASE, INSTRUCTION)
    sound_players(sc, root, host, m)
    return sc


def build(out):
    m = shared(out)
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m))
