"""A small synthesiser and step sequencer for our sound effects and music (standard library only).

Sounds are lists of float samples at RATE. Instruments are functions of (frequency, seconds, velocity)
returning samples; `Mixer` places them on a timeline; scores (assets/music/*.json) say what plays when.
Loops are rendered circularly: whatever rings past the loop's end is folded back onto its start, so
the loop repeats without a gap or a click.
"""
import array
import math
import random
import wave

RATE = 32000
TAU = 2 * math.pi

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_frequency(name):
    """'C4', 'F#3', 'Bb2' -> Hz (A4 = 440)."""
    letter = name[0].upper()
    rest = name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    midi = 12 * (octave + 1) + NOTE_INDEX[letter] + shift
    return 440.0 * 2 ** ((midi - 69) / 12)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(n, attack, decay_rate, release=0.01, hold=None):
    """Attack ramp, exponential decay (per second), and a short release at the end of n samples."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = [0.0] * n
    k = math.exp(-decay_rate / RATE)
    level = 1.0
    for i in range(n):
        if i < a:
            g = i / a
        else:
            level *= k
            g = level
        if i > n - r:
            g *= (n - i) / r
        out[i] = g
    return out


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff in Hz (a number or a list per sample)."""
    out = [0.0] * len(samples)
    y = 0.0
    if isinstance(cutoff, (int, float)):
        a = 1 - math.exp(-TAU * cutoff / RATE)
        for i, x in enumerate(samples):
            y += a * (x - y)
            out[i] = y
    else:
        for i, x in enumerate(samples):
            a = 1 - math.exp(-TAU * cutoff[i] / RATE)
            y += a * (x - y)
            out[i] = y
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def bandpass(samples, low_cut, high_cut):
    return lowpass(highpass(samples, low_cut), high_cut)


def resonator(samples, freq, q):
    """Two-pole resonant band-pass (a formant or a ringing body)."""
    w = TAU * freq / RATE
    r = math.exp(-w / (2 * q))
    a1, a2 = 2 * r * math.cos(w), -r * r
    gain = 1 - r
    y1 = y2 = 0.0
    out = [0.0] * len(samples)
    for i, x in enumerate(samples):
        y = gain * x + a1 * y1 + a2 * y2
        out[i] = y
        y2, y1 = y1, y
    return out


def reverb(samples, wet=0.2, room=0.8, loop=False):
    """A small Schroeder room (four damped combs into two all-passes). For a loop the room is run
    over two turns and the second kept, so the tail of the end already rings at the start."""
    source = samples + samples if loop else samples + [0.0] * int(1.2 * RATE)
    combs = [int(d * RATE / 44100) for d in (1116, 1188, 1277, 1356)]
    passes = [int(d * RATE / 44100) for d in (556, 441)]
    n = len(source)
    out = [0.0] * n
    for delay in combs:
        buf = [0.0] * delay
        idx = 0
        low = 0.0
        for i in range(n):
            y = buf[idx]
            low = y * 0.7 + low * 0.3
            buf[idx] = source[i] * 0.015 + low * room
            idx = idx + 1 if idx + 1 < delay else 0
            out[i] += y
    for delay in passes:
        buf = [0.0] * delay
        idx = 0
        for i in range(n):
            b = buf[idx]
            x = out[i]
            buf[idx] = x + b * 0.5
            out[i] = b - x
            idx = idx + 1 if idx + 1 < delay else 0
    if loop:
        tail = out[len(samples):]
        return [d + wet * t for d, t in zip(samples, tail)]
    return [d + wet * t for d, t in zip(samples + [0.0] * (n - len(samples)), out)]


def noise(n, rng):
    return [rng.uniform(-1, 1) for _ in range(n)]


def sweep(f0, f1, seconds, shape="sine", curve=1.0):
    """An oscillator gliding from f0 to f1 (exponentially shaped by curve)."""
    n = int(seconds * RATE)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = (i / max(1, n - 1)) ** curve
        f = f0 * (f1 / f0) ** t
        phase += f / RATE
        out[i] = wave_shape(shape, phase)
    return out


def wave_shape(shape, phase):
    p = phase % 1.0
    if shape == "sine":
        return math.sin(TAU * p)
    if shape == "triangle":
        return 4 * abs(p - 0.5) - 1
    if shape == "square":
        return 1.0 if p < 0.5 else -1.0
    if shape == "saw":
        return 2 * p - 1
    raise ValueError(shape)


def tone(freq, seconds, partials=((1, 1.0),), decay=3.0, attack=0.005, vibrato=0.0, release=0.02):
    """Additive tone: partials as (ratio, amplitude), higher partials decaying faster."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay, release)
    out = [0.0] * n
    for ratio, amp in partials:
        f = freq * ratio
        if f > RATE / 2.2:
            continue
        k = math.exp(-(decay * (0.6 + 0.4 * ratio)) / RATE)
        g = amp
        step = TAU * f / RATE
        phase = 0.0
        for i in range(n):
            if vibrato:
                phase += step * (1 + vibrato * math.sin(TAU * 5.5 * i / RATE))
            else:
                phase += step
            out[i] += g * math.sin(phase)
            g *= k
    return [s * e for s, e in zip(out, env)]


def scale(samples, gain):
    return [s * gain for s in samples]


def mix_into(target, samples, at, gain=1.0, wrap=False):
    """Adds samples into target starting at sample `at`; wrap folds overflow onto the start."""
    n = len(target)
    for i, s in enumerate(samples):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        target[j] += s * gain


def normalise(samples, peak=0.89):
    top = max((abs(s) for s in samples), default=0.0)
    if top < 1e-9:
        return samples
    return [s * peak / top for s in samples]


def fade(samples, fade_in=0.003, fade_out=0.01):
    n = len(samples)
    a = max(1, int(fade_in * RATE))
    b = max(1, int(fade_out * RATE))
    out = list(samples)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(b, n)):
        out[n - 1 - i] *= i / b
    return out


def write_wav(path, samples, rate=RATE):
    data = array.array("h", (int(max(-1.0, min(1.0, s)) * 32767) for s in samples))
    with wave.open(path, "wb") as handle:
        handle.setnchannels(1)
        handle.setsampwidth(2)
        handle.setframerate(rate)
        handle.writeframes(data.tobytes())


# ---------------------------------------------------------------- instruments (freq, seconds, velocity)

def marimba(freq, seconds, velocity=1.0):
    body = tone(freq, max(seconds, 0.6), ((1, 1.0), (3.93, 0.35), (9.2, 0.08)), decay=6.0, attack=0.002)
    return scale(body, velocity)


def xylophone(freq, seconds, velocity=1.0):
    return scale(tone(freq, 0.7, ((1, 1.0), (3.0, 0.3), (6.1, 0.1)), decay=7.0, attack=0.001), velocity)


def pluck(freq, seconds, velocity=1.0, rng=None):
    """Karplus-Strong string: a bright ukulele-like pluck."""
    rng = rng or random.Random(int(freq * 100))
    n = int(max(seconds, 0.5) * RATE)
    period = max(2, int(RATE / freq))
    buf = [rng.uniform(-1, 1) for _ in range(period)]
    out = [0.0] * n
    for i in range(n):
        j = i % period
        nxt = buf[(i + 1) % period]
        out[i] = buf[j]
        buf[j] = 0.497 * (buf[j] + nxt)
    out = lowpass(out, 5000)
    return scale(fade(out, 0.001, 0.03), velocity * 0.9)


def bass(freq, seconds, velocity=1.0):
    n = int(seconds * RATE)
    env = envelope(n, 0.006, 2.2, 0.04)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        phase += freq / RATE
        out[i] = 0.75 * math.sin(TAU * phase) + 0.25 * wave_shape("triangle", phase * 2)
    out = lowpass(out, 900)
    return [s * e * velocity for s, e in zip(out, env)]


def bell(freq, seconds, velocity=1.0):
    return scale(tone(freq, 1.6, ((1, 1.0), (2.76, 0.4), (5.4, 0.2), (8.9, 0.08)), decay=2.6), velocity)


def triangle_instrument(freq, seconds, velocity=1.0):
    """The orchestral triangle: high inharmonic partials ringing a long time."""
    return scale(tone(freq, 1.8, ((1, 1.0), (2.43, 0.6), (3.67, 0.5), (5.1, 0.3)), decay=2.2, attack=0.001), velocity)


def kick(velocity=1.0):
    body = sweep(150, 45, 0.35, curve=0.4)
    env = envelope(len(body), 0.001, 9.0, 0.02)
    return [s * e * velocity for s, e in zip(body, env)]


def snare(velocity=1.0, rng=None):
    rng = rng or random.Random(7)
    n = int(0.22 * RATE)
    rattle = bandpass(noise(n, rng), 1200, 7000)
    env = envelope(n, 0.001, 22.0, 0.02)
    body = sweep(240, 170, 0.22)
    benv = envelope(n, 0.001, 30.0, 0.02)
    return [(0.9 * r * e + 0.5 * b * be) * velocity for r, e, b, be in zip(rattle, env, body, benv)]


def hihat(velocity=1.0, open_=False, rng=None):
    rng = rng or random.Random(11)
    n = int((0.25 if open_ else 0.06) * RATE)
    hiss = highpass(noise(n, rng), 7000)
    env = envelope(n, 0.0005, 12.0 if open_ else 60.0, 0.01)
    return [h * e * velocity * 0.6 for h, e in zip(hiss, env)]


def shaker(velocity=1.0, rng=None):
    rng = rng or random.Random(13)
    n = int(0.08 * RATE)
    hiss = bandpass(noise(n, rng), 4000, 10000)
    env = envelope(n, 0.015, 50.0, 0.01)
    return [h * e * velocity * 0.5 for h, e in zip(hiss, env)]


def clap(velocity=1.0, rng=None):
    """A hand clap: three quick noise bursts then a short tail, through a mid band."""
    rng = rng or random.Random(17)
    n = int(0.18 * RATE)
    out = [0.0] * n
    for k, offset in enumerate((0.0, 0.008, 0.016)):
        start = int(offset * RATE)
        burst = envelope(n - start, 0.0005, 140.0 if k < 2 else 26.0, 0.01)
        for i in range(n - start):
            out[start + i] += burst[i] * rng.uniform(-1, 1)
    out = bandpass(out, 800, 3500)
    return scale(out, velocity * 2.2)


DRUMS = {"k": kick, "s": snare, "h": hihat, "o": lambda v=1.0: hihat(v, True), "x": shaker, "c": clap}
PITCHED = {"marimba": marimba, "xylophone": xylophone, "pluck": pluck, "bass": bass, "bell": bell,
           "triangle": triangle_instrument}


# ---------------------------------------------------------------- sequencer

def parse_notes(text):
    """'C4/2 E4/1 r/1 [C4 E4 G4]/4' -> [(names or [], steps)], durations in sequencer steps."""
    events = []
    for token in text.split():
        name, _, length = token.partition("/")
        steps = float(length or 1)
        if name == "r":
            events.append(([], steps))
        elif name.startswith("["):
            events.append((name.strip("[]").split("+"), steps))
        else:
            events.append(([name], steps))
    return events


def render_score(score, track_names=None, loop=True):
    """Renders the named tracks of a score (all when None) into one buffer.

    Score: {"tempo": bpm, "steps_per_beat": 4, "bars": n, "beats_per_bar": 4, "tracks": {name: {...}}}
    Track: {"instrument": "marimba"|..., "notes": "C4/2 ...", "gain": 0.5} or
           {"instrument": "drums", "steps": ["k-h-s-h-", ...], "gain": 0.8} (one string per bar)
    """
    mix = [0.0] * score_length(score)
    for name in score["tracks"]:
        if track_names is not None and name not in track_names:
            continue
        for i, s in enumerate(render_named_track(score, name, loop)):
            mix[i] += s
    return mix


def score_length(score):
    steps_per_beat = score.get("steps_per_beat", 4)
    step_samples = RATE * 60 / score["tempo"] / steps_per_beat
    return int(round(score["bars"] * score.get("beats_per_bar", 4) * steps_per_beat * step_samples))


def render_named_track(score, name, loop=True):
    """One track of a score on its own, reverb included."""
    track = score["tracks"][name]
    steps_per_beat = score.get("steps_per_beat", 4)
    step_samples = RATE * 60 / score["tempo"] / steps_per_beat
    total_steps = score["bars"] * score.get("beats_per_bar", 4) * steps_per_beat
    length = score_length(score)
    # each track draws from its own generator, so a layer sounds the same alone and in the mix
    rng = random.Random(f'{score.get("seed", 1)}:{name}')
    out = [0.0] * length
    render_track(track, out, step_samples, total_steps, steps_per_beat, rng, loop)
    if track.get("reverb"):
        out = reverb(out, track["reverb"], loop=loop)[:length]
    return out


def render_track(track, out, step_samples, total_steps, steps_per_beat, rng, loop):
    """Adds one track of a score into out."""
    gain = track.get("gain", 0.5)
    swing = track.get("humanise", 0.0)
    if track["instrument"] == "drums":
        cache = {}
        pattern = "".join(track["steps"])
        repeat = total_steps // len(pattern) + 1
        for step, hit in enumerate((pattern * repeat)[:total_steps]):
            if hit in "-.":
                continue
            accent = 1.0 if step % steps_per_beat == 0 else 0.75
            key = (hit, accent)
            if key not in cache:
                cache[key] = DRUMS[hit.lower()](accent if hit.islower() else 1.0)
            at = int(round(step * step_samples + rng.uniform(0, swing) * step_samples))
            mix_into(out, cache[key], at, gain, wrap=loop)
        return
    instrument = PITCHED[track["instrument"]]
    cache = {}
    step = 0.0
    events = parse_notes(track["notes"])
    while step < total_steps:
        for names, steps in events:
            if step >= total_steps:
                break
            seconds = steps * step_samples / RATE
            for note in names:
                key = (note, round(seconds, 3))
                if key not in cache:
                    cache[key] = instrument(note_frequency(note), seconds, 1.0)
                velocity = 1.0 - rng.uniform(0, track.get("velocity_spread", 0.15))
                mix_into(out, cache[key], int(round(step * step_samples)), gain * velocity, wrap=loop)
            step += steps
        if not track.get("repeat", True):
            break

