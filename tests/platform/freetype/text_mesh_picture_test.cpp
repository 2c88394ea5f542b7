/*
 * Builds text meshes from FreeType glyphs and draws each one twice into PNG files, checking on the
 * way that the triangles of the front cap do not overlap. CapPicture counts the covering triangles
 * per pixel in its constructor, so its two totals are ready at once; Save then paints the edges
 * over the finished image and writes it. ShadedPicture turns, projects and shades all triangles of
 * the same mesh, and its pixels are left to the eye. Both read the mesh as index triples into one
 * flat vertex array.
 */
#include "text3d/text_mesh_builder.h"

#include "platform/freetype/font_locator.h"
#include "platform/freetype/freetype_glyph_source.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "../../text3d/mesh_checks.h"

namespace tavro {
namespace {

using namespace mesh_checks;

std::string PictureFolder() {
    const char* folder = std::getenv("TAVRO_SCREENSHOT_DIR");
    return folder && *folder ? folder : ::testing::TempDir();
}

// The front cap drawn by a small software rasteriser: each pixel counts the triangles that
// cover its centre. Grey is covered once, red more than once (overlapping triangles), and the
// triangle edges are drawn on top so that the triangulation itself can be looked at.
class CapPicture {
public:
    CapPicture(const TextMesh& mesh, double pixelsPerEm)
        : mesh_(mesh), scale_(pixelsPerEm), margin_(8),
          image_(int((mesh.maxX - mesh.minX) * pixelsPerEm) + 2 * margin_,
                 int((mesh.maxY - mesh.minY) * pixelsPerEm) + 2 * margin_, QImage::Format_RGB32),
          count_(std::size_t(image_.width()) * image_.height(), 0) {
        ForEachFrontTriangle([&](Vec3 a, Vec3 b, Vec3 c) { Fill(a, b, c); });
        for (int y = 0; y < image_.height(); ++y)
            for (int x = 0; x < image_.width(); ++x) {
                const int n = count_[std::size_t(y) * image_.width() + x];
                image_.setPixel(x, y, n == 0 ? qRgb(0, 0, 0) : n == 1 ? qRgb(90, 90, 110) : qRgb(255, 0, 0));
            }
    }

    int overlappingPixels() const { return int(std::count_if(count_.begin(), count_.end(), [](int n) { return n > 1; })); }
    int coveredPixels() const { return int(std::count_if(count_.begin(), count_.end(), [](int n) { return n > 0; })); }

    // Draws over image_ and leaves count_ alone, so the totals stay valid afterwards. The painter
    // is ended before the file is written, since it must be done with the image by then.
    void Save(const std::string& path) {
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(120, 220, 255), 0.6));
        ForEachFrontTriangle([&](Vec3 a, Vec3 b, Vec3 c) {
            const QPointF corners[3] = {ToPixel(a), ToPixel(b), ToPixel(c)};
            painter.drawPolygon(corners, 3);
        });
        painter.end();
        ASSERT_TRUE(image_.save(QString::fromStdString(path)));
    }

private:
    template <typename F>
    void ForEachFrontTriangle(F visit) const {
        const auto& v = mesh_.vertices;
        for (std::size_t t = 0; t < mesh_.indices.size(); t += 3) {
            const std::uint32_t a = mesh_.indices[t], b = mesh_.indices[t + 1], c = mesh_.indices[t + 2];
            // Each vertex takes six numbers, and the sixth must be exactly 1 at all three corners;
            // a triangle with even one other corner is left out.
            if (v[6 * a + 5] == 1 && v[6 * b + 5] == 1 && v[6 * c + 5] == 1)
                visit(Position(v, a), Position(v, b), Position(v, c));
        }
    }
    QPointF ToPixel(Vec3 p) const {
        // y is flipped because image rows grow downwards. At 160 pixels per em the mesh's top left
        // corner lands on (8, 8), and a point half an em to the right and half an em below it on
        // (88, 88).
        return {(p.x - mesh_.minX) * scale_ + margin_, (mesh_.maxY - p.y) * scale_ + margin_};
    }
    // Sample points sit off the pixel centres by odd fractions, so that no sample lands exactly
    // on a shared triangle edge and gets counted by both triangles.
    void Fill(Vec3 a, Vec3 b, Vec3 c) {
        const QPointF pa = ToPixel(a), pb = ToPixel(b), pc = ToPixel(c);
        const int x0 = std::max(0, int(std::floor(std::min({pa.x(), pb.x(), pc.x()}))));
        const int x1 = std::min(image_.width() - 1, int(std::ceil(std::max({pa.x(), pb.x(), pc.x()}))));
        const int y0 = std::max(0, int(std::floor(std::min({pa.y(), pb.y(), pc.y()}))));
        const int y1 = std::min(image_.height() - 1, int(std::ceil(std::max({pa.y(), pb.y(), pc.y()}))));
        // The sign tells on which side of the line from p to q the point lies: for (0, 0) to (10,
        // 0), the point (5, 3) gives 30 and (5, -3) gives -30.
        auto side = [](QPointF p, QPointF q, double x, double y) {
            return (q.x() - p.x()) * (y - p.y()) - (q.y() - p.y()) * (x - p.x());
        };
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double sx = x + 0.5137, sy = y + 0.4871;
                const double e0 = side(pa, pb, sx, sy), e1 = side(pb, pc, sx, sy), e2 = side(pc, pa, sx, sy);
                // Either winding is accepted. The three values add up to twice the triangle's
                // signed area, so corners on one line cannot give three equal signs.
                if ((e0 < 0 && e1 < 0 && e2 < 0) || (e0 > 0 && e1 > 0 && e2 > 0))
                    ++count_[std::size_t(y) * image_.width() + x];
            }
    }

    // Held by reference and read again by Save, so the mesh must outlive the picture.
    const TextMesh& mesh_;
    double scale_;
    // Must stay declared before image_, and image_ before count_: members are initialised in this
    // order and each is needed for the next.
    int margin_;
    QImage image_;
    std::vector<int> count_;
};

// The whole solid turned 35 degrees about y and 20 about x, lit from the upper left with
// smoothly interpolated normals and a depth buffer: a picture for judging the normals by eye.
QImage ShadedPicture(const TextMesh& mesh, double pixelsPerEm) {
    const double ay = 35 * std::numbers::pi / 180, ax = 20 * std::numbers::pi / 180;
    // A pure rotation, about y first and then x, so it serves positions and normals alike. The
    // normal (0, 0, 1) becomes (0.574, 0, 0.819) and then (0.574, -0.280, 0.770).
    auto turn = [&](Vec3 p) {
        const Vec3 q{p.x * std::cos(ay) + p.z * std::sin(ay), p.y, -p.x * std::sin(ay) + p.z * std::cos(ay)};
        return Vec3{q.x, q.y * std::cos(ax) - q.z * std::sin(ax), q.y * std::sin(ax) + q.z * std::cos(ax)};
    };
    const double half = std::max(mesh.maxX - mesh.minX, mesh.maxY - mesh.minY) / 2 + 0.2;
    const int size = int(2 * half * pixelsPerEm);
    QImage image(size, size * 2 / 3, QImage::Format_RGB32);
    image.fill(Qt::black);
    std::vector<double> depth(std::size_t(image.width()) * image.height(), -1e9);
    const Vec3 light = [] { const double l = std::sqrt(0.4 * 0.4 + 0.5 * 0.5 + 1.0); return Vec3{-0.4 / l, 0.5 / l, 1.0 / l}; }();
    const auto& v = mesh.vertices;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        Vec3 p[3], n[3];
        for (int k = 0; k < 3; ++k) {
            const Vec3 q = turn(Position(v, mesh.indices[t + k]));
            p[k] = {q.x * pixelsPerEm + image.width() / 2.0, image.height() / 2.0 - q.y * pixelsPerEm, q.z};
            n[k] = turn(NormalAt(v, mesh.indices[t + k]));
        }
        // Twice the signed area. Skipping zero along with the back faces also keeps the divisions
        // by area below defined.
        const double area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
        if (area >= 0) continue;   // facing away (y grows downwards on the image)
        const int x0 = std::max(0, int(std::min({p[0].x, p[1].x, p[2].x})));
        const int x1 = std::min(image.width() - 1, int(std::max({p[0].x, p[1].x, p[2].x})) + 1);
        const int y0 = std::max(0, int(std::min({p[0].y, p[1].y, p[2].y})));
        const int y1 = std::min(image.height() - 1, int(std::max({p[0].y, p[1].y, p[2].y})) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double sx = x + 0.5, sy = y + 0.5;
                // The weights of the corners at this sample, which sum to 1: each is the area of
                // the triangle formed by the sample and the other two corners, divided by the
                // whole.
                const double w0 = ((p[1].x - sx) * (p[2].y - sy) - (p[1].y - sy) * (p[2].x - sx)) / area;
                const double w1 = ((p[2].x - sx) * (p[0].y - sy) - (p[2].y - sy) * (p[0].x - sx)) / area;
                const double w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const double z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
                double& stored = depth[std::size_t(y) * image.width() + x];
                if (z <= stored) continue;
                stored = z;
                const Vec3 normal{w0 * n[0].x + w1 * n[1].x + w2 * n[2].x, w0 * n[0].y + w1 * n[1].y + w2 * n[2].y,
                                  w0 * n[0].z + w1 * n[1].z + w2 * n[2].z};
                // Interpolation can shorten the normal, so it is divided by its length; light has
                // length 1 already. Surfaces turned away from the light stop at 0.
                const double lit = std::max(0.0, Dot(normal, light) / std::sqrt(Dot(normal, normal)));
                // Runs from 40 in shadow to 255 facing the light; lit = 0.5 gives 147 and the
                // colour (36, 73, 147).
                const int level = int(40 + 215 * lit);
                image.setPixel(x, y, qRgb(level / 4, level / 2, level));
            }
    }
    return image;
}

TEST(TextMeshPictureTest, FrontCapTrianglesNeverOverlap) {
    TextMeshBuilder builder(OpenFreeTypeGlyphs(LocateFont({"Arial Black", true})));
    ASSERT_TRUE(builder.ok());
    struct Case { const char* text; const char* file; };
    for (const Case& c : {Case{"Faithfulness", "mesh_cap_faithfulness.png"}, Case{"8%&@", "mesh_cap_8_percent_amp_at.png"},
                          Case{"The Spirit\rProduces\rFruit", "mesh_cap_the_spirit_produces_fruit.png"}}) {
        SCOPED_TRACE(c.text);
        const TextMesh mesh = builder.build(c.text);
        CapPicture picture(mesh, 160);
        EXPECT_EQ(picture.overlappingPixels(), 0);
        // An empty picture would pass the overlap check too, so some coverage is required.
        EXPECT_GT(picture.coveredPixels(), 0);
        picture.Save(PictureFolder() + "/" + c.file);
        EXPECT_TRUE(ShadedPicture(mesh, 120).save(QString::fromStdString(PictureFolder() + "/shaded_" + c.file)));
    }
}

}  // namespace
}  // namespace tavro
