/*
 * Lists the entries of one folder that pass an extension filter and hands them out by index.
 * allowExt calls must come before listDir, which applies the filter while reading; a later change
 * affects the next listing only. The filter survives from one listing to the next until reset.
 */
#include "ofxDirList.h"

#include "ofUtils.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>

namespace {
std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    return text;
}

// True when the name passes the allowed extensions (every name passes without any).
bool passesFilter(const std::string& name, const std::vector<std::string>& allowed) {
    if (allowed.empty()) return true;
    size_t dot = name.rfind('.');
    // Just the part after the last dot counts: "a.tar.GZ" is compared as "gz".
    std::string extension = dot == std::string::npos ? std::string() : lowerCased(name.substr(dot + 1));
    for (const std::string& wanted : allowed) {
        if (wanted == "*") return true;
        if (wanted.empty()) continue;  // an empty extension matches no name
        if (name.size() > wanted.size() && dot != std::string::npos && extension == wanted) return true;
    }
    return false;
}
}  // namespace

void ofxDirList::reset() {
    allowedExtensions.clear();
    names.clear();
    listedFolder.clear();
}

void ofxDirList::allowExt(const std::string& ext) { allowedExtensions.push_back(lowerCased(ext)); }

int ofxDirList::listDir(const std::string& directory) {
    // Cleared before opening, so a failed listing leaves no names of the former folder.
    names.clear();
    std::string folder = ofToDataPath(directory);
    // The folder is kept without its final slash so that paths get exactly one.
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    listedFolder = folder;
    DIR* handle = opendir((folder + "/").c_str());
    if (handle == nullptr) {
        ofLog(OF_LOG_ERROR, "ofxDirList - error opening directory");
        return 0;
    }
    while (struct dirent* entry = readdir(handle)) {
        std::string name = entry->d_name;
        // Skips "." and ".." along with hidden entries; subfolders are listed like files.
        if (name.empty() || name[0] == '.') continue;
        if (passesFilter(name, allowedExtensions)) names.push_back(name);
    }
    closedir(handle);
    return (int)names.size();
}

std::string ofxDirList::getName(int i) const {
    if (i < 0 || i >= (int)names.size()) return std::string();
    return names[(size_t)i];
}

std::string ofxDirList::getPath(int i) const {
    if (i < 0 || i >= (int)names.size()) return std::string();
    // The root already ends in a slash, so joining as usual would give "//name".
    if (listedFolder == "/") return "/" + names[(size_t)i];
    return listedFolder + "/" + names[(size_t)i];
}
