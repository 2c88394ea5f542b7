#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/text3d/mesh_quality.h"
#include "platform/text3d/text_mesh.h"

namespace tavro {

struct FontRequest { std::string family; bool bold = false; };   // e.g. {"Arial Black", true}, {"Arial", false}

// The font file a request resolves to, with fallbacks; empty path when none is found.
struct FontFile { std::string path; int faceIndex = 0; };
FontFile LocateFont(const FontRequest& request);

class TextMeshBuilder {
public:
    explicit TextMeshBuilder(const FontFile& font);   // loads the face once
    TextMeshBuilder(const FontFile& font, const MeshQuality& quality);
    ~TextMeshBuilder();
    TextMeshBuilder(const TextMeshBuilder&) = delete;
    TextMeshBuilder& operator=(const TextMeshBuilder&) = delete;

    bool ok() const;                                   // false when the font could not be loaded
    // '\r' starts a new line (UTF-8 text, one to three lines; more lines are allowed too).
    // Each line is centred horizontally; the block is centred on the origin in x and y; the
    // front cap faces +z. Units: the font's em is 1.0; depth about 0.2 of the em; a line
    // advance of the font's line height. The mesh is built on the CPU only.
    TextMesh build(std::string_view utf8Text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tavro
