#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "text3d/gl_functions.h"
#include "text3d/gl_math.h"
#include "text3d/mesh_quality.h"
#include "text3d/screen_tiles.h"
#include "text3d/text_mesh.h"
#include "text3d/text_program.h"

namespace tavro {

// What one frame shows: the pose of the text and its colours (0x00BBGGRR), the pixel size of
// the surface drawn into, and the area inside it (origin at the bottom left, as OpenGL counts)
// that sets the text's size and centre; an empty area is the whole surface. The text is drawn
// on the whole surface, so whatever of it turns or zooms past the area's edges still shows.
struct FramePose {
    double positionZ = 0;
    double angleX = 0;
    double angleY = 0;
    double angleZ = 0;
    std::int32_t textColor = 0xFFFFFF;
    std::int32_t backgroundColor = 0;
    int widthPx = 1;
    int heightPx = 1;
    ScreenRect area;

    ScreenRect measuredArea() const { return area.isEmpty() ? ScreenRect{0, 0, widthPx, heightPx} : area; }
};

// The camera: a perspective view from +z towards the origin with a fixed horizontal field of view
// across the area, so that the text fills the same share of the area's width whatever its shape;
// the surface around the area sees on past its edges with the same lens. The scale puts the
// widest message across most of the width at PositionZ -4; the whole zoom range from -20.3 to +1.3
// stays beyond the near plane, however the text is turned.
namespace camera {
inline constexpr float kEyeZ = 5.0f;
inline constexpr float kTanHalfFovX = 0.4f;
inline constexpr float kNear = 0.1f;
inline constexpr float kFar = 60.0f;
inline constexpr float kReferenceZ = -4.0f;
inline constexpr float kReferenceWidthShare = 0.85f;
// Scene units per em that make a text `widestEm` wide span the reference share at kReferenceZ.
float ScaleForWidestText(float widestEm);
}  // namespace camera

// Draws one text, lit, into the current OpenGL context. The text's meshes live on the GPU once
// uploaded, one per level of detail; a frame sets only the transform and the colours and draws
// the level that suits the text's size on screen. Every call needs the context that
// initialize() ran in to be current.
class TextRenderer {
public:
    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Builds the shading program with the entry points of the current context, which must outlive
    // the renderer's use of them; false when the context cannot do it.
    bool initialize(const GlFunctions& gl);
    // The same with a program of the caller's choice (null: false).
    bool initialize(const GlFunctions& gl, std::unique_ptr<TextProgram> program);
    // Forgets the meshes of the last text (a new text follows, or none).
    void clearMeshes();
    // Puts one level of detail of the current text on the GPU (nothing is kept on the CPU).
    void upload(int level, const TextMesh& mesh);
    bool hasMesh(int level) const;
    // Whether a text with triangles is there: one level at least was uploaded and not empty.
    bool hasText() const;
    // The level of detail this pose asks for; the coarsest when no text is there yet to measure.
    int levelFor(const FramePose& pose) const;
    // Scene units per em of the mesh.
    void setScale(float unitsPerEm) { unitsPerEm_ = unitsPerEm; }

    // Draws the whole frame: clears colour and depth, then draws the text.
    void draw(const FramePose& pose);
    // Draws into a framebuffer that still holds the previous frame, changing only the pixels
    // inside the box around `damage` (rectangles that hold the text of this pose and of the
    // last; the rest of the box shows the background before and after). The depth
    // buffer is not cleared there: each such frame draws into a depth band nearer than every
    // earlier one, so old depths never hide the text, and only when the bands run out is the
    // whole depth buffer cleared, in one fast clear.
    void drawInto(const FramePose& pose, const std::vector<ScreenRect>& damage);

    // The tiles of the picture (origin at the bottom left, as OpenGL counts) that the text of
    // this pose can cover, or nothing when it cannot be bounded (a corner at or behind the
    // camera). Found from the boxes of small pieces of the text, so a turned line claims
    // little more than the band it lies in.
    std::optional<ScreenTiles> coverage(const FramePose& pose) const;
    // Frees the GPU objects; the context must still be current.
    void release();

private:
    struct GpuMesh {
        GLuint vertices = 0;
        GLuint indices = 0;
        GLuint array = 0;   // 0 without vertex array objects
        int indexCount = 0;
        int capIndexCount = 0;   // of each side's caps, at the start and at the end
    };
    struct IndexRun {
        int first = 0, count = 0;
    };

    void drawText(const FramePose& pose, int depthBand);
    IndexRun facingRun(const GpuMesh& mesh, const Mat4& toView) const;
    void bindAttributes(const GpuMesh& mesh);
    void destroy(GpuMesh& mesh);
    struct Box {
        Vec3 low, high;
    };
    static std::vector<Box> PieceBoxes(const TextMesh& mesh);
    int shownLevel(int wanted) const;
    int indexCount(int level) const;
    Mat4 modelView(const FramePose& pose) const;
    // Nearest and farthest view distances of the text's bounding box; nothing when a corner is
    // at or behind the near plane.
    std::optional<std::pair<float, float>> viewDepths(const Mat4& toView) const;

    const GlFunctions* gl_ = nullptr;
    std::unique_ptr<TextProgram> program_;
    bool initialized_ = false;
    std::array<std::unique_ptr<GpuMesh>, detail_levels::kCount> meshes_;
    std::array<std::vector<Box>, detail_levels::kCount> pieces_;   // each level's, in mesh units
    bool hasBounds_ = false;
    Vec3 boundsMin_, boundsMax_;      // of every level uploaded, which differ by their chords
    float depthCentre_ = 0;
    std::array<Vec3, 8> corners_{};
    float unitsPerEm_ = 1;
    int depthBand_ = 0;
};

}  // namespace tavro
