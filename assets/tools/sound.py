"""Voices, effects and music: how each audio entry of the manifest becomes its file.

Voices come from voice.py. Effects and music come from our own synthesiser (synth.py, effects.py,
assets/music/*.json); every clip is brought to its kind's loudness (loudness.py): an effect so that
it is heard at the effects' level once the game's channel volume (`volume` in its entry) is applied
(a hit with a long tail marked `"level": "loudest moment"` by its loudest 400 ms instead of its whole),
the music by mastering.py so the whole score sits below the voices.
"""
import json
import math
import os
import subprocess
import tempfile

import edges
import effects
import loudness
import mastering
import synth
import voice

TOOLS = os.path.dirname(os.path.abspath(__file__))
# Rough cost of each kind in seconds, so the driver starts the slow jobs first.
WEIGHTS = {"music": 20, "effects": 3, "voices": 1}
LEAD = 0.002  # silence before a synthesised attack, so the first sample is not a step
FADE_IN = 0.003
FADE_OUT = 0.015


def inputs(kind, entry, ctx):
    # the sample rate of every clip lives in synth.py; every kind is levelled by loudness.py
    files = [os.path.join(TOOLS, name) for name in ("synth.py", "loudness.py")]
    if kind == "voices":
        files += [os.path.join(TOOLS, name) for name in ("voice.py", "edges.py")]
    if kind == "effects":
        files += [os.path.join(TOOLS, name) for name in ("effects.py", "edges.py")]
    if kind == "music":
        files += [os.path.join(TOOLS, name) for name in ("mastering.py", "edges.py")] + [ctx.source(entry["score"])]
    return files


def encode_mp3(wav, target, bitrate):
    # CBR with lame's info tag: the decoder trims encoder delay and padding, so loops stay gapless
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(bitrate), wav, target],
                   check=True, capture_output=True)


def softened(samples):
    """A clip that plays once: a short fade at each end, after a breath of silence at the start."""
    out = [0.0] * int(LEAD * synth.RATE) + list(samples)
    return edges.raised_cosine(out, int((LEAD + FADE_IN) * synth.RATE), int(FADE_OUT * synth.RATE))


def make_effect(entry, target, work):
    samples = effects.RECIPES[entry["recipe"]]()
    looped = entry.get("loop", False)
    if not looped:
        samples = softened(samples)
    raw = os.path.join(work, "raw.wav")
    synth.write_wav(raw, samples)
    # the game plays some effects below full volume; level them so they are heard at EFFECT_LUFS
    heard_gain = 20 * math.log10(entry.get("volume", 1.0))
    wav = target if target.endswith(".wav") else os.path.join(work, "effect.wav")
    if looped:
        # a limiter's memory would differ at the seam, so a loop gets one plain gain
        gain = 10 ** ((loudness.EFFECT_LUFS - heard_gain - loudness.measured(raw)) / 20)
        synth.write_wav(wav, [s * gain for s in samples])
    else:
        lufs = loudness.EFFECT_LUFS - heard_gain
        if entry.get("level") == "loudest moment":
            # a hit with a long tail: its loudest moment, not its whole, at the effects' level
            loudness.level(raw, wav, lufs, synth.RATE)
            lufs -= loudness.loudest_moment(wav) + heard_gain - loudness.EFFECT_LUFS
        loudness.level(raw, wav, lufs, synth.RATE)
    if wav != target:
        encode_mp3(wav, target, 80)


def make_music(entry, target, ctx, work):
    with open(ctx.source(entry["score"])) as handle:
        score = json.load(handle)
    looped = entry.get("loop", True)
    samples = mastering.mastered(score, entry.get("tracks"), looped, work)
    if not looped:
        samples = softened(samples)
    wav = os.path.join(work, "music.wav")
    synth.write_wav(wav, samples)
    encode_mp3(wav, target, 96)


def make(kind, entry, target, ctx):
    with tempfile.TemporaryDirectory(dir=ctx.work) as work:
        if kind == "voices":
            voice.make_voice(entry, target, work, encode_mp3)
        elif kind == "effects":
            make_effect(entry, target, work)
        else:
            make_music(entry, target, ctx, work)
