#include "text3d/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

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

float Channel(std::int32_t colour, int shift) {
    return static_cast<float>((static_cast<std::uint32_t>(colour) >> shift) & 0xFFu) / 255.0f;
}

// Only the near and far planes depend on the text's place: they hug it, so that the depth
// buffer's steps are spent on the text alone. Where the text lands on screen does not change.
// The lens is the area's; the surface's frustum holds the area's as the same sub-rectangle,
// so the area's part of the picture is what it would be on its own.
Mat4 Projection(const FramePose& pose, float nearPlane, float farPlane) {
    const ScreenRect area = pose.measuredArea();
    const float areaWidth = static_cast<float>(std::max(area.width, 1));
    const float areaHeight = static_cast<float>(std::max(area.height, 1));
    const float aspect = areaWidth / areaHeight;
    const Mat4 lens = Mat4::Perspective(camera::kTanHalfFovX / aspect, aspect, nearPlane, farPlane);
    const float width = static_cast<float>(std::max(pose.widthPx, 1));
    const float height = static_cast<float>(std::max(pose.heightPx, 1));
    const Mat4 place = Mat4::PlaneMap(areaWidth / width, areaHeight / height, (2 * area.x + areaWidth) / width - 1,
                                      (2 * area.y + areaHeight) / height - 1);
    return place * lens;
}

}  // namespace

float camera::ScaleForWidestText(float widestEm) {
    const float distance = kEyeZ - kReferenceZ;
    const float visibleWidth = 2.0f * distance * kTanHalfFovX;
    return widestEm > 0 ? kReferenceWidthShare * visibleWidth / widestEm : 1.0f;
}

TextRenderer::~TextRenderer() = default;

bool TextRenderer::initialize(const GlFunctions& gl) { return initialize(gl, MakeTextProgram(gl)); }

bool TextRenderer::initialize(const GlFunctions& gl, std::unique_ptr<TextProgram> program) {
    gl_ = &gl;
    program_ = std::move(program);
    if (!program_) return false;
    initialized_ = true;
    return true;
}

void TextRenderer::bindAttributes(const GpuMesh& mesh) {
    gl_->BindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    gl_->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    const GLuint position = program_->positionAttribute();
    const GLuint normal = program_->normalAttribute();
    gl_->EnableVertexAttribArray(position);
    gl_->VertexAttribPointer(position, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    gl_->EnableVertexAttribArray(normal);
    gl_->VertexAttribPointer(normal, 3, GL_FLOAT, GL_FALSE, kStride,
                             reinterpret_cast<const void*>(3 * sizeof(float)));
}

void TextRenderer::destroy(GpuMesh& mesh) {
    if (mesh.array) gl_->DeleteVertexArrays(1, &mesh.array);
    if (mesh.vertices) gl_->DeleteBuffers(1, &mesh.vertices);
    if (mesh.indices) gl_->DeleteBuffers(1, &mesh.indices);
    mesh = GpuMesh{};
}

void TextRenderer::clearMeshes() {
    for (auto& mesh : meshes_) {
        if (!mesh) continue;
        destroy(*mesh);
        mesh.reset();
    }
    for (auto& pieces : pieces_) pieces.clear();
    hasBounds_ = false;
}

void TextRenderer::upload(int level, const TextMesh& mesh) {
    if (!initialized_ || level < 0 || level >= detail_levels::kCount) return;
    auto gpu = std::make_unique<GpuMesh>();
    gl_->GenBuffers(1, &gpu->vertices);
    gl_->GenBuffers(1, &gpu->indices);
    if (gpu->vertices == 0 || gpu->indices == 0) {
        destroy(*gpu);
        return;
    }
    gl_->BindBuffer(GL_ARRAY_BUFFER, gpu->vertices);
    gl_->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)),
                    mesh.vertices.data(), GL_STATIC_DRAW);
    gl_->BindBuffer(GL_ARRAY_BUFFER, 0);
    // Without vertex array objects (plain OpenGL 2.1) the attributes are bound on every draw.
    if (gl_->vertexArrays) gl_->GenVertexArrays(1, &gpu->array);
    if (gpu->array) {
        gl_->BindVertexArray(gpu->array);
        bindAttributes(*gpu);   // the element buffer binding belongs to the vertex array object
        gl_->BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                        mesh.indices.data(), GL_STATIC_DRAW);
        gl_->BindVertexArray(0);
        gl_->BindBuffer(GL_ARRAY_BUFFER, 0);
    } else {
        gl_->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices);
        gl_->BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                        mesh.indices.data(), GL_STATIC_DRAW);
        gl_->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    gpu->indexCount = static_cast<int>(mesh.indices.size());
    gpu->capIndexCount = static_cast<int>(mesh.capIndexCount);
    if (meshes_[level]) destroy(*meshes_[level]);
    meshes_[level] = std::move(gpu);
    pieces_[level] = PieceBoxes(mesh);

    const Vec3 low{mesh.minX, mesh.minY, mesh.minZ}, high{mesh.maxX, mesh.maxY, mesh.maxZ};
    boundsMin_ = hasBounds_ ? Min(boundsMin_, low) : low;
    boundsMax_ = hasBounds_ ? Max(boundsMax_, high) : high;
    hasBounds_ = true;
    depthCentre_ = (boundsMin_.z + boundsMax_.z) / 2;
    for (int i = 0; i < 8; ++i) {
        corners_[i] = Vec3{i & 1 ? boundsMax_.x : boundsMin_.x, i & 2 ? boundsMax_.y : boundsMin_.y,
                           i & 4 ? boundsMax_.z : boundsMin_.z};
    }
}

std::vector<TextRenderer::Box> TextRenderer::PieceBoxes(const TextMesh& mesh) {
    const int columns = std::max(1, static_cast<int>(std::ceil((mesh.maxX - mesh.minX) / kPieceEm)));
    const int rows = std::max(1, static_cast<int>(std::ceil((mesh.maxY - mesh.minY) / kPieceEm)));
    std::vector<Box> boxes(static_cast<std::size_t>(columns) * rows);
    std::vector<bool> used(boxes.size(), false);
    const auto vertex = [&](std::uint32_t index) {
        const float* v = &mesh.vertices[static_cast<std::size_t>(index) * kFloatsPerVertex];
        return Vec3{v[0], v[1], v[2]};
    };
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 a = vertex(mesh.indices[i]), b = vertex(mesh.indices[i + 1]), c = vertex(mesh.indices[i + 2]);
        const Vec3 centre = (a + b + c) / 3;
        const int column = std::clamp(static_cast<int>((centre.x - mesh.minX) / kPieceEm), 0, columns - 1);
        const int row = std::clamp(static_cast<int>((centre.y - mesh.minY) / kPieceEm), 0, rows - 1);
        const std::size_t cell = static_cast<std::size_t>(row) * columns + column;
        Box& box = boxes[cell];
        for (const Vec3& p : {a, b, c}) {
            if (!used[cell]) {
                box = {p, p};
                used[cell] = true;
            }
            box.low = Min(box.low, p);
            box.high = Max(box.high, p);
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

int TextRenderer::indexCount(int level) const {
    return hasMesh(level) ? meshes_[level]->indexCount : 0;
}

// The level asked for when it is there, else the nearest finer one, else the nearest coarser.
int TextRenderer::shownLevel(int wanted) const {
    for (int level = wanted; level >= 0; --level) {
        if (hasMesh(level)) return level;
    }
    for (int level = wanted + 1; level < detail_levels::kCount; ++level) {
        if (hasMesh(level)) return level;
    }
    return -1;
}

Mat4 TextRenderer::modelView(const FramePose& pose) const {
    Mat4 modelView;
    modelView.translate(0.0f, 0.0f, static_cast<float>(pose.positionZ) - camera::kEyeZ);
    modelView.rotate(static_cast<float>(pose.angleX), 1.0f, 0.0f, 0.0f);
    modelView.rotate(static_cast<float>(pose.angleY), 0.0f, 1.0f, 0.0f);
    modelView.rotate(static_cast<float>(pose.angleZ), 0.0f, 0.0f, 1.0f);
    modelView.scale(unitsPerEm_);
    modelView.translate(0.0f, 0.0f, -depthCentre_);
    return modelView;
}

std::optional<std::pair<float, float>> TextRenderer::viewDepths(const Mat4& toView) const {
    float nearest = camera::kFar * 4, farthest = 0;
    for (const Vec3& corner : corners_) {
        const float distance = -toView.map(corner).z;
        if (distance <= camera::kNear) return std::nullopt;
        nearest = std::min(nearest, distance);
        farthest = std::max(farthest, distance);
    }
    return std::make_pair(nearest, farthest);
}

int TextRenderer::levelFor(const FramePose& pose) const {
    if (!hasBounds_) return detail_levels::kCount - 1;
    const auto depths = viewDepths(modelView(pose));
    if (!depths) return 0;
    // One scene unit at distance d spans width / (2 d tan(fov/2)) pixels, across and up alike.
    const double pixelsPerEm = unitsPerEm_ * pose.measuredArea().width / (2.0 * depths->first * camera::kTanHalfFovX);
    return detail_levels::ForPixelsPerEm(pixelsPerEm);
}

std::optional<ScreenTiles> TextRenderer::coverage(const FramePose& pose) const {
    ScreenTiles tiles(pose.widthPx, pose.heightPx);
    const int level = shownLevel(levelFor(pose));
    if (indexCount(level) == 0) return tiles;
    const Mat4 toView = modelView(pose);
    if (!viewDepths(toView)) return std::nullopt;
    const Mat4 toClip = Projection(pose, camera::kNear, camera::kFar) * toView;
    const auto pixelX = [&](float x) { return static_cast<int>(std::floor((x + 1) / 2 * pose.widthPx)); };
    const auto pixelY = [&](float y) { return static_cast<int>(std::floor((y + 1) / 2 * pose.heightPx)); };
    for (const Box& box : pieces_[level]) {
        float left = 1, right = -1, bottom = 1, top = -1;
        for (int i = 0; i < 8; ++i) {
            // Every piece lies inside the text's box, whose corners are all in front of the camera.
            const Vec3 corner{i & 1 ? box.high.x : box.low.x, i & 2 ? box.high.y : box.low.y,
                              i & 4 ? box.high.z : box.low.z};
            const Vec3 ndc = toClip.map(corner);   // divides by w
            left = std::min(left, ndc.x);
            right = std::max(right, ndc.x);
            bottom = std::min(bottom, ndc.y);
            top = std::max(top, ndc.y);
        }
        if (left > right || bottom > top) continue;
        // One pixel of margin for the rasteriser's rounding.
        tiles.add(ScreenRect::FromCorners(pixelX(left) - 1, pixelY(bottom) - 1, pixelX(right) + 1, pixelY(top) + 1));
    }
    return tiles;
}

void TextRenderer::draw(const FramePose& pose) {
    gl_->Viewport(0, 0, pose.widthPx, pose.heightPx);
    gl_->Disable(GL_SCISSOR_TEST);
    gl_->ClearColor(Channel(pose.backgroundColor, 0), Channel(pose.backgroundColor, 8),
                     Channel(pose.backgroundColor, 16), 1.0f);
    gl_->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Band 0 is the farthest, so the kept-framebuffer frames that follow draw in front of it.
    drawText(pose, 0);
}

void TextRenderer::drawInto(const FramePose& pose, const std::vector<ScreenRect>& damage) {
    if (damage.empty()) return;
    gl_->Viewport(0, 0, pose.widthPx, pose.heightPx);
    if (++depthBand_ >= kDepthBands) {
        gl_->Disable(GL_SCISSOR_TEST);
        gl_->Clear(GL_DEPTH_BUFFER_BIT);
        depthBand_ = 0;
    }
    gl_->Enable(GL_SCISSOR_TEST);
    gl_->ClearColor(Channel(pose.backgroundColor, 0), Channel(pose.backgroundColor, 8),
                     Channel(pose.backgroundColor, 16), 1.0f);
    ScreenRect united;
    for (const ScreenRect& rect : damage) united = united.united(rect);
    // Outside the damage the picture is the background already, so clearing the box around it
    // all changes nothing there; and a software renderer clears a scissored rectangle by
    // drawing it, each clear a draw of its own, which for the scattered tiles of a long text
    // cost more than its glyphs. The text of this pose lies inside the damage, so the same
    // scissor holds it.
    gl_->Scissor(united.x, united.y, united.width, united.height);
    gl_->Clear(GL_COLOR_BUFFER_BIT);
    drawText(pose, depthBand_);
}

void TextRenderer::drawText(const FramePose& pose, int depthBand) {
    const int level = shownLevel(levelFor(pose));
    if (!initialized_ || indexCount(level) == 0) return;
    const Mat4 toView = modelView(pose);
    const auto depths = viewDepths(toView);
    const float nearPlane = depths ? std::max(camera::kNear, depths->first - kDepthMargin) : camera::kNear;
    const float farPlane = depths ? depths->second + kDepthMargin : camera::kFar;
    const float bandWidth = 1.0f / kDepthBands;
    gl_->depthRange(1.0f - (depthBand + 1) * bandWidth, 1.0f - depthBand * bandWidth);

    gl_->Enable(GL_DEPTH_TEST);
    gl_->DepthFunc(GL_LESS);
    gl_->Enable(GL_CULL_FACE);
    gl_->CullFace(GL_BACK);
    gl_->FrontFace(GL_CCW);

    const GpuMesh& mesh = *meshes_[level];
    const Mat4 toClip = Projection(pose, nearPlane, farPlane) * toView;
    program_->use(toClip, toView.normalMatrix(),
                  {Channel(pose.textColor, 0), Channel(pose.textColor, 8), Channel(pose.textColor, 16)});
    if (mesh.array) {
        gl_->BindVertexArray(mesh.array);
    } else {
        bindAttributes(mesh);
    }
    const IndexRun run = facingRun(mesh, toView);
    gl_->DrawElements(GL_TRIANGLES, run.count, GL_UNSIGNED_INT,
                      reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.first) * sizeof(std::uint32_t)));
    if (mesh.array) {
        gl_->BindVertexArray(0);
    } else {
        gl_->BindBuffer(GL_ARRAY_BUFFER, 0);
        gl_->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    program_->unbind();
}

// The caps are flat, so the eye sees the whole of one side's caps or none of them: the side
// whose plane it is behind is left out (culling would drop each of its triangles only after
// shading their corners). Seen nearly edge-on, both stay, and culling sorts them.
TextRenderer::IndexRun TextRenderer::facingRun(const GpuMesh& mesh, const Mat4& toView) const {
    const Vec3 axis{toView.at(0, 2), toView.at(1, 2), toView.at(2, 2)};
    const float axisLength = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // How far the eye (the view's origin) lies in front of the plane through `point` along the
    // text's +z, as a share of its distance.
    const auto inFront = [&](Vec3 point) {
        const Vec3 p = toView.map(point);
        const float distance = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        return -(axis.x * p.x + axis.y * p.y + axis.z * p.z) / (axisLength * std::max(distance, 1e-6f));
    };
    constexpr float kEdgeOn = 1e-3f;
    IndexRun run{0, mesh.indexCount};
    if (axisLength <= 0) return run;
    if (inFront({0, 0, boundsMin_.z}) > kEdgeOn) {
        run.count -= mesh.capIndexCount;   // the back caps face away
    } else if (inFront({0, 0, boundsMax_.z}) < -kEdgeOn) {
        run.first = mesh.capIndexCount;    // the front caps face away
        run.count -= mesh.capIndexCount;
    }
    return run;
}

void TextRenderer::release() {
    if (!gl_) return;
    clearMeshes();
    if (program_) program_->release();
    program_.reset();
    initialized_ = false;
}

}  // namespace tavro
