"""How loud each kind of clip is, and the meter the build levels them with.

Every clip is measured the same way (the resource tests do it too): integrated loudness per ITU-R
BS.1770 (K-weighting, 400 ms blocks, absolute and relative gates), with a clip shorter than one block
measured as one block of itself and silence. The voices are the loudest thing the child hears; the
effects sit below them and the music below the effects, so a word is never covered.
"""
import re
import subprocess

VOICE_LUFS = -16.0
EFFECT_LUFS = VOICE_LUFS - 6  # as heard, after the game's own channel volume
MUSIC_LUFS = VOICE_LUFS - 8  # the whole game mix, every layer at full volume
PEAK_LIMIT = 0.89  # -1 dBFS, room for the MP3 encoder's overshoot


def measured(path):
    """Integrated loudness of a sound file in LUFS, or None when it is silent."""
    result = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af",
                             "apad=whole_dur=0.4,ebur128", "-f", "null", "-"],
                            capture_output=True, text=True, check=True)
    found = re.findall(r"I:\s+(-?[\d.]+) LUFS", result.stderr)
    if not found or float(found[-1]) <= -70:
        return None
    return float(found[-1])


def loudest_moment(path):
    """The loudest momentary loudness (400 ms window) of a sound file in LUFS: how loud a short hit
    is heard, which its integrated loudness, gated over a long quiet tail, understates."""
    result = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af",
                             "apad=whole_dur=0.4,ebur128=framelog=info", "-f", "null", "-"],
                            capture_output=True, text=True, check=True)
    return max(float(m) for m in re.findall(r"M:\s*(-?[\d.]+)", result.stderr))


def level(source, target, lufs, rate):
    """One gain to `lufs`, then a limiter so no peak passes PEAK_LIMIT. When the limiter took more
    than a little off, the gain is raised once by what it took."""
    loudness = measured(source)
    if loudness is None:
        raise ValueError(f"{source} is silent")
    gain = lufs - loudness
    for _ in range(2):
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", source, "-af",
                        f"volume={gain:.2f}dB,alimiter=limit={PEAK_LIMIT}:attack=2:release=40:level=false:latency=true",
                        "-ar", str(rate), "-ac", "1", target], check=True)
        shortfall = lufs - measured(target)
        if shortfall < 0.3:
            break
        gain += shortfall
