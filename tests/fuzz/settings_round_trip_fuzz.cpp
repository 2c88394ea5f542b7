// A settings file of arbitrary bytes, loaded, one key changed and saved through the real
// settings file service. The save must succeed (a scratch folder can always be written), the key
// must read back as written, and every other byte of the file must be as it was: with the lines
// of that key left out of both, the file after the save is the file before it, but for a line
// ending given to a last line that had none and a new section for the key at the end.
//
// The input: one byte that picks the key, one byte for the value's length, the value, then the
// file.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/portable/ini_document.h"
#include "platform/portable/ini_escapes.h"
#include "platform/posix/ini_settings_service.h"
#include "support/text_file.h"

namespace {

constexpr const char* kApplication = "Orvanel Tavro SS";

struct Name {
    const char* section;
    const char* key;
};

// The names the program writes, and a few that differ from them only in case.
constexpr Name kNames[] = {
    {"Settings - General", "Text TotSec"}, {"Settings - General", "Text Sec"},
    {"Settings - General", "Blue"},        {"Settings - General", "Color Min Idx"},
    {"Settings - Advanced", "Speed"},      {"Settings - Advanced", "3D Effect"},
    {"Settings - Advanced", "speed"},      {"settings - advanced", "Auto Res"},
    {"App General", "Version"},            {"App General", "App Path"},
    {"A", "k"},                            {"a", "K"},
};

// A folder on a memory file system where there is one: a save flushes its file to the disk.
const std::string& ScratchPath() {
    static const std::string path = [] {
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/tavro-round-trip-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern + "/tavro.ini";
    }();
    return path;
}

// Lines as the file's format has them: ended by "\n" or "\r\n".
struct Line {
    std::string_view content;
    std::string_view ending;
};

std::vector<Line> Lines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t newline = text.find('\n', at);
        const std::size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
        std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        if (end > at && newline != std::string_view::npos && text[end - 1] == '\r') --end;
        lines.push_back({text.substr(at, end - at), text.substr(end, next - end)});
        at = next;
    }
    return lines;
}

// The lines of the file but those that, in a section of their own, would be the key's.
std::vector<Line> WithoutKey(std::string_view text, const std::string& key) {
    std::vector<Line> kept;
    for (const Line& line : Lines(text)) {
        const std::string alone = "[S]\n" + std::string(line.content);
        if (!tavro::IniDocument(alone).value("S", key)) kept.push_back(line);
    }
    return kept;
}

void Check(bool condition, int line) {
    if (condition) return;
    std::fprintf(stderr, "settings_round_trip_fuzz: the check on line %d failed\n", line);
    std::abort();
}
#define CHECK(condition) Check(condition, __LINE__)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const Name& name = kNames[data[0] % std::size(kNames)];
    const std::size_t valueLength = std::min<std::size_t>(data[1] % 32, size - 2);
    const std::string value(reinterpret_cast<const char*>(data) + 2, valueLength);
    const std::string before(reinterpret_cast<const char*>(data) + 2 + valueLength, size - 2 - valueLength);
    const std::string& path = ScratchPath();
    tavro::testing::WriteTextFile(path, before);

    {
        tavro::IniSettingsService service(path);
        (void)service.read(kApplication, name.section, name.key, "");
        service.write(kApplication, name.section, name.key, value);
        CHECK(service.sync());
    }
    CHECK(tavro::IniSettingsService(path).read(kApplication, name.section, name.key, "<missing>") == value);

    const std::string after = tavro::testing::ReadTextFile(path);
    const std::vector<Line> old = WithoutKey(before, name.key);
    const std::vector<Line> now = WithoutKey(after, name.key);
    CHECK(now.size() >= old.size());
    for (std::size_t i = 0; i < old.size(); ++i) {
        CHECK(now[i].content == old[i].content);
        const bool lastWithoutEnding = i + 1 == old.size() && old[i].ending.empty();
        CHECK(now[i].ending == old[i].ending || lastWithoutEnding);
    }
    // What may follow: a blank line, then the key's new section.
    std::size_t extra = old.size();
    if (now.size() - extra == 2) CHECK(now[extra++].content.empty());
    if (now.size() - extra == 1) {
        const std::string section = std::string(kApplication) + " - " + name.section;
        CHECK(now[extra].content == "[" + tavro::EncodeIniName(section) + "]");
        ++extra;
    }
    CHECK(extra == now.size());
    return 0;
}
