"""The bee flap game of faa (Prefabs/Minigames/BeeFlap/faa): a bee hovers in a little loop at the
top left of a meadow while letters float in from the right, lower down; each tap sends the bee on a
quick swoop down through them and back home. Twelve faa letters win; stars sweep in at the end.

World units: the camera's view is 10 units high (17.8 wide at 16:9). The bee's home is high on the
left, the letters' lanes lie within its dive (down 4.4, left 1.3 of home, though the climb starts at about 3.3 down).
"""
from ..builder import Scene, asset, comp, ref
from ..kits import catch, tapflight
from . import parts

NAME = "bee_flap"
GAME = "BeeFlap"
HOME = (-5.0, 1.6)
LANES = (-2.6, -0.8, 1.0)      # spawn heights at the right edge
END = (-14.0, -0.6)            # every letter's flight ends here, past the left edge
# The hover loops: out to the right of home and back, the second one smaller.
LOOPS = ([(0, 0), (0.6, 0.8), (1.6, 0.8), (1.6, 0), (1.6, -0.8), (0.6, -0.6), (0, 0)],
         [(0, 0), (0.4, 0.5), (1.0, 0.5), (1.0, 0), (1.0, -0.5), (0.4, -0.4), (0, 0)])
TEXT = "اُنْقُرْ لِتَنْقَضَّ النَّحْلَةُ عَلَى حَرْفِ الفَاءِ"


def stage(out, game, row, text, game1, caption, size=5):
    """What both tap-to-fly games share: the camera, the meadow, the music, the family's sound player,
    its manager with the instruction, the answer sparkles and the win stars' template."""
    host = row["letter"]
    root_dir, audio = f"Sprites/Minigames/{game}", f"Audio/Minigames/{game}"
    pics, fx = tapflight.pictures(out), catch.effects(out)
    # As wide as a 21:9 view, so no band of bare sky shows at its sides.
    meadow = parts.meadow(out, f"{root_dir}/Meadow_{host}", host, size=parts.WIDE_BACKDROP, ppu=540 / (2 * size))
    snd = {"correct": parts.effect(out, f"{audio}/Correct", [523, 659, 784], 0.08),
           "wrong": parts.effect(out, f"{audio}/Wrong", [220, 196], 0.1),
           "tap": parts.effect(out, f"{audio}/Whoosh", [880, 660], 0.04),
           "win": parts.effect(out, f"{audio}/Win", [523, 659, 784, 1047], 0.12),
           "music": parts.effect(out, f"{audio}/Music", [392, 494, 587, 659, 587, 494, 440, 523], 0.3)}
    voice = parts.instruction(out, f"{audio}/Instruction_{host}", text)

    sc = Scene(caption)
    root = sc.obj(game)
    cam = sc.obj("Main Camera", parent=root, p=[0, 0, -10], tag="MainCamera")
    sc.add(cam, comp("Camera", orthographic_size=size, background=[0.62, 0.84, 0.96, 1]))
    sc.add(cam, comp("AudioListener"))
    sc.obj("Meadow", parent=root, p=[0, 0, 10], components=[comp("SpriteRenderer", sprite=meadow,
                                                                   sorting_order=tapflight.SKY)])
    music_o = sc.obj("Music", parent=root)
    music = sc.add(music_o, comp("AudioSource", clip=snd["music"], loop=True, play_on_awake=True, volume=0.35))
    sc.add(music_o, comp("MusicLoopManager"))
    sm = sc.obj("SoundManagerFaaGame1", parent=root)
    sm_as = sc.add(sm, comp("AudioSource", play_on_awake=False))
    sc.add(sm, comp("SoundManagerFaaGame1", AS=ref(sm_as), ASBackeGroundMusic=ref(music), CorrectSFX=snd["correct"],
                    InCorrectSFX=snd["wrong"], HitTapGameSound=snd["tap"], EndGameSound=snd["win"],
                    letterSound=parts.letter_voice(host)))
    mgr = sc.obj("FlyManager", parent=root)
    mgr_voice = sc.add(mgr, comp("AudioSource", play_on_awake=False, clip=voice))
    sc.add(mgr, comp("Game1ManagerFaa", activeLetter=host, Game1=game1, HaveInstruction=True,
                     MonsterInstructionAudio=ref(mgr_voice)))
    # The answer bursts sort behind the letters, so the next letters fly over them in view.
    good, bad = (parts.answer_burst(out, f"Prefabs/Minigames/{game}/{name}", asset(f"Sprites/Kits/Fx/{name}"),
                                    tapflight.LETTERS - 1) for name in ("Good", "Bad"))
    sc.obj("ParticleManager", parent=root, components=[comp("ParticleManager", ParticleSelectCurrect=good,
                                                            ParticleSelectIncurrect=bad, Particle01=fx["star"])])
    stars = tapflight.stars_template(out, sc, pics)
    return {"sc": sc, "root": root, "pics": pics, "snd": snd, "stars": stars}


def letter_stream(out, st, host, lanes, end, rate, start_x=11):
    """The family's letter stream from the right: five other letters of the island and the host's."""
    sc, root, pics = st["sc"], st["root"], st["pics"]
    end_o = sc.obj("EndPoint", parent=root, p=[end[0], end[1], 0])
    wrong = [tapflight.letter(sc, f"LetterWrong{k + 1}", w, False, pics) for k, w in enumerate(parts.other_letters(host, 5))]
    right = tapflight.letter(sc, "LetterRight", host, True, pics)
    # The kit's helpers make their templates at the top; a prefab has one root.
    for o in wrong + [right, st["stars"]]:
        o["parent"] = root["id"]
    spawner = sc.obj("LetterSpawner", parent=root, p=[start_x, 0, 0])
    for k, y in enumerate(lanes):
        sc.obj(f"SpawnPoint{k + 1}", parent=spawner, p=[0, y, 0])
    sc.add(spawner, comp("SpawnLetters", Letters=[ref(o) for o in wrong + [right]], endPos=ref(end_o), SpawnRate=rate))


def prefab(out, row):
    host = row["letter"]
    st = stage(out, GAME, row, TEXT, True, f"The bee flap game of {host}: tap and the bee swoops down onto the letters.")
    sc, root, pics, stars = st["sc"], st["root"], st["pics"], st["stars"]
    home = sc.obj("BeeHome", parent=root, p=[HOME[0], HOME[1], 0])
    splines = []
    for k, loop in enumerate(LOOPS):
        s = sc.obj(f"HoverPath{k + 1}", parent=root, p=[HOME[0], HOME[1], 0])
        splines.append(sc.add(s, comp("BezierSpline", points=[[x, y, 0] for x, y in loop],
                                      modes=["Free", "Free", "Free"])))
    bee = sc.obj("Bee", parent=root, p=[HOME[0], HOME[1], 0])
    sc.add(bee, comp("RigidBody", gravity_scale=0.9, mass=1, freeze_rotation=True))
    sc.add(bee, comp("CircleCollider", radius=0.7))
    walker = sc.add(bee, comp("SplineWalker", duration=3, mode="Loop", canFollow=True, isGlobal=True))
    sc.add(bee, comp("BeeControllers", OrigenalPos=ref(home), TapSound=True, beeObj=ref(walker),
                     bezierSplinesPoints=[ref(s) for s in splines]))
    sc.add(bee, comp("WinStarsForBee", Stars=ref(stars), Left=True, Ypos=0))
    sc.obj("Wings", parent=bee, s=[0.6, 0.6, 1], components=[
        comp("VectorAnimationPlayer", timeline=tapflight.flap(out, "Kits/TapFly/BeeFlap", pics["bee"], True), fps=16,
             sorting_order=tapflight.FLYER)])
    sc.obj("DeadZone", parent=root, p=[0, -6.5, 0], tag="DeadZone",
           components=[comp("BoxCollider", size=[40, 1], is_trigger=True)])

    letter_stream(out, st, host, LANES, END, 2.2)
    return sc


def build(out):
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row))
