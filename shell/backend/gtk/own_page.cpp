#include "shell/backend/gtk/own_page.h"

namespace velmo::shell::gtk {
namespace {

void on_load_changed(WebKitWebView* /*view*/, WebKitLoadEvent event, gpointer own_page) noexcept {
    if (event == WEBKIT_LOAD_COMMITTED) static_cast<OwnPageView*>(own_page)->load_committed();
}

}  // namespace

std::optional<context::Color> own_page_background(const context::WindowDefinition& definition) {
    if (definition.transparent) return context::Color{0, 0, 0, 0};
    return definition.backgroundColor;
}

OwnPageView::OwnPageView(WebKitWebView* view) : view_(WEBKIT_WEB_VIEW(g_object_ref(view))) {
    g_signal_connect(view_.get(), "load-changed", G_CALLBACK(on_load_changed), this);
}

OwnPageView::~OwnPageView() { g_signal_handlers_disconnect_by_data(view_.get(), this); }

void OwnPageView::show(Kind kind, const ProblemPage& page) {
    pending_ = kind;
    const std::string html = render_problem_page(page);
    webkit_web_view_load_alternate_html(view_.get(), html.c_str(), page.address.c_str(), page.address.c_str());
}

// The first commit after show() is the page it loaded; any other commit is a
// page of the application's.
void OwnPageView::load_committed() {
    shown_ = pending_;
    pending_ = Kind::none;
}

}  // namespace velmo::shell::gtk
