/*
 * Turns a line of characters into positioned glyphs in drawing order. Levels, scripts and faces
 * are worked out for each character and equal neighbours are joined into runs; the run levels give
 * the visual order, and each run is then shaped and appended to one list. The HarfBuzz buffer is
 * reused from run to run, so one shaper handles one line at a time.
 */
#include "platform/freetype/line_shaper.h"

#include <algorithm>

#include "platform/freetype/bidi_order.h"

namespace tavro {

struct LineShaper::Run {
    std::size_t start = 0;
    std::size_t length = 0;
    std::uint32_t face = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    std::int8_t level = 0;
};

namespace {

bool TakesNeighbourScript(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// Each character's script, with spaces, digits, punctuation and marks taking the script of the
// text before them (or, at the start of the line, the first script after them).
std::vector<hb_script_t> ResolvedScripts(const std::u32string& line) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(line.size());
    hb_script_t last = HB_SCRIPT_COMMON;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const hb_script_t own = hb_unicode_script(unicode, line[i]);
        if (!TakesNeighbourScript(own)) last = own;
        // In "a, б" the comma and the space become Latin and only the last letter is Cyrillic, so
        // punctuation does not start a run of its own.
        scripts[i] = TakesNeighbourScript(own) ? last : own;
    }
    const auto firstReal = std::find_if(scripts.begin(), scripts.end(),
                                        [](hb_script_t s) { return !TakesNeighbourScript(s); });
    // A line without any real script, such as one of digits, is left as common.
    if (firstReal != scripts.end()) std::fill(scripts.begin(), firstReal, *firstReal);
    return scripts;
}

// Latin, Greek and Cyrillic letters stay apart: their ligatures (fi, ti) are a matter of taste
// in print and would change the shapes the saver has always drawn; the scripts that need
// theirs keep them.
const std::vector<hb_feature_t>& FeaturesFor(hb_script_t script) {
    static const std::vector<hb_feature_t> none;
    static const std::vector<hb_feature_t> noLigatures = [] {
        std::vector<hb_feature_t> features(2);
        hb_feature_from_string("liga=0", -1, &features[0]);
        hb_feature_from_string("clig=0", -1, &features[1]);
        return features;
    }();
    const bool separateLetters = script == HB_SCRIPT_LATIN || script == HB_SCRIPT_GREEK || script == HB_SCRIPT_CYRILLIC;
    return separateLetters ? noLigatures : none;
}

}  // namespace

LineShaper::LineShaper() : buffer_(hb_buffer_create()) {}

LineShaper::~LineShaper() { hb_buffer_destroy(buffer_); }

std::vector<LineShaper::Run> LineShaper::runsOf(const std::u32string& line, ShapingFaces& faces) const {
    const std::vector<std::int8_t> levels = BidiLevels(line);
    const std::vector<hb_script_t> scripts = ResolvedScripts(line);
    std::vector<Run> runs;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool hasPrevious = !runs.empty();
        // The last run's face is the face of the character just before this one, which is what
        // faceFor needs to keep a mark with its letter.
        const std::uint32_t face = faces.faceFor(line[i], hasPrevious ? runs.back().face : 0, hasPrevious);
        // In "ab גד", drawn from one face, the space takes the Latin script and level 0, so the
        // runs are characters 0 to 2 and 3 to 4.
        if (hasPrevious && runs.back().face == face && runs.back().script == scripts[i] &&
            runs.back().level == levels[i]) {
            ++runs.back().length;
        } else {
            runs.push_back({i, 1, face, scripts[i], levels[i]});
        }
    }
    return runs;
}

void LineShaper::shapeRun(const std::u32string& line, const Run& run, ShapingFaces& faces,
                          std::vector<ShapedGlyph>& out) {
    const bool rightToLeft = run.level % 2 == 1;
    hb_font_t* font = faces.shapingFont(run.face);
    // Without a HarfBuzz font each character gives one glyph with no offset, its advance left
    // unset. HarfBuzz returns right-to-left runs in visual order by itself; here they must be
    // reversed by hand, from `first` on, so that earlier runs keep their order.
    if (!font) {
        const std::size_t first = out.size();
        for (std::size_t i = run.start; i < run.start + run.length; ++i)
            out.push_back({{run.face, faces.glyphIndex(run.face, line[i])}, 0, 0, std::nullopt, 0});
        if (rightToLeft) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
        return;
    }
    hb_buffer_clear_contents(buffer_);
    // The whole line is handed over with the run's start and length: only the run is shaped, but
    // HarfBuzz sees the characters on both sides.
    hb_buffer_add_utf32(buffer_, reinterpret_cast<const std::uint32_t*>(line.data()), static_cast<int>(line.size()),
                        static_cast<unsigned>(run.start), static_cast<int>(run.length));
    hb_buffer_set_direction(buffer_, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, run.script);
    // Direction and script are already set and stay as they are; this fills in the language.
    hb_buffer_guess_segment_properties(buffer_);
    const std::vector<hb_feature_t>& features = FeaturesFor(run.script);
    hb_shape(font, buffer_, features.data(), static_cast<unsigned>(features.size()));
    unsigned count = 0;
    // Both arrays belong to the buffer and last until it changes, so their values are copied out
    // below before the next run clears it.
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer_, &count);
    // Divided, not multiplied by the inverse, so that a run of plain text lands where the
    // pair-by-pair layout put it, to the last bit.
    const double units = faces.unitsPerEm(run.face);
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, `codepoint` holds a glyph index, not a character. With 2000 units per em,
        // an own advance of 1200 and a shaped advance of 1100 are stored as 0.6 and -0.05.
        const hb_position_t own = hb_font_get_glyph_h_advance(font, info[i].codepoint);
        out.push_back({{run.face, info[i].codepoint}, position[i].x_offset / units, position[i].y_offset / units,
                       own / units, (position[i].x_advance - own) / units});
    }
}

std::vector<ShapedGlyph> LineShaper::shape(const std::u32string& line, ShapingFaces& faces) {
    const std::vector<Run> runs = runsOf(line, faces);
    std::vector<std::int8_t> runLevels;
    runLevels.reserve(runs.size());
    for (const Run& run : runs) runLevels.push_back(run.level);
    std::vector<ShapedGlyph> glyphs;
    // Only an estimate: ligatures give fewer glyphs than characters, and decomposed characters
    // give more.
    glyphs.reserve(line.size());
    // Run levels {1, 2, 1} are visited as 2, 1, 0, so the run read last is drawn at the left.
    for (std::size_t index : VisualOrder(runLevels)) shapeRun(line, runs[index], faces, glyphs);
    return glyphs;
}

}  // namespace tavro
