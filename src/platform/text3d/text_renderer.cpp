#include "platform/text3d/text_renderer.h"

#include <cmath>
#include <numbers>

#include <QMatrix4x4>
#include <QVector3D>

#include "platform/text3d/text_shaders.h"

namespace tavro {
namespace {

constexpr int kFloatsPerVertex = 6;
constexpr int kStride = kFloatsPerVertex * sizeof(float);

float Channel(std::int32_t colour, int shift) {
    return static_cast<float>((static_cast<std::uint32_t>(colour) >> shift) & 0xFFu) / 255.0f;
}

QMatrix4x4 Projection(int widthPx, int heightPx) {
    const float aspect = static_cast<float>(std::max(widthPx, 1)) / std::max(heightPx, 1);
    const float tanHalfFovY = camera::kTanHalfFovX / aspect;
    const float fovYDegrees = 2.0f * std::atan(tanHalfFovY) * 180.0f / std::numbers::pi_v<float>;
    QMatrix4x4 projection;
    projection.perspective(fovYDegrees, aspect, camera::kNear, camera::kFar);
    return projection;
}

}  // namespace

float camera::ScaleForWidestText(float widestEm) {
    const float distance = kEyeZ - kReferenceZ;
    const float visibleWidth = 2.0f * distance * kTanHalfFovX;
    return widestEm > 0 ? kReferenceWidthShare * visibleWidth / widestEm : 1.0f;
}

bool TextRenderer::initialize() {
    gl_.initializeOpenGLFunctions();
    if (!program_.addShaderFromSourceCode(QOpenGLShader::Vertex, shaders::kTextVertex) ||
        !program_.addShaderFromSourceCode(QOpenGLShader::Fragment, shaders::kTextFragment) ||
        !program_.link()) {
        return false;
    }
    positionLocation_ = program_.attributeLocation("position");
    normalLocation_ = program_.attributeLocation("normal");
    modelViewProjectionLocation_ = program_.uniformLocation("modelViewProjection");
    normalMatrixLocation_ = program_.uniformLocation("normalMatrix");
    colourLocation_ = program_.uniformLocation("baseColour");
    if (!vertexBuffer_.create() || !indexBuffer_.create()) return false;
    vertexBuffer_.setUsagePattern(QOpenGLBuffer::StaticDraw);
    indexBuffer_.setUsagePattern(QOpenGLBuffer::StaticDraw);

    // Without vertex array objects (plain OpenGL 2.1) the attributes are bound on every draw.
    if (vertexArray_.create()) {
        QOpenGLVertexArrayObject::Binder binder(&vertexArray_);
        bindAttributes();
    }
    initialized_ = true;
    return true;
}

void TextRenderer::bindAttributes() {
    vertexBuffer_.bind();
    indexBuffer_.bind();
    program_.enableAttributeArray(positionLocation_);
    program_.setAttributeBuffer(positionLocation_, GL_FLOAT, 0, 3, kStride);
    program_.enableAttributeArray(normalLocation_);
    program_.setAttributeBuffer(normalLocation_, GL_FLOAT, 3 * sizeof(float), 3, kStride);
}

void TextRenderer::upload(const TextMesh& mesh) {
    if (!initialized_) return;
    vertexBuffer_.bind();
    vertexBuffer_.allocate(mesh.vertices.data(), static_cast<int>(mesh.vertices.size() * sizeof(float)));
    vertexBuffer_.release();
    // The element buffer binding belongs to the vertex array object, so bind it there.
    if (vertexArray_.isCreated()) vertexArray_.bind();
    indexBuffer_.bind();
    indexBuffer_.allocate(mesh.indices.data(), static_cast<int>(mesh.indices.size() * sizeof(std::uint32_t)));
    if (vertexArray_.isCreated()) vertexArray_.release();
    indexCount_ = static_cast<int>(mesh.indices.size());
    depthCentre_ = (mesh.minZ + mesh.maxZ) / 2;
    for (int i = 0; i < 8; ++i) {
        corners_[i] = QVector3D(i & 1 ? mesh.maxX : mesh.minX, i & 2 ? mesh.maxY : mesh.minY,
                                i & 4 ? mesh.maxZ : mesh.minZ);
    }
}

QMatrix4x4 TextRenderer::modelView(const FramePose& pose) const {
    QMatrix4x4 modelView;
    modelView.translate(0.0f, 0.0f, static_cast<float>(pose.positionZ) - camera::kEyeZ);
    modelView.rotate(static_cast<float>(pose.angleX), 1.0f, 0.0f, 0.0f);
    modelView.rotate(static_cast<float>(pose.angleY), 0.0f, 1.0f, 0.0f);
    modelView.rotate(static_cast<float>(pose.angleZ), 0.0f, 0.0f, 1.0f);
    modelView.scale(unitsPerEm_);
    modelView.translate(0.0f, 0.0f, -depthCentre_);
    return modelView;
}

std::optional<QRect> TextRenderer::coverage(const FramePose& pose) const {
    if (indexCount_ == 0) return QRect();
    const QMatrix4x4 toView = modelView(pose);
    const QMatrix4x4 toClip = Projection(pose.widthPx, pose.heightPx) * toView;
    float left = 1, right = -1, bottom = 1, top = -1;
    for (const QVector3D& corner : corners_) {
        if (toView.map(corner).z() > -camera::kNear) return std::nullopt;
        const QVector3D ndc = toClip.map(corner);   // divides by w
        left = std::min(left, ndc.x());
        right = std::max(right, ndc.x());
        bottom = std::min(bottom, ndc.y());
        top = std::max(top, ndc.y());
    }
    // One pixel of margin for the rasteriser's rounding.
    const auto pixelX = [&](float x) { return static_cast<int>(std::floor((x + 1) / 2 * pose.widthPx)); };
    const auto pixelY = [&](float y) { return static_cast<int>(std::floor((y + 1) / 2 * pose.heightPx)); };
    const QRect frame(0, 0, pose.widthPx, pose.heightPx);
    return QRect(QPoint(pixelX(left) - 1, pixelY(bottom) - 1), QPoint(pixelX(right) + 1, pixelY(top) + 1))
        .intersected(frame);
}

void TextRenderer::draw(const FramePose& pose, const std::optional<QRect>& clip) {
    gl_.glViewport(0, 0, pose.widthPx, pose.heightPx);
    if (clip) {
        if (clip->isEmpty()) return;
        gl_.glEnable(GL_SCISSOR_TEST);
        gl_.glScissor(clip->x(), clip->y(), clip->width(), clip->height());
    } else {
        gl_.glDisable(GL_SCISSOR_TEST);
    }
    gl_.glClearColor(Channel(pose.backgroundColor, 0), Channel(pose.backgroundColor, 8),
                     Channel(pose.backgroundColor, 16), 1.0f);
    gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!initialized_ || indexCount_ == 0) return;

    gl_.glEnable(GL_DEPTH_TEST);
    gl_.glDepthFunc(GL_LESS);
    gl_.glEnable(GL_CULL_FACE);
    gl_.glCullFace(GL_BACK);
    gl_.glFrontFace(GL_CCW);

    const QMatrix4x4 toView = modelView(pose);
    const QMatrix3x3 normalMatrix = toView.normalMatrix();
    program_.bind();
    program_.setUniformValue(modelViewProjectionLocation_, Projection(pose.widthPx, pose.heightPx) * toView);
    program_.setUniformValue(normalMatrixLocation_, normalMatrix);
    program_.setUniformValue(colourLocation_, Channel(pose.textColor, 0), Channel(pose.textColor, 8),
                             Channel(pose.textColor, 16));
    if (vertexArray_.isCreated()) {
        vertexArray_.bind();
    } else {
        bindAttributes();
    }
    gl_.glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
    if (vertexArray_.isCreated()) vertexArray_.release();
    program_.release();
}

void TextRenderer::release() {
    if (vertexArray_.isCreated()) vertexArray_.destroy();
    vertexBuffer_.destroy();
    indexBuffer_.destroy();
    program_.removeAllShaders();
    initialized_ = false;
    indexCount_ = 0;
}

}  // namespace tavro
