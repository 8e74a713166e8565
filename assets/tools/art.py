"""SVG sources for every image: our own drawings in assets/art, and emoji glyphs recoloured to a
colour group. Everything is rendered from vector with rsvg-convert at each scale."""
import colorsys
import json
import os
import re
import subprocess
import threading

import outline
import textart

SCALES = ((1, ""), (2, "@2x"), (4, "@4x"))  # image-set suffixes the display picks from by pixel density
EMOJI_SET = "@iconify-json/fluent-emoji-flat/icons.json"
_emoji_lock = threading.Lock()
_emoji_cache = {}

# Target colours of the colour groups, as (hue degrees, saturation, lightness) anchors: every chromatic
# fill of a recoloured glyph is moved onto its group's hue, keeping its own relative shading.
GROUP_COLOURS = {
    "blue": (205, 0.80, None),
    "brown": (26, 0.50, (0.22, 0.45)),
    "green": (118, 0.62, None),
    "orange": (30, 0.95, (0.50, 0.64)),
    "pink": (330, 0.90, (0.68, 0.84)),
    "purple": (275, 0.62, (0.40, 0.66)),
    "red": (358, 0.85, (0.42, 0.58)),
    "yellow": (50, 0.95, (0.55, 0.70)),
    "white": (210, 0.08, (0.86, 0.98)),
    "black": (220, 0.06, (0.12, 0.30)),
}


def inputs(entry, ctx):
    files = []
    if "svg" in entry:
        files.append(ctx.source(entry["svg"]))
    if "emoji" in entry:
        files.append(os.path.join(ctx.node_modules, EMOJI_SET))
    if "glyph" in entry:
        files.append(ctx.source(entry["glyph"]))
    if "template" in entry:
        files.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "textart.py"))
    return files


def _emoji_icons(ctx):
    with _emoji_lock:
        if "icons" not in _emoji_cache:
            with open(os.path.join(ctx.node_modules, EMOJI_SET)) as handle:
                _emoji_cache["icons"] = json.load(handle)
        return _emoji_cache["icons"]


def _hex_to_rgb(text):
    text = text.lstrip("#")
    if len(text) == 3:
        text = "".join(c * 2 for c in text)
    return tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4))


def _hue_in(hue, ranges):
    return any(lo <= hue <= hi if lo <= hi else hue >= lo or hue <= hi for lo, hi in ranges)


def recolour(hex_colour, group, greys=False, keep_hues=()):
    """Moves one colour onto a group's hue and lightness band. Near-greys (eyes, outlines, shine)
    keep their own colour unless `greys` asks for them too (a grey hippo painted purple); in the
    white and black groups every light or mid colour goes grey. Dark details (eyes, mouths) stay as
    they are, and so do colours whose hue is in `keep_hues` (a carrot's green top, a cat's pink nose)."""
    hue, sat, band = GROUP_COLOURS[group]
    r, g, b = _hex_to_rgb(hex_colour)
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    neutral = s < 0.12 or l < 0.1 or l > 0.95
    if neutral and not greys and group not in ("white", "black"):
        return hex_colour
    if l < 0.25 or (not neutral and _hue_in(h * 360, keep_hues)):
        return hex_colour
    new_l = l
    if band:
        low, high = band
        new_l = low + (high - low) * l
    new_s = sat
    r, g, b = colorsys.hls_to_rgb(hue / 360, new_l, new_s)
    return "#%02x%02x%02x" % tuple(round(c * 255) for c in (r, g, b))


def _glyph_source(entry, ctx):
    """Body and viewBox size of a card picture: an emoji of the set, or one of our own drawn on the
    same 32 x 32 grid in the same flat style (for things the set lacks)."""
    if "glyph" in entry:
        with open(ctx.source(entry["glyph"])) as handle:
            text = handle.read()
        body = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S).group(1)
        return body, 32, 32
    icons = _emoji_icons(ctx)
    name = entry["emoji"]
    name = icons.get("aliases", {}).get(name, {}).get("parent", name)
    icon = icons["icons"][name]
    return icon["body"], icon.get("width", icons.get("width", 32)), icon.get("height", icons.get("height", 32))


def emoji_svg(entry, ctx, scale=1):
    body, side_w, side_h = _glyph_source(entry, ctx)
    group = entry.get("colour")
    if group:
        keep = set(entry.get("keep", []))
        body = re.sub(r"#[0-9a-fA-F]{6}\b|#[0-9a-fA-F]{3}\b",
                      lambda m: m.group(0) if m.group(0).lower() in keep
                      else recolour(m.group(0), group, entry.get("greys", False), entry.get("keep_hues", ())), body)
    transform = ""
    if entry.get("mirror"):
        transform = f' transform="translate({side_w} 0) scale(-1 1)"'
    w, h = entry["size"]
    pad = entry.get("pad", -1)  # the set pads its glyphs; a card wants them a little fuller
    view_w, view_h = side_w + 2 * pad, side_h + 2 * pad
    rim = outline.rim_width(entry, scale, min(w * scale / view_w, h * scale / view_h))  # "meet" fits the smaller
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="{-pad} {-pad} {view_w} {view_h}" preserveAspectRatio="xMidYMid meet">'
            f'{outline.rimmed(f"<g{transform}>{body}</g>", rim)}</svg>')


def svg_for(entry, ctx, scale=1):
    """The image's SVG as rendered for one image-set scale."""
    if "emoji" in entry or "glyph" in entry:
        return emoji_svg(entry, ctx, scale)
    if "svg" in entry:
        with open(ctx.source(entry["svg"])) as handle:
            return handle.read()
    return textart.svg(entry)


def render(svg, width, height, path):
    subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", path],
                   input=svg.encode(), check=True, capture_output=True)
