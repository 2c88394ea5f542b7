/*
 * Reads and edits INI text by byte offset, without building a tree of sections and keys. The
 * constructor indexes the section headers once, and lookups and changes then scan only the bodies
 * of sections whose name matches. A change is worked out as a list of edits against the original
 * bytes, sorted by position and applied in a single pass into a new string, so the document itself
 * stays as it was. Names are decoded before they are compared and encoded again when written.
 */
#include "platform/portable/ini_document.h"

#include <algorithm>
#include <utility>

#include "platform/portable/ini_escapes.h"

namespace tavro {
namespace {

struct Line {
    std::size_t begin, contentEnd, end;
};

// The line that starts at `at`: its text runs to contentEnd, its line ending ("\n" or "\r\n")
// to end.
Line LineAt(std::string_view text, std::size_t at) {
    const std::size_t newline = text.find('\n', at);
    if (newline == std::string_view::npos) return {at, text.size(), text.size()};
    // For "a\r\nb" from 0 this gives contentEnd 1 and end 3. The test against `at` keeps an empty
    // first line from reading the byte before the text.
    const std::size_t contentEnd = (newline > at && text[newline - 1] == '\r') ? newline - 1 : newline;
    return {at, contentEnd, newline + 1};
}

std::string_view ContentOf(std::string_view text, const Line& line) {
    return text.substr(line.begin, line.contentEnd - line.begin);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The spelled name of a section header line, or nothing when the line is not one.
std::optional<std::string_view> HeaderName(std::string_view content) {
    std::size_t start = 0;
    while (start < content.size() && IsBlank(content[start])) ++start;
    if (start == content.size() || content[start] != '[') return std::nullopt;
    const std::size_t close = content.find(']', start);
    // A header without its ']' takes the rest of the line as its name.
    const std::size_t end = close == std::string_view::npos ? content.size() : close;
    return Trimmed(content.substr(start + 1, end - start - 1));
}

// Both views point into the line passed to EntryOf and last no longer than its bytes.
struct EntryText {
    std::string_view key;    // spelled, without the blanks around it
    std::string_view value;  // spelled, as it stands after the '='
};

// The key and value of an entry line, or nothing when the line is not one.
std::optional<EntryText> EntryOf(std::string_view content) {
    std::size_t start = 0;
    while (start < content.size() && IsBlank(content[start])) ++start;
    if (start == content.size() || content[start] == ';' || content[start] == '[') return std::nullopt;
    // Quotes decide whether '=' and ';' count: a="x;y";note gives the key a and the value "x;y"
    // with its quotes, since only the second ';' stands outside them.
    bool inQuotes = false;
    std::size_t equals = std::string_view::npos;
    std::size_t end = content.size();
    for (std::size_t i = start; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '\\') {
            ++i;  // an escaped character never ends or splits the entry
        } else if (!inQuotes && c == '=' && equals == std::string_view::npos) {
            equals = i;
        } else if (!inQuotes && c == ';') {
            end = i;
            break;
        }
    }
    // Also reached when a ';' outside quotes comes before the first '=', as in a;b=c, which is
    // therefore no entry.
    if (equals == std::string_view::npos) return std::nullopt;
    return EntryText{Trimmed(content.substr(start, equals - start)),
                     content.substr(equals + 1, end - equals - 1)};
}

// Folds ASCII letters only, whatever the locale, so the bytes of UTF-8 characters pass unchanged.
char FoldedChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = FoldedChar(c);
    return folded;
}

// FNV-1a of a folded name: a file with very many sections is searched by this number first.
std::uint32_t HashOf(std::string_view folded) {
    std::uint32_t hash = 2166136261u;
    for (const char c : folded) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

bool EndsWithLineEnding(const std::string& text) { return !text.empty() && text.back() == '\n'; }

// Ends the last line, which has no line ending yet. A carriage return at its end is part of its
// text, which a plain "\n" after it would turn into a line ending.
void EndLastLine(std::string& text, const std::string& eol) {
    if (text.empty() || EndsWithLineEnding(text)) return;
    text += text.back() == '\r' ? "\r\n" : eol;
}

// True for "a\n\n" and for a lone "\r\n", false for "a\n", whose last line has text.
bool EndsWithBlankLine(const std::string& text) {
    if (!EndsWithLineEnding(text)) return false;
    std::size_t end = text.size() - 1;
    if (end > 0 && text[end - 1] == '\r') --end;
    return end == 0 || text[end - 1] == '\n';
}

}  // namespace

// Headers are kept as offsets, not views, so they still fit the bytes after the document is copied
// or moved.
IniDocument::IniDocument(std::string bytes) : bytes_(std::move(bytes)) {
    for (std::size_t at = 0; at < bytes_.size();) {
        const Line line = LineAt(bytes_, at);
        if (const auto name = HeaderName(ContentOf(bytes_, line))) {
            headers_.push_back({line.begin, line.end, HashOf(Folded(DecodeIniName(*name)))});
        }
        at = line.end;
    }
}

std::size_t IniDocument::bodyEnd(std::size_t header) const {
    return header + 1 < headers_.size() ? headers_[header + 1].begin : bytes_.size();
}

// The first line feed decides for the whole file; text without one gets "\n".
std::string_view IniDocument::lineEnding() const {
    const std::size_t first = bytes_.find('\n');
    if (first != std::string::npos && first > 0 && bytes_[first - 1] == '\r') return "\r\n";
    return "\n";
}

// Matches come in file order, and both callers search them backwards to let the last one win.
// Entries above the first header belong to no section and are not found.
std::vector<IniDocument::Match> IniDocument::matches(std::string_view section,
                                                     std::string_view key) const {
    std::vector<Match> found;
    const std::uint32_t hash = HashOf(Folded(section));
    for (std::size_t h = 0; h < headers_.size(); ++h) {
        // The hash only rules sections out; equal hashes can still be different names, so the
        // decoded name is compared next. Folding must give one hash to all names that SameIniName
        // takes as equal, or their sections would be skipped.
        if (headers_[h].foldedNameHash != hash) continue;
        const std::string name =
            DecodeIniName(*HeaderName(ContentOf(bytes_, LineAt(bytes_, headers_[h].begin))));
        if (!SameIniName(name, section)) continue;
        const bool exactSection = name == section;
        for (std::size_t at = headers_[h].bodyBegin, end = bodyEnd(h); at < end;) {
            const Line line = LineAt(bytes_, at);
            if (const auto entry = EntryOf(ContentOf(bytes_, line))) {
                const std::string keyName = DecodeIniName(entry->key);
                if (SameIniName(keyName, key)) {
                    found.push_back({line.begin, line.contentEnd, line.end, exactSection, keyName == key});
                }
            }
            at = line.end;
        }
    }
    return found;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const {
    const std::vector<Match> found = matches(section, key);
    if (found.empty()) return std::nullopt;
    // Exact means both section and key: with size=1 followed by Size=2, asking for "size" gives 1,
    // while "SIZE" falls back to the last match, 2.
    auto exact = std::find_if(found.rbegin(), found.rend(),
                              [](const Match& m) { return m.exactSection && m.exactKey; });
    const Match& chosen = exact != found.rend() ? *exact : found.back();
    const auto entry = EntryOf(ContentOf(bytes_, {chosen.begin, chosen.contentEnd, chosen.end}));
    return DecodeIniValue(entry->value);
}

std::string IniDocument::withAssignments(std::span<const Assignment> assignments) const {
    std::vector<const Assignment*> latest;
    for (const Assignment& assignment : assignments) {
        // Drops an earlier assignment whose names differ at most in case, so that no line of the
        // file is claimed by two assignments.
        std::erase_if(latest, [&](const Assignment* earlier) {
            return SameIniName(earlier->section, assignment.section) && SameIniName(earlier->key, assignment.key);
        });
        latest.push_back(&assignment);
    }

    struct Edit {
        std::size_t begin, end;
        std::string text;
        bool startsALine;  // an insertion, which must begin after a line ending
    };
    std::vector<Edit> edits;
    std::vector<std::pair<std::string, std::string>> newSections;  // name, entry lines
    const std::string eol(lineEnding());

    for (const Assignment* assignment : latest) {
        const std::string entry = EncodeIniName(assignment->key) + "=" + EncodeIniValue(assignment->value);
        const std::vector<Match> found = matches(assignment->section, assignment->key);
        auto anchor = std::find_if(found.rbegin(), found.rend(),
                                   [](const Match& m) { return m.exactSection && m.exactKey; });
        // With no line exact in both names, the last one in a section of the exact name is reused
        // and takes the assignment's spelling of the key.
        if (anchor == found.rend()) {
            anchor = std::find_if(found.rbegin(), found.rend(), [](const Match& m) { return m.exactSection; });
        }
        // The other matches go with their line endings, including those in sections spelled
        // differently. Without an anchor, that is all of them.
        for (auto m = found.rbegin(); m != found.rend(); ++m) {
            if (m != anchor) edits.push_back({m->begin, m->end, "", false});
        }
        if (anchor != found.rend()) {
            // Stops at contentEnd, so the line keeps its own ending.
            edits.push_back({anchor->begin, anchor->contentEnd, entry, false});
            continue;
        }
        std::optional<std::size_t> home;  // the last section of the exact name
        const std::uint32_t hash = HashOf(Folded(assignment->section));
        for (std::size_t h = 0; h < headers_.size(); ++h) {
            if (headers_[h].foldedNameHash != hash) continue;
            const auto name = HeaderName(ContentOf(bytes_, LineAt(bytes_, headers_[h].begin)));
            if (DecodeIniName(*name) == assignment->section) home = h;
        }
        if (!home) {
            // Assignments to one missing section gather under a single new header.
            auto section = std::find_if(newSections.begin(), newSections.end(),
                                        [&](const auto& s) { return s.first == assignment->section; });
            if (section == newSections.end()) section = newSections.insert(newSections.end(), {assignment->section, ""});
            section->second += entry + eol;
            continue;
        }
        // Starts just below the header and moves past each entry, leaving trailing comments and
        // blank lines after the new one: in "[A]\nx=1\n\n[B]\n" it goes from 4 to 8.
        std::size_t point = headers_[*home].bodyBegin;
        for (std::size_t at = point, end = bodyEnd(*home); at < end;) {
            const Line line = LineAt(bytes_, at);
            if (EntryOf(ContentOf(bytes_, line))) point = line.end;
            at = line.end;
        }
        edits.push_back({point, point, entry + eol, true});
    }

    // Stable, so that insertions at one point keep the order of their assignments.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    std::string out;
    out.reserve(bytes_.size() + 64 * assignments.size());
    std::size_t cursor = 0;
    for (const Edit& edit : edits) {
        if (edit.begin > cursor) out.append(bytes_, cursor, edit.begin - cursor);
        // Matters when the file's last line is unfinished: adding y=2 to "[A]\nx=1" must not give
        // "x=1y=2".
        if (edit.startsALine) EndLastLine(out, eol);
        out += edit.text;
        cursor = std::max(cursor, edit.end);
    }
    out.append(bytes_, cursor, std::string::npos);
    for (const auto& [name, lines] : newSections) {
        EndLastLine(out, eol);
        // Sets a new section off by one blank line, unless the output is empty or already ends
        // with one: "[A]" becomes "[A]\n\n[B]\n" and then the new entries.
        if (!out.empty() && !EndsWithBlankLine(out)) out += eol;
        out += "[" + EncodeIniName(name) + "]" + eol + lines;
    }
    return out;
}

}  // namespace tavro
