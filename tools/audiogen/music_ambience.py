#!/usr/bin/env python3
"""Writes the stand-in music and ambience loops into resources/Audio/
(16-bit mono WAV at 11 kHz, a few seconds each so the files stay small):

  MenuTheme     the menu's music: a slow four-chord progression, bass and arpeggio
  TimeQuest     the timed quest's music: a fast, tense pulse over a low drone
  CityAmbience  the city bed: a distant traffic rumble with a soft hum and wind
  HarbourWaves  the harbour bed: slow washes of surf

Every clip loops without a click: tones repeat a whole number of times over the
clip and the noise beds cross-fade their tail into their head. Deterministic.
Run from the repository root: python3 tools/audiogen/music_ambience.py
"""
import math
import random
import struct
import wave

RATE = 11025


def write(name, samples, peak):
    top = max(1e-9, max(abs(s) for s in samples))
    frames = bytearray()
    for s in samples:
        frames += struct.pack("<h", max(-32767, min(32767, int(s / top * peak * 32767))))
    with wave.open(f"resources/Audio/{name}.wav", "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def tone(freq, t, shape="sine"):
    phase = (freq * t) % 1.0
    if shape == "triangle":
        return 4 * abs(phase - 0.5) - 1
    if shape == "soft_square":
        return math.tanh(3 * math.sin(2 * math.pi * phase))
    return math.sin(2 * math.pi * phase)


def note_env(age, length, attack=0.01, release=0.08):
    if age < 0 or age > length:
        return 0.0
    a = min(1.0, age / attack)
    r = min(1.0, (length - age) / release)
    return a * r


def sequence(seconds, events):
    """events: (start, length, freq, gain, shape); notes ending past the clip wrap to its start."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for start, length, freq, gain, shape in events:
        first = int(start * RATE)
        for k in range(int(length * RATE)):
            t = (first + k) / RATE
            age = k / RATE
            out[(first + k) % n] += gain * note_env(age, length) * tone(freq, t, shape)
    return out


def menu_theme():
    # Am - F - C - G, two seconds a chord, 120 beats a minute.
    seconds = 8.0
    chords = [(57, 60, 64), (53, 57, 60), (48, 52, 55), (55, 59, 62)]
    events = []
    for i, chord in enumerate(chords):
        t0 = 2.0 * i
        root = chord[0] - 12
        events.append((t0, 0.9, midi(root), 0.35, "triangle"))
        events.append((t0 + 1.0, 0.9, midi(root), 0.3, "triangle"))
        for j in range(8):
            note = chord[j % 3] + (12 if j in (3, 7) else 0)
            events.append((t0 + 0.25 * j, 0.22, midi(note), 0.18, "sine"))
        for note in chord:
            events.append((t0, 1.95, midi(note), 0.06, "sine"))
    return seconds, sequence(seconds, events)


def time_quest():
    # A pulse of sixteenths at 150 beats a minute over a drone; a half-step rise in the second bar.
    seconds = 3.2
    step = 60.0 / 150 / 4
    events = [(0.0, seconds, midi(38), 0.25, "soft_square")]
    for i in range(int(round(seconds / step))):
        base = 50 if i < 16 else 51
        note = base + (12 if i % 4 == 0 else 0) + (7 if i % 8 == 6 else 0)
        events.append((i * step, step * 0.7, midi(note), 0.22 if i % 4 == 0 else 0.14, "triangle"))
    return seconds, sequence(seconds, events)


def looped_noise(seconds, gen, fade=0.4):
    """Noise that loops: the extra tail is cross-faded into the head."""
    n = int(seconds * RATE)
    m = int(fade * RATE)
    raw = [gen(i / RATE) for i in range(n + m)]
    out = raw[:n]
    for k in range(m):
        w = k / m
        out[k] = raw[k] * w + raw[n + k] * (1 - w)
    return seconds, out


def city_ambience():
    lp = [0.0, 0.0]

    def gen(t):
        lp[0] += (random.uniform(-1, 1) - lp[0]) * 0.02  # deep rumble
        lp[1] += (random.uniform(-1, 1) - lp[1]) * 0.15  # wind hiss
        gust = 0.6 + 0.4 * math.sin(2 * math.pi * t / 3.0)
        hum = 0.12 * math.sin(2 * math.pi * 60 * t) + 0.05 * math.sin(2 * math.pi * 120 * t)
        return 3.0 * lp[0] + 0.25 * gust * lp[1] + hum

    return looped_noise(3.0, gen)


def harbour_waves():
    lp = [0.0]

    def gen(t):
        lp[0] += (random.uniform(-1, 1) - lp[0]) * 0.3
        swell = 0.5 - 0.5 * math.cos(2 * math.pi * t / 1.5)  # two washes a loop
        return (0.15 + 0.85 * swell**2) * lp[0]

    return looped_noise(3.0, gen)


if __name__ == "__main__":
    random.seed(11)
    for name, make, peak in [
        ("MenuTheme", menu_theme, 0.6),
        ("TimeQuest", time_quest, 0.6),
        ("CityAmbience", city_ambience, 0.5),
        ("HarbourWaves", harbour_waves, 0.5),
    ]:
        _, samples = make()
        write(name, samples, peak)
