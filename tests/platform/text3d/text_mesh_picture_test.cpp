/*
 * Text meshes are drawn as flat pictures of their front caps, to prove by pixel counts that no
 * triangles overlap and to leave images for a person to look at. Constructing a picture picks the
 * front-facing triangles, counts the coverage of each pixel and colours the image from those
 * counts. Saving then draws the triangle edges over the colours and writes the file. The counts
 * are kept apart from the image, so drawing the edges doesn't alter them.
 */
#include "platform/text3d/text_mesh_builder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "mesh_checks.h"

namespace tavro {
namespace {

using namespace mesh_checks;

// A variable that is set but empty counts as unset, so the pictures then go to the test
// framework's temporary folder.
std::string PictureFolder() {
    const char* folder = std::getenv("TAVRO_SCREENSHOT_DIR");
    return folder && *folder ? folder : ::testing::TempDir();
}

// The front cap drawn by a small software rasteriser: each pixel counts the triangles that
// cover its centre. Grey is covered once, red more than once (overlapping triangles), and the
// triangle edges are drawn on top so that the triangulation itself can be looked at.
class CapPicture {
public:
    // The initialisers rely on the order in which the members are declared: image_ needs margin_,
    // and count_ needs the size of image_. The margin on each side also takes up the fraction of a
    // pixel that int() cuts off.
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

    // Returns void because ASSERT_TRUE can only leave a function of that type. A failed write ends
    // Save, not the test that called it.
    void Save(const std::string& path) {
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(120, 220, 255), 0.6));
        ForEachFrontTriangle([&](Vec3 a, Vec3 b, Vec3 c) {
            const QPointF corners[3] = {ToPixel(a), ToPixel(b), ToPixel(c)};
            painter.drawPolygon(corners, 3);
        });
        // The painter has to let go of the image before it is written.
        painter.end();
        ASSERT_TRUE(image_.save(QString::fromStdString(path)));
    }

private:
    template <typename F>
    void ForEachFrontTriangle(F visit) const {
        const auto& v = mesh_.vertices;
        for (std::size_t t = 0; t < mesh_.indices.size(); t += 3) {
            const std::uint32_t a = mesh_.indices[t], b = mesh_.indices[t + 1], c = mesh_.indices[t + 2];
            // Float 5 of a vertex is the z of its normal. Only a triangle with exactly 1 at all
            // three corners faces straight to the front, so sides and the back cap drop out.
            if (v[6 * a + 5] == 1 && v[6 * b + 5] == 1 && v[6 * c + 5] == 1)
                visit(Position(v, a), Position(v, b), Position(v, c));
        }
    }
    // Image rows grow downwards, so y is measured from maxY. At 160 pixels per em the top left
    // corner of the bounds lands on (8, 8), and a point one em below it on (8, 168).
    QPointF ToPixel(Vec3 p) const {
        return {(p.x - mesh_.minX) * scale_ + margin_, (mesh_.maxY - p.y) * scale_ + margin_};
    }
    // Sample points sit off the pixel centres by odd fractions, so that no sample lands exactly
    // on a shared triangle edge and gets counted by both triangles.
    void Fill(Vec3 a, Vec3 b, Vec3 c) {
        const QPointF pa = ToPixel(a), pb = ToPixel(b), pc = ToPixel(c);
        // The triangle's bounding box is clamped to the image, which keeps the index into count_
        // in range.
        const int x0 = std::max(0, int(std::floor(std::min({pa.x(), pb.x(), pc.x()}))));
        const int x1 = std::min(image_.width() - 1, int(std::ceil(std::max({pa.x(), pb.x(), pc.x()}))));
        const int y0 = std::max(0, int(std::floor(std::min({pa.y(), pb.y(), pc.y()}))));
        const int y1 = std::min(image_.height() - 1, int(std::ceil(std::max({pa.y(), pb.y(), pc.y()}))));
        auto side = [](QPointF p, QPointF q, double x, double y) {
            return (q.x() - p.x()) * (y - p.y()) - (q.y() - p.y()) * (x - p.x());
        };
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double sx = x + 0.5137, sy = y + 0.4871;
                const double e0 = side(pa, pb, sx, sy), e1 = side(pb, pc, sx, sy), e2 = side(pc, pa, sx, sy);
                // Both signs are accepted, so the direction in which a triangle winds doesn't
                // matter. One without area never passes and counts nowhere.
                if ((e0 < 0 && e1 < 0 && e2 < 0) || (e0 > 0 && e1 > 0 && e2 > 0))
                    ++count_[std::size_t(y) * image_.width() + x];
            }
    }

    // Held by reference, so the mesh must outlive the picture.
    const TextMesh& mesh_;
    double scale_;
    int margin_;
    QImage image_;
    std::vector<int> count_;
};

TEST(TextMeshPictureTest, FrontCapTrianglesNeverOverlap) {
    TextMeshBuilder builder(LocateFont({"Arial Black", true}));
    ASSERT_TRUE(builder.ok());
    struct Case { const char* text; const char* file; };
    for (const Case& c : {Case{"Faithfulness", "mesh_cap_faithfulness.png"}, Case{"8%&@", "mesh_cap_8_percent_amp_at.png"},
                          Case{"The Spirit\rProduces\rFruit", "mesh_cap_the_spirit_produces_fruit.png"}}) {
        SCOPED_TRACE(c.text);
        const TextMesh mesh = builder.build(c.text);
        CapPicture picture(mesh, 160);
        EXPECT_EQ(picture.overlappingPixels(), 0);
        // An empty mesh would have no overlaps either, so some coverage is required too.
        EXPECT_GT(picture.coveredPixels(), 0);
        picture.Save(PictureFolder() + "/" + c.file);
    }
}

}  // namespace
}  // namespace tavro
