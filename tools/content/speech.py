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


def say_ogg(text):
    with tempfile.TemporaryDirectory() as tmp:
        wav, ogg = os.path.join(tmp, "line.wav"), os.path.join(tmp, "line.ogg")
        subprocess.run(["espeak-ng", "-v", VOICE, "-w", wav, text], check=True)
        with open(wav, "rb") as f:
            spoken = sounds.wav_length(f.read())
        # A fixed stream serial number keeps the bytes the same from run to run.
        subprocess.run(["oggenc", "-Q", "--serial", "1", "-o", ogg, wav], check=True)
        with open(ogg, "rb") as f:
            data = f.read()
    length = ogg_length(data)
    if ogg_rate(data) != RATE:
        raise RuntimeError(f"espeak-ng spoke at {ogg_rate(data)} Hz, not {RATE}")
    if abs(length - spoken) > 0.01:
        raise RuntimeError(f"encoded length {length:.3f} s differs from the spoken {spoken:.3f} s")
    return data, length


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


def line(out, path, text):
    """The spoken clip resource `path` (Ogg Vorbis with its .audio.json); returns its asset reference."""
    def make():
        data, length = say_ogg(text)
        return data, {"length": round(length, 4)}
    facts = out.made(path + ".ogg", __file__, {"text": text, "voice": VOICE, "rate": RATE}, make)
    out.audio(path, os.path.basename(path) + ".ogg", facts, "espeak-ng -v " + VOICE)
    return {"asset": path}
