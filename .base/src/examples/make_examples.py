#!/usr/bin/python3
"""Writes the example seal data of this folder (see README.md).

Run from anywhere: /usr/bin/python3 examples/make_examples.py
Output is deterministic; rerunning leaves the committed files unchanged.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "fixtures", "ofd"))

from ofdwriter import (RED, Package, annotations_xml, content_xml, document_xml, ofd_xml,
                       page_annot_xml, png_rgba, res_xml, ring_object, signature_xml,
                       signatures_xml, star_object, star_points)

RIM_TEXT = "中国电子印章测试公司"


def seal_round():
    """A 40 mm round seal: ring, star, text along the rim and a straight line."""
    objects = [ring_object(5, 20, 20, 18.8, 1.2), star_object(6, 20, 20, 6.5, 2.6)]
    # Rim characters stand on a circle of radius 12.6 with their tops
    # outward; each is turned by its own CTM about the seal's centre.
    size, radius, span = 4.6, 12.6, 230.0
    oid = 10
    for i, ch in enumerate(RIM_TEXT):
        angle = math.radians(-span / 2 + span * i / (len(RIM_TEXT) - 1))
        c, s = math.cos(angle), math.sin(angle)
        e, f = 20 + radius * s, 20 - radius * c
        objects.append("""      <ofd:TextObject ID="%d" Boundary="0 0 40 40" Font="3" Size="%g" CTM="%.5f %.5f %.5f %.5f %.4f %.4f">
        <ofd:FillColor Value="%s"/>
        <ofd:TextCode X="%g" Y="0">%s</ofd:TextCode>
      </ofd:TextObject>""" % (oid, size, c, s, -s, c, e, f, RED, -size / 2, ch))
        oid += 1
    objects.append("""      <ofd:TextObject ID="%d" Boundary="11 27 18 6" Font="3" Size="4">
        <ofd:FillColor Value="%s"/>
        <ofd:TextCode X="1.5" Y="4.2" DeltaX="g 2 5.5">专用章</ofd:TextCode>
      </ofd:TextObject>""" % (oid, RED))
    res = res_xml("""  <ofd:Fonts>
    <ofd:Font ID="3" FontName="宋体" FamilyName="宋体"/>
  </ofd:Fonts>""")
    p = Package()
    p.add("OFD.xml", ofd_xml())
    p.add("Doc_0/Document.xml", document_xml(box="0 0 40 40"))
    p.add("Doc_0/PublicRes.xml", res)
    p.add("Doc_0/Pages/Page_0/Content.xml", content_xml("\n".join(objects)))
    return p


def inside_polygon(x, y, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def seal_png(side=400, samples=3):
    """A raster round seal: red ring and star on transparency, 3x3 supersampled."""
    c = side / 2
    r_out, r_in = side * 0.48, side * 0.44
    star = star_points(c, c, side * 0.17, side * 0.068)
    star_r = side * 0.17
    offsets = [(i + 0.5) / samples for i in range(samples)]

    def pixel(x, y):
        hits = 0
        for oy in offsets:
            for ox in offsets:
                px, py = x + ox, y + oy
                d = math.hypot(px - c, py - c)
                if r_in <= d <= r_out or (d <= star_r and inside_polygon(px, py, star)):
                    hits += 1
        return (230, 0, 0, round(255 * hits / (samples * samples)))

    return png_rgba(side, side, pixel)


def stamp_png(width=160, height=80):
    """A blue rectangular stamp frame (an image for a Stamp annotation)."""
    def pixel(x, y):
        border = x < 8 or y < 8 or x >= width - 8 or y >= height - 8
        bar = 30 <= y < 50 and 24 <= x < width - 24
        return (20, 40, 200, 255) if border or bar else (0, 0, 0, 0)
    return png_rgba(width, height, pixel)


def document(seal, stamp):
    """An A4 page with text, one signature seal and one Stamp annotation."""
    p = Package()
    p.add("OFD.xml", ofd_xml(signatures="Doc_0/Signs/Signatures.xml"))
    p.add("Doc_0/Document.xml", document_xml(box="0 0 210 297",
                                             annotations="Annots/Annotations.xml"))
    p.add("Doc_0/PublicRes.xml", res_xml("""  <ofd:Fonts>
    <ofd:Font ID="3" FontName="宋体" FamilyName="宋体"/>
    <ofd:Font ID="4" FontName="Times New Roman" FamilyName="Times New Roman"/>
  </ofd:Fonts>
  <ofd:MultiMedias>
    <ofd:MultiMedia ID="9" Type="Image"><ofd:MediaFile>stamp.png</ofd:MediaFile></ofd:MultiMedia>
  </ofd:MultiMedias>"""))
    p.add("Doc_0/Res/stamp.png", stamp, compress=False)
    lines = [
        """      <ofd:TextObject ID="20" Boundary="25 25 160 14" Font="3" Size="9">
        <ofd:FillColor Value="0 0 0"/>
        <ofd:TextCode X="50.5" Y="10" DeltaX="g 5 10">电子印章测试</ofd:TextCode>
      </ofd:TextObject>""",
        """      <ofd:PathObject ID="21" Boundary="25 42 160 1" LineWidth="0.4" Stroke="true" Fill="false">
        <ofd:AbbreviatedData>M 0 0.5 L 160 0.5</ofd:AbbreviatedData>
      </ofd:PathObject>""",
    ]
    body = ["This page carries one signature seal and one stamp annotation.",
            "The seal's data is a PNG picture; the stamp is an image annotation.",
            "Both are drawn over the page content like ink on paper."]
    for i, line in enumerate(body):
        lines.append("""      <ofd:TextObject ID="%d" Boundary="25 %g 160 8" Font="4" Size="4.2">
        <ofd:FillColor Value="0 0 0"/>
        <ofd:TextCode X="0" Y="5">%s</ofd:TextCode>
      </ofd:TextObject>""" % (30 + i, 55 + i * 8, line))
    # Lines under the stamp and the seal, so that both lie over page content.
    for oid, x, line in ((40, 25, "Checked: varnel fixtures"), (41, 120, "Signed: varnel test signer")):
        lines.append("""      <ofd:TextObject ID="%d" Boundary="%d 236 70 8" Font="4" Size="4.2">
        <ofd:FillColor Value="0 0 0"/>
        <ofd:TextCode X="0" Y="5">%s</ofd:TextCode>
      </ofd:TextObject>""" % (oid + 10, x, line))
    p.add("Doc_0/Pages/Page_0/Content.xml", content_xml("\n".join(lines)))
    p.add("Doc_0/Annots/Annotations.xml", annotations_xml((("1", "Page_0/Annotation.xml"),)))
    p.add("Doc_0/Annots/Page_0/Annotation.xml", page_annot_xml((
        ("40", "Stamp", "30 230 40 20", """      <ofd:ImageObject ID="41" ResourceID="9" Boundary="0 0 40 20" CTM="40 0 0 20 0 0"/>"""),
    )))
    p.add("Doc_0/Signs/Signatures.xml", signatures_xml(
        (("1", "Seal", "/Doc_0/Signs/Sign_0/Signature.xml"),)))
    p.add("Doc_0/Signs/Sign_0/Signature.xml", signature_xml(
        (("1", "1", "140 220 40 40", None),),
        signed_value="/Doc_0/Signs/Sign_0/SignedValue.dat"))
    p.add("Doc_0/Signs/Sign_0/SignedValue.dat", seal, compress=False)
    return p


def main():
    seal = seal_png()
    with open(os.path.join(HERE, "seal.png"), "wb") as f:
        f.write(seal)
    seal_round().save(os.path.join(HERE, "seal-round.ofd"))
    document(seal, stamp_png()).save(os.path.join(HERE, "document.ofd"))


if __name__ == "__main__":
    main()
