// The main control screen as drawn: layer LEDs, selection outlines, bank bars and the clock.
// needs: test_data
#include "drawn_region.h"
#include "gl_test_context.h"
#include "testApp.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using gltest::isNear;
using gltest::readPixel;

// A picture of one colour, w x h.
void paintPicture(ofImage& picture, int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> pixels((size_t)w * h * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
    }
    picture.setFromPixels(pixels.data(), w, h, OF_IMAGE_COLOR);
}

// An engine with no media: nothing but what the tests put there is drawn.
class ControlScreen : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        app = std::make_unique<testApp>();
        for (int i = 0; i < 8; ++i) app->layerOn[i] = -1;
        app->selectedLayer = 0;
        app->textEditMode = -1;
        app->textFont = 0;
    }
    void drawScreen() {
        gltest::beginDirectFrame();
        app->drawMainControlScreen();
    }
    std::unique_ptr<testApp> app;
};

// Centre of the LED of layer index 0..7.
int ledX(int layer) { return layer < 4 ? 380 : 825; }
int ledY(int layer) { return 16 + 192 * (layer % 4); }

TEST_F(ControlScreen, LedsAreRedWhileOffAndGreenForAnyOtherValue) {
    const int values[] = {-1, 1, 0, 2};
    for (int shift = 0; shift < 4; ++shift) {
        for (int i = 0; i < 8; ++i) app->layerOn[i] = values[(i + shift) % 4];
        drawScreen();
        for (int i = 0; i < 8; ++i) {
            const bool off = app->layerOn[i] == -1;
            // The centre and a point near the rim (radius 8) carry the colour; just outside stays black.
            for (int dx : {0, 6}) {
                const gltest::Pixel p = readPixel(ledX(i) + dx, ledY(i));
                EXPECT_TRUE(off ? isNear(p, 255, 0, 0) : isNear(p, 0, 255, 0))
                    << "layer " << i + 1 << " value " << app->layerOn[i] << " dx " << dx << ": " << p;
            }
            EXPECT_TRUE(isNear(readPixel(ledX(i) + 10, ledY(i)), 0, 0, 0)) << "layer " << i + 1;
        }
    }
}

TEST_F(ControlScreen, SelectionOutlineSitsAtTheSelectedLayersPlace) {
    paintPicture(app->layerOutlineA, 24, 24, 250, 120, 0);
    paintPicture(app->layerOutlineB, 24, 24, 0, 120, 250);
    // The corner of the outline of each layer 1..8: layers 1-4 at (366, 192 s - 189), 5-8 at (808, 192 s - 957).
    auto corner = [](int layer) {
        return layer <= 4 ? std::make_pair(366, 192 * layer - 189) : std::make_pair(808, 192 * layer - 957);
    };
    for (int selected = 0; selected <= 9; ++selected) {
        app->selectedLayer = selected;
        drawScreen();
        for (int layer = 1; layer <= 8; ++layer) {
            const auto place = corner(layer);
            const gltest::Pixel inside = readPixel(place.first, place.second);       // its first pixel
            const gltest::Pixel before = readPixel(place.first - 1, place.second - 1);  // just outside
            if (layer == selected) {
                EXPECT_TRUE(layer <= 4 ? isNear(inside, 250, 120, 0) : isNear(inside, 0, 120, 250))
                    << "selected " << selected << ": " << inside;
                EXPECT_TRUE(isNear(before, 0, 0, 0)) << "selected " << selected << " starts at its corner";
            } else {
                EXPECT_TRUE(isNear(inside, 0, 0, 0)) << "selected " << selected << ", outline at layer " << layer;
            }
        }
    }
}

TEST_F(ControlScreen, BankBarsSitUnderEachLayersCurrentBank) {
    const int banks[][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 2, 0, 1}};
    for (const auto& chosen : banks) {
        for (int layer = 0; layer < 4; ++layer) app->bank[layer] = chosen[layer];
        drawScreen();
        for (int layer = 0; layer < 4; ++layer) {
            for (int b = 0; b < 4; ++b) {
                // The bar is 64 x 6 at (395 + 70 b, 58 + 192 layer): test its middle and both ends' rows.
                for (int dy : {0, 3, 5}) {
                    const gltest::Pixel p = readPixel(395 + 70 * b + 32, 58 + 192 * layer + dy);
                    const bool shown = b == chosen[layer];
                    EXPECT_TRUE(shown ? isNear(p, 0, 255, 0) : isNear(p, 0, 0, 0))
                        << "layer " << layer + 1 << " bank " << b << " dy " << dy << ": " << p;
                }
                EXPECT_TRUE(isNear(readPixel(395 + 70 * b + 32, 58 + 192 * layer + 7), 0, 0, 0));
            }
        }
    }
}

// "hh:mm:ss" of the local time of day.
std::string localClock(time_t when) {
    struct tm local;
    localtime_r(&when, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

TEST_F(ControlScreen, ClockShowsTheLocalTimeAsHoursMinutesSecondsAtItsPlace) {
    app->fontVerdana8.loadFont(std::string(ONDALUZ_TEST_DATA) + "/verdana.ttf", 8, false, true, false);
    ASSERT_TRUE(app->fontVerdana8.isLoaded());
    const std::string before = localClock(time(nullptr));
    gltest::beginDirectFrame();
    app->drawClock();
    const std::string after = localClock(time(nullptr));
    const std::string shown = app->clockText;
    EXPECT_TRUE(shown == before || shown == after) << shown << " is not " << before;
    ASSERT_EQ(shown.size(), 8u) << shown;
    for (int i : {0, 1, 3, 4, 6, 7}) EXPECT_TRUE(std::isdigit((unsigned char)shown[i])) << shown;
    EXPECT_EQ(shown[2], ':');
    EXPECT_EQ(shown[5], ':');
    // Drawn with the 8-point font in grey (190, 190, 190), its baseline at (302, 763).
    EXPECT_TRUE(drawntest::drawsLike({280, 740, 140, 28}, [this] { app->drawClock(); }, [this] {
        ofSetColor(190, 190, 190);
        app->fontVerdana8.drawString(app->clockText, 302, 763);
    }));
}

}  // namespace
