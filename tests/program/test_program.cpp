// The whole program on the demo data, under an X server of its own: it starts, draws frames that
// show the interface picture and the browser thumbnails, and Escape ends it with status 0.
// needs: test_data
// needs: ondaluz
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Rgb {
    int r = -1, g = -1, b = -1;
};

// The colours of several points of a picture, read in one ImageMagick call.
std::vector<Rgb> pixelsOf(const std::string& picture, const std::vector<std::pair<int, int>>& points) {
    std::string format;
    for (const auto& p : points) {
        format += "%[fx:int(255*p{" + std::to_string(p.first) + "," + std::to_string(p.second) + "}.r+0.5)] ";
        format += "%[fx:int(255*p{" + std::to_string(p.first) + "," + std::to_string(p.second) + "}.g+0.5)] ";
        format += "%[fx:int(255*p{" + std::to_string(p.first) + "," + std::to_string(p.second) + "}.b+0.5)] ";
    }
    std::istringstream values(shell("convert '" + picture + "' -format '" + format + "' info: 2>/dev/null"));
    std::vector<Rgb> colours;
    for (size_t i = 0; i < points.size(); ++i) {
        Rgb c;
        values >> c.r >> c.g >> c.b;
        colours.push_back(c);
    }
    return colours;
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return a.r >= 0 && b.r >= 0 && std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The driver that runs under its own X server: starts the program, waits for its window and for
// the control screen to show the interface picture (bounded), takes a screenshot, sends Escape.
const char* driverScript = R"SH(
set -u
cd "$1"
bin="$2"
"$bin" > program.log 2>&1 &
pid=$!
wid=""
for i in $(seq 1 300); do
  wid=$(xdotool search --name '^Ondaluz$' 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
echo "window=$wid" > driver.log
want=$(convert data/interface/interface.png -format '%[pixel:p{5,45}]' info: 2>/dev/null)
for i in $(seq 1 60); do
  sleep 0.5
  import -window root shot.png 2>/dev/null || continue
  got=$(convert shot.png -format '%[pixel:p{5,45}]' info: 2>/dev/null)
  [ $i -ge 6 ] && [ "$got" = "$want" ] && break
done
echo "waited=$i" >> driver.log
if [ -n "$wid" ]; then
  xdotool key --window "$wid" Escape 2>/dev/null
  for i in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then
    xdotool windowfocus "$wid" 2>/dev/null
    xdotool key Escape 2>/dev/null
    for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  fi
fi
if kill -0 $pid 2>/dev/null; then
  kill -9 $pid
  echo "status=killed" >> driver.log
else
  wait $pid
  echo "status=$?" >> driver.log
fi
)SH";

}  // namespace

TEST(Program, StartsDrawsTheInterfaceAndBrowserAndEndsOnEscape) {
    std::string scratch = "/tmp/ondaluz_program_XXXXXX";
    ASSERT_NE(mkdtemp(&scratch[0]), nullptr);
    ASSERT_EQ(std::system(("ln -s '" + std::string(ONDALUZ_TEST_DATA) + "' '" + scratch + "/data'").c_str()), 0);
    std::ofstream(scratch + "/driver.sh") << driverScript;
    std::string bin = std::string(ONDALUZ_BINARY_DIR) + "/ondaluz";
    std::string command = "timeout 150 bash '" ONDALUZ_SOURCE_DIR "/tests/support/own_xserver.sh' bash '" + scratch + "/driver.sh' '" +
                          scratch + "' '" + bin + "' > '" + scratch + "/xvfb.log' 2>&1";
    int rc = std::system(command.c_str());
    std::string driver = readFile(scratch + "/driver.log");
    std::string log = readFile(scratch + "/program.log");
    EXPECT_EQ(rc, 0) << readFile(scratch + "/xvfb.log");
    EXPECT_NE(driver.find("window="), std::string::npos) << driver;
    EXPECT_EQ(driver.find("window=\n"), std::string::npos) << "no window titled Ondaluz\n" << log;
    EXPECT_NE(driver.find("status=0"), std::string::npos) << driver << "\nprogram output:\n" << log;

    // The interface picture: most sampled points of the control screen outside the browser,
    // the lists and the preview show the picture's own colour (GUI panels cover some of the rest).
    std::vector<std::pair<int, int>> points;
    for (int y = 5; y < 768; y += 40) {
        for (int x = 5; x < 1024; x += 45) {
            bool browser = x < 370 && y > 190 && y < 700;
            bool preview = x > 185 && x < 360 && y > 55 && y < 190;
            if (!browser && !preview) points.push_back({x, y});
        }
    }
    std::vector<Rgb> shot = pixelsOf(scratch + "/shot.png", points);
    std::vector<Rgb> picture = pixelsOf(std::string(ONDALUZ_TEST_DATA) + "/interface/interface.png", points);
    int matches = 0;
    for (size_t i = 0; i < points.size(); ++i) matches += near(shot[i], picture[i], 6);
    EXPECT_GE(matches * 2, (int)points.size()) << matches << " of " << points.size() << " points show the interface picture";

    // The browser thumbnails: the first cell shows a clip (not the empty grey, not black),
    // and every cell is either a clip or the grey of a cell past the folder's last clip.
    std::vector<std::pair<int, int>> cells;
    for (int cell = 0; cell < 45; ++cell) cells.push_back({10 + 70 * (cell % 5) + 32, 200 + 54 * (cell / 5) + 24});
    std::vector<Rgb> thumbs = pixelsOf(scratch + "/shot.png", cells);
    Rgb grey{51, 51, 51}, black{0, 0, 0};
    EXPECT_FALSE(near(thumbs[0], grey, 2)) << "cell 0 is an empty cell";
    EXPECT_FALSE(near(thumbs[0], black, 2)) << "cell 0 shows nothing";
    int clipsShown = 0;
    for (const Rgb& c : thumbs) clipsShown += !near(c, grey, 2) && !near(c, black, 2);
    EXPECT_GE(clipsShown, 1);
    std::system(("rm -rf '" + scratch + "'").c_str());
}

TEST(Program, WithoutADisplayItSaysHowToRunUnderXvfb) {
    std::string bin = std::string(ONDALUZ_BINARY_DIR) + "/ondaluz";
    for (const char* environment : {"env -u DISPLAY", "env DISPLAY=:31999"}) {
        std::string out = shell(std::string("cd /tmp && timeout 30 ") + environment + " '" + bin + "' 2>&1; echo \"rc=$?\"");
        EXPECT_NE(out.find("xvfb-run -a -s \"-screen 0 2048x768x24\""), std::string::npos) << environment << ":\n" << out;
        EXPECT_NE(out.find("rc=1"), std::string::npos) << environment << ":\n" << out;
    }
}
