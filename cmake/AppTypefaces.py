#!/usr/bin/env python3
"""Makes the application's four typefaces from Debian's Noto fonts.

The application draws all text in four families named "VELK Noto Sans CJK SC R" / "... B"
and "VELK Noto Sans Hindi R" / "... B", each with the single style "Regular", and refuses
to start when one is missing.
- The CJK SC pair is the "Noto Sans CJK SC" face of the regular and the bold Noto Sans CJK
  collections, found by its family name (the collections hold several languages' faces).
- The Hindi pair is Noto Sans merged with Noto Sans Devanagari: the Devanagari face has no
  Latin letters, and most texts the application shows are English.
Each copy is renamed (the licence asks changed copies not to pass for the originals) and
marked as a plain style; the licence text, headed by the sources' copyright notices, is
written beside them as OFL.txt.

Usage: AppTypefaces.py OUTPUT_DIR LICENCE_TEXT CJK_REGULAR.ttc CJK_BOLD.ttc
                       LATIN_REGULAR.ttf LATIN_BOLD.ttf DEVANAGARI_REGULAR.ttf DEVANAGARI_BOLD.ttf
"""

import os
import sys

from fontTools.merge import Merger
from fontTools.ttLib import TTCollection, TTFont

CJK_FAMILY = "Noto Sans CJK SC"

# Name ids replaced: family, style, unique id, full name, PostScript name, typographic
# family and style, compatible full name, WWS family and style. Renderers take the family
# from the typographic or WWS names when present, so those go too.
REPLACED_IDS = {1, 2, 3, 4, 6, 16, 17, 18, 21, 22}


def rename(font, family):
    names = font["name"]
    names.names = [record for record in names.names if record.nameID not in REPLACED_IDS]
    postscript = family.replace(" ", "") + "-Regular"
    for name_id, text in ((1, family), (2, "Regular"), (3, postscript), (4, family), (6, postscript)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)

    # One style per family: no bold or italic flags, so the renderer reports "Regular".
    font["head"].macStyle = 0
    if "OS/2" in font:
        os2 = font["OS/2"]
        os2.fsSelection = (os2.fsSelection & ~0x0021) | 0x0040
    # The CJK faces' CFF table keeps its own font names: renderers take the family from the
    # naming table, and rebuilding that table (16 MB of outlines) would take most of a minute.


def cjk_face(collection_path):
    collection = TTCollection(collection_path, lazy=True)
    for font in collection.fonts:
        names = font["name"]
        family = names.getDebugName(16) or names.getDebugName(1)
        if family == CJK_FAMILY:
            return font
    sys.exit("%s holds no \"%s\" face" % (collection_path, CJK_FAMILY))


def merged_face(latin_path, devanagari_path):
    # The first font's glyphs win where both map a character (digits, punctuation, space).
    return Merger().merge([latin_path, devanagari_path])


def copyright_of(path):
    if path.endswith(".ttc"):
        font = cjk_face(path)
    else:
        font = TTFont(path, lazy=True)
    return font["name"].getDebugName(0) or ""


def save(font, out_dir, file_name):
    target = os.path.join(out_dir, file_name)
    # No time stamp: the same sources give the same files.
    font.save(target + ".tmp", reorderTables=True)
    os.replace(target + ".tmp", target)


def main():
    if len(sys.argv) != 9:
        sys.exit(__doc__)
    out_dir, licence, cjk_regular, cjk_bold, latin_regular, latin_bold, deva_regular, deva_bold = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    # Faces an older version of this script left behind would be bundled as well.
    for old in os.listdir(out_dir):
        if old.endswith((".ttf", ".otf", ".tmp")):
            os.remove(os.path.join(out_dir, old))

    for letter, source in (("R", cjk_regular), ("B", cjk_bold)):
        font = cjk_face(source)
        font.recalcTimestamp = False
        rename(font, "VELK Noto Sans CJK SC " + letter)
        save(font, out_dir, "VELKNotoSansCJKSC%s.otf" % letter)

    for letter, latin, devanagari in (("R", latin_regular, deva_regular), ("B", latin_bold, deva_bold)):
        font = merged_face(latin, devanagari)
        font.recalcTimestamp = False
        rename(font, "VELK Noto Sans Hindi " + letter)
        save(font, out_dir, "VELKNotoSansHindi%s.ttf" % letter)

    notices = []
    for source in (cjk_regular, latin_regular, deva_regular):
        notice = copyright_of(source)
        if notice and notice not in notices:
            notices.append(notice)
    with open(licence, encoding="utf-8") as f:
        text = f.read()
    header = ("The typefaces in this folder are changed copies of Noto Sans CJK SC, Noto Sans and\n"
              "Noto Sans Devanagari, renamed \"VELK Noto Sans CJK SC\" and \"VELK Noto Sans Hindi\".\n\n")
    with open(os.path.join(out_dir, "OFL.txt"), "w", encoding="utf-8") as f:
        f.write(header + "\n".join(notices) + "\n\n" + text)


if __name__ == "__main__":
    main()
