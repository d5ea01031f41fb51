// Set-up on the demo data with bad files added, against the demo data as it is: two pictures
// of a few bytes declaring huge sizes in the pictures folder (a 26-byte BMP of 10799 x 10799
// and a GIF of 19557 x 26213) and PARAMSIZE 5000 in the main layout. Each variant starts in a
// process of its own; prints the set-up time and the peak resident memory of each.
// Run under an X server: xvfb-run -a -s "-screen 0 2048x768x24" ./bench_bad_data [DATA_FOLDER]
#include "forged_pictures.h"
#include "gl_test_context.h"
#include "testApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int run(const std::string& command) { return std::system(command.c_str()); }

std::string quoted(const std::string& text) { return "'" + text + "'"; }

bool writeBytes(const std::string& path, const forged::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    return (bool)out;
}

// A data folder of links to the demo data's entries, with real copies of the pictures folder
// and the main layout so that bad files can be added to them.
bool makeDataFolder(const std::string& demo, const std::string& folder, bool bad) {
    if (run("mkdir -p " + quoted(folder) + " && for f in " + quoted(demo) + "/*; do ln -s \"$f\" " + quoted(folder) +
            "/; done && rm -f " + quoted(folder + "/_images") + " " + quoted(folder + "/ofxGui.xml") + " && cp -r " +
            quoted(demo + "/_images") + " " + quoted(demo + "/ofxGui.xml") + " " + quoted(folder)) != 0)
        return false;
    if (!bad) return true;
    return writeBytes(folder + "/_images/zz_huge.bmp", forged::forgedCoreBmp(10799, 10799)) &&
           writeBytes(folder + "/_images/zz_huge.gif", forged::forgedGif(19557, 26213, 19557, 26213)) &&
           run("sed -i 's|<PARAMSIZE>[^<]*</PARAMSIZE>|<PARAMSIZE>5000</PARAMSIZE>|' " + quoted(folder + "/ofxGui.xml")) == 0;
}

// Runs set-up and one frame in a child working in `root` (whose data/ is the variant); prints its figures.
void measure(const char* label, const std::string& root) {
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        if (chdir(root.c_str()) != 0 || !gltest::ensureContext()) _exit(1);
        auto start = std::chrono::steady_clock::now();
        testApp* app = new testApp();
        ofRunAppForTesting(app);
        ofStepFrameForTesting();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        struct rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%-34s set-up and first frame %.2f s, peak resident memory %.1f MB (%d pictures)\n", label,
                    seconds, usage.ru_maxrss / 1024.0, app->imageCount);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("%-34s did not finish\n", label);
}

}  // namespace

int main(int argc, char** argv) {
    std::string demo = argc > 1 ? argv[1] : ONDALUZ_TEST_DATA;
    char scratch[] = "/tmp/ondaluz_bench_bad_XXXXXX";
    if (!mkdtemp(scratch)) return 1;
    std::string clean = std::string(scratch) + "/clean", bad = std::string(scratch) + "/bad";
    if (!makeDataFolder(demo, clean + "/data", false) || !makeDataFolder(demo, bad + "/data", true)) {
        std::fprintf(stderr, "cannot make the data folders from %s\n", demo.c_str());
        return 1;
    }
    // The bad variant's refusals are printed by the program; only the figures matter here.
    measure("demo data:", clean);
    measure("demo data with the bad files:", bad);
    run("rm -rf " + quoted(scratch));
    return 0;
}
