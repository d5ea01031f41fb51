// needs: test_data
// Checks the generated demo data folder: every file set-up loads is there and usable, the
// pictures have the sizes the drawing relies on, the fonts carry Latin-1, the clips and sounds open.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gst/gst.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Both folder names come from macros set outside this file. Later paths are built by appending "/"
// and a name, so neither value needs a final slash.
const std::string kData = ONDALUZ_TEST_DATA;
const std::string kSource = ONDALUZ_SOURCE_DIR;

// A failed stat, such as for a missing path, gives false like a wrong file type does. stat follows
// symbolic links, so a link to a regular file counts as a file.
bool isFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Entries of a folder as the program lists them: every name not starting with a full stop.
std::vector<std::string> listEntries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  // A folder that can't be opened looks the same as an empty one, so callers have to check the
  // count to notice a missing folder.
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    // Subfolders and files are listed alike; callers that need one kind test each entry
    // themselves.
    if (e->d_name[0] != '.') names.push_back(e->d_name);
  }
  closedir(d);
  // readdir promises no order, so sorting keeps the order of checks and of failure messages the
  // same on every machine.
  std::sort(names.begin(), names.end());
  return names;
}

// Only the part after the last full stop counts: "a.b.OGG" gives "ogg". A name without a full stop
// and one ending in it both give "".
std::string lowerExtension(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return "";
  std::string ext = name.substr(dot + 1);
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
  // before the call.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool plainAsciiName(const std::string& name) {
  for (unsigned char c : name) {
    // Blanks and control codes fail, and so does every byte of a non-ASCII UTF-8 letter, since
    // those are 128 or above. "my clip.mov" is refused because of its blank.
    if (c <= ' ' || c >= 127) return false;
  }
  return !name.empty();
}

// ---------------------------------------------------------------------------
// Pictures (read with FreeImage, converted to 32-bit BGRA, rows bottom first).
struct Picture {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  bool hasAlpha = false;
  std::vector<uint8_t> rgba;  // top row first, 4 bytes per pixel

  // No range check is made, so the point must lie inside the picture; callers check the size
  // first. In a picture 1024 wide, (1000, 760) starts at byte (760 * 1024 + 1000) * 4 = 3116960.
  uint8_t at(int x, int y, int channel) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + channel]; }
};

bool loadPicture(const std::string& path, Picture& out) {
  FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
  // The type is taken from the file's content first, and the name's extension is only the fallback
  // when the content isn't recognised.
  if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(path.c_str());
  if (fif == FIF_UNKNOWN) return false;
  FIBITMAP* bmp = FreeImage_Load(fif, path.c_str(), 0);
  if (!bmp) return false;
  out.width = static_cast<int>(FreeImage_GetWidth(bmp));
  out.height = static_cast<int>(FreeImage_GetHeight(bmp));
  // Depth and transparency must be read before the conversion below, which makes every picture
  // 32-bit. A 32-bit source counts as having alpha even if all its pixels are opaque.
  out.bitsPerPixel = static_cast<int>(FreeImage_GetBPP(bmp));
  out.hasAlpha = out.bitsPerPixel == 32 || FreeImage_IsTransparent(bmp);
  FIBITMAP* rgba = FreeImage_ConvertTo32Bits(bmp);
  // The conversion returns a separate bitmap, so the source can go at once, and each of the two
  // needs its own unload.
  FreeImage_Unload(bmp);
  if (!rgba) return false;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    const uint8_t* row = FreeImage_GetScanLine(rgba, out.height - 1 - y);
    for (int x = 0; x < out.width; ++x) {
      uint8_t* px = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
      // The FI_RGBA constants give each channel's place in FreeImage's own byte order, which
      // depends on the platform. The copy always ends up red, green, blue, alpha.
      px[0] = row[x * 4 + FI_RGBA_RED];
      px[1] = row[x * 4 + FI_RGBA_GREEN];
      px[2] = row[x * 4 + FI_RGBA_BLUE];
      px[3] = row[x * 4 + FI_RGBA_ALPHA];
    }
  }
  FreeImage_Unload(rgba);
  return true;
}

struct PictureSize {
  const char* name;
  int width;   // exact width, or the largest allowed when `atMost`
  int height;
  bool atMost;
};

// The 27 pictures set-up loads, with the sizes the drawing relies on.
const PictureSize kPictures[] = {
    {"interface.png", 1024, 768, false},
    {"interfaceTR.png", 1024, 768, false},
    {"interfaceLayers.png", 1024, 768, true},
    {"interfaceNeutralLayers.png", 1024, 768, true},
    {"layerOutlineA.png", 437, 189, true},       // x 366..802 inside one 192-pixel band
    {"layerOutlineB.png", 216, 189, true},       // x 808..1023
    {"splashScreen.png", 1024, 768, false},
    {"helpScreen_Port.png", 1024, 768, false},
    {"helpScreen_Eng.png", 1024, 768, false},
    {"prefScreen_Port.png", 1024, 768, false},
    {"prefScreen_Eng.png", 1024, 768, false},
    {"iconMain.png", 64, 64, true},
    {"iconFolder.png", 64, 64, true},
    {"iconRandom.png", 20, 20, false},           // click area x 331..350, y 691..710
    {"iconAudio.png", 64, 64, true},
    {"iconLightPaintOn.png", 21, 20, false},     // click area x 813..833, y 29..48
    {"iconLightPaintOff.png", 21, 20, false},
    {"iconLightPaintFeedOn.png", 20, 20, false}, // x 837..856
    {"iconLightPaintFeedOff.png", 20, 20, false},
    {"iconMirrorOn.png", 21, 20, false},         // x 861..881
    {"iconMirrorOff.png", 21, 20, false},
    {"iconTramova.png", 64, 64, true},
    {"iconHelp.png", 64, 64, true},
    {"iconAudioFile.png", 64, 48, false},
    {"iconPageActive.png", 30, 19, true},        // one page button: 30 wide, y 715..733
    {"iconPageNotActive.png", 30, 19, true},
    {"TRiconPlay.png", 68, 7, false},            // fits the cue strip
};

// These two names are exempt from the opacity check, so they must match the entries in kPictures
// exactly.
bool drawnBlended(const std::string& name) { return name == "layerOutlineA.png" || name == "layerOutlineB.png"; }

TEST(DataFolder, EveryPictureLoadsWithTheSizeItIsDrawnAt) {
  for (const PictureSize& p : kPictures) {
    SCOPED_TRACE(p.name);
    Picture pic;
    // A picture that fails to load ends the whole test, while a wrong size below is only recorded
    // and the loop goes on to the next picture.
    ASSERT_TRUE(loadPicture(kData + "/interface/" + p.name, pic));
    // With atMost the table holds an upper limit: for a 64 x 64 entry, 48 x 64 passes, but 65 x 64
    // or an empty picture fails.
    if (p.atMost) {
      EXPECT_GT(pic.width, 0);
      EXPECT_GT(pic.height, 0);
      EXPECT_LE(pic.width, p.width);
      EXPECT_LE(pic.height, p.height);
    } else {
      EXPECT_EQ(pic.width, p.width);
      EXPECT_EQ(pic.height, p.height);
    }
  }
}

// Pictures drawn with blending off show their stored colour wherever they are transparent,
// so all of them but the two outlines must be fully opaque.
TEST(DataFolder, PicturesDrawnWithoutBlendingAreOpaque) {
  for (const PictureSize& p : kPictures) {
    if (drawnBlended(p.name)) continue;
    SCOPED_TRACE(p.name);
    Picture pic;
    ASSERT_TRUE(loadPicture(kData + "/interface/" + p.name, pic));
    int transparent = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4. The
    // comparison adds 0 or 1, so even one pixel with alpha 254 fails the test.
    for (size_t i = 3; i < pic.rgba.size(); i += 4) transparent += pic.rgba[i] != 255;
    EXPECT_EQ(transparent, 0);
  }
}

TEST(DataFolder, LayerOutlinesAreFramesWithATransparentInside) {
  for (const char* name : {"layerOutlineA.png", "layerOutlineB.png"}) {
    SCOPED_TRACE(name);
    Picture pic;
    ASSERT_TRUE(loadPicture(kData + "/interface/" + name, pic));
    ASSERT_TRUE(pic.hasAlpha);
    // For a 437 x 189 outline the centre is (218, 94) and the quarter point below is (109, 47).
    // Both must be fully transparent.
    const int cx = pic.width / 2, cy = pic.height / 2;
    EXPECT_EQ(pic.at(cx, cy, 3), 0) << "centre must let the layer's controls show";
    EXPECT_EQ(pic.at(pic.width / 4, pic.height / 4, 3), 0);
    // The edge samples sit one pixel in from the border, so the frame has to reach at least that
    // far on each side. Alpha above 200 is enough; it needn't be fully opaque.
    EXPECT_GT(pic.at(cx, 1, 3), 200) << "top edge";
    EXPECT_GT(pic.at(cx, pic.height - 2, 3), 200) << "bottom edge";
    EXPECT_GT(pic.at(1, cy, 3), 200) << "left edge";
    EXPECT_GT(pic.at(pic.width - 2, cy, 3), 200) << "right edge";
  }
}

// A click area (inclusive pixel ranges) and what the picture must show there.
struct Region {
  const char* what;
  int x0, y0, x1, y1;
};

// Share of the area's pixels that differ from the picture's plain background colour.
double drawnShare(const Picture& pic, const Region& r) {
  // The background colour is sampled at (1000, 760), so the picture must be larger than that and
  // have nothing drawn at that spot. Anything drawn there would change what counts as background
  // for every area.
  const uint8_t bg0 = pic.at(1000, 760, 0), bg1 = pic.at(1000, 760, 1), bg2 = pic.at(1000, 760, 2);
  int drawn = 0, total = 0;
  for (int y = r.y0; y <= r.y1; ++y) {
    for (int x = r.x0; x <= r.x1; ++x) {
      ++total;
      // The whole || chain is evaluated before the addition, so a pixel counts once however many
      // of its channels differ. Alpha isn't compared.
      drawn += pic.at(x, y, 0) != bg0 || pic.at(x, y, 1) != bg1 || pic.at(x, y, 2) != bg2;
    }
  }
  return total ? static_cast<double>(drawn) / total : 0.0;
}

// These areas are expected in the main, Tramova and preferences pictures alike, so moving a top
// bar button means changing all of them.
std::vector<Region> topBar() {
  return {{"main screen", 0, 0, 29, 39},   {"Tramova", 38, 0, 58, 39}, {"clip folders", 75, 0, 96, 39},
          {"sound folders", 104, 0, 124, 39}, {"preferences", 141, 0, 161, 39}};
}

void expectButtonsDrawn(const std::string& file, const std::vector<Region>& regions) {
  Picture pic;
  // A failed ASSERT leaves only this helper, not the calling test, so a test that checks two
  // pictures still goes on to the second.
  ASSERT_TRUE(loadPicture(kData + "/interface/" + file, pic));
  // The exact size guarantees that the background sample and the areas listed by the tests lie
  // inside the picture.
  ASSERT_EQ(pic.width, 1024);
  ASSERT_EQ(pic.height, 768);
  for (const Region& r : regions) {
    SCOPED_TRACE(file + ": " + r.what);
    // More than half the pixels must differ from the background. The mirror button covers 21 x 20
    // = 420 pixels, so at least 211 have to be drawn.
    EXPECT_GT(drawnShare(pic, r), 0.5) << "no button drawn on the click area";
  }
}

TEST(DataFolder, MainPictureShowsAButtonOnEveryClickArea) {
  std::vector<Region> regions = topBar();
  regions.push_back({"random folder", 331, 691, 350, 710});
  for (int band = 0; band < 4; ++band) {
    // The picture is divided into four bands of 192 rows, 768 in all, each repeating the same
    // controls. In band 3, y is 576 and the video layer switch covers rows 583 to 600.
    const int y = 192 * band;
    regions.push_back({"video layer switch", 371, y + 7, 389, y + 24});
    regions.push_back({"side layer switch", 815, y + 7, 834, y + 24});
    regions.push_back({"bank 1", 394, y + 9, 460, y + 56});
    regions.push_back({"bank 4", 600, y + 9, 667, y + 56});
  }
  regions.push_back({"light painting", 813, 29, 833, 48});
  regions.push_back({"trail", 837, 29, 856, 48});
  regions.push_back({"mirror", 861, 29, 881, 48});
  regions.push_back({"previous picture", 819, 467, 841, 490});
  regions.push_back({"next picture", 855, 467, 877, 490});
  regions.push_back({"text entry", 816, 604, 839, 626});
  regions.push_back({"font", 850, 604, 873, 626});
  // The buttons follow each other without a gap, 30 pixels apart: button 1 covers x 9 to 38 and
  // button 9 covers x 249 to 278.
  for (int k = 1; k <= 9; ++k) regions.push_back({"page button", 9 + 30 * (k - 1), 716, 38 + 30 * (k - 1), 733});
  expectButtonsDrawn("interface.png", regions);
}

TEST(DataFolder, TramovaPictureShowsCellsStripsAndMarks) {
  std::vector<Region> regions = topBar();
  // The marks aren't evenly spaced: the column steps alternate between 106 and 108 and the row
  // steps are 74, 75 and 75. That's why their positions are listed, while the cells are computed.
  const int markX[] = {502, 608, 716, 822, 930};
  const int markY[] = {64, 138, 213, 288};
  for (int c = 0; c < 5; ++c) {
    // Cell columns start at x 513, 620, 727, 834 and 941. The cue strips begin two pixels further
    // left and end at x + 66, so the first one spans 511 to 579.
    const int x = 513 + 107 * c;
    for (int r = 0; r < 4; ++r) {
      regions.push_back({"grid A cue strip", x - 2, 44 + 74 * r, x + 66, 51 + 74 * r});
      regions.push_back({"next-row mark", markX[c], markY[r], markX[c] + 10, markY[r] + 28});
    }
    for (int r = 0; r < 2; ++r) regions.push_back({"grid B cue strip", x - 2, 381 + 74 * r, x + 66, 388 + 74 * r});
    regions.push_back({"sound row 1 cue strip", x - 2, 564, x + 66, 571});
    regions.push_back({"sound row 2 cue strip", x - 2, 677, x + 66, 684});
    regions.push_back({"sound row 1 cell", x, 574, x + 63, 621});
    regions.push_back({"sound row 2 cell", x, 685, x + 63, 732});
  }
  expectButtonsDrawn("interfaceTR.png", regions);
}

// The hover preview (14, 61) and the output preview (191, 61), 160 x 120 each, show only what the
// program draws there: anything of the picture inside would show through a half-transparent
// layer, or stand there like a frozen mouse pointer while no clip is hovered.
TEST(DataFolder, ControlPicturesLeaveBothPreviewAreasPlainBlack) {
  const Region previews[] = {{"hover preview", 14, 61, 173, 180}, {"output preview", 191, 61, 350, 180}};
  for (const char* file : {"interface.png", "interfaceTR.png"}) {
    Picture pic;
    ASSERT_TRUE(loadPicture(kData + "/interface/" + file, pic));
    ASSERT_EQ(pic.width, 1024);
    for (const Region& r : previews) {
      SCOPED_TRACE(std::string(file) + ": " + r.what);
      int notBlack = 0, firstX = -1, firstY = -1;
      for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
          if (pic.at(x, y, 0) == 0 && pic.at(x, y, 1) == 0 && pic.at(x, y, 2) == 0) continue;
          // Every pixel that isn't black is counted, but only the first one found, going row by
          // row, keeps its position for the message.
          if (notBlack++ == 0) firstX = x, firstY = y;
        }
      }
      EXPECT_EQ(notBlack, 0) << "first at (" << firstX << ", " << firstY << ")";
    }
  }
}

// A mark drawn next to a layer switch looks clickable, but only the switch's own area reacts: the
// strip under each video-layer switch, down to the layer number, stays plain background.
TEST(DataFolder, MainPictureDrawsNothingUnderTheVideoLayerSwitches) {
  Picture pic;
  ASSERT_TRUE(loadPicture(kData + "/interface/interface.png", pic));
  ASSERT_EQ(pic.height, 768);
  for (int band = 0; band < 4; ++band) {
    SCOPED_TRACE("layer " + std::to_string(band + 1));
    const int y = 192 * band;
    // Comparing with exactly 0.0 works because no drawn pixels means 0 divided by the total. The
    // strip has 19 x 18 = 342 pixels, and a single one of another colour fails the check.
    EXPECT_EQ(drawnShare(pic, {"under the switch", 371, y + 27, 389, y + 44}), 0.0);
  }
}

TEST(DataFolder, PreferencesPicturesShowTopBarAndCloseBox) {
  std::vector<Region> regions = topBar();
  regions.push_back({"close box", 1001, 0, 1023, 19});
  expectButtonsDrawn("prefScreen_Port.png", regions);
  expectButtonsDrawn("prefScreen_Eng.png", regions);
}

// ---------------------------------------------------------------------------
// Fonts.
TEST(DataFolder, EveryFontOpensAndCarriesLatin1) {
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  for (const char* name : {"verdana.ttf", "arial.ttf", "ariblk.ttf", "asimov.ttf", "goodtime.ttf", "greek.ttf",
                           "steppes.ttf", "timesbd.ttf", "automat.ttf"}) {
    SCOPED_TRACE(name);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(lib, (kData + "/" + name).c_str(), 0, &face), 0);
    // Character codes are looked up through the selected charmap, so this must come before the
    // glyph checks. Latin-1 codes equal the first 256 Unicode ones, which lets the loop pass them
    // unchanged.
    EXPECT_EQ(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0);
    // FreeType takes the size in 64ths of a point, and a width of 0 means the same as the height.
    // 18 points at 96 dpi make 24 pixels.
    EXPECT_EQ(FT_Set_Char_Size(face, 0, 18 * 64, 96, 96), 0);
    std::vector<int> missing;
    for (int code = 33; code <= 255; ++code) {
      if (code >= 127 && code <= 160) continue;  // control codes and the no-break space
      if (code == 0xAD) continue;                // the soft hyphen is never drawn
      // Index 0 is the font's missing-glyph entry, so it means the character isn't there. All gaps
      // are collected first, so that one message can give their number.
      if (FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) == 0) missing.push_back(code);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " Latin-1 glyphs missing, first " << (missing.empty() ? 0 : missing[0]);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
}

// ---------------------------------------------------------------------------
// Clips and sounds, opened by GStreamer's automatic player (playbin) as any player would, with bounded waits.
struct MediaInfo {
  // The defaults describe a file that didn't open. A failed probe therefore reports 0 seconds and
  // fails any minimum length even where a test doesn't look at opened.
  bool opened = false;
  double seconds = 0;
  int width = 0;
  int height = 0;
  int videoStreams = 0;
};

MediaInfo probe(const std::string& path) {
  MediaInfo info;
  GstElement* play = gst_element_factory_make("playbin", nullptr);
  // Without the playbin plugin every file is reported as not opened, so the media tests fail
  // rather than crash.
  if (!play) return info;
  gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
  // The fake sinks discard pictures and sound, so the probe needs neither a window nor a sound
  // device. The property keeps its own copy of the URI, which is why it can be freed right after.
  g_object_set(play, "uri", uri, "video-sink", gst_element_factory_make("fakesink", nullptr), "audio-sink",
               gst_element_factory_make("fakesink", nullptr), nullptr);
  g_free(uri);
  // Pausing is enough: the pipeline decodes up to the first buffer and then holds, which makes
  // stream count, picture size and duration available without playing.
  gst_element_set_state(play, GST_STATE_PAUSED);
  GstState state;
  // The state change runs in the background, so this waits for it, ten seconds at most. A file
  // that is still not ready by then counts as not opened.
  if (gst_element_get_state(play, &state, nullptr, 10 * GST_SECOND) == GST_STATE_CHANGE_SUCCESS &&
      state == GST_STATE_PAUSED) {
    info.opened = true;
    gint64 duration = 0;
    // GStreamer gives times in nanoseconds, hence the division. If the query fails, seconds stays
    // 0.
    if (gst_element_query_duration(play, GST_FORMAT_TIME, &duration)) info.seconds = duration / 1e9;
    g_object_get(play, "n-video", &info.videoStreams, nullptr);
    if (info.videoStreams > 0) {
      GstPad* pad = nullptr;
      // Only the first video stream is measured. The signal hands over a reference to the pad, so
      // it has to be released below, as do the caps.
      g_signal_emit_by_name(play, "get-video-pad", 0, &pad);
      if (pad) {
        if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
          const GstStructure* s = gst_caps_get_structure(caps, 0);
          gst_structure_get_int(s, "width", &info.width);
          gst_structure_get_int(s, "height", &info.height);
          gst_caps_unref(caps);
        }
        gst_object_unref(pad);
      }
    }
  }
  // An element must be back in the NULL state before its last reference goes. This is reached
  // whether or not the file opened.
  gst_element_set_state(play, GST_STATE_NULL);
  gst_object_unref(play);
  return info;
}

class DataMedia : public ::testing::Test {
 protected:
  // GStreamer has to be initialised before probe makes its first element. Tests that call probe
  // therefore belong to this fixture, and the call is made once for all of them.
  static void SetUpTestSuite() { gst_init(nullptr, nullptr); }
};

TEST_F(DataMedia, NullClipOpensAsASmallBlackClip) {
  const std::string path = kData + "/interface/null.mov";
  // Checking the file first tells a missing clip apart from one that can't be decoded.
  ASSERT_TRUE(isFile(path));
  MediaInfo info = probe(path);
  ASSERT_TRUE(info.opened);
  EXPECT_EQ(info.videoStreams, 1);
  EXPECT_EQ(info.width, 64);
  EXPECT_EQ(info.height, 48);
  EXPECT_GT(info.seconds, 0.5);
}

TEST_F(DataMedia, EveryClipOfEveryFolderOpens) {
  const std::string root = kData + "/_videos";
  std::vector<std::string> folders = listEntries(root);
  // A missing _videos folder also ends here, since it lists as empty.
  ASSERT_GE(folders.size(), 3u);
  size_t largest = 0;
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(plainAsciiName(folder));
    ASSERT_TRUE(isDir(root + "/" + folder)) << "every entry of _videos is taken as a folder";
    std::vector<std::string> clips = listEntries(root + "/" + folder);
    EXPECT_FALSE(clips.empty());
    largest = std::max(largest, clips.size());
    for (const std::string& clip : clips) {
      SCOPED_TRACE(clip);
      EXPECT_TRUE(plainAsciiName(clip));
      MediaInfo info = probe(root + "/" + folder + "/" + clip);
      EXPECT_TRUE(info.opened) << "every entry of a clip folder is taken as a clip";
      EXPECT_EQ(info.videoStreams, 1);
      EXPECT_GT(info.width, 0);
      EXPECT_GE(info.seconds, 0.9);
    }
  }
  EXPECT_GE(largest, 46u) << "one folder needs a second browser page (more than 45 clips)";
}

// A cue or a thumbnail click on a clip that ends after a second or two looks like nothing
// happened: the folders the slots and the Tramova grids play from hold clips of about ten
// seconds. Only the paging folder (more than one browser page) keeps its short clips.
TEST_F(DataMedia, ClipsOfThePlayingFoldersLastAboutTenSeconds) {
  const std::string root = kData + "/_videos";
  int checked = 0;
  for (const std::string& folder : listEntries(root)) {
    std::vector<std::string> clips = listEntries(root + "/" + folder);
    if (clips.size() > 45) continue;
    SCOPED_TRACE(folder);
    for (const std::string& clip : clips) {
      SCOPED_TRACE(clip);
      // A clip that can't be opened reports 0 seconds, so it fails here as well.
      EXPECT_GE(probe(root + "/" + folder + "/" + clip).seconds, 9.5);
      ++checked;
    }
  }
  // Without a minimum, the test would pass having checked nothing if the root were missing or
  // every folder had been skipped.
  EXPECT_GE(checked, 10);
}

TEST_F(DataMedia, SoundFoldersHoldPlayableWavAndOgg) {
  const std::string root = kData + "/_audio";
  std::vector<std::string> folders = listEntries(root);
  ASSERT_GE(folders.size(), 2u);
  int wav = 0, ogg = 0;
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    ASSERT_TRUE(isDir(root + "/" + folder));
    int listed = 0;
    for (const std::string& name : listEntries(root + "/" + folder)) {
      SCOPED_TRACE(name);
      const std::string ext = lowerExtension(name);
      // Other files in a sound folder are passed over and not counted, so a folder holding only a
      // text file fails the check on listed. MP3 files are checked when present, but none is
      // required.
      if (ext != "wav" && ext != "ogg" && ext != "mp3") continue;
      ++listed;
      wav += ext == "wav";
      ogg += ext == "ogg";
      EXPECT_TRUE(plainAsciiName(name));
      MediaInfo info = probe(root + "/" + folder + "/" + name);
      EXPECT_TRUE(info.opened);
      EXPECT_EQ(info.videoStreams, 0);
      EXPECT_GE(info.seconds, 2.0) << "the sound rows need sounds of a few seconds";
    }
    EXPECT_GT(listed, 0);
  }
  // These counts run over all the folders together, so the WAV and OGG files needn't be in the
  // same one.
  EXPECT_GT(wav, 0);
  EXPECT_GT(ogg, 0);
}

TEST(DataFolder, PicturesOfTheImageLayerLoadInEveryListedFormat) {
  const std::string root = kData + "/_images";
  std::vector<std::string> seen;
  for (const std::string& name : listEntries(root)) {
    SCOPED_TRACE(name);
    const std::string ext = lowerExtension(name);
    if (ext != "png" && ext != "jpg" && ext != "bmp" && ext != "gif") continue;
    Picture pic;
    ASSERT_TRUE(loadPicture(root + "/" + name, pic));
    EXPECT_GT(pic.width, 0);
    EXPECT_GT(pic.height, 0);
    if (ext != "gif") {
      // The depth is the one stored in the file, from before the conversion to 32 bits. GIF is
      // left out because it holds palette pictures of at most 8 bits per pixel.
      EXPECT_EQ(pic.bitsPerPixel, 24) << "three-channel pictures";
    }
    seen.push_back(ext);
  }
  for (const char* ext : {"png", "jpg", "bmp", "gif"}) {
    // Each of the four formats has to turn up at least once, which also makes a missing or empty
    // _images folder fail.
    EXPECT_NE(std::find(seen.begin(), seen.end(), ext), seen.end()) << ext;
  }
}

// ---------------------------------------------------------------------------
// Files written by other generators: checked once their generator exists.
TEST(DataFolder, LayoutFilesAreCopiedIn) {
  // One source layout decides for the whole set: without it the test is skipped, and with it all
  // seven files must be in the data folder.
  if (!isFile(kSource + "/data/ofxGui.xml")) GTEST_SKIP() << "no layouts in the source data folder yet";
  for (const char* name : {"ofxGui.xml", "gui_OZ_Port.xml", "gui_OZ_Eng.xml", "gui_TR_Port.xml", "gui_TR_Eng.xml",
                           "gui_Pref_Port.xml", "gui_Pref_Eng.xml"}) {
    EXPECT_TRUE(isFile(kData + "/" + name)) << name;
  }
}

TEST(DataFolder, ModelIsWrittenWhenItsGeneratorExists) {
  // The generator script in the source tree decides whether the model is expected. Only the
  // presence of the model is checked, not its content.
  if (!isFile(kSource + "/tools/make_3ds.py")) GTEST_SKIP() << "no model generator yet";
  EXPECT_TRUE(isFile(kData + "/_3D/3DObject.3ds"));
}

}  // namespace
