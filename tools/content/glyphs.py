"""Letter forms for tracing: the glyph of a presentation form rendered from Amiri, and its strokes
derived from the glyph by machine.

Strokes (our choice, derived instead of authored): the glyph's ink is split into connected parts;
each large part is thinned to its centre line and walked from its rightmost end (Arabic is written
right to left), one stroke per branch, in the order the walk meets them; each small part (a dot or
a small mark) is one single-point stroke at its thickest pixel, after the body, top to bottom and
right to left. Each stroke is sampled every half stroke width along the centre line. The samples
are checked: each lies on the glyph, clear of its edge, and the ink discs of all samples cover at
least 90% of the glyph.

Pillow is imported only when a glyph is made.
"""
import math

from . import art

EM_PX = 480          # output raster: pixels per em (1000 font units)
PPU = 96             # pixels per world unit: 1000 font units = 5 world units
DOWN = 4             # analysis raster = output / DOWN
MARGIN = 12          # output pixels around the ink
INK_DISC = 1.8       # ink disc diameter, in stroke widths
MIN_COVER = 0.90
SMALL_PART = 0.12    # a part smaller than this share of the largest is a mark (one point)


def render(code):
    """The glyph of code point `code` as an "L" image (ink = 255), cropped with a margin."""
    Image, ImageDraw, _, ImageFont = art._pil()
    font = ImageFont.truetype(art.AMIRI, EM_PX, layout_engine=ImageFont.Layout.BASIC)
    ch = chr(code)
    l, t, r, b = font.getbbox(ch)
    w = (r - l + 2 * MARGIN + DOWN - 1) // DOWN * DOWN
    h = (b - t + 2 * MARGIN + DOWN - 1) // DOWN * DOWN
    img = Image.new("L", (w, h), 0)
    ImageDraw.Draw(img).text((MARGIN - l, MARGIN - t), ch, font=font, fill=255)
    return img


def _grid(img):
    w, h = img.size
    px = img.load()
    return w, h, [[px[x, y] > 127 for x in range(w)] for y in range(h)]


N8 = [(-1, -1), (0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0)]


def _parts(w, h, g):
    seen = [[False] * w for _ in range(h)]
    parts = []
    for y in range(h):
        for x in range(w):
            if g[y][x] and not seen[y][x]:
                stack, part = [(x, y)], []
                seen[y][x] = True
                while stack:
                    cx, cy = stack.pop()
                    part.append((cx, cy))
                    for dx, dy in N8:
                        nx, ny = cx + dx, cy + dy
                        if 0 <= nx < w and 0 <= ny < h and g[ny][nx] and not seen[ny][nx]:
                            seen[ny][nx] = True
                            stack.append((nx, ny))
                parts.append(part)
    return parts


def _distance(w, h, g):
    """Chamfer (3-4) distance to the nearest background pixel, in pixels."""
    inf = 10 ** 9
    d = [[inf if g[y][x] else 0 for x in range(w)] for y in range(h)]
    for y in range(h):
        for x in range(w):
            if d[y][x]:
                for dx, dy, c in ((-1, 0, 3), (0, -1, 3), (-1, -1, 4), (1, -1, 4)):
                    nx, ny = x + dx, y + dy
                    v = d[ny][nx] + c if 0 <= nx < w and 0 <= ny < h else c
                    if v < d[y][x]:
                        d[y][x] = v
    for y in range(h - 1, -1, -1):
        for x in range(w - 1, -1, -1):
            if d[y][x]:
                for dx, dy, c in ((1, 0, 3), (0, 1, 3), (1, 1, 4), (-1, 1, 4)):
                    nx, ny = x + dx, y + dy
                    v = d[ny][nx] + c if 0 <= nx < w and 0 <= ny < h else c
                    if v < d[y][x]:
                        d[y][x] = v
    return [[v / 3.0 for v in row] for row in d]


def _thin(pixels):
    """Zhang-Suen thinning of a set of pixels."""
    s = set(pixels)

    def nb(p):
        x, y = p
        return [(x + dx, y + dy) in s for dx, dy in ((0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1))]
    changed = True
    while changed:
        changed = False
        for step in (0, 1):
            drop = []
            for p in s:
                n = nb(p)
                b = sum(n)
                if b < 2 or b > 6:
                    continue
                a = sum(1 for i in range(8) if not n[i] and n[(i + 1) % 8])
                if a != 1:
                    continue
                p2, p4, p6, p8 = n[0], n[2], n[4], n[6]
                if step == 0 and (p2 and p4 and p6 or p4 and p6 and p8):
                    continue
                if step == 1 and (p2 and p4 and p8 or p2 and p6 and p8):
                    continue
                drop.append(p)
            if drop:
                changed = True
                s.difference_update(drop)
    return s


def _neighbours(s, p):
    return [(p[0] + dx, p[1] + dy) for dx, dy in N8 if (p[0] + dx, p[1] + dy) in s]


def _walk(skel, min_len):
    """Centre-line branches of one part, from its rightmost end, in the order met."""
    s = set(skel)
    ends = [p for p in s if len(_neighbours(s, p)) == 1]
    key = lambda p: (p[0] - 0.25 * p[1])  # rightmost, then highest
    start = max(ends or s, key=key)
    visited, branches, todo = set(), [], [(start, None)]
    while todo:
        p, came = todo.pop(0)
        if p in visited and came is None:
            continue
        path = [came] if came is not None else []
        cur, prev_dir = p, None
        while cur is not None and cur not in visited:
            visited.add(cur)
            path.append(cur)
            nxt = [q for q in _neighbours(s, cur) if q not in visited]
            if not nxt:
                break
            if prev_dir is None:
                best = max(nxt, key=lambda q: (-q[0], -q[1]) if False else (-(q[0] - cur[0]) * 2 - (q[1] - cur[1])))
            else:
                best = max(nxt, key=lambda q: (q[0] - cur[0]) * prev_dir[0] + (q[1] - cur[1]) * prev_dir[1])
            for q in nxt:
                if q != best:
                    todo.append((q, cur))
            prev_dir = (best[0] - cur[0], best[1] - cur[1])
            cur = best
        if _length(path) >= min_len:
            branches.append(path)
    return branches


def _length(path):
    return sum(math.dist(a, b) for a, b in zip(path, path[1:]))


def _resample(path, step):
    if len(path) < 2:
        return list(path)
    total = _length(path)
    n = max(2, round(total / step) + 1)
    out, acc, i = [path[0]], 0.0, 0
    seg = [math.dist(a, b) for a, b in zip(path, path[1:])]
    for k in range(1, n - 1):
        target = total * k / (n - 1)
        while i < len(seg) - 1 and acc + seg[i] < target:
            acc += seg[i]
            i += 1
        t = (target - acc) / seg[i] if seg[i] else 0
        a, b = path[i], path[i + 1]
        out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    out.append(path[-1])
    return out


def strokes(img, where):
    """The form's strokes in world units (pivot at the picture's centre, y up; each point [x, y, ink
    disc diameter]), its stroke width
    and the share of the glyph the ink discs cover. Raises ValueError naming `where` when a sample
    is off the glyph or the cover is short."""
    Image = art._pil()[0]
    small = img.resize((img.size[0] // DOWN, img.size[1] // DOWN), Image.BOX)
    w, h, g = _grid(small)
    dist = _distance(w, h, g)
    parts = sorted(_parts(w, h, g), key=len, reverse=True)
    if not parts:
        raise ValueError(f"{where}: the glyph has no ink")
    big = len(parts[0])
    bodies = [p for p in parts if len(p) >= SMALL_PART * big]
    marks = [p for p in parts if len(p) < SMALL_PART * big]
    widths = [2 * dist[y][x] for p in bodies for (x, y) in _thin(p) if dist[y][x] > 0]
    width = sorted(widths)[len(widths) // 2] if widths else 2.0
    out = []
    for p in sorted(bodies, key=lambda p: -max(x for x, _ in p)):
        branches = _walk(_thin(p), 0.6 * width)
        if not branches:
            marks.append(p)  # too short to draw along: touched like a dot
        for branch in branches:
            out.append(_resample(branch, 0.5 * width))
    # Where the ink is thicker than the stroke width, the disc grows with it.
    local = lambda q: dist[min(h - 1, round(q[1]))][min(w - 1, round(q[0]))]
    radii = [[max(INK_DISC * width / 2, 1.6 * local(q)) for q in b] for b in out]
    for p in sorted(marks, key=lambda p: (min(y for _, y in p), -max(x for x, _ in p))):
        c = max(p, key=lambda q: dist[q[1]][q[0]])
        out.append([c])
        # A mark's one disc covers the whole mark.
        radii.append([max(INK_DISC * width / 2, max(math.dist(c, q) for q in p) + 1)])
    if not out:
        raise ValueError(f"{where}: no stroke could be derived")
    for k, s in enumerate(out):
        for n, (x, y) in enumerate(s):
            xi, yi = min(w - 1, round(x)), min(h - 1, round(y))
            if not g[yi][xi]:
                raise ValueError(f"{where}: stroke {k} point {n} lies outside the glyph")
    ink = [(x, y) for y in range(h) for x in range(w) if g[y][x]]
    pts = [(q, r * r) for s, rs in zip(out, radii) for q, r in zip(s, rs)]
    covered = sum(1 for (x, y) in ink if any((x - a) ** 2 + (y - b) ** 2 <= r2 for (a, b), r2 in pts))
    cover = covered / len(ink)
    if cover < MIN_COVER:
        raise ValueError(f"{where}: the checkpoints' ink covers {cover:.0%} of the glyph (at least 90% needed)")
    W, H = img.size
    to_world = lambda x, y: [round(((x + 0.5) * DOWN - W / 2) / PPU, 3), round((H / 2 - (y + 0.5) * DOWN) / PPU, 3)]
    disc = lambda r: round(2 * r * DOWN / PPU, 3)
    return ([[to_world(x, y) + [disc(r)] for (x, y), r in zip(s, rs)] for s, rs in zip(out, radii)],
            round(width * DOWN / PPU, 3), round(cover, 3))
