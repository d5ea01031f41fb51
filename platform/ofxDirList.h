#pragma once
// Directory listing in the OS's order, dot-names skipped, with an optional extension filter.
#include <string>
#include <vector>

class ofxDirList {
public:
    void reset();                              // forgets the filter and the last listing
    void allowExt(const std::string& ext);     // lower-cased; with none allowed every entry passes
    int listDir(const std::string& directory); // count; 0 and "ofxDirList - error opening directory" on failure
    std::string getName(int i) const;          // entry name; "" past the count
    std::string getPath(int i) const;          // listed folder + "/" + name; "" past the count
    int size() const { return (int)names.size(); }

    std::vector<std::string> allowedExtensions;  // lower-cased extensions; "*" passes everything
    std::vector<std::string> names;              // entries of the last listing
    std::string listedFolder;                    // the folder as given, without a final slash
};
