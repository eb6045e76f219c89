/*
 * Tests the load-failure and response decisions of the GTK backend. classify_load_failure sorts a
 * GError into shown, stopped or given_up. given_up_page_shown decides whether a given-up load
 * still shows the program's own page. response_action picks what to do with a response from its
 * ResponseFacts. Three text builders give the wording for an unshowable response, a certificate
 * failure and a web process that ended. Each parameterized suite names its generated tests after
 * the case's name field.
 */
#include <gtest/gtest.h>

#include "shell/backend/gtk/load_error_page.h"
#include "shell/backend/gtk/response_policy.h"
#include "shell/backend/gtk/web_process_recovery.h"

namespace velmo::shell::gtk {
namespace {

constexpr auto kShown = LoadFailure::shown;
constexpr auto kStopped = LoadFailure::stopped;
constexpr auto kGivenUp = LoadFailure::given_up;

struct FailureCase {
    const char* name;
    GQuark domain;
    int code;
    LoadFailure outcome;
};

class LoadFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(LoadFailures, AreSortedByWhatTheUserShouldSee) {
    // The cases differ only in domain and code, so those two alone select the outcome; the message
    // is a fixed placeholder.
    const GError error{GetParam().domain, GetParam().code, const_cast<gchar*>("message")};
    EXPECT_EQ(classify_load_failure(error), GetParam().outcome);
}

// Stopped covers WebKit's cancellation, a load interrupted by a policy change and a load a plugin
// takes over. GIO's cancellation is given_up, and every other listed failure is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailures,
    testing::Values(
        FailureCase{"Cancelled", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, kStopped},
        // GIO's cancellation comes from the network layer, which gave the
        // connection up: shown unless another load has taken the window.
        FailureCase{"OperationCancelled", G_IO_ERROR, G_IO_ERROR_CANCELLED, kGivenUp},
        FailureCase{"InterruptedByPolicy", WEBKIT_POLICY_ERROR,
                    WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, kStopped},
        FailureCase{"HandledByAPlugin", WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD, kStopped},
        FailureCase{"NetworkFailed", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, kShown},
        FailureCase{"Transport", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, kShown},
        FailureCase{"UnknownProtocol", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, kShown},
        FailureCase{"NameNotResolved", G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, kShown},
        FailureCase{"ConnectionRefused", G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, kShown},
        FailureCase{"TimedOut", G_IO_ERROR, G_IO_ERROR_TIMED_OUT, kShown},
        FailureCase{"TlsFailure", G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, kShown},
        FailureCase{"CannotShowAddress", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI, kShown},
        FailureCase{"CannotShowType", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE, kShown},
        // The cancelled codes of other domains are not cancellations.
        FailureCase{"SameCodeOtherDomain", G_IO_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, kShown},
        FailureCase{"GioCodeOtherDomain", WEBKIT_NETWORK_ERROR, G_IO_ERROR_CANCELLED, kShown},
        FailureCase{"PolicyCodeOtherDomain", WEBKIT_PLUGIN_ERROR,
                    WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, kShown}),
    [](const testing::TestParamInfo<FailureCase>& param_info) { return std::string(param_info.param.name); });

struct GivenUpCase {
    const char* name;
    bool another_load_under_way;
    bool own_page_for_address_shown;
    bool shown;
};

class GivenUpLoads : public testing::TestWithParam<GivenUpCase> {};

// The own page is shown only when both facts are false.
TEST_P(GivenUpLoads, ShowTheOwnPageOnlyWhenNothingElseStandsForTheAddress) {
    const GivenUpCase& c = GetParam();
    EXPECT_EQ(given_up_page_shown(c.another_load_under_way, c.own_page_for_address_shown), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GivenUpLoads,
    testing::Values(GivenUpCase{"NothingElse", false, false, true},
                    GivenUpCase{"AnotherLoadUnderWay", true, false, false},
                    // A "Try again" whose connection was cancelled when the
                    // server's certificate was refused.
                    GivenUpCase{"OwnPageForTheAddressShown", false, true, false},
                    GivenUpCase{"Both", true, true, false}),
    [](const testing::TestParamInfo<GivenUpCase>& param_info) { return std::string(param_info.param.name); });

struct ResponseCase {
    const char* name;
    ResponseFacts facts;
    ResponseAction action;
};

class Responses : public testing::TestWithParam<ResponseCase> {};

// A response in a frame is always left to WebKit. A showable main document that is not an
// attachment is left to WebKit too. An unshowable document or an attachment is downloaded while
// the application is shown, and otherwise gets the program's own page.
TEST_P(Responses, OnlyUnshowableMainDocumentsAreTheProgramsToDecide) {
    EXPECT_EQ(response_action(GetParam().facts), GetParam().action);
}

// Baseline: a supported main-frame document that is not an attachment, shown while the application
// is shown. Each helper below changes one field.
constexpr ResponseFacts kShowableDocument{
    .main_frame_document = true, .type_supported = true, .attachment = false, .application_shown = true};

// constexpr, so derived facts such as kUnshowable can be compile-time constants.
constexpr ResponseFacts with_type_supported(ResponseFacts facts, bool supported) {
    facts.type_supported = supported;
    return facts;
}
constexpr ResponseFacts with_attachment(ResponseFacts facts) {
    facts.attachment = true;
    return facts;
}
constexpr ResponseFacts in_a_frame(ResponseFacts facts) {
    facts.main_frame_document = false;
    return facts;
}
constexpr ResponseFacts with_no_application_page(ResponseFacts facts) {
    facts.application_shown = false;
    return facts;
}

constexpr ResponseFacts kUnshowable = with_type_supported(kShowableDocument, false);

INSTANTIATE_TEST_SUITE_P(
    Cases, Responses,
    testing::Values(
        ResponseCase{"ShowableDocument", kShowableDocument, ResponseAction::webkit_default},
        ResponseCase{"ShowableFirstDocument", with_no_application_page(kShowableDocument),
                     ResponseAction::webkit_default},
        ResponseCase{"UnshowableWhileTheApplicationIsShown", kUnshowable, ResponseAction::download},
        ResponseCase{"UnshowableWithNoApplicationPage", with_no_application_page(kUnshowable),
                     ResponseAction::own_page},
        // An attachment is saved, not shown, whatever its type.
        ResponseCase{"AttachmentWhileTheApplicationIsShown", with_attachment(kShowableDocument),
                     ResponseAction::download},
        ResponseCase{"AttachmentWithNoApplicationPage", with_no_application_page(with_attachment(kShowableDocument)),
                     ResponseAction::own_page},
        ResponseCase{"UnshowableAttachmentWithNoApplicationPage",
                     with_no_application_page(with_attachment(kUnshowable)), ResponseAction::own_page},
        ResponseCase{"FrameShowable", in_a_frame(kShowableDocument), ResponseAction::webkit_default},
        ResponseCase{"FrameUnshowable", in_a_frame(kUnshowable), ResponseAction::webkit_default},
        ResponseCase{"FrameUnshowableNoApplicationPage", with_no_application_page(in_a_frame(kUnshowable)),
                     ResponseAction::webkit_default},
        ResponseCase{"FrameAttachmentNoApplicationPage",
                     with_no_application_page(in_a_frame(with_attachment(kShowableDocument))),
                     ResponseAction::webkit_default}),
    [](const testing::TestParamInfo<ResponseCase>& param_info) { return std::string(param_info.param.name); });

// An empty type is worded as "of no stated type".
TEST(UnshowableResponseReason, NamesTheType) {
    EXPECT_EQ(unshowable_response_reason("application/octet-stream"),
              "It answered with something this window cannot show (application/octet-stream).");
    EXPECT_EQ(unshowable_response_reason(""), "It answered with something this window cannot show (of no stated type).");
}

// Each certificate flag adds its own clause, joined by "; ". With no flags only the opening
// sentence remains.
TEST(TlsFailureReason, NamesEveryProblemOfTheCertificate) {
    EXPECT_EQ(tls_failure_reason(G_TLS_CERTIFICATE_UNKNOWN_CA),
              "The connection is not secure: its certificate is not signed by an authority this system trusts.");
    EXPECT_EQ(tls_failure_reason(static_cast<GTlsCertificateFlags>(G_TLS_CERTIFICATE_BAD_IDENTITY |
                                                                   G_TLS_CERTIFICATE_EXPIRED)),
              "The connection is not secure: its certificate is for another address; its certificate has expired.");
    EXPECT_EQ(tls_failure_reason(static_cast<GTlsCertificateFlags>(0)), "The connection is not secure.");
}

// Checks the wording for each of three termination reasons WebKit reports.
TEST(TerminationReason, NamesWebKitsReason) {
    EXPECT_STREQ(termination_reason(WEBKIT_WEB_PROCESS_CRASHED), "it crashed");
    EXPECT_STREQ(termination_reason(WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT), "it used more memory than allowed");
    EXPECT_STREQ(termination_reason(WEBKIT_WEB_PROCESS_TERMINATED_BY_API), "the program ended it");
}

}  // namespace
}  // namespace velmo::shell::gtk
