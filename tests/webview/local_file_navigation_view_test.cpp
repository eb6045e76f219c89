// The navigation policy of the GTK backend on a real WebKitWebView: a page
// of the application at an http address is asked to go to a local file, as
// a file dropped on a part of the page that takes no drops asks (WebKit's
// drag controller then loads the file's address in the main frame, which
// reaches "decide-policy" as a navigation like any other).

#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/backend/gtk/gobject_ptr.h"
#include "shell/backend/gtk/navigation_policy.h"
#include "webview/shown_view.h"

namespace velmo::shell::gtk {
namespace {

constexpr const char* kApplicationAddress = "http://127.0.0.1:9/app/";
constexpr const char* kApplicationTitle = "application page";

std::string text_of(const gchar* text) { return text == nullptr ? std::string() : text; }

// How the dropped file's address is written.
struct LocalFileCase {
    const char* name;
    const char* prefix;
};

class LocalFileNavigation : public testing::TestWithParam<LocalFileCase> {
protected:
    void SetUp() override {
        GError* error = nullptr;
        folder_ = GText(g_dir_make_tmp("velmo-drop-XXXXXX", &error));
        ASSERT_TRUE(folder_) << error->message;
        file_ = std::string(folder_.get()) + "/dropped.html";
        ASSERT_TRUE(g_file_set_contents(file_.c_str(), "<!doctype html><title>dropped file</title>", -1, nullptr));

        shown_.emplace();
        view_ = shown_->view;
        // Connected first, so it sees each decision before the program's
        // handler takes it.
        g_signal_connect(view_, "decide-policy", G_CALLBACK(&LocalFileNavigation::see_decision), this);
        g_signal_connect(view_, "load-changed", G_CALLBACK(&LocalFileNavigation::count_commit), this);
        g_signal_connect(view_, "load-failed", G_CALLBACK(&LocalFileNavigation::count_failure), this);
        keep_unshowable_links_out(view_);
    }

    void TearDown() override {
        shown_.reset();
        if (!file_.empty()) g_remove(file_.c_str());
        if (folder_) g_rmdir(folder_.get());
    }

    static gboolean see_decision(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self) noexcept {
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        static_cast<LocalFileNavigation*>(self)->decided_.push_back(
            text_of(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action))));
        return FALSE;
    }

    static void count_commit(WebKitWebView* /*view*/, WebKitLoadEvent event, gpointer self) noexcept {
        if (event == WEBKIT_LOAD_COMMITTED) ++static_cast<LocalFileNavigation*>(self)->commits_;
    }

    static gboolean count_failure(WebKitWebView* /*view*/, WebKitLoadEvent /*event*/, gchar* /*address*/,
                                  GError* /*error*/, gpointer self) noexcept {
        ++static_cast<LocalFileNavigation*>(self)->failures_;
        return FALSE;  // WebKit's own handling: any text it shows is a commit
    }

    std::string title() const { return text_of(webkit_web_view_get_title(view_)); }
    std::string address() const { return text_of(webkit_web_view_get_uri(view_)); }

    // The address of the document on screen, as its own script reads it.
    std::string document_address() {
        std::string answer;
        bool answered = false;
        struct Out {
            std::string* text;
            bool* done;
        } out{&answer, &answered};
        webkit_web_view_evaluate_javascript(
            view_, "location.href", -1, nullptr, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) noexcept {
                auto& target = *static_cast<Out*>(data);
                GError* error = nullptr;
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
                if (value == nullptr) {
                    *target.text = std::string("(no answer: ") + error->message + ")";
                    g_clear_error(&error);
                } else {
                    *target.text = GText(jsc_value_to_string(value)).get();
                    g_object_unref(value);
                }
                *target.done = true;
            },
            &out);
        wait_until([&] { return answered; });
        return answer;
    }

    GText folder_;
    std::string file_;
    std::optional<ShownView> shown_;
    WebKitWebView* view_ = nullptr;
    std::vector<std::string> decided_;
    int commits_ = 0;
    int failures_ = 0;
};

TEST_P(LocalFileNavigation, LeavesTheApplicationInPlace) {
    webkit_web_view_load_html(view_, "<!doctype html><title>application page</title><p>the application",
                              kApplicationAddress);
    ASSERT_TRUE(wait_until([&] { return title() == kApplicationTitle && !webkit_web_view_is_loading(view_); }))
        << "the application page did not load";
    const int commits_before = commits_;
    const int failures_before = failures_;
    decided_.clear();

    const std::string dropped = std::string(GetParam().prefix) + file_;
    webkit_web_view_load_uri(view_, dropped.c_str());
    // The navigation is decided, and whatever it led to has ended.
    ASSERT_TRUE(wait_until([&] { return !decided_.empty() && !webkit_web_view_is_loading(view_); }))
        << "the navigation to " << dropped << " was never decided";
    // WebKit writes the address in its own form; the file is the same.
    EXPECT_TRUE(g_str_has_suffix(decided_.front().c_str(), file_.c_str())) << decided_.front();

    EXPECT_EQ(address(), kApplicationAddress);
    EXPECT_EQ(title(), kApplicationTitle);
    EXPECT_EQ(document_address(), kApplicationAddress);
    EXPECT_EQ(commits_, commits_before);
    EXPECT_EQ(failures_, failures_before);
}

INSTANTIATE_TEST_SUITE_P(Addresses, LocalFileNavigation,
                         testing::Values(LocalFileCase{"File", "file://"}, LocalFileCase{"UpperCase", "FILE://"},
                                         LocalFileCase{"LocalHost", "file://localhost"}),
                         [](const testing::TestParamInfo<LocalFileCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace velmo::shell::gtk
