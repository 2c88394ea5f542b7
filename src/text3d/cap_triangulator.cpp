#include "text3d/cap_triangulator.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif
#include <GL/glu.h>

#include <cstdint>

#ifndef APIENTRY
#define APIENTRY
#endif

namespace tavro {
namespace {

// gluTessCallback takes every callback as this one type; Mesa's header calls it _GLUfuncptr,
// MinGW's has no name for it.
using TessCallback = void(APIENTRY*)();

// The tessellator hands back the `data` pointer given with each vertex; ours carry the point's
// index plus one, so that no vertex is a null pointer.
void* IndexTag(std::size_t index) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(index + 1)); }
std::uint32_t TagIndex(void* tag) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(tag) - 1); }

struct Collector {
    CapTriangulation* out;
    bool boundaryEdge = false;
    bool failed = false;
    std::array<std::uint32_t, 3> corner{};
    std::array<bool, 3> edgeFlag{};
    int filled = 0;
};

Collector& Of(void* data) { return *static_cast<Collector*>(data); }

void APIENTRY OnBegin(GLenum, void*) {}

// Registering an edge-flag callback makes the tessellator emit separate triangles only, and
// tells which triangle edges lie on the boundary of the filled area.
void APIENTRY OnEdgeFlag(GLboolean flag, void* data) { Of(data).boundaryEdge = flag != GL_FALSE; }

void APIENTRY OnVertex(void* vertex, void* data) {
    Collector& c = Of(data);
    c.corner[c.filled] = TagIndex(vertex);
    c.edgeFlag[c.filled] = c.boundaryEdge;
    if (++c.filled < 3) return;
    c.filled = 0;
    c.out->triangles.push_back(c.corner);
    for (int i = 0; i < 3; ++i)
        if (c.edgeFlag[i]) c.out->boundary.push_back({c.corner[i], c.corner[(i + 1) % 3]});
}

// Where contours cross (or points coincide) the tessellator asks for a new point.
void APIENTRY OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** outData, void* data) {
    Collector& c = Of(data);
    c.out->points.push_back({coords[0], coords[1]});
    *outData = IndexTag(c.out->points.size() - 1);
}

void APIENTRY OnError(GLenum, void* data) { Of(data).failed = true; }

template <typename F>
TessCallback Callback(F* function) { return reinterpret_cast<TessCallback>(function); }

}  // namespace

CapTriangulator::CapTriangulator() : tess_(gluNewTess()) {
    if (!tess_) return;
    gluTessNormal(tess_, 0, 0, 1);
    gluTessCallback(tess_, GLU_TESS_BEGIN_DATA, Callback(OnBegin));
    gluTessCallback(tess_, GLU_TESS_EDGE_FLAG_DATA, Callback(OnEdgeFlag));
    gluTessCallback(tess_, GLU_TESS_VERTEX_DATA, Callback(OnVertex));
    gluTessCallback(tess_, GLU_TESS_COMBINE_DATA, Callback(OnCombine));
    gluTessCallback(tess_, GLU_TESS_ERROR_DATA, Callback(OnError));
}

CapTriangulator::~CapTriangulator() {
    if (tess_) gluDeleteTess(tess_);
}

CapTriangulation CapTriangulator::Triangulate(const FlatOutline& outline) {
    CapTriangulation result;
    if (!tess_ || outline.contours.empty()) return result;
    std::size_t total = 0;
    for (const auto& contour : outline.contours) total += contour.size();
    result.points.reserve(total + total / 8);
    for (const auto& contour : outline.contours) result.points.insert(result.points.end(), contour.begin(), contour.end());

    gluTessProperty(tess_, GLU_TESS_WINDING_RULE,
                    outline.evenOddFill ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    Collector collector{&result};
    gluTessBeginPolygon(tess_, &collector);
    std::size_t index = 0;
    for (const auto& contour : outline.contours) {
        gluTessBeginContour(tess_);
        for (const Point2& p : contour) {
            GLdouble coords[3] = {p.x, p.y, 0.0};   // copied by the tessellator
            gluTessVertex(tess_, coords, IndexTag(index++));
        }
        gluTessEndContour(tess_);
    }
    gluTessEndPolygon(tess_);
    if (collector.failed || collector.filled != 0) return {};
    return result;
}

}  // namespace tavro
