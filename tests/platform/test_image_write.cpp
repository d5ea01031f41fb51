// Writing pictures when the write fails part way: the file under its name is complete or absent,
// an earlier file of that name stays as it was, nothing half-written is left in the folder, and
// the caller learns why.
#include "media_fixtures.h"
#include "ofImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A 640 x 480 colour picture: its BMP (about 900 KB) is far larger than the limits used below.
void fillPicture(ofImage& image) {
    std::vector<unsigned char> rgb((size_t)640 * 480 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = (unsigned char)(i * 7);
    image.setFromPixels(rgb.data(), 640, 480, OF_IMAGE_COLOR);
}

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (struct dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Files written by this process may not grow past `bytes` while it lives (as on a full disk):
// a write past it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        struct rlimit limited = previous;
        limited.rlim_cur = bytes;
        applied = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    bool applied = false;  // the limit is in force

private:
    struct rlimit previous = {};                 // the limit before
    void (*previousHandler)(int) = SIG_DFL;      // SIGXFSZ's handling before
};

// One way for a write to fail, and the reason it must give.
struct FailingWrite {
    const char* name;        // what fails
    rlim_t fileSizeLimit;    // 0: no limit
    const char* subfolder;   // the folder written into, under the scratch folder
    int error;               // the errno whose text the reason must be
};

void PrintTo(const FailingWrite& c, std::ostream* out) { *out << c.name; }

class ImageWriteFailure : public ::testing::TestWithParam<FailingWrite> {};

}  // namespace

TEST_P(ImageWriteFailure, LeavesNoPartialFileKeepsTheEarlierOneAndSaysWhy) {
    const FailingWrite& c = GetParam();
    const std::string scratch = mediafix::makeScratchDir("image_write");
    ASSERT_FALSE(scratch.empty());
    const std::string folder = scratch + "/" + c.subfolder;
    // An earlier file of the same name, where the folder exists.
    const std::string earlier = scratch + "/snapshot_004.bmp";
    { std::ofstream(earlier) << "earlier picture"; }
    ofImage image;
    fillPicture(image);
    std::string failure;
    bool saved;
    {
        FileSizeLimit limit(c.fileSizeLimit ? c.fileSizeLimit : RLIM_INFINITY);
        ASSERT_TRUE(limit.applied);
        saved = image.saveImage(folder + "/snapshot_004.bmp", &failure);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(failure, std::strerror(c.error));
    EXPECT_EQ(contentsOf(earlier), "earlier picture");
    EXPECT_EQ(entriesOf(scratch), std::vector<std::string>{"snapshot_004.bmp"}) << "something was left behind";
    std::system(("rm -rf '" + scratch + "'").c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Image, ImageWriteFailure,
    ::testing::Values(FailingWrite{"FileSizeLimit", 64 * 1024, ".", EFBIG},
                      FailingWrite{"SmallerThanOneWrite", 100, ".", EFBIG},
                      FailingWrite{"MissingFolder", 0, "missing", ENOENT}),
    [](const ::testing::TestParamInfo<FailingWrite>& info) { return std::string(info.param.name); });

TEST(ImageWrite, ACompleteWriteReplacesTheNameWithTheUsualPermissions) {
    const std::string scratch = mediafix::makeScratchDir("image_write");
    ASSERT_FALSE(scratch.empty());
    const std::string path = scratch + "/snapshot_000.bmp";
    { std::ofstream(path) << "older"; }
    ofImage image;
    fillPicture(image);
    const mode_t previousMask = umask(022);
    std::string failure = "untouched";
    const bool saved = image.saveImage(path, &failure);
    umask(previousMask);
    EXPECT_TRUE(saved);
    EXPECT_EQ(failure, "untouched");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "a new file gets 0666 less the umask, as any other";
    EXPECT_EQ(info.st_size, 54 + 640 * 480 * 3);
    const std::string bytes = contentsOf(path);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(entriesOf(scratch), std::vector<std::string>{"snapshot_000.bmp"});
    ofImage back;
    ASSERT_TRUE(back.loadImage(path));
    ASSERT_EQ(back.getWidth(), 640);
    EXPECT_EQ(back.getPixels()[3 * 641], (unsigned char)(3 * 641 * 7));
    std::system(("rm -rf '" + scratch + "'").c_str());
}
