#!/usr/bin/env python3
"""Overlays the program's click areas and engine-drawn items on a control-screen picture.

Usage: python3 tools/check_regions.py {main|tramova|prefs} PICTURE.png OUT.png

Click areas are outlined in red, places the program draws into in green, and, when the layout
generator tools/make_layouts.py is there, the boxes of the GUI panels of that screen in
translucent blue. Look at OUT.png to check that each button of the picture lies on its click
area and that no label hides under a panel. Rectangles are inclusive pixel ranges (x0, y0, x1, y1).
"""
import os
import subprocess
import sys

TOP_BAR = [(0, 0, 29, 39), (38, 0, 58, 39), (75, 0, 96, 39), (104, 0, 124, 39), (141, 0, 161, 39)]
PAGE_BUTTONS = [(9 + 30 * (k - 1), 716, 38 + 30 * (k - 1), 733) for k in range(1, 10)]
LEFT_DRAWN = (
    [(14, 61, 173, 180), (191, 61, 350, 180)]                      # hover preview, output preview
    + [(10 + 70 * c, 200 + 54 * r, 73 + 70 * c, 247 + 54 * r) for r in range(9) for c in range(5)]
)


def main_regions():
    clicks = list(TOP_BAR) + PAGE_BUTTONS
    clicks.append((331, 691, 350, 710))                               # random folder
    for band in range(4):
        y0 = 192 * band
        clicks.append((371, y0 + 7, 389, y0 + 24))                     # video layer switch
        clicks.append((815, y0 + 7, 834, y0 + 24))                     # side layer switch
        for x0, x1 in ((394, 460), (461, 529), (530, 599), (600, 667)):
            clicks.append((x0, y0 + 9, x1, y0 + 56))                   # bank cells
    clicks += [(813, 29, 833, 48), (837, 29, 856, 48), (861, 29, 881, 48)]   # camera icons
    clicks += [(819, 467, 841, 490), (855, 467, 877, 490)]           # picture previous / next
    clicks += [(816, 604, 839, 626), (850, 604, 873, 626)]           # text entry / font
    drawn = list(LEFT_DRAWN)
    for band in range(4):
        y0 = 192 * band
        for b in range(4):
            drawn.append((395 + 70 * b, y0 + 10, 458 + 70 * b, y0 + 57))   # slot thumbnails
            drawn.append((395 + 70 * b, y0 + 58, 458 + 70 * b, y0 + 63))   # bank bar
        drawn.append((372, y0 + 8, 388, y0 + 24))                      # LED
        drawn.append((817, y0 + 8, 833, y0 + 24))
    drawn += [(823, 414, 886, 461), (815, 728, 1014, 752)]           # picture thumbnail, text box
    return clicks, drawn


def tramova_regions():
    clicks = list(TOP_BAR) + PAGE_BUTTONS
    drawn = list(LEFT_DRAWN)
    marks_x = (502, 608, 716, 822, 930)
    marks_y = (64, 138, 213, 288)
    for c in range(5):
        x = 513 + 107 * c
        for r in range(4):
            clicks.append((x, 52 + 74 * r, x + 64, 100 + 74 * r))        # gridA cell
            clicks.append((x - 2, 44 + 74 * r, x + 66, 51 + 74 * r))     # gridA cue strip
            clicks.append((marks_x[c], marks_y[r], marks_x[c] + 10, marks_y[r] + 28))
            drawn.append((x, 52 + 76 * r, x + 63, 99 + 76 * r))
        for r in range(2):
            clicks.append((x, 389 + 74 * r, x + 64, 437 + 74 * r))
            clicks.append((x - 2, 381 + 74 * r, x + 66, 388 + 74 * r))
            drawn.append((x, 389 + 74 * r, x + 63, 436 + 74 * r))
        for y_icon, y_click, y_cue in ((574, 572, 564), (685, 685, 677)):
            clicks.append((x, y_click, x + 64, y_click + 48))
            clicks.append((x - 2, y_cue, x + 66, y_cue + 7))
            drawn.append((x, y_icon, x + 63, y_icon + 47))
    return clicks, drawn


def prefs_regions():
    return list(TOP_BAR) + [(1001, 0, 1023, 19)], []


SCREENS = {"main": main_regions, "tramova": tramova_regions, "prefs": prefs_regions}


def panel_boxes(screen):
    """Panel rectangles of the screen's layout, or none when the layout generator is absent."""
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    try:
        import make_layouts
    except ImportError:
        return []
    panels = {"main": make_layouts.main_screen, "tramova": make_layouts.tramova_screen,
              "prefs": lambda: make_layouts.preferences_screen(0)}[screen]()
    boxes = []
    for p in panels:
        x, y, w, h = make_layouts.panel_rect(p)
        boxes.append((x, y, x + w, y + h))
    return boxes


def main(argv):
    if len(argv) != 4 or argv[1] not in SCREENS:
        sys.stderr.write(__doc__)
        return 2
    clicks, drawn = SCREENS[argv[1]]()
    args = ["convert", argv[2], "-strokewidth", "1", "-stroke", "#4080ff", "-fill", "#2050c060"]
    for x0, y0, x1, y1 in panel_boxes(argv[1]):
        args += ["-draw", "rectangle %d,%d %d,%d" % (x0, y0, x1, y1)]
    args += ["-fill", "none"]
    args += ["-stroke", "#00ff0080"]
    for x0, y0, x1, y1 in drawn:
        args += ["-draw", "rectangle %d,%d %d,%d" % (x0, y0, x1, y1)]
    args += ["-stroke", "#ff2020c0"]
    for x0, y0, x1, y1 in clicks:
        args += ["-draw", "rectangle %d,%d %d,%d" % (x0, y0, x1, y1)]
    args.append(argv[3])
    return subprocess.call(args)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
