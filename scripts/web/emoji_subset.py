#!/usr/bin/python3
"""Cuts the colour emoji font down to the emoji the game can draw, for the web build's download.

    emoji_subset.py --font SRC --out DST [--data DIR] [--src DIR] [--report]
    emoji_subset.py --check --font FONT [--reference FULL] [--data DIR] [--src DIR] [--report]

The texts are every string of the data files and every C++ string literal; a character counts
when the renderer's font rule sends it to the emoji font (in either weight), and every character
of an icon's emoji counts. Emoji sequences keep their ligature glyphs, so joined, toned, keycap
and flag emoji draw as with the whole font.

--check fails (exit 1) naming each character that the game would draw with the emoji font but
that FONT lacks: what the reference font (the system's whole emoji font unless given) draws,
and what no font at all has. Exit 2 means the input could not be read.
Needs Debian's python3-fonttools; run it with /usr/bin/python3.
"""

import argparse
import gzip
import os
import sys
import tempfile
import unicodedata

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from emoji_face_rule import BOLD, EMOJI, FALLBACK_BOLD, FALLBACK_REGULAR, REGULAR, emoji_positions  # noqa: E402
from emoji_text_sources import Problems, data_texts, source_texts  # noqa: E402

try:
    from fontTools import subset as ft_subset
    from fontTools.ttLib import TTFont, TTLibError
except ImportError:
    sys.exit("emoji_subset: fontTools is missing: install Debian's python3-fonttools and run "
             "this with /usr/bin/python3")

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FONT_DIR = "/usr/share/fonts/truetype/"
# The game's fonts (FontFiles::System()): regular, bold, fallback regular, fallback bold, emoji.
TEXT_FONTS = [FONT_DIR + "comfortaa/Comfortaa-Regular.ttf", FONT_DIR + "comfortaa/Comfortaa-Bold.ttf",
              FONT_DIR + "dejavu/DejaVuSans.ttf", FONT_DIR + "dejavu/DejaVuSans-Bold.ttf"]
SYSTEM_EMOJI_FONT = FONT_DIR + "noto/NotoColorEmoji.ttf"
# Served by the font's variation-sequence table, not by a glyph of their own.
VARIATION_SELECTORS = range(0xFE00, 0xFE10)


class InputError(Exception):
    pass


class Everything:
    """Coverage of an emoji font that had every character: what the game asks the font for."""

    def __contains__(self, c):
        return True


def read_cmap(path):
    try:
        with TTFont(path, lazy=True) as font:
            return frozenset(font.getBestCmap() or ())
    except (OSError, TTLibError, AssertionError, KeyError) as e:
        raise InputError(f"cannot read font {path}: {e}") from e


class TextFonts:
    """Which characters each text face has, with the stand-ins FontLibrary uses for missing files."""

    def __init__(self, paths):
        regular, bold, fallback_regular, fallback_bold = paths
        exists = os.path.isfile
        if not exists(bold):
            bold = regular
        if not exists(fallback_bold):
            fallback_bold = fallback_regular
        if not exists(regular):
            regular, bold = fallback_regular, fallback_bold
        if not exists(fallback_regular):
            fallback_regular, fallback_bold = regular, bold
        read = {}
        for path in {regular, bold, fallback_regular, fallback_bold}:
            read[path] = read_cmap(path) if exists(path) else frozenset()
        self.faces = {REGULAR: read[regular], BOLD: read[bold], FALLBACK_REGULAR: read[fallback_regular],
                      FALLBACK_BOLD: read[fallback_bold]}
        self.present = exists(regular)  # without a text font, texts draw nothing

    def has_with(self, emoji):
        """The glyph coverage the font rule asks, given the emoji font's characters."""
        return lambda face, c: c in (emoji if face == EMOJI else self.faces[face])

    def has_any(self, c):
        return any(c in cmap for cmap in self.faces.values())


def emoji_use(texts, text_fonts, emoji):
    """{code point: where it was first found} for what the game draws with the emoji font."""
    has = text_fonts.has_with(emoji)
    used = {}
    for text in texts:
        if text.icon:
            positions = range(len(text.value))
        elif text_fonts.present:
            positions = sorted(emoji_positions(text.value, has))
        else:
            continue
        for i in positions:
            used.setdefault(ord(text.value[i]), text.origin)
    return used


def missing_from(font_cmap, texts, text_fonts, reference_cmap):
    """{code point: (origin, why)} of what the game would draw with the emoji font but FONT lacks."""
    wanted = {c: (origin, "the whole emoji font has it" if c in reference_cmap else "the whole emoji font lacks it too")
              for c, origin in emoji_use(texts, text_fonts, reference_cmap).items()}
    for c, origin in emoji_use(texts, text_fonts, Everything()).items():
        if c not in wanted and not text_fonts.has_any(c):
            wanted[c] = (origin, "no font has it")
    return {c: found for c, found in wanted.items() if c not in font_cmap and c not in VARIATION_SELECTORS}


def describe(c):
    shown = chr(c) if c > 0x20 and not unicodedata.category(chr(c)).startswith(("C", "Z", "M")) else ""
    name = unicodedata.name(chr(c), "")
    return " ".join(part for part in (f"U+{c:04X}", shown, name) if part)


def gather_texts(args, problems):
    for folder, what in ((args.data, "data"), (args.src, "source")):
        if not os.path.isdir(folder):
            raise InputError(f"the {what} folder {folder} does not exist")
    return list(data_texts(args.data, problems)) + list(source_texts(args.src, problems))


def write_subset(font_path, out_path, code_points):
    """Writes the subset through a temporary file, so a failure never leaves half a font."""
    options = ft_subset.Options()
    options.layout_features = ["*"]  # keeps the ligatures of sequences whose parts are kept
    options.notdef_outline = True  # the glyph drawn for a character outside the font stays as it was
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.recalc_timestamp = False  # the same inputs give the same bytes
    try:
        font = ft_subset.load_font(font_path, options, dontLoadGlyphNames=False)
    except (OSError, TTLibError, AssertionError) as e:
        raise InputError(f"cannot read font {font_path}: {e}") from e
    with font:
        if "CBDT" not in font or "CBLC" not in font:
            raise InputError(f"{font_path} has no colour bitmaps (CBDT/CBLC): not the emoji font the game draws")
        subsetter = ft_subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(code_points))
        subsetter.subset(font)
        glyphs = len(font.getGlyphOrder())
        folder = os.path.dirname(os.path.abspath(out_path))
        try:
            os.makedirs(folder, exist_ok=True)
            handle, temporary = tempfile.mkstemp(prefix=".emoji-", suffix=".ttf", dir=folder)
        except OSError as e:
            raise InputError(f"cannot write {out_path}: {e}") from e
        os.close(handle)
        try:
            ft_subset.save_font(font, temporary, options)
            os.replace(temporary, out_path)
        except BaseException as e:
            os.unlink(temporary)
            if isinstance(e, OSError):
                raise InputError(f"cannot write {out_path}: {e}") from e
            raise
    return glyphs


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--font", required=True, help="the emoji font to cut (or, with --check, to check)")
    parser.add_argument("--out", help="where the subset font is written")
    parser.add_argument("--data", default=os.path.join(REPO, "data"), help="the game's data folder")
    parser.add_argument("--src", default=os.path.join(REPO, "src"), help="the game's C++ sources")
    parser.add_argument("--check", action="store_true", help="check FONT holds every emoji the game draws")
    parser.add_argument("--reference", help="with --check: the whole emoji font (default: the system's)")
    parser.add_argument("--text-fonts", nargs=4, metavar=("REGULAR", "BOLD", "FALLBACK", "FALLBACK_BOLD"),
                        default=TEXT_FONTS, help="the text fonts (default: the game's system fonts)")
    parser.add_argument("--report", action="store_true", help="list each code point and where it was found")
    args = parser.parse_args(argv)
    if not args.check and not args.out:
        parser.error("--out is needed (or --check)")
    return args


def run(args):
    problems = Problems()
    texts = gather_texts(args, problems)
    for line in problems.lines:
        print(f"emoji_subset: warning: {line}", file=sys.stderr)
    if not os.path.isfile(args.font):
        raise InputError(f"the font {args.font} does not exist")
    font_cmap = read_cmap(args.font)
    text_fonts = TextFonts(args.text_fonts)
    if not text_fonts.present:
        print("emoji_subset: warning: no text font exists; only icons count", file=sys.stderr)

    if args.check:
        reference = args.reference or (SYSTEM_EMOJI_FONT if os.path.isfile(SYSTEM_EMOJI_FONT) else args.font)
        reference_cmap = read_cmap(reference) if reference != args.font else font_cmap
        missing = missing_from(font_cmap, texts, text_fonts, reference_cmap)
        for c in sorted(missing):
            origin, why = missing[c]
            print(f"{origin}: {describe(c)} is missing from {args.font} ({why})")
        used = emoji_use(texts, text_fonts, reference_cmap)
        if args.report:
            for c in sorted(used):
                print(f"  {describe(c)}: {used[c]}")
        print(f"emoji_subset: checked {len(texts)} texts against {reference}: "
              f"{len(used)} code points drawn with the emoji font, {len(missing)} missing from {args.font}")
        return 1 if missing else 0

    used = emoji_use(texts, text_fonts, font_cmap)
    kept = sorted(c for c in used if c in font_cmap)
    glyphs = write_subset(args.font, args.out, used)
    if args.report:
        for c in sorted(used):
            mark = "" if c in font_cmap or c in VARIATION_SELECTORS else "  (not in the font)"
            print(f"  {describe(c)}: {used[c]}{mark}")
    before = os.path.getsize(args.font)
    with open(args.out, "rb") as f:
        subset = f.read()
    zipped = len(gzip.compress(subset, compresslevel=9, mtime=0))
    print(f"emoji_subset: {len(kept)} code points of {len(font_cmap)} kept, {glyphs} glyphs "
          f"(from {len(texts)} texts)")
    print(f"emoji_subset: {args.font} {before} bytes -> {args.out} {len(subset)} bytes, {zipped} gzipped")
    return 0


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    try:
        return run(args)
    except InputError as e:
        print(f"emoji_subset: {e}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
