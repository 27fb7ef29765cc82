"""Effects and music, synthesised with the standard library: short chimes as 16-bit mono WAV."""
import io
import math
import os
import struct
import wave

RATE = 22050


def chime_samples(notes, note_len, volume=0.35, rate=RATE):
    """Each note a sine (with its octave) with a soft attack and an exponential decay, in [-1, 1]."""
    out = []
    n = int(note_len * rate)
    for freq in notes:
        for i in range(n):
            t = i / rate
            env = min(1.0, i / (0.01 * rate)) * math.exp(-4.0 * t / note_len)
            out.append(volume * env * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)))
    return out


def wav_bytes(samples, rate=RATE):
    frames = b"".join(struct.pack("<h", int(max(-1, min(1, v)) * 32767)) for v in samples)
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
    return buf.getvalue()


def chime_wav(notes, note_len, volume=0.35, rate=RATE):
    samples = chime_samples(notes, note_len, volume, rate)
    return wav_bytes(samples, rate), len(samples) / rate


def wav_samples(data):
    """A 16-bit mono WAV's samples in [-1, 1] and its rate."""
    with wave.open(io.BytesIO(data), "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise ValueError("a 16-bit mono WAV expected")
        raw = w.readframes(w.getnframes())
        return [v / 32768 for v in struct.unpack(f"<{len(raw) // 2}h", raw)], w.getframerate()


def sing_over(voice_wav, notes, note_len, lead=0.5, pause=0.8, tail=0.7, shortest=10.0):
    """The voice twice (after `lead` s, then `pause` s apart) over the notes repeated for as long as
    that takes (at least `shortest` s), as a WAV."""
    voice, rate = wav_samples(voice_wav)
    need = lead + 2 * len(voice) / rate + pause + tail
    bar = chime_samples(notes, note_len, 0.18, rate)
    total = int(max(shortest, need) * rate)
    mix = [bar[i % len(bar)] for i in range(total)]
    for start in (lead, lead + len(voice) / rate + pause):
        k = int(start * rate)
        for i, v in enumerate(voice):
            mix[k + i] += 0.9 * v
    return wav_bytes(mix, rate)


def wav_length(data):
    with wave.open(io.BytesIO(data), "rb") as w:
        return w.getnframes() / w.getframerate()


def clip(out, path, notes, note_len):
    """The clip resource `path` (its .audio.json and the WAV beside it); returns its asset reference."""
    def make():
        data, length = chime_wav(notes, note_len)
        return data, {"length": round(length, 4)}
    facts = out.made(path + ".wav", __file__, {"notes": notes, "note_len": note_len}, make)
    out.audio(path, os.path.basename(path) + ".wav", facts, "synthesised")
    return {"asset": path}
