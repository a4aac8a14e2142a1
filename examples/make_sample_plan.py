#!/usr/bin/env python3
"""Writes sample_plan.txt: a small floor plan (1:100, paper millimetres) as Jw_cad would hand it to an external
transformation. Every kind of solid is in the selection, together with walls, texts, a dimension and a few lines
and arcs, so one run shows what is hatched and what is written back. CP932, CR LF, like Jw_cad writes it.

Run from anywhere: python3 examples/make_sample_plan.py
"""
import math
from pathlib import Path

GREY = 128 + 256 * 128 + 65536 * 128  # packed R + 256 G + 65536 B
TERRACOTTA = 190 + 256 * 110 + 65536 * 70

lines = []


def out(*fields):
    lines.append(" ".join(str(f) for f in fields))


def attrs(layer=0, colour=2, ltype=1, width=0, rgb=None):
    out(f"ly{layer:X}")
    out(f"lc{colour}" if rgb is None else f"lc10 {rgb}")
    out(f"lt{ltype}")
    out(f"lw{width}")


def quad(*pts):
    out("sl", *pts)


# Drawing settings: scales of the 16 layer groups, A3 sheet, text kinds 1..10.
out("hq")
out("file=C:\\jww\\サンプル平面図.jww")
out("hk 0")
out("hs", *([100] * 16))
out("hzs 420 297")
out("hcw", 1, 1.5, 2, 2.5, 3, 4, 5, 6, 7, 8)
out("hch", 1, 1.5, 2, 2.5, 3, 4, 5, 6, 7, 8)
out("hcd", *([0] * 10))
out("hcc", 1, 1, 2, 2, 2, 3, 3, 4, 4, 5)
out("bz")
out("lg0 2")
out("lgn基本")
out("ly0 2")
out("lyn躯体")
# The current attributes of the drawing come first; the hatch lines take the current colour and line type.
out("lc2")
out("lt1")
out("lw0")
out("hp1 10 10")

# Outer walls, 120 x 80 mm with 1.5 mm thick walls: four quadrilaterals in an RGB grey.
attrs(layer=0, colour=2, rgb=GREY)
quad(10, 10, 130, 10, 130, 11.5, 10, 11.5)
quad(130, 10, 131.5, 10, 131.5, 90, 130, 90)
quad(10, 88.5, 130, 88.5, 130, 90, 10, 90)
quad(8.5, 10, 10, 10, 10, 90, 8.5, 90)
# Inner wall with a door opening, an L-shaped kitchen counter of two quadrilaterals, and a concave
# arrow-shaped floor sign (a quadrilateral with a notch).
quad(70, 11.5, 71, 11.5, 71, 50, 70, 50)
quad(70, 60, 71, 60, 71, 88.5, 70, 88.5)
attrs(layer=1, colour=5)
quad(75, 80, 95, 80, 95, 86, 75, 86)
quad(75, 70, 81, 70, 81, 80, 75, 80)
quad(50, 20, 65, 27, 50, 34, 55, 27)

# Square columns split into two triangles each, pen colour 1.
attrs(layer=1, colour=1)
for x, y in ((12, 13), (126, 13), (12, 84), (126, 84)):
    out("sl", x, y, x + 3, y, x + 3, y + 3)
    out("sl", x, y, x + 3, y + 3, x, y + 3)
# A triangular stair landing in SXF blue.
attrs(layer=1, colour=104)
out("sl", 100, 15, 125, 15, 125, 40)

# Round columns (whole circles) and an elliptic planter, tilted.
attrs(layer=2, colour=3)
out("sc", 40, 50, 3, 1, 0, 0, 0, 1)
out("sc", 100, 50, 3, 1, 0, 0, 0, 1)
out("sc", 30, 75, 8, 0.5, 0.3, 0, 0, 1)

# Door swings as quarter sectors, a bay window as a segment, a fillet as a corner region.
attrs(layer=3, colour=6)
out("sc", 71, 50, 10, 1, 0, math.pi / 2, math.pi / 2, 0)
out("sc", 20, 11.5, 8, 1, 0, 0, math.pi / 2, 0)
out("sc", 50, 90, 12, 1, 0, 0, math.pi, 5)
out("sc", 120, 80, 8, 1, 0, 0, math.pi / 2, -1)

# A round table with a hole (full ring "so"), a curved bench (ring sector "sg" on an ellipse).
attrs(layer=4, colour=7, rgb=TERRACOTTA)
out("so", 40, 25, 7, 1, 0, 0, 0, 3)
out("sg", 100, 70, 12, 0.8, 0, math.pi * 0.1, math.pi * 0.8, 9)

# A sink as an "se" solid on layer 5: written back unchanged, not hatched.
attrs(layer=5, colour=8)
out("se", 90, 84, 3, 1, 0, 0, 0, 100)
# A solid that degenerated to a segment: written back as it is.
out("sl", 75, 68, 95, 68)

# Grid lines (chain), room outline lines, an arc.
attrs(layer=6, colour=1, ltype=5)
out("pl")
out(5, 50, 135, 50)
out(70, 5, 70, 95)
out("#")
attrs(layer=6, colour=2, ltype=1)
out(20, 30, 60, 30)
out("ci", 40, 25, 10, 0, 1.5, 1, 0)

# Room names and a dimension.
attrs(layer=7, colour=2)
out("cn3")
out("cc0")
out('cn"$ＭＳ ゴシック')
out("ch", 30, 60, 1, 0, '"居間・食堂')
out("ch", 95, 30, 1, 0, '"階段ホール')
out("ch", 80, 72, 1, 0, '"キッチン')
out("msg")
out(10, 5, 70, 5)
out("cs", 35, 6, 1, 0, '"6000')

Path(__file__).with_name("sample_plan.txt").write_bytes(("\r\n".join(lines) + "\r\n").encode("cp932"))
