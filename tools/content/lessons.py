"""The lessons of a letter: the comic book (a five-panel story ending with the letter's song), the
flash cards (three word cards) and the phonics questions (drag and tap), for the 28 letters, from
data/words.json; and the stand-alone page story and letter clip.

Story lines: panel 0 names the letter, panels 1-3 say a word and that it begins with the letter,
panel 4 is the song: the letter's name twice and its three words, spoken twice over a melody.
"""
import json
import math
import os
import unicodedata

from . import alphabet, art, cards, hub, letters, pictures, sounds, speech
from .builder import Scene, asset, call, camera, comp, ref

NAME = "lessons"
HAMZA = set("ءأإآؤئ")
# Lesson lines are encoded at oggenc -q 0: the spoken words lose nothing a child hears and the
# repository stays small.
VOICE_Q = 0
CARDS_INSTRUCTION = "اُنْقُرْ عَلَى البِطَاقَةِ لِتَسْمَعَ الكَلِمَةَ"
# Read as an Arabic page: the top row from the right, then the bottom row from the right.
PANELS = [(5.6, 1.7), (0, 1.7), (-5.6, 1.7), (2.8, -1.7), (-2.8, -1.7)]
SONG_MELODY = {"notes": [523.25, 659.25, 783.99, 659.25, 587.33, 698.46, 880.0, 698.46], "note_len": 0.5}
CARD_PREFAB = "Prefabs/FlashCards/FlashCard"
PHONICS_INSTRUCTION = "اِسْحَبِ الصُّورَةَ إِلَى الحَرْفِ"
# The question rows are laid out in hundredths of a unit (their root is scaled 0.01).
DRAG_STEP, TAP_STEP = 2070, 2180
ANSWER_X = (-450, 0, 450)
TAP_X = (-500, 0, 500)
CARD_SIZE = [4.2, 3.15]


def _bare(text):
    """The text without marks, and with every hamza carrier read as alif."""
    s = "".join(ch for ch in unicodedata.normalize("NFD", text) if not unicodedata.combining(ch))
    return "".join("ا" if ch in HAMZA else ch for ch in s)


def _read_words():
    with open(os.path.join(letters.DATA, "words.json"), encoding="utf-8") as f:
        rows = json.load(f)["letters"]
    if [r["letter"] for r in rows] != letters.NAMES:
        raise ValueError("words.json: one row per letter in ActiveLetter order expected")
    for r in rows:
        glyph = _bare(letters.BY_NAME[r["letter"]]["glyph"])
        if len(r["words"]) != 3:
            raise ValueError(f"words.json: {r['letter']} needs three words")
        for w in r["words"]:
            if not _bare(w["arabic"]).startswith(glyph):
                raise ValueError(f"words.json: {w['arabic']} does not begin with the letter {r['letter']}")
    faults = pictures.check(words=rows)
    if faults:
        raise ValueError("words.json, tracing.json: " + "; ".join(faults))
    return {r["letter"]: r["words"] for r in rows}


WORDS = _read_words()


def story_lines(name):
    """The spoken lines of the five panels (the last is the song's text)."""
    letter = letters.BY_NAME[name]["arabic_name"]
    words = [w["arabic"] for w in WORDS[name]]
    lines = [f"هَذَا حَرْفُ ال{letter}"]
    lines += [f"{w}. كَلِمَةُ {w} تَبْدَأُ بِحَرْفِ ال{letter}" for w in words]
    lines.append("، ".join([letter, letter] + words))
    return lines


def voices(out, name):
    """The words' and the story's clips of a letter: (words, story lines, song)."""
    base = f"Audio/Words/{cards.folder(name)}"
    words = [speech.line(out, f"{base}/{i}", w["arabic"], VOICE_Q, pace="word") for i, w in enumerate(WORDS[name])]
    lines = story_lines(name)
    story = [speech.line(out, f"{base}/Story{k}", t, VOICE_Q, pace="story") for k, t in enumerate(lines[:4])]
    song = speech.song(out, f"{base}/Song", lines[4], SONG_MELODY, VOICE_Q)
    return words, story, song


def _sprite(sc, name, parent, sprite, p=(0, 0, 0), scale=1.0, order=0):
    return sc.obj(name, parent=parent, p=list(p), s=[scale, scale, 1],
                  components=[comp("SpriteRenderer", sprite=sprite, sorting_order=order)])


def _letter_scale(out, name, box):
    """The scale that fits the letter's sprite (drawn at 100 px per unit) into `box` units."""
    w, h = out.facts(alphabet.sprite(name) + ".png")["size"]
    return round(min(box[0] * 100 / w, box[1] * 100 / h), 4)


FRAMES = 30  # one second at the player's 30 fps


def _wave(f, phase=0.0):
    return math.sin(2 * math.pi * (f / FRAMES + phase))


def _draw(image, x, y, scale):
    return {"image": image["asset"], "position": [round(x, 3), round(y, 3)], "rotation": 0,
            "scale": [round(scale, 4), round(scale, 4)], "alpha": 1}


def _bob(image, x, y, scale, f, phase=0.0):
    """The picture rising and settling once over the clip."""
    return _draw(image, x, y + 0.12 * _wave(f, phase), scale)


def _pulse(image, x, y, scale, f):
    """The letter swelling by a tenth and back once over the clip."""
    return _draw(image, x, y, scale * (1 + 0.1 * math.sin(math.pi * f / FRAMES)))


def _timeline(out, path, size, draws):
    out.json(path + ".vector.json", {"frame_count": FRAMES, "size": list(size),
                                     "frames": [draws(f) for f in range(FRAMES)]})
    return asset(path)


def comic(out, name, word_cards, story, song):
    """Prefabs/ComicBook/Levels/<L>/ComicBookInstance: five panels 5 x 2.9 units, the last the song."""
    F = cards.folder(name)
    frame = asset(f"Sprites/Comic/Frame{letters.BY_NAME[name]['island'] + 1}")
    letter = asset(alphabet.sprite(name))
    sc = Scene()
    root = sc.obj("ComicBookInstance")
    clips = []
    for k, (x, y) in enumerate(PANELS):
        song_panel = k == len(PANELS) - 1
        timeline = f"Animations/Comic/{F}/Panel{k}"
        if song_panel:
            ls = _letter_scale(out, name, (1.6, 2.2))
            # The letter on the right, its words after it to the left.
            spots = [(0.05 - 0.95 * i, 0.45 - 0.8 * (i % 2)) for i in range(3)]
            draws = lambda f: [_pulse(letter, 1.5, 0.1, ls, f)] + [
                _bob(c, sx, sy, 0.22, f, i / 3) for i, (c, (sx, sy)) in enumerate(zip(word_cards, spots))]
        elif k == 0:
            ls = _letter_scale(out, name, (4.0, 2.4))
            draws = lambda f: [_pulse(letter, 0, 0, ls, f)]
        else:
            draws = lambda f, c=word_cards[k - 1]: [_bob(c, 0, 0, 0.82, f)]
        tl = _timeline(out, timeline, (4.6, 2.6), draws)
        panel = sc.obj(f"Panel{k}", parent=root, p=[x, y, 0])
        _sprite(sc, "Frame", panel, frame)
        player = comp("VectorAnimationPlayer", timeline=tl, play_automatically=False, wrap=0, sorting_order=2)
        if song_panel:
            # The song's panel, first animation and source on one object: the song's length times the
            # end, and the source the hub fades is the one playing.
            sc.add(panel, comp("AudioSource", clip=song, play_on_awake=False))
            sc.add(panel, player)
            gaf = sc.add(panel, comp("GafClip", playDelay=0.5))
        else:
            sc.add(panel, comp("AudioSource", clip=story[k], play_on_awake=False))
            art = sc.obj("Art", parent=panel, components=[player])
            gaf = sc.add(art, comp("GafClip", playDelay=0.5))
        clip = sc.add(panel, comp("ComicClip", autoPlayClips=[ref(gaf)]))
        clips.append(ref(clip))
    sc.add(root, comp("ComicBookInstance", comicClips=clips))
    out.json(f"Prefabs/ComicBook/Levels/{F}/ComicBookInstance.prefab.json", sc)


def flash_card_template(out):
    sc = Scene()
    sc.obj("FlashCard", components=[comp("SpriteRenderer"), comp("BoxCollider", size=CARD_SIZE), comp("FlashCardItem")])
    out.json(CARD_PREFAB + ".prefab.json", sc)


def flash_cards(out, name, word_cards, words, tap, flip):
    """Prefabs/FlashCards/Levels/<L>/Instance: the deck of the letter's three words."""
    sc = Scene()
    root = sc.obj("Instance")
    deck = sc.obj("Cards", parent=root)
    sc.add(root, comp("AudioSource", play_on_awake=False))
    sc.add(root, comp("FlashCardsController", flashCard=asset(CARD_PREFAB), parentClass=ref(deck), content=word_cards,
                      contentVo=words, tappingSfx=tap, cardflipSfx=flip))
    out.json(f"Prefabs/FlashCards/Levels/{cards.folder(name)}/Instance.prefab.json", sc)


def scenes(out, instruction):
    sc = Scene()
    camera(sc, bg=(0.98, 0.93, 0.78, 1))
    book = sc.obj("ComicBook")
    sc.add(book, comp("ComicBookContainer"))
    # Kept off: forcing an aspect other than the screen's would stretch the page.
    sc.add(book, comp("ComicBookCamera", aspect=16 / 9))["enabled"] = False
    out.json("scenes/ComicBook.json", sc)
    sc = Scene()
    cam = camera(sc, bg=(0.85, 0.93, 0.98, 1))
    # The top card a third of the view wide.
    cam["components"][0]["fields"]["orthographic_size"] = 3.3
    sc.obj("FlashCards", components=[comp("FlashCardsInstantiator", tutorial=instruction)])
    out.json("scenes/FlashCards.json", sc)


def page_story(out, word_cards):
    """"PageStory": ba's panels 0-3 as four pages sliding in after 1 s, the monster at the lower left."""
    name = "ba"
    sc = Scene()
    camera(sc, bg=(0.98, 0.93, 0.78, 1))
    frame = asset(f"Sprites/Comic/Frame{letters.BY_NAME[name]['island'] + 1}")
    pages = []
    for k in range(4):
        page = sc.obj(f"Page{k}", p=[30, 0.4, 0], s=[1.6, 1.6, 1], active=False)
        _sprite(sc, "Frame", page, frame)
        if k == 0:
            _sprite(sc, "Letter", page, asset(alphabet.sprite(name)), scale=_letter_scale(out, name, (4.0, 2.4)), order=2)
        else:
            _sprite(sc, "Word", page, word_cards[k - 1], scale=0.82, order=2)
        pages.append(ref(page))
    body, head = asset("Sprites/Monster/Body"), asset("Sprites/Monster/Head")
    tl = _timeline(out, "Animations/PageStory/Monster", (3.6, 3.6),
                   lambda f: [_bob(body, 0, 0, 1, f), _bob(head, 0, art.MONSTER_FACE_UP / 100, 1, f, 0.1)])
    monster = sc.obj("Monster", p=[0, 0, -1], s=[0.6, 0.6, 1])
    sc.add(monster, comp("VectorAnimationPlayer", timeline=tl, sorting_order=5))
    sc.obj("PageStory", components=[comp("PageManager", monster=ref(monster), pages=pages, transitionLabels=[1])])
    out.json("scenes/PageStory.json", sc)


def letter_clip(out):
    """"LetterClip": the letter ba growing in and bouncing on its spot."""
    name = "ba"
    grow = "Animations/LetterClip/Grow"
    k = _letter_scale(out, name, (6.0, 4.4))
    out.json(grow + ".anim.json", {
        "length": 2.0, "loop": False,
        "curves": [{"path": "", "property": p, "curve": hub.linear_keys([(0, 0.0), (0.6, k * 1.15), (0.8, k), (2.0, k)])}
                   for p in ("scale.x", "scale.y")]})
    bounce = "Animations/LetterClip/Bounce"
    out.json(bounce + ".anim.json", {
        "length": 1.0, "loop": True,
        "curves": [{"path": "", "property": "position.y", "curve": hub.linear_keys([(0, 0.0), (0.5, 0.6), (1.0, 0.0)])}]})
    out.json("Animations/LetterClip/Letter.animator.json", {
        "parameters": [], "default": "Grow",
        "states": [{"name": "Grow", "clip": grow, "loop": False}, {"name": "Bounce", "clip": bounce, "loop": True}],
        "transitions": [{"from": "Grow", "to": "Bounce", "exit_time": 1.0, "conditions": []}]})
    sc = Scene()
    camera(sc, bg=(0.85, 0.93, 0.98, 1))
    sc.obj("LetterClip", components=[comp("LetterClipManager")])
    sc.obj("Letter", s=[0, 0, 1], components=[comp("SpriteRenderer", sprite=asset(alphabet.sprite(name))),
                                            comp("Animator", controller=asset("Animations/LetterClip/Letter"))])
    out.json("scenes/LetterClip.json", sc)


def phonics_effects(out):
    for name, colour in (("StarPoof", [1, 0.85, 0.2, 1]), ("Poof", [0.75, 0.75, 0.8, 1])):
        sc = Scene()
        sc.obj(name, components=[comp("ParticleSystem", looping=False, duration=0.3, start_lifetime=0.6, start_speed=3,
                                      start_size=0.28, rate_over_time=60, start_color=colour, sorting_order=20)])
        out.json(f"Prefabs/PhonicsGame/{name}.prefab.json", sc)
    sounds.clip(out, "Prefabs/CommonSfx/correctSfx_0", [784.0, 1046.5], 0.2)
    sounds.clip(out, "Prefabs/CommonSfx/inCorrectSfx_0", [330.0, 262.0], 0.2)


def _letter_on_card(out, sc, parent, name, frame, order):
    """The isolated letter on a card of the island's colour, 3.1 x 1.8 units."""
    _sprite(sc, "Card", parent, frame, scale=0.62, order=order)
    _sprite(sc, "Letter", parent, asset(alphabet.sprite(name)), scale=_letter_scale(out, name, (2.4, 1.4)), order=order + 1)


def _choices(l, q):
    """The letters of question q's three pictures: the right one (word q of letter l) and two others,
    the right one's place rotating with (q + l) mod 3."""
    others = [(l + 9) % 28, (l + 19) % 28]
    right = (q + l) % 3
    places = [None] * 3
    places[right] = ("Right", l)
    for k, i in enumerate([i for i in range(3) if i != right]):
        places[i] = (f"Wrong{k + 1}", others[k])
    return places


def phonics(out, name, all_cards, all_words, tap_mode):
    """Prefabs/PhonicsGame[/V2]/Levels/<L>/Instances: three questions on the letter's words."""
    l = letters.NAMES.index(name)
    frame = asset(f"Sprites/Comic/Frame{letters.BY_NAME[name]['island'] + 1}")
    sc = Scene()
    root = sc.obj("Instances", s=[0.01, 0.01, 1])
    for q in range(3):
        question = sc.obj(f"Question{q}", parent=root, p=[q * (TAP_STEP if tap_mode else DRAG_STEP), 0, 0],
                          components=[comp("PhonicsInstance"), comp("AudioSource", play_on_awake=False)])
        if tap_mode:
            prompt = sc.obj("Prompt", parent=question, p=[0, 190, 0], s=[100, 100, 1])
            _letter_on_card(out, sc, prompt, name, frame, 2)
        else:
            slot = sc.obj("Slot", parent=question, p=[0, 190, 0], s=[100, 100, 1])
            glow = sc.obj("Highlight", parent=slot, s=[0.7, 0.72, 1])
            hl = sc.add(glow, comp("SpriteRenderer", sprite=asset("Sprites/Phonics/Highlight"), sorting_order=1))
            _letter_on_card(out, sc, slot, name, frame, 2)
            sc.add(slot, comp("PhonicsDroppable", itemId=l, droppableName=all_words[name][q], highlight=ref(hl)))
            sc.add(slot, comp("BoxCollider", is_trigger=True, size=[3.1, 1.8]))
            sc.add(slot, comp("AudioSource", play_on_awake=False))
        for place, (role, letter) in enumerate(_choices(l, q)):
            other = letters.NAMES[letter]
            picture = all_cards[other][q]
            x = (TAP_X if tap_mode else ANSWER_X)[place]
            if tap_mode:
                item = sc.obj(f"Answer{role}", parent=question, p=[x, -190, 0], s=[80, 80, 1])
                sc.add(item, comp("SpriteRenderer", sprite=picture, sorting_order=4))
                sc.add(item, comp("BoxCollider", size=CARD_SIZE))
                sc.add(item, comp("AudioSource", clip=all_words[other][q], play_on_awake=False))
                click = sc.add(item, comp("PhonicsClickable", isCorrect=role == "Right"))
                sc.add(item, comp("UIButtonAnimator", callBackFn=[call(click, "OnClickAnimationCompleted")],
                                  startVal=[72, 72, 1], finalVal=[80, 80, 1]))
            else:
                item = sc.obj(f"Picture{role}", parent=question, p=[x, -210, 0], s=[70, 70, 1])
                sc.add(item, comp("SpriteRenderer", sprite=picture, sorting_order=4))
                sc.add(item, comp("BoxCollider", size=CARD_SIZE))
                sc.add(item, comp("RigidBody", body_type="Kinematic"))
                sc.add(item, comp("PhonicsDraggable", itemId=letter))
    folder = "Prefabs/PhonicsGame/V2/Levels" if tap_mode else "Prefabs/PhonicsGame/Levels"
    out.json(f"{folder}/{cards.folder(name)}/Instances.prefab.json", sc)


def phonics_scenes(out):
    instruction = speech.line(out, "Audio/Instructions/Phonics", PHONICS_INSTRUCTION, VOICE_Q)
    art.picture(out, "Sprites/Phonics/Highlight", "drawn", {"drawing": cards.DRAWING},
                lambda: art.rounded((500, 290), (255, 226, 92, 255), 40, highlight=False))
    for scene, island1 in (("PhonicsGame", False), ("PhonicsGameV2", True)):
        sc = Scene()
        camera(sc, bg=(0.93, 0.97, 0.88, 1))
        sc.obj(scene, components=[comp("PhonicsManager", isIsland1=island1),
                                  comp("AudioSource", clip=instruction, play_on_awake=False)])
        out.json(f"scenes/{scene}.json", sc)


def build(out):
    for island in range(letters.ISLANDS):
        cards.panel_frame(out, island)
    tap = sounds.clip(out, "Audio/Sfx/Cards/Tap", [880.0], 0.18)
    flip = sounds.clip(out, "Audio/Sfx/Cards/Flip", [660.0, 990.0], 0.12)
    instruction = speech.line(out, "Audio/Instructions/FlashCards", CARDS_INSTRUCTION, VOICE_Q)
    flash_card_template(out)
    all_cards, all_words = {}, {}
    for name in letters.NAMES:
        word_cards = [cards.card(out, name, i, w) for i, w in enumerate(WORDS[name])]
        words, story, song = voices(out, name)
        all_cards[name], all_words[name] = word_cards, words
        comic(out, name, word_cards, story, song)
        flash_cards(out, name, word_cards, words, tap, flip)
        if name == "ba":
            ba_cards = word_cards
    scenes(out, instruction)
    page_story(out, ba_cards)
    letter_clip(out)
    phonics_effects(out)
    phonics_scenes(out)
    for name in letters.NAMES:
        for tap_mode in (False, True):
            phonics(out, name, all_cards, all_words, tap_mode)
