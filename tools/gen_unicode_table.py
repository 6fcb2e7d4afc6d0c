#!/usr/bin/env python3
"""Generates zimra/src/zimra/UnicodeTable.inc, the packed Unicode 4.0 character table.

Run by hand when the table's layout changes; the generated file is committed, so neither the
build nor the program needs the Unicode data at run time:

    tools/gen_unicode_table.py [--ucd /usr/share/unicode] [--out zimra/src/zimra/UnicodeTable.inc]

The input is a current Unicode Character Database (Debian package unicode-data). The table holds
the repertoire of Unicode 4.0 only: characters assigned after 4.0 are left unassigned, and a case
mapping is kept only when its source and its target both exist in 4.0. Newer mappings such as
U+13A0 -> U+AB70 would not fit the table's 15-bit deltas.
"""

import argparse
import os
import sys

LIMIT = 0x2FA1E            # code points covered: U+0000..U+2FA1D
AGE = (4, 0)               # the Unicode version whose repertoire the table holds
CATEGORY_PAGE = 128
DELTA_PAGE = 512
DELTA_MIN, DELTA_MAX = -16384, 16383

CATEGORY_BYTES = {
    "Cn": 0x00,
    "Lo": 0x10, "Lu": 0x11, "Ll": 0x12, "Lt": 0x13, "Lm": 0x14,
    "Mn": 0x21, "Mc": 0x22, "Me": 0x23,
    "Nl": 0x30, "No": 0x30, "Nd": 0x31,
    "Po": 0x40, "Pc": 0x41, "Pd": 0x42, "Ps": 0x43, "Pe": 0x44, "Pi": 0x45, "Pf": 0x46,
    "So": 0x50, "Sm": 0x51, "Sc": 0x52, "Sk": 0x53,
    "Zs": 0x61, "Zl": 0x62, "Zp": 0x63,
    "Cc": 0x71, "Cf": 0x72, "Cs": 0x73, "Co": 0x74,
}


def read_ages(path):
    """Code points assigned in AGE or earlier, as a set of ints."""
    old = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            cps, age = (part.strip() for part in line.split(";"))
            version = tuple(int(x) for x in age.split("."))
            if version > AGE:
                continue
            first, _, last = cps.partition("..")
            lo = int(first, 16)
            hi = int(last, 16) if last else lo
            old.update(range(lo, hi + 1))
    return old


def read_characters(path):
    """{code point: (category, upper, lower, title)} with ranges expanded; mappings may be None."""
    chars = {}
    range_start = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            cp = int(fields[0], 16)
            name, category = fields[1], fields[2]
            upper = int(fields[12], 16) if fields[12] else None
            lower = int(fields[13], 16) if fields[13] else None
            # An empty title-case field means the title case is the upper case.
            title = int(fields[14], 16) if fields[14] else upper
            entry = (category, upper, lower, title)
            if name.endswith(", First>"):
                range_start = cp
                continue
            if name.endswith(", Last>"):
                for c in range(range_start, cp + 1):
                    chars[c] = entry
                range_start = None
                continue
            chars[cp] = entry
    return chars


def build_columns(chars, old):
    categories = bytearray(LIMIT)
    lower = [0] * LIMIT
    upper = [0] * LIMIT
    title = [0] * LIMIT
    for cp, (category, up, low, tit) in chars.items():
        if cp >= LIMIT or cp not in old:
            continue
        categories[cp] = CATEGORY_BYTES[category]
        for column, target in ((upper, up), (lower, low), (title, tit)):
            if target is None or target not in old:
                continue
            delta = target - cp
            if not DELTA_MIN <= delta <= DELTA_MAX:
                sys.exit(f"delta of U+{cp:04X} -> U+{target:04X} does not fit 15 bits")
            column[cp] = delta
    return categories, lower, upper, title


def paginate(columns, page_size):
    """Splits each column into pages, shares equal pages; returns (pages, one index per column)."""
    pages, seen, indexes = [], {}, []
    for column in columns:
        index = []
        for start in range(0, len(column), page_size):
            page = tuple(column[start:start + page_size])
            page += (0,) * (page_size - len(page))
            if page not in seen:
                seen[page] = len(pages)
                pages.append(page)
            index.append(seen[page])
        indexes.append(index)
    if len(pages) > 256:
        sys.exit("more than 256 pages: the index bytes cannot address them")
    return pages, indexes


def pack(values, width):
    """The run-length code the loader reads: see unpackRunLength."""
    out = bytearray()
    i = 0
    while i < len(values):
        value = values[i]
        run = 1
        while i + run < len(values) and values[i + run] == value and run < 16448:
            run += 1
        raw = (value & 0x7FFF).to_bytes(2, "big") if width == 2 else bytes([value])
        if run == 1 and raw[0] < 0x80:
            out += raw
        elif run <= 64:
            out.append(0xC0 | (run - 1))
            out += raw
        else:
            extra = run - 65
            out.append(0x80 | (extra >> 8))
            out.append(extra & 0xFF)
            out += raw
        i += run
    return bytes(out)


def unpack(data, width, out_len):
    """Reference decoder, so the tool never writes a table the loader would refuse."""
    out, i = [], 0
    while i < len(data):
        b = data[i]
        if b < 0x80:
            run = 1
        elif b >= 0xC0:
            run = (b & 0x3F) + 1
            i += 1
        else:
            run = (((b & 0x3F) << 8) | data[i + 1]) + 65
            i += 2
        value = int.from_bytes(data[i:i + width], "big")
        if width == 2:
            value &= 0x7FFF
            if value & 0x4000:
                value -= 0x8000
        i += width
        out += [value] * run
    assert len(out) == out_len
    return out


def c_array(name, data):
    lines = [f"static const unsigned char {name}[{len(data)}] = {{"]
    for start in range(0, len(data), 20):
        chunk = data[start:start + 20]
        lines.append("    " + ",".join(f"0x{b:02X}" for b in chunk) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--ucd", default="/usr/share/unicode")
    parser.add_argument("--out", default=os.path.join(root, "zimra/src/zimra/UnicodeTable.inc"))
    args = parser.parse_args()

    old = read_ages(os.path.join(args.ucd, "DerivedAge.txt"))
    chars = read_characters(os.path.join(args.ucd, "UnicodeData.txt"))
    categories, lower, upper, title = build_columns(chars, old)

    category_pages, (category_index,) = paginate([categories], CATEGORY_PAGE)
    delta_pages, (lower_index, upper_index, title_index) = paginate([lower, upper, title],
                                                                    DELTA_PAGE)
    flat_categories = [v for page in category_pages for v in page]
    flat_deltas = [v for page in delta_pages for v in page]

    packed = {
        "kCategoryIndex": (pack(category_index, 1), 1, category_index),
        "kCategoryPages": (pack(flat_categories, 1), 1, flat_categories),
        "kLowerIndex": (pack(lower_index, 1), 1, lower_index),
        "kUpperIndex": (pack(upper_index, 1), 1, upper_index),
        "kTitleIndex": (pack(title_index, 1), 1, title_index),
        "kDeltaPool": (pack(flat_deltas, 2), 2, flat_deltas),
    }
    for name, (data, width, values) in packed.items():
        if unpack(data, width, len(values)) != list(values):
            sys.exit(f"{name} does not unpack to its input")

    parts = [
        "// Packed Unicode 4.0 general categories and simple case mappings, U+0000..U+2FA1D.",
        "// Generated by tools/gen_unicode_table.py from the Unicode Character Database; do not edit.",
        "",
        f"static const int kUnicodeTableCount = 0x{LIMIT:X};",
        f"static const int kCategoryPageCount = {len(category_pages)};",
        f"static const int kDeltaPageCount = {len(delta_pages)};",
        "",
    ]
    for name, (data, _, _) in packed.items():
        parts.append(c_array(name, data))
        parts.append("")
    with open(args.out, "w", encoding="ascii") as f:
        f.write("\n".join(parts))
    total = sum(len(d) for d, _, _ in packed.values())
    print(f"{args.out}: {len(category_pages)} category pages, {len(delta_pages)} delta pages, "
          f"{total} packed bytes")


if __name__ == "__main__":
    main()
