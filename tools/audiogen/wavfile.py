"""Writes a generated clip as 16-bit mono PCM into resources/Audio/<name>.wav.

gen(t, i, n) gives the sample at time t (sample i of n), in -1..1; values are clipped.
"""
import struct
import wave


def write(name, seconds, gen, rate):
    frames = bytearray()
    n = int(seconds * rate)
    for i in range(n):
        v = max(-32767, min(32767, int(gen(i / rate, i, n) * 32767)))
        frames += struct.pack("<h", v)
    with wave.open(f"resources/Audio/{name}.wav", "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))
