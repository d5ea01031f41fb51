// The soak tool on the built program, shortened to a few seconds per run: it drives the program
// with keys, console text, clicks and drags, restarts it, sees every run end cleanly on Escape
// and prints its figures, with frames drawn and memory read from outside the program.
// needs: test_data
// needs: ondaluz
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <unistd.h>

namespace {

// The soak's whole output (its exit status also counts the memory goal, which a run of
// seconds cannot meet while the players' memory settles).
// Its scratch directory (kept when a goal is missed) goes into a folder removed afterwards.
std::string runSoak(const std::string& arguments) {
    std::string output;
    std::string work = "/tmp/ondaluz_soak_test_XXXXXX";
    if (!mkdtemp(&work[0])) return output;
    std::string command = "timeout 280 python3 '" ONDALUZ_SOURCE_DIR "/tools/soak.py' --program '" ONDALUZ_BINARY_DIR
                          "/ondaluz' --data '" ONDALUZ_TEST_DATA "' --work '" + work + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    std::system(("rm -rf '" + work + "'").c_str());
    return output;
}

// The number after a label of the figures block ("frames drawn     about 1234"), or -1.
long figure(const std::string& output, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_search(output, match, std::regex(pattern + R"(\s+(?:about )?(\d+))"))) return -1;
    return std::stol(match[1]);
}

}  // namespace

TEST(Soak, DrivesRestartsAndReportsEveryRunEndingCleanly) {
    const std::string out = runSoak("--minutes 0.4 --restarts 1 --restart-minutes 0.25 --seed 7");
    ASSERT_NE(out.find("Ondaluz soak: figures"), std::string::npos) << out;
    EXPECT_GT(figure(out, "actions sent"), 100) << out;
    EXPECT_GT(figure(out, "frames drawn"), 100) << out;
    // One row per run, each ended by Escape with status 0, with its memory read.
    std::regex row(R"(\n\s+(\d+)\s+[\d.]+\s+(\d+)\s+[\d.]+\s+(\d+) MB\s+(\d+) MB\s+\S+\s+\d+\s+(.*))");
    int rows = 0;
    for (std::sregex_iterator it(out.begin(), out.end(), row), end; it != end; ++it) {
        ++rows;
        EXPECT_EQ((*it)[5].str(), "exited") << "run " << (*it)[1] << "\n" << out;
        EXPECT_GT(std::stol((*it)[2]), 0) << "run " << (*it)[1] << " drew no frame";
        EXPECT_GT(std::stol((*it)[4]), 50) << "run " << (*it)[1] << " resident memory";
    }
    EXPECT_EQ(rows, 2) << out;
    EXPECT_NE(out.find("every run ended cleanly on Escape (status 0)            met"), std::string::npos) << out;
    EXPECT_NE(out.find("0 files changed or removed"), std::string::npos) << out;
    EXPECT_NE(out.find("no snapshot file changed                                met"), std::string::npos) << out;
}
