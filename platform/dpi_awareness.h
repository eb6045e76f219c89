#pragma once

namespace velmo::platform {

// How far the process has declared itself DPI-aware. Linux has no such
// declaration: the call only records that it was made.
enum class DpiAwareness { unaware, per_monitor_v2 };

// Makes the process DPI-aware; only the first call of the process acts.
// Returns true when this call was the first.
bool make_process_dpi_aware();

DpiAwareness process_dpi_awareness();

}  // namespace velmo::platform
