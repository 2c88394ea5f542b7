#pragma once

#include <string_view>

#include "platform/ports/system_layer.h"

namespace tavro {

// The machine's facts from Linux: uname(2), /proc/meminfo (or sysinfo(2)), /proc/cpuinfo,
// gethostname and the passwd entry of the effective user, in the shapes SystemLayer gives them.
class PosixMachineFacts {
public:
    // The platform counts as the NT family: on Linux the desktop's screen locker, not the
    // screen saver, owns the password.
    void getVersion(VersionRecord& record);
    void getProcessor(ProcessorRecord& record);
    void getMemoryStatus(MemoryRecord& record);
    bool getComputerName(char* buffer, std::uint32_t& size);
    bool getUserName(char* buffer, std::uint32_t& size);
    // The folder that holds the installed operating system: /usr.
    std::uint32_t getWindowsDirectory(char* buffer, std::uint32_t size);
    // The folder of the system's shared libraries: /usr/lib.
    std::uint32_t getSystemDirectory(char* buffer, std::uint32_t size);
};

// The parts of a kernel release such as "6.1.0-18-amd64": three numbers (0 where one is
// missing) and the text after them, "-18-amd64".
struct KernelRelease {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t build = 0;
    std::string_view rest;
};
KernelRelease ParseKernelRelease(std::string_view release);

// The processor type code for a machine name of uname(2): the Intel family numbers 386, 486
// and 586 for 32-bit x86, 8664 for x86-64 and 0xAA64 for 64-bit ARM (the codes the Windows
// family reports for them), 0 for the rest.
std::int32_t ProcessorTypeForMachine(std::string_view machine);

}  // namespace tavro
