#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QRect>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>

#include "platform/text3d/text_mesh.h"

namespace tavro {

// What one frame shows: the pose of the text and its colours (0x00BBGGRR), and the pixel size of
// the area drawn into.
struct FramePose {
    double positionZ = 0;
    double angleX = 0;
    double angleY = 0;
    double angleZ = 0;
    std::int32_t textColor = 0xFFFFFF;
    std::int32_t backgroundColor = 0;
    int widthPx = 1;
    int heightPx = 1;
};

// The camera: a perspective view from +z towards the origin with a fixed horizontal field of view,
// so that the text fills the same share of the width whatever the area's shape. The scale puts the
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

// Draws one text mesh, lit, into the current OpenGL context. The mesh lives on the GPU once
// uploaded; a frame sets only the transform and the colours. Every call needs the context that
// initialize() ran in to be current.
class TextRenderer {
public:
    TextRenderer() = default;
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Compiles the shaders and makes the buffers; false when the context cannot do it.
    bool initialize();
    // Replaces the GPU copy of the mesh (one upload; nothing is kept on the CPU).
    void upload(const TextMesh& mesh);
    // Scene units per em of the mesh.
    void setScale(float unitsPerEm) { unitsPerEm_ = unitsPerEm; }
    // Draws the frame; with a clip, only the pixels inside it are cleared and drawn and the rest
    // of the picture is left as it was.
    void draw(const FramePose& pose, const std::optional<QRect>& clip = std::nullopt);
    // The pixels (origin at the bottom left, as OpenGL counts) that the text of this pose can
    // cover, or nothing when it cannot be bounded (a corner at or behind the camera).
    std::optional<QRect> coverage(const FramePose& pose) const;
    // Frees the GPU objects; the context must still be current.
    void release();

private:
    void bindAttributes();
    QMatrix4x4 modelView(const FramePose& pose) const;

    QOpenGLExtraFunctions gl_;
    QOpenGLShaderProgram program_;
    QOpenGLBuffer vertexBuffer_{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer indexBuffer_{QOpenGLBuffer::IndexBuffer};
    QOpenGLVertexArrayObject vertexArray_;
    bool initialized_ = false;
    int indexCount_ = 0;
    float depthCentre_ = 0;
    std::array<QVector3D, 8> corners_{};   // of the mesh's bounding box
    float unitsPerEm_ = 1;
    int positionLocation_ = -1;
    int normalLocation_ = -1;
    int modelViewProjectionLocation_ = -1;
    int normalMatrixLocation_ = -1;
    int colourLocation_ = -1;
};

}  // namespace tavro
