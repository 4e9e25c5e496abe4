#!/usr/bin/python3
"""The emoji subset's copy of the renderer's font rule, and its scan of data files and C++ code."""

import os
import re
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(REPO, "scripts", "web"))

from emoji_face_rule import (BOLD, EMOJI, FALLBACK_BOLD, FALLBACK_REGULAR, REGULAR, emoji_positions,  # noqa: E402
                             is_cluster_continuation, is_emoji_presentation, split_by_face)
from emoji_text_sources import Problems, cpp_string_literals, data_texts, source_texts  # noqa: E402


def cpp_function_ranges(source, name):
    """The (low, high) ranges a `bool name(char32_t c)` of utf8.cpp tests for."""
    body = re.search(r"bool %s\(char32_t c\) \{(.*?)\n\}" % name, source, re.S)
    if not body:
        raise AssertionError(f"{name} not found in utf8.cpp")
    text = body.group(1)
    ranges = [(int(a, 16), int(b, 16)) for a, b in re.findall(r"c >= (0x[0-9A-Fa-f]+) && c <= (0x[0-9A-Fa-f]+)", text)]
    ranges += [(int(a, 16),) * 2 for a in re.findall(r"c == (0x[0-9A-Fa-f]+)", text)]
    return ranges


class RuleMirrorsTheRendererTest(unittest.TestCase):
    def test_predicates_agree_with_utf8_cpp_at_every_range_edge(self):
        with open(os.path.join(REPO, "src", "engine", "render", "utf8.cpp"), encoding="utf-8") as f:
            source = f.read()
        for name, mirror, least in (("IsClusterContinuation", is_cluster_continuation, 5),
                                    ("IsEmojiPresentation", is_emoji_presentation, 12)):
            ranges = cpp_function_ranges(source, name)
            self.assertGreaterEqual(len(ranges), least, f"{name}: the ranges were not all read")
            edges = {p for low, high in ranges for p in (low - 1, low, (low + high) // 2, high, high + 1)}
            for c in sorted(edges):
                expected = any(low <= c <= high for low, high in ranges)
                self.assertEqual(mirror(c), expected, f"{name}(U+{c:04X})")


def fake_has(face, c):
    """Like the renderer's own test coverage: the primary face has Latin and Cyrillic, the fallback
    adds symbols, the emoji face has pictographs, flags and (as the real one does) keycap digits."""
    latin_or_cyrillic = c < 0x250 or 0x400 <= c <= 0x4FF
    if face in (REGULAR, BOLD):
        return latin_or_cyrillic
    if face == EMOJI:
        return (c >= 0x1F300 or 0x1F1E6 <= c <= 0x1F1FF or c in (0x2B50, 0x2764, 0x23F3, 0x20E3)
                or ord("0") <= c <= ord("9"))
    return latin_or_cyrillic or c in (0x2605, 0x2116)


class SplitByFaceTest(unittest.TestCase):
    CASES = [
        # The renderer's own cases.
        ("", False, []),
        ("Hello Мир", False, [(REGULAR, "Hello Мир")]),
        ("Hello", True, [(BOLD, "Hello")]),
        ("★ 5", False, [(FALLBACK_REGULAR, "★ "), (REGULAR, "5")]),
        ("a★b", True, [(BOLD, "a"), (FALLBACK_BOLD, "★"), (BOLD, "b")]),
        ("12 💎 gems", False, [(REGULAR, "12 "), (EMOJI, "💎"), (REGULAR, " gems")]),
        ("💎💎", False, [(EMOJI, "💎💎")]),
        ("❤️!", False, [(EMOJI, "❤️"), (REGULAR, "!")]),
        ("👨‍🌾", False, [(EMOJI, "👨‍🌾")]),
        ("a\u4e00", False, [(REGULAR, "a\u4e00")]),
        # Sequences the subset must keep whole.
        ("#1️⃣", False, [(REGULAR, "#"), (EMOJI, "1️⃣")]),  # a selected digit comes from the emoji font
        ("👍🏽 ok", False, [(EMOJI, "👍🏽"), (REGULAR, " ok")]),
        ("🇺🇦", False, [(EMOJI, "🇺🇦")]),
        ("★️", False, [(FALLBACK_REGULAR, "★️")]),  # the selector follows a text face too
        ("\u200d🐱", False, [(REGULAR, "\u200d"), (EMOJI, "🐱")]),  # a joiner first starts no emoji
        ("⏳ 5", True, [(EMOJI, "⏳"), (BOLD, " 5")]),
    ]

    def test_runs_match_the_renderer(self):
        for text, bold, expected in self.CASES:
            with self.subTest(text=text, bold=bold):
                points = [ord(ch) for ch in text]
                got = [(face, text[first:end]) for face, first, end in split_by_face(points, bold, fake_has)]
                self.assertEqual(got, expected)

    def test_positions_count_either_weight_and_split_lines(self):
        # U+2116 is in the regular face only: bold text takes it from the emoji font.
        def has(face, c):
            if c == 0x2116:
                return face in (REGULAR, EMOJI)
            return fake_has(face, c)

        text = "№ 1\r\n💎a\nb\u20e3"
        self.assertEqual(sorted(emoji_positions(text, has)), [0, text.index("💎")])


class CppLiteralsTest(unittest.TestCase):
    CASES = [
        ('f("a" /* "no" */ "b"); // "no"', [("ab", 1)]),
        (r'x = "\xF0\x9F\x90\xB1";', [("🐱", 1)]),  # bytes of a narrow literal join into UTF-8
        (r'u8"\U0001F431" U"\u2B50"', [("🐱⭐", 1)]),
        ('R"x(keep "\\n" 🐱)x"', [('keep "\\n" 🐱', 1)]),
        ("int n = 1'000; char q = '\"'; s = \"z\";", [("z", 1)]),
        ('a("one");\n\nb("two\\\nlines");', [("one", 1), ("twolines", 3)]),
        (r'"say \"hi\"" "\101\x41"', [('say "hi"AA', 1)]),
        (r'"\xEF\xBF" "ok"', [("\ufffdok", 1)]),
        ('#include "x.h"\nauto s = L"Ёж";', [("x.h", 1), ("Ёж", 2)]),
    ]

    def test_literals_are_decoded_as_the_compiler_stores_them(self):
        for source, expected in self.CASES:
            with self.subTest(source=source):
                self.assertEqual(cpp_string_literals(source), expected)

    def test_source_files_name_their_lines(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "app"))
            with open(os.path.join(root, "app", "scene.cpp"), "w", encoding="utf-8") as f:
                f.write('// "🐈" in a comment is not drawn\nLabel("⭐");\n')
            with open(os.path.join(root, "app", "notes.txt"), "w", encoding="utf-8") as f:
                f.write('"🐈"')
            texts = list(source_texts(root, Problems()))
        self.assertEqual([(t.value, t.origin) for t in texts], [("⭐", os.path.join(root, "app", "scene.cpp") + ":2")])


class DataTextsTest(unittest.TestCase):
    def test_every_text_file_is_read_with_where_each_text_was(self):
        files = {
            "icons.json": '{"coin": {"emoji": "\\ud83e\\ude99"}, "logo": {"image": "2d/logo.png"}}',
            "shop.json": '{"Offers": [{"Title": "Gems 💎"}, {"Title": "x"}]}',
            "Localization/general.tsv": "key\tEnglish\nhello\tHi 🐱\tПривет 🐾\n",
            "Locations/broken.json": '{"Name": "🌷",\n  oops',
            "notes.md": "A ⭐ line\n",
            "picture.png": "\x89PNG\0\0🌵",
        }
        with tempfile.TemporaryDirectory() as root:
            for name, body in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
                with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                    f.write(body)
            with open(os.path.join(root, "latin1.txt"), "wb") as f:
                f.write(b"caf\xe9 \xf0\x9f\x8d\x84\n")
            problems = Problems()
            texts = list(data_texts(root, problems))
            found = {(t.value, os.path.relpath(t.origin, root), t.icon) for t in texts}

        self.assertIn(("🪙", "icons.json: coin.emoji", True), found)
        self.assertIn(("🪙", "icons.json: coin.emoji", False), found)  # also an ordinary string
        self.assertNotIn(True, {icon for value, _, icon in found if value != "🪙"})
        self.assertIn(("Gems 💎", "shop.json: Offers[0].Title", False), found)
        self.assertIn(("Hi 🐱", "Localization/general.tsv:2", False), found)
        self.assertIn(("Привет 🐾", "Localization/general.tsv:2", False), found)
        self.assertIn(('{"Name": "🌷",', "Locations/broken.json:1", False), found)
        self.assertIn(("A ⭐ line", "notes.md:1", False), found)
        self.assertIn(("caf\ufffd 🍄", "latin1.txt:1", False), found)
        self.assertFalse(any("🌵" in value for value, _, _ in found), "a binary file was read as text")
        self.assertEqual(len(problems.lines), 2, problems.lines)
        self.assertTrue(any("broken.json: not valid JSON" in line for line in problems.lines), problems.lines)
        self.assertTrue(any("latin1.txt: not UTF-8" in line for line in problems.lines), problems.lines)


if __name__ == "__main__":
    unittest.main()
