#pragma once
// Compares what a piece of the control screen draws with a reference drawing of what it should
// show (the expected text in the expected font, colour and place), pixel for pixel.
#include "gl_test_context.h"

#include <functional>
#include <vector>

namespace drawntest {

// A rectangle of the surface, top-left coordinates.
struct Region {
    int x, y, w, h;
};

// The pixels of the region after `draw` ran on a black surface.
inline std::vector<gltest::Pixel> drawnPixels(const Region& region, const std::function<void()>& draw) {
    gltest::beginDirectFrame();
    draw();
    std::vector<gltest::Pixel> pixels;
    pixels.reserve((size_t)region.w * region.h);
    for (int y = region.y; y < region.y + region.h; ++y) {
        for (int x = region.x; x < region.x + region.w; ++x) pixels.push_back(gltest::readPixel(x, y));
    }
    return pixels;
}

// True when `actual` leaves the region exactly as `expected` does and something in it is lit,
// so an empty drawing never matches an empty reference.
inline bool drawsLike(const Region& region, const std::function<void()>& actual, const std::function<void()>& expected) {
    const std::vector<gltest::Pixel> drawn = drawnPixels(region, actual);
    const std::vector<gltest::Pixel> wanted = drawnPixels(region, expected);
    bool lit = false;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (!(drawn[i] == wanted[i])) return false;
        lit = lit || wanted[i].r > 0 || wanted[i].g > 0 || wanted[i].b > 0;
    }
    return lit;
}

}  // namespace drawntest
