#pragma once

#include <compare>
#include <cstdint>

namespace velmo::platform {

// The value that the system's handle services use for "no valid handle" besides
// null (INVALID_HANDLE_VALUE).
inline constexpr std::uintptr_t kInvalidHandleValue = ~std::uintptr_t{0};

// A handle of the icon and bitmap services: a plain value, like the system
// handles it stands in for. Whoever obtains one releases it through the
// service that gave it out; nothing here releases it automatically.
template <class Kind>
struct Handle {
    std::uintptr_t value = 0;

    bool is_null() const { return value == 0; }
    // Neither null nor INVALID_HANDLE_VALUE.
    bool is_valid() const { return value != 0 && value != kInvalidHandleValue; }

    friend auto operator<=>(const Handle&, const Handle&) = default;
};

using ModuleHandle = Handle<struct ModuleHandleKind>;
using IconHandle = Handle<struct IconHandleKind>;
using BitmapHandle = Handle<struct BitmapHandleKind>;
using DeviceContextHandle = Handle<struct DeviceContextHandleKind>;

}  // namespace velmo::platform
