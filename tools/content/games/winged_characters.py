"""The winged characters game (Prefabs/Minigames/WingedCharacters/<letter>): five eagles rise into
the sky one by one; then one after another spreads its wings and a letter shows in a white bubble
on its chest. The child taps an eagle whose bubble shows the hosting letter.

The cow mouths game's manager base, letter supplier and sound player do the rest; its letter
bubble, wrong puff and sounds are shared. Each eagle's clip table plays its own vector clip
("OpenWings", "CloseWings", "IdleAnimation"). Everything sorts below the HUD's order 10.
"""
from .. import letters
from ..builder import Scene, comp, ref
from . import cow_mouths, parts

NAME = "winged_characters"
GAME = "WingedCharacters"
BASE = f"Minigames/{GAME}"
# Inside a 4:3 screen; the bubbles on the chests stay below the HUD's top corners.
BIRD_X = (-5.2, -2.6, 0.0, 2.6, 5.2)
BIRD_Y = 0.4     # where the eagles hover once risen
RISE = 9.2
BIRD_PX = 260
CHEST = (0.0, -0.3)
BOX = ([2.6, 2.6], [0.0, 0.0])
CLIPS = [{"name": "OpenWings", "FPS": 20, "Loop": False}, {"name": "CloseWings", "FPS": 20, "Loop": False},
         {"name": "IdleAnimation", "FPS": 12, "Loop": True}]
INSTRUCTION = "اُنْقُرْ عَلَى النَّسْرِ الَّذِي يَحْمِلُ {name}"


def bird_clip(out, bird):
    p = parts.pose
    spread = [p(sx=1 + 0.06 * k, sy=1 + 0.015 * k, dy=0.03 * k) for k in range(1, 7)]
    sequences = [("IdleAnimation", parts.bob(12, height=0.08, squash=0.02)), ("OpenWings", spread),
                 ("CloseWings", list(reversed(spread)) + [p()])]
    return parts.pose_clip(out, f"Animations/{BASE}/Eagle", bird["asset"], sequences, size=(3, 3))


def prefab(out, row, m, cows):
    host = row["letter"]
    sc = Scene(f"The winged characters game of {host}: tap the eagle that carries the letter.")
    root = sc.obj(GAME)
    sc.obj("Backdrop", parent=root, p=[0, 0, 5], components=[
        comp("SpriteRenderer", sprite=parts.meadow(out, f"Sprites/{BASE}/Sky_{host}", host, horizon=0.72,
                                                   size=parts.WIDE_BACKDROP), sorting_order=-10)])
    cow_mouths.letter_supplier(out, sc, root, host, cows)
    row_obj = sc.obj("Characters", parent=root)
    for k, x in enumerate(BIRD_X):
        ch = sc.obj(f"Character{k}", parent=row_obj, p=[x, BIRD_Y - RISE, 0])
        chest = sc.obj("Chest", parent=ch, p=[CHEST[0], CHEST[1], 0])
        sc.obj("Body", parent=ch, components=[
            comp("VectorAnimationPlayer", timeline=m["clip"], sorting_order=2 + k, sequence="IdleAnimation", wrap=1,
                 play_automatically=True)])
        sc.add(ch, comp("BoxCollider", size=BOX[0], offset=BOX[1]))["enabled"] = False
        sc.add(ch, comp("CharacterGAF", clips=CLIPS, LetterPos=ref(chest)))
        sc.add(ch, comp("SelectCharacter"))
    sc.add(row_obj, comp("ControlGAFAnimation"))
    mgr = sc.obj("Manager", parent=root)
    voice = sc.add(mgr, comp("AudioSource", play_on_awake=False, clip=parts.instruction(
        out, f"Audio/{BASE}/Instruction_{host}", INSTRUCTION.format(name=letters.BY_NAME[host]["arabic_name"]))))
    sc.add(mgr, comp("GameManagerSaadGame1", MonsterInstructionAudio=ref(voice)))
    sc.add(mgr, comp("EventStartGame"))
    sc.add(mgr, comp("ParticleManager", ParticleSelectIncurrect=cows["poof"]))
    cow_mouths.sound_player(sc, root, host, cows, m["call"])
    return sc


def build(out):
    cows = cow_mouths.shared(out)
    bird = parts.emoji_sprite(out, f"Sprites/{BASE}/Eagle", [0x1F985], BIRD_PX)
    m = {"clip": bird_clip(out, bird), "call": parts.effect(out, f"Audio/{BASE}/Call", [988, 1319, 988], 0.09)}
    parts.write_prefabs(out, GAME, lambda row: prefab(out, row, m, cows))
