"""The thal flight game (Prefabs/Minigames/ThalFlight/thal): a fly floats on the left until the first
tap; each tap lifts it, and between taps it sinks and tips its nose down, trailing sparkles. Letters
stream in from the right and birds fly straight across; twelve thal letters win.

Shares its stage and letter stream with the bee flap (bee_flap.stage, bee_flap.letter_stream).
The view is 13 units high (y -6.5 to 6.5, x about -11.6 to 11.6): a tap below y 5 lifts the fly by
about 1.3 units more, so even a tap just under 5 keeps it in view.
"""
from ..builder import comp, ref
from ..kits import tapflight
from . import bee_flap, parts

NAME = "thal_flight"
GAME = "ThalFlight"
ROOT = "Sprites/Minigames/ThalFlight"
SIZE = 6.5
FLYER = (-7.0, 0.5)
START_X = 14.0                   # letters and birds start past the right edge
LANES = (-3.4, -1.2, 1.0, 3.2)   # the letters' spawn heights
END = (-21.0, 0.5)              # past a 21:9 left edge (x -15.2): the lanes meet out of view, not on it
BIRD_LANES = (-4.4, 0.0, 4.5)    # the birds' heights: between and beside the letters' lanes
TAP_FORCE = 240                  # one step of it: 4.8 units/s up
TEXT = "اُنْقُرْ لِتَطِيرَ الذُّبَابَةُ، وَالْتَقِطْ حَرْفَ الذَّالِ"


def trail(sc, parent, name, colour, dy):
    o = sc.obj(name, parent=parent, p=[-0.5, dy, 0])
    return sc.add(o, comp("ParticleSystem", looping=True, duration=1, start_lifetime=0.5, start_speed=1.5,
                          start_size=0.22, rate_over_time=30, start_color=list(colour), play_on_awake=False,
                          sorting_order=tapflight.FLYER - 1))


def prefab(out, row):
    host = row["letter"]
    st = bee_flap.stage(out, GAME, row, TEXT, False, f"The thal flight game of {host}: tap to fly into the letters.", size=SIZE)
    sc, root, pics, stars = st["sc"], st["root"], st["pics"], st["stars"]
    fly = parts.emoji_sprite(out, f"{ROOT}/Fly", [0x1FAB0], 200)
    hit = parts.effect(out, f"Audio/Minigames/{GAME}/Hit", [220, 165], 0.09)

    flyer = sc.obj("Flyer", parent=root, p=[FLYER[0], FLYER[1], 0])
    sc.add(flyer, comp("RigidBody", gravity_scale=0.9, mass=1, freeze_rotation=True))
    sc.add(flyer, comp("CircleCollider", radius=0.6))
    trails = [trail(sc, flyer, f"Trail{k + 1}", c, dy) for k, (c, dy) in
              enumerate((((1, 0.9, 0.4, 1), 0.15), ((1, 1, 1, 1), 0), ((0.6, 0.85, 1, 1), -0.15)))]
    sc.add(flyer, comp("TapContrrollerThalGame2", TapForce=TAP_FORCE, TapSound=True, cornParticals=ref(trails[0]),
                       cornParticals2=ref(trails[1]), cornParticals3=ref(trails[2])))
    sc.add(flyer, comp("SpawnStarsForWin", Stars=ref(stars), Left=True, talkPlayerYPos=True))
    sc.obj("Wings", parent=flyer, s=[0.6, 0.6, 1], components=[
        comp("VectorAnimationPlayer", timeline=tapflight.flap(out, f"Minigames/{GAME}/FlyFlap", fly, True), fps=16,
             sorting_order=tapflight.FLYER)])
    sc.obj("Ground", parent=root, p=[0, -5.9, 0], components=[comp("BoxCollider", size=[40, 0.5])])
    sc.obj("DeadZone", parent=root, p=[0, -7.5, 0], tag="DeadZone",
           components=[comp("BoxCollider", size=[40, 1], is_trigger=True)])

    bee_flap.letter_stream(out, st, host, LANES, END, 2.5, start_x=START_X)

    bird = sc.obj("Bird", parent=root, p=[0, 30, 0], active=False)
    sc.add(bird, comp("BoxCollider", size=[1.2, 1], is_trigger=True))
    bird_as = sc.add(bird, comp("AudioSource", play_on_awake=False, clip=hit))
    art_o = sc.obj("BirdArt", parent=bird, s=[0.6, 0.6, 1], components=[
        comp("VectorAnimationPlayer", timeline=tapflight.flap(out, "Kits/TapFly/BirdFlap", pics["bird"], False), fps=12,
             sorting_order=tapflight.FLYER - 1)])
    # HitObstacle hides the bird's own sprite (its shadow); the flapping clip beside it stays.
    shadow = sc.add(art_o, comp("SpriteRenderer", sprite=pics["shadow"], sorting_order=tapflight.FLYER - 2), index=0)
    sc.add(bird, comp("HitObstacle", AS=ref(bird_as), SR=ref(shadow)))
    birds = sc.obj("BirdSpawner", parent=root, p=[START_X, 0, 0])
    for k, y in enumerate(BIRD_LANES):
        sc.obj(f"BirdPoint{k + 1}", parent=birds, p=[0, y, 0])
    bird_end = sc.obj("BirdEnd", parent=root, p=[END[0], 0, 0])
    sc.add(birds, comp("SpawnbstaclesThalGame2", Letters=[ref(bird)], endPos=ref(bird_end), SpawnRate=1, MoreSlow=14))
    return sc


def build(out):
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row))
