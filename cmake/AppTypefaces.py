#!/usr/bin/env python3
"""Makes the application's four typefaces from free TrueType fonts.

The application draws all text in four families named "VELK Noto Sans CJK SC R" / "... B"
and "VELK Noto Sans Hindi R" / "... B", each with the single style "Regular", and refuses
to start when one is missing. This copies a regular and a bold source font under those
names: the naming table gets the new family, style and full names; every other table is
kept byte for byte. Usage: AppTypefaces.py OUTPUT_DIR REGULAR.ttf BOLD.ttf
"""

import os
import struct
import sys

FAMILIES = ["VELK Noto Sans CJK SC", "VELK Noto Sans Hindi"]

# Name ids replaced: family, style, unique id, full name, PostScript name, typographic
# family and style, compatible full name, WWS family and style.
REPLACED_IDS = {1, 2, 3, 4, 6, 16, 17, 18, 21, 22}


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def read_tables(font):
    sfnt_version, num_tables = struct.unpack(">IH", font[:6])
    tables = {}
    for i in range(num_tables):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * i: 28 + 16 * i])
        tables[tag] = font[offset: offset + length]
    return sfnt_version, tables


def name_table(original, family):
    fmt, count, string_offset = struct.unpack(">HHH", original[:6])
    kept = []
    for i in range(count):
        platform, encoding, language, name_id, length, offset = struct.unpack(">6H", original[6 + 12 * i: 18 + 12 * i])
        if name_id in REPLACED_IDS:
            continue
        start = string_offset + offset
        kept.append(((platform, encoding, language, name_id), original[start: start + length]))

    postscript = family.replace(" ", "")
    new_names = {1: family, 2: "Regular", 3: postscript + "-Regular", 4: family, 6: postscript + "-Regular"}
    for name_id, text in new_names.items():
        kept.append(((3, 1, 0x409, name_id), text.encode("utf-16-be")))
        kept.append(((1, 0, 0, name_id), text.encode("mac_roman")))
    kept.sort(key=lambda record: record[0])

    records, storage = b"", b""
    for (platform, encoding, language, name_id), data in kept:
        records += struct.pack(">6H", platform, encoding, language, name_id, len(data), len(storage))
        storage += data
    return struct.pack(">HHH", 0, len(kept), 6 + 12 * len(kept)) + records + storage


def plain_style(tables):
    # One style per family: no bold or italic flags, so the renderer reports "Regular".
    head = bytearray(tables[b"head"])
    struct.pack_into(">H", head, 44, 0)
    tables[b"head"] = bytes(head)
    if b"OS/2" in tables:
        os2 = bytearray(tables[b"OS/2"])
        selection = struct.unpack_from(">H", os2, 62)[0]
        struct.pack_into(">H", os2, 62, (selection & ~0x0021 & ~0x0001) | 0x0040)
        tables[b"OS/2"] = bytes(os2)


def write_font(sfnt_version, tables):
    tags = sorted(tables)
    num = len(tags)
    power = 1
    while power * 2 <= num:
        power *= 2
    search_range = power * 16
    entry_selector = power.bit_length() - 1
    header = struct.pack(">IHHHH", sfnt_version, num, search_range, entry_selector, num * 16 - search_range)

    head = bytearray(tables[b"head"])
    struct.pack_into(">I", head, 8, 0)
    tables[b"head"] = bytes(head)

    offset = 12 + 16 * num
    directory, body = b"", b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = bytearray(header + directory + body)

    head_offset = 12 + 16 * num + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in tags[: tags.index(b"head")])
    struct.pack_into(">I", font, head_offset + 8, (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF)
    return bytes(font)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    out_dir, regular, bold = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    for family in FAMILIES:
        for letter, source in (("R", regular), ("B", bold)):
            with open(source, "rb") as f:
                sfnt_version, tables = read_tables(f.read())
            name = family + " " + letter
            tables[b"name"] = name_table(tables[b"name"], name)
            plain_style(tables)
            target = os.path.join(out_dir, name.replace(" ", "") + ".ttf")
            with open(target + ".tmp", "wb") as f:
                f.write(write_font(sfnt_version, tables))
            os.replace(target + ".tmp", target)


if __name__ == "__main__":
    main()
