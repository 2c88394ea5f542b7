/*
 * Lays out a text line by line and merges the meshes of its glyphs into one vertex and one index
 * array. The text is decoded, cut to a maximum length and split into lines; each line is shaped by
 * the glyph source, placed from a running pen and centred on the extent of its visible glyphs.
 * Glyph meshes are made on first use and cached, and placed glyphs only point into that cache.
 * Once the extent of the whole block is known, the arrays are sized, the vertices are shifted into
 * place and the indices are rebased.
 */
#include "text3d/text_mesh_builder.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <unordered_map>
#include <vector>

#include "text3d/utf8_decoder.h"

namespace tavro {
namespace {

// Past this many characters a text is cut: enough for any message, and it keeps a runaway
// string from exhausting memory or the 32-bit index range.
constexpr std::size_t kMaxCharacters = 20000;

}  // namespace

// Extent of placed glyphs in x and y. It starts inside out, with the minimum above the maximum, so
// the first glyph added sets all four sides and an untouched one counts as empty.
struct TextMeshBuilder::Bounds {
    double minX = std::numeric_limits<double>::max(), maxX = std::numeric_limits<double>::lowest();
    double minY = std::numeric_limits<double>::max(), maxY = std::numeric_limits<double>::lowest();
    bool empty() const { return minX > maxX; }
    void Add(const GlyphMesh& m, double x, double y) {
        minX = std::min(minX, m.minX + x);
        maxX = std::max(maxX, m.maxX + x);
        minY = std::min(minY, m.minY + y);
        maxY = std::max(maxY, m.maxY + y);
    }
    void Add(const Bounds& b) {
        minX = std::min(minX, b.minX);
        maxX = std::max(maxX, b.maxX);
        minY = std::min(minY, b.minY);
        maxY = std::max(maxY, b.maxY);
    }
};

namespace {

bool IsLineBreak(char32_t c) { return c == U'\r' || c == U'\n'; }
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Splits on '\r'; a '\n' right after it belongs to the same break, and a lone '\n' breaks too.
std::vector<std::u32string> SplitLines(const std::u32string& text) {
    // Starts with one line, so an empty text still yields one. "a\r\nb" gives two lines, and a
    // break at the end gives a last empty line.
    std::vector<std::u32string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // Breaks and tabs are tested before the control characters, since they lie below 0x20 and
        // would otherwise be dropped.
        if (IsLineBreak(c)) {
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
            lines.emplace_back();
        } else if (c == U'\t') {
            lines.back().push_back(U' ');
        } else if (!IsControl(c)) {
            lines.back().push_back(c);
        }
    }
    return lines;
}

}  // namespace

// The reference stays valid while more glyphs are added, because an unordered_map keeps its
// elements in place when it rehashes. The placed glyphs of a build rely on this, so no entry may
// be erased while one runs.
const TextMeshBuilder::GlyphEntry& TextMeshBuilder::glyph(GlyphId id) {
    if (auto found = glyphs_.find(id); found != glyphs_.end()) return found->second;
    const GlyphOutline outline = source_->outline(id);
    GlyphEntry entry{factory_.FromOutline(outline), outline.advance};
    return glyphs_.emplace(id, std::move(entry)).first->second;
}

std::vector<TextMeshBuilder::PlacedGlyph> TextMeshBuilder::layOutLine(const std::u32string& line, double y,
                                                                     Bounds& bounds) {
    const std::vector<ShapedGlyph> shaped = source_->shapeLine(line);
    std::vector<PlacedGlyph> placed;
    placed.reserve(shaped.size());
    double pen = 0;
    for (const ShapedGlyph& g : shaped) {
        const GlyphEntry& entry = glyph(g.id);
        // A glyph with nothing to draw, such as a space, is not placed and does not widen the
        // bounds, but it still moves the pen below.
        if (!entry.mesh.empty()) {
            const double x = pen + g.offsetX, glyphY = y + g.offsetY;
            placed.push_back({&entry.mesh, x, glyphY});
            bounds.Add(entry.mesh, x, glyphY);
        }
        // An advance given by the shaping takes precedence over the glyph's own from its outline.
        pen += g.advance.value_or(entry.advance);
        pen += g.kerningAfter;
    }
    return placed;
}

TextMeshBuilder::TextMeshBuilder(std::shared_ptr<GlyphSource> source, const MeshQuality& quality)
    : source_(std::move(source)), factory_(quality) {}

TextMesh TextMeshBuilder::build(std::string_view utf8Text) {
    TextMesh mesh;
    if (!source_) return mesh;
    std::u32string text = DecodeUtf8(utf8Text);
    if (text.size() > kMaxCharacters) text.resize(kMaxCharacters);

    const double lineHeight = source_->lineHeight();
    std::vector<PlacedGlyph> placed;
    Bounds block;
    const auto lines = SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Bounds line;
        // Lines go down from y = 0, each one line height lower. A blank line is skipped afterwards
        // but still uses up its index, so it leaves a gap between its neighbours.
        auto glyphs = layOutLine(lines[i], -double(i) * lineHeight, line);
        if (line.empty()) continue;
        // Centres on the drawn extent, not on the advances: a line from 0.1 to 2.1 has its centre
        // at 1.1 and ends up from -1 to 1.
        const double centre = (line.minX + line.maxX) / 2;
        for (auto& g : glyphs) g.x -= centre;
        line.minX -= centre;
        line.maxX -= centre;
        block.Add(line);
        placed.insert(placed.end(), glyphs.begin(), glyphs.end());
    }
    if (placed.empty()) return mesh;
    const double shiftY = -(block.minY + block.maxY) / 2;

    // Totals are taken first so that both arrays get their final size once and can be filled
    // through raw pointers.
    std::size_t vertexFloats = 0, indexCount = 0;
    for (const auto& g : placed) {
        vertexFloats += g.mesh->vertices.size();
        indexCount += g.mesh->indices.size();
    }
    mesh.vertices.resize(vertexFloats);
    mesh.indices.resize(indexCount);
    float* v = mesh.vertices.data();
    std::vector<std::uint32_t> bases;
    bases.reserve(placed.size());
    std::uint32_t base = 0;
    for (const auto& g : placed) {
        const auto dx = float(g.x), dy = float(g.y + shiftY);
        const std::vector<float>& src = g.mesh->vertices;
        // Six floats make one vertex. Only the position is shifted; a translation leaves the
        // normal as it is.
        for (std::size_t k = 0; k < src.size(); k += 6, v += 6) {
            v[0] = src[k] + dx;
            v[1] = src[k + 1] + dy;
            v[2] = src[k + 2];
            v[3] = src[k + 3];
            v[4] = src[k + 4];
            v[5] = src[k + 5];
        }
        // Indices of a glyph count from its own first vertex, so each needs the number of vertices
        // before it: after glyphs of 100 and 80 vertices the third has base 180.
        bases.push_back(base);
        base += static_cast<std::uint32_t>(src.size() / 6);
        mesh.capIndexCount += g.mesh->capIndexCount;
    }
    // Every front cap, every wall, every back cap, each glyph's part in written order.
    std::uint32_t* idx = mesh.indices.data();
    // Goes over all the glyphs once for each part, with idx running on between calls, so the order
    // of the three calls below fixes the order of the index buffer.
    const auto copy = [&](const auto& part) {
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const auto [first, last] = part(*placed[i].mesh);
            for (std::size_t k = first; k < last; ++k) *idx++ = placed[i].mesh->indices[k] + bases[i];
        }
    };
    using Range = std::pair<std::size_t, std::size_t>;
    copy([](const GlyphMesh& m) { return Range{0, m.capIndexCount}; });
    // Relies on each glyph's indices holding front cap, walls and back cap in that order, with
    // caps of equal count. With 180 indices and a cap count of 30, the parts are 0 to 30, 30 to
    // 150 and 150 to 180, ends exclusive.
    copy([](const GlyphMesh& m) { return Range{m.capIndexCount, m.indices.size() - m.capIndexCount}; });
    copy([](const GlyphMesh& m) { return Range{m.indices.size() - m.capIndexCount, m.indices.size()}; });
    mesh.minX = float(block.minX);
    mesh.maxX = float(block.maxX);
    mesh.minY = float(block.minY + shiftY);
    mesh.maxY = float(block.maxY + shiftY);
    mesh.minZ = -float(factory_.depth() / 2);
    mesh.maxZ = float(factory_.depth() / 2);
    return mesh;
}

}  // namespace tavro
