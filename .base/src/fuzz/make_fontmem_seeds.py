#!/usr/bin/python3
"""Writes the generated seeds of varnel_fuzz_fontmem into corpus/fontmem/.

The test fonts (copied from tests/fixtures/fonts/) are rectangles only; these
add the outline kinds an embedded font brings: cubic CFF outlines, quadratic
TrueType curves with a composite glyph, and a two-face collection. Needs
Debian's python3-fonttools. Deterministic: rerunning it leaves the committed
files unchanged.
"""
import io
import os

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._g_l_y_f import GlyphComponent
from fontTools.ttLib.ttCollection import TTCollection

HERE = os.path.dirname(os.path.abspath(__file__))
FIXED_TIME = 3660681600  # 2020-01-01 in the font's own epoch
ORDER = [".notdef", "A", "uni4E2D", "space"]
CMAP = {0x41: "A", 0x4E2D: "uni4E2D", 0x20: "space"}
ADVANCES = {".notdef": 500, "A": 700, "uni4E2D": 1000, "space": 250}


def draw_a(pen):
    pen.moveTo((50, 0))
    pen.curveTo((150, 400), (250, 700), (350, 700))
    pen.curveTo((450, 700), (550, 400), (650, 0))
    pen.closePath()


def draw_box(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


def finish(fb, family, style, scale=1):
    fb.setupHorizontalMetrics({g: (ADVANCES[g] * scale, 0) for g in ORDER})
    fb.setupHorizontalHeader(ascent=880, descent=-120)
    fb.setupNameTable({"familyName": family, "styleName": style})
    fb.setupOS2(sTypoAscender=880, sTypoDescender=-120, usWinAscent=880, usWinDescent=120)
    fb.setupPost()
    fb.updateHead(created=FIXED_TIME, modified=FIXED_TIME)
    return fb.font


def cff_font():
    fb = FontBuilder(1000, isTTF=False)
    fb.setupGlyphOrder(ORDER)
    fb.setupCharacterMap(CMAP)
    strings = {}
    for name in ORDER:
        pen = T2CharStringPen(ADVANCES[name], None)
        if name == "A":
            draw_a(pen)
        elif name in (".notdef", "uni4E2D"):
            draw_box(pen, 100, -100, 900, 800)
            draw_box(pen, 200, 0, 800, 700)  # counter, wound the same way
        strings[name] = pen.getCharString()
    fb.setupCFF("VarnelCurves-Regular", {"FullName": "Varnel Curves"}, strings, {})
    return finish(fb, "Varnel Curves", "Regular")


def tt_font(family):
    fb = FontBuilder(2048, isTTF=True)
    fb.setupGlyphOrder(ORDER)
    fb.setupCharacterMap(CMAP)
    glyphs = {}
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.qCurveTo((100, 1400), (1400, 1400), (1400, 0))
    pen.closePath()
    glyphs["A"] = pen.glyph()
    pen = TTGlyphPen(None)
    draw_box(pen, 0, 0, 400, 400)
    glyphs[".notdef"] = pen.glyph()
    glyphs["space"] = TTGlyphPen(None).glyph()
    glyphs["uni4E2D"] = TTGlyphPen(None).glyph()
    fb.setupGlyf(glyphs)
    # 中 made of .notdef twice and A scaled: components with offsets and a
    # transform.
    parts = []
    for name, dx, dy, scale in ((".notdef", 0, 0, None), (".notdef", 900, 900, None),
                                ("A", 300, 0, 0.5)):
        c = GlyphComponent()
        c.glyphName, c.x, c.y, c.flags = name, dx, dy, 0x4
        if scale is not None:
            c.transform = [[scale, 0], [0, scale]]
        parts.append(c)
    glyph = fb.font["glyf"]["uni4E2D"]
    glyph.numberOfContours = -1
    glyph.components = parts
    glyph.recalcBounds(fb.font["glyf"])
    return finish(fb, family, "Regular", scale=2)


def write(name, data):
    with open(os.path.join(HERE, "corpus", "fontmem", name), "wb") as f:
        f.write(data)


def serialise(font):
    buffer = io.BytesIO()
    font.save(buffer, reorderTables=True)
    return buffer.getvalue()


def main():
    os.makedirs(os.path.join(HERE, "corpus", "fontmem"), exist_ok=True)
    write("curves-cff.otf", serialise(cff_font()))
    write("quadratic-composite.ttf", serialise(tt_font("Varnel Quadratic")))
    # Face 0 is what the target opens; face 1 is there for the offsets table.
    collection = TTCollection()
    collection.fonts = [TTFont(io.BytesIO(serialise(tt_font("Varnel Pair")))),
                        TTFont(io.BytesIO(serialise(cff_font())))]
    buffer = io.BytesIO()
    collection.save(buffer)
    write("pair.ttc", buffer.getvalue())


if __name__ == "__main__":
    main()
