// The load-failure handling of the GTK backend on a real WebKitWebView: a
// window on the test's display, the program's own page handlers attached,
// pages served by a libsoup server on loopback in the same main loop
// (loopback_pages.h).

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/backend/gtk/gobject_ptr.h"
#include "shell/backend/gtk/load_error_page.h"
#include "shell/backend/gtk/own_page.h"
#include "shell/backend/gtk/response_policy.h"
#include "webview/loopback_pages.h"
#include "webview/shown_view.h"

namespace velmo::shell::gtk {
namespace {

constexpr const char* kProduct = "Velmo";

class ViewWithOwnPages : public testing::Test {
protected:
    void SetUp() override {
        shown_.emplace();
        view_ = shown_->view;
        g_signal_connect(view_, "load-changed", G_CALLBACK(&ViewWithOwnPages::count_event), this);
        own_page_ = std::make_unique<OwnPageView>(view_);
        handling_ = std::make_unique<LoadErrorHandling>(view_, *own_page_, kProduct, std::nullopt);
    }

    void TearDown() override {
        handling_.reset();
        own_page_.reset();
        g_signal_handlers_disconnect_by_data(view_, this);
        shown_.reset();
    }

    static void count_event(WebKitWebView* /*view*/, WebKitLoadEvent event, gpointer self) noexcept {
        auto& fixture = *static_cast<ViewWithOwnPages*>(self);
        if (event == WEBKIT_LOAD_COMMITTED) ++fixture.commits_;
        if (event == WEBKIT_LOAD_FINISHED) ++fixture.finished_;
    }

    std::string title() const {
        const gchar* text = webkit_web_view_get_title(view_);
        return text == nullptr ? std::string() : text;
    }

    std::string address() const {
        const gchar* text = webkit_web_view_get_uri(view_);
        return text == nullptr ? std::string() : text;
    }

    void load_application() {
        webkit_web_view_load_uri(view_, pages_.address("/app/").c_str());
        ASSERT_TRUE(wait_until([&] { return title() == kApplicationTitle && !webkit_web_view_is_loading(view_); }))
            << "the application page did not load";
        ASSERT_TRUE(own_page_->application_shown());
    }

    // Emits "load-failed" as WebKit does for the main document; whether a
    // handler claimed it.
    bool emit_failure(const std::string& address, GQuark domain, int code) {
        GError* error = g_error_new_literal(domain, code, "WebKit's text for the failure");
        gboolean claimed = FALSE;
        g_signal_emit_by_name(view_, "load-failed", WEBKIT_LOAD_STARTED, address.c_str(), error, &claimed);
        g_error_free(error);
        return claimed != FALSE;
    }

    // The text of the page on screen, read through a script of the test's.
    std::string page_text() {
        std::optional<std::string> text;
        webkit_web_view_evaluate_javascript(
            view_, "document.body.innerText", -1, nullptr, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer out) noexcept {
                auto& answer = *static_cast<std::optional<std::string>*>(out);
                GError* error = nullptr;
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
                if (value == nullptr) {
                    answer = std::string("(no text: ") + error->message + ")";
                    g_clear_error(&error);
                    return;
                }
                const GText string(jsc_value_to_string(value));
                answer = string.get();
                g_object_unref(value);
            },
            &text);
        wait_until([&] { return text.has_value(); });
        return text.value_or("(no answer)");
    }

    // The own page is committed, loaded, and its title has come.
    bool wait_for_own_page() {
        return wait_until([&] {
            return own_page_->shown() == OwnPageView::Kind::load_error && !webkit_web_view_is_loading(view_) &&
                   title() == std::string(kProduct) + " could not reach the application";
        });
    }

    LoopbackPages pages_;
    std::optional<ShownView> shown_;
    WebKitWebView* view_ = nullptr;
    std::unique_ptr<OwnPageView> own_page_;
    std::unique_ptr<LoadErrorHandling> handling_;
    int commits_ = 0;
    int finished_ = 0;
};

// A failure that a replacing load, a stop or a policy decision caused:
// claimed, so WebKit shows no text of its own, and nothing else happens.
struct StoppedCase {
    const char* name;
    GQuark domain;
    int code;
    // Whether another load is under way when the failure comes.
    bool replaced;
};

class StoppedLoads : public ViewWithOwnPages, public testing::WithParamInterface<StoppedCase> {};

TEST_P(StoppedLoads, AreClaimedAndLeaveThePage) {
    load_application();
    const std::string application = address();
    std::string expected_address = application;
    if (GetParam().replaced) {
        expected_address = pages_.address("/silent/");
        webkit_web_view_load_uri(view_, expected_address.c_str());
        ASSERT_TRUE(webkit_web_view_is_loading(view_));
    }
    const int commits_before = commits_;

    EXPECT_TRUE(emit_failure(pages_.address("/failed/"), GetParam().domain, GetParam().code));
    // Any page put in the window's place (WebKit's text, the program's own
    // page) takes the view's address at once.
    EXPECT_EQ(address(), expected_address);
    // Whatever the emission set going is given its turn.
    for (int turn = 0; turn < 100; ++turn) g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(commits_, commits_before);
    EXPECT_EQ(title(), kApplicationTitle);
    EXPECT_EQ(own_page_->shown(), OwnPageView::Kind::none);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StoppedLoads,
    testing::Values(StoppedCase{"WebKitCancelled", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, false},
                    StoppedCase{"InterruptedByPolicy", WEBKIT_POLICY_ERROR,
                                WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, false},
                    StoppedCase{"GioCancelledWhileReplaced", G_IO_ERROR, G_IO_ERROR_CANCELLED, true},
                    StoppedCase{"WebKitCancelledWhileReplaced", WEBKIT_NETWORK_ERROR,
                                WEBKIT_NETWORK_ERROR_CANCELLED, true}),
    [](const testing::TestParamInfo<StoppedCase>& param_info) { return std::string(param_info.param.name); });

// A failure the user should see: the program's own page, with the address,
// the reason and "Try again".
struct ShownCase {
    const char* name;
    GQuark domain;
    int code;
    const char* reason;
};

class ShownFailures : public ViewWithOwnPages, public testing::WithParamInterface<ShownCase> {};

TEST_P(ShownFailures, PutUpTheOwnPage) {
    load_application();
    const std::string failed = pages_.address("/app/");
    EXPECT_TRUE(emit_failure(failed, GetParam().domain, GetParam().code));
    ASSERT_TRUE(wait_for_own_page()) << "the own page did not come; the view shows " << title() << ": "
                                     << page_text();
    EXPECT_EQ(address(), failed);
    EXPECT_FALSE(own_page_->application_shown());
    const std::string text = page_text();
    EXPECT_NE(text.find(GetParam().reason), std::string::npos) << text;
    EXPECT_NE(text.find(failed), std::string::npos) << text;
    EXPECT_NE(text.find("Try again"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ShownFailures,
    // A real failure's reason is its own text.
    testing::Values(ShownCase{"ConnectionRefused", G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED,
                              "WebKit's text for the failure"},
                    // Nothing replaced the load: the network layer gave it up.
                    ShownCase{"GioCancelledAlone", G_IO_ERROR, G_IO_ERROR_CANCELLED, kGivenUpReason}),
    [](const testing::TestParamInfo<ShownCase>& param_info) { return std::string(param_info.param.name); });

// GIO's cancellation of a load while the own page stands for an address,
// as when "Try again" after a refused certificate shares the connection
// that WebKit opened ahead of the navigation and refused: for that address
// the page and its reason stay; for another, the own page says it was
// given up.
struct CancelledRetryCase {
    const char* name;
    const char* failed_path;
    bool page_stays;
};

class CancelledRetries : public ViewWithOwnPages, public testing::WithParamInterface<CancelledRetryCase> {};

TEST_P(CancelledRetries, LeaveTheOwnPageOfTheirAddress) {
    load_application();
    const std::string refused = pages_.address("/app/");
    gboolean claimed = FALSE;
    g_signal_emit_by_name(view_, "load-failed-with-tls-errors", refused.c_str(), nullptr, G_TLS_CERTIFICATE_UNKNOWN_CA,
                          &claimed);
    ASSERT_TRUE(claimed);
    ASSERT_TRUE(wait_for_own_page()) << "the own page did not come; the view shows " << title();
    const std::string certificate_reason = tls_failure_reason(G_TLS_CERTIFICATE_UNKNOWN_CA);
    ASSERT_NE(page_text().find(certificate_reason), std::string::npos);
    const int commits_before = commits_;

    const std::string failed = pages_.address(GetParam().failed_path);
    EXPECT_TRUE(emit_failure(failed, G_IO_ERROR, G_IO_ERROR_CANCELLED));
    if (GetParam().page_stays) {
        for (int turn = 0; turn < 100; ++turn) g_main_context_iteration(nullptr, FALSE);
        EXPECT_EQ(commits_, commits_before);
        EXPECT_EQ(address(), refused);
        EXPECT_NE(page_text().find(certificate_reason), std::string::npos);
    } else {
        ASSERT_TRUE(wait_until([&] { return commits_ > commits_before; })) << "no page replaced the own page";
        ASSERT_TRUE(wait_for_own_page());
        EXPECT_EQ(address(), failed);
        EXPECT_NE(page_text().find(kGivenUpReason), std::string::npos);
    }
    EXPECT_EQ(own_page_->shown(), OwnPageView::Kind::load_error);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, CancelledRetries,
    testing::Values(CancelledRetryCase{"SameAddress", "/app/", true},
                    CancelledRetryCase{"OtherAddress", "/other/", false}),
    [](const testing::TestParamInfo<CancelledRetryCase>& param_info) { return std::string(param_info.param.name); });

// A document the server asks to be saved (an attachment, of a type the
// view could show): with no page of the application on screen, the own page
// names its type instead of leaving the window empty; with one, it is saved
// and the page stays.
TEST_F(ViewWithOwnPages, AttachmentAsTheFirstDocumentPutsUpTheOwnPage) {
    const std::string attachment = pages_.address("/attachment/");
    webkit_web_view_load_uri(view_, attachment.c_str());
    ASSERT_TRUE(wait_for_own_page()) << "the own page did not come; the view shows " << title();
    EXPECT_EQ(address(), attachment);
    const std::string text = page_text();
    EXPECT_NE(text.find(unshowable_response_reason("text/html")), std::string::npos) << text;
    EXPECT_NE(text.find(attachment), std::string::npos) << text;
}

TEST_F(ViewWithOwnPages, AttachmentFromTheApplicationIsSaved) {
    load_application();
    int downloads = 0;
    WebKitWebContext* context = webkit_web_view_get_context(view_);
    const gulong watcher = g_signal_connect(
        context, "download-started",
        G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer count) noexcept {
            ++*static_cast<int*>(count);
            webkit_download_cancel(download);  // nothing is written
        }),
        &downloads);
    webkit_web_view_evaluate_javascript(view_, "location.href = '/attachment/'", -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
    const bool started = wait_until([&] { return downloads > 0 && !webkit_web_view_is_loading(view_); });
    g_signal_handler_disconnect(context, watcher);
    ASSERT_TRUE(started) << "no download started";
    EXPECT_EQ(title(), kApplicationTitle);
    EXPECT_EQ(own_page_->shown(), OwnPageView::Kind::none);
    EXPECT_TRUE(own_page_->application_shown());
}

// Keeps the web process's main thread busy for a while: what the program
// asks of the view meanwhile waits, and is then taken in one go.
void keep_page_busy(WebKitWebView* view) {
    webkit_web_view_evaluate_javascript(view, "const end = Date.now() + 1500; while (Date.now() < end) {}", -1,
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The own page's load replaced before it commits, by a load that did not
// come through the program (as a link's would): the document the window
// then shows is the application's, and the state says so.
TEST_F(ViewWithOwnPages, OwnPageReplacedBeforeItCommits) {
    load_application();
    const std::string application = address();
    keep_page_busy(view_);
    own_page_->show(OwnPageView::Kind::load_error, ProblemPage{"own page", application, "reason", std::nullopt});
    webkit_web_view_load_uri(view_, application.c_str());
    const int finished_before = finished_;
    ASSERT_TRUE(wait_until([&] { return finished_ > finished_before && !webkit_web_view_is_loading(view_); }));
    EXPECT_EQ(title(), kApplicationTitle);
    EXPECT_EQ(own_page_->shown(), OwnPageView::Kind::none);
    EXPECT_TRUE(own_page_->application_shown());
}

// A navigation already under way commits after the program asked for its
// page (its commit reaches the program late), then the own page commits.
TEST_F(ViewWithOwnPages, OwnPageCommitsAfterANavigationThatWasUnderWay) {
    load_application();
    bool answered = false;
    const gulong watcher = g_signal_connect(
        view_, "decide-policy",
        G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType type, gpointer seen) noexcept {
            if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) *static_cast<bool*>(seen) = true;
            return FALSE;
        }),
        &answered);
    webkit_web_view_load_uri(view_, pages_.address("/app/").c_str());
    ASSERT_TRUE(wait_until([&] { return answered; }));
    g_signal_handler_disconnect(view_, watcher);
    // The navigation's response is taken; it commits in the web process
    // while this program does not look.
    g_usleep(1500 * 1000);
    const int commits_before = commits_;
    own_page_->show(OwnPageView::Kind::load_error,
                    ProblemPage{"own page", pages_.address("/app/"), "reason", std::nullopt});
    ASSERT_TRUE(wait_until([&] { return title() == "own page" && !webkit_web_view_is_loading(view_); }));
    if (commits_ - commits_before < 2) GTEST_SKIP() << "the navigation did not commit first here";
    EXPECT_EQ(own_page_->shown(), OwnPageView::Kind::load_error);
    EXPECT_FALSE(own_page_->application_shown());
}

}  // namespace
}  // namespace velmo::shell::gtk

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (gtk_init_check(nullptr, nullptr) == FALSE) {
        std::fprintf(stderr, "these tests need a display: run them through run_with_display.py\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
