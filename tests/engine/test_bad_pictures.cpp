// Set-up decodes every file of the pictures folder and the 3D object's texture map: files that
// crashed a decoder, or made it take gigabytes, are refused there one line each and the show
// reaches its frames with those pictures empty.
// needs: test_data
#include "engine_fixture.h"
#include "forged_pictures.h"
#include "gl_test_context.h"
#include "media_fixtures.h"
#include "testApp.h"

#include <sys/resource.h>

using namespace enginetest;

namespace {

// Kilobytes the child may hold at its peak: the program with a few small clips and pictures
// holds a few hundred megabytes; one decoded bad file alone took 1.3 GB or more.
constexpr long kPeakKilobytes = 1024L * 1024;

int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The name a bad file takes in the pictures folder: its own when it has an extension the folder
// lists, else the same stem as a .png.
std::string listedName(const std::string& name) {
    std::string extension = name.substr(name.find_last_of('.') + 1);
    for (const char* listed : {"png", "jpg", "bmp", "gif"}) {
        if (extension == listed) return name;
    }
    return name.substr(0, name.find_last_of('.')) + "_" + extension + ".png";
}

// A clip folder, a font, one good picture among the bad ones, and the 3D object whose map is bad.
std::string makeBadPictureData(const forged::Bytes& mapBytes) {
    std::string root = makeScratchRoot();
    std::string data = root + "/data";
    makeFolder(data + "/_videos/clips");
    writeClip(data + "/_videos/clips/one.avi", 0x00ff00);
    makeFolder(data + "/_images");
    writePicture(data + "/_images/good.png", 8, 8, "#ff0000");
    for (const forged::NamedFile& f : forged::picturesThatBrokeDecoders()) {
        mediafix::writeBytes(data + "/_images/" + listedName(f.name), f.bytes);
    }
    makeFolder(data + "/_3D");
    mediafix::write3ds(data + "/_3D/3DObject.3ds", "3DObject_map.bmp");
    mediafix::writeBytes(data + "/_3D/3DObject_map.bmp", mapBytes);
    run("cp " + shellQuote(std::string(ONDALUZ_TEST_DATA) + "/verdana.ttf") + " " + shellQuote(data + "/"));
    run("cp " + shellQuote(std::string(ONDALUZ_TEST_DATA) + "/ofxGui.xml") + " " + shellQuote(data + "/"));
    return root;
}

}  // namespace

// The map takes each kind of bad file in turn (a Targa that crashed, a DDS of 1.5 GB, a PNG whose
// text claimed 1.3 GB); the pictures folder holds them all every time.
TEST(BadPictures, SetUpRefusesThemAndReachesItsFrames) {
    const std::vector<forged::NamedFile> files = forged::picturesThatBrokeDecoders();
    for (const char* mapName : {"zz.png", "square.dds", "text.png"}) {
        forged::Bytes mapBytes;
        for (const forged::NamedFile& f : files) {
            if (f.name == mapName) mapBytes = f.bytes;
        }
        ASSERT_FALSE(mapBytes.empty()) << mapName;
        std::string root = makeBadPictureData(mapBytes);
        ChildResult result = runInChild(
            root,
            [&files] {
                Report report;
                if (!gltest::ensureContext()) return std::string("no GL context");
                testing::internal::CaptureStdout();
                testApp* app = new testApp();
                ofRunAppForTesting(app);
                for (int frame = 0; frame < 3; ++frame) ofStepFrameForTesting();
                std::string output = testing::internal::GetCapturedStdout();
                CHILD_CHECK_EQ(report, ofGetFrameNum(), 3);
                CHILD_CHECK_EQ(report, app->imageCount, (int)files.size() + 1);
                for (int i = 0; i < app->imageCount; ++i) {
                    CHILD_CHECK_EQ(report, app->images[i].isEmpty(), app->imageDir.getName(i) != "good.png");
                }
                for (const forged::NamedFile& f : files) {
                    std::string line = "OF_ERROR: ofImage: refused image data/_images/" + listedName(f.name) + ": " +
                                       f.refusal + "\n";
                    CHILD_CHECK_EQ(report, countOf(output, line), 1);
                }
                CHILD_CHECK_EQ(report, countOf(output, "OF_ERROR: ofImage: refused image "), (int)files.size());
                CHILD_CHECK(report, app->model3D.isLoaded());
                CHILD_CHECK_EQ(report, countOf(output, "[3DS] WARNING: Could not load map '3DObject_map.bmp'\n"), 1);
                struct rusage usage;
                getrusage(RUSAGE_SELF, &usage);
                CHILD_CHECK(report, usage.ru_maxrss < kPeakKilobytes);
                return report.str();
            },
            120);
        SCOPED_TRACE(std::string("map: ") + mapName);
        EXPECT_CHILD_PASSED(result);
    }
}
