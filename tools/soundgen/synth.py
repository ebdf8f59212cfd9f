"""Small synthesiser on plain float lists: band-limited oscillators with pitch sweeps,
noise, envelopes, one-pole filters, mixing and 16-bit WAV output (stdlib only)."""
import math
import struct
import wave

TAU = 2.0 * math.pi


class Noise:
    """Deterministic white noise (a linear congruential generator)."""

    def __init__(self, seed=1):
        self.s = seed & 0x7fffffff

    def next(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7fffffff
        return self.s / 0x3fffffff - 1.0


def _blep(t, dt):
    # polyBLEP residual: rounds off the step of a naive square or saw
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def freq_curve(f0, f1, n, shape='exp'):
    """Per-sample frequency from f0 to f1 over n samples."""
    if f1 is None or f1 == f0 or n <= 1:
        return [f0] * n
    out = []
    for i in range(n):
        u = i / (n - 1)
        if shape == 'exp':
            out.append(f0 * (f1 / f0) ** u)
        else:
            out.append(f0 + (f1 - f0) * u)
    return out


def osc(kind, freqs, sr, duty=0.5, phase=0.0, vibrato=(0.0, 0.0)):
    """Oscillator over a per-sample frequency list. vibrato = (rate Hz, depth in semitones)."""
    out = [0.0] * len(freqs)
    p = phase
    vr, vd = vibrato
    for i, f in enumerate(freqs):
        if vd:
            f *= 2.0 ** (vd * math.sin(TAU * vr * i / sr) / 12.0)
        dt = f / sr
        if kind == 'sine':
            v = math.sin(TAU * p)
        elif kind == 'triangle':
            v = 4.0 * abs(p - 0.5) - 1.0
        elif kind == 'saw':
            v = 2.0 * p - 1.0 - _blep(p, dt)
        else:  # square / pulse with duty, centred so narrow pulses carry no DC
            v = (1.0 if p < duty else -1.0) + _blep(p, dt) - _blep((p - duty) % 1.0, dt) + 1.0 - 2.0 * duty
        out[i] = v
        p += dt
        p -= int(p)
    return out


def noise(n, seed=1):
    g = Noise(seed)
    return [g.next() for _ in range(n)]


def env_adsr(n, sr, attack=0.005, decay=0.05, sustain=0.7, release=0.05, hold=None):
    """Attack, decay to sustain, hold until `hold` seconds (default: until the release
    must start), then release to zero at the end of the n samples."""
    a, d, r = int(attack * sr), int(decay * sr), int(release * sr)
    h_end = n - r if hold is None else min(n - r, int(hold * sr))
    out = [0.0] * n
    level = 0.0
    for i in range(n):
        if i < a:
            level = (i + 1) / a
        elif i < a + d:
            level = 1.0 - (1.0 - sustain) * (i - a) / max(1, d)
        elif i < h_end:
            level = sustain
        else:
            level = sustain * max(0.0, 1.0 - (i - h_end) / max(1, n - h_end))
        out[i] = level
    return out


def env_exp(n, sr, attack=0.003, tau=0.1):
    """Quick attack, then exponential decay with time constant tau seconds; the last
    2 ms fade to zero so nothing clicks."""
    a = max(1, int(attack * sr))
    fade = min(n, int(0.002 * sr))
    out = []
    for i in range(n):
        v = (i + 1) / a if i < a else math.exp(-(i - a) / (tau * sr))
        if i >= n - fade:
            v *= (n - i) / fade
        out.append(v)
    return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def gain(a, g):
    return [x * g for x in a]


def lowpass(a, cutoff, sr):
    k = 1.0 - math.exp(-TAU * cutoff / sr)
    y = 0.0
    out = []
    for x in a:
        y += k * (x - y)
        out.append(y)
    return out


def highpass(a, cutoff, sr):
    lp = lowpass(a, cutoff, sr)
    return [x - y for x, y in zip(a, lp)]


def mix_into(buf, src, at, g=1.0, wrap=False):
    """Add src into buf from sample `at`; with wrap the tail folds to the start (loops)."""
    n = len(buf)
    for i, v in enumerate(src):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * g


def silence(seconds, sr):
    return [0.0] * int(round(seconds * sr))


def normalise(a, peak, loud=None, sr=44100):
    """Scale to the given peak; with loud set, also keep the loudest 50 ms window's RMS
    at or below it, so dense sounds do not jump out."""
    m = max(1e-9, max(abs(x) for x in a))
    g = peak / m
    if loud:
        w = max(1, int(0.05 * sr))
        worst = 0.0
        for i in range(0, max(1, len(a) - w + 1), w // 2):
            seg = a[i:i + w]
            worst = max(worst, math.sqrt(sum(x * x for x in seg) / len(seg)))
        if worst * g > loud:
            g = loud / worst
    return gain(a, g)


def write_wav(path, samples, sr):
    frames = struct.pack('<%dh' % len(samples),
                         *[max(-32767, min(32767, int(round(v * 32767.0)))) for v in samples])
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(frames)


NOTE_INDEX = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def note_freq(name):
    """'A4' -> 440.0; sharps as 'F#5', flats as 'Bb3'."""
    letter = name[0].upper()
    rest = name[1:]
    semis = NOTE_INDEX[letter]
    while rest and rest[0] in '#b':
        semis += 1 if rest[0] == '#' else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semis
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)
