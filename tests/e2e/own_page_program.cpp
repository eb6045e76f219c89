// The shell, on the real backend, with one window whose address is on the
// shell's own page protocol and a generated asset table: a page with two
// inline scripts (only the first one's hash is in the table) and a script
// file that reports what the page saw. The prototype of every object is
// frozen for the page. Every message a page posts is printed
// as "page ADDRESS BODY"; the first one ends the run with 0.
#include <glib.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "context/build_application_context.h"
#include "shell/app/application.h"
#include "shell/backend/gtk/gtk_backend.h"
#include "shell/app/run_handler.h"
#include "src/default_builder.h"
#include "src/shell_assembly.h"
#include "unit/assets/brotli_fixture.h"
#include "unit/assets/perfect_hash_generator.h"

namespace {

using velmo::context::ContentHash;
using velmo::context::ContentHashKind;

constexpr const char* kHashedScript = "window.hashed = true;";

constexpr const char* kIndex =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>own page</title>"
    "<script>window.hashed = true;</script><script>window.unhashed = true;</script>"
    "<script src=\"app.js\"></script></head><body>own page</body></html>";

constexpr const char* kApp =
    "window.webkit.messageHandlers.usher.postMessage(JSON.stringify({\n"
    "  origin: location.origin, path: location.pathname, title: document.title,\n"
    "  hashed: window.hashed === true, unhashed: window.unhashed === true,\n"
    "  pattern: window.__USHER_PATTERN__, bridge: typeof window.__USHER_INTERNALS__,\n"
    "  secure: window.isSecureContext, frozen: Object.isFrozen(Object.prototype) }));\n";

// "'sha256-<base64 of the digest>'" of `text`.
std::string script_hash(const std::string& text) {
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(text.data()), static_cast<gssize>(text.size()));
    guint8 digest[32];
    gsize length = sizeof digest;
    g_checksum_get_digest(checksum, digest, &length);
    g_checksum_free(checksum);
    gchar* base64 = g_base64_encode(digest, length);
    std::string hash = std::string("'sha256-") + base64 + "'";
    g_free(base64);
    return hash;
}

}  // namespace

int main() {
    using namespace velmo;
    const std::vector<std::uint8_t> index_stream = test::brotli_compress(kIndex);
    const std::vector<std::uint8_t> app_stream = test::brotli_compress(kApp);
    const std::string hashed_script_hash = script_hash(kHashedScript);  // the table only refers to it
    const std::vector<ContentHash> index_hashes{{ContentHashKind::Script, hashed_script_hash}};
    const test::GeneratedPerfectHashMap<context::StoredBytes> files{
        {{"/index.html", index_stream}, {"/app.js", app_stream}}, context::kEmptyTableHashKey};
    const test::GeneratedPerfectHashMap<std::span<const ContentHash>> pages{{{"/index.html", index_hashes}},
                                                                            context::kEmptyTableHashKey};
    const context::AssetTable table{.files = files.view(), .global_hashes = {}, .page_hashes = pages.view()};

    context::ContextBuildInputs inputs;
    inputs.load_icon = [] { return std::optional<context::AppIcon>{}; };
    context::ApplicationContext app_context = context::build_application_context(table, inputs);
    context::WindowDefinition& window = app_context.config.application.windows.at(0);
    window.url = context::CustomSchemeAddress{std::get<platform::Url>(platform::Url::parse("usher://localhost/"))};
    app_context.config.application.security.freezePrototype = true;
    app_context.config.application.security.contentPolicy =
        context::ContentPolicy{std::string("default-src 'self'; script-src 'self'")};

    startup::AssemblyServices services;
    services.backend = shell::gtk::gtk_backend_factory();
    shell::Application app = startup::assemble_shell(startup::make_default_builder(services.traits),
                                                     std::move(app_context), services);
    std::optional<shell::EventLoop> runtime = app.take_runtime();
    shell::RunHandler handler(std::move(app), shell::callback_that_does_nothing(),
                              [](const shell::AppHandle& handle, shell::PageMessage message) {
                                  std::printf("page %s %s\n", message.page_address.c_str(), message.body.c_str());
                                  std::fflush(stdout);
                                  handle.request_exit(0);
                              });
    return runtime->run_return(handler);
}
