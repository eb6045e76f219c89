#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmo::platform {

// A system error value: an HRESULT and, when one was given, the message that
// the error information carries.
struct WindowsError {
    std::int32_t code = 0;
    std::optional<std::string> message;

    friend bool operator==(const WindowsError&, const WindowsError&) = default;
};

// HRESULT_FROM_WIN32: codes of 0 or less (as signed) pass unchanged, the
// others become failures of the Win32 facility.
constexpr std::int32_t hresult_from_win32(std::uint32_t code) {
    if (static_cast<std::int32_t>(code) <= 0) {
        return static_cast<std::int32_t>(code);
    }
    return static_cast<std::int32_t>((code & 0xFFFFu) | (7u << 16) | 0x80000000u);
}

// E_FAIL, the unspecified failure.
inline constexpr std::int32_t kHresultUnspecifiedFailure = static_cast<std::int32_t>(0x80004005u);

}  // namespace velmo::platform
