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
    modelViewLocation_ = program_.uniformLocation("modelView");
    projectionLocation_ = program_.uniformLocation("projection");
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
}

void TextRenderer::draw(const FramePose& pose) {
    gl_.glViewport(0, 0, pose.widthPx, pose.heightPx);
    gl_.glClearColor(Channel(pose.backgroundColor, 0), Channel(pose.backgroundColor, 8),
                     Channel(pose.backgroundColor, 16), 1.0f);
    gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!initialized_ || indexCount_ == 0) return;

    gl_.glEnable(GL_DEPTH_TEST);
    gl_.glDepthFunc(GL_LESS);
    gl_.glEnable(GL_CULL_FACE);
    gl_.glCullFace(GL_BACK);
    gl_.glFrontFace(GL_CCW);

    QMatrix4x4 modelView;
    modelView.translate(0.0f, 0.0f, static_cast<float>(pose.positionZ) - camera::kEyeZ);
    modelView.rotate(static_cast<float>(pose.angleX), 1.0f, 0.0f, 0.0f);
    modelView.rotate(static_cast<float>(pose.angleY), 0.0f, 1.0f, 0.0f);
    modelView.rotate(static_cast<float>(pose.angleZ), 0.0f, 0.0f, 1.0f);
    const QMatrix3x3 normalMatrix = modelView.normalMatrix();
    modelView.scale(unitsPerEm_);
    modelView.translate(0.0f, 0.0f, -depthCentre_);

    program_.bind();
    program_.setUniformValue(modelViewLocation_, modelView);
    program_.setUniformValue(projectionLocation_, Projection(pose.widthPx, pose.heightPx));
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
