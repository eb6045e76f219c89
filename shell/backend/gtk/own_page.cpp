/*
 * Shows the program's own problem pages in a web view and tracks whether the committed document is
 * one of them. OwnPageView holds a reference on the view and connects its load and web-process
 * signals with itself as data, forwarding them to OwnPageState. show renders the page and loads it
 * as alternate HTML under the page's address. load reports every other load. On commit, the state
 * learns whether the document is that pending page. The destructor disconnects the handlers before
 * the view can outlive this object.
 */
#include "shell/backend/gtk/own_page.h"

namespace velmo::shell::gtk {
namespace {

void on_load_changed(WebKitWebView* /*view*/, WebKitLoadEvent event, gpointer own_page) noexcept {
    // Only a commit says which document the view now shows.
    if (event == WEBKIT_LOAD_COMMITTED) static_cast<OwnPageView*>(own_page)->load_committed();
}

void on_web_process_terminated(WebKitWebView* /*view*/, WebKitWebProcessTerminationReason /*reason*/,
                               gpointer own_page) noexcept {
    static_cast<OwnPageView*>(own_page)->web_process_ended();
}

// A document that no server sent: its response has no HTTP status. Every
// answer of a server has one; the page given to
// webkit_web_view_load_alternate_html has none.
bool sent_by_no_server(WebKitWebView* view) {
    WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
    WebKitURIResponse* response = resource == nullptr ? nullptr : webkit_web_resource_get_response(resource);
    // A missing resource or response counts as a server's document; only status 0 marks the
    // alternate HTML.
    return response != nullptr && webkit_uri_response_get_status_code(response) == 0;
}

}  // namespace

std::optional<context::Color> own_page_background(const context::WindowDefinition& definition) {
    // A transparent window gets a fully clear colour rather than its own colour; otherwise the
    // colour, which may be empty.
    if (definition.transparent) return context::Color{0, 0, 0, 0};
    return definition.backgroundColor;
}

OwnPageView::OwnPageView(WebKitWebView* view) : view_(WEBKIT_WEB_VIEW(g_object_ref(view))) {
    g_signal_connect(view_.get(), "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(view_.get(), "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
}

OwnPageView::~OwnPageView() { g_signal_handlers_disconnect_by_data(view_.get(), this); }

void OwnPageView::show(Kind kind, const ProblemPage& page) {
    state_.show_requested(kind);
    pending_address_ = page.address;
    const std::string html = render_problem_page(page);
    // The address is both content and base address, so relative links resolve against it.
    webkit_web_view_load_alternate_html(view_.get(), html.c_str(), page.address.c_str(), page.address.c_str());
}

void OwnPageView::load(const std::string& address) {
    state_.other_load_requested();
    webkit_web_view_load_uri(view_.get(), address.c_str());
}

void OwnPageView::load_committed() {
    const gchar* address = webkit_web_view_get_uri(view_.get());
    // A server's answer at the same address (a reload) fails the status test and does not count as
    // the own page.
    state_.committed(sent_by_no_server(view_.get()) && address != nullptr && pending_address_ == address);
}

}  // namespace velmo::shell::gtk
