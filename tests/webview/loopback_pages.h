#pragma once

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <string>

#include "shell/backend/gtk/gobject_ptr.h"

namespace velmo::shell::gtk {

inline constexpr const char* kApplicationTitle = "application page";
inline constexpr const char* kSignInRefusedTitle = "sign-in refused";
// The account that /signin/ takes.
inline constexpr const char* kSignInUser = "user";
inline constexpr const char* kSignInPassword = "secret";

// Pages for a view under test, served by a libsoup server on loopback in the
// same main loop:
//   /app/ and any other path: the application page;
//   /silent/: held without an answer for as long as the server lives;
//   /signin/: the application page for Basic authentication as kSignInUser,
//             401 asking for it otherwise;
//   /attachment/: a page the server asks to be saved
//             ("Content-Disposition: attachment", type text/html).
class LoopbackPages {
public:
    LoopbackPages() : server_(soup_server_new(nullptr, nullptr)) {
        soup_server_add_handler(server_.get(), nullptr, &serve, nullptr, nullptr);
        GError* error = nullptr;
        if (soup_server_listen_local(server_.get(), 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error) == FALSE) {
            ADD_FAILURE() << "cannot listen on loopback: " << error->message;
            g_clear_error(&error);
            return;
        }
        GSList* uris = soup_server_get_uris(server_.get());
        port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    }
    ~LoopbackPages() { soup_server_disconnect(server_.get()); }

    LoopbackPages(const LoopbackPages&) = delete;
    LoopbackPages& operator=(const LoopbackPages&) = delete;

    std::string address(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    static void serve(SoupServer* /*server*/, SoupServerMessage* message, const char* path, GHashTable* /*query*/,
                      gpointer /*unused*/) noexcept {
        static constexpr char kPage[] = "<!doctype html><title>application page</title><p>the application</p>";
        SoupMessageHeaders* answer = soup_server_message_get_response_headers(message);
        if (g_str_equal(path, "/silent/")) {
            soup_server_message_pause(message);
            return;
        }
        if (g_str_equal(path, "/signin/") && !signed_in(message)) {
            static constexpr char kRefusal[] = "<!doctype html><title>sign-in refused</title>";
            soup_message_headers_replace(answer, "WWW-Authenticate", "Basic realm=\"velmo test\"");
            soup_server_message_set_status(message, SOUP_STATUS_UNAUTHORIZED, nullptr);
            soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC, kRefusal,
                                             sizeof kRefusal - 1);
            return;
        }
        if (g_str_equal(path, "/attachment/")) {
            soup_message_headers_replace(answer, "Content-Disposition", "attachment; filename=\"page.html\"");
        }
        soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
        soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC, kPage, sizeof kPage - 1);
    }

    static bool signed_in(SoupServerMessage* message) {
        const char* given =
            soup_message_headers_get_one(soup_server_message_get_request_headers(message), "Authorization");
        const std::string account = std::string(kSignInUser) + ":" + kSignInPassword;
        const GText encoded(g_base64_encode(reinterpret_cast<const guchar*>(account.data()), account.size()));
        return given != nullptr && std::string(given) == "Basic " + std::string(encoded.get());
    }

    GObjectPtr<SoupServer> server_;
    int port_ = 0;
};

}  // namespace velmo::shell::gtk
