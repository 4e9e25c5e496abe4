"""Every text the game can draw: the strings of the data files and the C++ string literals.

Each text comes with where it was found, so a missing emoji can be traced to its line. Icon
emoji (the "emoji" of each entry in the data folder's icons.json) are drawn whole with the emoji
font, without the text fallback, and are marked as such.
"""

import json
import os
import re
from dataclasses import dataclass

ICON_MAP_FILE = "icons.json"  # IconMap::FileName, at the top of the data folder
CPP_EXTENSIONS = (".cpp", ".cc", ".cxx", ".h", ".hpp", ".hh", ".inl", ".ipp")
STRING_PREFIXES = {"u8", "u", "U", "L", "R", "u8R", "uR", "UR", "LR"}
CHAR_PREFIXES = {"u8", "u", "U", "L"}


@dataclass(frozen=True)
class Text:
    value: str
    origin: str  # "data/icons.json: coin.emoji" or "src/app/scene.cpp:171"
    icon: bool = False  # drawn whole with the emoji font


class Problems:
    """Warnings about input that could not be read as intended; the scan goes on past them."""

    def __init__(self):
        self.lines = []

    def warn(self, message):
        self.lines.append(message)


def read_text_file(path, problems):
    """The file as text, or None for a binary file. Bytes that are not UTF-8 become U+FFFD."""
    with open(path, "rb") as f:
        raw = f.read()
    if b"\0" in raw:
        return None
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        problems.warn(f"{path}: not UTF-8 (byte {e.start}); its bad bytes are read as U+FFFD")
        text = raw.decode("utf-8", errors="replace")
    return text[1:] if text.startswith("\ufeff") else text


def walk_files(root, keep):
    """Files under root in a fixed order (sorted, hidden ones skipped)."""
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(files):
            if not name.startswith(".") and keep(name):
                yield os.path.join(folder, name)


# --- data files --------------------------------------------------------------------------------

def _json_strings(node, path):
    if isinstance(node, str):
        yield node, path
    elif isinstance(node, dict):
        for key, value in node.items():
            child = f"{path}.{key}" if path else key
            yield key, child
            yield from _json_strings(value, child)
    elif isinstance(node, list):
        for i, value in enumerate(node):
            yield from _json_strings(value, f"{path}[{i}]")


def _icon_emoji(root):
    """(id, emoji) of the icon map entries whose emoji the renderer draws."""
    if not isinstance(root, dict):
        return
    for icon_id, entry in root.items():
        if isinstance(entry, dict) and isinstance(entry.get("emoji"), str) and entry["emoji"]:
            yield icon_id, entry["emoji"]


def _line_texts(text, path, split_cells):
    for number, line in enumerate(text.split("\n"), 1):
        for cell in line.split("\t") if split_cells else [line]:
            if cell:
                yield Text(cell, f"{path}:{number}")


def data_texts(data_dir, problems):
    """Texts of every text file under the data folder (JSON strings, table cells, lines)."""
    for path in walk_files(data_dir, lambda name: True):
        text = read_text_file(path, problems)
        if text is None:
            continue
        if path.endswith(".json"):
            try:
                root = json.loads(text)
            except ValueError as e:
                problems.warn(f"{path}: not valid JSON ({e}); its lines are scanned as plain text")
                yield from _line_texts(text, path, False)
                continue
            is_icon_map = os.path.normpath(path) == os.path.normpath(os.path.join(data_dir, ICON_MAP_FILE))
            if is_icon_map:
                for icon_id, emoji in _icon_emoji(root):
                    yield Text(emoji, f"{path}: {icon_id}.emoji", icon=True)
            for value, where in _json_strings(root, ""):
                yield Text(value, f"{path}: {where or '(top)'}")
        else:
            yield from _line_texts(text, path, path.endswith(".tsv"))


# --- C++ string literals -----------------------------------------------------------------------

_SIMPLE_ESCAPES = {"n": 10, "t": 9, "r": 13, "a": 7, "b": 8, "f": 12, "v": 11, "\\": 92, "'": 39,
                   '"': 34, "?": 63}
_IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
_PP_NUMBER = re.compile(r"\.?[0-9](?:[eEpP][+-]|[0-9A-Za-z_.]|'(?=[0-9A-Za-z_]))*")  # 1'000 too
_RAW_DELIMITER = re.compile(r'[^()\\\s"]{0,16}\(')


def _utf8(code_point):
    return chr(code_point).encode("utf-8", errors="surrogatepass")


def _decode_escapes(body, narrow):
    """The bytes of a literal's body, its escapes applied. Narrow literals keep \\x and octal
    escapes as bytes, as the compiler stores them; the others hold code points."""
    out = bytearray()
    i = 0
    while i < len(body):
        ch = body[i]
        if ch != "\\" or i + 1 >= len(body):
            out += ch.encode("utf-8", errors="surrogatepass")
            i += 1
            continue
        kind = body[i + 1]
        if kind == "\n":  # a line continuation
            i += 2
        elif kind in _SIMPLE_ESCAPES:
            out.append(_SIMPLE_ESCAPES[kind])
            i += 2
        elif kind in "uU":
            width = 4 if kind == "u" else 8
            digits = body[i + 2:i + 2 + width]
            value = int(digits, 16) if re.fullmatch(r"[0-9A-Fa-f]{%d}" % width, digits) else 0xFFFD
            out += _utf8(value if value <= 0x10FFFF else 0xFFFD)
            i += 2 + width
        elif kind == "x" or kind in "01234567":
            match = re.compile(r"x([0-9A-Fa-f]+)" if kind == "x" else r"([0-7]{1,3})").match(body, i + 1)
            if not match:
                out += kind.encode("utf-8")
                i += 2
                continue
            value = int(match.group(1), 16 if kind == "x" else 8)
            if narrow:
                out.append(value & 0xFF)
            else:
                out += _utf8(value if value <= 0x10FFFF else 0xFFFD)
            i = match.end()
        else:
            out += kind.encode("utf-8", errors="surrogatepass")
            i += 2
    return bytes(out)


def _quoted_end(source, start, quote):
    """Index of the closing quote of a literal whose body starts at `start` (len on none)."""
    i = start
    while i < len(source):
        if source[i] == "\\":
            i += 2
        elif source[i] == quote or source[i] == "\n":
            return i
        else:
            i += 1
    return len(source)


def cpp_string_literals(source):
    """(text, line) for each string literal; literals next to each other are joined first, as
    the compiler joins them."""
    found = []
    pending = None  # [bytes, line] of the literals being joined
    i, line, n = 0, 1, len(source)

    def flush():
        nonlocal pending
        if pending is not None:
            found.append((pending[0].decode("utf-8", errors="replace"), pending[1]))
            pending = None

    while i < n:
        ch = source[i]
        if ch in " \t\r\f\v\n":
            line += 1 if ch == "\n" else 0
            i += 1
            continue
        if source.startswith("//", i):
            end = source.find("\n", i)
            i = n if end < 0 else end
            continue
        if source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += source.count("\n", i, end)
            i = end
            continue
        prefix = ""
        identifier = _IDENTIFIER.match(source, i)
        if identifier:
            word = identifier.group(0)
            after = identifier.end()
            quote = source[after] if after < n else ""
            if (quote == '"' and word in STRING_PREFIXES) or (quote == "'" and word in CHAR_PREFIXES):
                prefix, i, ch = word, after, quote
            else:
                flush()
                i = after
                continue
        if ch == '"':
            narrow = prefix in ("", "u8", "R", "u8R")
            if prefix.endswith("R"):
                delimiter = _RAW_DELIMITER.match(source, i + 1)
                if not delimiter:
                    flush()
                    i += 1
                    continue
                closing = ")" + delimiter.group(0)[:-1] + '"'
                end = source.find(closing, delimiter.end())
                end = n if end < 0 else end
                body = source[delimiter.end():end].encode("utf-8", errors="surrogatepass")
                after = min(n, end + len(closing))
            else:
                end = _quoted_end(source, i + 1, '"')
                body = _decode_escapes(source[i + 1:end], narrow)
                after = min(n, end + 1)
            if pending is None:
                pending = [b"", line]
            pending[0] += body
            line += source.count("\n", i, after)
            i = after
            continue
        flush()
        if ch == "'":
            i = min(n, _quoted_end(source, i + 1, "'") + 1)
            continue
        number = _PP_NUMBER.match(source, i)
        i = number.end() if number else i + 1
    flush()
    return found


def source_texts(src_dir, problems):
    """The string literals of every C++ file under the source folder."""
    for path in walk_files(src_dir, lambda name: name.endswith(CPP_EXTENSIONS)):
        text = read_text_file(path, problems)
        if text is None:
            problems.warn(f"{path}: holds NUL bytes; skipped as binary")
            continue
        for value, line in cpp_string_literals(text):
            yield Text(value, f"{path}:{line}")
