#include <gtest/gtest.h>

#include "shell/backend/gtk/load_error_page.h"
#include "shell/backend/gtk/web_process_recovery.h"

namespace velmo::shell::gtk {
namespace {

struct FailureCase {
    const char* name;
    GQuark domain;
    int code;
    bool shown;
};

class LoadFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(LoadFailures, OnlyRealFailuresAreShown) {
    const GError error{GetParam().domain, GetParam().code, const_cast<gchar*>("message")};
    EXPECT_EQ(load_failure_shown(error), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailures,
    testing::Values(
        FailureCase{"Cancelled", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, false},
        FailureCase{"OperationCancelled", G_IO_ERROR, G_IO_ERROR_CANCELLED, false},
        FailureCase{"InterruptedByPolicy", WEBKIT_POLICY_ERROR,
                    WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, false},
        FailureCase{"HandledByAPlugin", WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD, false},
        FailureCase{"NetworkFailed", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, true},
        FailureCase{"Transport", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, true},
        FailureCase{"NameNotResolved", G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, true},
        FailureCase{"ConnectionRefused", G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, true},
        FailureCase{"TimedOut", G_IO_ERROR, G_IO_ERROR_TIMED_OUT, true},
        FailureCase{"TlsFailure", G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, true},
        FailureCase{"CannotShowAddress", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI, true},
        // The cancelled code of another domain is not a cancellation.
        FailureCase{"SameCodeOtherDomain", G_IO_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, true}),
    [](const testing::TestParamInfo<FailureCase>& param_info) { return std::string(param_info.param.name); });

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
