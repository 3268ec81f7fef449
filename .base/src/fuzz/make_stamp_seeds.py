#!/usr/bin/python3
"""Writes the seed inputs of varnel_fuzz_stamp into corpus/stamp/.

Each seed is the harness's input layout, little-endian: widthPercent,
fontSize (u32); outside, italic, bold, layout, verticalAlign,
horizontalAlign (i32); color (u32); angle (f32); offsetX, offsetY (i32);
boundary left, top, right, bottom (f32); device width and height (one byte
each, 1 + byte % 128); then the text as UTF-16LE units. Deterministic:
rerunning it leaves the committed files unchanged.
"""
import os
import struct

INF = float("inf")
NAN = float("nan")
CJK10 = "中国测试印章公司专用"
CJK16 = "中国测试印章公司专用合同财务电子"

# name: (widthPercent, fontSize, outside, italic, bold, layout, valign,
#        halign, color, angle, offsetX, offsetY, boundary, w, h, text)
SEEDS = {
    "straight-centre": (80, 12, 0, 0, 0, 0, 2, 2, 0xFFCC0000, 0.0, 0, 0,
                        (20, 30, 60, 70), 63, 63, CJK10),
    "straight-rotated-outside": (60, 8, 1, 0, 0, 0, 0, 1, 0xFF000000, 30.0, 0, 0,
                                 (10, 10, 50, 40), 47, 31, "ABC 1ai_mW"),
    "straight-bottom-offset": (100, 5, 0, 0, 1, 0, 1, 0, 0x80FF0000, -45.5, -5, 7,
                               (0, 0, 40, 40), 31, 63, "中\ud840乙\u3000b"),
    "round-1": (80, 20, 0, 0, 0, 1, 0, 2, 0xFFCC0000, 0.0, 0, 0,
                (20, 30, 60, 70), 99, 99, CJK16),
    "round-2-bold-italic": (80, 14, 1, 1, 1, 2, 1, 2, 0xFF0000CC, 0.0, 3, -3,
                            (0, 0, 40, 30), 79, 59, CJK10),
    "round-flat-ellipse": (50, 10, 0, 0, 0, 1, 2, 0, 0xFF000000, 0.0, 0, 0,
                           (0, 0, 80, 0.5), 127, 7, "公司专用"),
    "not-finite": (80, 12, 0, 0, 0, 0, 2, 2, 0xFFCC0000, NAN, 0, 0,
                   (0, 0, INF, 40), 31, 31, "中国"),
    "reversed-boundary": (200, 1, 0, 0, 0, 0, 0, 0, 0xFFCC0000, INF, 0, 0,
                          (60, 70, 20, 30), 15, 15, "A"),
}


def encode(seed):
    (width_percent, font_size, outside, italic, bold, layout, valign, halign,
     color, angle, offset_x, offset_y, boundary, w, h, text) = seed
    out = struct.pack("<II6iIf2i4f2B", width_percent, font_size, outside,
                      italic, bold, layout, valign, halign, color, angle,
                      offset_x, offset_y, *boundary, w, h)
    return out + text.encode("utf-16-le", "surrogatepass")


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "stamp")
    os.makedirs(folder, exist_ok=True)
    for name, seed in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(encode(seed))


if __name__ == "__main__":
    main()
