// Builds the solids of all twenty messages with our builder and with FTGL's FTExtrudeFont on
// the same font file, cold each repetition, and prints time and triangle counts.
//
// Both sides are timed over the same stages, from an open face to geometry held by OpenGL:
// reading the outlines, tessellation, extrusion, and handing the result to the driver. FTGL
// builds its glyphs lazily inside Render() (or BBox()) into display lists, which Mesa compiles
// there; ours builds the meshes and uploads them into vertex and index buffers, as the renderer
// does. Opening the font file is outside both timers. FTGL runs in an offscreen
// compatibility-profile context with rasterisation discarded. Run it under a display:
//   tests/support/run-with-xvfb.sh build/mesh_bench [repetitions]

#include <FTGL/ftgl.h>
#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/freetype/font_locator.h"
#include "platform/freetype/freetype_glyph_source.h"
#include "text3d/text_mesh_builder.h"

#ifndef GL_RASTERIZER_DISCARD
#define GL_RASTERIZER_DISCARD 0x8C89
#endif

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::string> kMessages = {
    "Orvanel", "Love", "Joy", "Peace", "Patience", "Kindness", "Goodness", "Faithfulness", "Gentleness",
    "Self-Control", "Live\rby The\rSpirit", "Keep\rin\rStep", "With\rThe\rSpirit", "Christ\ris The\rVine",
    "You\rAre a\rBranch", "The Spirit\rProduces\rFruit", "You\rBear\rFruit", "Yield\rto The\rSpirit",
    "Abide\rin\rChrist", "Bear\rMuch\rFruit"};

// FTGL draws at this face size; the em is then this many units, and its depth matches ours.
constexpr unsigned kFtglFaceSize = 1000;
constexpr double kDepthEm = 0.2;
// FTGL cuts every quadratic arc into five equal parameter steps, whatever its size.
constexpr int kFtglChordsPerArc = 5;

std::vector<std::string> Lines(const std::string& message) {
    std::vector<std::string> lines(1);
    for (char c : message) {
        if (c == '\r') lines.emplace_back();
        else lines.back().push_back(c);
    }
    return lines;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The largest distance, in em, between a quadratic arc of the messages' glyphs and FTGL's five
// chords of it (|P0 - 2 P1 + P2| / (4 n^2)): the tolerance at which our builder is at least as
// fine as FTGL on every curve.
double FtglWorstChordError(const tavro::FontFile& font) {
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, font.path.c_str(), font.faceIndex, &face)) return 0;
    std::set<char> characters;
    for (const auto& m : kMessages) characters.insert(m.begin(), m.end());
    struct Walk { FT_Vector pen; double worst = 0; double em; };
    Walk walk{{0, 0}, 0, double(face->units_per_EM)};
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* w) { static_cast<Walk*>(w)->pen = *to; return 0; };
    funcs.line_to = funcs.move_to;
    funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* user) {
        Walk& w = *static_cast<Walk*>(user);
        const double dx = w.pen.x - 2.0 * c->x + to->x, dy = w.pen.y - 2.0 * c->y + to->y;
        w.worst = std::max(w.worst, std::hypot(dx, dy) / (4.0 * kFtglChordsPerArc * kFtglChordsPerArc) / w.em);
        w.pen = *to;
        return 0;
    };
    funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector* to, void* w) {
        static_cast<Walk*>(w)->pen = *to;
        return 0;
    };
    for (char c : characters) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) continue;
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &walk);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return walk.worst;
}

struct Result {
    std::vector<double> ms;
    long triangles = 0;
};

// The meshes into vertex and index buffers, as the renderer holds them; the buffers are kept
// until the timer stopped.
void Upload(QOpenGLFunctions& gl, const tavro::TextMesh& mesh, std::vector<GLuint>& buffers) {
    GLuint names[2];
    gl.glGenBuffers(2, names);
    gl.glBindBuffer(GL_ARRAY_BUFFER, names[0]);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(float)), mesh.vertices.data(),
                    GL_STATIC_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, names[1]);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
                    mesh.indices.data(), GL_STATIC_DRAW);
    buffers.insert(buffers.end(), names, names + 2);
}

Result TimeOurs(const tavro::FontFile& font, const tavro::MeshQuality& quality, int repetitions) {
    Result result;
    QOpenGLFunctions& gl = *QOpenGLContext::currentContext()->functions();
    for (int r = 0; r < repetitions; ++r) {
        long triangles = 0;
        std::vector<GLuint> buffers;
        auto glyphs = tavro::OpenFreeTypeGlyphs(font);  // the face opened, as FTGL's constructor does
        const auto start = Clock::now();
        tavro::TextMeshBuilder builder(std::move(glyphs), quality);
        for (const auto& message : kMessages) {
            const tavro::TextMesh mesh = builder.build(message);
            triangles += long(mesh.indices.size() / 3);
            Upload(gl, mesh, buffers);
        }
        glFinish();
        result.ms.push_back(Ms(Clock::now() - start));
        gl.glDeleteBuffers(GLsizei(buffers.size()), buffers.data());
        result.triangles = triangles;
    }
    return result;
}

// Lays out and draws every message the way our builder does: each line centred by its box,
// lines one line height apart.
void RenderMessages(FTFont& font) {
    for (const auto& message : kMessages) {
        const auto lines = Lines(message);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const FTBBox box = font.BBox(lines[i].c_str());
            glPushMatrix();
            glTranslated(-(box.Lower().X() + box.Upper().X()) / 2, -double(i) * font.LineHeight(), 0);
            font.Render(lines[i].c_str());
            glPopMatrix();
        }
    }
}

// Triangles FTGL sends for all messages, read back through GL feedback (quads count as two).
long CountFtglTriangles(FTFont& font) {
    std::vector<GLfloat> buffer(1 << 24);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    RenderMessages(font);
    const GLint used = glRenderMode(GL_RENDER);
    if (used < 0) return -1;
    long triangles = 0;
    for (GLint i = 0; i < used;) {
        const auto token = GLint(buffer[i++]);
        if (token == GL_POLYGON_TOKEN) {
            const auto corners = GLint(buffer[i++]);
            triangles += corners - 2;
            i += 3 * corners;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 6;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            i += 3;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 1;
        }
    }
    return triangles;
}

Result TimeFtgl(const tavro::FontFile& font, int repetitions) {
    Result result;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1e6, 1e6, -1e6, 1e6, -1e6, 1e6);   // nothing clipped, for the feedback count
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (int r = 0; r < repetitions; ++r) {
        FTExtrudeFont ftgl(font.path.c_str());
        if (ftgl.Error()) return result;
        ftgl.FaceSize(kFtglFaceSize);
        ftgl.Depth(float(kDepthEm * kFtglFaceSize));
        glEnable(GL_RASTERIZER_DISCARD);
        const auto start = Clock::now();
        RenderMessages(ftgl);
        glFinish();
        result.ms.push_back(Ms(Clock::now() - start));
        glDisable(GL_RASTERIZER_DISCARD);
    }
    // Mesa's feedback mode does not take display lists, so the count uses a font drawing directly.
    FTExtrudeFont counting(font.path.c_str());
    counting.FaceSize(kFtglFaceSize);
    counting.Depth(float(kDepthEm * kFtglFaceSize));
    counting.UseDisplayList(false);
    result.triangles = CountFtglTriangles(counting);
    return result;
}

void Report(const char* label, const Result& ours, const Result& ftgl) {
    const double oursMin = *std::min_element(ours.ms.begin(), ours.ms.end());
    const double ftglMin = *std::min_element(ftgl.ms.begin(), ftgl.ms.end());
    std::printf("%s\n", label);
    std::printf("  ours: min %8.2f ms  median %8.2f ms  triangles %ld\n", oursMin, Median(ours.ms), ours.triangles);
    std::printf("  FTGL: min %8.2f ms  median %8.2f ms  triangles %ld\n", ftglMin, Median(ftgl.ms), ftgl.triangles);
    std::printf("  ours / FTGL time: min %.3f  median %.3f   (goal below 0.5)\n", oursMin / ftglMin,
                Median(ours.ms) / Median(ftgl.ms));
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create() || !context.makeCurrent(&surface)) {
        std::fprintf(stderr, "mesh_bench: no OpenGL context (run it under a display)\n");
        return 1;
    }

    for (const tavro::FontRequest& request : {tavro::FontRequest{"Arial Black", true}, tavro::FontRequest{"Arial", false}}) {
        const tavro::FontFile font = tavro::LocateFont(request);
        std::printf("\n== %s -> %s, %d repetitions, 20 messages, cold each time\n", request.family.c_str(),
                    font.path.c_str(), repetitions);
        const Result ftgl = TimeFtgl(font, repetitions);
        if (ftgl.ms.empty()) {
            std::fprintf(stderr, "mesh_bench: FTGL cannot open %s\n", font.path.c_str());
            return 1;
        }
        const tavro::MeshQuality production;
        Report("our production tolerance (1e-4 em) vs FTGL's 5 chords per arc:", TimeOurs(font, production, repetitions), ftgl);
        tavro::MeshQuality matched;
        matched.curveTolerance = FtglWorstChordError(font);
        char label[160];
        std::snprintf(label, sizeof label, "our tolerance set to FTGL's worst chord error here (%.2e em):",
                      matched.curveTolerance);
        Report(label, TimeOurs(font, matched, repetitions), ftgl);
    }
    return 0;
}
