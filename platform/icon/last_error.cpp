/*
 * Stores one error code per thread, so a failure on one thread never shows on another.
 */
#include "platform/icon/last_error.h"

namespace velmo::platform {
namespace {

thread_local std::uint32_t last_error_code = 0;

}  // namespace

std::uint32_t thread_last_error() { return last_error_code; }

void set_thread_last_error(std::uint32_t code) { last_error_code = code; }

}  // namespace velmo::platform
