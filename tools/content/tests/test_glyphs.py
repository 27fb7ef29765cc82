"""The tracing checkpoints' checks against the glyph (needs the content packages: Pillow, fontTools,
numpy and scipy, as scripts/setup-content.sh installs them; skipped without them)."""
import importlib.util
import os
import tempfile
import unittest

HAVE = all(importlib.util.find_spec(m) for m in ("PIL", "fontTools", "numpy", "scipy"))
if HAVE:
    from content import glyphs, tracing

ALF = [[90, 670], [100, 300], [110, 40]]
# A stroke of the final lam whose kink at the join sends a segment across the notch between the stem
# and the joining tail.
LAM_KINK = [[482, 582], [499, 297], [522, 155], [522, 120], [509, 107], [517, -28], [512, -173], [449, -248],
            [387, -280], [354, -283], [334, -298], [177, -298], [99, -210], [92, -125]]


# Broken strokes that earlier tables let through.
# Final dal: up the stem from the join and straight back down over it.
DAL_BACK = [[460, 41], [422, 86], [395, 151], [355, 448], [390, 176], [312, 98], [277, 83], [257, 93], [245, 78],
            [122, 78], [97, 103], [95, 123]]
# Initial ta: along the base, up the loop's right end and no further, the upper arc left bare.
TA_OPEN = [[[31, 73], [183, 68], [411, 113], [458, 155], [458, 213]], [[131, 680], [146, 223]]]
# Isolated fa: the head begun at its lower left, its bottom between the counter and the body never passed.
FAA_OPEN = [[[729, 320], [737, 397], [804, 462], [812, 430], [899, 307], [892, 227], [842, 177], [774, 140],
             [704, 127], [684, 105], [577, 72], [404, 47], [199, 47], [92, 142]], [[640, 680]]]
# Initial ba: the tooth traced, its joining tail not.
BA_SHORT = [[[98, 242], [95, 192], [105, 169], [108, 119], [93, 89], [73, 69], [60, 69]], [[80, -170]]]


def checkpoints(name, form, strokes, min_cover=glyphs.MIN_COVER if HAVE else 0):
    return glyphs.checkpoints(tracing.glyph(name, form), strokes, f"{name} form {form}", min_cover)


@unittest.skipUnless(HAVE, "the content packages are not installed")
class Checks(unittest.TestCase):
    def test_each_fault_names_letter_form_stroke_and_point(self):
        cases = [
            ("alf", 0, [ALF, [[400, 300], [420, 100]]], "alf form 0: stroke 1 point 0 (400, 300) lies outside the glyph"),
            # The foot of alif tapers: a stroke run to its very end ends too near the edge.
            ("alf", 0, [[[98, 690], [100, 300], [110, 40]]], "alf form 0: stroke 0 point 48 (119, 57) lies 0.19 stroke widths"),
            ("lam", 2, [LAM_KINK], "lam form 2: stroke 0 segment "),
            ("alf", 0, [[[90, 670], [100, 400]]], "alf form 0: the checkpoints' ink covers 53% of the glyph"),
            ("alf", 0, [[[400, 300], [420, 100]]], "alf form 0: the authored points miss the glyph"),
            ("dal", 2, [DAL_BACK], "dal form 2: stroke 0 point 16 (356, 426) turns back 180 degrees over its own ink"),
            ("alf", 0, [[[100, 655], [98, 462, "turn"], [130, 67]]],
             "alf form 0: stroke 0: the point (98, 462) is marked \"turn\" but the stroke turns less"),
            ("alf", 0, [[[100, 655], [98, 462, "loop"], [130, 67]]], "alf form 0: stroke 0 point 1 is not [u, v]"),
            ("ta", 1, TA_OPEN, "ta form 1: the loop round (333, 178) is not drawn round"),
            ("faa", 0, FAA_OPEN, "faa form 0: the loop round (777, 372) is not drawn round"),
            ("ba", 1, BA_SHORT, "ba form 1: the checkpoints' ink covers 9"),
        ]
        for name, form, strokes, fault in cases:
            with self.subTest(fault=fault):
                with self.assertRaises(ValueError) as e:
                    # The open loop of ta leaves much ink bare: the floor is lowered so the loop is what fails.
                    checkpoints(name, form, strokes, 0.5 if strokes is TA_OPEN else glyphs.MIN_COVER)
                self.assertTrue(str(e.exception).startswith(fault), str(e.exception))

    def test_a_marked_turn_and_a_named_floor_let_what_they_name_through(self):
        marked = [p + ["turn"] if p == [355, 448] else p for p in DAL_BACK]
        checkpoints("dal", 2, [marked])
        checkpoints("ba", 1, BA_SHORT, min_cover=0.9)

    def test_an_exact_segment_keeps_its_loop_where_the_centre_line_would_fold_it(self):
        # Final mim's head is a filled drop narrower than two strokes: moved onto the centre line, its
        # loop down one side and up the other would fold into one line.
        stroke = tracing.STROKES["meem"][2]["strokes"][0]
        plain = [p[:2] for p in stroke]
        with self.assertRaises(ValueError) as e:
            checkpoints("meem", 2, [plain])
        self.assertIn("turns back", str(e.exception))
        s = checkpoints("meem", 2, [stroke])[0][0]
        xs = [p[0] for p in s if p[1] < 0]  # the samples round the drop, below the join
        self.assertGreater(max(xs) - min(xs), 0.15)

    def test_every_form_of_the_table_passes(self):
        self.assertEqual(tracing.check(), [])

    def test_a_joined_form_drawn_too_small_or_too_large_is_named(self):
        for name, i, zoom, fault in (("ba", 1, 1.0, "ba form 1: its body is 72% of the isolated form's"),
                                     ("yaa", 1, 3.0, "yaa form 1: 4.3 x 8.7 world units")):
            with self.subTest(fault=fault):
                form = tracing.STROKES[name][i]
                old = form["zoom"]
                form["zoom"] = zoom
                try:
                    got = tracing.size_fault(name, i)
                finally:
                    form["zoom"] = old
                self.assertTrue(got and got.startswith(fault), got)
                self.assertIsNone(tracing.size_fault(name, i))

    def test_a_side_form_whose_pictures_leave_the_screen_is_named(self):
        # The slots of an earlier layout (7 units out, scale 0.45) cut the picture of an isolated
        # ba off the right edge of a 16:9 screen.
        old = tracing.SIDE_X, tracing.SIDE_SCALE
        tracing.SIDE_X, tracing.SIDE_SCALE = 7.0, 0.45
        try:
            got = tracing.size_fault("ba", 0)
        finally:
            tracing.SIDE_X, tracing.SIDE_SCALE = old
        self.assertTrue(got and got.startswith("ba form 0: in the right side slot its pictures reach x 9.05"), got)
        self.assertIsNone(tracing.size_fault("ba", 0))

    def test_the_table_names_the_reason_of_a_lower_floor_and_keeps_zooms_sane(self):
        ok = {"code": "FE8D", "strokes": ALF and [ALF]}
        for form, fault in (({"min_cover": 0.9}, "a lower cover floor"), ({"why": "x"}, "a lower cover floor"),
                            ({"zoom": 0.5}, "zoom 0.5 is not from 1 to 3"),
                            ({"strokes": [ALF * 9]}, "each stroke has 1 to 24 points")):
            with self.subTest(form=form):
                with self.assertRaises(ValueError) as e:
                    tracing.validate({"alf": [dict(ok, **form), ok, ok]}, {"alf": []})
                self.assertIn(f"strokes.json: alf form 0: {fault}", str(e.exception))

    def test_a_form_written_in_one_movement_with_a_lift_in_its_body_is_refused(self):
        # Isolated geem as the table had it: the head its own stroke, then the bowl begun again below it.
        head = [[590, 236], [500, 222], [400, 208], [320, 214], [240, 218], [160, 200], [100, 178]]
        bowl = [[335, 180], [219, 66], [126, -44], [89, -239], [114, -319], [201, -419], [424, -451], [656, -444]]
        geem = tracing.STROKES["geem"]
        split = [dict(geem[0], strokes=[head, bowl, [[380, -160]]]), geem[1], geem[2]]
        cases = [
            ({"geem": split}, {"geem": [0, 1, 2]},
             "strokes.json: geem form 0 is written in one movement, but its body is 2 strokes"),
            ({"geem": geem}, {"geem": [0, 0]}, "strokes.json: geem: one_movement lists"),
            ({"geem": geem}, {"geem": [3]}, "strokes.json: geem: one_movement lists"),
            ({"geem": geem}, {}, "strokes.json: geem: one_movement lists"),
        ]
        for table, listed, fault in cases:
            with self.subTest(fault=fault, listed=listed):
                with self.assertRaises(ValueError) as e:
                    tracing.validate(table, listed)
                self.assertTrue(str(e.exception).startswith(fault), str(e.exception))
        # The same split form passes where it is not listed, and a dot is no part of the body.
        tracing.validate({"geem": split}, {"geem": [1, 2]})
        tracing.validate({"geem": geem}, {"geem": [0, 1, 2]})

    def test_the_heads_of_geem_and_aeen_are_one_movement_each_side_of_the_ink(self):
        # From the head's end along one side to its tip, round the cusp and back along the other side:
        # the way out and the way back stay apart, never on one line.
        for name, i, tip in (("geem", 0, (612, 226)), ("geem", 2, (116, 202)), ("aeen", 0, (445, 300)),
                             ("aeen", 1, (385, 220))):
            with self.subTest(form=f"{name} {i}"):
                form, (strokes, _, _) = tracing.form_checkpoints(name, i)
                points = strokes[0]
                units = [form.units(x * glyphs.PPU + form.w / 2, form.h / 2 - y * glyphs.PPU) for x, y, _ in points]
                k = min(range(len(units)), key=lambda n: (units[n][0] - tip[0]) ** 2 + (units[n][1] - tip[1]) ** 2)
                # Samples a quarter of a stroke width to two widths from the tip, on either side of it; the
                # way back goes on past a stroke width.
                far = lambda p: ((p[0] - tip[0]) ** 2 + (p[1] - tip[1]) ** 2) ** 0.5
                out = [p for p in units[:k] if 20 < far(p) < 160]
                back = [p for p in units[k + 1:] if 20 < far(p) < 160]
                self.assertTrue(out and back and max(map(far, back)) > 100)
                gap = min(((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5 for a in out for b in back)
                self.assertGreater(gap, 15)
        # Final aeen's small head is a loop: up one side, over the top and down the other, the two
        # sides well apart across the head (they cross only where the loop closes, at its foot).
        form, (strokes, _, _) = tracing.form_checkpoints("aeen", 2)
        units = [form.units(x * glyphs.PPU + form.w / 2, form.h / 2 - y * glyphs.PPU) for x, y, _ in strokes[0]]
        top = max(range(len(units)), key=lambda n: units[n][1])
        across = lambda side: [p for p in side if 180 <= p[1] <= 230]
        up, down = across(units[:top]), across(units[top + 1:])
        self.assertTrue(up and down)
        self.assertGreater(min(abs(a[0] - b[0]) for a in up for b in down), 80)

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
        self.assertEqual(sheet.size, (6 * tracing.CELL, 2 * tracing.CELL))


if __name__ == "__main__":
    unittest.main()
