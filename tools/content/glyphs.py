"""Letter forms for tracing: the glyph of a presentation form read from Amiri and rasterised, and
its hand-authored strokes (tools/content/data/strokes.json) turned into checkpoints checked against
the glyph.

The glyph is drawn at EM_PX pixels per em anchored at its origin, so font units map to pixels by a
scale alone; the picture is the glyph's box with a margin, centred on the box, and 1000 font units
are 5 world units.

A stroke is a polyline in font units, drawn the way a teacher writes it. It is resampled every half
local stroke width (the width from a distance transform of the raster), each sample is moved across
the stroke onto the centre line (except inside a filled head, much wider than the stroke, where the
authored path is kept, and on a segment that starts at a point marked "exact", where the author
draws a loop inside a head too narrow for a centre line of its own), and the result is checked: every sample lies on the glyph, at least
EDGE stroke widths from its edge; every segment between samples stays on the glyph; the ink discs of
all samples cover at least MIN_COVER of the glyph. A one-point stroke (a dot or a small mark) is
moved to the thickest point of its mark and its disc covers the whole mark.

fontTools, numpy, scipy and Pillow are imported only when a glyph is made.
"""
import math

from . import art

EM_PX = 800          # output raster: pixels per em (1000 font units)
UNITS = 1000         # Amiri's font units per em
PPU = 160            # pixels per world unit: 1000 font units = 5 world units
DOWN = 2             # analysis raster = output / DOWN
MARGIN = 40          # output pixels around the glyph box
INK_DISC = 1.6       # ink disc diameter, in stroke widths
EDGE = 0.2           # a sample's least distance to the glyph's edge, in stroke widths
MIN_COVER = 0.95
TURN_MAX = 150       # degrees: a sharper turn goes back over the ink just laid
TURN_MARK = 120      # degrees: a point marked "turn" (a cusp of the letter's own shape) turns at least this much
LOOP_GAP = 45        # degrees round a counter that the strokes may leave unpassed
LOOP_COVER = 0.97    # share of the ink round a counter that the discs cover
BLOB = 2.2           # ink wider across than this many stroke widths is a filled head, not a line
LOOP_MIN = 0.15      # counters smaller than this many stroke widths squared are specks of the outline

# What a picture or checkpoint made here depends on, for the generator's inputs.
SETTINGS = {"em_px": EM_PX, "ppu": PPU, "down": DOWN, "margin": MARGIN, "ink_disc": INK_DISC, "edge": EDGE,
            "min_cover": MIN_COVER, "turn_max": TURN_MAX, "turn_mark": TURN_MARK, "loop_gap": LOOP_GAP,
            "loop_cover": LOOP_COVER, "loop_min": LOOP_MIN, "blob": BLOB, "v": 2}

_font = None


def _nearest2(np, targets):
    """Per pixel, the squared distance in whole pixels to the nearest pixel of `targets` (a bool
    array with at least one pixel set), exact."""
    from scipy import ndimage
    iy, ix = ndimage.distance_transform_edt(~targets, return_distances=False, return_indices=True)
    ys, xs = np.indices(targets.shape)
    return (ys - iy) ** 2 + (xs - ix) ** 2


def _tt():
    global _font
    if _font is None:
        from fontTools.ttLib import TTFont
        _font = TTFont(art.AMIRI)
    return _font


def box(code):
    """The glyph box (xMin, yMin, xMax, yMax) of code point `code`, in font units."""
    from fontTools.pens.boundsPen import BoundsPen
    f = _tt()
    name = f.getBestCmap().get(code)
    if name is None:
        raise ValueError(f"U+{code:04X} is not in Amiri")
    gs = f.getGlyphSet()
    pen = BoundsPen(gs)
    gs[name].draw(pen)
    if pen.bounds is None:
        raise ValueError(f"U+{code:04X} has no ink in Amiri")
    return pen.bounds


class Form:
    """A rasterised glyph: `img` ("L", ink 255) and the maps between font units and its pixels."""

    def __init__(self, code, zoom=1.0):
        Image, ImageDraw, _, ImageFont = art._pil()
        self.code = code
        self.em = round(EM_PX * zoom)      # pixels per em
        x0, y0, x1, y1 = box(code)
        s = self.em / UNITS
        w = math.ceil((x1 - x0) * s) + 2 * MARGIN
        h = math.ceil((y1 - y0) * s) + 2 * MARGIN
        self.w, self.h = w + w % DOWN, h + h % DOWN
        self.centre = ((x0 + x1) / 2, (y0 + y1) / 2)   # font units; the picture's centre and pivot
        # The glyph origin in pixels: the box centre lands on the picture's centre.
        self.ox = self.w / 2 - self.centre[0] * s
        self.oy = self.h / 2 + self.centre[1] * s
        font = ImageFont.truetype(art.AMIRI, self.em, layout_engine=ImageFont.Layout.BASIC)
        self.img = Image.new("L", (self.w, self.h), 0)
        ImageDraw.Draw(self.img).text((self.ox, self.oy), chr(code), font=font, fill=255, anchor="ls")

    def px(self, u, v):
        """Font units to output pixels."""
        s = self.em / UNITS
        return self.ox + u * s, self.oy - v * s

    def units(self, x, y):
        s = self.em / UNITS
        return (x - self.ox) / s, (self.oy - y) / s

    def world(self, x, y):
        """Output pixels to world units (pivot at the picture's centre, y up)."""
        return round((x - self.w / 2) / PPU, 3), round((self.h / 2 - y) / PPU, 3)


class _Raster:
    """The analysis raster: ink, distance to the nearest background pixel (pixels) and ink parts."""

    def __init__(self, form, distance=True):
        import numpy as np
        Image = art._pil()[0]
        small = form.img.resize((form.w // DOWN, form.h // DOWN), Image.BOX)
        self.ink = np.asarray(small) > 127
        self.h, self.w = self.ink.shape
        self.dist = self._distance(np) if distance else None
        self.part = self._parts(np)

    def _distance(self, np):
        d = np.zeros(self.ink.shape)
        if not self.ink.any():
            return d
        # The nearest background pixel of each ink pixel (beyond the picture's border counts as
        # background), its squared distance counted exactly in whole pixels. A pixel's distance to
        # the edge runs from its centre to that pixel's near side.
        d2 = _nearest2(np, np.pad(~self.ink, 1, constant_values=True))[1:-1, 1:-1]
        d[self.ink] = np.sqrt(d2[self.ink].astype(float)) - 0.5
        return d

    def _parts(self, np):
        from scipy import ndimage
        # Ink parts touching at a corner are one part; numbered in reading order from 0.
        labels, self.parts = ndimage.label(self.ink, structure=np.ones((3, 3), dtype=bool))
        return labels.astype(int) - 1

    def on(self, x, y):
        xi, yi = int(math.floor(x)), int(math.floor(y))
        return 0 <= xi < self.w and 0 <= yi < self.h and bool(self.ink[yi, xi])

    def d(self, x, y):
        xi, yi = int(math.floor(x)), int(math.floor(y))
        if 0 <= xi < self.w and 0 <= yi < self.h:
            return float(self.dist[yi, xi])
        return 0.0


def body(form):
    """The width and height in output pixels of the glyph's largest ink part (its body, without
    dots and marks)."""
    import numpy as np
    r = _Raster(form, distance=False)
    ys, xs = np.nonzero(r.part == np.argmax(np.bincount(r.part[r.ink])))
    return (int(xs.max() - xs.min()) + 1) * DOWN, (int(ys.max() - ys.min()) + 1) * DOWN


def _snap(r, p, normal, reach):
    """p moved along `normal` to the thickest point of the ink run it stands in (within reach)."""
    best, best_d = None, -1.0
    for sign in (1, -1):
        inside = False
        for k in range(0, int(reach * 4) + 1):
            t = sign * k / 4
            q = (p[0] + normal[0] * t, p[1] + normal[1] * t)
            if r.on(*q):
                inside = True
                if r.d(*q) > best_d:
                    best, best_d = q, r.d(*q)
            elif inside:
                break  # left the run this side
    return best


def _across(r, q, normal):
    """The width of the ink run through q along `normal`, in pixels."""
    n = 0
    for sign in (1, -1):
        for k in range(1, 400):
            if not r.on(q[0] + normal[0] * sign * k / 2, q[1] + normal[1] * sign * k / 2):
                break
            n += 1
    return n / 2 + 0.5


def _resample(r, pts, width, exact=()):
    """Samples along the polyline `pts` (analysis pixels), about half the local width apart, each
    snapped across the stroke onto its centre line, except on the segments that start at a point of
    `exact` (indices)."""
    seg = [math.dist(a, b) for a, b in zip(pts, pts[1:])]
    total = sum(seg)
    out, normals, ats, at = [], [], [], 0.0
    floor_step = 0.25 * width
    while True:
        # The point `at` along the polyline and its direction.
        acc, i = 0.0, 0
        while i < len(seg) - 1 and acc + seg[i] < at:
            acc += seg[i]
            i += 1
        t = min(1.0, (at - acc) / seg[i]) if seg[i] else 0.0
        a, b = pts[i], pts[i + 1]
        p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        tx, ty = (b[0] - a[0]) / (seg[i] or 1), (b[1] - a[1]) / (seg[i] or 1)
        q = _snap(r, p, (-ty, tx), 0.6 * width)
        if q is not None and r.on(*p) and (2 * r.d(*q) > BLOB * width or i in exact):
            # Inside a filled head the centre across is no centre line: the authored path is kept, as
            # it is where the author says so.
            q = p
        out.append(q if q is not None else p)
        normals.append((-ty, tx))
        ats.append(at)
        if at >= total:
            return out, normals, ats
        local = 2 * r.d(*q) if q is not None else width
        at = min(total, at + max(floor_step, 0.5 * local))
        if total - at < 0.2 * local:
            at = total


def _angle(a, b):
    """The turn in degrees from direction a to direction b (0 straight on, 180 straight back)."""
    la, lb = math.hypot(*a), math.hypot(*b)
    if not la or not lb:
        return 0.0
    c = (a[0] * b[0] + a[1] * b[1]) / (la * lb)
    return math.degrees(math.acos(max(-1.0, min(1.0, c))))


def _turns(form, q, marks, width, where):
    """Raises at a sample where the stroke turns back by more than TURN_MAX degrees (the way in over
    the last stroke width against the way on over the next), unless an authored point marked
    "turn" lies within a stroke width and a half; and at a mark where it does not turn."""
    arc = [0.0]
    for a, b in zip(q, q[1:]):
        arc.append(arc[-1] + math.dist(a, b))
    turn = [0.0] * len(q)
    for i in range(1, len(q) - 1):
        back = [j for j in range(i) if arc[i] - arc[j] >= width]
        on = [j for j in range(i + 1, len(q)) if arc[j] - arc[i] >= width]
        b = back[-1] if back else (0 if arc[i] >= 0.5 * width else None)
        f = on[0] if on else (len(q) - 1 if arc[-1] - arc[i] >= 0.5 * width else None)
        if b is not None and f is not None:
            turn[i] = _angle((q[i][0] - q[b][0], q[i][1] - q[b][1]), (q[f][0] - q[i][0], q[f][1] - q[i][1]))
    near = lambda p, m: math.dist(p, m) <= 1.5 * width
    for i in range(len(q)):
        if turn[i] > TURN_MAX and not any(near(q[i], m) for m in marks):
            # Report the sharpest sample of the run.
            j = i
            while j + 1 < len(q) and turn[j + 1] > TURN_MAX:
                j += 1
            k = max(range(i, j + 1), key=lambda n: turn[n])
            u, v = form.units(q[k][0] * DOWN, q[k][1] * DOWN)
            raise ValueError(f"{where} point {k} ({u:.0f}, {v:.0f}) turns back {turn[k]:.0f} degrees over "
                             f"its own ink (a deliberate turn is marked \"turn\")")
    for m in marks:
        if not any(near(q[i], m) and turn[i] >= TURN_MARK for i in range(len(q))):
            u, v = form.units(m[0] * DOWN, m[1] * DOWN)
            raise ValueError(f"{where}: the point ({u:.0f}, {v:.0f}) is marked \"turn\" but the stroke turns "
                             f"less than {TURN_MARK} degrees there")


def counters(r, width):
    """The glyph's counters (background enclosed by ink) bigger than LOOP_MIN stroke widths squared,
    each as (the ys and xs of its pixels beside the ink, its deepest point, every pixel's squared
    distance to those pixels)."""
    import numpy as np
    from scipy import ndimage
    labels, n = ndimage.label(~r.ink)  # background parts meeting side to side
    border = set(np.concatenate([labels[0], labels[-1], labels[:, 0], labels[:, -1]]).tolist())
    sizes = np.bincount(labels.ravel(), minlength=n + 1)
    pad = np.pad(r.ink, 1)
    by_ink = pad[2:, 1:-1] | pad[:-2, 1:-1] | pad[1:-1, 2:] | pad[1:-1, :-2]
    found = []
    for lab in range(1, n + 1):
        if lab in border or sizes[lab] < LOOP_MIN * width * width:
            continue
        inside = labels == lab
        edge = inside & by_ink
        ey, ex = np.nonzero(edge)
        # The deepest point: the counter's pixel farthest from its edge (its pixels beside the ink),
        # the first in reading order among equals.
        near2 = _nearest2(np, edge)
        ys, xs = np.nonzero(inside)
        k = int(np.argmax(near2[ys, xs]))
        found.append((ey, ex, (xs[k] + 0.5, ys[k] + 0.5), near2))
    return found


def _loops(form, r, strokes, covered, width, where):
    """Raises at a counter whose ring of ink the strokes do not go round (seen from the counter's
    deepest point, no more than LOOP_GAP degrees left unpassed) or leave uncovered."""
    import numpy as np
    for ys, xs, c, near2 in counters(r, width):
        u, v = form.units(c[0] * DOWN, c[1] * DOWN)
        # Seen from the counter, the degrees its neighbourhood (a stroke width and a half from its edge)
        # is passed by the strokes: each step between two checkpoints beside it sweeps the angles
        # between them.
        swept = [False] * 360
        for st in strokes:
            beside = [((xs + 0.5 - q[0]) ** 2 + (ys + 0.5 - q[1]) ** 2).min() <= (1.5 * width) ** 2 for q in st]
            ang = [math.degrees(math.atan2(c[1] - q[1], q[0] - c[0])) for q in st]
            for n in range(len(st)):
                if not beside[n]:
                    continue
                swept[int(ang[n]) % 360] = True
                if n + 1 < len(st) and beside[n + 1]:
                    d = (ang[n + 1] - ang[n] + 180) % 360 - 180
                    for t in range(int(abs(d)) + 1):
                        swept[int(math.floor(ang[n] + math.copysign(t, d))) % 360] = True
        gap, at, run = 0, 0, 0
        for t in range(720):
            run = 0 if swept[t % 360] else run + 1
            if run > gap:
                gap, at = min(run, 360), t - run + 1
        if gap > LOOP_GAP:
            raise ValueError(f"{where}: the loop round ({u:.0f}, {v:.0f}) is not drawn round (its strokes pass no "
                             f"nearer than a stroke width and a half from {at % 360} to {(at + gap) % 360} "
                             f"degrees, {LOOP_GAP} at most)")
        # The ring: the ink within a stroke width of the counter.
        ring = np.nonzero(r.ink & (near2 <= width * width))
        share = float(covered[ring].mean()) if len(ring[0]) else 1.0
        if share < LOOP_COVER:
            raise ValueError(f"{where}: the loop round ({u:.0f}, {v:.0f}) has {share:.0%} of its ink covered "
                             f"({LOOP_COVER:.0%} needed)")


def _dot(r, p, dots, k, width, where, authored):
    """A one-point stroke: the thickest point of its mark within a stroke width of where it was put,
    on its side of the other dots put on the same mark."""
    import numpy as np
    n = dots[k][0]
    ys, xs = np.nonzero(r.part == n)
    dist2 = lambda c: (xs + 0.5 - c[0]) ** 2 + (ys + 0.5 - c[1]) ** 2
    near = dist2(p) <= width ** 2
    for j, (m, o) in dots.items():
        if j != k and m == n:
            near &= dist2(p) <= dist2(o)
    if not near.any():
        raise ValueError(f"{where}: stroke {k} point 0 ({authored[0]}, {authored[1]}) lies outside the glyph")
    xs, ys = xs[near], ys[near]
    i = int(np.argmax(r.dist[ys, xs]))
    return (xs[i] + 0.5, ys[i] + 0.5)


def checkpoints(form, strokes, where, min_cover=MIN_COVER):
    """The form's checkpoints from its authored strokes: per stroke a list of [x, y, ink disc
    diameter] in world units; with the stroke width (world units) and the share of the glyph the
    discs cover. Raises ValueError naming `where`, the stroke and the point at the first fault."""
    import numpy as np
    marks = [[n for n, p in enumerate(s) if "turn" in p[2:]] for s in strokes]
    exact = [[n for n, p in enumerate(s) if "exact" in p[2:]] for s in strokes]
    for k, s in enumerate(strokes):
        for n, p in enumerate(s):
            if len(p) < 2 or not set(p[2:]) <= {"turn", "exact"} or len(set(p[2:])) != len(p[2:]):
                raise ValueError(f"{where}: stroke {k} point {n} is not [u, v] with the marks \"turn\" or "
                                 f"\"exact\"")
    strokes = [[p[:2] for p in s] for s in strokes]
    r = _Raster(form)
    full = np.asarray(form.img)
    if not r.ink.any():
        raise ValueError(f"{where}: the glyph has no ink")
    if not strokes:
        raise ValueError(f"{where}: no strokes")
    # The stroke width: twice the distance at the centre line, the median over the authored points.
    to_a = lambda u, v: tuple(c / DOWN for c in form.px(u, v))
    probes = []
    around = np.arange(-6, 7)
    for s in strokes:
        for u, v in s:
            q = to_a(u, v)
            # The thickest ink within 6 pixels either way.
            xi, yi = np.floor(q[0] + around).astype(int), np.floor(q[1] + around).astype(int)
            xi, yi = xi[(xi >= 0) & (xi < r.w)], yi[(yi >= 0) & (yi < r.h)]
            probes.append(float(r.dist[np.ix_(yi, xi)].max()) if len(xi) and len(yi) else 0)
    width = 2 * sorted(probes)[len(probes) // 2]
    if width <= 0:
        raise ValueError(f"{where}: the authored points miss the glyph")
    # One-point strokes (dots and small marks), by the ink part they stand in: dots that touch share
    # a part, and each covers the pixels of its part nearer to it than to the others.
    dots = {}
    for k, s in enumerate(strokes):
        if len(s) == 1:
            p = to_a(*s[0])
            if not r.on(*p):
                raise ValueError(f"{where}: stroke {k} point 0 ({s[0][0]}, {s[0][1]}) lies outside the glyph")
            dots[k] = (r.part[int(p[1]), int(p[0])], p)
    out, discs = [], []
    for k, s in enumerate(strokes):
        pts = [to_a(u, v) for u, v in s]
        if len(pts) == 1:
            samples, sizes = [_dot(r, pts[0], dots, k, width, where, s[0])], [0.0]
            normals = [None]
        else:
            samples, normals, _ = _resample(r, pts, width, exact[k])
            sizes = [INK_DISC * max(width, 2 * r.d(*q)) for q in samples]
        for n, q in enumerate(samples):
            u, v = form.units(q[0] * DOWN, q[1] * DOWN)
            at = f"{where}: stroke {k} point {n} ({u:.0f}, {v:.0f})"
            if not r.on(*q):
                raise ValueError(f"{at} lies outside the glyph")
            # Where Amiri's own hairline is thinner than the stroke, its width across is the measure.
            ref = width if normals[n] is None else min(width, _across(r, q, normals[n]))
            if r.d(*q) < EDGE * ref:
                raise ValueError(f"{at} lies {r.d(*q) / ref:.2f} stroke widths from the glyph's edge "
                                 f"(at least {EDGE} needed)")
        for n, (a, b) in enumerate(zip(samples, samples[1:])):
            # On the full raster, so a hairline the analysis raster thins away still counts.
            steps = max(1, math.ceil(math.dist(a, b) * 2 * DOWN))
            for j in range(steps + 1):
                q = (a[0] + (b[0] - a[0]) * j / steps, a[1] + (b[1] - a[1]) * j / steps)
                xi, yi = int(q[0] * DOWN), int(q[1] * DOWN)
                if not (0 <= xi < form.w and 0 <= yi < form.h) or full[yi, xi] <= 64:
                    u, v = form.units(q[0] * DOWN, q[1] * DOWN)
                    raise ValueError(f"{where}: stroke {k} segment {n}-{n + 1} leaves the glyph at ({u:.0f}, {v:.0f})")
        out.append(samples)
        discs.append(sizes)
        if len(pts) > 1:
            _turns(form, samples, [pts[n] for n in marks[k]], width, f"{where}: stroke {k}")
    for k, (n, _) in dots.items():
        # A dot's disc covers its share of the mark.
        ys, xs = np.nonzero(r.part == n)
        mine = np.ones(len(ys), dtype=bool)
        c = out[k][0]
        for j, (m, _) in dots.items():
            if j != k and m == n:
                o = out[j][0]
                mine &= (xs - c[0]) ** 2 + (ys - c[1]) ** 2 <= (xs - o[0]) ** 2 + (ys - o[1]) ** 2
        reach = float(np.sqrt(((xs[mine] + 0.5 - c[0]) ** 2 + (ys[mine] + 0.5 - c[1]) ** 2).max())) + 1
        discs[k] = [max(INK_DISC * width, 2 * reach)]
    covered = np.zeros(r.ink.shape, dtype=bool)
    for s, sizes in zip(out, discs):
        for (x, y), size in zip(s, sizes):
            # The pixels whose centres lie in the disc, looked for in its box.
            x0, x1 = max(0, math.floor(x - size / 2 - 1)), min(r.w, math.ceil(x + size / 2 + 1))
            y0, y1 = max(0, math.floor(y - size / 2 - 1)), min(r.h, math.ceil(y + size / 2 + 1))
            xs, ys = np.arange(x0, x1), np.arange(y0, y1)[:, None]
            covered[y0:y1, x0:x1] |= (xs + 0.5 - x) ** 2 + (ys + 0.5 - y) ** 2 <= (size / 2) ** 2
    covered &= r.ink
    cover = float(covered[r.ink].mean())
    if cover < min_cover:
        raise ValueError(f"{where}: the checkpoints' ink covers {cover:.0%} of the glyph (at least "
                         f"{min_cover:.0%} needed)")
    _loops(form, r, out, covered, width, where)
    world = [[list(form.world(x * DOWN, y * DOWN)) + [round(size * DOWN / PPU, 3)] for (x, y), size in zip(s, sizes)]
             for s, sizes in zip(out, discs)]
    return world, round(width * DOWN / PPU, 3), round(cover, 3)
