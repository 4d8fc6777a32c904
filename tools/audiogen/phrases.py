#!/usr/bin/env python3
"""Writes the stand-in NPC phrase clips into resources/Audio/ (16-bit mono WAV
at 11 kHz): voiced syllables, a buzzing pitch through two vowel formants,
with a rising greeting, a sharp alarm, a falling cry and a barked threat.
Deterministic. Run from the repository root: python3 tools/audiogen/phrases.py
"""
import math
import random
import struct
import wave

RATE = 11025
# Formant pairs (Hz) of a few vowels.
VOWELS = {"a": (730, 1090), "e": (530, 1840), "o": (570, 840), "i": (270, 2290), "u": (300, 870)}


def write(name, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in samples)
    with wave.open(f"resources/Audio/{name}.wav", "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def syllable(vowel, seconds, pitch0, pitch1, loud=0.5):
    f1, f2 = VOWELS[vowel]
    out = []
    phase = 0.0
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        u = i / max(1, n - 1)
        pitch = pitch0 + (pitch1 - pitch0) * u
        phase += 2 * math.pi * pitch / RATE
        env = min(1.0, t * 30) * min(1.0, (seconds - t) * 20)
        # Harmonics of the pitch weighted by their nearness to the formants.
        v = 0.0
        for h in range(1, 14):
            f = h * pitch
            w = math.exp(-((f - f1) / 160) ** 2) + 0.6 * math.exp(-((f - f2) / 220) ** 2)
            v += w * math.sin(h * phase) / h ** 0.3
        v += 0.04 * random.uniform(-1, 1)
        out.append(loud * env * v / 2.2)
    return out


def gap(seconds):
    return [0.0] * int(seconds * RATE)


if __name__ == "__main__":
    random.seed(11)
    write("Greeting1", syllable("e", 0.16, 170, 190) + gap(0.03) + syllable("o", 0.28, 180, 240))
    write("Greeting2", syllable("a", 0.22, 200, 230) + gap(0.04) + syllable("i", 0.2, 230, 260))
    write("Alarm1", syllable("e", 0.12, 260, 300, 0.7) + gap(0.02) + syllable("a", 0.35, 320, 280, 0.7))
    write("RunOut1", syllable("a", 0.5, 340, 220, 0.7))
    write("Attack1", syllable("o", 0.14, 140, 150, 0.8) + gap(0.03) + syllable("u", 0.3, 150, 120, 0.8))
