"""Voices, effects and music: how each audio entry of the manifest becomes its file.

Voices are spoken by Festival's HTS voice, trimmed of silence with sox, brought to about -16 LUFS
(measured by ffmpeg's EBU R128 meter, then one gain and a limiter) and encoded to MP3 by lame.
Effects and music come from our own synthesiser (synth.py, effects.py, assets/music/*.json).
"""
import json
import os
import re
import subprocess
import tempfile

import effects
import synth

TOOLS = os.path.dirname(os.path.abspath(__file__))
VOICE = "voice_cmu_us_slt_arctic_hts"
TARGET_LUFS = -16.0
SPEED = 0.88  # HTS speech rate, 1 = the voice's own
PITCH = 1.5  # semitones up
# Rough cost of each kind in seconds, so the driver starts the slow jobs first.
WEIGHTS = {"music": 20, "effects": 3, "voices": 1}


def inputs(kind, entry, ctx):
    files = [os.path.join(TOOLS, "synth.py")]  # the sample rate of every clip lives there
    if kind == "effects":
        files.append(os.path.join(TOOLS, "effects.py"))
    if kind == "music":
        files.append(ctx.source(entry["score"]))
    return files


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True)


def measured_loudness(path):
    """Integrated loudness in LUFS, or None when the clip is too short for the meter."""
    result = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128=peak=true",
                             "-f", "null", "-"], capture_output=True, text=True)
    found = re.findall(r"I:\s+(-?[\d.]+) LUFS", result.stderr)
    if not found:
        return None
    value = float(found[-1])
    return None if value < -70 else value


def encode_mp3(wav, target, bitrate):
    # CBR with lame's info tag: the decoder trims encoder delay and padding, so loops stay gapless
    run("lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(bitrate), wav, target)


def normalise_loudness(source, target, work):
    """One gain to the target loudness, then a limiter so no peak passes -1 dBFS. The meter needs
    400 ms of sound, so a short word is measured on three copies of itself."""
    probe = os.path.join(work, "probe.wav")
    run("sox", source, probe, "repeat", "2")
    loudness = measured_loudness(probe)
    gain = 0.0 if loudness is None else TARGET_LUFS - loudness
    run("ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", source, "-af",
        f"volume={gain:.2f}dB,alimiter=limit=0.89:attack=2:release=40:level=false",
        "-ar", str(synth.RATE), "-ac", "1", target)


def make_voice(entry, target, work):
    raw = os.path.join(work, "raw.wav")
    trimmed = os.path.join(work, "trimmed.wav")
    level = os.path.join(work, "level.wav")
    # a little slower and brighter than the voice's own: the listeners are two to five years old
    speed = entry.get("speed", SPEED)
    engine = f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {speed}) (list "-fm" {PITCH}))))'
    # words the voice's lexicon lacks come with their own entry (Festival's lexicon syntax)
    lexicon = [arg for word in entry.get("lexicon", []) for arg in ("-eval", f"(lex.add.entry '{word})")]
    subprocess.run(["text2wave", "-eval", f"({VOICE})", "-eval", engine, *lexicon, "-o", raw],
                   input=entry["text"], text=True, check=True, capture_output=True)
    # trim both ends at -45 dB, then a breath of padding so onsets are never clipped
    run("sox", raw, trimmed, "silence", "1", "0.01", "-45d", "reverse", "silence", "1", "0.01", "-45d",
        "reverse", "pad", "0.03", "0.06")
    normalise_loudness(trimmed, level, work)
    encode_mp3(level, target, 64)


def make_effect(entry, target, work):
    samples = effects.RECIPES[entry["recipe"]]()
    wav = os.path.join(work, "effect.wav")
    if target.endswith(".wav"):
        synth.write_wav(target, samples)
        return
    synth.write_wav(wav, samples)
    encode_mp3(wav, target, 80)


def make_music(entry, target, ctx, work):
    with open(ctx.source(entry["score"])) as handle:
        score = json.load(handle)
    tracks = entry.get("tracks")
    samples = synth.render_score(score, tracks, loop=entry.get("loop", True))
    wav = os.path.join(work, "music.wav")
    synth.write_loop(wav, samples, entry.get("level", 0.8))
    encode_mp3(wav, target, 96)


def make(kind, entry, target, ctx):
    with tempfile.TemporaryDirectory(dir=ctx.work) as work:
        if kind == "voices":
            make_voice(entry, target, work)
        elif kind == "effects":
            make_effect(entry, target, work)
        else:
            make_music(entry, target, ctx, work)
