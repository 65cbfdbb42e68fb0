#!/usr/bin/env python3
"""Writes the vector artwork of the voice-effect editors and the effect chooser (simple
original drawings) as SVG texts to src/ui/console/processors/EffectArtwork.cpp.

Run from the repository root: python3 scripts/make-effect-artwork.py
Titles are block capitals on a 5 x 7 grid, fitted into the title's own size; the other
pictures are a few plain shapes each. The robot figures are drawn in black (#000000), the
colour the robot editor replaces to light one up.
"""

FONT = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'C': ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'F': ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    'G': ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'I': ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    ' ': ["00000"] * 7,
}


def letters(word, x0, y0, width, height):
    """Returns path data of the word fitted and centred into the box."""
    cells_wide = len(word) * 6 - 1
    cell = round(min(width / cells_wide, height / 7), 2)
    x = x0 + (width - cells_wide * cell) / 2
    y = y0 + (height - 7 * cell) / 2
    d = []
    for ch in word:
        for r, row in enumerate(FONT[ch]):
            c = 0
            while c < 5:
                if row[c] == '1':
                    s = c
                    while c < 5 and row[c] == '1':
                        c += 1
                    d.append("M%.2f %.2fh%.2fv%.2fh%.2fz" % (x + s * cell, y + r * cell, (c - s) * cell, cell, -(c - s) * cell))
                else:
                    c += 1
        x += 6 * cell
    return "".join(d)


def svg(w, h, body, defs=""):
    d = "<defs>%s</defs>" % defs if defs else ""
    return '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s%s</svg>' % (w, h, w, h, d, body)


def vgrad(name, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join('<stop offset="%g" stop-color="%s"/>' % (o, c) for o, c in stops)
    return '<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">%s</linearGradient>' % (name, x1, y1, x2, y2, s)


def hexagon(cx, cy, r):
    import math
    pts = ["%.2f,%.2f" % (cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in range(30, 390, 60)]
    return " ".join(pts)


PICTURES = []


def picture(name, doc, text):
    PICTURES.append((name, doc, text))


bars = "".join('<rect x="%d" y="%d" width="6" height="%d"/>' % (x, 25 - hh // 2, hh) for x, hh in
               [(8, 14), (18, 26), (28, 38), (38, 20), (323, 20), (333, 38), (343, 26), (353, 14)])
picture("echoTitle", "ECHO between two groups of four bars, 367 x 50, yellow gradient",
        svg(367, 50, '<g fill="url(#g)">%s<path d="%s"/></g>' % (bars, letters("ECHO", 60, 4, 247, 42)),
            vgrad("g", [(0, "#FFDA1B"), (1, "#FFE874")])))

nut = svg(43, 43, '<polygon points="%s" fill="url(#o)"/><polygon points="%s" fill="url(#i)"/><circle cx="21.5" cy="21.5" r="7" fill="#000000"/>'
          % (hexagon(21.5, 21.5, 21.5), hexagon(21.5, 21.5, 15)),
          vgrad("o", [(0, "#C4C4C4"), (1, "#878787")]) + vgrad("i", [(0, "#878787"), (1, "#C4C4C4")]))
picture("switchBase", "the switches' hexagonal nut with its hole, 43 x 43", nut)

lever = vgrad("l", [(0, "#9A9A9A"), (1, "#FFFFFF")], 0, 0, 1, 0)
picture("echoLeverOn", "a lever widening upward in the lower part, 24 x 34",
        svg(24, 34, '<polygon points="10,34 14,34 20,8 4,8" fill="url(#l)"/><ellipse cx="12" cy="8" rx="8" ry="3" fill="#FFFFFF"/>', lever))
picture("echoLeverOff", "the same lever hanging in the upper part, 24 x 34",
        svg(24, 34, '<polygon points="10,0 14,0 20,26 4,26" fill="url(#l)"/><ellipse cx="12" cy="26" rx="8" ry="3" fill="#FFFFFF"/>', lever))

picture("reverbTitle", "REVERB, 85 x 14, #EDEDED", svg(85, 14, '<path fill="#EDEDED" d="%s"/>' % letters("REVERB", 0, 0, 85, 14)))

picture("megaphonePicture", "a megaphone with sound lines, 212 x 155",
        svg(212, 155, '<polygon points="40,62 120,22 120,122 40,92" fill="url(#m)"/><rect x="20" y="60" width="22" height="34" rx="4" fill="#E0E0E0"/>'
            '<rect x="60" y="95" width="14" height="40" rx="4" fill="#CFCFCF"/>'
            '<g fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"><path d="M140 50 Q155 72 140 94"/>'
            '<path d="M160 36 Q182 72 160 108"/><path d="M180 22 Q209 72 180 122"/></g>',
            vgrad("m", [(0, "#FFFFFF"), (1, "#C8C8C8")])))
picture("megaphoneTitle", "MEGAPHONE, 311 x 34, white", svg(311, 34, '<path fill="#FFFFFF" d="%s"/>' % letters("MEGAPHONE", 0, 0, 311, 34)))

picture("pitchTitle", "PITCH SHIFT, 231 x 42, cyan", svg(231, 42, '<path fill="#00D1FF" d="%s"/>' % letters("PITCH SHIFT", 0, 0, 231, 42)))

picture("robotTitle", "ROBOT over an underline bar, 187 x 36, #B5B5B5",
        svg(187, 36, '<g fill="#B5B5B5"><path d="%s"/><rect x="0" y="32" width="187" height="4" rx="2"/></g>' % letters("ROBOT", 0, 0, 187, 28)))


def robot(w, h):
    head_w, head_h = w * 0.56, h * 0.34
    hx, hy = (w - head_w) / 2, h * 0.1
    body_w, body_h = w * 0.76, h * 0.42
    bx, by = (w - body_w) / 2, hy + head_h + h * 0.06
    eye = head_w * 0.16
    return svg(w, h,
               '<g fill="#000000" fill-rule="evenodd"><rect x="%.1f" y="0" width="%.1f" height="%.1f"/>'
               '<path d="M%.1f %.1fh%.1fv%.1fh%.1fz M%.1f %.1fh%.1fv%.1fh%.1fz M%.1f %.1fh%.1fv%.1fh%.1fz"/>'
               '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="3"/>'
               '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f"/><rect x="%.1f" y="%.1f" width="%.1f" height="%.1f"/></g>'
               % (w / 2 - 1.5, 3, hy,
                  hx, hy, head_w, head_h, -head_w,
                  hx + head_w * 0.2, hy + head_h * 0.3, eye, eye, -eye,
                  hx + head_w * 0.64, hy + head_h * 0.3, eye, eye, -eye,
                  bx, by, body_w, body_h,
                  bx + body_w * 0.15, by + body_h, body_w * 0.2, h - by - body_h,
                  bx + body_w * 0.65, by + body_h, body_w * 0.2, h - by - body_h))


picture("littleRobot", "Little Robot, 70 x 71, black", robot(70, 71))
picture("mediumRobot", "Medium Robot, 109 x 107, black", robot(109, 107))
picture("bigRobot", "Big Robot, 93 x 132, black", robot(93, 132))

picture("robotMarkOn", "the robot switch's I mark, 5 x 33, white", svg(5, 33, '<rect x="0" y="0" width="5" height="33" rx="2" fill="#FFFFFF"/>'))
picture("robotMarkOff", "the robot switch's O mark, 28 x 34, white",
        svg(28, 34, '<ellipse cx="14" cy="17" rx="11.5" ry="14.5" fill="none" stroke="#FFFFFF" stroke-width="5"/>'))
ball = vgrad("b", [(0, "#FFFFFF"), (1, "#8A8A8A")])
picture("robotLeverOn", "a ball in the upper part on a stem tapering down, 24 x 34",
        svg(24, 34, '<polygon points="9,12 15,12 13,34 11,34" fill="url(#b)"/><circle cx="12" cy="9" r="9" fill="url(#b)"/>', ball))
picture("robotLeverOff", "the same turned upside down, 24 x 34",
        svg(24, 34, '<polygon points="11,0 13,0 15,22 9,22" fill="url(#b)"/><circle cx="12" cy="25" r="9" fill="url(#b)"/>', ball))

picture("disguiseDisc", "a near-black disc with a grey rim, 215 x 214",
        svg(215, 214, '<ellipse cx="107.5" cy="107" rx="107.5" ry="107" fill="url(#r)"/><ellipse cx="107.5" cy="107" rx="97" ry="96.5" fill="#171717"/>',
            vgrad("r", [(0, "#8C8C8C"), (1, "#2E2E2E")])))
picture("disguisePicture", "a hat over a pair of glasses, 102 x 69",
        svg(102, 69, '<g fill="url(#h)"><rect x="4" y="28" width="94" height="7" rx="3"/><path d="M24 30 L30 4 Q51 -2 72 4 L78 30 Z"/></g>'
            '<g fill="none" stroke="#E6E6E6" stroke-width="4"><circle cx="31" cy="52" r="13"/><circle cx="71" cy="52" r="13"/><path d="M44 50 Q51 44 58 50"/></g>',
            vgrad("h", [(0, "#FFFFFF"), (1, "#BDBDBD")])))
picture("disguiseTitle", "VOICE DISGUISE, 175 x 22, #DBDBDB",
        svg(175, 22, '<path fill="#DBDBDB" d="%s"/>' % letters("VOICE DISGUISE", 0, 0, 175, 22)))

white = 'fill="none" stroke="#FFFFFF" stroke-width="2.5" stroke-linecap="round"'
picture("reverbIcon", "the chooser's Reverb icon, 33 x 26",
        svg(33, 26, '<g %s><path d="M4 22 Q16.5 2 29 22"/><path d="M9 22 Q16.5 9 24 22"/><path d="M14 22 Q16.5 16 19 22"/></g>' % white))
picture("echoIcon", "the chooser's Echo icon, 31 x 23",
        svg(31, 23, '<g fill="#FFFFFF"><rect x="1" y="2" width="5" height="19"/><rect x="10" y="5" width="4" height="13" opacity="0.8"/>'
            '<rect x="18" y="8" width="3" height="7" opacity="0.6"/><rect x="25" y="10" width="2" height="3" opacity="0.4"/></g>'))
picture("megaphoneIcon", "the chooser's Megaphone icon, 24 x 21",
        svg(24, 21, '<g fill="#FFFFFF"><polygon points="2,8 15,2 15,19 2,13"/><rect x="5" y="13" width="3" height="6"/></g>'
            '<path d="M18 6 Q22 10.5 18 15" %s/>' % white))
picture("robotIcon", "the chooser's Robot icon, 27 x 29", svg(27, 29, robot(27, 29).split('>', 1)[1].rsplit('<', 1)[0].replace("#000000", "#FFFFFF")))
picture("disguiseIcon", "the chooser's Disguise icon, 33 x 22",
        svg(33, 22, '<g %s><circle cx="9" cy="13" r="6"/><circle cx="24" cy="13" r="6"/><path d="M15 12 Q16.5 10 18 12"/><path d="M2 5 H31"/></g>' % white))
picture("pitchIcon", "the chooser's Pitch icon, 31 x 21",
        svg(31, 21, '<g %s><path d="M2 14 Q6 4 10 14 T18 14 T26 14"/><path d="M26 3 V12"/><path d="M22 7 L26 3 L30 7"/></g>' % white))


def main():
    out = ["// Generated by scripts/make-effect-artwork.py: the voice-effect editors' and the effect",
           "// chooser's vector artwork, drawn for this program. Do not edit by hand; change the",
           "// script and run it again.",
           "",
           '#include "ui/console/processors/EffectArtwork.h"',
           "",
           "namespace EffectArtwork",
           "{"]
    for name, doc, text in PICTURES:
        out.append("// %s" % doc)
        out.append("const char* const %s = R\"svg(%s)svg\";" % (name, text))
        out.append("")
    # make() is hand-written beside this file (EffectArtworkDrawables.cpp): it keeps the
    # parsed drawables.
    out += ["} // namespace EffectArtwork"]
    open("src/ui/console/processors/EffectArtwork.cpp", "w").write("\n".join(out) + "\n")
    hdr = ["#pragma once", "",
           "// The voice-effect editors' and the effect chooser's vector artwork as SVG texts (see",
           "// EffectArtwork.cpp), and the drawable made from one (EffectArtworkDrawables.cpp).", "",
           "#include <juce_gui_basics/juce_gui_basics.h>", "", "#include <memory>", "",
           "namespace EffectArtwork", "{"]
    for name, doc, text in PICTURES:
        hdr.append("/** %s. */" % (doc[0].upper() + doc[1:]))
        hdr.append("extern const char* const %s;" % name)
    hdr += ["", "/** Returns a drawable of its own of an SVG text (one of the texts above, or another); each text is parsed once. */",
            "std::unique_ptr<juce::Drawable> make (const char* svgText);", "} // namespace EffectArtwork", ""]
    open("src/ui/console/processors/EffectArtwork.h", "w").write("\n".join(hdr))


main()
