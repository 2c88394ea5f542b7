// The choice of a level of detail from the text's size on screen.
#include <gtest/gtest.h>

#include "text3d/mesh_quality.h"

namespace tavro {
namespace {

namespace d = detail_levels;

TEST(DetailLevels, FinestAtTheNearestHighZoomCoarsestForThePreview) {
    // The nearest swing of the high zoom on a 1080-line screen: an em about 2800 pixels high.
    EXPECT_EQ(d::ForPixelsPerEm(2800), 0);
    EXPECT_EQ(d::ForPixelsPerEm(1.0e9), 0);
    // The preview: an em of ten pixels or so.
    EXPECT_EQ(d::ForPixelsPerEm(10), d::kCount - 1);
    EXPECT_EQ(d::ForPixelsPerEm(0), d::kCount - 1);
}

TEST(DetailLevels, EveryChoiceStaysWithinTheDeviationAndNoFinerThanNeeded) {
    for (double pixelsPerEm = 1; pixelsPerEm < 20000; pixelsPerEm *= 1.07) {
        SCOPED_TRACE(pixelsPerEm);
        const int level = d::ForPixelsPerEm(pixelsPerEm);
        ASSERT_GE(level, 0);
        ASSERT_LT(level, d::kCount);
        const double deviation = d::QualityOf(level).curveTolerance * pixelsPerEm;
        if (level > 0) {
            EXPECT_LE(deviation, d::kMaxDeviationPixels);
        }
        if (level + 1 < d::kCount) {
            EXPECT_GT(d::QualityOf(level + 1).curveTolerance * pixelsPerEm, d::kMaxDeviationPixels);
        }
        EXPECT_LE(level, d::ForPixelsPerEm(pixelsPerEm / 1.07));   // larger never coarser
    }
}

TEST(DetailLevels, OnlyTheToleranceChanges) {
    const MeshQuality finest;
    for (int level = 0; level < d::kCount; ++level) {
        const MeshQuality quality = d::QualityOf(level);
        EXPECT_DOUBLE_EQ(quality.depth, finest.depth);
        EXPECT_DOUBLE_EQ(quality.cornerAngleDegrees, finest.cornerAngleDegrees);
        EXPECT_GE(quality.curveTolerance, finest.curveTolerance);
    }
}

}  // namespace
}  // namespace tavro
