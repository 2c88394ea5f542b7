/*
 * Resolves font requests to files by asking fontconfig for its nearest match. A named request
 * becomes a list of candidates, tried in order until an answer passes the candidate's own
 * conditions; a request for a character asks once and takes what comes. Both go through the same
 * query step, which copies what it needs out of fontconfig's pattern before that is freed.
 */
#include "platform/freetype/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

namespace tavro {
namespace {

struct PatternDeleter { void operator()(FcPattern* p) const { FcPatternDestroy(p); } };
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct Match {
    std::string file;
    int index = 0;
    std::vector<std::string> families;
    int weight = FC_WEIGHT_REGULAR;
};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A request for one family at one weight; `exactFamily` demands that the answer carries it.
struct Candidate {
    std::string family;
    int weight;
    bool exactFamily;
    bool blackWeight;   // the answer must be black or heavier
};

std::optional<Match> AskFontconfig(const Pattern& pattern) {
    // Both substitutions must come before the match: they add the configured aliases and the
    // defaults that fontconfig compares with. The match is the nearest font, which may be of quite
    // another family, so a result here does not yet mean that the request was met.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(nullptr, pattern.get(), &result));
    if (!found) return std::nullopt;
    Match match;
    FcChar8* file = nullptr;
    if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    // The string belongs to the found pattern, which is destroyed on return, so it is copied.
    match.file = reinterpret_cast<const char*>(file);
    // Where the pattern gives no index or weight, the defaults in Match stay: face 0 and regular
    // weight.
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &match.index);
    FcPatternGetInteger(found.get(), FC_WEIGHT, 0, &match.weight);
    FcChar8* family = nullptr;
    // A font can carry several family names, such as translated ones; all are kept in lower case,
    // so that Accepts can find the wanted one whatever its place or case.
    for (int i = 0; FcPatternGetString(found.get(), FC_FAMILY, i, &family) == FcResultMatch; ++i)
        match.families.push_back(Lower(reinterpret_cast<const char*>(family)));
    return match;
}

bool Accepts(const Candidate& candidate, const Match& match) {
    if (candidate.blackWeight && match.weight < FC_WEIGHT_BLACK) return false;
    if (!candidate.exactFamily) return true;
    const std::string wanted = Lower(candidate.family);
    return std::find(match.families.begin(), match.families.end(), wanted) != match.families.end();
}

std::optional<Match> Try(const Candidate& candidate) {
    Pattern pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(candidate.family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, candidate.weight);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    auto match = AskFontconfig(pattern);
    if (match && Accepts(candidate, *match)) return match;
    return std::nullopt;
}

// Debian's fontconfig maps "Arial" to a metric twin but "Arial Black" to a regular sans, so
// the free faces that look alike are named here, in order of likeness.
std::vector<Candidate> CandidatesFor(const FontRequest& request) {
    // The space before the word counts: "Arial Black" is a black family, a family called just
    // "Black" is not. A black family overrides the bold flag.
    const std::string family = Lower(request.family);
    const bool black = EndsWith(family, " black") || EndsWith(family, " heavy");
    const int weight = black ? FC_WEIGHT_BLACK : request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    // Bold "Arial" is tried as Arial, Liberation Sans, Arimo and sans-serif, all at bold weight.
    // If fontconfig answers the first with Liberation Sans, the exact family check refuses it and
    // the second candidate then accepts the same face.
    std::vector<Candidate> list;
    // A black family may come back under its own name or as the black weight of its base family.
    list.push_back({request.family, weight, !black, black});
    if (black) {
        // Lato first: its kerning is in the classic table that FreeType reads; Roboto's is not.
        list.push_back({"Lato", FC_WEIGHT_BLACK, true, true});
        list.push_back({"Roboto", FC_WEIGHT_BLACK, true, true});
        list.push_back({"Source Sans Pro", FC_WEIGHT_BLACK, true, true});
    } else if (family == "arial" || family == "helvetica") {
        list.push_back({"Liberation Sans", weight, true, false});
        list.push_back({"Arimo", weight, true, false});
    }
    // This one sets no condition on family or weight, so it must stay last: any answer with a file
    // ends the search.
    list.push_back({"sans-serif", weight, false, false});
    return list;
}

}  // namespace

FontFile LocateFont(const FontRequest& request) {
    if (!FcInit()) return {};
    for (const Candidate& candidate : CandidatesFor(request))
        if (auto match = Try(candidate)) return {match->file, match->index};
    return {};
}

// Fontconfig weighs the character set against its other criteria and returns the nearest font, so
// FreeTypeGlyphs looks the character up in the opened face before it uses it.
FontFile LocateFontForCharacter(char32_t character, bool bold) {
    if (!FcInit()) return {};
    Pattern pattern(FcPatternCreate());
    if (!pattern) return {};
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, static_cast<FcChar32>(character));
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
    // The pattern holds its own reference to the set, so this one can be released at once.
    FcCharSetDestroy(wanted);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    auto match = AskFontconfig(pattern);
    if (!match) return {};
    return {match->file, match->index};
}

}  // namespace tavro
