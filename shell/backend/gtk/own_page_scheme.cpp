/*
 * Serves the shell's own page scheme in a WebKit context. serve_own_pages moves the server onto
 * the heap and registers it as the scheme handler's data, with release_server to delete it when
 * the context drops the handler. It also marks the scheme secure. Each request goes through
 * on_own_page_request, which asks the server for the path. It answers with a memory stream of the
 * body, status 200, the MIME type and the server's headers, or with a not-found error.
 */
#include "shell/backend/gtk/own_page_scheme.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <string>
#include <utility>

#include "shell/backend/gtk/gobject_ptr.h"

namespace velmo::shell::gtk {
namespace {

void fail_request(WebKitURISchemeRequest* request) {
    // A not-found error is the only failure a request gets, whatever the server lacked.
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such page in the program");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

// A C frame of WebKit: nothing may unwind through it.
void on_own_page_request(WebKitURISchemeRequest* request, gpointer server) noexcept {
    const gchar* path = webkit_uri_scheme_request_get_path(request);
    // A request without a path is asked for as the empty path.
    std::optional<OwnPageResponse> answer = (*static_cast<const OwnPageServer*>(server))(path ? path : "");
    if (!answer) {
        fail_request(request);
        return;
    }
    // The bytes copy the body, and the stream keeps its own reference to them, so the local one is
    // dropped at once.
    GBytes* bytes = g_bytes_new(answer->body.data(), answer->body.size());
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(answer->body.size())));
    webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), answer->mime_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // The type goes into the header list too; the server's headers are appended, so a repeated
    // name is kept, not replaced.
    soup_message_headers_set_content_type(headers, answer->mime_type.c_str(), nullptr);
    for (const auto& [name, value] : answer->headers) {
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void release_server(gpointer server) noexcept { delete static_cast<OwnPageServer*>(server); }

}  // namespace

void serve_own_pages(WebKitWebContext* context, OwnPageServer server) {
    const std::string scheme(kOwnPageScheme);
    // The context calls release_server to delete this copy when it no longer needs it.
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), &on_own_page_request,
                                           new OwnPageServer(std::move(server)), &release_server);
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                          scheme.c_str());
}

}  // namespace velmo::shell::gtk
