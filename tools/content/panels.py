"""The parents' side: the gate, the information and sponsors panels (made at run time under the
pop-up holder), the sign-up panel, and the update pop-up on the persistent root.
"""
import hashlib

from . import art, sounds
from .builder import FULL, Scene, call, comp, rect, ref

NAME = "panels"

# The pictures are drawn here: their recorded inputs carry this file's digest.
DRAWN = hashlib.sha256(open(__file__, "rb").read()).hexdigest()[:16]

BOX = art.rgba("#FFF4DC")
INK = (0.22, 0.2, 0.32, 1)
GREEN, ORANGE, BLUE, GREY = art.rgba("#5CB85C"), art.rgba("#F0A04B"), art.rgba("#4A90D9"), art.rgba("#9AA3AE")
TILE_COLOURS = [art.rgba("#F7C948"), art.rgba("#7FC8A9"), art.rgba("#E58FB1")]


class _Refs:
    pass


def _picture(out, path, inputs, draw):
    if isinstance(out, _Refs):
        return {"asset": path}
    return art.picture(out, path, "drawn", dict(inputs, drawn=DRAWN), draw)


def box_sprite(out, name, size, colour, gloss=True):
    return _picture(out, f"Sprites/UI/Panels/{name}", {"size": list(size), "colour": list(colour), "gloss": gloss},
                    lambda: art.soft_shadow(art.rounded(size, colour, 32, highlight=gloss), offset=(0, 5), blur=5))


def button_sprite(out, name, colour):
    return _picture(out, f"Sprites/UI/Panels/{name}", {"colour": list(colour)},
                    lambda: art.rounded((360, 130), colour, 50))


# The sign-up panel's close mark: a white cross on a red disc with a white rim, the close sign a
# child knows without reading the word beside it. Its side is the HUD buttons' tap height and more.
CLOSE_RED = art.rgba("#E0413A")
CLOSE_MARK_PX = 150


def close_mark():
    Image = art._pil()[0]
    side = CLOSE_MARK_PX
    pad = 8  # room for the shadow
    face = side - 2 * pad
    disc = art.rounded((face, face), CLOSE_RED, face // 2, highlight=False)

    def paint(d, k):
        d.ellipse((2 * k, 2 * k, (face - 3) * k, (face - 3) * k), outline=(255, 255, 255, 255), width=7 * k)
        lo, hi = face * 0.31, face * 0.69
        for (x0, y0), (x1, y1) in (((lo, lo), (hi, hi)), ((hi, lo), (lo, hi))):
            d.line((x0 * k, y0 * k, x1 * k, y1 * k), fill=(255, 255, 255, 255), width=round(face * 0.12) * k)
        # Round ends on the bars.
        r = face * 0.06
        for x, y in ((lo, lo), (hi, hi), (hi, lo), (lo, hi)):
            d.ellipse(((x - r) * k, (y - r) * k, (x + r) * k, (y + r) * k), fill=(255, 255, 255, 255))
    disc = Image.alpha_composite(disc, art.smooth((face, face), paint))
    out = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    out.alpha_composite(art.soft_shadow(disc, offset=(0, 3), blur=3), (pad - 3, pad - 3))
    return out


def text(sc, parent, name, value, size, area, color=INK, shaped=True):
    """A label; fixed Arabic carries FixArabicText (shaped once, on its first frame)."""
    comps = [comp("Text", text=value, font_size=size, color=list(color), alignment="MiddleCenter",
                  raycast_target=False)]
    if shaped:
        comps.append(comp("FixArabicText"))
    return sc.obj(name, parent=parent, rect=area, components=comps)


def btn(sc, parent, name, sprite, anchor, pos, size, value, on_click=(), label_shaped=True, font=48):
    b = sc.obj(name, parent=parent, rect=rect(anchor, pos, size),
               components=[comp("Image", sprite=sprite), comp("Button", on_click=list(on_click))])
    lab = text(sc, b, "Label", value, font, dict(FULL), color=(1, 1, 1, 1), shaped=label_shaped)
    return b, lab


def panel_root(sc, name, component, **fields):
    root = sc.obj(name, rect=dict(FULL))
    pc = sc.add(root, comp(component, **fields))
    # Opens by growing from nothing; starts closed.
    sc.add(root, comp("UIScreenAnimator", isScaleAnimation=True, insideScreenVal=[1, 1, 1],
                      outsideScreenVal=[0, 0, 0], animationSpeed=0.3, ease="OutBack", exitEase="InBack"))
    return root, pc


class Art:
    """The panels' pictures: made with `out`, or only referred to with None."""

    def __init__(self, out):
        if out is None:
            out = _Refs()
        # Drawn at half size and stretched: large textured quads draw badly in the software renderer.
        # A panel's box has no glossy band: under a heading and text it reads as a title box
        # that the text runs over.
        self.box = box_sprite(out, "Box", (600, 420), BOX, gloss=False)
        self.small_box = box_sprite(out, "SmallBox", (500, 300), BOX, gloss=False)
        self.green = button_sprite(out, "ButtonGreen", GREEN)
        self.orange = button_sprite(out, "ButtonOrange", ORANGE)
        self.blue = button_sprite(out, "ButtonBlue", BLUE)
        self.grey = button_sprite(out, "ButtonGrey", GREY)
        self.close_mark = _picture(out, "Sprites/UI/Panels/CloseMark", {"side": CLOSE_MARK_PX, "colour": list(CLOSE_RED)},
                                   close_mark)
        self.tiles = [box_sprite(out, f"Tile{i + 1}", (300, 300), c) for i, c in enumerate(TILE_COLOURS)]


def boxed(sc, root, sprite, size=(1200, 780)):
    return sc.obj("Box", parent=root, rect=rect((0.5, 0.5), (0, 0), size), components=[comp("Image", sprite=sprite)])


def parents_gate(out, a):
    wrong = sounds.clip(out, "Audio/Sfx/GateWrong", [330, 262], 0.16)
    fresh = sounds.clip(out, "Audio/Sfx/GateNewQuestion", [523, 392, 523], 0.12)
    sc = Scene()
    root, pc = panel_root(sc, "ParentsOnlyPanel", "ParentsOnlyQuestion", InourrectSound=wrong,
                          NewQuestionSound=fresh)
    sc.add(root, comp("AudioSource", play_on_awake=False))
    box = boxed(sc, root, a.box)
    text(sc, box, "Heading", "للأهل فقط", 72, rect((0.5, 1), (0, -95), (1000, 120)))
    # The gate shapes its own question line and labels.
    q = text(sc, box, "QuestionText", "", 80, rect((0.5, 0.5), (0, 110), (1000, 150)), shaped=False)
    labels = []
    for i in range(4):
        _, lab = btn(sc, box, f"Answer{i}", a.blue, (0.5, 0.5), (-405 + i * 270, -120), (230, 170), "", label_shaped=False,
                     font=72)
        labels.append(ref(lab))
    btn(sc, box, "GateCloseButton", a.grey, (0.5, 0), (0, 95), (300, 110), "إغلاق", [call(pc, "Close")])
    pc["fields"].update(TextQuestion=ref(q), TextAnswers=labels)
    out.json("Prefabs/UI/ParentsOnlyPanel.prefab.json", sc)


INFO_TEXT = ("يعلّم التطبيق الأطفال حروف الهجاء الثمانية والعشرين على خمس جزر، "
             "ويُحفظ تقدّم الطفل على هذا الجهاز.")


def info_panel(out, a):
    sc = Scene()
    root, pc = panel_root(sc, "InfoPanel", "InfoPanel")
    box = boxed(sc, root, a.box)
    text(sc, box, "Heading", "معلومات للأهل", 72, rect((0.5, 1), (0, -95), (1000, 120)))
    text(sc, box, "About", INFO_TEXT, 44, rect((0.5, 0.5), (0, 120), (1040, 200)))
    create, _ = btn(sc, box, "CreateAccountButton", a.green, (0.5, 0.5), (-210, -90), (380, 130), "إنشاء حساب",
                    [call(pc, "OnCreateAccountSelected")])
    btn(sc, box, "SponsorsButton", a.blue, (0.5, 0.5), (210, -90), (380, 130), "الرعاة",
        [call(pc, "OnSponsersButtonClicked")])
    btn(sc, box, "RateButton", a.orange, (0.5, 0), (-210, 110), (380, 120), "قيّم التطبيق", [call(pc, "OnRateAppSelected")])
    btn(sc, box, "InfoCloseButton", a.grey, (0.5, 0), (210, 110), (380, 120), "إغلاق", [call(pc, "CloseScreen")])
    pc["fields"]["RegisterAccount"] = ref(create["components"][1])
    out.json("Prefabs/UI/InfoPanel.prefab.json", sc)


# No partner is known yet: the tiles say plainly that a partner's name goes there ("partner's name"),
# so no parent reads a made-up organisation as a real one. Content/CREDITS.md lists them as placeholders.
SPONSORS = ["اسم الشريك"] * 3


def sponsors_panel(out, a):
    sc = Scene()
    root, pc = panel_root(sc, "SponsorsPanel", "SponsorsPanel")
    box = boxed(sc, root, a.box)
    text(sc, box, "Heading", "شركاؤنا", 72, rect((0.5, 1), (0, -95), (1000, 120)))
    for i, name in enumerate(SPONSORS):
        tile = sc.obj(f"Sponsor{i + 1}", parent=box, rect=rect((0.5, 0.5), (-340 + i * 340, 20), (290, 290)),
                      components=[comp("Image", sprite=a.tiles[i], raycast_target=False)])
        text(sc, tile, "Name", name, 42, dict(FULL))
    btn(sc, box, "SponsorsCloseButton", a.grey, (0.5, 0), (0, 95), (300, 110), "إغلاق", [call(pc, "CloseScreen")])
    out.json("Prefabs/UI/SponsorsPanel.prefab.json", sc)


def field(sc, parent, name, pos, placeholder, limit, content, extra=(), shaped_placeholder=True):
    """A text-input field with its text and an Arabic placeholder."""
    f = sc.obj(name, parent=parent, rect=rect((0.5, 0.5), pos, (760, 110)),
               components=[comp("Image", color=[1, 1, 1, 1])])
    typed = sc.obj("Text", parent=f, rect=dict(FULL),
                   components=[comp("Text", text="", font_size=48, color=list(INK), alignment="MiddleCenter",
                                    raycast_target=False)])
    ph_comps = [comp("Text", text=placeholder, font_size=44, color=[0.55, 0.55, 0.6, 1], alignment="MiddleCenter",
                     raycast_target=False)]
    if shaped_placeholder:
        ph_comps.append(comp("FixArabicText"))
    ph = sc.obj("Placeholder", parent=f, rect=dict(FULL), components=ph_comps)
    c = sc.add(f, comp("InputField", text_component=ref(typed["components"][0]), placeholder=ref(ph["components"][0]),
                       character_limit=limit, content_type=content))
    for e in extra:
        sc.add(f, e)
    return f, c


# The number the panel accepts: a plus sign and twelve digits.
PHONE_ERROR = "رقم غير صحيح: اكتب + ثم 12 رقماً"


def registration_panel(out, a):
    sc = Scene()
    root, pc = panel_root(sc, "RegistrationPanel", "RegistrationPanel")
    box = boxed(sc, root, a.box, (1200, 900))
    # The heading shares its row with the close button; the first page sits below both.
    text(sc, box, "Heading", "إنشاء حساب", 68, rect((0.5, 1), (0, -110), (1000, 110)))

    first = sc.obj("RegisterPage", parent=box, rect=dict(FULL))
    _, name = field(sc, first, "NameField", (0, 170), "الاسم", 40, "Name")
    phone_obj, phone = field(sc, first, "PhoneField", (0, 40), "رقم الهاتف", 13, "Standard",
                             extra=[comp("ArabicText", arabic=False, CheckPhonNum=True)], shaped_placeholder=False)
    # Under the phone field while a refused number is shown: what is wrong and the form it takes.
    error = text(sc, first, "PhoneError", PHONE_ERROR, 34, rect((0.5, 0.5), (0, -50), (900, 60)),
                 color=(0.85, 0.15, 0.15, 1))
    _, mail = field(sc, first, "EmailField", (0, -145), "البريد الإلكتروني", 80, "EmailAddress")
    sign_up, _ = btn(sc, first, "SignUpButton", a.green, (0.5, 0.5), (0, -305), (400, 130), "تسجيل")

    code = sc.obj("CodePage", parent=box, rect=dict(FULL))
    number = text(sc, code, "PhoneNumberText", "", 56, rect((0.5, 0.5), (0, 190), (900, 100)), shaped=False)
    _, code_field = field(sc, code, "CodeField", (0, 40), "رمز التحقق", 6, "Pin")
    feedback = text(sc, code, "FeedbackMessage", "تعذّر التحقق، حاول مرة أخرى", 44,
                    rect((0.5, 0.5), (0, -90), (950, 90)), color=(0.85, 0.15, 0.15, 1))
    resend, _ = btn(sc, code, "ResendButton", a.orange, (0.5, 0.5), (0, -230), (520, 120), "إعادة إرسال الرمز",
                    [call(pc, "OnResendClicked")])
    # The way out a child finds first (a tap on the dimmed background does nothing): the close mark
    # at the panel's outer corner, the word beside it, one button as large as the HUD's buttons and
    # more, inside the box's drawn edge (its picture has a shadow margin of 30 units).
    close, word = btn(sc, box, "RegistrationCloseButton", a.grey, (1, 1), (-214, -120), (340, CLOSE_MARK_PX),
                      "إغلاق", [call(pc, "Close")], font=44)
    word["rect"] = rect((0, 0.5), (95, 0), (190, CLOSE_MARK_PX))
    sc.obj("CloseMark", parent=close, rect=rect((1, 0.5), (-CLOSE_MARK_PX // 2, 0), (CLOSE_MARK_PX, CLOSE_MARK_PX)),
           components=[comp("Image", sprite=a.close_mark)])
    pc["fields"].update(
        phoneError=ref(error["components"][0]), closeButton=ref(close["components"][1]),
        registerPopUpHolder=ref(first), Name=ref(name), PhoneNum=ref(phone), Email=ref(mail),
        select=ref(sign_up["components"][1]), AT=ref(phone_obj["components"][-1]), codePopUpHolder=ref(code),
        codeField=ref(code_field), phoneNumberField=ref(number["components"][0]),
        feedbackMessage=ref(feedback["components"][0]), reSendCode=ref(resend["components"][1]))
    out.json("Prefabs/UI/RegistrationPanel.prefab.json", sc)


def force_update_popup(out, sc, parent):
    """The update pop-up, inactive under the persistent root's pop-up canvas; its pictures are made
    by build() with the panels'."""
    a = Art(None)
    root = sc.obj("ForceUpdatePopUp", parent=parent, active=False, rect=dict(FULL))
    pc = sc.add(root, comp("ForceUpdatePopUp"))
    sc.add(root, comp("UIScreenAnimator", isScaleAnimation=True, insideScreenVal=[1, 1, 1],
                      outsideScreenVal=[0, 0, 0], animationSpeed=0.3, ease="OutBack", exitEase="InBack"))
    box = boxed(sc, root, a.small_box, (1000, 600))
    text(sc, box, "Title", "يتوفر إصدار جديد من التطبيق", 60, rect((0.5, 1), (0, -110), (920, 120)))
    text(sc, box, "Line", "حدّث التطبيق للحصول على أحدث الدروس", 44, rect((0.5, 0.5), (0, 20), (920, 120)))
    btn(sc, box, "UpdateButton", a.green, (0.5, 0), (-200, 110), (340, 120), "تحديث", [call(pc, "OnUpdateClicked")])
    btn(sc, box, "CancelButton", a.grey, (0.5, 0), (200, 110), (340, 120), "لاحقاً", [call(pc, "OnCancelClicked")])
    return root


def build(out):
    a = Art(out)
    parents_gate(out, a)
    info_panel(out, a)
    sponsors_panel(out, a)
    registration_panel(out, a)
