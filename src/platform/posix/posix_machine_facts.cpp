/*
 * Answers questions about the machine from Linux system calls and the text files under /proc. The
 * helpers parse text or copy strings, and the PosixMachineFacts methods put their results into the
 * caller's records and buffers. Nothing is cached, so a later call asks the system again. A method
 * that fills a record returns without touching it when its source fails, so the values the caller
 * put there stand. The methods with a buffer write to it only when the text and its terminator
 * fit.
 */
#include "platform/posix/posix_machine_facts.h"

#include <pwd.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tavro {
namespace {

// Reads a run of digits at pos; 0 when there is none or it does not fit.
std::int32_t ReadNumber(std::string_view text, std::size_t& pos) {
    std::int32_t value = 0;
    const auto* first = text.data() + pos;
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = 0;
    }
    // On overflow from_chars still moves past the whole run of digits, so "99999999999-x" gives 0
    // and leaves pos at "-x". Without digits pos stays where it was.
    pos += static_cast<std::size_t>(result.ptr - first);
    return value;
}

// The bounds test comes first, so a pos at the end gives false instead of a read past the view.
// ParseKernelRelease asks this before ReadNumber, because from_chars would also accept a minus
// sign.
bool StartsWithDigit(std::string_view text, std::size_t pos) {
    return pos < text.size() && text[pos] >= '0' && text[pos] <= '9';
}

// Copies text into a C buffer the way the directory calls do: the length written, or the
// size needed with the terminator when it does not fit.
std::uint32_t CopyDirectory(std::string_view text, char* buffer, std::uint32_t size) {
    // The two results count differently: "/usr" into 5 bytes returns 4, while into 4 bytes it
    // returns 5 and leaves the buffer alone. A result below size therefore means the text was
    // copied.
    const auto needed = static_cast<std::uint32_t>(text.size() + 1);
    if (buffer == nullptr || needed > size) {
        return needed;
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<std::uint32_t>(text.size());
}

// A "Name:   123 kB" line of /proc/meminfo, in bytes.
std::optional<std::int64_t> MemInfoBytes(const std::string& line, std::string_view name) {
    // The colon must follow the name directly, so a longer key that merely begins with it does not
    // match. The length test keeps that index inside the line.
    if (line.compare(0, name.size(), name) != 0 || line.size() <= name.size() ||
        line[name.size()] != ':') {
        return std::nullopt;
    }
    std::size_t pos = line.find_first_not_of(' ', name.size() + 1);
    if (pos == std::string::npos) {
        return std::nullopt;
    }
    std::int64_t kib = 0;
    const auto result = std::from_chars(line.data() + pos, line.data() + line.size(), kib);
    if (result.ec != std::errc{}) {
        return std::nullopt;
    }
    // The parse stopped at the space before the unit, which is taken to be kB: "MemTotal:   16 kB"
    // gives 16384.
    return kib * 1024;
}

// Both figures are in bytes, whichever source they came from.
struct MemoryFigures {
    std::int64_t total = 0;
    std::int64_t available = 0;
};

// Gives both figures or none. If the file cannot be opened the loop does not run, and the caller
// falls back to sysinfo.
std::optional<MemoryFigures> ReadProcMemInfo() {
    std::ifstream file("/proc/meminfo");
    std::optional<std::int64_t> total;
    std::optional<std::int64_t> available;
    for (std::string line; std::getline(file, line) && !(total && available);) {
        if (auto value = MemInfoBytes(line, "MemTotal")) total = value;
        if (auto value = MemInfoBytes(line, "MemAvailable")) available = value;
    }
    if (!total || !available) {
        return std::nullopt;
    }
    return MemoryFigures{*total, *available};
}

// Page cache is not part of the available figure here, so the memory load can come out higher than
// with MemAvailable.
std::optional<MemoryFigures> ReadSysinfo() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) {
        return std::nullopt;
    }
    // The kernel counts these sizes in units of mem_unit bytes; a unit of 0 is taken as single
    // bytes, so the figures do not vanish.
    const auto unit = static_cast<std::int64_t>(info.mem_unit == 0 ? 1 : info.mem_unit);
    return MemoryFigures{static_cast<std::int64_t>(info.totalram) * unit,
                         static_cast<std::int64_t>(info.freeram + info.bufferram) * unit};
}

// The first "cpu family" line decides, so further processors are not looked at. A file without
// such a line, or a value that does not parse or fit, gives 0.
std::int16_t CpuFamily() {
    std::ifstream file("/proc/cpuinfo");
    constexpr std::string_view kFamily = "cpu family";
    for (std::string line; std::getline(file, line);) {
        if (line.compare(0, kFamily.size(), kFamily) != 0) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) return 0;
        std::size_t pos = line.find_first_not_of(' ', colon + 1);
        if (pos == std::string::npos) return 0;
        std::int16_t family = 0;
        std::from_chars(line.data() + pos, line.data() + line.size(), family);
        return family;
    }
    return 0;
}

}  // namespace

// A dot is consumed only when a digit follows it, so "6.1.x" gives 6, 1, 0 and the rest ".x". The
// rest is a view into the caller's text and must not outlive it.
KernelRelease ParseKernelRelease(std::string_view release) {
    KernelRelease parts;
    std::size_t pos = 0;
    std::int32_t* fields[] = {&parts.major, &parts.minor, &parts.build};
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            if (pos >= release.size() || release[pos] != '.' || !StartsWithDigit(release, pos + 1))
                break;
            ++pos;
        }
        // Matters for the first number: a release that does not begin with a digit gives three
        // zeros and the whole text as rest.
        if (!StartsWithDigit(release, pos)) break;
        *fields[i] = ReadNumber(release, pos);
    }
    parts.rest = release.substr(pos);
    return parts;
}

std::int32_t ProcessorTypeForMachine(std::string_view machine) {
    if (machine == "i386") return 386;
    if (machine == "i486") return 486;
    if (machine == "i586" || machine == "i686") return 586;
    if (machine == "x86_64") return 8664;
    if (machine == "aarch64" || machine == "arm64") return 0xAA64;
    return 0;
}

void PosixMachineFacts::getVersion(VersionRecord& record) {
    struct utsname names {};
    if (uname(&names) != 0) {
        return;
    }
    // release.rest points into names, which therefore has to live until the copy below is done.
    const KernelRelease release = ParseKernelRelease(names.release);
    record.majorVersion = release.major;
    record.minorVersion = release.minor;
    record.buildNumber = release.build;
    record.platformId = kPlatformWin32NT;
    // One byte is held back and everything after the copy is zeroed, so a long text is cut but
    // stays terminated.
    const std::size_t length = std::min(release.rest.size(), sizeof record.servicePack - 1);
    std::memcpy(record.servicePack, release.rest.data(), length);
    std::memset(record.servicePack + length, 0, sizeof record.servicePack - length);
}

void PosixMachineFacts::getProcessor(ProcessorRecord& record) {
    struct utsname names {};
    if (uname(&names) != 0) {
        return;
    }
    record.processorType = ProcessorTypeForMachine(names.machine);
    record.processorLevel = CpuFamily();
}

void PosixMachineFacts::getMemoryStatus(MemoryRecord& record) {
    std::optional<MemoryFigures> figures = ReadProcMemInfo();
    if (!figures) figures = ReadSysinfo();
    // A total of 0 must not get past here, as it is the divisor below.
    if (!figures || figures->total <= 0) {
        return;
    }
    // Clamping keeps the load within 0 to 100 even if available exceeds total. With 8000 total and
    // 2500 available, 5500 are used and the load is 68, rounded down from 68.75.
    const std::int64_t used = std::clamp<std::int64_t>(figures->total - figures->available, 0,
                                                       figures->total);
    record.totalPhysical = figures->total;
    record.memoryLoad = static_cast<std::int32_t>(used * 100 / figures->total);
}

// On entry size is the buffer's capacity; on success it becomes the length without the terminator,
// so a four-letter name needs 5 and reports 4. On failure both are left unchanged.
bool PosixMachineFacts::getComputerName(char* buffer, std::uint32_t& size) {
    char name[256] = {};
    // The last byte of the zeroed array is withheld from the call, so strlen finds a terminator
    // even if the name fills the rest.
    if (gethostname(name, sizeof name - 1) != 0) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    if (buffer == nullptr || length + 1 > size) {
        return false;
    }
    std::memcpy(buffer, name, length + 1);
    size = static_cast<std::uint32_t>(length);
    return true;
}

// Unlike getComputerName, the size given back includes the terminator: a four-letter name reports
// 5.
bool PosixMachineFacts::getUserName(char* buffer, std::uint32_t& size) {
    // sysconf gives -1 when the system names no limit, and the search then starts with 16384
    // bytes.
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> scratch(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    int error = 0;
    // ERANGE means the entry did not fit. The buffer doubles until it has reached 1 MiB, and if
    // that is still too small the error ends in false below.
    while ((error = getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &found)) ==
               ERANGE &&
           scratch.size() < (1u << 20)) {
        scratch.resize(scratch.size() * 2);
    }
    // An unknown user is not an error for getpwuid_r: it returns 0 and leaves found null. The name
    // found lies in scratch, which must stay alive until the copy.
    if (error != 0 || found == nullptr || found->pw_name == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(found->pw_name);
    if (buffer == nullptr || length + 1 > size) {
        return false;
    }
    std::memcpy(buffer, found->pw_name, length + 1);
    size = static_cast<std::uint32_t>(length + 1);
    return true;
}

std::uint32_t PosixMachineFacts::getWindowsDirectory(char* buffer, std::uint32_t size) {
    return CopyDirectory("/usr", buffer, size);
}

std::uint32_t PosixMachineFacts::getSystemDirectory(char* buffer, std::uint32_t size) {
    return CopyDirectory("/usr/lib", buffer, size);
}

}  // namespace tavro
