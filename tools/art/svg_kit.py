"""Small helpers that write readable SVG for the game's art.

Only what the game's SVG loader draws: paths, rects, circles, ellipses,
polygons, strokes, gradients and opacity; no text, filters, masks or clips.
"""

import math


def multiply(grey, tint):
    """What the game shows for a grey drawn tinted by `tint`."""
    g = [int(grey[i : i + 2], 16) for i in (1, 3, 5)]
    t = [int(tint[i : i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(a * b / 255):02X}" for a, b in zip(g, t))


def fmt(v):
    """Numbers without trailing zeros, so the files stay readable."""
    if isinstance(v, float):
        v = round(v, 2)
        if v == int(v):
            v = int(v)
    return str(v)


def el(tag, **attrs):
    parts = []
    for key, value in attrs.items():
        if value is None:
            continue
        parts.append(f'{key.rstrip("_").replace("_", "-")}="{fmt(value)}"')
    return f"<{tag} {' '.join(parts)}/>"


def group(children, **attrs):
    head = el("g", **attrs)[:-2] + ">"
    return [head] + ["  " + c for c in children] + ["</g>"]


def svg_document(body, size, height=None):
    height = size if height is None else height
    lines = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{height}" '
        f'viewBox="0 0 {size} {height}">'
    ]
    lines += ["  " + line for line in body]
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def rect(x, y, w, h, r=None):
    return el("rect", x=x, y=y, width=w, height=h, rx=r, ry=r)


def capsule(x, y, w, h):
    return rect(x, y, w, h, min(w, h) / 2)


def circle(cx, cy, r):
    return el("circle", cx=cx, cy=cy, r=r)


def path(d):
    return el("path", d=d)


def polygon(points):
    return el("polygon", points=" ".join(f"{fmt(x)},{fmt(y)}" for x, y in points))


def paint(shape, **attrs):
    """Adds paint attributes to a bare shape string."""
    extra = " ".join(f'{k.replace("_", "-")}="{fmt(v)}"' for k, v in attrs.items())
    return shape[:-2] + " " + extra + "/>"


def star(cx, cy, points, outer, inner, turn=0.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi * i / points + turn - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def sparkle(cx, cy, r):
    """A four-pointed twinkle with soft concave sides."""
    k = r * 0.28
    return path(
        f"M{fmt(cx)},{fmt(cy - r)} Q{fmt(cx + k)},{fmt(cy - k)} {fmt(cx + r)},{fmt(cy)} "
        f"Q{fmt(cx + k)},{fmt(cy + k)} {fmt(cx)},{fmt(cy + r)} "
        f"Q{fmt(cx - k)},{fmt(cy + k)} {fmt(cx - r)},{fmt(cy)} "
        f"Q{fmt(cx - k)},{fmt(cy - k)} {fmt(cx)},{fmt(cy - r)} Z"
    )
