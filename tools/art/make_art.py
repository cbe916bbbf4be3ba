#!/usr/bin/env python3
"""Writes every tile and UI SVG of the game.

Run from anywhere: python3 tools/art/make_art.py
The output goes to assets/tiles and assets/ui next to this repository's root.
Every tile is drawn for rotation 0 in a 128x128 cell (y grows down); the game
turns tiles counter-clockwise in quarter turns, so pieces that meet at a cell
edge must use the band geometry below and nothing else.
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches

from svg_kit import (  # noqa: E402
    capsule, circle, el, fmt, group, multiply, paint, path, polygon, rect, sparkle, star, svg_document,
)

# --- Geometry shared by every piece that joins another -----------------------

CELL = 128
MID = CELL // 2
OUTLINE_W = 6
BAND_LEFT = 36  # the arm band, outline included, spans x 36..92 at rotation 0
BAND_RIGHT = 92
BAND_W = BAND_RIGHT - BAND_LEFT
# Inside the outline; shapes drawn with the doubled-stroke outline use this.
BAND_FILL_LEFT = BAND_LEFT + OUTLINE_W
BAND_FILL_RIGHT = BAND_RIGHT - OUTLINE_W
# Soft shading strips along both sides of the band; symmetric, so a straight
# piece and a bend meet whichever way either is turned.
BAND_SHADE_W = 8
# Past the cell edge, so a doubled outline never runs across a band's end.
BEYOND = 12

# --- Palette -----------------------------------------------------------------

# Hand-layer tiles are drawn in these and multiplied by the hand's colour.
WHITE = "#FFFFFF"
SHADE = "#E6E6E6"
SHADE_DEEP = "#D0D0D0"
INK = "#7A7A7A"

CORAL = "#FF7B5C"  # left hand
SKY = "#2D74BC"  # right hand: darker than the coral, so the two part in greyscale too
GOLD = "#FFD166"
GOLD_DEEP = "#E9A93A"

SLATE = "#4A4E69"
SLATE_BEVEL = "#6C7093"
SLATE_MORTAR = "#3E4159"

AMBER = "#F2B84B"
AMBER_DEEP = "#C98A2B"
AMBER_LIGHT = "#F7CD72"

STONE = "#B8B0A2"
STONE_DEEP = "#8F877A"
STONE_LIGHT = "#D4CDC1"

VIOLET = "#9B5DE5"
VIOLET_DEEP = "#6F3DB0"
VIOLET_PRESSED = "#7C47C4"
VIOLET_LIGHT = "#C39BF2"

TEAL = "#2EC4B6"
TEAL_DEEP = "#1B8C82"
TEAL_PRESSED = "#22A396"
TEAL_LIGHT = "#8CE3DA"

PLATE = "#D9CFBF"
PLATE_DEEP = "#A89D8B"

PLUM = "#6D597A"
PLUM_DEEP = "#54445F"
PLUM_LIGHT = "#8A7698"
LOCK = "#F1E3C8"

FLOOR = "#F3EBDD"
FLOOR_EDGE = "#EADFCB"

BOARD_BACKGROUND = "#2B2D42"  # not drawn here; documented for matching


# --- The arm: straight piece, bend, bases ------------------------------------


def outline_behind(shapes, ink):
    """Shapes stroked at double width, to be covered by their fills: one
    outline round the whole union, OUTLINE_W outside every fill, no inner seams."""
    return group(shapes, fill=ink, stroke=ink, stroke_width=2 * OUTLINE_W, stroke_linejoin="round")


def band_strips_vertical(y0, y1, shade):
    """Shading along both inner sides of a vertical band between y0 and y1."""
    return [
        paint(rect(BAND_FILL_LEFT, y0, BAND_SHADE_W, y1 - y0), fill=shade),
        paint(rect(BAND_FILL_RIGHT - BAND_SHADE_W, y0, BAND_SHADE_W, y1 - y0), fill=shade),
    ]


def band_strips_horizontal(x0, x1, shade):
    return [
        paint(rect(x0, BAND_FILL_LEFT, x1 - x0, BAND_SHADE_W), fill=shade),
        paint(rect(x0, BAND_FILL_RIGHT - BAND_SHADE_W, x1 - x0, BAND_SHADE_W), fill=shade),
    ]


def arm_line():
    # Layered like the outline_behind pieces (ink, then fill, then shading) so
    # edge pixels match exactly where a line meets a hand or a base.
    body = [paint(rect(BAND_LEFT, 0, BAND_W, CELL), fill=INK)]
    body.append(paint(rect(BAND_FILL_LEFT, 0, BAND_FILL_RIGHT - BAND_FILL_LEFT, CELL), fill=WHITE))
    body += band_strips_vertical(0, CELL, SHADE)
    return body


def corner_arc(r):
    """Quarter circle round the bottom-right corner, bottom edge to right edge."""
    return f"M{fmt(CELL - r)},{CELL} A{fmt(r)},{fmt(r)} 0 0 1 {CELL},{fmt(CELL - r)}"


def corner_ring(outer, inner):
    return (
        f"{corner_arc(outer)} L{CELL},{fmt(CELL - inner)} "
        f"A{fmt(inner)},{fmt(inner)} 0 0 0 {fmt(CELL - inner)},{CELL} Z"
    )


def arm_bend():
    # Radius from the corner equals distance from the bottom edge's far end,
    # so the band's x 36..92 becomes radii 92..36.
    outer, inner = CELL - BAND_LEFT, CELL - BAND_RIGHT
    body = [
        paint(path(corner_ring(outer, inner)), fill=INK),
        paint(path(corner_ring(outer - OUTLINE_W, inner + OUTLINE_W)), fill=WHITE),
    ]
    shade_mid = BAND_SHADE_W / 2
    for r in (CELL - BAND_FILL_LEFT - shade_mid, CELL - BAND_FILL_RIGHT + shade_mid):
        body.append(paint(path(corner_arc(r)), fill="none", stroke=SHADE, stroke_width=BAND_SHADE_W))
    return body


def hand_base(to_right):
    disc_r = 42 - OUTLINE_W  # 84 across with its outline
    if to_right:
        band = rect(MID, BAND_FILL_LEFT, CELL + BEYOND - MID, BAND_FILL_RIGHT - BAND_FILL_LEFT)
        strips = band_strips_horizontal(MID, CELL, SHADE)
    else:
        band = rect(-BEYOND, BAND_FILL_LEFT, MID + BEYOND, BAND_FILL_RIGHT - BAND_FILL_LEFT)
        strips = band_strips_horizontal(0, MID, SHADE)
    disc = circle(MID, MID, disc_r)
    body = outline_behind([band, disc], INK)
    body.append(paint(band, fill=WHITE))
    body += strips
    # Shoulder: lit from the top left, a soft crescent of shade bottom right.
    body.append(paint(disc, fill=SHADE))
    body.append(paint(circle(MID - 4, MID - 4, disc_r - 4), fill=WHITE))
    # Socket the arm turns in.
    body.append(paint(circle(MID, MID, 17), fill=SHADE, stroke=SHADE_DEEP, stroke_width=OUTLINE_W))
    body.append(paint(circle(MID - 5, MID - 5, 4), fill=WHITE))
    return body


# --- Hands -------------------------------------------------------------------

GREYS = {"fill": WHITE, "shade": SHADE, "deep": SHADE_DEEP, "ink": INK}


def tinted(colour):
    return {k: multiply(v, colour) for k, v in GREYS.items()}


def thumb(cx, cy, length, turn):
    return el(
        "rect", x=-10, y=-length / 2, width=20, height=length, rx=10, ry=10,
        transform=f"translate({fmt(cx)} {fmt(cy)}) rotate({fmt(turn)})",
    )


def hand_parts(pressing):
    """Wrist, palm, thumb and fingers of a hand pointing up at rotation 0."""
    wrist = rect(BAND_FILL_LEFT, 92, BAND_FILL_RIGHT - BAND_FILL_LEFT, CELL + BEYOND - 92)
    palm = rect(28, 46, 72, 56, 24)
    if pressing:  # fingers squashed flat against the button
        fingers = [capsule(27, 36, 22, 32), capsule(53, 30, 22, 38), capsule(79, 36, 22, 32)]
        return wrist, palm, thumb(27, 80, 34, -52), fingers
    fingers = [capsule(28, 24, 20, 44), capsule(54, 16, 20, 52), capsule(80, 24, 20, 44)]
    return wrist, palm, thumb(28, 78, 36, -42), fingers


def hand_body(pressing, tones):
    wrist, palm, thumb_shape, fingers = hand_parts(pressing)
    body = outline_behind([wrist, palm, thumb_shape] + fingers, tones["ink"])
    body.append(paint(wrist, fill=tones["fill"]))
    body += band_strips_vertical(106, CELL, tones["shade"])
    # Lit from the top left: the palm keeps a soft shade on its lower right.
    body.append(paint(palm, fill=tones["shade"]))
    body.append(paint(rect(28, 46, 66, 51, 22), fill=tones["fill"]))
    body += group([thumb_shape] + fingers, fill=tones["fill"])
    return body


def hand():
    return hand_body(False, GREYS)


def hand_press_button():
    # Ripples spreading from under the palm: the hand is pushing down.
    arcs = []
    for rx, ry in ((50, 14), (60, 20)):
        for a0, a1 in ((140, 215), (-35, 40)):
            x0, y0 = MID + rx * math.cos(math.radians(a0)), 100 + ry * math.sin(math.radians(a0))
            x1, y1 = MID + rx * math.cos(math.radians(a1)), 100 + ry * math.sin(math.radians(a1))
            arcs.append(f"M{fmt(x0)},{fmt(y0)} A{rx},{ry} 0 0 1 {fmt(x1)},{fmt(y1)}")
    ring = paint(path(" ".join(arcs)), fill="none", stroke=GREYS["ink"], stroke_width=OUTLINE_W,
                 stroke_linecap="round")
    return [ring] + hand_body(True, GREYS)


def clasp():
    """Both hands meeting head-on, fingers laced, in the hands' real colours."""
    low, high = tinted(CORAL), tinted(SKY)
    body = [paint(star(MID, MID, 10, 62, 44, math.pi / 10), fill=GOLD, stroke=GOLD_DEEP,
                  stroke_width=OUTLINE_W, stroke_linejoin="round")]
    band_w = BAND_FILL_RIGHT - BAND_FILL_LEFT

    def palm_and_arm(tones, wrist, palm, strip_y0, strip_y1):
        out = outline_behind([wrist, palm], tones["ink"])
        out.append(paint(wrist, fill=tones["fill"]))
        out += band_strips_vertical(strip_y0, strip_y1, tones["shade"])
        out.append(paint(palm, fill=tones["fill"]))
        return out

    body += palm_and_arm(high, rect(BAND_FILL_LEFT, -BEYOND, band_w, 40), rect(24, 12, 80, 38, 19), 0, 18)
    body += palm_and_arm(low, rect(BAND_FILL_LEFT, 100, band_w, 40), rect(24, 78, 80, 38, 19), 110, CELL)
    # Four fingers alternate, each lying over the other hand's palm; the clasp
    # is the same turned half round, only the colours swap.
    for x, tones in ((22, low), (44, high), (66, low), (88, high)):
        top = 40 if tones is low else 44
        body.append(paint(capsule(x, top, 18, 44), fill=tones["fill"], stroke=tones["ink"],
                          stroke_width=OUTLINE_W))
        tip_y = top + 9 if tones is low else top + 35
        body.append(paint(circle(x + 9, tip_y, 3), fill=WHITE, fill_opacity=0.6))
    for x, y, r in ((13, 14, 9), (115, 114, 9), (114, 16, 6), (14, 112, 6)):
        body.append(paint(sparkle(x, y, r), fill=WHITE if r < 8 else GOLD))
    return body


# --- Board elements ----------------------------------------------------------

INSET = 8  # blocks stop short of the cell edge so neighbours read apart


def wall():
    mortar = dict(fill="none", stroke=SLATE_MORTAR, stroke_width=4)
    # Joints on the cell edge are drawn half in each neighbour.
    return [
        paint(rect(0, 0, CELL, CELL), fill=SLATE),
        paint(rect(0, 0, CELL, 16), fill=SLATE_BEVEL),
        paint(path(f"M0,16 H{CELL}"), fill="none", stroke=SLATE_MORTAR, stroke_width=3),
        paint(path(f"M0,72 H{CELL} M64,16 V72 M0,72 V{CELL} M{CELL},72 V{CELL}"), **mortar),
        paint(rect(0, CELL - 6, CELL, 6), fill=SLATE_MORTAR),
    ]


def pushable():
    a, b = INSET + OUTLINE_W // 2, CELL - 2 * INSET - OUTLINE_W
    lo, hi = 30, 98  # the inner panel between the frame boards
    edge = dict(stroke=AMBER_DEEP, stroke_width=OUTLINE_W, stroke_linejoin="round")
    body = [
        paint(rect(a, a, b, b, 12), fill=AMBER, **edge),
        paint(rect(lo, lo, hi - lo, hi - lo, 4), fill=AMBER_LIGHT, **edge),
        paint(polygon([(lo, hi - 12), (hi - 12, lo), (hi, lo), (hi, lo + 12), (lo + 12, hi), (lo, hi)]),
              fill=AMBER, **edge),
    ]
    for x in (20, CELL - 20):
        for y in (20, CELL - 20):
            body.append(paint(circle(x, y, 3.5), fill=AMBER_DEEP))
    return body


def pushable_hand():
    a, b = INSET + OUTLINE_W // 2, CELL - 2 * INSET - OUTLINE_W
    body = [
        paint(rect(a, a, b, b, 14), fill=STONE, stroke=STONE_DEEP, stroke_width=OUTLINE_W),
        paint(path(f"M{a + 10},{CELL - a - 6} V{a + 14} Q{a + 4},{a + 4} {a + 14},{a + 10} H{CELL - a - 8}"),
              fill="none", stroke=STONE_LIGHT, stroke_width=4, stroke_linecap="round"),
    ]
    wrist, palm, thumb_shape, fingers = hand_parts(False)
    # A cut-off hand: the wrist ends in a flat cut inside the block.
    wrist = rect(BAND_FILL_LEFT, 92, BAND_FILL_RIGHT - BAND_FILL_LEFT, 30)
    shapes = [wrist, palm, thumb_shape] + fingers
    place = "translate(64 62) scale(0.62) translate(-64 -64)"
    for dx, dy, colour in ((4, 4, STONE_DEEP), (-2, -2, STONE_LIGHT), (0, 0, STONE)):
        moved = f"translate({dx} {dy}) {place}"
        body += group(shapes, fill=colour, transform=moved)
    body.append(paint(path("M98,104 l-8,-6 l2,-7"), fill="none", stroke=STONE_DEEP, stroke_width=3,
                      stroke_linecap="round", stroke_linejoin="round"))
    return body


def plate(shape):
    return paint(shape, fill=PLATE, stroke=PLATE_DEEP, stroke_width=OUTLINE_W)


def button(pressed):
    """Hold button: round, pops back up when left."""
    body = [plate(circle(MID, MID, 46))]
    edge = dict(stroke=VIOLET_DEEP, stroke_width=OUTLINE_W)
    if pressed:
        body.append(paint(circle(MID, MID + 5, 31), fill=VIOLET_PRESSED, **edge))
        body.append(paint(circle(MID, MID + 5, 17), fill="none", stroke=VIOLET_LIGHT, stroke_width=OUTLINE_W))
        return body
    body.append(paint(circle(MID, MID + 7, 31), fill=VIOLET_DEEP, **edge))
    body.append(paint(circle(MID, MID - 1, 31), fill=VIOLET, **edge))
    body.append(paint(path("M44,56 A22,22 0 0 1 60,40"), fill="none", stroke=WHITE, stroke_width=OUTLINE_W,
                      stroke_linecap="round", stroke_opacity=0.7))
    return body


def diamond(cy, side, r):
    return el("rect", x=MID - side / 2, y=cy - side / 2, width=side, height=side, rx=r, ry=r,
              transform=f"rotate(45 {MID} {fmt(cy)})")


def lever(cy, flipped, colour):
    """The switch mark: a little lever leaning left, or right once flipped."""
    tip_x = MID + (11 if flipped else -11)
    return [
        paint(path(f"M{MID},{cy + 8} L{tip_x},{cy - 8}"), fill="none", stroke=colour, stroke_width=OUTLINE_W,
              stroke_linecap="round"),
        paint(circle(tip_x, cy - 9, 6.5), fill=colour),
        paint(rect(MID - 12, cy + 5, 24, 8, 4), fill=colour),
    ]


def button_toggle(pressed):
    """Toggle button: a diamond, so it differs from the hold button in shape."""
    body = [plate(diamond(MID, 74, 14))]
    edge = dict(stroke=TEAL_DEEP, stroke_width=OUTLINE_W, stroke_linejoin="round")
    if pressed:
        body.append(paint(diamond(MID + 4, 50, 8), fill=TEAL_PRESSED, **edge))
        return body + lever(MID + 4, True, TEAL_LIGHT)
    body.append(paint(diamond(MID + 7, 50, 8), fill=TEAL_DEEP, **edge))
    body.append(paint(diamond(MID - 1, 50, 8), fill=TEAL, **edge))
    return body + lever(MID - 1, False, WHITE)


BAR_PERIOD = 32  # four bars a cell, so doors side by side keep the rhythm


def door_closed():
    body = [paint(rect(0, 0, CELL, CELL), fill=PLUM_DEEP)]
    for i in range(CELL // BAR_PERIOD):
        x = i * BAR_PERIOD + 6
        body.append(paint(rect(x, 0, 20, CELL), fill=PLUM))
        body.append(paint(rect(x, 0, 5, CELL), fill=PLUM_LIGHT))
    for y in (18, 94):
        body.append(paint(rect(0, y, CELL, 16), fill=PLUM))
        body.append(paint(rect(0, y, CELL, 4), fill=PLUM_LIGHT))
        body.append(paint(rect(0, y + 16, CELL, 3), fill=PLUM_DEEP))
    # Lock plate with a keyhole.
    body.append(paint(rect(42, 42, 44, 46, 10), fill=LOCK, stroke=PLUM_DEEP, stroke_width=OUTLINE_W))
    body.append(paint(path("M64,54 a7,7 0 0 1 4,12.7 L70,78 H58 L60,66.7 A7,7 0 0 1 64,54 Z"), fill=PLUM_DEEP))
    return body


def door_open():
    faint = dict(fill=PLUM, fill_opacity=0.28)
    body = [paint(rect(0, 0, CELL, CELL), fill=PLUM, fill_opacity=0.07)]
    # The bars' sockets, flush with the edges where the bars slid away.
    for i in range(CELL // BAR_PERIOD):
        x = i * BAR_PERIOD + 6
        body.append(paint(rect(x, 0, 20, 7), **faint))
        body.append(paint(rect(x, CELL - 7, 20, 7), **faint))
    body.append(paint(rect(0, 0, 4, CELL), **faint))
    body.append(paint(rect(CELL - 4, 0, 4, CELL), **faint))
    return body


def floor():
    return [
        paint(rect(0, 0, CELL, CELL), fill=FLOOR),
        # Centred on the edge: half shows here, half in the neighbour.
        paint(rect(0, 0, CELL, CELL), fill="none", stroke=FLOOR_EDGE, stroke_width=4),
    ]


# --- Link marks: one per button, shared by the doors it drives ---------------
#
# A mark is a white badge with a symbol on it. The symbol is drawn white with
# a dark outline and tinted in the game with its button's colour, so the
# colours live in one table (src/presentation/door_marks.cpp) and the shapes
# here; the shape alone tells the pairs apart in greyscale.

MARK_INK = "#2B2D42"


def mark_badge():
    return [
        paint(circle(MID, MID, 60), fill=MARK_INK),
        paint(circle(MID, MID, 52), fill=WHITE),
    ]


def length_disc():
    """Behind a hand's length count, tinted with the hand's deep shade."""
    return [paint(circle(MID, MID, 62), fill=WHITE)]


def mark_symbol(shape):
    outline = dict(fill=WHITE, stroke=MARK_INK, stroke_width=8, stroke_linejoin="round")
    if shape == "circle":
        body = circle(MID, MID, 30)
    elif shape == "triangle":
        body = polygon([(MID, 28), (MID + 35, 92), (MID - 35, 92)])
    elif shape == "square":
        body = rect(MID - 28, MID - 28, 56, 56, 4)
    elif shape == "diamond":
        body = polygon([(MID, 24), (MID + 36, MID), (MID, CELL - 24), (MID - 36, MID)])
    elif shape == "star":
        body = star(MID, MID + 3, 5, 38, 16)
    elif shape == "plus":
        a, b = 12, 36
        body = polygon([(MID - a, MID - b), (MID + a, MID - b), (MID + a, MID - a), (MID + b, MID - a),
                        (MID + b, MID + a), (MID + a, MID + a), (MID + a, MID + b), (MID - a, MID + b),
                        (MID - a, MID + a), (MID - b, MID + a), (MID - b, MID - a), (MID - a, MID - a)])
    else:  # hexagon
        body = polygon([(MID + 34 * math.cos(math.pi / 3 * i), MID + 34 * math.sin(math.pi / 3 * i))
                        for i in range(6)])
    # Drawn small above, then grown to fill the badge.
    return group([paint(body, **outline)], transform=f"translate({MID} {MID}) scale(1.3) translate(-{MID} -{MID})")


MARK_SHAPES = ("circle", "triangle", "square", "diamond", "star", "plus", "hexagon")


# A door's state drawn above whatever covers the cell (a hand, an arm, a
# base): an open door shows its frame's corners, a closed one a barred frame.
def door_frame_open():
    body = []
    k = 34  # length of each corner's arms
    for x, y, dx, dy in ((0, 0, 1, 1), (CELL, 0, -1, 1), (0, CELL, 1, -1), (CELL, CELL, -1, -1)):
        d = f"M{x + dx * 5},{y + dy * (5 + k)} L{x + dx * 5},{y + dy * 5} L{x + dx * (5 + k)},{y + dy * 5}"
        body.append(paint(path(d), fill="none", stroke=PLUM_DEEP, stroke_width=10, stroke_linecap="round",
                          stroke_linejoin="round"))
    return body


def door_frame_closed():
    body = [paint(rect(5, 5, CELL - 10, CELL - 10, 6), fill=PLUM, fill_opacity=0.45, stroke=PLUM_DEEP,
                  stroke_width=10)]
    for i in range(1, 4):
        x = i * CELL // 4
        body.append(paint(rect(x - 4, 5, 8, CELL - 10), fill=PLUM_DEEP, fill_opacity=0.8))
    return body


# --- On-screen controls ------------------------------------------------------

STICK = 256


def stick_base():
    c = STICK // 2
    body = [
        paint(circle(c, c, 124), fill=WHITE, fill_opacity=0.16),
        paint(circle(c, c, 119), fill="none", stroke=WHITE, stroke_opacity=0.55, stroke_width=OUTLINE_W),
        paint(circle(c, c, 62), fill="none", stroke=WHITE, stroke_opacity=0.22, stroke_width=OUTLINE_W),
    ]
    chevron = f"M{c - 14},{c - 84} L{c},{c - 98} L{c + 14},{c - 84}"
    for turn in (0, 90, 180, 270):
        body.append(paint(path(chevron), fill="none", stroke=WHITE, stroke_opacity=0.5, stroke_width=OUTLINE_W,
                          stroke_linecap="round", stroke_linejoin="round", transform=f"rotate({turn} {c} {c})"))
    return body


def stick_knob():
    return [
        '<defs>',
        '  <radialGradient id="knob" gradientUnits="userSpaceOnUse" cx="52" cy="46" r="80">',
        f'    <stop offset="0" stop-color="{WHITE}"/>',
        f'    <stop offset="0.5" stop-color="{SHADE}"/>',
        f'    <stop offset="1" stop-color="{SHADE_DEEP}"/>',
        '  </radialGradient>',
        '</defs>',
        paint(circle(MID, MID, 58), fill="url(#knob)", stroke=INK, stroke_width=OUTLINE_W),
        paint(circle(MID, MID, 34), fill="none", stroke=SHADE_DEEP, stroke_width=OUTLINE_W),
        paint(el("ellipse", cx=34, cy=34, rx=10, ry=5, transform="rotate(-45 34 34)"), fill=WHITE,
              fill_opacity=0.9),
    ]


def panel():
    return [paint(rect(0, 0, CELL, CELL, 24), fill=WHITE)]


def tick():
    """A gold disc with a dark check mark: a level done."""
    return [
        paint(circle(MID, MID, 58), fill=GOLD, stroke=GOLD_DEEP, stroke_width=OUTLINE_W),
        paint(path("M36,66 L56,86 L94,44"), fill="none", stroke=BOARD_BACKGROUND, stroke_width=14,
              stroke_linecap="round", stroke_linejoin="round"),
    ]


def panel_corner():
    """The top-left corner of every nine-slice panel and button: a quarter
    disc filling the cell, tinted in the game; edges and middle are flat."""
    return [paint(path(f"M0,{CELL} A{CELL},{CELL} 0 0 1 {CELL},0 L{CELL},{CELL} Z"), fill=WHITE)]


# --- The title ----------------------------------------------------------------

TITLE_W, TITLE_H = 640, 160


def title_hands():
    """The two hands reaching for each other along their arms, fingertips
    almost touching, a gold sparkle in the gap: the game in one picture."""
    top = (TITLE_H - CELL) // 2
    body = []

    def reach(tones, cell_x, turn, arm_x0, arm_x1):
        y0, y1 = top + BAND_LEFT, top + BAND_RIGHT
        arm = rect(arm_x0, y0, arm_x1 - arm_x0, y1 - y0)
        # The hand first, so the arm covers the end of its wrist's outline.
        out = group(hand_body(False, tones), transform=f"translate({cell_x} {top}) rotate({turn} {MID} {MID})")
        out.append(paint(arm, fill=tones["ink"]))
        out.append(paint(rect(arm_x0, y0 + OUTLINE_W, arm_x1 - arm_x0, BAND_W - 2 * OUTLINE_W), fill=tones["fill"]))
        out.append(paint(rect(arm_x0, y0 + OUTLINE_W, arm_x1 - arm_x0, BAND_SHADE_W), fill=tones["shade"]))
        out.append(paint(rect(arm_x0, y1 - OUTLINE_W - BAND_SHADE_W, arm_x1 - arm_x0, BAND_SHADE_W),
                         fill=tones["shade"]))
        return out

    # Each hand's cell; its wrist overlaps the arm by the part hidden under it.
    left_x, right_x = 176, TITLE_W - 176 - CELL
    body += reach(tinted(CORAL), left_x, 90, 0, left_x + 20)
    body += reach(tinted(SKY), right_x, -90, right_x + CELL - 20, TITLE_W)
    gap = TITLE_W // 2
    body.append(paint(sparkle(gap, TITLE_H // 2, 22), fill=GOLD, stroke=GOLD_DEEP, stroke_width=3))
    for x, y, r in ((gap - 30, 36, 8), (gap + 28, TITLE_H - 34, 7), (gap + 34, 40, 5)):
        body.append(paint(sparkle(x, y, r), fill=GOLD))
    return body


# --- Output ------------------------------------------------------------------

TILES = {
    "hand": hand,
    "handBase": lambda: hand_base(False),
    "handBaseR": lambda: hand_base(True),
    "clasp": clasp,
    "handPressButton": hand_press_button,
    "armLine": arm_line,
    "armBend": arm_bend,
    "pushable": pushable,
    "pushableHand": pushable_hand,
    "wall": wall,
    "doorClosed": door_closed,
    "doorOpen": door_open,
    "buttonPressed": lambda: button(True),
    "button": lambda: button(False),
    "buttonToggle": lambda: button_toggle(False),
    "buttonTogglePressed": lambda: button_toggle(True),
    "floor": floor,
    "doorFrameOpen": door_frame_open,
    "doorFrameClosed": door_frame_closed,
}

MARKS = {"badge": mark_badge, "disc": length_disc}
MARKS.update({shape: (lambda shape=shape: mark_symbol(shape)) for shape in MARK_SHAPES})

UI = {
    "stick_base": (stick_base, STICK),
    "stick_knob": (stick_knob, CELL),
    "panel": (panel, CELL),
    "panel_corner": (panel_corner, CELL),
    "tick": (tick, CELL),
}


def write(folder, name, text):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    for name, draw in TILES.items():
        write(os.path.join(root, "assets", "tiles"), name, svg_document(draw(), CELL))
    for name, draw in MARKS.items():
        write(os.path.join(root, "assets", "marks"), name, svg_document(draw(), CELL))
    for name, (draw, size) in UI.items():
        write(os.path.join(root, "assets", "ui"), name, svg_document(draw(), size))
    write(os.path.join(root, "assets", "ui"), "title_hands", svg_document(title_hands(), TITLE_W, TITLE_H))
    print(f"wrote {len(TILES)} tiles, {len(MARKS)} marks and {len(UI) + 1} UI images under {root}/assets")


if __name__ == "__main__":
    main()
