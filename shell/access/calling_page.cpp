/*
 * Decides whether a calling page is the application's own, and whether a grant covers it. Both
 * parse the page address and compare origins: with the remote frontend's address, with the shell's
 * own page origins, or with a grant's remote origins. Each origin text is parsed again at every
 * comparison, and an origin that does not parse matches nothing.
 */
#include "shell/access/calling_page.h"

#include <algorithm>
#include <variant>

#include "platform/url/url.h"
#include "shell/access/own_page_origins.h"

namespace velmo::shell {
namespace {

bool same_origin(const platform::Url& page, std::string_view origin) {
    const platform::UrlParseResult parsed = platform::Url::parse(origin);
    const auto* address = std::get_if<platform::Url>(&parsed);
    return address != nullptr && page.same_origin(*address);
}

// Only a remote frontend can match here; any other kind of frontend location gives false.
bool is_remote_frontend_origin(const platform::Url& page, const context::FrontendLocation& frontend) {
    const auto* remote = std::get_if<context::RemoteAddress>(&frontend);
    return remote != nullptr && page.same_origin(remote->address);
}

}  // namespace

bool is_application_page(std::string_view page_address, const context::FrontendLocation& frontend) {
    const platform::UrlParseResult parsed = platform::Url::parse(page_address);
    const auto* page = std::get_if<platform::Url>(&parsed);
    if (page == nullptr) {
        return false;
    }
    return is_remote_frontend_origin(*page, frontend) ||
           std::any_of(kOwnPageOrigins.begin(), kOwnPageOrigins.end(),
                       [&](std::string_view origin) { return same_origin(*page, origin); });
}

bool grant_applies(const context::CommandGrant& grant, std::string_view page_address,
                   bool application_page) {
    // For application pages only the own_pages flag counts; the grant's remote origins are not
    // consulted.
    if (application_page) {
        return grant.own_pages;
    }
    const platform::UrlParseResult parsed = platform::Url::parse(page_address);
    const auto* page = std::get_if<platform::Url>(&parsed);
    // A page address that does not parse is covered by no remote grant.
    return page != nullptr &&
           std::any_of(grant.remote_origins.begin(), grant.remote_origins.end(),
                       [&](const std::string& origin) { return same_origin(*page, origin); });
}

}  // namespace velmo::shell
