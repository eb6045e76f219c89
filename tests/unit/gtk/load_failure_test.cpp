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
    const GError error{GetParam().domain, GetParam().code, const_cast<gchar*>("message")};
    EXPECT_EQ(classify_load_failure(error), GetParam().outcome);
}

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
    bool main_frame_document;
    bool type_supported;
    bool application_shown;
    ResponseAction action;
};

class Responses : public testing::TestWithParam<ResponseCase> {};

TEST_P(Responses, OnlyUnshowableMainDocumentsAreTheProgramsToDecide) {
    const ResponseCase& c = GetParam();
    EXPECT_EQ(response_action(c.main_frame_document, c.type_supported, c.application_shown), c.action);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Responses,
    testing::Values(ResponseCase{"ShowableDocument", true, true, true, ResponseAction::webkit_default},
                    ResponseCase{"ShowableFirstDocument", true, true, false, ResponseAction::webkit_default},
                    ResponseCase{"UnshowableWhileTheApplicationIsShown", true, false, true, ResponseAction::download},
                    ResponseCase{"UnshowableWithNoApplicationPage", true, false, false, ResponseAction::own_page},
                    ResponseCase{"FrameShowable", false, true, true, ResponseAction::webkit_default},
                    ResponseCase{"FrameUnshowable", false, false, true, ResponseAction::webkit_default},
                    ResponseCase{"FrameUnshowableNoApplicationPage", false, false, false,
                                 ResponseAction::webkit_default}),
    [](const testing::TestParamInfo<ResponseCase>& param_info) { return std::string(param_info.param.name); });

TEST(UnshowableResponseReason, NamesTheType) {
    EXPECT_EQ(unshowable_response_reason("application/octet-stream"),
              "It answered with something this window cannot show (application/octet-stream).");
    EXPECT_EQ(unshowable_response_reason(""), "It answered with something this window cannot show (of no stated type).");
}

TEST(TlsFailureReason, NamesEveryProblemOfTheCertificate) {
    EXPECT_EQ(tls_failure_reason(G_TLS_CERTIFICATE_UNKNOWN_CA),
              "The connection is not secure: its certificate is not signed by an authority this system trusts.");
    EXPECT_EQ(tls_failure_reason(static_cast<GTlsCertificateFlags>(G_TLS_CERTIFICATE_BAD_IDENTITY |
                                                                   G_TLS_CERTIFICATE_EXPIRED)),
              "The connection is not secure: its certificate is for another address; its certificate has expired.");
    EXPECT_EQ(tls_failure_reason(static_cast<GTlsCertificateFlags>(0)), "The connection is not secure.");
}

TEST(TerminationReason, NamesWebKitsReason) {
    EXPECT_STREQ(termination_reason(WEBKIT_WEB_PROCESS_CRASHED), "it crashed");
    EXPECT_STREQ(termination_reason(WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT), "it used more memory than allowed");
    EXPECT_STREQ(termination_reason(WEBKIT_WEB_PROCESS_TERMINATED_BY_API), "the program ended it");
}

}  // namespace
}  // namespace velmo::shell::gtk
