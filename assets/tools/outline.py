"""A darker rim around a card picture's silhouette, so a light picture stands out from the cream card
face. The rim is the picture's own edge colour, darkened: the renderer erodes the silhouette and
shows the part it wore away in a darker shade of whatever colour lies there, so a white cloud gets a
grey edge and a yellow duck an olive one, and the colour group keeps its colour inside."""

# How much of its own lightness the rim keeps. A white edge kept at 0.45 measures about 4.5:1 on the
# card face.
RIM_SHADE = 0.45
# How far in from the silhouette the rim reaches, in the 32-unit grid of the glyphs.
RIM_WIDTH = 0.9
# A picture the counting cards draw (`counted` in the manifest) shows up to ten copies at a third of
# its size; in the base set only a rim three whole pixels deep leaves a dark pixel along each copy.
COUNTED_BASE_RIM_PIXELS = 3


def rim_width(entry, scale, pixels_per_unit):
    """The erode radius in grid units for one image-set scale. The renderer rounds a radius up to
    whole pixels, so a radius in pixels sits half a pixel under its pixel count."""
    if scale == 1 and entry.get("counted"):
        return (COUNTED_BASE_RIM_PIXELS - 0.5) / pixels_per_unit
    return RIM_WIDTH


def rimmed(body, width, shade=RIM_SHADE):
    """The glyph body wrapped in a filter that darkens its outer band of `width` units."""
    return (
        '<filter id="rim" x="-5%" y="-5%" width="110%" height="110%" color-interpolation-filters="sRGB">'
        f'<feMorphology in="SourceAlpha" operator="erode" radius="{width:.4g}" result="core"/>'
        '<feComponentTransfer in="SourceGraphic" result="dark">'
        f'<feFuncR type="linear" slope="{shade}"/><feFuncG type="linear" slope="{shade}"/>'
        f'<feFuncB type="linear" slope="{shade}"/></feComponentTransfer>'
        '<feComposite in="dark" in2="core" operator="out" result="band"/>'
        '<feComposite in="SourceGraphic" in2="core" operator="in" result="inside"/>'
        # a sum, not a layering, so the soft edge keeps its own coverage
        '<feComposite in="inside" in2="band" operator="arithmetic" k2="1" k3="1"/>'
        '</filter>'
        f'<g filter="url(#rim)">{body}</g>'
    )
