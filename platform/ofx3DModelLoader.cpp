#include "ofx3DModelLoader.h"

#include "ofConstants.h"
#include "ofImage.h"
#include "ofUtils.h"

#include <assimp/cimport.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {
// One triangle corner ready for drawing.
struct Corner {
    float position[3];  // scaled model coordinates
    float normal[3];    // unit normal (0 when the file has none)
    float uv[2];        // texture coordinate (0 without one)
};

// The triangles of one mesh and the texture of its material.
struct DrawMesh {
    std::vector<Corner> corners;  // three per triangle
    unsigned texture = 0;         // GL texture of the material's map, 0 for none
};

std::string lowerExtension(const std::string& name) {
    // The last dot of the whole name counts: "Maps/Wood.TGA" gives "tga", and "a.b/c" gives "b/c",
    // which matches no picture type.
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return "";
    std::string extension = name.substr(dot + 1);
    for (char& c : extension) c = (char)std::tolower((unsigned char)c);
    return extension;
}

// Map names come from the file: only plain names inside the model's folder are followed.
bool safeMapName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    // A colon in second place marks a drive path such as "C:\maps\a.tga".
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        // The whole component must equal "..": "a/../b.tga" is refused at its second component,
        // while "a..b.tga" passes.
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// Decodes a picture as pictures are (refused past the limits or in a format not read) and builds
// a mipmapped GL texture of it; 0 when it cannot.
unsigned loadMapTexture(const std::string& path) {
    ofDecodedPicture picture = ofDecodePicture(path);
    if (!picture.error.empty() || picture.pixels.empty()) return 0;
    int w = picture.width, h = picture.height, count = picture.channels;
    // GL's texture rows run bottom first: the picture's rows go up in reverse, as RGBA.
    std::vector<unsigned char> pixels((size_t)w * h * 4);
    for (int y = 0; y < h; ++y) {
        const unsigned char* line = picture.pixels.data() + (size_t)(h - 1 - y) * w * count;
        for (int x = 0; x < w; ++x) {
            const unsigned char* in = line + (size_t)x * count;
            unsigned char* p = &pixels[((size_t)y * w + x) * 4];
            p[0] = in[0];
            p[1] = count == 1 ? in[0] : in[1];
            p[2] = count == 1 ? in[0] : in[2];
            p[3] = count == 4 ? in[3] : 255;
        }
    }
    if (w <= 0 || h <= 0 || !ofGLContextAlive()) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}
}  // namespace

struct ofx3DModelLoader::Impl {
    std::vector<DrawMesh> meshes;   // what draw() paints
    std::vector<unsigned> textures; // GL textures owned by the model

    ~Impl() {
        if (!textures.empty() && ofGLContextAlive()) glDeleteTextures((GLsizei)textures.size(), textures.data());
    }
};

// Constructor and destructor are defined after Impl because unique_ptr can only delete a complete
// type.
ofx3DModelLoader::ofx3DModelLoader() = default;
ofx3DModelLoader::~ofx3DModelLoader() = default;

void ofx3DModelLoader::loadModel(const std::string& modelName, float scale) {
    impl.reset();
    std::string path = ofToDataPath(modelName);
    if (!ofIsReadableRegularFile(path)) {
        ofLogPlain("[3DS] ERROR: Could not open '%s'", modelName.c_str());
        return;
    }
    // Assimp validates chunk lengths and counts; the index checks below guard the rest.
    const aiScene* scene = aiImportFile(path.c_str(), aiProcess_Triangulate | aiProcess_ValidateDataStructure |
                                                          aiProcess_GenNormals | aiProcess_FindInvalidData);
    if (scene == nullptr || scene->mNumMeshes == 0 || scene->mMeshes == nullptr) {
        ofLogPlain("[3DS] ERROR: Model '%s' could not be read", modelName.c_str());
        if (scene != nullptr) aiReleaseImport(scene);
        return;
    }
    auto model = std::make_unique<Impl>();
    std::string folder = path.find('/') == std::string::npos ? "." : path.substr(0, path.find_last_of('/'));
    std::vector<unsigned> materialTexture(scene->mNumMaterials, 0);
    for (unsigned m = 0; m < scene->mNumMaterials && scene->mMaterials != nullptr; ++m) {
        aiString mapName;
        if (aiGetMaterialTexture(scene->mMaterials[m], aiTextureType_DIFFUSE, 0, &mapName, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr) != AI_SUCCESS)
            continue;
        std::string name(mapName.C_Str());
        std::string extension = lowerExtension(name);
        bool knownType = extension == "tga" || extension == "png" || extension == "jpg" || extension == "jpeg" ||
                         extension == "bmp";
        bool usable = knownType && safeMapName(name);
        unsigned texture = usable ? loadMapTexture(folder + "/" + name) : 0;
        if (texture == 0) {
            // Without a GL context (tests, tools) a good map simply stays untextured.
            if (!usable || ofGLContextAlive()) ofLogPlain("[3DS] WARNING: Could not load map '%s'", name.c_str());
            continue;
        }
        materialTexture[m] = texture;
        model->textures.push_back(texture);
    }
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        const aiMesh* mesh = scene->mMeshes[i];
        if (mesh == nullptr || mesh->mVertices == nullptr) continue;
        DrawMesh drawn;
        if (mesh->mMaterialIndex < materialTexture.size()) drawn.texture = materialTexture[mesh->mMaterialIndex];
        for (unsigned f = 0; f < mesh->mNumFaces && mesh->mFaces != nullptr; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices != 3 || face.mIndices == nullptr) continue;
            bool inside = true;
            for (unsigned k = 0; k < 3; ++k) inside = inside && face.mIndices[k] < mesh->mNumVertices;
            if (!inside) continue;
            for (unsigned k = 0; k < 3; ++k) {
                unsigned index = face.mIndices[k];
                Corner corner = {};
                corner.position[0] = mesh->mVertices[index].x * scale;
                corner.position[1] = mesh->mVertices[index].y * scale;
                corner.position[2] = mesh->mVertices[index].z * scale;
                if (mesh->mNormals != nullptr) {
                    corner.normal[0] = mesh->mNormals[index].x;
                    corner.normal[1] = mesh->mNormals[index].y;
                    corner.normal[2] = mesh->mNormals[index].z;
                }
                if (mesh->mTextureCoords[0] != nullptr) {
                    corner.uv[0] = mesh->mTextureCoords[0][index].x;
                    corner.uv[1] = mesh->mTextureCoords[0][index].y;
                }
                drawn.corners.push_back(corner);
            }
        }
        if (!drawn.corners.empty()) model->meshes.push_back(std::move(drawn));
    }
    aiReleaseImport(scene);
    if (model->meshes.empty()) {
        ofLogPlain("[3DS] ERROR: Model '%s' holds no triangles", modelName.c_str());
        return;
    }
    impl = std::move(model);
    ofLogPlain("[3DS] Model '%s' loaded", modelName.c_str());
}

void ofx3DModelLoader::draw() {
    if (!impl) return;
    GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    // The nearer triangle wins, so a turning solid shows its front and not whichever face came
    // last in the file. Nothing else draws with depth, so the depth buffer is the model's alone:
    // it is cleared for each draw.
    GLboolean depthTesting = glIsEnabled(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    for (const DrawMesh& mesh : impl->meshes) {
        if (mesh.texture != 0) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, mesh.texture);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        // The current colour stays in force: it tints the model like every other picture.
        glBegin(GL_TRIANGLES);
        for (const Corner& corner : mesh.corners) {
            glNormal3fv(corner.normal);
            glTexCoord2fv(corner.uv);
            glVertex3fv(corner.position);
        }
        glEnd();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (texturing) glEnable(GL_TEXTURE_2D); else glDisable(GL_TEXTURE_2D);
    if (!depthTesting) glDisable(GL_DEPTH_TEST);
}

bool ofx3DModelLoader::isLoaded() const { return impl != nullptr; }
