#!/usr/bin/python3
"""The emoji subset of the web build, cut from the system's colour emoji font: it must draw, with
SDL_ttf, every emoji the game shows exactly as the whole font does, and --check must catch an
emoji that a font lacks."""

import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(REPO, "scripts", "web", "emoji_subset.py")
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(SCRIPT))

from emoji_face_rule import split_by_face, EMOJI  # noqa: E402
from emoji_subset import SYSTEM_EMOJI_FONT, TEXT_FONTS, TextFonts, read_cmap  # noqa: E402
from emoji_text_sources import Problems, data_texts, source_texts  # noqa: E402

# Sequences that only draw right through the font's ligatures: joined, toned, keycap, flag.
SEQUENCES = ["👩‍🚀", "🐈‍⬛", "👍🏽", "1️⃣", "🇺🇦", "🏴󠁧󠁢󠁳󠁣󠁴󠁿", "♦️"]


def run_script(*args):
    result = subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True, check=False)
    return result.returncode, result.stdout + result.stderr


def write_files(root, files):
    for name, body in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(body)


class SdlTtf:
    """Just enough of SDL_ttf, through ctypes, to draw a text the way the game's emoji path does."""

    class Color(ctypes.Structure):
        _fields_ = [("r", ctypes.c_uint8), ("g", ctypes.c_uint8), ("b", ctypes.c_uint8), ("a", ctypes.c_uint8)]

    class Surface(ctypes.Structure):
        _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.c_void_p), ("w", ctypes.c_int),
                    ("h", ctypes.c_int), ("pitch", ctypes.c_int), ("pixels", ctypes.c_void_p)]

    def __init__(self):
        ttf_name = ctypes.util.find_library("SDL2_ttf-2.0") or "libSDL2_ttf-2.0.so.0"
        self.ttf = ctypes.CDLL(ttf_name)
        self.sdl = ctypes.CDLL(ctypes.util.find_library("SDL2-2.0") or "libSDL2-2.0.so.0")
        self.ttf.TTF_OpenFont.restype = ctypes.c_void_p
        self.ttf.TTF_OpenFont.argtypes = [ctypes.c_char_p, ctypes.c_int]
        self.ttf.TTF_CloseFont.argtypes = [ctypes.c_void_p]
        self.ttf.TTF_RenderUTF8_Blended.restype = ctypes.POINTER(self.Surface)
        self.ttf.TTF_RenderUTF8_Blended.argtypes = [ctypes.c_void_p, ctypes.c_char_p, self.Color]
        self.sdl.SDL_FreeSurface.argtypes = [ctypes.POINTER(self.Surface)]
        if self.ttf.TTF_Init() != 0:
            raise OSError("TTF_Init failed")

    def open(self, path):
        font = self.ttf.TTF_OpenFont(path.encode(), 128)  # FontLibrary::EmojiNativeHeight
        if not font:
            raise AssertionError(f"SDL_ttf cannot open {path}")
        return font

    def draw(self, font, text):
        """(width, height, pixels) of the text drawn in white, as TextPainter::Emoji draws it."""
        surface = self.ttf.TTF_RenderUTF8_Blended(font, text.encode(), self.Color(255, 255, 255, 255))
        if not surface:
            return None
        s = surface.contents
        pixels = ctypes.string_at(s.pixels, s.pitch * s.h)
        self.sdl.SDL_FreeSurface(surface)
        return s.w, s.h, pixels

    def close(self, font):
        self.ttf.TTF_CloseFont(font)


def load_sdl_ttf():
    try:
        return SdlTtf()
    except OSError:
        return None


@unittest.skipUnless(os.path.isfile(SYSTEM_EMOJI_FONT), "the system emoji font (fonts-noto-color-emoji) is missing")
class EmojiSubsetTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.root = cls.folder.name
        cls.full_cmap = read_cmap(SYSTEM_EMOJI_FONT)
        cls.sdl = load_sdl_ttf()

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def make_game(self, name, files, sources=None):
        """A data folder and a source folder holding the given files."""
        data = os.path.join(self.root, name, "data")
        src = os.path.join(self.root, name, "src")
        write_files(data, files)
        write_files(src, sources or {"main.cpp": "int main() {}\n"})
        return data, src

    def cut(self, data, src, out_name):
        out = os.path.join(self.root, out_name)
        code, output = run_script("--font", SYSTEM_EMOJI_FONT, "--out", out, "--data", data, "--src", src)
        self.assertEqual(code, 0, output)
        return out

    def assert_draws_alike(self, subset, texts):
        if self.sdl is None:
            self.skipTest("SDL_ttf could not be loaded")
        full_font, small_font = self.sdl.open(SYSTEM_EMOJI_FONT), self.sdl.open(subset)
        try:
            for text in texts:
                with self.subTest(text=text):
                    whole = self.sdl.draw(full_font, text)
                    self.assertIsNotNone(whole)
                    self.assertEqual(self.sdl.draw(small_font, text), whole, "the subset draws it differently")
        finally:
            self.sdl.close(full_font)
            self.sdl.close(small_font)

    def test_keeps_the_used_emoji_and_their_sequences(self):
        files = {
            "icons.json": '{"hero": {"emoji": "🐈‍⬛"}, "gem": {"emoji": "♦️"}}',
            "Localization/general.tsv": "key\tEnglish\nflag\tGo 🇺🇦!\nkey\tPress 1️⃣ for 2 ★\n",
            "quests.json": '{"Title": "👩‍🚀 and 👍🏽 and 🏴󠁧󠁢󠁳󠁣󠁴󠁿"}',
        }
        data, src = self.make_game("sequences", files, {"app/scene.cpp": 'auto s = "\\xF0\\x9F\\xA6\\x94 ok";\n'})
        subset = self.cut(data, src, "sequences.ttf")
        kept = read_cmap(subset)
        expected = {ord(ch) for text in SEQUENCES + ["🦔"] for ch in text} - {0xFE0F}
        self.assertEqual(kept, expected & self.full_cmap)
        self.assertNotIn(ord("★"), kept, "DejaVu Sans draws the star: the emoji font is not asked for it")
        self.assertNotIn(ord("2"), kept, "only a digit made a keycap is drawn with the emoji font")
        self.assertLess(os.path.getsize(subset), os.path.getsize(SYSTEM_EMOJI_FONT) // 100)
        self.assert_draws_alike(subset, SEQUENCES + ["🦔"])

    def test_shipped_game_is_drawn_alike_and_checked_complete(self):
        data, src = os.path.join(REPO, "data"), os.path.join(REPO, "src")
        subset = self.cut(data, src, "shipped.ttf")
        again = self.cut(data, src, "shipped-again.ttf")
        with open(subset, "rb") as a, open(again, "rb") as b:
            self.assertEqual(a.read(), b.read(), "the same inputs must give the same bytes")

        code, output = run_script("--check", "--font", subset, "--reference", SYSTEM_EMOJI_FONT, "--data", data, "--src", src)
        self.assertEqual(code, 0, output)
        self.assertIn("0 missing", output)

        # Every text splits between the fonts exactly as with the whole font, and every emoji
        # piece and icon draws the same.
        problems = Problems()
        texts = list(data_texts(data, problems)) + list(source_texts(src, problems))
        fonts = TextFonts(TEXT_FONTS)
        kept = read_cmap(subset)
        with_full, with_subset = fonts.has_with(self.full_cmap), fonts.has_with(kept)
        drawn = set()
        for text in texts:
            if text.icon:
                drawn.add(text.value)
                continue
            for line in text.value.split("\n"):
                line = line[:-1] if line.endswith("\r") else line
                points = [ord(ch) for ch in line]
                for bold in (False, True):
                    runs = split_by_face(points, bold, with_full)
                    self.assertEqual(split_by_face(points, bold, with_subset), runs, text.origin)
                    drawn.update(line[first:end] for face, first, end in runs if face == EMOJI)
        self.assertGreater(len(drawn), 100, "the shipped icons were not found")
        self.assert_draws_alike(subset, sorted(drawn))

    def test_check_names_what_a_font_lacks_and_where_it_is(self):
        data, src = self.make_game("before", {"shop.json": '{"Title": "Gems 💎"}'})
        subset = self.cut(data, src, "before.ttf")
        newer, src = self.make_game("after", {
            "shop.json": '{"Title": "Gems 💎", "Offers": ["Hedgehog 🦔"]}',
            "icons.json": '{"star": {"emoji": "★"}}',
            "Localization/general.tsv": "key\tEnglish\ntired\tTired \U0001FAE9\n",
        })
        code, output = run_script("--check", "--font", subset, "--reference", SYSTEM_EMOJI_FONT, "--data", newer, "--src", src)
        self.assertEqual(code, 1, output)
        self.assertIn(os.path.join(newer, "shop.json") + ": Offers[0]: U+1F994 🦔", output)
        self.assertIn(os.path.join(newer, "icons.json") + ": star.emoji: U+2605 ★", output)  # icons skip the fallback
        self.assertIn(os.path.join(newer, "Localization", "general.tsv") + ":2: U+1FAE9", output)
        self.assertNotIn("U+1F48E", output)

        # The whole font lacks the newest emoji too: the check of the data catches it.
        code, output = run_script("--check", "--font", SYSTEM_EMOJI_FONT, "--data", newer, "--src", src)
        self.assertEqual(code, 1, output)
        self.assertIn("U+1FAE9", output)
        self.assertIn("no font has it", output)
        self.assertNotIn("U+1F994", output)

    def test_bad_input_is_named_and_leaves_no_file(self):
        data, src = self.make_game("bad", {"shop.json": '{"Title": "💎"}'})
        out = os.path.join(self.root, "bad.ttf")
        for font, message in ((os.path.join(self.root, "nothing.ttf"), "does not exist"),
                              (TEXT_FONTS[2], "no colour bitmaps"),
                              (os.path.join(data, "shop.json"), "cannot read font")):
            with self.subTest(font=font):
                code, output = run_script("--font", font, "--out", out, "--data", data, "--src", src)
                self.assertEqual(code, 2, output)
                self.assertIn(message, output)
                self.assertFalse(os.path.exists(out))
                self.assertEqual([n for n in os.listdir(self.root) if n.startswith(".emoji-")], [])
        code, output = run_script("--font", SYSTEM_EMOJI_FONT, "--out", out, "--data", os.path.join(self.root, "no-data"))
        self.assertEqual(code, 2, output)
        self.assertIn("no-data does not exist", output)


if __name__ == "__main__":
    unittest.main()
