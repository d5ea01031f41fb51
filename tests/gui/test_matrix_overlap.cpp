// Matrix pads that overlap (a negative SPACING) show in their drawing order: each pad's fill
// and then its outline, so a later pad's fill covers the outline of an earlier pad it overlaps.
#include "gui_pixel_helpers.h"

using namespace guitest;

namespace {

class MatrixOverlapTest : public GuiPixelTest {};

TEST_F(MatrixOverlapTest, ALaterPadsFillCoversTheOutlineOfThePadItOverlaps) {
    // Two pads of 65 px in a 100 px control, overlapping by 20 px: pad 0 spans -10..55 and pad 1
    // 45..110 of the control. Pad 1 is on (filled yellow); pad 0's right outline (white) lies
    // inside pad 1. VALUE 5 selects no pad, so both outlines are white.
    ASSERT_TRUE(loadPanel("<OBJECT><ID>70</ID><TYPE>MATRIX</TYPE><WIDTH>100</WIDTH><HEIGHT>20</HEIGHT>"
                          "<SPACING>-10</SPACING><XGRID>2</XGRID><YGRID>1</YGRID><VALUE>5</VALUE>"
                          "<PAD><INDEX>1</INDEX><VALUE>1</VALUE></PAD></OBJECT>"));
    ofxGuiPanel* panel = gui->panels.at(0);
    ofxGuiObject* matrix = panel->children.at(0);
    drawGui();
    const int left = (int)(panel->objX + matrix->objX + matrix->ctrlX);
    const int middle = (int)(panel->objY + matrix->objY + matrix->ctrlY + matrix->ctrlHeight / 2);
    // Across the overlap every pixel is pad 1's fill, pad 0's outline included.
    for (int x = left + 46; x <= left + 54 + 1; ++x) {
        EXPECT_EQ(gltest::readPixel(x, middle), (gltest::Pixel{255, 221, 0, 255})) << "x " << x - left;
    }
    // Pads apart (10..45 and 55..90, rows 10..30) keep their look: pad 1's fill, pad 0's inside empty.
    ASSERT_TRUE(loadPanel("<OBJECT><ID>70</ID><TYPE>MATRIX</TYPE><WIDTH>100</WIDTH><HEIGHT>40</HEIGHT>"
                          "<SPACING>10</SPACING><XGRID>2</XGRID><YGRID>1</YGRID><VALUE>5</VALUE>"
                          "<PAD><INDEX>1</INDEX><VALUE>1</VALUE></PAD></OBJECT>"));
    panel = gui->panels.at(0);
    matrix = panel->children.at(0);
    drawGui();
    const int apartLeft = (int)(panel->objX + matrix->objX + matrix->ctrlX);
    const int apartMiddle = (int)(panel->objY + matrix->objY + matrix->ctrlY + matrix->ctrlHeight / 2);
    EXPECT_EQ(gltest::readPixel(apartLeft + 75, apartMiddle), (gltest::Pixel{255, 221, 0, 255}));
    EXPECT_EQ(gltest::readPixel(apartLeft + 30, apartMiddle), (gltest::Pixel{0, 0, 0, 255}));
}

}  // namespace
