"""Drawn-in-code SVG for the families of images that differ only in their words, colours or icon:
buttons, headings, banners, links and switches. One look throughout: rounded shapes, a darker lip
under every button, a soft top shine, and words in the body font (Andika) with an outline."""
import colorsys
from xml.sax.saxutils import escape

FONT = "font-family=\"Andika\" font-weight=\"bold\""
CAP_CENTRE = 0.34  # baseline below the middle of a line of Andika Bold capitals and digits, in em


def shade(hex_colour, factor):
    """Darkens (factor < 1) or lightens (factor > 1) a colour in lightness, keeping its hue."""
    text = hex_colour.lstrip("#")
    r, g, b = (int(text[i:i + 2], 16) / 255 for i in (0, 2, 4))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    l = min(1.0, l * factor) if factor < 1 else l + (1 - l) * (factor - 1)
    r, g, b = colorsys.hls_to_rgb(h, l, s)
    return "#%02x%02x%02x" % tuple(round(c * 255) for c in (r, g, b))


def document(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}"><defs>{defs}</defs>{body}</svg>')


def words(x, y, text, size, fill, outline=None, outline_width=0, anchor="middle", extra=""):
    """A line of text; the outline is painted under the fill so letters keep their full weight."""
    stroke = ""
    if outline:
        stroke = (f' stroke="{outline}" stroke-width="{outline_width}" stroke-linejoin="round" '
                  f'paint-order="stroke"')
    # librsvg ignores dominant-baseline, so centre on the cap height by hand
    return (f'<text x="{x}" y="{y + size * CAP_CENTRE:.2f}" {FONT} font-size="{size:.2f}" text-anchor="{anchor}" '
            f'fill="{fill}"{stroke} {extra}>{escape(text)}</text>')


def fitted_size(text, width, height, ratio=0.56):
    """Font size that fits the text in a box: Andika Bold averages about 0.56 em per character."""
    return min(height, width / max(1, len(text) * ratio))


# A button's words (its label, its badge's digits) in a deep shade of its own face colour, deep
# enough to read at 4.5:1 on the lightest of the bright faces.
LABEL_SHADE = 0.25


def pill(entry):
    """A chunky button: lip, face, shine, optional icon on the left, label in a deep shade of the
    face on a thin white rim."""
    w, h = entry["size"]
    colour = entry["colour"]
    lip = shade(colour, 0.72)
    r = entry.get("radius", h * 0.42)
    inset = max(1.5, h * 0.04)
    lip_h = h * 0.09
    face_h = h - 2 * inset - lip_h
    defs = (f'<linearGradient id="face" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{shade(colour, 1.25)}"/><stop offset="1" stop-color="{colour}"/>'
            f'</linearGradient>')
    body = [
        f'<rect x="{inset}" y="{inset + lip_h}" width="{w - 2 * inset}" height="{face_h}" rx="{r}" fill="{lip}"/>',
        f'<rect x="{inset}" y="{inset}" width="{w - 2 * inset}" height="{face_h}" rx="{r}" fill="url(#face)" '
        f'stroke="#ffffff" stroke-width="{max(1.5, h * 0.05)}"/>',
        f'<rect x="{inset + r * 0.5}" y="{inset + face_h * 0.1}" width="{w - 2 * inset - r}" height="{face_h * 0.3}" '
        f'rx="{face_h * 0.15}" fill="#ffffff" opacity="0.28"/>',
    ]
    text = entry.get("text", "")
    icon = entry.get("icon")
    left = inset
    if icon:
        size = face_h * 0.78
        cx = inset + face_h * 0.62
        cy = inset + face_h / 2
        body.append(icon_svg(icon, cx, cy, size, colour))
        left = cx + size * 0.45
    cy = inset + face_h / 2
    size = entry.get("font", fitted_size(text, (w - left - inset - r * 0.4) * 0.88, face_h * 0.62))
    cx = (left + w - inset) / 2
    body.append(words(cx, cy + size * 0.04, text, size, shade(colour, LABEL_SHADE), "#ffffff", size * 0.14))
    return document(w, h, "".join(body), defs)


def icon_svg(kind, cx, cy, size, colour):
    """Small white badges that tell the buttons apart before a child can read."""
    s = size / 2
    dark = shade(colour, 0.6)
    ink = shade(colour, LABEL_SHADE)  # digits are read, so they take the label's colour
    disc = f'<circle cx="{cx}" cy="{cy}" r="{s}" fill="#ffffff"/>'
    if kind.startswith("digits:"):
        label = kind.split(":", 1)[1]
        fs = fitted_size(label, size * 0.78, size * 0.66, 0.7)
        return disc + words(cx, cy + fs * 0.05, label, fs, ink)
    if kind == "dots":
        dots = "".join(f'<circle cx="{cx + dx * s}" cy="{cy + dy * s}" r="{s * 0.17}" fill="{colour}"/>'
                       for dx, dy in ((-0.38, -0.3), (0.05, -0.38), (0.4, -0.05), (-0.3, 0.18), (0.1, 0.42)))
        return disc + dots
    if kind == "digitdots":
        return (disc + words(cx - s * 0.3, cy + s * 0.05, "3", s * 1.05, ink)
                + "".join(f'<circle cx="{cx + s * 0.42}" cy="{cy + dy * s}" r="{s * 0.14}" fill="{colour}"/>'
                          for dy in (-0.45, 0, 0.45)))
    if kind == "picture":
        return (disc + f'<path d="M{cx - s * 0.55} {cy + s * 0.4} L{cx - s * 0.15} {cy - s * 0.2} L{cx + s * 0.1} '
                f'{cy + s * 0.15} L{cx + s * 0.3} {cy - s * 0.05} L{cx + s * 0.6} {cy + s * 0.4}z" fill="{colour}"/>'
                f'<circle cx="{cx + s * 0.25}" cy="{cy - s * 0.38}" r="{s * 0.16}" fill="{colour}"/>')
    if kind == "palette":
        blobs = "".join(f'<circle cx="{cx + dx * s}" cy="{cy + dy * s}" r="{s * 0.24}" fill="{c}"/>'
                        for (dx, dy), c in zip(((-0.35, -0.25), (0.2, -0.4), (0.42, 0.12), (-0.1, 0.35)),
                                               ("#ff5a5f", "#ffc928", "#3ccf6e", "#36b8ea")))
        return disc + blobs
    if kind == "cards":
        return (disc + f'<rect x="{cx - s * 0.55}" y="{cy - s * 0.45}" width="{s * 0.62}" height="{s * 0.85}" '
                f'rx="{s * 0.12}" fill="{colour}" transform="rotate(-12 {cx} {cy})"/>'
                f'<rect x="{cx - s * 0.05}" y="{cy - s * 0.4}" width="{s * 0.62}" height="{s * 0.85}" rx="{s * 0.12}" '
                f'fill="{dark}" transform="rotate(10 {cx} {cy})"/>')
    if kind == "play":
        return (disc + f'<path d="M{cx - s * 0.28} {cy - s * 0.45} L{cx + s * 0.5} {cy} L{cx - s * 0.28} {cy + s * 0.45}z" '
                f'fill="{colour}" stroke="{colour}" stroke-width="{s * 0.18}" stroke-linejoin="round"/>')
    if kind == "eye":
        return (disc + f'<path d="M{cx - s * 0.62} {cy} Q{cx} {cy - s * 0.62} {cx + s * 0.62} {cy} Q{cx} {cy + s * 0.62} '
                f'{cx - s * 0.62} {cy}z" fill="{colour}"/><circle cx="{cx}" cy="{cy}" r="{s * 0.2}" fill="#ffffff"/>')
    raise ValueError(f"unknown icon {kind}")


# Andika Bold's ink, in em: capitals reach 0.75 high; mixed text runs from 0.79 above the baseline
# to 0.24 below, so its middle lies 0.275 above the baseline.
CAPS_HEIGHT, MIXED_HEIGHT, MIXED_CENTRE = 0.75, 1.03, 0.275


def heading(entry):
    """Words alone, white with a darker outline, for titles that stand on a coloured panel. A
    `caps` heading is set in capitals as tall as the picture allows, its outline `edge` em wide,
    so that it reads on the panel's wave crest as well as on the sky above it."""
    w, h = entry["size"]
    text = entry["text"].upper() if entry.get("caps") else entry["text"]
    fill = entry.get("fill", "#ffffff")
    outline = entry.get("outline", "#1d6f9c")
    edge = entry.get("edge", 0.16)
    lines = text.split("\n")
    if entry.get("caps"):
        size = min(fitted_size(max(lines, key=len), w * 0.94, h, 0.65), (h / len(lines) - 0.6) / (CAPS_HEIGHT + edge))
        lift = 0
    else:
        size = entry.get("font") or min(fitted_size(max(lines, key=len), w * 0.94, h * 0.84 / len(lines)),
                                        h * 0.74 / len(lines))
        lift = size * 0.1  # descenders (p, y) and the outline stay inside the picture
    step = h / len(lines)
    body = "".join(words(w / 2, step * (i + 0.5) - lift, line, size, fill, outline, size * edge)
                   for i, line in enumerate(lines))
    return document(w, h, body)


def banner(entry):
    """Reward banner: each letter a bright colour on a white outline, and round that a dark edge
    a little heavier below, so the words stand out on the pale sky at arm's length. The letters
    are as large as the picture holds."""
    w, h = entry["size"]
    text = entry["text"]
    palette = ["#ff5a5f", "#ff9f1c", "#f5b800", "#3ccf6e", "#36b8ea", "#9b6bff", "#ff6fb5"]
    white, dark, drop = 0.2, 0.34, 0.04  # stroke widths and the dark edge's drop, in em
    size = min(fitted_size(text, w * 0.97, h, 0.5), (h - 0.6) / (MIXED_HEIGHT + dark + drop))
    spans = []
    n = 0
    for ch in text:
        if ch == " ":
            spans.append(" ")
            continue
        spans.append(f'<tspan fill="{palette[n % len(palette)]}">{escape(ch)}</tspan>')
        n += 1
    y = h / 2 + size * (MIXED_CENTRE - drop / 2)
    common = f'x="{w / 2}" y="{y:.2f}" {FONT} font-size="{size:.2f}" text-anchor="middle"'
    body = (f'<text {common} fill="#16466b" stroke="#16466b" stroke-width="{size * dark:.2f}" stroke-linejoin="round" '
            f'transform="translate(0 {size * drop:.2f})">{escape(text)}</text>'
            f'<text {common} fill="#ffffff" stroke="#ffffff" stroke-width="{size * white:.2f}" stroke-linejoin="round">'
            f'{escape(text)}</text><text {common}>{"".join(spans)}</text>')
    return document(w, h, body)


def link(entry):
    """A parents-area link: a white tag on a soft drop like the settings panel, a round badge at
    the left and the words in the theme colour."""
    w, h = entry["size"]
    colour = entry.get("colour", "#17729d")  # deep enough for the words on the white tag
    text = entry["text"]
    face_h = h - 3
    r = face_h / 2
    body = [f'<rect x="1" y="3" width="{w - 2}" height="{face_h}" rx="{r}" fill="{PANEL_DROP}" opacity="0.3"/>',
            f'<rect x="1" y="1" width="{w - 2}" height="{face_h - 1}" rx="{r - 0.5}" fill="#ffffff" '
            f'stroke="{shade(colour, 1.6)}" stroke-width="1"/>']
    badge_r = face_h / 2 - 2.5
    badge_x = 1 + r
    cy = 1 + (face_h - 1) / 2
    icon = entry.get("icon", "")
    body.append(f'<circle cx="{badge_x}" cy="{cy}" r="{badge_r}" fill="{BADGE_COLOURS.get(icon, colour)}"/>')
    body.append(badge_icon(icon, badge_x, cy, badge_r))
    left = badge_x + badge_r + 2
    right = w - 1 - r * 0.6
    size = min(fitted_size(text, (right - left) * 0.95, face_h * 0.66, 0.5), face_h * 0.66)
    body.append(words((left + right) / 2, cy + size * 0.03, text, size, colour))
    return document(w, h, "".join(body))


BADGE_COLOURS = {"star": "#ffb400", "shield": "#3ccf6e"}


def badge_icon(kind, cx, cy, r):
    """White pictograms for the links' badges: a star (rate) and a shield with a tick (privacy)."""
    if kind == "star":
        return star_path(cx, cy + r * 0.05, r * 0.72, "#ffffff", inner=0.48)
    if kind == "shield":
        s = r * 0.7
        return (f'<path d="M{cx} {cy - s} L{cx + s * 0.85} {cy - s * 0.62} V{cy + s * 0.05} Q{cx + s * 0.8} '
                f'{cy + s * 0.75} {cx} {cy + s} Q{cx - s * 0.8} {cy + s * 0.75} {cx - s * 0.85} {cy + s * 0.05} '
                f'V{cy - s * 0.62}z" fill="#ffffff"/>'
                f'<path d="M{cx - s * 0.4} {cy + s * 0.02} L{cx - s * 0.08} {cy + s * 0.35} L{cx + s * 0.45} '
                f'{cy - s * 0.3}" fill="none" stroke="{BADGE_COLOURS["shield"]}" stroke-width="{s * 0.28}" '
                f'stroke-linecap="round" stroke-linejoin="round"/>')
    return ""


PANEL_DROP = "#7a5200"  # the soft drop of the parents' panel and links, a shadow on the yellow band


def panel(entry):
    """The parents menu's settings card: one white rounded panel under the rows' badges, labels and
    switches, with a soft drop and a faint rule between rows."""
    w, h = entry["size"]
    r = entry.get("radius", 16)
    body = [f'<rect x="1" y="4" width="{w - 2}" height="{h - 5}" rx="{r}" fill="{PANEL_DROP}" opacity="0.3"/>',
            f'<rect x="1" y="1" width="{w - 2}" height="{h - 5}" rx="{r}" fill="#ffffff" stroke="#fff4d6" '
            f'stroke-width="1.5"/>']
    for y in entry.get("rules", []):
        body.append(f'<line x1="{r}" y1="{y}" x2="{w - r}" y2="{y}" stroke="#efe6dc" stroke-width="1.5" '
                    f'stroke-linecap="round"/>')
    return document(w, h, "".join(body))


def star_path(cx, cy, r, fill, stroke="none", stroke_width=1, inner=0.5):
    import math
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * inner
        angle = math.pi * i / 5 - math.pi / 2
        points.append(f"{cx + radius * math.cos(angle):.2f},{cy + radius * math.sin(angle):.2f}")
    return (f'<polygon points="{" ".join(points)}" fill="{fill}" stroke="{stroke}" stroke-width="{stroke_width}" '
            f'stroke-linejoin="round"/>')


def switch(entry):
    """On/off toggle: a track with the word and a white knob at the side it is set to."""
    w, h = entry["size"]
    on = entry["state"] == "on"
    colour = "#23883a" if on else "#6e6760"  # deep enough for the white word on the track
    r = h / 2 - 1
    knob_x = w - r - 1 if on else r + 1
    text_x = (1 + knob_x - r) / 2 if on else (knob_x + r + w - 1) / 2
    word = "ON" if on else "OFF"
    # The word fits the track beside the knob however tall the switch is drawn.
    size = min(h * 0.56, (w - 2 * r - 6) / (len(word) * 0.62))
    body = (f'<rect x="1" y="1.5" width="{w - 2}" height="{h - 2.5}" rx="{r}" fill="{shade(colour, 0.75)}"/>'
            f'<rect x="1" y="1" width="{w - 2}" height="{h - 3}" rx="{r}" fill="{colour}" stroke="#ffffff" '
            f'stroke-width="1.5"/>'
            + words(text_x, h / 2, word, size, "#ffffff")
            + f'<circle cx="{knob_x}" cy="{h / 2}" r="{r - max(2.5, h * 0.08)}" fill="#ffffff" stroke="{shade(colour, 0.8)}" '
              f'stroke-width="1"/>')
    return document(w, h, body)


def badges(entry):
    """The parents menu's row badges: each row a coloured badge with its pictogram, at the left of
    the row's label (a text line of the game's). They stand on the settings panel, so no card here."""
    w, h = entry["size"]
    body = []
    colours = ("#ff6fb5", "#36b8ea", "#ff9f1c", "#3ccf6e")
    icons = entry.get("icons", [])
    for index, y in enumerate(entry["rows"]):
        body.append(f'<circle cx="16" cy="{y}" r="10" fill="{colours[index % len(colours)]}"/>')
        body.append(row_icon(icons[index] if index < len(icons) else "", 16, y))
    return document(w, h, "".join(body))


def row_icon(kind, cx, cy):
    """Tiny white pictograms for the parents' rows (a note, a speaker, a megaphone)."""
    if kind == "music":
        return (f'<path d="M{cx - 1} {cy + 3.5} V{cy - 5} L{cx + 4.5} {cy - 6.5} V{cy + 2}" fill="none" stroke="#ffffff" '
                f'stroke-width="1.8" stroke-linejoin="round"/><circle cx="{cx - 2.8}" cy="{cy + 3.8}" r="2.3" '
                f'fill="#ffffff"/><circle cx="{cx + 2.7}" cy="{cy + 2.3}" r="2.3" fill="#ffffff"/>')
    if kind == "sound":
        return (f'<path d="M{cx - 5} {cy - 2} h3 l4 -3.5 v11 l-4 -3.5 h-3z" fill="#ffffff"/>'
                f'<path d="M{cx + 3.5} {cy - 3} q2.5 3 0 6" fill="none" stroke="#ffffff" stroke-width="1.6" '
                f'stroke-linecap="round"/>')
    if kind == "promotion":
        return (f'<path d="M{cx - 5} {cy - 2} h2.5 l6 -4 v12 l-6 -4 h-2.5z" fill="#ffffff"/>'
                f'<path d="M{cx - 3} {cy + 2} l1.2 4" stroke="#ffffff" stroke-width="1.8" stroke-linecap="round"/>')
    return ""


def glyph(entry):
    """One character, drawn light: the game tints it (digits brown, background shapes blue)."""
    w, h = entry["size"]
    text = entry["text"]
    size = h * entry.get("scale", 1.05)
    dy = entry.get("dy", 0.04)
    outline = entry.get("outline")
    shadow = (f'<text x="{w / 2}" y="{h / 2 + size * (dy + CAP_CENTRE) + h * 0.035:.2f}" {FONT} font-size="{size:.2f}" '
              f'text-anchor="middle" fill="#cfcfcf">{escape(text)}</text>')
    face = words(w / 2, h / 2 + size * dy, text, size, "#ffffff", outline, size * 0.08 if outline else 0)
    return document(w, h, shadow + face)


def cardback(entry):
    """A card back: white rim, a patterned coloured field and a big star in the back's star colour."""
    w, h = entry["size"]
    colour, pattern, star = entry["colour"], entry["pattern"], entry["star"]
    style = entry["style"]
    if style == "dots":
        tile = (f'<pattern id="p" width="12" height="12" patternUnits="userSpaceOnUse">'
                f'<circle cx="3" cy="3" r="2.2" fill="{pattern}"/><circle cx="9" cy="9" r="2.2" fill="{pattern}"/></pattern>')
    elif style == "stripes":
        tile = (f'<pattern id="p" width="10" height="10" patternUnits="userSpaceOnUse" patternTransform="rotate(35)">'
                f'<rect width="5" height="10" fill="{pattern}"/></pattern>')
    else:
        tile = (f'<pattern id="p" width="16" height="10" patternUnits="userSpaceOnUse">'
                f'<path d="M0 6 Q4 2 8 6 T16 6" fill="none" stroke="{pattern}" stroke-width="2.4" '
                f'stroke-linecap="round"/></pattern>')
    defs = tile + (f'<radialGradient id="glow" cx="0.5" cy="0.45" r="0.55"><stop offset="0" stop-color="#ffffff" '
                   f'stop-opacity="0.55"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    body = (f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="9" fill="#ffffff" stroke="{shade(colour, 0.8)}" '
            f'stroke-width="1"/>'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="6" fill="{colour}"/>'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="6" fill="url(#p)"/>'
            f'<circle cx="{w / 2}" cy="{h / 2}" r="{w * 0.36}" fill="url(#glow)"/>'
            + star_path(w / 2, h / 2 + 1.5, w * 0.3, shade(star, 0.7), shade(star, 0.7), 5, 0.5)
            + star_path(w / 2, h / 2, w * 0.3, star, "#ffffff", 3, 0.5)
            + f'<ellipse cx="{w / 2 - 3}" cy="{h / 2 - 5}" rx="4" ry="2.5" fill="#ffffff" opacity="0.5"/>')
    return document(w, h, body, defs)


def cursorframe(entry):
    """The remote's focus ring: a thick glowing yellow rounded frame around a button."""
    w, h = entry["size"]
    m = entry.get("margin", h * 0.08)
    r = entry.get("radius", (h - 2 * m) * 0.42)
    defs = ('<filter id="g" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="3"/></filter>')
    body = (f'<rect x="{m}" y="{m}" width="{w - 2 * m}" height="{h - 2 * m}" rx="{r}" fill="none" stroke="#fff27a" '
            f'stroke-width="{m * 1.1}" filter="url(#g)"/>'
            f'<rect x="{m}" y="{m}" width="{w - 2 * m}" height="{h - 2 * m}" rx="{r}" fill="none" stroke="#ffc400" '
            f'stroke-width="{m * 0.55}"/>'
            f'<rect x="{m}" y="{m}" width="{w - 2 * m}" height="{h - 2 * m}" rx="{r}" fill="none" stroke="#ffffff" '
            f'stroke-width="{m * 0.18}" stroke-dasharray="{m * 0.9} {m * 1.6}" stroke-linecap="round"/>')
    return document(w, h, body, defs)


TEMPLATES = {
    "cardback": cardback,
    "cursorframe": cursorframe,
    "pill": pill,
    "heading": heading,
    "banner": banner,
    "link": link,
    "switch": switch,
    "badges": badges,
    "panel": panel,
    "glyph": glyph,
}


def svg(entry):
    return TEMPLATES[entry["template"]](entry)
