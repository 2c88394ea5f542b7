/*
 * Turns UTF-8 text into one centred triangle mesh, with FreeType supplying glyph outlines and
 * metrics. The constructor opens the main face, and build() then decodes the text, splits it into
 * lines, lays each one out along a pen and copies the placed glyph meshes into a single vertex and
 * index array. Characters the open faces lack bring in further faces, which join the same list.
 * Character lookups and glyph meshes are cached across builds, and placed glyphs point into that
 * cache, so its entries must outlive the layout. If the font fails to open, impl_ stays null and
 * build() returns an empty mesh.
 */
#include "platform/text3d/text_mesh_builder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/text3d/font_locator.h"
#include "platform/text3d/glyph_mesh_factory.h"
#include "platform/text3d/utf8_decoder.h"

namespace tavro {
namespace {

// Past this many characters a text is cut: enough for any message, and it keeps a runaway
// string from exhausting memory or the 32-bit index range.
constexpr std::size_t kMaxCharacters = 20000;

struct GlyphRef {
    std::size_t face = 0;
    FT_UInt glyph = 0;
};

struct GlyphEntry {
    GlyphMesh mesh;
    double advance = 0;   // em units of its own face
};

// Points into Impl::glyphs. An unordered_map keeps its elements at the same address when it
// rehashes, so glyphs added later in the layout leave earlier pointers valid; erasing entries
// during a build would not.
struct PlacedGlyph {
    const GlyphMesh* mesh;
    double x, y;
};

// Starts inverted, so the first Add sets all four sides and a box that received nothing still has
// minX > maxX, which is what empty() tests.
struct Bounds {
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

bool IsLineBreak(char32_t c) { return c == U'\r' || c == U'\n'; }
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Splits on '\r'; a '\n' right after it belongs to the same break, and a lone '\n' breaks too.
std::vector<std::u32string> SplitLines(const std::u32string& text) {
    // Begins with one line, so empty text yields one empty line, and a trailing break yields an
    // empty last line.
    std::vector<std::u32string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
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

struct TextMeshBuilder::Impl {
    explicit Impl(const MeshQuality& quality) : factory(quality) {}
    // Faces belong to the library, so they are closed before it.
    ~Impl() {
        for (FT_Face face : faces) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    FT_Library library = nullptr;
    std::vector<FT_Face> faces;                      // [0] is the face asked for
    std::unordered_map<std::string, std::size_t> faceByPath;
    std::unordered_map<char32_t, GlyphRef> glyphOfCharacter;
    std::unordered_map<std::uint64_t, GlyphEntry> glyphs;
    GlyphMeshFactory factory;

    bool Open(const FontFile& font);
    std::optional<std::size_t> FaceFor(const FontFile& font);
    GlyphRef Resolve(char32_t c);
    const GlyphEntry& Glyph(GlyphRef ref);
    double Kerning(GlyphRef left, GlyphRef right) const;
    std::vector<PlacedGlyph> LayOutLine(const std::u32string& line, double y, Bounds& bounds);
};

std::optional<std::size_t> TextMeshBuilder::Impl::FaceFor(const FontFile& font) {
    if (auto found = faceByPath.find(font.path + '#' + std::to_string(font.faceIndex)); found != faceByPath.end())
        return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library, font.path.c_str(), font.faceIndex, &face) != 0) return std::nullopt;
    // Bitmap-only faces have no outlines to extrude, and a zero em would break the divisions by
    // units_per_EM in the metrics code.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return std::nullopt;
    }
    faces.push_back(face);
    faceByPath[font.path + '#' + std::to_string(font.faceIndex)] = faces.size() - 1;
    return faces.size() - 1;
}

bool TextMeshBuilder::Impl::Open(const FontFile& font) {
    if (font.path.empty() || FT_Init_FreeType(&library) != 0) return false;
    return FaceFor(font).has_value();
}

GlyphRef TextMeshBuilder::Impl::Resolve(char32_t c) {
    if (auto found = glyphOfCharacter.find(c); found != glyphOfCharacter.end()) return found->second;
    GlyphRef ref;   // the main face's .notdef unless some face has the character
    // Faces are tried in the order they were opened, so the main face wins and a fallback opened
    // for one character serves later ones without another font search.
    for (std::size_t f = 0; f < faces.size(); ++f) {
        if (FT_UInt glyph = FT_Get_Char_Index(faces[f], c)) {
            ref = {f, glyph};
            break;
        }
    }
    if (ref.glyph == 0) {
        const bool bold = (faces[0]->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        const FontFile other = LocateFontForCharacter(c, bold);
        if (!other.path.empty())
            if (auto f = FaceFor(other))
                if (FT_UInt glyph = FT_Get_Char_Index(faces[*f], c)) ref = {*f, glyph};
    }
    // Failures are stored too, as glyph 0 of face 0, so an unsupported character costs one font
    // search rather than one per occurrence.
    glyphOfCharacter[c] = ref;
    return ref;
}

const GlyphEntry& TextMeshBuilder::Impl::Glyph(GlyphRef ref) {
    // The face index fills the high 32 bits and the glyph index the low 32: face 1, glyph 5 gives
    // 0x100000005, distinct from glyph 5 of face 0.
    const std::uint64_t key = (std::uint64_t(ref.face) << 32) | ref.glyph;
    if (auto found = glyphs.find(key); found != glyphs.end()) return found->second;
    GlyphEntry entry;
    FT_Face face = faces[ref.face];
    const int flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM;
    // With FT_LOAD_NO_SCALE the metrics are in font units, so an advance of 1024 in a 2048-unit em
    // becomes 0.5. A glyph that fails to load is cached with no mesh and no advance.
    if (FT_Load_Glyph(face, ref.glyph, flags) == 0) {
        entry.advance = double(face->glyph->metrics.horiAdvance) / face->units_per_EM;
        if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
            entry.mesh = factory.FromOutline(face->glyph->outline, face->units_per_EM);
    }
    return glyphs.emplace(key, std::move(entry)).first->second;
}

double TextMeshBuilder::Impl::Kerning(GlyphRef left, GlyphRef right) const {
    // Glyph indices mean something only within their own face, so a pair that spans two faces gets
    // no kerning.
    if (left.face != right.face || !FT_HAS_KERNING(faces[left.face])) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(faces[left.face], left.glyph, right.glyph, FT_KERNING_UNSCALED, &delta) != 0) return 0;
    return double(delta.x) / faces[left.face]->units_per_EM;
}

// Walks a pen from x = 0: kerning with the previous glyph shifts it before placement, and the
// advance moves it afterwards. Glyphs without a mesh, such as spaces, move the pen but are neither
// placed nor counted in the bounds.
std::vector<PlacedGlyph> TextMeshBuilder::Impl::LayOutLine(const std::u32string& line, double y, Bounds& bounds) {
    std::vector<PlacedGlyph> placed;
    placed.reserve(line.size());
    double pen = 0;
    std::optional<GlyphRef> previous;
    for (char32_t c : line) {
        const GlyphRef ref = Resolve(c);
        if (previous) pen += Kerning(*previous, ref);
        const GlyphEntry& entry = Glyph(ref);
        if (!entry.mesh.empty()) {
            placed.push_back({&entry.mesh, pen, y});
            bounds.Add(entry.mesh, pen, y);
        }
        pen += entry.advance;
        previous = ref;
    }
    return placed;
}

TextMeshBuilder::TextMeshBuilder(const FontFile& font) : TextMeshBuilder(font, MeshQuality{}) {}

TextMeshBuilder::TextMeshBuilder(const FontFile& font, const MeshQuality& quality)
    : impl_(std::make_unique<Impl>(quality)) {
    if (!impl_->Open(font)) impl_.reset();
}

TextMeshBuilder::~TextMeshBuilder() = default;

bool TextMeshBuilder::ok() const { return impl_ != nullptr; }

TextMesh TextMeshBuilder::build(std::string_view utf8Text) {
    TextMesh mesh;
    if (!impl_) return mesh;
    std::u32string text = DecodeUtf8(utf8Text);
    // Cut after decoding, so the limit counts characters, not bytes, and cannot split a UTF-8
    // sequence.
    if (text.size() > kMaxCharacters) text.resize(kMaxCharacters);

    const FT_Face main = impl_->faces[0];
    // Taken from the main face alone, so fallback glyphs do not change the line spacing.
    const double lineHeight = double(main->height) / main->units_per_EM;
    std::vector<PlacedGlyph> placed;
    Bounds block;
    const auto lines = SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Bounds line;
        auto glyphs = impl_->LayOutLine(lines[i], -double(i) * lineHeight, line);
        if (line.empty()) continue;
        // Centres the visible shapes rather than the advances: bounds of 0.1 to 2.1 have their
        // centre at 1.1 and become -1.0 to 1.0.
        const double centre = (line.minX + line.maxX) / 2;
        for (auto& g : glyphs) g.x -= centre;
        line.minX -= centre;
        line.maxX -= centre;
        block.Add(line);
        placed.insert(placed.end(), glyphs.begin(), glyphs.end());
    }
    if (placed.empty()) return mesh;
    const double shiftY = -(block.minY + block.maxY) / 2;

    std::size_t vertexFloats = 0, indexCount = 0;
    for (const auto& g : placed) {
        vertexFloats += g.mesh->vertices.size();
        indexCount += g.mesh->indices.size();
    }
    // Sized in full beforehand, so the raw write pointers below are not invalidated by a
    // reallocation.
    mesh.vertices.resize(vertexFloats);
    mesh.indices.resize(indexCount);
    float* v = mesh.vertices.data();
    std::uint32_t* idx = mesh.indices.data();
    std::uint32_t base = 0;
    for (const auto& g : placed) {
        const auto dx = float(g.x), dy = float(g.y + shiftY);
        const std::vector<float>& src = g.mesh->vertices;
        // Placing a glyph is a pure translation in x and y, so z and the three normal components
        // are copied unchanged.
        for (std::size_t k = 0; k < src.size(); k += 6, v += 6) {
            v[0] = src[k] + dx;
            v[1] = src[k + 1] + dy;
            v[2] = src[k + 2];
            v[3] = src[k + 3];
            v[4] = src[k + 4];
            v[5] = src[k + 5];
        }
        for (std::uint32_t i : g.mesh->indices) *idx++ = i + base;
        // Indices are local to a glyph's mesh, so they are offset by the vertices already written:
        // after a glyph of 100 vertices, the next one's index 0 becomes 100.
        base += static_cast<std::uint32_t>(src.size() / 6);
    }
    mesh.minX = float(block.minX);
    mesh.maxX = float(block.maxX);
    mesh.minY = float(block.minY + shiftY);
    mesh.maxY = float(block.maxY + shiftY);
    mesh.minZ = -float(impl_->factory.depth() / 2);
    mesh.maxZ = float(impl_->factory.depth() / 2);
    return mesh;
}

}  // namespace tavro
