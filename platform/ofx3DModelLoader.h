#pragma once
// A 3DS model read with Assimp, drawn under the current transformation and colour, nearest triangle in front.
#include <memory>
#include <string>

class ofx3DModelLoader {
public:
    ofx3DModelLoader();
    ~ofx3DModelLoader();
    ofx3DModelLoader(const ofx3DModelLoader&) = delete;
    ofx3DModelLoader& operator=(const ofx3DModelLoader&) = delete;
    // Prints "[3DS] Model '<path>' loaded" or a "[3DS] ERROR: ..." line, unprefixed.
    void loadModel(const std::string& modelName, float scale = 1.0f);
    void draw();                      // nothing when no model loaded
    bool isLoaded() const;

    struct Impl;
    std::unique_ptr<Impl> impl;       // meshes and textures
};
