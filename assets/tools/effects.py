"""Recipes of our sound effects, each a function returning samples at synth.RATE. Short, soft-edged
and pitched in one bright major key (C), so effects that overlap still sound friendly together."""
import math
import random

from synth import (RATE, bandpass, clap, envelope, fade, highpass, kick, lowpass, mix_into, noise, normalise,
                   note_frequency, resonator, reverb, scale, silence, snare, sweep, tone, xylophone)


def click():
    """A soft wooden tock for buttons."""
    body = tone(1400, 0.06, ((1, 1.0), (2.7, 0.3)), decay=70.0, attack=0.0005)
    tick = scale(bandpass(noise(int(0.01 * RATE), random.Random(1)), 2000, 6000), 0.3)
    out = list(body)
    mix_into(out, fade(tick, 0.0005, 0.004), 0)
    return normalise(out, 0.7)


def flip():
    """A card turning: a quick airy swish that rises."""
    n = int(0.16 * RATE)
    cutoff = [800 + 5000 * (i / n) for i in range(n)]
    swish = lowpass(highpass(noise(n, random.Random(2)), 500), cutoff)
    env = envelope(n, 0.03, 18.0, 0.03)
    return normalise([s * e for s, e in zip(swish, env)], 0.55)


def corner():
    """A found pair hops: a springy upward boing."""
    glide = sweep(260, 720, 0.22, curve=0.6)
    env = envelope(len(glide), 0.004, 9.0, 0.03)
    body = [g * e for g, e in zip(glide, env)]
    return normalise(fade(body), 0.7)


def _bubble(f0, f1, seconds, seed):
    glide = sweep(f0, f1, seconds, curve=0.5)
    env = envelope(len(glide), 0.002, 28.0, 0.01)
    out = [g * e for g, e in zip(glide, env)]
    snap = scale(highpass(noise(int(0.012 * RATE), random.Random(seed)), 2500), 0.35)
    mix_into(out, fade(snap, 0.0005, 0.006), 0)
    return normalise(out, 0.8)


def pop():
    """The single-card hint: a light, high bubble."""
    return _bubble(700, 1500, 0.1, 3)


def pop1():
    return _bubble(420, 1100, 0.12, 4)


def pop2():
    return _bubble(520, 1350, 0.11, 5)


def pop3():
    return _bubble(360, 950, 0.13, 6)


def wiggle():
    """Wobbly, giggly warble for the wiggle hint."""
    n = int(0.55 * RATE)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 620 * (1 + 0.12 * math.sin(2 * math.pi * 11 * t))
        phase += f / RATE
        out[i] = math.sin(2 * math.pi * phase) + 0.2 * math.sin(4 * math.pi * phase)
    env = envelope(n, 0.02, 3.0, 0.06)
    return normalise([s * e for s, e in zip(out, env)], 0.75)


def shake():
    """The cursor bumping an edge: a muffled double bonk."""
    out = silence(0.2)
    for at, f in ((0, 190), (0.07, 160)):
        bonk = tone(f, 0.1, ((1, 1.0), (2, 0.4), (3, 0.2)), decay=30.0)
        mix_into(out, bonk, int(at * RATE))
    return normalise(lowpass(out, 1500), 0.75)


def sound_short_clap():
    """A small group clapping twice and cheering softly."""
    rng = random.Random(8)
    out = silence(1.1)
    for beat in (0.0, 0.33, 0.62):
        for _ in range(6):
            at = int((beat + rng.uniform(0, 0.03)) * RATE)
            mix_into(out, clap(rng.uniform(0.6, 1.0), random.Random(rng.random())), at, 0.3)
    return normalise(fade(out), 0.8)


def _voice_choir(vowels, seconds, voices, seed, pitch=(190, 320), glide=1.25, breath=0.25):
    """Many untrained voices on one vowel, each rising and falling: a crowd's 'ooh', or a cheer.
    The source is a bright pulse plus breath noise; the vowel comes from formant resonators."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = [0.0] * n
    for _ in range(voices):
        f0 = rng.uniform(*pitch)
        start = int(rng.uniform(0, 0.15) * RATE)
        length = n - start - int(rng.uniform(0, 0.25) * RATE)
        source = [0.0] * length
        phase = 0.0
        wobble = rng.uniform(4, 7)
        for i in range(length):
            t = i / length
            rise = math.sin(math.pi * min(1.0, t * 1.3))
            f = f0 * (1 + (glide - 1) * rise) * (1 + 0.012 * math.sin(2 * math.pi * wobble * i / RATE))
            phase += f / RATE
            p = phase % 1.0
            source[i] = (1 - 2 * p) + breath * rng.uniform(-1, 1)
        formed = [0.0] * length
        for formant, q, amp in vowels:
            for i, s in enumerate(resonator(source, formant * rng.uniform(0.93, 1.07), q)):
                formed[i] += s * amp
        env = envelope(length, 0.18, 1.1, 0.4)
        mix_into(out, [s * e for s, e in zip(formed, env)], start, 1.0 / voices)
    return out


def crowd_amazed():
    """A crowd going 'ooooh!': an 'oh' vowel, voices gliding up and down together."""
    ooh = _voice_choir(((480, 5, 1.0), (880, 6, 0.7), (2500, 8, 0.18)), 1.8, 16, 9, (160, 300), 1.3)
    return normalise(fade(bandpass(ooh, 120, 4000), 0.02, 0.25), 0.8)


def applause():
    """Warm applause with a happy cheer on top, swelling and dying away."""
    rng = random.Random(10)
    seconds = 3.2
    out = silence(seconds)
    claps = 260
    for _ in range(claps):
        t = rng.uniform(0, seconds - 0.2)
        density = math.sin(math.pi * min(1.0, t / seconds * 1.15)) ** 0.7
        if rng.random() > density:
            continue
        mix_into(out, clap(rng.uniform(0.5, 1.0), random.Random(rng.random())), int(t * RATE), 0.16)
    cheer = _voice_choir(((650, 6, 1.0), (1100, 8, 0.5), (2600, 10, 0.1)), 1.6, 10, 12, (240, 420), 1.35)
    mix_into(out, scale(cheer, 0.35), int(0.1 * RATE))
    return normalise(fade(out, 0.05, 0.6), 0.8)


def drumroll():
    """A snare roll that loops without a seam (it plays endlessly while balloons rise)."""
    seconds = 1.0
    out = silence(seconds)
    strokes = 24
    rng = random.Random(14)
    for k in range(strokes):
        at = int(k * seconds / strokes * RATE)
        velocity = 0.65 + 0.15 * (k % 2) + rng.uniform(-0.05, 0.05)
        mix_into(out, snare(velocity, random.Random(k)), at, 0.5, wrap=True)
    return normalise(out, 0.7)


def drum_finish():
    """The roll's end: a big kick and a crash cymbal."""
    out = silence(1.6)
    mix_into(out, kick(1.0), 0, 0.9)
    mix_into(out, snare(1.0), 0, 0.6)
    n = int(1.5 * RATE)
    crash = bandpass(noise(n, random.Random(15)), 3000, 12000)
    env = envelope(n, 0.002, 2.4, 0.2)
    mix_into(out, [c * e for c, e in zip(crash, env)], 0, 0.45)
    return normalise(out, 0.85)


def xylo_up():
    """Right answer at the parental gate: a rising xylophone arpeggio."""
    out = silence(0.9)
    for k, note in enumerate(("C5", "E5", "G5", "C6")):
        mix_into(out, xylophone(note_frequency(note), 0.5), int(k * 0.09 * RATE), 0.6)
    return normalise(reverb(out, 1.5)[:len(out)], 0.8)


def bwip():
    """Wrong answer: a short, gentle falling buzz (a 'nope', not a scare)."""
    glide = sweep(420, 160, 0.28, shape="square", curve=0.8)
    soft = lowpass(glide, 1400)
    env = envelope(len(soft), 0.005, 6.0, 0.04)
    return normalise([s * e for s, e in zip(soft, env)], 0.6)


RECIPES = {
    "click": click, "flip": flip, "corner": corner, "pop": pop, "pop1": pop1, "pop2": pop2, "pop3": pop3,
    "wiggle": wiggle, "shake": shake, "soundShortClap": sound_short_clap, "crowdAmazed": crowd_amazed,
    "applause": applause, "drumroll": drumroll, "drumFinish": drum_finish, "xyloUp": xylo_up, "bwip": bwip,
}
