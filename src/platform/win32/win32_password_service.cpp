/*
 * Calls the system's two screen-saver password functions, looking each up at the moment of use so
 * that the program also starts where they do not exist. A local LibraryFunction keeps the library
 * loaded until the call has returned. If the library or the function is absent, the change does
 * nothing and the check returns no answer, which differs from a refused password.
 */
#include "platform/win32/win32_password_service.h"

#include <windows.h>

#include "platform/win32/window_handle.h"

namespace tavro {

namespace {

using PwdChangePasswordFunction = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, DWORD);
using VerifyScreenSavePwdFunction = BOOL(WINAPI*)(HWND);

// A function of a system library that may not exist, with the library held while it is used.
class LibraryFunction {
public:
    // module_ is declared before address_ and so is initialised first, which the lookup relies on.
    LibraryFunction(const wchar_t* library, const char* name)
        : module_(LoadLibraryW(library)),
          address_(module_ ? GetProcAddress(module_, name) : nullptr) {}
    ~LibraryFunction() {
        if (module_) FreeLibrary(module_);
    }
    LibraryFunction(const LibraryFunction&) = delete;
    LibraryFunction& operator=(const LibraryFunction&) = delete;

    template <typename Function>
    Function as() const {
        // The caller's type must match the real signature and calling convention, as nothing
        // checks it; a missing function stays null.
        return reinterpret_cast<Function>(reinterpret_cast<void*>(address_));
    }

private:
    HMODULE module_;
    FARPROC address_;
};

}  // namespace

void Win32PasswordService::ChangePassword(std::int32_t ownerWindow) {
    const LibraryFunction change(L"mpr.dll", "PwdChangePasswordA");
    if (const auto function = change.as<PwdChangePasswordFunction>()) {
        function("SCRSAVE", HandleOfWindow(ownerWindow), 0, 0);
    }
}

std::optional<bool> Win32PasswordService::VerifyScreenSaverPassword(std::uintptr_t window) {
    const LibraryFunction verify(L"password.cpl", "VerifyScreenSavePwd");
    const auto function = verify.as<VerifyScreenSavePwdFunction>();
    if (!function) return std::nullopt;
    // Only the low word of the answer counts.
    return (function(reinterpret_cast<HWND>(window)) & 0xFFFF) != 0;
}

}  // namespace tavro
