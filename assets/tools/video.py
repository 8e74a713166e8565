"""The promotion trailer "vid.mp4": a few seconds of a sibling app's shapes bouncing, drawn as SVG frame
by frame and encoded to H.264 by ffmpeg. Every motion is periodic in the clip's length, so the last
frame leads straight back into the first and the clip loops without a jump."""
import concurrent.futures
import math
import os
import subprocess
import tempfile

import art
import textart

WIDTH, HEIGHT = 360, 480  # 3:4, the video view's shape
FPS = 24
SECONDS = 6


def inputs(entry, ctx):
    return [os.path.join(os.path.dirname(os.path.abspath(__file__)), "textart.py")]


def shape(kind, cx, cy, size, colour, squash, blink):
    """One character: a shape with a face, squashed when it lands."""
    sx, sy = 1 + squash, 1 - squash
    body = {
        "circle": f'<circle r="{size}" fill="{colour}" stroke="#ffffff" stroke-width="8"/>',
        "square": f'<rect x="{-size}" y="{-size}" width="{2 * size}" height="{2 * size}" rx="{size * 0.3}" '
                  f'fill="{colour}" stroke="#ffffff" stroke-width="8"/>',
        "triangle": f'<path d="M0 {-size * 1.1} L{size * 1.1} {size * 0.85} H{-size * 1.1}z" fill="{colour}" '
                    f'stroke="#ffffff" stroke-width="8" stroke-linejoin="round"/>',
        "star": textart.star_path(0, 0, size * 1.15, colour, "#ffffff", 8, 0.52),
    }[kind]
    eye_h = 1.5 if blink else size * 0.16
    face = (f'<ellipse cx="{-size * 0.3}" cy="{-size * 0.12}" rx="{size * 0.12}" ry="{eye_h}" fill="#1c1c1c"/>'
            f'<ellipse cx="{size * 0.3}" cy="{-size * 0.12}" rx="{size * 0.12}" ry="{eye_h}" fill="#1c1c1c"/>'
            f'<path d="M{-size * 0.28} {size * 0.2} Q0 {size * 0.5} {size * 0.28} {size * 0.2}" fill="none" '
            f'stroke="#1c1c1c" stroke-width="{size * 0.09}" stroke-linecap="round"/>'
            f'<circle cx="{-size * 0.5}" cy="{size * 0.15}" r="{size * 0.1}" fill="#ff8aa2" opacity="0.7"/>'
            f'<circle cx="{size * 0.5}" cy="{size * 0.15}" r="{size * 0.1}" fill="#ff8aa2" opacity="0.7"/>')
    return (f'<g transform="translate({cx:.2f} {cy:.2f}) scale({sx:.3f} {sy:.3f})">{body}{face}</g>')


def frame_svg(t):
    """The scene at time t (seconds); periodic in SECONDS."""
    phase = t / SECONDS
    parts = [f'<rect width="{WIDTH}" height="{HEIGHT}" fill="url(#sky)"/>']
    # clouds drift one whole width per loop
    for y, size, offset in ((70, 1.0, 0.0), (140, 0.7, 0.45), (40, 0.55, 0.75)):
        x = ((offset + phase) % 1.0) * (WIDTH + 200) - 120
        parts.append(f'<g transform="translate({x:.1f} {y}) scale({size})" fill="#ffffff" opacity="0.9">'
                     f'<path d="M0 40 a28 28 0 0 1 30 -30 a38 38 0 0 1 70 4 a26 26 0 0 1 40 26 '
                     f'a20 20 0 0 1 -10 38 h-120 a20 20 0 0 1 -10 -38z"/></g>')
    parts.append(f'<path d="M0 400 Q 90 370 180 392 T 360 384 V480 H0z" fill="#9be08e"/>'
                 f'<path d="M0 425 Q 120 400 240 420 T 360 414 V480 H0z" fill="#7fd173"/>')
    title_scale = 1 + 0.05 * math.sin(2 * math.pi * phase * 2)
    parts.append(f'<g transform="translate({WIDTH / 2} 64) scale({title_scale:.3f})">'
                 + textart.words(0, 0, "Shapes!", 62, "#9a3000", "#ffffff", 12) + '</g>')
    characters = (("circle", "#ff5a5f", 72), ("square", "#36b8ea", 180), ("triangle", "#3ccf6e", 288),
                  ("star", "#ffc928", 180))
    for index, (kind, colour, x) in enumerate(characters[:3]):
        # each shape hops twice per loop, a third of a hop after the one before
        hop = (phase * 2 + index / 3) % 1.0
        height = math.sin(math.pi * hop)
        squash = 0.16 * max(0.0, 1 - hop / 0.12) if hop < 0.12 else 0.0
        y = 360 - 130 * height
        blink = (phase * 3 + index * 0.37) % 1.0 < 0.04
        parts.append(f'<ellipse cx="{x}" cy="404" rx="{36 - 14 * height:.1f}" ry="7" fill="#4a8a40" opacity="0.35"/>')
        parts.append(shape(kind, x, y, 36, colour, squash, blink))
    # the star circles above them once per loop
    angle = 2 * math.pi * phase
    sx = WIDTH / 2 + 120 * math.cos(angle)
    sy = 190 + 40 * math.sin(angle)
    parts.append(f'<g transform="rotate({math.degrees(angle) * 2:.1f} {sx:.1f} {sy:.1f})">'
                 + shape("star", sx, sy, 26, "#ffc928", 0, False) + '</g>')
    for k in range(6):
        a = 2 * math.pi * (k / 6 + phase)
        twinkle = 0.5 + 0.5 * math.sin(2 * math.pi * (phase * 4 + k / 6))
        parts.append(textart.star_path(WIDTH / 2 + 160 * math.cos(a), 250 + 150 * math.sin(a),
                                       5 + 5 * twinkle, "#ffffff", "none", 1, 0.45))
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffe9a8"/>'
            '<stop offset="1" stop-color="#fff8e1"/></linearGradient>')
    return textart.document(WIDTH, HEIGHT, "".join(parts), defs)


def make(entry, target, ctx):
    frames = int(SECONDS * FPS)
    with tempfile.TemporaryDirectory(dir=ctx.work) as work:
        def render(i):
            art.render(frame_svg(i / FPS), WIDTH, HEIGHT, os.path.join(work, f"f{i:04d}.png"))

        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            list(pool.map(render, range(frames)))
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-framerate", str(FPS),
                        "-i", os.path.join(work, "f%04d.png"), "-c:v", "libx264", "-profile:v", "main",
                        "-preset", "slow", "-crf", "26", "-pix_fmt", "yuv420p", "-g", str(FPS * 2),
                        "-movflags", "+faststart", target], check=True, capture_output=True)
