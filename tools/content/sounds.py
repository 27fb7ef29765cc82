"""Effects and music, synthesised with the standard library: short chimes as 16-bit mono WAV."""
import io
import math
import os
import struct
import wave

RATE = 22050


def chime_wav(notes, note_len, volume=0.35, rate=RATE):
    """Each note a sine (with its octave) with a soft attack and an exponential decay."""
    frames = []
    n = int(note_len * rate)
    for freq in notes:
        for i in range(n):
            t = i / rate
            env = min(1.0, i / (0.01 * rate)) * math.exp(-4.0 * t / note_len)
            v = volume * env * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t))
            frames.append(struct.pack("<h", int(max(-1, min(1, v)) * 32767)))
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(frames))
    return buf.getvalue(), len(notes) * n / rate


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
