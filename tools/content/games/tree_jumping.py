"""The tree jumping game of sheen (Prefabs/Minigames/TreeJumping/sheen): a chipmunk climbs a tree
that grows without end, jumping from branch to branch; the child swipes right, left or up. Letters
sit above the branches: the sheen forms are right, three other letters of the island wrong. After
eight right letters the letters ahead turn into stars; a star ends the game, the tree shows its
crown and the chipmunk climbs the branches that are left.

The tree builder's object stands on the ground; its local y 0 is the foot of the trunk. A trunk
segment's origin is its top (its pivot), so the first one, placed at initialHeight, reaches from the
ground to the trunk top. A branch's origin is on the trunk's axis; its wood reaches out to one side
and its landing point (SheenJumping_Platform.landingPosition) is on its top surface.

The camera is the game's own: it follows the chipmunk upward, the sky follows it.
Sorting: sky -20, ground -5, trunk 0, branches 1, the crown 2, letters and stars 4, the chipmunk 6;
all below the HUD's 10.
"""
from .. import art, letters
from ..builder import Scene, comp, ref
from . import parts
from .puzzle_parts import music, tone

NAME = "tree_jumping"
GAME = "TreeJumping"
BASE = f"Minigames/{GAME}"
HOST = "sheen"
TO_COLLECT = 8
GROUND_Y = -4.4
CHARACTER_Y = GROUND_Y + 0.05
TRUNK = (64, 640, 40)          # px wide, px high, ppu: 1.6 x 16 units
BRANCH = (320, 100)            # px at ppu 100: 3.2 x 1.0 units
LANDING = (2.6, 0.25)          # on the branch's top, out from the trunk
CHARACTER_PX = 150
# A level stands 1.9 to 2.3 above the one before it, so letters on one side never overlap (a level's
# two branches differ by 0.3 to 0.6); its letter about 1 above its branch. The camera stands 2 above
# the chipmunk: the next two levels' letters are wholly in view, the third's mostly out of it.
CAMERA_LEAD = 2.0
LEVEL_GAP = (1.9, 2.3)
# Every letter at the font size that makes its isolated form 1.1 units high, no form wider than 2
# or higher than 1.4 (about 120 px high at 1080 px), once the builder has set the item's scale 0.7.
ITEM_SCALE = 0.7
LETTER_SIZE = (1.1 / ITEM_SCALE, (2.0 / ITEM_SCALE, 1.4 / ITEM_SCALE))
INSTRUCTION = ("اِسْحَبْ إِصْبَعَكَ يَمِينًا أَوْ يَسَارًا أَوْ إِلَى أَعْلَى، لِيَقْفِزَ السِّنْجَابُ إِلَى الغُصْنِ "
               "الَّذِي عَلَيْهِ حَرْفُ {name}")
BARK, BARK_DARK, LEAF = "#8B5A2B", "#5E3B1A", "#5BBF4A"


# ---- pictures ----

def draw_trunk(flipped):
    Image, ImageDraw, _, _ = art._pil()
    w, h, _ = TRUNK
    img = art.gradient((w, h), art.rgba(BARK), art.rgba(BARK))
    d = ImageDraw.Draw(img)
    dark = art.rgba(BARK_DARK)
    for k in range(10):
        y = (k * 67 + (33 if flipped else 0)) % h
        x = 10 + (k * 23) % (w - 28)
        d.arc((x, y, x + 18, y + 40), 90, 270, fill=dark, width=3)
    d.rectangle((0, 0, 4, h), fill=art.shade(art.rgba(BARK), -0.3))
    d.rectangle((w - 5, 0, w - 1, h), fill=art.shade(art.rgba(BARK), -0.3))
    return img


def draw_branch(variant):
    """A limb reaching right from the trunk, with one or two leaves."""
    Image, ImageDraw, _, _ = art._pil()
    w, h = BRANCH
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.polygon([(0, h * 0.3), (w - 12, h * 0.42), (w - 4, h * 0.55), (w - 12, h * 0.66), (0, h * 0.85)],
              fill=art.rgba(BARK), outline=art.rgba(BARK_DARK))
    leaves = ((0.55, 0.22), (0.86, 0.25)) if variant else ((0.72, 0.2),)
    for fx, fy in leaves:
        x, y = w * fx, h * fy
        d.ellipse((x - 18, y - 12, x + 18, y + 12), fill=art.rgba(LEAF), outline=art.shade(art.rgba(LEAF), -0.3))
    return art.soft_shadow(img, offset=(0, 3), blur=3)


def draw_crown():
    Image, ImageDraw, _, _ = art._pil()
    img = Image.new("RGBA", (460, 320), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for x, y, r in ((230, 170, 140), (120, 200, 100), (340, 200, 100), (180, 100, 90), (290, 100, 90)):
        d.ellipse((x - r, y - r, x + r, y + r), fill=art.rgba(LEAF), outline=art.shade(art.rgba(LEAF), -0.25), width=4)
    for x, y in ((150, 150), (300, 210), (230, 90), (360, 140)):
        d.ellipse((x - 10, y - 10, x + 10, y + 10), fill=(230, 70, 60, 255))
    return art.soft_shadow(img, offset=(0, 5), blur=5)


def draw_ground():
    Image, ImageDraw, _, _ = art._pil()
    w = parts.WIDE_BACKDROP[0]
    img = art.gradient((w, 120), art.rgba("#7CCB5E"), art.rgba("#4E9A3A"))
    d = ImageDraw.Draw(img)
    for k in range(w // 24):
        x = k * 24 + 6
        d.polygon([(x, 14), (x + 6, 0), (x + 12, 14)], fill=art.rgba("#8ED66F"))
    return img


SKY_PX = (parts.WIDE_BACKDROP[0], 560)


def pictures(out):
    p = {
        "trunk": [parts.drawn(out, f"Sprites/{BASE}/Trunk{'Flipped' if f else ''}", {"trunk": f, "v": 1},
                              lambda f=f: draw_trunk(f), ppu=TRUNK[2], pivot=[0.5, 1.0]) for f in (False, True)],
        "branch": [parts.drawn(out, f"Sprites/{BASE}/Branch{k}", {"branch": k, "v": 2}, lambda k=k: draw_branch(k))
                   for k in (0, 1)],
        "crown": parts.drawn(out, f"Sprites/{BASE}/Crown", {"crown": 1}, draw_crown),
        "ground": parts.drawn(out, f"Sprites/{BASE}/Ground", {"ground": 2}, draw_ground, ppu=54),
        # As wide as a 21:9 view and a little taller than the camera's, which it rides with.
        "sky": parts.drawn(out, f"Sprites/{BASE}/Sky", {"sky": 3},
                           lambda: art.gradient(SKY_PX, art.rgba("#8FD3F4"), art.rgba("#E6F6FF")), ppu=54),
        "chipmunk": parts.emoji_sprite(out, f"Sprites/{BASE}/Chipmunk", [0x1F43F], CHARACTER_PX),
        "star": parts.emoji_sprite(out, f"Sprites/{BASE}/Star", [0x2B50], 150),
    }
    pose = parts.pose
    lift = CHARACTER_PX / 200
    frames = ([pose(dy=lift - 0.08 * k, sx=1 + 0.08 * k, sy=1 - 0.12 * k) for k in (1, 2)]
              + [pose(dy=lift, sx=0.92, sy=1.12, rot=r) for r in (-6, -12, -8, -3, 0)]
              + [pose(dy=lift - 0.06, sx=1.1, sy=0.88), pose(dy=lift - 0.03, sx=1.04, sy=0.95), pose(dy=lift)])
    p["jump"] = parts.pose_clip(out, f"Animations/{BASE}/ChipmunkJump", p["chipmunk"]["asset"], [("Jump", frames)],
                                size=(1.6, 1.6))
    return p


def sounds(out):
    return {
        "jump": tone(out, f"Audio/{BASE}/Jump", 300, 700, 0.22),
        "wrong": parts.effect(out, f"Audio/{BASE}/Wrong", [311, 262], 0.16),
        "pop": parts.effect(out, f"Audio/{BASE}/Pop", [880, 1320], 0.06),
        "star": parts.effect(out, f"Audio/{BASE}/Star", [784, 1047, 1319], 0.1),
        "music": parts.effect(out, f"Audio/{BASE}/Music", [392, 494, 587, 494, 440, 523, 659, 523, 392, 440, 494, 392],
                              0.3),
        "tutorial": parts.instruction(out, f"Audio/{BASE}/Instruction_{HOST}",
                                      INSTRUCTION.format(name=letters.BY_NAME[HOST]["arabic_name"])),
    }


# ---- the scene ----

def particles(sc, parent, name, colour, active=True):
    o = sc.obj(name, parent=parent, active=active)
    return o, sc.add(o, comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.7, start_speed=2.5,
                             start_size=0.18, rate_over_time=70, start_color=list(colour), play_on_awake=False,
                             sorting_order=7))


def branch_templates(sc, holder, pics, right):
    side = 1 if right else -1
    out = []
    for k, pic in enumerate(pics["branch"]):
        b = sc.obj(f"Branch{'Right' if right else 'Left'}{k}", parent=holder, components=[
            comp("SheenJumping_Platform", landingPosition=[side * LANDING[0], LANDING[1]])])
        sc.obj("Wood", parent=b, p=[side * (BRANCH[0] / 200 + 0.45), 0, 0], components=[
            comp("SpriteRenderer", sprite=pic, flip_x=not right, sorting_order=1)])
        out.append(ref(b))
    return out


def letter_templates(out_, sc, holder, names_forms, voice_of):
    out = []
    for name, form in names_forms:
        item = sc.obj("Letter", parent=holder)
        k = parts.form_fit(out_, name, form, *LETTER_SIZE)
        glyph = sc.obj("Glyph", parent=item, s=[k, k, 1], components=[
            comp("SpriteRenderer", sprite=parts.letter_sprite(name, form), sorting_order=4)])
        sc.add(item, comp("SheenJumping_PickableItem", sprite=ref(glyph["components"][0]),
                          pickupAudioClip=voice_of(name)))
        out.append(ref(item))
    return out


def prefab(out):
    pics, snd = pictures(out), sounds(out)
    sc = Scene("The tree jumping game of sheen: swipe to jump from branch to branch onto the letters.")
    root = sc.obj(GAME)
    # The character comes first: its manager clears the shared flags before the tree builds.
    character = sc.obj("Character", parent=root, p=[0, CHARACTER_Y, 0])
    idle = sc.obj("Idle", parent=character, p=[0, CHARACTER_PX / 200, 0], components=[
        comp("SpriteRenderer", sprite=pics["chipmunk"], sorting_order=6)])
    jump = sc.obj("Jump", parent=character, active=False, components=[
        comp("VectorAnimationPlayer", timeline=pics["jump"], sequence="Jump", play_automatically=False,
             sorting_order=6)])

    cam = sc.obj("Main Camera", parent=root, p=[0, CHARACTER_Y + CAMERA_LEAD, -10], tag="MainCamera")
    sc.add(cam, comp("Camera", orthographic_size=5, background=[0.56, 0.83, 0.96, 1]))
    sc.add(cam, comp("AudioListener"))
    sc.add(cam, comp("SheenJumping_CameraController", target=ref(character), followSpeed=3, keepCenter=True,
                     offSet=[0, CAMERA_LEAD, 0]))
    sc.obj("Sky", parent=cam, p=[0, 0, 30], components=[
        comp("SpriteRenderer", sprite=pics["sky"], sorting_order=-20)])
    sc.obj("Ground", parent=root, p=[0, GROUND_Y - 0.9, 0], components=[
        comp("SpriteRenderer", sprite=pics["ground"], sorting_order=-5)])

    tree = sc.obj("Tree", parent=root, p=[0, GROUND_Y, 0])
    templates = sc.obj("Templates", parent=tree, active=False)
    logs = [sc.obj(f"Trunk{k}", parent=templates, components=[comp("SpriteRenderer", sprite=pic, sorting_order=0)])
            for k, pic in enumerate(pics["trunk"])]
    holder = sc.obj("Holder", parent=templates)
    sc.obj("Slot", parent=holder)
    star = sc.obj("Star", parent=templates, components=[comp("SpriteRenderer", sprite=pics["star"], sorting_order=4)])
    sc.add(star, comp("SheenJumping_PickableItem", sprite=ref(star["components"][0]), pickupAudioClip=snd["star"]))
    right = letter_templates(out, sc, templates, [(HOST, f) for f in letters.FORMS], parts.letter_voice)
    wrong = letter_templates(out, sc, templates, [(n, "isolated") for n in parts.other_letters(HOST)],
                             parts.letter_voice)
    crown = sc.obj("TreeTop", parent=tree, active=False, components=[
        comp("SpriteRenderer", sprite=pics["crown"], sorting_order=2)])
    sc.add(tree, comp("SheenJumping_PlatformSpawner", logReplicateObject=ref(logs[0]),
                      logReplicateObjectFlipped=ref(logs[1]), logSpawnHeight=TRUNK[1] / TRUNK[2],
                      initialHeight=TRUNK[1] / TRUNK[2], sideOffset=0, branchHeightSpaceRange=list(LEVEL_GAP),
                      rightBranchTemplates=branch_templates(sc, templates, pics, True),
                      leftBranchTemplates=branch_templates(sc, templates, pics, False),
                      spawnableItems=right, spawnableWrongItems=wrong, starTemplate=ref(star),
                      collectableItemContainer=ref(holder), treeEndingReference=ref(crown)))

    burst, _ = particles(sc, templates, "WrongBurst", (0.55, 0.5, 0.45, 1))
    _, pop = particles(sc, root, "Pop", (1, 0.9, 0.3, 1))
    sc.add(character, comp("AudioSource", play_on_awake=False))
    sc.add(character, comp("SheenJumping_GameManager", correctItemsToPickup=TO_COLLECT, totalJumpDuration=1,
                           idleAnim=ref(idle), jumpAnimation=ref(jump), wrongItemBurst=ref(burst),
                           popParticleEffect=ref(pop), jumpSoundClip=snd["jump"], wrongSFX=snd["wrong"],
                           bubblePopSfx=snd["pop"], tutorialAudio=snd["tutorial"]))
    sc.add(character, comp("SwipeInput", threshHold=60))
    music(sc, root, snd["music"])
    parts.write_prefabs(out, GAME, lambda row: sc)


def build(out):
    prefab(out)
