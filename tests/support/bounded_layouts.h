#pragma once
// Layout texts at and beyond the limits the GUI keeps a layout's counts and nesting within,
// shared by the tests and the benchmark of those limits.
#include <string>

namespace boundedlayouts {

// The element of one widget at its limits: a MATRIX of kGuiMaxGridSide squared pads with a PAD per
// pad (every pad on), a SCOPE of kGuiMaxSamples, a POINTS editor of kGuiMaxPoints; `scale` multiplies the counts
// (1: exactly at the limits; above 1: beyond them).
std::string matrixElement(int id, int scale = 1);
std::string scopeElement(int id, int scale = 1);
std::string pointsElement(int id, int scale = 1);

// An active layout with one panel at (left, top) holding the widget elements.
std::string panelLayout(const std::string& widgets, int left = 100, int top = 100);

// The largest layout the limits allow per widget: one panel holding one of each of the three.
std::string largestBoundedLayout();

// An active layout with a panel and a slider (id 7) whose elements nest `depth` levels deep in all.
std::string nestedLayout(int depth);

}  // namespace boundedlayouts
