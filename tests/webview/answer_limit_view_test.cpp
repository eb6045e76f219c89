// The time limit for a window's document on a real WebKitWebView: it cuts
// off a load only where the window has nothing else to show, and a request
// for authentication is an answer. The limit is a second here; a load it
// applies to ends on `expired` a second or two after its start.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/backend/gtk/gobject_ptr.h"
#include "shell/backend/gtk/load_time_limit.h"
#include "shell/backend/gtk/own_page.h"
#include "webview/loopback_pages.h"
#include "webview/shown_view.h"

namespace velmo::shell::gtk {
namespace {

constexpr std::chrono::seconds kTestLimit{1};
// Long past the limit and GLib's second-granular timer: a load the limit
// applied to has ended by then.
constexpr std::chrono::seconds kPastTheLimit{4};

class AnswerLimit : public testing::Test {
protected:
    void SetUp() override {
        shown_.emplace();
        view_ = shown_->view;
        own_page_ = std::make_unique<OwnPageView>(view_);
        limit_ = std::make_unique<LoadTimeLimit>(
            view_, kTestLimit, [this] { return own_page_->application_shown(); },
            [this](const std::string& address) { expired_.push_back(address); });
    }

    void TearDown() override {
        limit_.reset();
        own_page_.reset();
        shown_.reset();
    }

    std::string title() const {
        const gchar* text = webkit_web_view_get_title(view_);
        return text == nullptr ? std::string() : text;
    }

    // What a page's script asks, as a link or a form would.
    void navigate_from_the_page(const std::string& address) {
        const std::string script = "location.href = '" + address + "'";
        webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    void load_application() {
        webkit_web_view_load_uri(view_, pages_.address("/app/").c_str());
        ASSERT_TRUE(wait_until([&] { return title() == kApplicationTitle && !webkit_web_view_is_loading(view_); }))
            << "the application page did not load";
        ASSERT_TRUE(own_page_->application_shown());
    }

    LoopbackPages pages_;
    std::optional<ShownView> shown_;
    WebKitWebView* view_ = nullptr;
    std::unique_ptr<OwnPageView> own_page_;
    std::unique_ptr<LoadTimeLimit> limit_;
    std::vector<std::string> expired_;
};

TEST_F(AnswerLimit, EndsAFirstLoadWithoutAnswer) {
    const std::string silent = pages_.address("/silent/");
    webkit_web_view_load_uri(view_, silent.c_str());
    ASSERT_TRUE(wait_until([&] { return !expired_.empty(); })) << "the limit never ended the wait";
    EXPECT_EQ(expired_, std::vector<std::string>{silent});
}

// "Try again" is a link on the program's own page: nothing else to show.
TEST_F(AnswerLimit, EndsALoadFromTheOwnPage) {
    const std::string failed = pages_.address("/failed/");
    own_page_->show(OwnPageView::Kind::load_error, ProblemPage{"own page", failed, "reason", std::nullopt});
    ASSERT_TRUE(wait_until([&] {
        return own_page_->shown() == OwnPageView::Kind::load_error && !webkit_web_view_is_loading(view_);
    }));
    const std::string silent = pages_.address("/silent/");
    navigate_from_the_page(silent);
    ASSERT_TRUE(wait_until([&] { return !expired_.empty(); })) << "the limit never ended the wait";
    EXPECT_EQ(expired_, std::vector<std::string>{silent});
}

// A link, a form, a reload or a script of the application's page: the page
// stays on screen while its server takes its time.
TEST_F(AnswerLimit, NeverEndsALoadFromTheApplicationsPage) {
    load_application();
    navigate_from_the_page(pages_.address("/silent/"));
    ASSERT_TRUE(wait_until([&] { return webkit_web_view_is_loading(view_) != FALSE; }));
    run_for(kPastTheLimit);
    EXPECT_TRUE(expired_.empty()) << "the limit ended the wait for " << expired_.front();
    EXPECT_TRUE(webkit_web_view_is_loading(view_)) << "the load is no longer under way";
    EXPECT_EQ(title(), kApplicationTitle);
}

// The server asked for a sign-in at once; the user takes longer than the
// limit to answer the dialog. Signed in, the application loads; cancelled,
// the server's own refusal is shown as it sent it.
struct SignInCase {
    const char* name;
    bool signs_in;
    const char* shown_title;
};

class SignIn : public AnswerLimit, public testing::WithParamInterface<SignInCase> {};

TEST_P(SignIn, ARequestForItIsAnAnswer) {
    GObjectPtr<WebKitAuthenticationRequest> asked;
    const gulong watcher = g_signal_connect(
        view_, "authenticate",
        G_CALLBACK(+[](WebKitWebView*, WebKitAuthenticationRequest* request, gpointer held) noexcept {
            static_cast<GObjectPtr<WebKitAuthenticationRequest>*>(held)->reset(
                WEBKIT_AUTHENTICATION_REQUEST(g_object_ref(request)));
            return TRUE;  // the test answers, later
        }),
        &asked);
    webkit_web_view_load_uri(view_, pages_.address("/signin/").c_str());
    const bool was_asked = wait_until([&] { return asked != nullptr; });
    g_signal_handler_disconnect(view_, watcher);
    ASSERT_TRUE(was_asked) << "the server's request for a sign-in did not come";
    run_for(kPastTheLimit);
    EXPECT_TRUE(expired_.empty()) << "the limit ended the sign-in at " << expired_.front();

    if (GetParam().signs_in) {
        WebKitCredential* credential =
            webkit_credential_new(kSignInUser, kSignInPassword, WEBKIT_CREDENTIAL_PERSISTENCE_NONE);
        webkit_authentication_request_authenticate(asked.get(), credential);
        webkit_credential_free(credential);
    } else {
        // What the sign-in dialog's Cancel does: go on without credentials.
        webkit_authentication_request_authenticate(asked.get(), nullptr);
    }
    EXPECT_TRUE(wait_until([&] { return title() == GetParam().shown_title && !webkit_web_view_is_loading(view_); }))
        << "the view shows " << title();
    EXPECT_TRUE(expired_.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, SignIn,
                         testing::Values(SignInCase{"SignedIn", true, kApplicationTitle},
                                         SignInCase{"Cancelled", false, kSignInRefusedTitle}),
                         [](const testing::TestParamInfo<SignInCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace velmo::shell::gtk
