"""Spoken lines: espeak-ng's Arabic voice on fully vowelled text, 22.05 kHz mono, as Ogg Vorbis.

The length written in the .audio.json is the encoded file's own (its last granule position over
its sample rate), read back after encoding and checked against the spoken WAV.
"""
import os
import subprocess
import tempfile

from . import sounds

VOICE = "ar"
RATE = 22050
# How fast a line is spoken for a young child: espeak-ng's words a minute (-s; its own default is
# 175) and the pause added between words (-g, in 10 ms). A letter's name is said slowest, so its
# sound can be heard whole; instructions get a clear gap between words.
PACES = {
    "name": {"rate": 110, "gap": 0},         # letter names and vowelled letters
    "word": {"rate": 125, "gap": 0},         # the word of a card, an animal's name, the song
    "instruction": {"rate": 130, "gap": 5},  # what the monster asks the child to do
    "story": {"rate": 135, "gap": 4},        # the comic's lines
}


def say_wav(text, pace="instruction"):
    """The line spoken by espeak-ng at `pace` (a key of PACES), as the WAV it writes (16-bit mono
    at RATE)."""
    p = PACES[pace]
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "line.wav")
        subprocess.run(["espeak-ng", "-v", VOICE, "-s", str(p["rate"]), "-g", str(p["gap"]), "-w", wav, text],
                       check=True)
        with open(wav, "rb") as f:
            return f.read()


def ogg_from_wav(wav_data, quality=None):
    """Ogg Vorbis of a WAV and its length, checked against the WAV's own; quality is oggenc's -q."""
    spoken = sounds.wav_length(wav_data)
    with tempfile.TemporaryDirectory() as tmp:
        wav, ogg = os.path.join(tmp, "line.wav"), os.path.join(tmp, "line.ogg")
        with open(wav, "wb") as f:
            f.write(wav_data)
        # A fixed stream serial number keeps the bytes the same from run to run.
        q = [] if quality is None else ["-q", str(quality)]
        subprocess.run(["oggenc", "-Q", "--serial", "1"] + q + ["-o", ogg, wav], check=True)
        with open(ogg, "rb") as f:
            data = f.read()
    length = ogg_length(data)
    if ogg_rate(data) != RATE:
        raise RuntimeError(f"the line is at {ogg_rate(data)} Hz, not {RATE}")
    if abs(length - spoken) > 0.01:
        raise RuntimeError(f"encoded length {length:.3f} s differs from the spoken {spoken:.3f} s")
    return data, length


def say_ogg(text, quality=None, pace="instruction"):
    return ogg_from_wav(say_wav(text, pace), quality)


def ogg_rate(data):
    head = data.find(b"\x01vorbis")
    if head < 0:
        raise ValueError("not an Ogg Vorbis stream")
    return int.from_bytes(data[head + 12:head + 16], "little")


def ogg_length(data):
    """Seconds of an Ogg Vorbis stream: the last page's granule position over the sample rate."""
    last = data.rfind(b"OggS")
    if last < 0:
        raise ValueError("not an Ogg Vorbis stream")
    return int.from_bytes(data[last + 6:last + 14], "little") / ogg_rate(data)


def _clip(out, path, inputs, make):
    def made():
        data, length = make()
        return data, {"length": round(length, 4)}
    facts = out.made(path + ".ogg", __file__, dict(inputs, voice=VOICE, rate=RATE), made)
    pace = PACES[inputs["pace"]]
    out.audio(path, os.path.basename(path) + ".ogg", facts,
              f"espeak-ng -v {VOICE} -s {pace['rate']} -g {pace['gap']}")
    return {"asset": path}


def line(out, path, text, quality=None, pace="instruction"):
    """The spoken clip resource `path` (Ogg Vorbis with its .audio.json); returns its asset reference.
    quality (oggenc's -q, default its own) trades size for sound; pace is a key of PACES."""
    inputs = {"text": text, "pace": pace} if quality is None else {"text": text, "quality": quality, "pace": pace}
    return _clip(out, path, inputs, lambda: say_ogg(text, quality, pace))


def song(out, path, text, melody, quality=None):
    """The line spoken twice over a synthesised melody (sounds.melody: notes and note length), mixed
    here; the melody lasts at least 10 s and carries both passes with a pause between them."""
    def make():
        return ogg_from_wav(sounds.sing_over(say_wav(text, "word"), melody["notes"], melody["note_len"]), quality)
    return _clip(out, path, {"song": text, "melody": melody, "quality": quality, "pace": "word"}, make)
