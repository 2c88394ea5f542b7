/*
 * Opens a font in a memory device context and answers for its glyphs: the index of a character,
 * outline, advance and kerning, with lengths as fractions of the em square. open() tries candidate
 * families until GDI really selects the one named, then measure() makes the font again at its em
 * square height and fills the metrics and the kerning table. The later queries depend on that
 * selected font and those tables, so open() must have succeeded first. glyphFor() remembers its
 * answers, and readKerning() uses it to turn character pairs into glyph pairs.
 */
#include "platform/win32/gdi_glyph_source.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/win32/wide_text.h"

namespace tavro {
namespace {

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    // The length test comes first because the subtraction would wrap round for a text shorter than
    // the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct Candidate {
    std::wstring family;
    int weight;
};

// Look-alikes in order of likeness, as on Linux: black sans faces for "Arial Black", the metric
// twins for "Arial".
std::vector<Candidate> CandidatesFor(const FontRequest& request) {
    const std::wstring family = WideFromUtf8(request.family);
    const std::wstring lower = Lower(family);
    // The blank is part of the tail, so a family called just "Black" is not taken for a heavy
    // face.
    const bool black = EndsWith(lower, L" black") || EndsWith(lower, L" heavy");
    const int weight = black ? FW_BLACK : request.bold ? FW_BOLD : FW_NORMAL;
    // The requested family stands first; open() falls back on this entry when no candidate matches
    // by name.
    std::vector<Candidate> list{{family, weight}};
    if (black) {
        for (const wchar_t* alike : {L"Lato Black", L"Lato", L"Roboto Black", L"Segoe UI Black", L"Source Sans Pro Black"})
            list.push_back({alike, FW_BLACK});
        list.push_back({L"Arial", FW_BOLD});
    } else if (lower == L"arial" || lower == L"helvetica") {
        for (const wchar_t* alike : {L"Liberation Sans", L"Arimo"}) list.push_back({alike, weight});
    }
    return list;
}

// The fraction is unsigned and counts upward even below zero: value -1 with fract 32768 is -0.5.
double FromFixed(FIXED value) { return value.value + value.fract / 65536.0; }

class GdiGlyphs : public GlyphSource {
public:
    ~GdiGlyphs() override {
        if (dc_) {
            // GDI does not delete a font that is still selected, so the context gets its first
            // font back before font_ is deleted.
            if (previous_) SelectObject(dc_, previous_);
            DeleteDC(dc_);
        }
        if (font_) DeleteObject(font_);
    }

    bool open(const FontRequest& request) {
        dc_ = CreateCompatibleDC(nullptr);
        if (!dc_) return false;
        const std::vector<Candidate> candidates = CandidatesFor(request);
        for (const Candidate& candidate : candidates) {
            // Creating a font succeeds even for a family that is not installed, and GDI then
            // selects a substitute. Only the name of the selected face tells whether the candidate
            // was really found.
            if (select(candidate) && Lower(faceName()) == Lower(candidate.family)) return measure();
        }
        // None of them by name: whatever GDI's font mapper gives for the request.
        return select(candidates.front()) && measure();
    }

    std::wstring faceName() const {
        wchar_t name[LF_FACESIZE] = {};
        GetTextFaceW(dc_, LF_FACESIZE, name);
        return name;
    }

    double lineHeight() const override { return lineHeight_; }

    GlyphId glyphFor(char32_t c) override {
        if (auto found = glyphOfCharacter_.find(c); found != glyphOfCharacter_.end()) return found->second;
        // Characters beyond the basic plane have no single UTF-16 unit; they draw as missing.
        WORD index = 0xFFFF;
        if (c <= 0xFFFF) {
            const wchar_t unit = static_cast<wchar_t>(c);
            if (GetGlyphIndicesW(dc_, &unit, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) index = 0xFFFF;
        }
        // Glyph 0 is the font's shape for a missing character. That answer is stored too, so such
        // a character is looked up only once.
        const GlyphId id{0, index == 0xFFFF ? 0u : index};
        glyphOfCharacter_[c] = id;
        return id;
    }

    GlyphOutline outline(GlyphId id) override {
        GlyphOutline result;
        const UINT format = GGO_NATIVE | GGO_UNHINTED | GGO_GLYPH_INDEX;
        GLYPHMETRICS metrics{};
        // FIXED lists the fraction before the whole part, so {0, 1} is 1.0.
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        // Without a buffer the call returns the number of bytes needed and fills in the metrics.
        const DWORD size = GetGlyphOutlineW(dc_, id.glyph, format, &metrics, 0, nullptr, &identity);
        if (size == GDI_ERROR) return result;
        // Set before the test for a blank, so that a space keeps its width. An increment of 1139
        // in an em of 2048 gives 0.556.
        result.advance = metrics.gmCellIncX / emSquare_;
        if (size == 0) return result;   // a blank such as the space
        std::vector<unsigned char> buffer(size);
        if (GetGlyphOutlineW(dc_, id.glyph, format, &metrics, size, buffer.data(), &identity) == GDI_ERROR) return result;
        result.contours = ParseContours(buffer);
        return result;
    }

    double kerning(GlyphId left, GlyphId right) override {
        // The left glyph fills the upper 32 bits, so order counts: (36, 57) and (57, 36) are
        // different entries. readKerning() must build its keys the same way.
        const auto found = kerning_.find((std::uint64_t{left.glyph} << 32) | right.glyph);
        return found == kerning_.end() ? 0.0 : found->second;
    }

private:
    bool select(const Candidate& candidate) {
        LOGFONTW font{};
        // The height is provisional: 2048 at first, then the em square of the font selected
        // before. measure() sets the final one.
        font.lfHeight = -emSquare();
        font.lfWeight = candidate.weight;
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
        font.lfQuality = ANTIALIASED_QUALITY;
        lstrcpynW(font.lfFaceName, candidate.family.c_str(), LF_FACESIZE);
        HFONT made = CreateFontIndirectW(&font);
        if (!made) return false;
        HGDIOBJ old = SelectObject(dc_, made);
        // Only the first selection hands back the context's own font; later ones hand back a font
        // made here, which is deleted below once it is no longer selected.
        if (!previous_) previous_ = old;
        if (font_) DeleteObject(font_);
        font_ = made;
        return true;
    }

    // The em square of the selected face, so that a font made that tall measures in its units.
    int emSquare() const {
        if (!font_) return 2048;
        OUTLINETEXTMETRICW metrics{};
        metrics.otmSize = sizeof(metrics);
        if (GetOutlineTextMetricsW(dc_, sizeof(metrics), &metrics) == 0 || metrics.otmEMSquare == 0) return 2048;
        return static_cast<int>(metrics.otmEMSquare);
    }

    bool measure() {
        // Selected once at some height; now again at exactly its em square.
        const int em = emSquare();
        LOGFONTW font{};
        GetObjectW(font_, sizeof(font), &font);
        // A negative height sets the em rather than the whole cell, so one pixel is one font unit
        // and GDI's whole-number metrics lose nothing to scaling.
        font.lfHeight = -em;
        HFONT made = CreateFontIndirectW(&font);
        if (!made) return false;
        SelectObject(dc_, made);
        DeleteObject(font_);
        font_ = made;

        OUTLINETEXTMETRICW metrics{};
        metrics.otmSize = sizeof(metrics);
        if (GetOutlineTextMetricsW(dc_, sizeof(metrics), &metrics) == 0) return false;
        emSquare_ = metrics.otmEMSquare > 0 ? double(metrics.otmEMSquare) : double(em);
        // The descent is negative below the baseline, so subtracting it adds its depth: ascent
        // 1854, descent -434 and gap 67 in an em of 2048 give 2355 / 2048, about 1.15.
        lineHeight_ = (metrics.otmAscent - metrics.otmDescent + static_cast<int>(metrics.otmLineGap)) / emSquare_;
        // Comes after emSquare_ is set, since the kerning amounts are divided by it.
        readKerning();
        return true;
    }

    void readKerning() {
        const DWORD count = GetKerningPairsW(dc_, 0, nullptr);
        if (count == 0) return;
        std::vector<KERNINGPAIR> pairs(count);
        const DWORD read = GetKerningPairsW(dc_, count, pairs.data());
        for (DWORD i = 0; i < read; ++i) {
            const GlyphId left = glyphFor(pairs[i].wFirst), right = glyphFor(pairs[i].wSecond);
            // Glyph 0 stands for all missing characters alike; a pair stored under it would kern
            // characters that have nothing to do with it.
            if (left.glyph == 0 || right.glyph == 0) continue;
            kerning_[(std::uint64_t{left.glyph} << 32) | right.glyph] = pairs[i].iKernAmount / emSquare_;
        }
    }

    // GGO_NATIVE's TrueType shapes: polygons of lines and quadratic B-splines (cubic ones for
    // PostScript outlines), each closing back to its start.
    std::vector<OutlineContour> ParseContours(const std::vector<unsigned char>& buffer) const {
        std::vector<OutlineContour> contours;
        const auto point = [this](const POINTFX& p) { return Point2{FromFixed(p.x) / emSquare_, FromFixed(p.y) / emSquare_}; };
        std::size_t at = 0;
        while (at + sizeof(TTPOLYGONHEADER) <= buffer.size()) {
            TTPOLYGONHEADER header;
            std::memcpy(&header, &buffer[at], sizeof(header));
            // cb counts the header and its curves together. Being at least the header's size, it
            // makes the loop move on; a polygon that runs past the buffer ends the parsing.
            if (header.cb < sizeof(header) || at + header.cb > buffer.size()) break;
            OutlineContour contour{point(header.pfxStart), {}};
            Point2 pen = contour.start;
            std::size_t curve = at + sizeof(header);
            const std::size_t end = at + header.cb;
            // A curve record is a two-byte type, a two-byte count and eight bytes for each point:
            // three points take 4 + 24 = 28 bytes.
            while (curve + 4 <= end) {
                WORD type = 0, count = 0;
                std::memcpy(&type, &buffer[curve], sizeof(type));
                std::memcpy(&count, &buffer[curve + 2], sizeof(count));
                const std::size_t first = curve + 4;
                if (first + std::size_t{count} * sizeof(POINTFX) > end) break;
                std::vector<Point2> points(count);
                for (WORD k = 0; k < count; ++k) {
                    POINTFX p;
                    std::memcpy(&p, &buffer[first + k * sizeof(POINTFX)], sizeof(p));
                    points[k] = point(p);
                }
                AddCurve(contour, type, points, pen);
                curve = first + std::size_t{count} * sizeof(POINTFX);
            }
            // The data leaves out a straight closing edge. A contour already back at its start
            // gets none, which avoids a segment of no length.
            if (pen.x != contour.start.x || pen.y != contour.start.y)
                contour.segments.push_back({OutlineSegment::Kind::Line, {}, {}, contour.start});
            contours.push_back(std::move(contour));
            at = end;
        }
        return contours;
    }

    static void AddCurve(OutlineContour& contour, WORD type, const std::vector<Point2>& points, Point2& pen) {
        using Kind = OutlineSegment::Kind;
        if (type == TT_PRIM_LINE) {
            for (const Point2& p : points) contour.segments.push_back({Kind::Line, {}, {}, p});
        } else if (type == TT_PRIM_QSPLINE) {
            // Between two controls lies an implied on-curve point halfway; the last point is on it.
            for (std::size_t k = 0; k + 1 < points.size(); ++k) {
                // Controls (0, 4) and (4, 4) with the last point (4, 0) give two segments: the
                // first ends at the midpoint (2, 4), the second at (4, 0).
                const Point2 next = k + 2 == points.size()
                                        ? points[k + 1]
                                        : Point2{(points[k].x + points[k + 1].x) / 2, (points[k].y + points[k + 1].y) / 2};
                contour.segments.push_back({Kind::Quadratic, points[k], {}, next});
            }
        } else if (type == TT_PRIM_CSPLINE) {
            // Points come in threes, two controls and an end; an incomplete group at the tail is
            // ignored.
            for (std::size_t k = 0; k + 2 < points.size(); k += 3)
                contour.segments.push_back({Kind::Cubic, points[k], points[k + 1], points[k + 2]});
        }
        // A segment does not hold its start, so the pen carries the end of the last one for the
        // closing test in ParseContours().
        if (!contour.segments.empty()) pen = contour.segments.back().end;
    }

    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    // Font units in one em, the divisor for every length handed out; measure() replaces this
    // default.
    double emSquare_ = 2048;
    double lineHeight_ = 1.2;
    std::unordered_map<char32_t, GlyphId> glyphOfCharacter_;
    std::unordered_map<std::uint64_t, double> kerning_;
};

}  // namespace

std::shared_ptr<GlyphSource> OpenGdiGlyphs(const FontRequest& request, std::wstring* faceName) {
    auto glyphs = std::make_shared<GdiGlyphs>();
    if (!glyphs->open(request)) return nullptr;
    // Written only on success, and it names the face really selected, which may be a look-alike of
    // the one requested.
    if (faceName) *faceName = glyphs->faceName();
    return glyphs;
}

}  // namespace tavro
