"""Which font the game draws each character of a text with.

A copy of the renderer's rule (src/engine/render/utf8.cpp and font_face.cpp): the emoji subset
must hold exactly what that rule sends to the emoji font, so the two have to agree. The tests
compare these ranges with the ones in utf8.cpp.
"""

REGULAR, BOLD, FALLBACK_REGULAR, FALLBACK_BOLD, EMOJI = "regular", "bold", "fallback-regular", "fallback-bold", "emoji"

VARIATION_SELECTOR_EMOJI = 0xFE0F
BLANKS = frozenset(map(ord, " \t\n\r"))


def is_cluster_continuation(c):
    """Joiners, variation selectors, skin tones, keycaps and tags: part of the character before."""
    return (c == 0x200D or 0xFE00 <= c <= 0xFE0F or 0x1F3FB <= c <= 0x1F3FF or c == 0x20E3
            or 0xE0020 <= c <= 0xE007F)


def is_emoji_presentation(c):
    """Pictographs taken from the emoji font even when a text font has them."""
    return (0x1F000 <= c <= 0x1FAFF or 0x2600 <= c <= 0x27BF or 0x2B00 <= c <= 0x2BFF
            or 0x231A <= c <= 0x231B or 0x23E9 <= c <= 0x23F3 or 0x23F8 <= c <= 0x23FA
            or 0x25FB <= c <= 0x25FE or 0x2934 <= c <= 0x2935 or c in (0x3030, 0x303D, 0x3297, 0x3299))


def split_by_face(points, bold, has):
    """Runs [face, first, end) over a list of code points, as SplitByFace makes them.

    `has(face, c)` says whether a face's font has a glyph for c.
    """
    primary = BOLD if bold else REGULAR
    fallback = FALLBACK_BOLD if bold else FALLBACK_REGULAR

    def face_for(i):
        c = points[i]
        emoji_selector = i + 1 < len(points) and points[i + 1] == VARIATION_SELECTOR_EMOJI
        if (is_emoji_presentation(c) or emoji_selector) and has(EMOJI, c):
            return EMOJI
        if has(primary, c):
            return primary
        if has(fallback, c):
            return fallback
        if has(EMOJI, c):
            return EMOJI
        return primary

    runs = []
    for i, c in enumerate(points):
        if runs and is_cluster_continuation(c):
            face = runs[-1][0]
        elif c in BLANKS:
            # Spaces take the surrounding text face; the emoji font has no useful space.
            face = runs[-1][0] if runs and runs[-1][0] != EMOJI else primary
        else:
            face = face_for(i)
        if runs and runs[-1][0] == face:
            runs[-1][2] = i + 1
        else:
            runs.append([face, i, i + 1])
    return [tuple(r) for r in runs]


def emoji_positions(text, has):
    """Indexes into `text` of the characters drawn with the emoji font, in either weight.

    Lines are split as the text shaper splits them (a '\\r' before a break is dropped). A label's
    weight is chosen by its screen, not by its text, so both weights count.
    """
    found = set()
    offset = 0
    for raw in text.split("\n"):
        line = raw[:-1] if raw.endswith("\r") else raw
        points = [ord(ch) for ch in line]
        for bold in (False, True):
            for face, first, end in split_by_face(points, bold, has):
                if face == EMOJI:
                    found.update(range(offset + first, offset + end))
        offset += len(raw) + 1
    return found
