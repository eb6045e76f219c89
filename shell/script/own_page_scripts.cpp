/*
 * Builds the origin list and the pair of guarded bridge scripts that restrict the page bridge to
 * the application's documents. Each script is the embedded guard template with its three
 * placeholders filled by replace_all: the space-joined origins as a script expression, a flag
 * saying which documents run it, and the wrapped script itself.
 */
#include "shell/script/own_page_scripts.h"

#include "embedded/page_isolation_js.h"
#include "shell/access/own_page_origins.h"
#include "shell/script/replace_all.h"
#include "shell/script/script_form.h"

namespace velmo::shell {
namespace {

std::string guarded(std::string_view script, const std::string& origins, bool for_own_pages) {
    std::string guard(js::k_own_page_guard_js);
    guard = replace_all(guard, "__TEMPLATE_own_origins__", script_form(origins));
    guard = replace_all(guard, "__RAW_for_own_pages__", for_own_pages ? "true" : "false");
    // The script is inserted last and raw, so placeholder-like text inside it is never replaced.
    return replace_all(guard, "__RAW_guarded_script__", script);
}

}  // namespace

std::vector<std::string> own_page_origins(const context::FrontendLocation* frontend) {
    std::vector<std::string> origins;
    if (frontend != nullptr) {
        // An opaque origin ("null") is every sandboxed document's, so it
        // never counts as the application's.
        const auto* remote = std::get_if<context::RemoteAddress>(frontend);
        if (remote != nullptr && remote->address.origin() != "null") origins.push_back(remote->address.origin());
    }
    // The shell's own origins are appended in every case, even when frontend is null.
    for (const std::string_view own : kOwnPageOrigins) origins.emplace_back(own);
    return origins;
}

std::vector<std::string> isolated_bridge_scripts(std::string_view bridge_script,
                                                 const std::vector<std::string>& origins) {
    // An origin never holds a space, so one space separates them.
    std::string joined;
    for (const std::string& origin : origins) {
        if (!joined.empty()) joined += ' ';
        joined += origin;
    }
    return {guarded(bridge_script, joined, true), guarded(js::k_refusing_bridge_js, joined, false)};
}

}  // namespace velmo::shell
