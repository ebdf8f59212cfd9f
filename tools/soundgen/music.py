"""Three short chiptune loops. Every voice is mixed into a ring buffer of exactly the
loop's length, so tails that run past the end sound at the start and the loop is
seamless; the final filter is run around the ring twice for the same reason."""

from synth import osc, noise, env_adsr, env_exp, mul, lowpass, highpass, mix_into, freq_curve, note_freq as nf

SR = 22050

CHORDS = {'C': ('C', 0), 'Am': ('A', 1), 'F': ('F', 0), 'G': ('G', 0), 'Em': ('E', 1), 'D': ('D', 0),
          'E': ('E', 0), 'Dm': ('D', 1)}


def chord_notes(name, octave):
    root, minor = CHORDS[name]
    f = nf(root + str(octave))
    return [f, f * 2 ** ((3 if minor else 4) / 12.0), f * 2 ** (7 / 12.0)]


def parse(melody):
    """'E5:2 G5:2 r:1' -> [('E5', 2), ('G5', 2), ('r', 1)] (lengths in eighths)."""
    out = []
    for tok in melody.split():
        nm, d = tok.split(':')
        out.append((nm, float(d)))
    return out


class Song:
    def __init__(self, bpm, chords, melody, style, lead_duty=0.25, lead_gain=0.3):
        self.bpm, self.chords, self.style = bpm, chords, style
        self.melody = parse(melody)
        self.lead_duty, self.lead_gain = lead_duty, lead_gain
        self.eighth = 30.0 / bpm
        self.eighths = len(chords) * 8
        total = sum(d for _, d in self.melody)
        if abs(total - self.eighths) > 1e-6:
            raise ValueError('melody has %g eighths, chords need %d' % (total, self.eighths))
        self.n = int(round(self.eighths * self.eighth * SR))

    def at(self, eighth_pos):
        return int(round(eighth_pos * self.eighth * SR)) % self.n

    def seconds(self):
        return self.n / SR


def _note(freq, dur, kind, duty=0.5, adsr=(0.005, 0.08, 0.6, 0.05), vibrato=(0.0, 0.0)):
    n = int(dur * SR)
    return mul(osc(kind, [freq] * n, SR, duty, vibrato=vibrato), env_adsr(n, SR, *adsr))


def _kick():
    n = int(0.14 * SR)
    return mul(osc('sine', freq_curve(130, 48, n), SR), env_exp(n, SR, 0.002, 0.05))


def _snare(seed):
    n = int(0.14 * SR)
    body = mul(osc('triangle', [190.0] * n, SR), env_exp(n, SR, 0.001, 0.03))
    sn = mul(highpass(noise(n, seed), 1200, SR), env_exp(n, SR, 0.001, 0.045))
    return [a * 0.5 + b * 0.7 for a, b in zip(body, sn)]


def _hat(seed, tau=0.012):
    n = int(0.05 * SR)
    return mul(highpass(noise(n, seed), 5000, SR), env_exp(n, SR, 0.001, tau))


def render(song):
    buf = [0.0] * song.n
    e = song.eighth
    # lead
    pos = 0.0
    for nm, d in song.melody:
        if nm != 'r':
            dur = d * e * 0.92
            vib = (5.0, 0.12) if d >= 3 else (0.0, 0.0)
            mix_into(buf, _note(nf(nm), dur, 'square', song.lead_duty, vibrato=vib), song.at(pos),
                     song.lead_gain, wrap=True)
        pos += d
    # bass and arpeggio, one chord per bar
    for bar, ch in enumerate(song.chords):
        b0 = bar * 8
        root = chord_notes(ch, 2)
        tri = chord_notes(ch, 4)
        if song.style == 'calm':
            pattern = [(0, root[0], 2), (2, root[2], 2), (4, root[0] * 2, 2), (6, root[2], 2)]
        else:
            pattern = [(k, root[0] * (2 if k % 2 else 1), 1) for k in range(8)]
        for off, f, d in pattern:
            mix_into(buf, _note(f, d * e * 0.85, 'triangle', adsr=(0.004, 0.05, 0.8, 0.03)),
                     song.at(b0 + off), 0.42, wrap=True)
        order = [0, 1, 2, 1] if song.style == 'calm' else [0, 1, 2, 0, 1, 2, 1, 2]
        step = 1.0 if song.style == 'calm' else 0.5
        k = 0
        t = 0.0
        while t < 8 - 1e-9:
            f = tri[order[k % len(order)]] * (2 if song.style != 'calm' and k % 8 >= 6 else 1)
            mix_into(buf, _note(f, step * e * 0.7, 'square', 0.125, adsr=(0.002, 0.04, 0.3, 0.03)),
                     song.at(b0 + t), 0.09, wrap=True)
            t += step
            k += 1
        # drums
        if song.style == 'calm':
            hits = [(0, 'k'), (4, 'k'), (2, 'h'), (6, 'h'), (3, 'h2'), (7, 'h2')]
        else:
            hits = [(0, 'k'), (4, 'k'), (5, 'k'), (2, 's'), (6, 's')] + [(i, 'h') for i in range(8)]
        for off, kind in hits:
            seed = 1000 + bar * 16 + off
            if kind == 'k':
                mix_into(buf, _kick(), song.at(b0 + off), 0.55, wrap=True)
            elif kind == 's':
                mix_into(buf, _snare(seed), song.at(b0 + off), 0.3, wrap=True)
            elif kind == 'h':
                mix_into(buf, _hat(seed), song.at(b0 + off), 0.12, wrap=True)
            else:
                mix_into(buf, _hat(seed, 0.006), song.at(b0 + off), 0.07, wrap=True)
    out = lowpass(buf + buf, 6500, SR)[song.n:]     # second lap: the filter state has wrapped
    m = max(abs(x) for x in out)
    return [x * 0.7 / m for x in out]


MENU = Song(120, ['C', 'Am', 'F', 'G', 'C', 'Am', 'F', 'G'],
            'E5:2 G5:2 C6:2 G5:2  A5:3 G5:1 E5:2 C5:2  F5:2 A5:2 C6:2 A5:2  G5:4 r:2 D5:2 '
            'E5:2 G5:2 C6:3 D6:1  E6:2 D6:2 C6:2 A5:2  F5:2 A5:2 G5:2 F5:2  D5:2 E5:2 G5:4',
            'calm', lead_duty=0.5, lead_gain=0.24)

LEVEL_A = Song(140, ['G', 'Em', 'C', 'D', 'G', 'Em', 'C', 'D'],
               'G5:1 B5:1 D6:2 B5:1 G5:1 A5:2  B5:2 G5:1 E5:1 G5:2 r:2  C6:1 B5:1 A5:2 G5:1 E5:1 G5:2 '
               'A5:2 F#5:2 D5:2 r:2  G5:1 B5:1 D6:2 E6:1 D6:1 B5:2  E6:2 D6:1 B5:1 G5:2 E5:2 '
               'C6:1 E6:1 D6:1 C6:1 B5:1 A5:1 G5:2  A5:1 B5:1 A5:1 F#5:1 D5:2 r:2',
               'drive')

LEVEL_B = Song(150, ['Am', 'F', 'C', 'G', 'Am', 'F', 'G', 'E'],
               'A5:1 C6:1 E6:1 C6:1 A5:2 E5:2  F5:1 A5:1 C6:1 A5:1 F5:2 r:2  G5:1 C6:1 E6:2 D6:1 C6:1 G5:2 '
               'B5:2 D6:1 B5:1 G5:2 r:2  A5:1 C6:1 E6:1 A6:1 G6:2 E6:2  F6:2 E6:1 C6:1 A5:2 F5:2 '
               'G5:1 B5:1 D6:1 G6:1 F6:1 D6:1 B5:2  G#5:2 B5:2 E6:2 r:2',
               'drive', lead_duty=0.5, lead_gain=0.26)

SONGS = [
    ('music_menu', MENU, 'Music._MusicMainmenu'),
    ('music_level_a', LEVEL_A, 'Music._MusicBG[0]'),
    ('music_level_b', LEVEL_B, 'Music._MusicBG[1]'),
]

