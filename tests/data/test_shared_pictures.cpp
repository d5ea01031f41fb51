// The interface pictures that both languages show (the main and Tramova control screens, the layer
// column, the splash) carry no words of one language: their buttons speak through icons, and the
// only words left read the same in Portuguese and English. The SVG sources are checked, since the
// pictures in data/ are rendered from them.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The words a shared picture may carry: the program's name and words both languages share.
// Not "CLIPS": the list under that heading shows sound folders and sound files too.
const std::set<std::string> neutralWords = {"ONDALUZ", "Aa"};

const char* const sharedPictures[] = {"interface", "interfaceTR", "interfaceLayers", "interfaceNeutralLayers",
                                      "splashScreen"};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The character data of every <text> element (with its <tspan>s), tags removed.
std::vector<std::string> textsOf(const std::string& svg) {
    std::vector<std::string> texts;
    size_t at = 0;
    while ((at = svg.find("<text", at)) != std::string::npos) {
        size_t open = svg.find('>', at);
        size_t close = svg.find("</text>", open);
        if (open == std::string::npos || close == std::string::npos) break;
        std::string inner = svg.substr(open + 1, close - open - 1), plain;
        bool inTag = false;
        for (char c : inner) {
            if (c == '<') inTag = true;
            else if (c == '>') inTag = false;
            else if (!inTag) plain += c;
        }
        texts.push_back(plain);
        at = close;
    }
    return texts;
}

// Runs of two or more letters (ASCII or accented, so "CÂMERA" is one word).
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    int letters = 0;
    auto flush = [&] {
        if (letters >= 2) words.push_back(word);
        word.clear();
        letters = 0;
    };
    for (unsigned char c : text) {
        // Accented Latin letters start with 0xC3..0xCF in UTF-8; 0xC2 and 0xE2 start symbols (· ♪).
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC3 && c <= 0xCF);
        bool continuation = c >= 0x80 && c < 0xC0;
        if (letter) {
            word += (char)c;
            ++letters;
        } else if (continuation && !word.empty()) {
            word += (char)c;  // the rest of an accented letter
        } else {
            flush();
        }
    }
    flush();
    return words;
}

}  // namespace

TEST(SharedPictures, WordFinderSeesAccentedWordsAndSkipsSymbols) {
    EXPECT_EQ(wordsOf("5 CÂMERA"), std::vector<std::string>({"CÂMERA"}));
    EXPECT_EQ(wordsOf("♪ 1 · 3D"), std::vector<std::string>());
    EXPECT_EQ(wordsOf("PRÉVIA DO CLIP"), std::vector<std::string>({"PRÉVIA", "DO", "CLIP"}));
    EXPECT_EQ(textsOf("<text x=\"1\">GRADE <tspan class=\"a\">A</tspan></text><rect/><text>B</text>"),
              std::vector<std::string>({"GRADE A", "B"}));
}

TEST(SharedPictures, CarryOnlyWordsBothLanguagesShare) {
    for (const char* picture : sharedPictures) {
        std::string path = std::string(ONDALUZ_SOURCE_DIR) + "/tools/interface/" + picture + ".svg";
        std::string svg = readFile(path);
        ASSERT_FALSE(svg.empty()) << path;
        for (const std::string& text : textsOf(svg)) {
            for (const std::string& word : wordsOf(text)) {
                EXPECT_TRUE(neutralWords.count(word)) << picture << ".svg says \"" << text << "\": \"" << word
                                                      << "\" is not shared by both languages";
            }
        }
    }
}
