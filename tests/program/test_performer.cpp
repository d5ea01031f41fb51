// The whole program driven from outside on an X server of its own, as a performer drives it: keys
// and clicks through xdotool, the screen read back with ImageMagick (tests/program/ondaluz_driver.py).
// needs: test_data
// needs: ondaluz
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch folder for one run, removed when the test ends.
struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/ondaluz_performer_XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
    }
    ~Scratch() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string path;
};

// A data/ folder in `folder` whose entries link to the demo data's, so that the files the program
// writes (snapshots) land in the scratch folder and never in the shared demo data.
bool linkDemoData(const std::string& folder) {
    const std::string data = folder + "/data";
    if (std::system(("mkdir -p '" + data + "'").c_str()) != 0) return false;
    DIR* demo = opendir(ONDALUZ_TEST_DATA);
    if (!demo) return false;
    bool ok = true;
    while (struct dirent* entry = readdir(demo)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        ok = ok && symlink((std::string(ONDALUZ_TEST_DATA) + "/" + name).c_str(), (data + "/" + name).c_str()) == 0;
    }
    closedir(demo);
    return ok;
}

// Runs a driver scenario in `folder` under its own X server; returns the driver's results file.
std::string runScenario(const std::string& scenario, const std::string& folder) {
    std::string command = "timeout 240 bash '" ONDALUZ_SOURCE_DIR "/tests/support/own_xserver.sh' python3 '" ONDALUZ_SOURCE_DIR
                          "/tests/program/ondaluz_driver.py' " +
                          scenario + " '" + folder + "' '" ONDALUZ_BINARY_DIR "/ondaluz' > '" + folder + "/driver.log' 2>&1";
    int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << readFile(folder + "/driver.log");
    return readFile(folder + "/results.log");
}

// Every named check must have passed; a check the scenario never reached fails as missing.
void expectChecksPassed(const std::string& results, const std::vector<std::string>& checks, const std::string& log) {
    for (const std::string& check : checks) {
        EXPECT_NE(results.find("ok " + check + "\n"), std::string::npos)
            << "check \"" << check << "\" did not pass:\n" << results << "\nprogram output (start):\n" << log.substr(0, 4000);
    }
}

}  // namespace

TEST(Performer, DrivesTheLayersTheSnapshotAndEveryScreenThenEscapes) {
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    ASSERT_TRUE(linkDemoData(scratch.path));
    std::string results = runScenario("performance", scratch.path);
    expectChecksPassed(results,
                       {"window", "splash then main", "layer 1 shows its clip", "click switches layer 1 off",
                        "BACKSPACE switches layer 2 on", "BACKSPACE switches layer 2 off",
                        "click switches the picture layer on", "snapshot holds the output",
                        "click switches the picture layer off", "3D object shows a coloured solid",
                        "click switches the 3D object off", "U shows preferences", "H on preferences shows main",
                        "Tramova icon shows Tramova", "n on Tramova shows main", "Escape exits 0",
                        "serial listing names no consoles", "no data-folder complaint"},
                       readFile(scratch.path + "/program.log"));
}

TEST(Performer, WithoutADataFolderOneLineSaysWhereToStartAndTheProgramCarriesOn) {
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    std::string results = runScenario("no-data-folder", scratch.path);
    expectChecksPassed(results, {"window", "frames go on", "Escape exits 0", "one line names the folder", "the line says where to start"},
                       readFile(scratch.path + "/program.log"));
}

// The console: started with descriptor 0 closed, or with standard output a pipe whose reader has
// gone, the program still takes its keys and ends on Escape with status 0.
struct ConsoleCase {
    const char* name;                  // the case's test name
    const char* scenario;              // the driver scenario
    std::vector<std::string> checks;   // what must pass
};

void PrintTo(const ConsoleCase& c, std::ostream* out) { *out << c.scenario; }

class ConsoleCut : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleCut, KeysStillActAndEscapeEndsTheProgram) {
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    ASSERT_TRUE(linkDemoData(scratch.path));
    std::string results = runScenario(GetParam().scenario, scratch.path);
    expectChecksPassed(results, GetParam().checks, readFile(scratch.path + "/program.log"));
}

INSTANTIATE_TEST_SUITE_P(
    Performer, ConsoleCut,
    ::testing::Values(ConsoleCase{"StandardInputClosed", "closed-stdin", {"window", "main screen", "T prompts", "Escape exits 0"}},
                      ConsoleCase{"ConsoleReaderGone", "console-reader-gone",
                                  {"window", "main screen", "alive after a console line", "Escape exits 0"}}),
    [](const ::testing::TestParamInfo<ConsoleCase>& info) { return std::string(info.param.name); });
