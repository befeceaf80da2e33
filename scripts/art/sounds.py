"""Original sounds for the demo game, synthesised here (Python standard library only).

All 22050 Hz mono 16-bit WAV: a seamless music loop and four short effects.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
TAU = 2 * math.pi


def midi(note):
    """Frequency of a note name like "C5", "F#4", "Bb3"."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    pitch = names[note[0]]
    rest = note[1:]
    if rest.startswith("#"):
        pitch += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        pitch -= 1
        rest = rest[1:]
    number = 12 * (int(rest) + 1) + pitch
    return 440.0 * 2 ** ((number - 69) / 12)


def write_wav(path, samples, peak=0.8):
    top = max(1e-9, max(abs(s) for s in samples))
    k = peak / top * 32767
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * k))) for s in samples))
    return len(samples) / RATE


# ------------------------------------------------------------------ the music loop

BPM = 96
BEAT = 60.0 / BPM
BARS = 8
CHORDS = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]),
          ("G2", ["G3", "B3", "D4"]), ("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]),
          ("D3", ["D4", "F4", "A4"]), ("G2", ["G3", "B3", "D4"])]
MELODY = [
    [("E5", 1), ("G5", 1), ("C6", 1), ("G5", 1)],
    [("A5", 1.5), ("G5", 0.5), ("E5", 2)],
    [("F5", 1), ("A5", 1), ("C6", 1), ("A5", 1)],
    [("B5", 1), ("A5", 1), ("G5", 2)],
    [("E5", 1), ("G5", 1), ("C6", 1.5), ("D6", 0.5)],
    [("E6", 1), ("D6", 1), ("C6", 1), ("A5", 1)],
    [("F5", 1), ("A5", 1), ("D6", 1), ("C6", 1)],
    [("B5", 1.5), ("A5", 0.5), ("G5", 1), (None, 1)],
]


class Loop:
    def __init__(self, seconds):
        self.n = int(round(seconds * RATE))
        self.buf = [0.0] * self.n

    def add(self, start_s, samples):
        """Adds samples from start_s on; what runs past the end wraps to the start."""
        i0 = int(round(start_s * RATE))
        buf, n = self.buf, self.n
        for i, s in enumerate(samples):
            buf[(i0 + i) % n] += s


def tone(freq, seconds, amp, attack=0.01, release=0.3, partials=((1, 1.0),), decay=None,
         vibrato=0.0, detune=0.0):
    """A note: sum of partials (multiple, weight), a soft attack, an optional exponential decay,
    and a release after `seconds`."""
    total = seconds + release
    count = int(total * RATE)
    out = [0.0] * count
    for mult, weight in partials:
        for f in ((freq * mult,) if not detune else (freq * mult - detune, freq * mult + detune)):
            w = TAU * f / RATE
            ph = 0.0
            wt = weight / (2 if detune else 1)
            for i in range(count):
                if vibrato:
                    ph += w * (1 + vibrato * math.sin(TAU * 5.2 * i / RATE))
                else:
                    ph += w
                out[i] += wt * math.sin(ph)
    for i in range(count):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        if t > seconds:
            env *= max(0.0, 1 - (t - seconds) / release) ** 2
        out[i] *= amp * env
    return out


def music():
    loop = Loop(BARS * 4 * BEAT)
    rnd = random.Random(7)
    for bar, (root, chord) in enumerate(CHORDS):
        t0 = bar * 4 * BEAT
        # soft pad
        for note in chord:
            loop.add(t0, tone(midi(note), 4 * BEAT, 0.05, attack=0.35, release=0.8,
                              partials=((1, 1.0), (2, 0.25)), detune=0.7))
        # bass on beats 1 and 3
        for beat in (0, 2):
            loop.add(t0 + beat * BEAT, tone(midi(root), 1.6 * BEAT, 0.22, attack=0.01,
                                            release=0.2, partials=((1, 1.0), (2, 0.3)),
                                            decay=0.9))
        # music-box arpeggio in eighths
        pattern = [0, 1, 2, 1, 0, 1, 2, 1]
        for k, idx in enumerate(pattern):
            f = midi(chord[idx]) * 2
            loop.add(t0 + k * BEAT / 2, tone(f, 0.25, 0.06, attack=0.004, release=0.3,
                                             partials=((1, 1.0), (3, 0.2), (4.2, 0.08)),
                                             decay=0.25))
        # melody
        t = t0
        for note, beats in MELODY[bar]:
            if note:
                loop.add(t, tone(midi(note), beats * BEAT * 0.92, 0.13, attack=0.02,
                                 release=0.25, partials=((1, 1.0), (2, 0.18), (3, 0.1)),
                                 decay=1.2, vibrato=0.003))
            t += beats * BEAT
        # soft kick on 1 and 3, shaker on the off-beats
        for beat in (0, 2):
            loop.add(t0 + beat * BEAT, kick())
        for k in range(8):
            if k % 2:
                loop.add(t0 + k * BEAT / 2, shaker(rnd, 0.03 if k % 4 == 3 else 0.02))
    # a gentle low-pass (one pole, run twice round the loop so the start matches the end)
    buf = loop.buf
    y = 0.0
    a = 0.55
    for _ in range(2):
        for i in range(len(buf)):
            y += a * (buf[i] - y)
            buf[i] = y
    return buf


def kick():
    count = int(0.18 * RATE)
    out = []
    ph = 0.0
    for i in range(count):
        t = i / RATE
        f = 50 + 90 * math.exp(-t / 0.03)
        ph += TAU * f / RATE
        out.append(0.2 * math.sin(ph) * math.exp(-t / 0.06))
    return out


def shaker(rnd, amp):
    count = int(0.06 * RATE)
    out = []
    prev = 0.0
    for i in range(count):
        x = rnd.uniform(-1, 1)
        hp = x - prev
        prev = x
        out.append(amp * hp * math.exp(-i / RATE / 0.015))
    return out


# ------------------------------------------------------------------ effects


def click():
    count = int(0.06 * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        out.append((math.sin(TAU * 1500 * t) + 0.4 * math.sin(TAU * 3100 * t)) *
                   math.exp(-t / 0.008) * min(1.0, t / 0.0008))
    return out


def pop():
    count = int(0.2 * RATE)
    out = []
    ph = 0.0
    for i in range(count):
        t = i / RATE
        f = 320 + 900 * (1 - math.exp(-t / 0.03))
        ph += TAU * f / RATE
        env = min(1.0, t / 0.003) * math.exp(-t / 0.045)
        out.append((math.sin(ph) + 0.25 * math.sin(2 * ph)) * env)
    return out


def shutter():
    rnd = random.Random(11)
    count = int(0.32 * RATE)
    out = [0.0] * count
    for start, length, tone_f, bright in ((0.0, 0.03, 2400, 0.9), (0.085, 0.07, 900, 0.6)):
        i0 = int(start * RATE)
        lp = 0.0
        prev = 0.0
        for i in range(int(length * 2.5 * RATE)):
            t = i / RATE
            x = rnd.uniform(-1, 1)
            lp += 0.5 * (x - lp)
            hp = lp - prev * bright
            prev = lp
            env = min(1.0, t / 0.001) * math.exp(-t / (length / 3))
            s = (0.8 * hp + 0.5 * math.sin(TAU * tone_f * t)) * env
            s += 0.6 * math.sin(TAU * 160 * t) * math.exp(-t / 0.02) * (start > 0)
            if i0 + i < count:
                out[i0 + i] += s
    return out


def unlock():
    seconds = 1.3
    count = int(seconds * RATE)
    out = [0.0] * count
    for k, note in enumerate(("C6", "E6", "G6", "C7")):
        f = midi(note)
        i0 = int(k * 0.085 * RATE)
        for i in range(count - i0):
            t = i / RATE
            env = min(1.0, t / 0.002)
            s = (math.sin(TAU * f * t) * math.exp(-t / 0.45) +
                 0.35 * math.sin(TAU * f * 2.76 * t) * math.exp(-t / 0.12) +
                 0.15 * math.sin(TAU * f * 5.4 * t) * math.exp(-t / 0.05))
            out[i0 + i] += 0.5 * s * env
    # fade the last 50 ms to silence
    fade = int(0.05 * RATE)
    for i in range(fade):
        out[count - fade + i] *= 1 - i / fade
    return out


def write_all(folder):
    made = []
    for name, build, loop, peak in (("music_loop", music, True, 0.7), ("click", click, False, 0.6),
                                    ("pop", pop, False, 0.7), ("shutter", shutter, False, 0.75),
                                    ("unlock", unlock, False, 0.7)):
        seconds = write_wav(os.path.join(folder, name + ".wav"), build(), peak)
        made.append({"key": "Sounds/" + name, "seconds": round(seconds, 3), "loop": loop,
                     "sampleRate": RATE, "channels": 1, "bits": 16})
    return made
