#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro {

// One INI file, kept as its bytes, in the format Qt's settings code writes (names and values
// spelled as ini_escapes.h says). Nothing in it is taken apart beyond what a lookup needs, so
// that a change rewrites only the lines of the keys it sets and keeps every other byte: comments,
// blank lines, order, sections and keys of others, bytes that are not UTF-8.
//
// A line is a section header when its first non-blank character is '[' (the name runs to the
// first ']'), a comment when it is ';', and an entry "key=value" when it holds an '=' outside
// double quotes and before any ';' outside them (the rest is a comment). Lines end in LF or
// CR LF; a carriage return alone is part of its line, so that no change can join or split the
// lines around it. Anything else is kept and otherwise ignored.
//
// Names are matched without regard to the case of ASCII letters, as the Windows registry that
// the stored names come from matches them; the exact spelling wins over the others, and among
// equals the last in the file wins.
class IniDocument {
public:
    explicit IniDocument(std::string bytes = {});

    const std::string& bytes() const { return bytes_; }

    // The text of `key` in `section` (plain names, "3D Effect"), or nothing when it is absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    struct Assignment {
        std::string section;
        std::string key;
        std::string value;
    };

    // The file's bytes with each assignment made: the key is written under its exact name, in
    // place of its last line in a section of the exact name, else after the last entry of the
    // last such section, else in a new section at the end; its other lines in any spelling go.
    // Every other byte stays. Of two assignments to one name the later counts.
    std::string withAssignments(std::span<const Assignment> assignments) const;

private:
    struct Header {
        std::size_t begin;      // of the header line
        std::size_t bodyBegin;  // of the line after it
        std::uint32_t foldedNameHash;
    };
    struct Match {
        std::size_t begin, contentEnd, end;  // of the line
        bool exactSection, exactKey;
    };

    std::vector<Match> matches(std::string_view section, std::string_view key) const;
    std::size_t bodyEnd(std::size_t header) const;
    std::string_view lineEnding() const;

    std::string bytes_;
    std::vector<Header> headers_;
};

}  // namespace tavro
