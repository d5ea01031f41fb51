// The point record that travels with SetPoint holds as many bytes as its announced length:
// a listener that reads all of them reads the point's x, y and z (0) and nothing beyond it.
#include "gui_test_helpers.h"

#include <cstring>

using namespace guitest;

namespace {

// The three widgets that announce a point after load, each followed in memory by fields that
// are not zero (the pad's min.x of 3, the editor's and the scope's vectors).
const char* kPointWidgets =
    "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE>"
    "<OBJECT><ID>1</ID><TYPE>XYPAD</TYPE><WIDTH>100</WIDTH><HEIGHT>100</HEIGHT><MIN_X>3</MIN_X><MIN_Y>4</MIN_Y>"
    "<MAX_X>10</MAX_X><MAX_Y>10</MAX_Y><VALUE_X>5</VALUE_X><VALUE_Y>6</VALUE_Y></OBJECT>"
    "<OBJECT><ID>2</ID><TYPE>POINTS</TYPE><WIDTH>100</WIDTH><HEIGHT>100</HEIGHT><MAX_X>10</MAX_X><MAX_Y>10</MAX_Y>"
    "<VALUE_X>2</VALUE_X><VALUE_Y>1</VALUE_Y></OBJECT>"
    "<OBJECT><ID>3</ID><TYPE>SCOPE</TYPE><WIDTH>100</WIDTH><HEIGHT>100</HEIGHT><LENGTH>4</LENGTH>"
    "<VALUE_X>2</VALUE_X><VALUE_Y>0.5</VALUE_Y></OBJECT>"
    "</OBJECT></UI>";

class PointRecordTest : public GuiTest {};

TEST_F(PointRecordTest, AllAnnouncedBytesAreTheRecordsOwnPointAndZeros) {
    struct Read {
        int id;
        int length;
        float xyz[3];
        unsigned char rest[kGuiPointLength - 3 * sizeof(float)];
    };
    std::vector<Read> reads;
    recorder().hook = [&reads](const Event& e) {
        if (e.task != SetPoint) return;
        Read r{e.id, e.length, {}, {}};
        if (e.length == kGuiPointLength) {
            unsigned char bytes[kGuiPointLength];
            std::memcpy(bytes, e.data, kGuiPointLength);  // every byte the length announces
            std::memcpy(r.xyz, bytes, sizeof r.xyz);
            std::memcpy(r.rest, bytes + sizeof r.xyz, sizeof r.rest);
        }
        reads.push_back(r);
    };
    ASSERT_TRUE(gui->loadLayout(layout("points.xml", kPointWidgets)));
    gui->mousePressed(75, 250, 0);  // the scope's cursor moved to sample 3 and sent again
    gui->mouseReleased(75, 250, 0);
    struct Expected {
        int id;
        float x, y;
    } expected[] = {{1, 5, 6}, {2, 2, 5}, {3, 2, 0.5f}, {3, 3, 0.5f}};
    ASSERT_EQ(reads.size(), 4u);
    for (size_t i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE("SetPoint " + std::to_string(i) + " of id " + std::to_string(reads[i].id));
        EXPECT_EQ(reads[i].id, expected[i].id);
        ASSERT_EQ(reads[i].length, kGuiPointLength);
        EXPECT_FLOAT_EQ(reads[i].xyz[0], expected[i].x);
        EXPECT_FLOAT_EQ(reads[i].xyz[1], expected[i].y);
        EXPECT_EQ(reads[i].xyz[2], 0.0f) << "z";
        for (unsigned char byte : reads[i].rest) EXPECT_EQ(byte, 0) << "a byte past z";
    }
}

// The record itself at the very end of a readable page: reading its announced length must not
// reach the unreadable page after it.
TEST(PointRecordDeathTest, ReadingTheAnnouncedLengthStaysInsideARecordAtAPageEnd) {
    EXPECT_EXIT(
        {
            GuardedPayload<ofxVec2f> record;
            if (record.get() == nullptr) std::exit(2);
            *record.get() = ofxVec2f(1.5f, -2);
            unsigned char bytes[kGuiPointLength];
            std::memcpy(bytes, record.get(), kGuiPointLength);
            float xyz[3];
            std::memcpy(xyz, bytes, sizeof xyz);
            std::exit(xyz[0] == 1.5f && xyz[1] == -2 && xyz[2] == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
