/*
 * Draws extruded text with OpenGL from meshes held at several levels of detail. After
 * initialize(), upload() puts a level's mesh on the GPU and keeps just boxes and bounds on the
 * CPU, from which a pose's level, depth range and screen coverage are worked out. draw() repaints
 * the whole area, while drawInto() repaints damaged rectangles of a framebuffer that keeps its
 * contents; both end in drawText(). coverage() and drawText() choose the level by the same steps,
 * so the boxes measured belong to the mesh drawn. GL calls need the context current, and upload()
 * does nothing before initialize() succeeds.
 */
#include "platform/text3d/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QMatrix4x4>
#include <QVector3D>

#include "platform/text3d/text_shaders.h"

namespace tavro {
namespace {

constexpr int kFloatsPerVertex = 6;
constexpr int kStride = kFloatsPerVertex * sizeof(float);

// Frames drawn into a kept framebuffer between two full depth clears. Each band keeps 1/256 of
// the 24-bit depth range, 65536 steps between the text's nearest and farthest point, which
// still separates the front of a letter from its back many times over.
constexpr int kDepthBands = 256;
// Room between the text's bounding box and the near and far planes (scene units).
constexpr float kDepthMargin = 0.05f;
// The pieces whose boxes bound the text on screen: squares of this many em across the text's
// face (about a letter), each holding the triangles whose centre lies in it.
constexpr float kPieceEm = 0.5f;

// Colours are 0x00BBGGRR, so shift 0 is red, 8 green and 16 blue: 0x0080FF at shift 8 gives 0x80,
// or 128 / 255 = 0.502.
float Channel(std::int32_t colour, int shift) {
    return static_cast<float>((static_cast<std::uint32_t>(colour) >> shift) & 0xFFu) / 255.0f;
}

// Only the near and far planes depend on the text's place: they hug it, so that the depth
// buffer's steps are spent on the text alone. Where the text lands on screen does not change.
QMatrix4x4 Projection(int widthPx, int heightPx, float nearPlane, float farPlane) {
    const float aspect = static_cast<float>(std::max(widthPx, 1)) / std::max(heightPx, 1);
    // The horizontal field of view is fixed and the vertical one follows from the aspect: 1920 x
    // 1080 gives 0.4 / 1.778 = 0.225, about 25.4 degrees. The clamps to 1 above keep an empty area
    // from dividing by zero.
    const float tanHalfFovY = camera::kTanHalfFovX / aspect;
    const float fovYDegrees = 2.0f * std::atan(tanHalfFovY) * 180.0f / std::numbers::pi_v<float>;
    QMatrix4x4 projection;
    projection.perspective(fovYDegrees, aspect, nearPlane, farPlane);
    return projection;
}

}  // namespace

// At the reference depth the camera is 9 units away and sees 2 * 9 * 0.4 = 7.2 units across; 85%
// of that is 6.12, so a text 10 em wide gets a scale of 0.612. A width of zero falls back to 1.
float camera::ScaleForWidestText(float widestEm) {
    const float distance = kEyeZ - kReferenceZ;
    const float visibleWidth = 2.0f * distance * kTanHalfFovX;
    return widestEm > 0 ? kReferenceWidthShare * visibleWidth / widestEm : 1.0f;
}

TextRenderer::~TextRenderer() = default;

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
    initialized_ = true;
    return true;
}

// Attribute pointers capture the vertex buffer bound at the time, so the buffers are bound first.
// The normal starts 12 bytes into the 24-byte vertex, after the three position floats.
void TextRenderer::bindAttributes(GpuMesh& mesh) {
    mesh.vertices.bind();
    mesh.indices.bind();
    program_.enableAttributeArray(positionLocation_);
    program_.setAttributeBuffer(positionLocation_, GL_FLOAT, 0, 3, kStride);
    program_.enableAttributeArray(normalLocation_);
    program_.setAttributeBuffer(normalLocation_, GL_FLOAT, 3 * sizeof(float), 3, kStride);
}

void TextRenderer::clearMeshes() {
    for (auto& mesh : meshes_) {
        if (!mesh) continue;
        if (mesh->array.isCreated()) mesh->array.destroy();
        mesh->vertices.destroy();
        mesh->indices.destroy();
        mesh.reset();
    }
    for (auto& pieces : pieces_) pieces.clear();
    // The next upload then starts a fresh box instead of widening the one of the removed text.
    hasBounds_ = false;
}

// Builds the new buffers completely before destroying the level's old ones, so a failed create
// leaves the previous mesh in use. The bounds are the union over uploads since the last
// clearMeshes(); replacing a level can widen them but never shrink them, so a different text calls
// for clearMeshes() first.
void TextRenderer::upload(int level, const TextMesh& mesh) {
    if (!initialized_ || level < 0 || level >= detail_levels::kCount) return;
    auto gpu = std::make_unique<GpuMesh>();
    if (!gpu->vertices.create() || !gpu->indices.create()) return;
    gpu->vertices.setUsagePattern(QOpenGLBuffer::StaticDraw);
    gpu->indices.setUsagePattern(QOpenGLBuffer::StaticDraw);
    gpu->vertices.bind();
    gpu->vertices.allocate(mesh.vertices.data(), static_cast<int>(mesh.vertices.size() * sizeof(float)));
    gpu->vertices.release();
    // Without vertex array objects (plain OpenGL 2.1) the attributes are bound on every draw.
    if (gpu->array.create()) {
        QOpenGLVertexArrayObject::Binder binder(&gpu->array);
        bindAttributes(*gpu);   // the element buffer binding belongs to the vertex array object
        gpu->indices.allocate(mesh.indices.data(), static_cast<int>(mesh.indices.size() * sizeof(std::uint32_t)));
    } else {
        gpu->indices.bind();
        gpu->indices.allocate(mesh.indices.data(), static_cast<int>(mesh.indices.size() * sizeof(std::uint32_t)));
        gpu->indices.release();
    }
    gpu->indexCount = static_cast<int>(mesh.indices.size());
    if (meshes_[level]) {
        if (meshes_[level]->array.isCreated()) meshes_[level]->array.destroy();
        meshes_[level]->vertices.destroy();
        meshes_[level]->indices.destroy();
    }
    meshes_[level] = std::move(gpu);
    // The vertex data is not kept after the upload, so the boxes have to be derived here.
    pieces_[level] = PieceBoxes(mesh);

    const QVector3D low(mesh.minX, mesh.minY, mesh.minZ), high(mesh.maxX, mesh.maxY, mesh.maxZ);
    boundsMin_ = hasBounds_ ? QVector3D(std::min(boundsMin_.x(), low.x()), std::min(boundsMin_.y(), low.y()),
                                        std::min(boundsMin_.z(), low.z()))
                            : low;
    boundsMax_ = hasBounds_ ? QVector3D(std::max(boundsMax_.x(), high.x()), std::max(boundsMax_.y(), high.y()),
                                        std::max(boundsMax_.z(), high.z()))
                            : high;
    hasBounds_ = true;
    // modelView() moves this depth to the origin, so the text turns about its middle rather than
    // about one of its caps.
    depthCentre_ = (boundsMin_.z() + boundsMax_.z()) / 2;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the maximum or minimum per axis: i = 5 (binary 101) is maximum x,
        // minimum y, maximum z.
        corners_[i] = QVector3D(i & 1 ? boundsMax_.x() : boundsMin_.x(), i & 2 ? boundsMax_.y() : boundsMin_.y(),
                                i & 4 ? boundsMax_.z() : boundsMin_.z());
    }
}

// Sorts triangles into a grid over the text's face and returns one box per occupied cell. A width
// of 3.2 em gives ceil(3.2 / 0.5) = 7 columns, and a flat or empty mesh still gets one cell.
// Several small boxes follow the letters of a turned text more closely than a single large one.
std::vector<TextRenderer::Box> TextRenderer::PieceBoxes(const TextMesh& mesh) {
    const int columns = std::max(1, static_cast<int>(std::ceil((mesh.maxX - mesh.minX) / kPieceEm)));
    const int rows = std::max(1, static_cast<int>(std::ceil((mesh.maxY - mesh.minY) / kPieceEm)));
    std::vector<Box> boxes(static_cast<std::size_t>(columns) * rows);
    std::vector<bool> used(boxes.size(), false);
    const auto vertex = [&](std::uint32_t index) {
        const float* v = &mesh.vertices[static_cast<std::size_t>(index) * kFloatsPerVertex];
        return QVector3D(v[0], v[1], v[2]);
    };
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const QVector3D a = vertex(mesh.indices[i]), b = vertex(mesh.indices[i + 1]), c = vertex(mesh.indices[i + 2]);
        const QVector3D centre = (a + b + c) / 3;
        // A centre exactly on the far edge would fall one past the end: at a width of 3 em there
        // are 6 columns, and 3 / 0.5 = 6 is clamped to 5.
        const int column = std::clamp(static_cast<int>((centre.x() - mesh.minX) / kPieceEm), 0, columns - 1);
        const int row = std::clamp(static_cast<int>((centre.y() - mesh.minY) / kPieceEm), 0, rows - 1);
        const std::size_t cell = static_cast<std::size_t>(row) * columns + column;
        Box& box = boxes[cell];
        // The box takes in whole triangles, so it may reach beyond its cell, but no part of a
        // triangle is left outside the box it was assigned to.
        for (const QVector3D& p : {a, b, c}) {
            // The first point seeds the box; otherwise the default corner values would count as
            // part of the text.
            if (!used[cell]) {
                box = {p, p};
                used[cell] = true;
            }
            box.low = QVector3D(std::min(box.low.x(), p.x()), std::min(box.low.y(), p.y()), std::min(box.low.z(), p.z()));
            box.high =
                QVector3D(std::max(box.high.x(), p.x()), std::max(box.high.y(), p.y()), std::max(box.high.z(), p.z()));
        }
    }
    std::vector<Box> pieces;
    for (std::size_t cell = 0; cell < boxes.size(); ++cell) {
        if (used[cell]) pieces.push_back(boxes[cell]);
    }
    return pieces;
}

bool TextRenderer::hasMesh(int level) const {
    return level >= 0 && level < detail_levels::kCount && meshes_[level] != nullptr;
}

bool TextRenderer::hasText() const {
    return std::any_of(meshes_.begin(), meshes_.end(), [](const auto& mesh) { return mesh && mesh->indexCount > 0; });
}

// Gives 0 for the -1 that shownLevel() returns when nothing is uploaded, so callers can test this
// before indexing meshes_.
int TextRenderer::indexCount(int level) const {
    return hasMesh(level) ? meshes_[level]->indexCount : 0;
}

// The level asked for when it is there, else the nearest finer one, else the nearest coarser.
int TextRenderer::shownLevel(int wanted) const {
    // Lower numbers are finer. With levels 0 and 3 uploaded, a wish for 2 finds 0 first,
    // preferring extra detail to visible facets.
    for (int level = wanted; level >= 0; --level) {
        if (hasMesh(level)) return level;
    }
    for (int level = wanted + 1; level < detail_levels::kCount; ++level) {
        if (hasMesh(level)) return level;
    }
    return -1;
}

// Qt multiplies each step on the right, so a vertex meets them in reverse: centred in depth,
// scaled, turned about z, then y, then x, and finally moved away from the camera. Reordering the
// rotations changes the pose. A positionZ of -4 ends up at z = -9 in view space.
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

// Nearest and farthest distance of the text's box along the view axis. View space looks down -z,
// hence the sign change. The box is convex, so corners that are all beyond the near plane put the
// whole text beyond it; one that is not makes the result empty.
std::optional<std::pair<float, float>> TextRenderer::viewDepths(const QMatrix4x4& toView) const {
    float nearest = camera::kFar * 4, farthest = 0;
    for (const QVector3D& corner : corners_) {
        const float distance = -toView.map(corner).z();
        if (distance <= camera::kNear) return std::nullopt;
        nearest = std::min(nearest, distance);
        farthest = std::max(farthest, distance);
    }
    return std::make_pair(nearest, farthest);
}

// Judges size at the nearest corner, where letters look largest. With 0.612 units per em, a width
// of 1920 and a distance of 9, that is 0.612 * 1920 / 7.2 = 163 pixels per em. Text too close to
// measure gets the finest level, and no text at all the last one.
int TextRenderer::levelFor(const FramePose& pose) const {
    if (!hasBounds_) return detail_levels::kCount - 1;
    const auto depths = viewDepths(modelView(pose));
    if (!depths) return 0;
    // One scene unit at distance d spans width / (2 d tan(fov/2)) pixels, across and up alike.
    const double pixelsPerEm = unitsPerEm_ * pose.widthPx / (2.0 * depths->first * camera::kTanHalfFovX);
    return detail_levels::ForPixelsPerEm(pixelsPerEm);
}

std::optional<ScreenTiles> TextRenderer::coverage(const FramePose& pose) const {
    ScreenTiles tiles(pose.widthPx, pose.heightPx);
    const int level = shownLevel(levelFor(pose));
    // No text yields an empty set of tiles, which differs from nullopt: the first means nothing is
    // covered, the second that the extent is unknown.
    if (indexCount(level) == 0) return tiles;
    const QMatrix4x4 toView = modelView(pose);
    if (!viewDepths(toView)) return std::nullopt;
    // The fixed planes suffice here, because the near and far distances affect depth but not x and
    // y.
    const QMatrix4x4 toClip = Projection(pose.widthPx, pose.heightPx, camera::kNear, camera::kFar) * toView;
    // Maps -1..1 to 0..width, so 0.5 at a width of 1920 becomes 1440. floor rather than a plain
    // cast keeps positions left of the area rounding outwards, -0.3 to -1 instead of 0.
    const auto pixelX = [&](float x) { return static_cast<int>(std::floor((x + 1) / 2 * pose.widthPx)); };
    const auto pixelY = [&](float y) { return static_cast<int>(std::floor((y + 1) / 2 * pose.heightPx)); };
    for (const Box& box : pieces_[level]) {
        float left = 1, right = -1, bottom = 1, top = -1;
        for (int i = 0; i < 8; ++i) {
            // Every piece lies inside the text's box, whose corners are all in front of the camera.
            const QVector3D corner(i & 1 ? box.high.x() : box.low.x(), i & 2 ? box.high.y() : box.low.y(),
                                   i & 4 ? box.high.z() : box.low.z());
            const QVector3D ndc = toClip.map(corner);   // divides by w
            left = std::min(left, ndc.x());
            right = std::max(right, ndc.x());
            bottom = std::min(bottom, ndc.y());
            top = std::max(top, ndc.y());
        }
        if (left > right || bottom > top) continue;
        // One pixel of margin for the rasteriser's rounding.
        tiles.add(QRect(QPoint(pixelX(left) - 1, pixelY(bottom) - 1), QPoint(pixelX(right) + 1, pixelY(top) + 1)));
    }
    return tiles;
}

void TextRenderer::draw(const FramePose& pose) {
    gl_.glViewport(0, 0, pose.widthPx, pose.heightPx);
    // glClear obeys the scissor, and drawInto() leaves it enabled, so it is switched off before
    // the full clear.
    gl_.glDisable(GL_SCISSOR_TEST);
    gl_.glClearColor(Channel(pose.backgroundColor, 0), Channel(pose.backgroundColor, 8),
                     Channel(pose.backgroundColor, 16), 1.0f);
    gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Band 0 is the farthest, so the kept-framebuffer frames that follow draw in front of it.
    drawText(pose, 0);
}

void TextRenderer::drawInto(const FramePose& pose, const std::vector<QRect>& damage) {
    if (damage.empty()) return;
    gl_.glViewport(0, 0, pose.widthPx, pose.heightPx);
    // Old depth values stay in the framebuffer between frames, so each frame moves to a nearer
    // band and its text passes the depth test against whatever was drawn before. When the bands
    // run out, the whole depth buffer is cleared, with the scissor off so that no stale near
    // values survive outside the damage.
    if (++depthBand_ >= kDepthBands) {
        gl_.glDisable(GL_SCISSOR_TEST);
        gl_.glClear(GL_DEPTH_BUFFER_BIT);
        depthBand_ = 0;
    }
    gl_.glEnable(GL_SCISSOR_TEST);
    gl_.glClearColor(Channel(pose.backgroundColor, 0), Channel(pose.backgroundColor, 8),
                     Channel(pose.backgroundColor, 16), 1.0f);
    QRect united;
    for (const QRect& rect : damage) {
        gl_.glScissor(rect.x(), rect.y(), rect.width(), rect.height());
        gl_.glClear(GL_COLOR_BUFFER_BIT);
        united = united.united(rect);
    }
    // The text of this pose lies inside the damage, so the one scissor around it all is enough.
    gl_.glScissor(united.x(), united.y(), united.width(), united.height());
    drawText(pose, depthBand_);
}

void TextRenderer::drawText(const FramePose& pose, int depthBand) {
    const int level = shownLevel(levelFor(pose));
    if (!initialized_ || indexCount(level) == 0) return;
    const QMatrix4x4 toView = modelView(pose);
    const auto depths = viewDepths(toView);
    // The margin must not pull the near plane below the camera's minimum: a nearest distance of
    // 0.12 would give 0.07 and is held at 0.1.
    const float nearPlane = depths ? std::max(camera::kNear, depths->first - kDepthMargin) : camera::kNear;
    const float farPlane = depths ? depths->second + kDepthMargin : camera::kFar;
    const float bandWidth = 1.0f / kDepthBands;
    // Higher bands lie nearer: band 0 covers 255/256 to 1, and band 255 covers 0 to 1/256.
    // Neighbouring bands share just their boundary.
    gl_.glDepthRangef(1.0f - (depthBand + 1) * bandWidth, 1.0f - depthBand * bandWidth);

    gl_.glEnable(GL_DEPTH_TEST);
    gl_.glDepthFunc(GL_LESS);
    gl_.glEnable(GL_CULL_FACE);
    gl_.glCullFace(GL_BACK);
    gl_.glFrontFace(GL_CCW);

    GpuMesh& mesh = *meshes_[level];
    program_.bind();
    program_.setUniformValue(modelViewProjectionLocation_,
                             Projection(pose.widthPx, pose.heightPx, nearPlane, farPlane) * toView);
    program_.setUniformValue(normalMatrixLocation_, toView.normalMatrix());
    program_.setUniformValue(colourLocation_, Channel(pose.textColor, 0), Channel(pose.textColor, 8),
                             Channel(pose.textColor, 16));
    // A vertex array object already holds the attribute setup and the index buffer binding;
    // without one, both are set again here. The null pointer in the draw call is an offset of 0
    // into that index buffer.
    if (mesh.array.isCreated()) {
        mesh.array.bind();
    } else {
        bindAttributes(mesh);
    }
    gl_.glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    if (mesh.array.isCreated()) mesh.array.release();
    program_.release();
}

// Clearing initialized_ makes upload() and drawText() do nothing until initialize() has succeeded
// again.
void TextRenderer::release() {
    clearMeshes();
    program_.removeAllShaders();
    initialized_ = false;
}

}  // namespace tavro
