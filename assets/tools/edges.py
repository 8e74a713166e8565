"""Where a synthesised word begins and ends, and the fades that keep its edges soft.

The voice's weakest sounds (the "f" of "four", the "th" of "thirteen", a "p" burst) are 35-45 dB
below its vowels, so a fixed silence threshold cuts them off and the word starts abruptly mid-sound.
The edges are found relative to the clip's own loudest moment instead, a margin of the voice's own
quiet is kept around them, and the fades happen inside that margin, so the onset stays whole.
"""
import array
import math
import wave

WINDOW = 0.005  # seconds per loudness step
BELOW_PEAK_DB = 50  # quieter than this is the voice's background, not speech
ABOVE_FLOOR_DB = 12  # and so is anything this close to the background's own level (a quiet word)
LEAD = 0.025  # quiet kept before the first sound
TAIL = 0.08  # and after the last, where a word's release dies away
FADE_IN = 0.015
FADE_OUT = 0.06  # long enough to close a final "s" the voice ends on
SILENCE_AFTER = 0.03  # room for the MP3 coder, which smears a final "s" a little past its end


def read_mono(path):
    with wave.open(path, "rb") as handle:
        if handle.getnchannels() != 1 or handle.getsampwidth() != 2:
            raise ValueError(f"{path}: expected 16-bit mono")
        rate = handle.getframerate()
        data = array.array("h")
        data.frombytes(handle.readframes(handle.getnframes()))
    return [s / 32768 for s in data], rate


def write_mono(path, samples, rate):
    data = array.array("h", (max(-32768, min(32767, round(s * 32767))) for s in samples))
    with wave.open(path, "wb") as handle:
        handle.setnchannels(1)
        handle.setsampwidth(2)
        handle.setframerate(rate)
        handle.writeframes(data.tobytes())


def sounding_span(samples, rate):
    """First and one-past-last sample of the windows that are speech: within BELOW_PEAK_DB of the
    loudest window and clear of the background (its tenth-percentile window) by ABOVE_FLOOR_DB."""
    step = max(1, int(WINDOW * rate))
    levels = [math.sqrt(sum(s * s for s in samples[i:i + step]) / step)
              for i in range(0, len(samples) - step + 1, step)]
    if not levels or max(levels) == 0:
        raise ValueError("no sound")
    background = sorted(levels)[len(levels) // 10]
    threshold = max(max(levels) * 10 ** (-BELOW_PEAK_DB / 20), background * 10 ** (ABOVE_FLOOR_DB / 20))
    loud = [i for i, value in enumerate(levels) if value > threshold]
    return loud[0] * step, (loud[-1] + 1) * step


def raised_cosine(samples, fade_in, fade_out):
    """Fades both ends in place over the given sample counts."""
    n = len(samples)
    for i in range(min(fade_in, n)):
        samples[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_in)
    for i in range(min(fade_out, n)):
        samples[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_out)
    return samples


def trim_word(source, target):
    samples, rate = read_mono(source)
    first, last = sounding_span(samples, rate)
    start = max(0, first - int(LEAD * rate))
    end = min(len(samples), last + int(TAIL * rate))
    word = samples[start:end]
    raised_cosine(word, int(FADE_IN * rate), int(FADE_OUT * rate))
    write_mono(target, word + [0.0] * int(SILENCE_AFTER * rate), rate)
    return rate
