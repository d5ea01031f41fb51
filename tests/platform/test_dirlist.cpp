// Directory listings: dot-names, extension filter, paths, failures.
#include "ofxDirList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Gives each test its own scratch folder with the same entries, so a test may add to it without
// affecting the others.
class DirList : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
        // writable array and is copied to folder afterwards.
        char pattern[] = "/tmp/ondaluz_dirlist_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // The names cover the edge cases of an extension: upper case, two dots, a trailing dot, no
        // dot, and a whole name that equals an extension. Seven of them are visible; with the sub
        // folder a full listing has 8 entries.
        for (const char* name : {"a.PNG", "b.jpg", "c.txt", ".hidden.png", "noext", "png", "d.tar.Gz", "e."}) {
            std::ofstream(folder + "/" + name) << "x";
        }
        ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0755), 0);
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    static std::vector<std::string> namesOf(const ofxDirList& list) {
        std::vector<std::string> names;
        for (int i = 0; i < list.size(); ++i) names.push_back(list.getName(i));
        // Directory order is up to the file system, so names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string folder;  // absolute path of the scratch folder
};
}  // namespace

TEST_F(DirList, ListsEverythingButDotNamesWithoutAFilter) {
    ofxDirList list;
    EXPECT_EQ(list.listDir(folder), 8);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"a.PNG", "b.jpg", "c.txt", "d.tar.Gz", "e.", "noext", "png", "sub"}));
}

TEST_F(DirList, ExtensionFilterTable) {
    struct Case {
        std::vector<std::string> allowed;
        std::vector<std::string> expected;
    };
    // The rows pin down that case is ignored on both sides and that the part after the last dot
    // counts: "gz" finds d.tar.Gz and "tar" does not. A file named just "png" has no extension,
    // "*" lets in folders and names without a dot, and an empty extension matches nothing, not
    // even "e.".
    const std::vector<Case> cases = {
        {{"png"}, {"a.PNG"}},
        {{"PNG"}, {"a.PNG"}},
        {{"png", "jpg", "bmp", "gif"}, {"a.PNG", "b.jpg"}},
        {{"gz"}, {"d.tar.Gz"}},
        {{"tar"}, {}},
        {{"*"}, {"a.PNG", "b.jpg", "c.txt", "d.tar.Gz", "e.", "noext", "png", "sub"}},
        {{"mp3", "*"}, {"a.PNG", "b.jpg", "c.txt", "d.tar.Gz", "e.", "noext", "png", "sub"}},
        {{""}, {}},
        {{"txt"}, {"c.txt"}},
    };
    for (const Case& c : cases) {
        // Allowed extensions add up and outlast a listing, so each row needs a fresh list.
        ofxDirList list;
        for (const std::string& ext : c.allowed) list.allowExt(ext);
        list.listDir(folder);
        // The message reads allowed[0], so each row must name at least one extension.
        EXPECT_EQ(namesOf(list), c.expected) << "first allowed: \"" << c.allowed[0] << "\"";
    }
}

TEST_F(DirList, PathsHaveExactlyOneSlash) {
    for (const std::string& given : {folder, folder + "/", folder + "//"}) {
        ofxDirList list;
        list.allowExt("txt");
        ASSERT_EQ(list.listDir(given), 1);
        EXPECT_EQ(list.getPath(0), folder + "/c.txt");
        EXPECT_EQ(list.getName(0), "c.txt");
    }
}

TEST_F(DirList, RelativeNamesAreListedInTheDataFolder) {
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "/data/_videos/set1' '" + folder + "/data/_videos/set2'").c_str()), 0);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The working directory is shared by the whole process. Results are therefore gathered first
    // and the old directory is restored before they are checked.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    ofxDirList bare, prefixed;
    int bareCount = bare.listDir("_videos");
    // A name that already starts with data/ must not get the prefix twice.
    int prefixedCount = prefixed.listDir("data/_videos/");
    std::vector<std::string> barePaths = {bare.getPath(0), bare.getPath(1)};
    std::string prefixedPath = prefixed.getPath(0);
    EXPECT_EQ(chdir(previous), 0);
    EXPECT_EQ(bareCount, 2);
    EXPECT_EQ(prefixedCount, 2);
    std::sort(barePaths.begin(), barePaths.end());
    EXPECT_EQ(barePaths, (std::vector<std::string>{"data/_videos/set1", "data/_videos/set2"}));
    // Which set comes first is not fixed, so just the start of the path is compared: rfind with
    // position 0 can match nowhere but at the beginning.
    EXPECT_EQ(prefixedPath.rfind("data/_videos/set", 0), 0u) << prefixedPath;
}

TEST_F(DirList, MissingFolderGivesNothingAndTheErrorLine) {
    ofxDirList list;
    // A successful listing first fills the list, so the checks below show that a failed one drops
    // the old entries.
    list.listDir(folder);
    testing::internal::CaptureStdout();
    EXPECT_EQ(list.listDir(folder + "/no_such_folder"), 0);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output, "OF_ERROR: ofxDirList - error opening directory\n");
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.getName(0), "");
}

TEST_F(DirList, EntriesPastTheCountAreEmpty) {
    ofxDirList list;
    list.allowExt("jpg");
    ASSERT_EQ(list.listDir(folder), 1);
    // With one entry, index 1 is the first past the end. Negative indexes get the same empty
    // answer.
    EXPECT_EQ(list.getName(1), "");
    EXPECT_EQ(list.getPath(1), "");
    EXPECT_EQ(list.getName(-1), "");
    EXPECT_EQ(list.getPath(-1), "");
}

TEST_F(DirList, FilterStaysForTheNextListingUntilReset) {
    ofxDirList list;
    list.allowExt("jpg");
    EXPECT_EQ(list.listDir(folder), 1);
    // Still 1 and not 2: a new listing replaces the entries of the last one while the filter
    // stays.
    EXPECT_EQ(list.listDir(folder), 1);
    // reset drops both the entries and the filter, hence the full count of 8 afterwards.
    list.reset();
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.listDir(folder), 8);
}

TEST_F(DirList, EmptyFolderListsNothing) {
    ofxDirList list;
    // The "." and ".." entries fall under the dot-name rule, so they do not count here.
    EXPECT_EQ(list.listDir(folder + "/sub"), 0);
}
