"""A darker rim around a card picture's silhouette, so a light picture stands out from the cream card
face. The rim is the picture's own edge colour, darkened: the renderer erodes the silhouette and
shows the part it wore away in a darker shade of whatever colour lies there, so a white cloud gets a
grey edge and a yellow duck an olive one, and the colour group keeps its colour inside."""

# How far in from the silhouette the rim reaches, in the 32-unit grid of the glyphs, and how much of
# its own lightness the rim keeps. A white edge kept at 0.45 measures about 4.5:1 on the card face.
RIM_WIDTH = 0.9
RIM_SHADE = 0.45


def rimmed(body, width=RIM_WIDTH, shade=RIM_SHADE):
    """The glyph body wrapped in a filter that darkens its outer band of `width` units."""
    return (
        '<filter id="rim" x="-5%" y="-5%" width="110%" height="110%" color-interpolation-filters="sRGB">'
        f'<feMorphology in="SourceAlpha" operator="erode" radius="{width}" result="core"/>'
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
