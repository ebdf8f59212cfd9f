"""Short effects: dry, friendly, chiptune-flavoured. Each function returns samples at SR."""
import math

from synth import (osc, noise, env_exp, env_adsr, mul, lowpass, highpass, mix_into, freq_curve,
                   note_freq as nf)

SR = 44100


def n_of(seconds):
    return int(round(seconds * SR))


def tone(dur, f0, f1=None, kind='square', duty=0.5, tau=None, shape='exp', vibrato=(0.0, 0.0),
         attack=0.003, adsr=None):
    n = n_of(dur)
    wave = osc(kind, freq_curve(f0, f1, n, shape), SR, duty, vibrato=vibrato)
    if adsr:
        env = env_adsr(n, SR, *adsr)
    else:
        env = env_exp(n, SR, attack, tau if tau else dur / 3.0)
    return mul(wave, env)


def hiss(dur, tau, seed, lp=None, hp=None):
    n = n_of(dur)
    s = noise(n, seed)
    if lp:
        s = lowpass(s, lp, SR)
    if hp:
        s = highpass(s, hp, SR)
    return mul(s, env_exp(n, SR, 0.001, tau))


def seq(total, parts):
    """parts: (start seconds, samples, gain)."""
    buf = [0.0] * n_of(total)
    for at, s, g in parts:
        mix_into(buf, s, n_of(at), g)
    return buf


def notes(names, step, dur, kind='square', duty=0.5, tau=None, g=1.0, total=None):
    parts = [(i * step, tone(dur, nf(nm), kind=kind, duty=duty, tau=tau), g) for i, nm in enumerate(names)]
    return seq(total or (len(names) - 1) * step + dur, parts)


# ---------------------------------------------------------------- player
def jump():
    return lowpass(tone(0.17, 280, 760, duty=0.25, tau=0.07), 6000, SR)


def land():
    return seq(0.12, [(0, tone(0.1, 150, 55, 'sine', tau=0.035), 1.0),
                      (0, hiss(0.06, 0.015, 3, lp=1500), 0.35)])


def footstep(seed, cut):
    return seq(0.05, [(0, hiss(0.045, 0.008, seed, lp=cut, hp=200), 1.0),
                      (0, tone(0.03, 120, 80, 'sine', tau=0.01), 0.4)])


def box_hit():
    return seq(0.14, [(0, tone(0.12, 210, 130, 'square', duty=0.5, tau=0.04), 0.6),
                      (0, hiss(0.05, 0.012, 7, lp=2500), 0.5)])


def break_brick():
    parts = [(0, hiss(0.3, 0.08, 11, lp=3500, hp=300), 1.0), (0, tone(0.1, 180, 90, 'square', tau=0.03), 0.4)]
    for i, t in enumerate((0.02, 0.06, 0.1, 0.15)):      # falling chunks
        parts.append((t, hiss(0.04, 0.01, 20 + i, lp=2000 + 400 * i, hp=400), 0.5))
    return seq(0.32, parts)


def trap_hit():
    # a comic "bwomp": a wobbling slide down, not a scream
    s = tone(0.55, 520, 120, 'square', duty=0.35, vibrato=(11.0, 0.5), adsr=(0.005, 0.1, 0.8, 0.15))
    return lowpass(seq(0.56, [(0, s, 0.8), (0, hiss(0.08, 0.02, 5, lp=3000), 0.4)]), 4500, SR)


def flag():
    up = tone(0.18, 400, 1200, 'square', duty=0.25, tau=0.1)
    ding = notes(['G5', 'C6', 'E6', 'G6'], 0.07, 0.3, duty=0.25, tau=0.09, total=0.55)
    return lowpass(seq(0.75, [(0, up, 0.5), (0.16, ding, 0.8)]), 7000, SR)


# ---------------------------------------------------------------- pickups
def coin():
    return seq(0.38, [(0, tone(0.07, nf('B5'), duty=0.5, tau=0.2), 0.7),
                      (0.065, tone(0.3, nf('E6'), duty=0.5, tau=0.1), 0.7)])


def key():
    s = notes(['C6', 'E6', 'G6', 'C7', 'E7'], 0.055, 0.28, 'triangle', tau=0.08, total=0.55)
    sparkle = notes(['G7', 'C8'], 0.07, 0.15, 'sine', tau=0.04, total=0.3)
    return seq(0.6, [(0, s, 1.0), (0.22, sparkle, 0.35)])


def item():
    return lowpass(notes(['C5', 'G5', 'C6', 'E6'], 0.045, 0.14, duty=0.25, tau=0.05, total=0.3), 7000, SR)


def grow():
    names = []
    for base in ('C', 'D', 'E', 'F#', 'G#', 'A#'):
        names += [base + '4', base + '5']
    return lowpass(notes(names, 0.045, 0.09, duty=0.5, tau=0.05, total=0.65), 6000, SR)


def shrink():
    names = []
    for base in ('A#', 'G#', 'F#', 'E', 'D', 'C'):
        names += [base + '5', base + '4']
    return lowpass(notes(names, 0.04, 0.08, duty=0.5, tau=0.04, total=0.55), 5000, SR)


def shoot():
    return lowpass(seq(0.14, [(0, tone(0.13, 1500, 280, 'square', duty=0.25, tau=0.05), 0.8),
                              (0, hiss(0.03, 0.008, 9, hp=2000), 0.25)]), 8000, SR)


# ---------------------------------------------------------------- enemies and gadgets
def stomp():
    return seq(0.2, [(0, tone(0.16, 620, 160, 'square', duty=0.5, tau=0.06), 0.6),
                     (0, hiss(0.06, 0.015, 13, lp=1800), 0.5),
                     (0, tone(0.1, 110, 60, 'sine', tau=0.04), 0.6)])


def kick():
    return seq(0.16, [(0, tone(0.12, 260, 110, 'triangle', tau=0.04), 1.0),
                      (0, hiss(0.02, 0.004, 17, hp=1500), 0.5)])


def enemy_hit():
    return lowpass(seq(0.2, [(0, tone(0.18, 900, 220, 'square', duty=0.3, tau=0.05), 0.6),
                             (0.01, hiss(0.05, 0.01, 19, lp=3000), 0.4)]), 6000, SR)


def pipe():
    parts = [(i * 0.14, tone(0.14, 700, 180, 'square', duty=0.5, tau=0.08), 0.55) for i in range(3)]
    return lowpass(seq(0.46, parts), 2500, SR)


def spring():
    # boing: a quick rise, then a sine that wobbles as it settles
    n = n_of(0.45)
    fr = freq_curve(180, 440, n, 'exp')
    fr = [f * (1.0 + 0.12 * math.sin(2 * math.pi * 16 * i / SR) * math.exp(-i / (0.15 * SR))) for i, f in enumerate(fr)]
    s = mul(osc('triangle', fr, SR), env_exp(n, SR, 0.004, 0.14))
    return seq(0.45, [(0, s, 1.0), (0, hiss(0.02, 0.004, 23, lp=2000), 0.3)])


def unlock():
    click = seq(0.05, [(0, hiss(0.02, 0.004, 29, hp=1200), 1.0), (0.025, hiss(0.02, 0.004, 31, hp=900), 0.8)])
    chime = notes(['E6', 'B6'], 0.1, 0.4, 'triangle', tau=0.15, total=0.55)
    return seq(0.65, [(0, click, 0.6), (0.08, chime, 0.8)])


def glass_crack():
    parts = [(0, hiss(0.12, 0.02, 37, hp=3000), 0.7)]
    for i, (f, t) in enumerate(((3900, 0.0), (5200, 0.012), (6900, 0.03))):
        parts.append((t, tone(0.22, f, f * 0.97, 'sine', tau=0.05), 0.22))
    parts.append((0.0, hiss(0.03, 0.005, 41, lp=1200), 0.5))
    return seq(0.3, parts)


def glass_shatter():
    parts = [(0, hiss(0.6, 0.12, 43, hp=2500), 0.7), (0, hiss(0.1, 0.02, 47, lp=900), 0.6)]
    pings = (4100, 6200, 5300, 7400, 4700, 6800, 5900)
    for i, f in enumerate(pings):
        parts.append((0.03 + i * 0.045, tone(0.18, f, f * 0.96, 'sine', tau=0.04), 0.16))
    return seq(0.65, parts)


# ---------------------------------------------------------------- interface
def button():
    return seq(0.06, [(0, tone(0.05, 1250, 1100, 'sine', tau=0.012), 0.8),
                      (0, hiss(0.008, 0.002, 53, hp=2000), 0.35)])


def button_out():
    return seq(0.08, [(0, tone(0.07, 760, 480, 'sine', tau=0.018), 0.8),
                      (0, hiss(0.008, 0.002, 59, hp=2000), 0.3)])


# ---------------------------------------------------------------- jingles (played once by the music source)
def _voice(names_durs, beat, kind, duty, g, tau_k=0.5, start=0.0, vib=(0.0, 0.0), total=None):
    parts = []
    t = start
    for nm, d in names_durs:
        if nm != 'r':
            dur = d * beat
            parts.append((t, tone(dur * 0.95, nf(nm), kind=kind, duty=duty, vibrato=vib,
                                  adsr=(0.004, 0.06, 0.75, min(0.08, dur * 0.4))), g))
        t += d * beat
    return parts, t


def win():
    beat = 0.12
    lead, end = _voice([('C5', 1), ('E5', 1), ('G5', 1), ('C6', 2), ('G5', 1), ('C6', 6)], beat, 'square', 0.25, 0.45)
    harm, _ = _voice([('r', 5), ('E5', 1), ('E5', 6)], beat, 'square', 0.5, 0.22)
    bass, _ = _voice([('C3', 2), ('G3', 2), ('C4', 1), ('G3', 1), ('C3', 6)], beat, 'triangle', 0.5, 0.6)
    tail = notes(['G6', 'C7'], 0.08, 0.4, 'triangle', tau=0.12, total=0.6)
    total = end + 0.45
    return lowpass(seq(total, lead + harm + bass + [(beat * 6, tail, 0.25)]), 7000, SR)


def lose():
    beat = 0.3
    vib = (6.0, 0.3)
    lead, end = _voice([('G4', 1), ('F#4', 1), ('F4', 1), ('E4', 3)], beat, 'saw', 0.5, 0.35, vib=vib)
    bass, _ = _voice([('C3', 1), ('B2', 1), ('Bb2', 1), ('A2', 3)], beat, 'triangle', 0.5, 0.5)
    return lowpass(seq(end + 0.1, lead + bass), 2200, SR)


EFFECTS = [
    # name, function, what plays it
    ('jump', jump, 'PlayerControl.AudioJump'),
    ('land', land, 'landing (player)'),
    ('footstep1', lambda: footstep(61, 1800), 'PlayerControl.Audiofootstep1'),
    ('footstep2', lambda: footstep(67, 1400), 'PlayerControl.Audiofootstep2'),
    ('box_hit', box_hit, 'PlayerControl.AudioBoxHit (block bump)'),
    ('break_brick', break_brick, 'PlayerControl.AudioBreakBrick'),
    ('trap_hit', trap_hit, 'PlayerControl.AudioTraphit (comic lose sting)'),
    ('flag', flag, 'PlayerControl.FlagArchive (flag reached)'),
    ('coin', coin, 'Sound.AudioCoin'),
    ('key', key, 'key received'),
    ('item', item, 'Sound.AudioTakeItem'),
    ('grow', grow, 'player grows'),
    ('shrink', shrink, 'player shrinks'),
    ('shoot', shoot, 'player bullet'),
    ('stomp', stomp, 'enemy stomped'),
    ('kick', kick, 'shell kicked'),
    ('enemy_hit', enemy_hit, 'Sound.AudioEnemyHit'),
    ('pipe', pipe, 'entering a pipe'),
    ('spring', spring, 'Sound.AudioPush (pushers) and the springy cloud'),
    ('unlock', unlock, 'level, group or skin unlocked'),
    ('glass_crack', glass_crack, 'glass-breaking events "nut_01" to "nut_03"'),
    ('glass_shatter', glass_shatter, 'glass-breaking end "End_Breaktheglass"'),
    ('button', button, 'Sound.AudioButton'),
    ('button_out', button_out, 'Sound.AudiobuttonOut (back / close)'),
    ('win', win, 'Music._Win (jingle, not looping)'),
    ('lose', lose, 'Music._Lose (jingle, not looping)'),
]

