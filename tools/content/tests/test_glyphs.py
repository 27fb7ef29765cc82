"""The tracing checkpoints' checks against the glyph (needs the content packages: Pillow, fontTools
and numpy, as scripts/setup-content.sh installs them; skipped without them)."""
import importlib.util
import os
import tempfile
import unittest

HAVE = all(importlib.util.find_spec(m) for m in ("PIL", "fontTools", "numpy"))
if HAVE:
    from content import glyphs, tracing

ALF = [[90, 670], [100, 300], [110, 40]]
# A stroke of the final lam whose kink at the join sends a segment across the notch between the stem
# and the joining tail.
LAM_KINK = [[482, 582], [499, 297], [522, 155], [522, 120], [509, 107], [517, -28], [512, -173], [449, -248],
            [387, -280], [354, -283], [334, -298], [177, -298], [99, -210], [92, -125]]


def checkpoints(name, form, strokes):
    return glyphs.checkpoints(glyphs.Form(tracing.codes(name)[form]), strokes, f"{name} form {form}")


@unittest.skipUnless(HAVE, "the content packages are not installed")
class Checks(unittest.TestCase):
    def test_each_fault_names_letter_form_stroke_and_point(self):
        cases = [
            ("alf", 0, [ALF, [[400, 300], [420, 100]]], "alf form 0: stroke 1 point 0 (400, 300) lies outside the glyph"),
            # The foot of alif tapers: a stroke run to its very end ends too near the edge.
            ("alf", 0, [[[98, 690], [100, 300], [110, 40]]], "alf form 0: stroke 0 point 44 (119, 60) lies 0.19 stroke widths"),
            ("lam", 2, [LAM_KINK], "lam form 2: stroke 0 segment "),
            ("alf", 0, [[[90, 670], [100, 400]]], "alf form 0: the checkpoints' ink covers 53% of the glyph"),
            ("alf", 0, [[[400, 300], [420, 100]]], "alf form 0: the authored points miss the glyph"),
        ]
        for name, form, strokes, fault in cases:
            with self.subTest(fault=fault):
                with self.assertRaises(ValueError) as e:
                    checkpoints(name, form, strokes)
                self.assertTrue(str(e.exception).startswith(fault), str(e.exception))

    def test_samples_follow_the_stroke_half_a_width_apart_on_its_centre_line(self):
        points, width, cover = checkpoints("alf", 0, [ALF])
        self.assertGreaterEqual(cover, 0.9)
        s = points[0]
        # Written top to bottom: the first sample is the highest.
        self.assertEqual(s[0][1], max(p[1] for p in s))
        for a, b in zip(s, s[1:]):
            # Half the local width apart (the disc is 1.6 local widths where the ink is thicker).
            gap = ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5
            self.assertLessEqual(gap, 0.5 * max(a[2], b[2]) / glyphs.INK_DISC + 0.01)
        # Discs: 1.6 stroke widths at least.
        self.assertTrue(all(p[2] >= round(glyphs.INK_DISC * width, 3) - 0.002 for p in s))

    def test_touching_dots_are_three_checkpoints_each_covering_its_own_dot(self):
        body = tracing.STROKES["thaa"][0]["strokes"][0]
        points, width, cover = checkpoints("thaa", 0, [body, [[450, 560]], [[500, 440]], [[410, 420]]])
        dots = [tuple(s[0][:2]) for s in points[1:]]
        self.assertEqual(len(set(dots)), 3)
        self.assertEqual([len(s) for s in points[1:]], [1, 1, 1])
        self.assertGreaterEqual(cover, 0.98)
        # The top dot is the highest, and the second is right of the third.
        self.assertGreater(dots[0][1], dots[1][1])
        self.assertGreater(dots[1][0], dots[2][0])

    def test_the_picture_is_centred_on_the_glyph_box_at_800_px_per_em(self):
        f = glyphs.Form(tracing.codes("alf")[0])
        x0, y0, x1, y1 = glyphs.box(f.code)
        self.assertAlmostEqual(f.px(x0, y0)[0] + f.px(x1, y1)[0], f.w, delta=1)
        self.assertAlmostEqual(f.px(x0, y0)[1] + f.px(x1, y1)[1], f.h, delta=1)
        self.assertAlmostEqual(f.px(1000, 0)[0] - f.px(0, 0)[0], 800)
        self.assertEqual(glyphs.PPU * 5, 800)  # 1000 font units are 5 world units

    def test_the_contact_sheet_has_a_cell_per_form(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "sheet.png")
            sheet = tracing.preview(path, ["alf", "ba", "taa"])
            self.assertTrue(os.path.getsize(path) > 0)
        self.assertEqual(sheet.size, (6 * 360, 2 * 360))


if __name__ == "__main__":
    unittest.main()
