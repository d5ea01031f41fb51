#!/usr/bin/env python3
"""Writes the seven GUI layout files of data/ from one table.

The Portuguese and English file of each screen share every panel, id, size,
range and start value; only the labels differ.  Labels are written as
Latin-1 bytes (the GUI fonts draw one glyph per byte), so every file starts
with an ISO-8859-1 declaration.

Usage: tools/make_layouts.py [DATA_DIR]        (default: data/ of the tree)
       tools/make_layouts.py --picture OUT.png  (panel map of the three screens)
"""
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------------------
# The style every layout carries (dark covers, light text, muted accents). Labels are 10 and
# 11 pixels high, readable in a dark room; each label row is as high as its font's line, with
# the baseline where the tallest accented letter and the deepest descender both fit.
STYLE = [
    ("HEADFONT", "verdana.ttf"), ("HEADSIZE", 11), ("HEADXOFF", 1), ("HEADYOFF", 10),
    ("HEADHEIGHT", 13),
    ("PARAMFONT", "automat.ttf"), ("PARAMSIZE", 10), ("PARAMXOFF", 1), ("PARAMYOFF", 9),
    ("PARAMHEIGHT", 12),
    ("BUTTONXTEXT", 4), ("BUTTONYTEXT", 0), ("FILESXTEXT", 3), ("FILESYTEXT", 3),
    ("POINTSIZE", 6), ("KNOBSIZE", 6),
    ("COVERCOLOR", "16181CE0"), ("TEXTCOLOR", "E8E8E8FF"), ("BORDERCOLOR", "5C6270FF"),
    ("FRAMECOLOR", "7A808CFF"), ("SLIDERCOLOR", "2E78B8FF"), ("AXISCOLOR", "3FA860FF"),
    ("HANDLECOLOR", "F2F2F2FF"), ("BUTTONCOLOR", "E0B020FF"), ("CURVECOLOR", "E08A20FF"),
    ("SCOPECOLOR", "E08A20FF"), ("ACTIVECOLOR", "D03A30FF"),
]
PARAMHEIGHT = dict(STYLE)["PARAMHEIGHT"]
HEADHEIGHT = dict(STYLE)["HEADHEIGHT"]

# Blend-mode labels, one per value 0..6 (Portuguese, English).
BLEND_LABELS = (
    ["normal", "soma", "multiplica", "tela", "alfa dest.", "inverte", "brilho"],
    ["normal", "add", "multiply", "screen", "dest. alpha", "invert", "glow"],
)

# Output sizes of the preferences switch, one per value 0..15.
OUTPUT_SIZES = ["160 x 120", "240 x 180", "320 x 240", "480 x 360", "640 x 480", "800 x 600",
                "1024 x 768", "1280 x 720", "1600 x 600", "1920 x 1080", "2048 x 768",
                "1920 x 480", "2048 x 768", "1920 x 480", "2400 x 600", "3072 x 768"]

PORT, ENG = 0, 1


# ---------------------------------------------------------------------------
# Widget and panel records.  A name is a (Portuguese, English) pair; None means unnamed.
def slider(wid, name, width, height, lo, hi, value, display, steps=0, kind="SLIDER"):
    return dict(type=kind, id=wid, name=name, width=width, height=height, min=lo, max=hi,
                value=value, display=display, steps=steps)


def switch(wid, name, width, height, lo, hi, value, labels):
    return dict(type="SWITCH", id=wid, name=name, width=width, height=height, min=lo, max=hi,
                value=value, display=1, labels=labels)


def color(wid, name, width, height, value="FFFFFFFF"):
    return dict(type="COLOR", id=wid, name=name, width=width, height=height, mode=0,
                value=value, display=1)


def panel(name, left, top, widgets, border=2, spacing=2):
    return dict(name=name, left=left, top=top, border=border, spacing=spacing, widgets=widgets)


def widget_height(w):
    label = PARAMHEIGHT if w["name"] else 0
    return label + w["height"]


def panel_rect(p):
    """The panel box as the GUI stacks it: (x, y, width, height).  Titles are kept narrower
    than the widgets, so the width follows from the widest widget."""
    b, s = p["border"], p["spacing"]
    h = 2 * b + (HEADHEIGHT if p["name"] else 0)
    width = 2 * b
    for i, w in enumerate(p["widgets"]):
        gap = s if (i > 0 or p["name"]) else 0
        h += widget_height(w) + gap
        width = max(width, w["width"] + 2 * b)
    return (p["left"], p["top"], width, h)


# ---------------------------------------------------------------------------
# Main screen.
SLIDER_H = 10      # control height of a main-screen slider or switch
COLOR_H = 18       # control height of a colour editor (three bars)
BPM = (0.0, 480.0)  # range of every timer, beats per minute


def bpm(wid, name, width):
    return slider(wid, name, width, SLIDER_H, BPM[0], BPM[1], 0.0, 1)


def blend(wid, width, value=0):
    return switch(wid, ("mistura", "blend"), width, SLIDER_H, 0, 6, value, BLEND_LABELS)


def video_layer_panels(n):
    """Layer n = 1..4: three columns below the slot thumbnails, one box right of them."""
    y = 192 * (n - 1)
    w3 = 142      # widget width of the three lower columns (x 362..802)
    wd = 126      # widget width of the box right of the thumbnails (x 672..802)
    return [
        panel(None, 362, y + 65, [
            slider(7 + n, ("velocidade", "speed"), w3, SLIDER_H, 0.0, 5.0, 1.0, 2),
            slider(23 + n, ("posição", "playhead"), w3, SLIDER_H, 0.0, 1.0, 0.0, 2),
            slider(39 + n, ("volume", "volume"), w3, SLIDER_H, 0.0, 10.0, 1.0, 1, steps=11),
        ]),
        panel(None, 509, y + 65, [
            slider(15 + n, ("opacidade", "opacity"), w3, SLIDER_H, 0.0, 1.0, 1.0, 2),
            blend(83 + n, w3),
            bpm(47 + n, ("passo bpm", "step bpm"), w3),
        ]),
        panel(None, 656, y + 65, [
            bpm(55 + n, ("pisca bpm", "blink bpm"), w3),
            bpm(63 + n, ("salto bpm", "jump bpm"), w3),
            bpm(67 + n, ("cor bpm", "colour bpm"), w3),
        ]),
        panel(None, 672, y + 2, [
            color(35 + n, ("matiz", "tint"), wd, COLOR_H),
            bpm(75 + n, ("negativo bpm", "invert bpm"), wd),
        ]),
    ]


def right_column_panels():
    """Layers 5..8 (camera, 3D object, image, text): two columns of x 806..1022 each."""
    w = 103
    x1, x2 = 806, 915
    cam = 0
    obj = 192
    img = 384
    txt = 576
    return [
        # Camera, below its switch and the three icons (y <= 48).
        panel(None, x1, cam + 50, [
            slider(20, ("opacidade", "opacity"), w, SLIDER_H, 0.0, 1.0, 1.0, 2),
            color(52, ("matiz", "tint"), w, COLOR_H),
            blend(88, w),
            bpm(60, ("pisca bpm", "blink bpm"), w),
            bpm(72, ("cor bpm", "colour bpm"), w),
        ]),
        panel(None, x2, cam + 50, [
            bpm(80, ("negativo bpm", "invert bpm"), w),
            slider(199, ("pintura s", "paint time s"), w, SLIDER_H, 0.0, 10.0, 0.0, 2),
            slider(200, ("esticar X", "stretch X"), w, SLIDER_H, 0.0, 1.0, 0.0, 2),
            slider(201, ("esticar Y", "stretch Y"), w, SLIDER_H, 0.0, 1.0, 0.0, 2),
            slider(202, ("vel. esticar", "stretch speed"), w, SLIDER_H, 0.0, 1.0, 0.0, 2),
        ]),
        # 3D object, below its switch (y <= 216).
        panel(None, x1, obj + 28, [
            slider(21, ("opacidade", "opacity"), w, SLIDER_H, 0.0, 1.0, 1.0, 2),
            color(53, ("matiz", "tint"), w, COLOR_H),
            blend(89, w),
        ]),
        panel(None, x2, obj + 28, [
            bpm(61, ("pisca bpm", "blink bpm"), w),
            bpm(73, ("rotação bpm", "rotate bpm"), w),
            bpm(81, ("escala bpm", "scale bpm"), w),
        ]),
        # Image, below the thumbnail and the previous/next buttons (y <= 490).
        panel(None, x1, img + 107, [
            slider(22, ("opacidade", "opacity"), w, SLIDER_H, 0.0, 1.0, 1.0, 2),
            color(54, ("matiz", "tint"), w, COLOR_H),
            blend(90, w),
        ]),
        panel(None, x2, img + 107, [
            bpm(62, ("pisca bpm", "blink bpm"), w),
            bpm(74, ("cor bpm", "colour bpm"), w),
            bpm(82, ("negativo bpm", "invert bpm"), w),
        ]),
        # Text, below the entry and font boxes (y <= 626), above the page row (y 716).
        panel(None, x1, txt + 53, [
            slider(23, ("opacidade", "opacity"), w, SLIDER_H, 0.0, 1.0, 1.0, 2),
            color(55, ("matiz", "tint"), w, COLOR_H),
            bpm(63, ("pisca bpm", "blink bpm"), w),
        ]),
        panel(None, x2, txt + 53, [
            bpm(75, ("cor bpm", "colour bpm"), w),
            slider(83, ("texto X %", "text X %"), w, SLIDER_H, 0.0, 100.0, 1.5625, 2),
            slider(193, ("texto Y %", "text Y %"), w, SLIDER_H, 0.0, 100.0, 62.5, 2),
        ]),
    ]


def main_screen():
    panels = []
    for n in range(1, 5):
        panels += video_layer_panels(n)
    panels += right_column_panels()
    # Master fader: under the page-button row, in layer 4's band.
    panels.append(panel(None, 362, 735, [
        slider(192, ("escurecer %", "fade to black %"), 436, 12, 0.0, 100.0, 0.0, 1),
    ]))
    return panels


# ---------------------------------------------------------------------------
# Tramova screen.
POS_W = 62  # position slider under a 64-pixel thumbnail (panel border 1)


def position_panel(wid, x, y):
    return panel(None, x, y, [slider(wid, None, POS_W, 10, 0.0, 1.0, 0.0, 2)], border=1, spacing=0)


def tramova_screen():
    panels = []
    # One playhead under every gridA thumbnail (drawn at y 52 + 76 r, 48 high).
    for c in range(5):
        for r in range(4):
            panels.append(position_panel(93 + 2 * (c * 4 + r), 513 + 107 * c, 101 + 76 * r))
    # gridB thumbnails at y 389 + 74 r.
    for c in range(5):
        for r in range(2):
            panels.append(position_panel(133 + 2 * (c * 2 + r), 513 + 107 * c, 438 + 74 * r))
    # Sound rows: row 1 icons end at y 622, row 2 icons at y 733 (the page row ends there too).
    for i in range(5):
        panels.append(position_panel(153 + 2 * i, 513 + 107 * i, 623))
    for i in range(5):
        panels.append(position_panel(163 + 2 * i, 513 + 107 * i, 735))
    # Grid and sound settings in the strip between the browser and the grids.
    w = 133
    panels += [
        panel(("Grade A", "Grid A"), 362, 52, [
            slider(173, ("volume", "volume"), w, SLIDER_H, 0.0, 10.0, 1.0, 1, steps=11),
            slider(174, ("velocidade", "speed"), w, SLIDER_H, 0.0, 5.0, 1.0, 2),
            slider(175, ("opacidade", "opacity"), w, SLIDER_H, 0.0, 1.0, 1.0, 2),
        ]),
        panel(("Grade B", "Grid B"), 362, 389, [
            slider(177, ("volume", "volume"), w, SLIDER_H, 0.0, 10.0, 1.0, 1, steps=11),
            slider(178, ("velocidade", "speed"), w, SLIDER_H, 0.0, 5.0, 1.0, 2),
            slider(179, ("opacidade", "opacity"), w, SLIDER_H, 0.0, 1.0, 1.0, 2),
            switch(180, ("mistura", "blend"), w, SLIDER_H, 0, 6, 1, BLEND_LABELS),
        ]),
        panel(("Sons", "Sounds"), 362, 572, [
            slider(182, ("volume 1 %", "volume 1 %"), w, SLIDER_H, 0.0, 100.0, 100.0, 1),
            slider(183, ("balanço 1", "pan 1"), w, SLIDER_H, 0.0, 1.0, 0.5, 2),
            slider(185, ("volume 2 %", "volume 2 %"), w, SLIDER_H, 0.0, 100.0, 100.0, 1),
            slider(186, ("balanço 2", "pan 2"), w, SLIDER_H, 0.0, 1.0, 0.5, 2),
        ]),
        # Last in the file, so that its announcement re-applies the grid and row volumes
        # announced before it.
        panel(("Geral", "Master"), 362, 230, [
            slider(188, ("volume geral %", "master volume %"), w, SLIDER_H, 0.0, 100.0, 100.0, 1),
            slider(190, ("escurecer %", "fade to black %"), w, SLIDER_H, 0.0, 100.0, 0.0, 1),
        ]),
    ]
    return panels


# ---------------------------------------------------------------------------
# Preferences screen.
def preferences_screen(language):
    w = 480
    return [
        panel(("Preferências", "Preferences"), 362, 300, [
            switch(195, ("idioma", "language"), w, 14, 0, 1, language,
                   (["português", "inglês"], ["Portuguese", "English"])),
            switch(196, ("tamanho da saída", "output size"), w, 14, 0, 15, 4,
                   (OUTPUT_SIZES, OUTPUT_SIZES)),
            switch(197, ("tela cheia", "fullscreen"), w, 14, 0, 1, 0,
                   (["não", "sim"], ["off", "on"])),
        ], border=4, spacing=6),
    ]


# ---------------------------------------------------------------------------
# Writer.
def fmt_number(v):
    if isinstance(v, int):
        return str(v)
    text = ("%.6f" % v).rstrip("0")
    return text + "0" if text.endswith(".") else text


def element(lines, depth, key, value):
    text = "" if value is None else (value if isinstance(value, str) else fmt_number(value))
    lines.append("    " * depth + "<%s>%s</%s>" % (key, escape(text), key))


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def write_widget(lines, w, lang, depth):
    lines.append("    " * depth + "<OBJECT>")
    d = depth + 1
    element(lines, d, "ID", w["id"])
    element(lines, d, "TYPE", w["type"])
    element(lines, d, "NAME", w["name"][lang] if w["name"] else "")
    element(lines, d, "WIDTH", w["width"])
    element(lines, d, "HEIGHT", w["height"])
    element(lines, d, "DISPLAY", w["display"])
    if w["type"] in ("SLIDER", "KNOB"):
        element(lines, d, "STEPS", w["steps"])
        element(lines, d, "MIN", float(w["min"]))
        element(lines, d, "MAX", float(w["max"]))
        element(lines, d, "VALUE", float(w["value"]))
    elif w["type"] == "COLOR":
        element(lines, d, "MODE", w["mode"])
        element(lines, d, "VALUE", w["value"])
    elif w["type"] == "SWITCH":
        element(lines, d, "MIN", w["min"])
        element(lines, d, "MAX", w["max"])
        element(lines, d, "VALUE", w["value"])
        for k, text in enumerate(w["labels"][lang]):
            lines.append("    " * d + "<STRING>")
            element(lines, d + 1, "VALUE", w["min"] + k)
            element(lines, d + 1, "TEXT", text)
            lines.append("    " * d + "</STRING>")
    lines.append("    " * depth + "</OBJECT>")


def layout_text(panels, lang, active=1):
    lines = ['<?xml version="1.0" encoding="ISO-8859-1"?>',
             "<!-- Written by tools/make_layouts.py: change the tables there and run it again. -->",
             "<UI>"]
    element(lines, 1, "VERSION", "0.10")
    element(lines, 1, "ISACTIVE", active)
    element(lines, 1, "DOUPDATE", 0)
    lines.append("    <STYLE>")
    for key, value in STYLE:
        element(lines, 2, key, value)
    lines.append("    </STYLE>")
    for p in panels:
        lines.append("    <OBJECT>")
        element(lines, 2, "ID", 0)
        element(lines, 2, "TYPE", "PANEL")
        element(lines, 2, "NAME", p["name"][lang] if p["name"] else "")
        element(lines, 2, "LEFT", p["left"])
        element(lines, 2, "TOP", p["top"])
        element(lines, 2, "BORDER", p["border"])
        element(lines, 2, "SPACING", p["spacing"])
        for w in p["widgets"]:
            write_widget(lines, w, lang, 2)
        lines.append("    </OBJECT>")
    lines.append("</UI>")
    return "\n".join(lines) + "\n"


def layouts():
    """File name -> (panels, language, ISACTIVE)."""
    return {
        "ofxGui.xml": ([], PORT, 0),
        "gui_OZ_Port.xml": (main_screen(), PORT, 1),
        "gui_OZ_Eng.xml": (main_screen(), ENG, 1),
        "gui_TR_Port.xml": (tramova_screen(), PORT, 1),
        "gui_TR_Eng.xml": (tramova_screen(), ENG, 1),
        "gui_Pref_Port.xml": (preferences_screen(0), PORT, 1),
        "gui_Pref_Eng.xml": (preferences_screen(1), ENG, 1),
    }


def write_all(folder):
    os.makedirs(folder, exist_ok=True)
    for name, (panels, lang, active) in layouts().items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(layout_text(panels, lang, active).encode("latin-1"))


# ---------------------------------------------------------------------------
# Check picture: the panel boxes of the three screens over the engine's regions.
def engine_regions(screen):
    """(x, y, w, h) rectangles (inclusive, like the engine's) that panels must leave free."""
    r = [(0, 716, 1023, 17), (0, 0, 29, 39), (38, 0, 20, 39), (75, 0, 21, 39), (104, 0, 20, 39),
         (141, 0, 20, 39)]
    if screen == "main":
        r.append((0, 40, 359, 675))                        # browser and lists
        for L in range(4):
            y = 192 * L
            r += [(371, 7 + y, 18, 17), (372, 8 + y, 16, 16), (394, 9 + y, 273, 47),
                  (395, 10 + y, 274, 54), (815, 7 + y, 19, 17), (817, 8 + y, 16, 16)]
        r += [(813, 29, 20, 19), (837, 29, 19, 19), (861, 29, 20, 19), (823, 414, 64, 48),
              (819, 467, 22, 23), (855, 467, 22, 23), (816, 604, 23, 22), (850, 604, 23, 22),
              (815, 728, 200, 25), (331, 691, 19, 19)]
    elif screen == "tramova":
        r.append((0, 40, 359, 675))
        for c in range(5):
            x = 513 + 107 * c
            for row in range(4):
                r += [(x, 52 + 76 * row, 64, 48), (x, 52 + 74 * row, 64, 48),
                      (x - 2, 44 + 74 * row, 68, 7), (x, 51 + 76 * row, 65, 49)]
                r.append(([502, 608, 716, 822, 930][c], [64, 138, 213, 288][row], 10, 28))
                r.append((509 + 107 * c - 4, 77 + 75 * row - 4, 8, 8))
            for row in range(2):
                r += [(x, 389 + 74 * row, 64, 48), (x - 2, 381 + 74 * row, 68, 7),
                      (x, 388 + 74 * row, 65, 49)]
            r += [(x, 572, 64, 50), (x, 685, 64, 48), (x - 2, 564, 68, 7), (x - 2, 677, 68, 7),
                  (x, 573, 65, 49), (x, 684, 65, 49)]
    else:
        r.append((1001, 0, 22, 19))
    return r


def png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def picture(path):
    width, height = 1024, 768 * 3
    pix = bytearray(width * height * 3)

    def fill(x, y, w, h, rgb, yoff, outline=False):
        for yy in range(max(0, y), min(768, y + h + 1)):
            for xx in range(max(0, x), min(1024, x + w + 1)):
                if outline and not (yy in (y, y + h) or xx in (x, x + w)):
                    continue
                i = ((yy + yoff) * width + xx) * 3
                pix[i:i + 3] = bytes(rgb)

    for k, (screen, panels) in enumerate([("main", main_screen()), ("tramova", tramova_screen()),
                                          ("prefs", preferences_screen(0))]):
        off = 768 * k
        for rect in engine_regions(screen):
            fill(*rect, (150, 40, 40), off)
        for y in (192, 384, 576):
            fill(361, y, 662, 0, (60, 60, 60), off)
        fill(803, 0, 0, 767, (60, 60, 60), off)
        for p in panels:
            x, y, w, h = panel_rect(p)
            fill(x, y, w, h, (40, 90, 160), off)
            fill(x, y, w, h, (230, 230, 230), off, outline=True)
        fill(0, 767, 1023, 0, (255, 255, 0), off)
    png(path, width, height, pix)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--picture":
        picture(sys.argv[2])
    else:
        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        write_all(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data"))
