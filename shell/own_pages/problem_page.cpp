#include "shell/own_pages/problem_page.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

#include "embedded/own_pages_html.h"

namespace velmo::shell {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    // Each byte goes through unsigned char before std::tolower, so negative chars are never passed
    // to it; a text shorter than the prefix never matches.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Only an address the web view loads as a document again is linked; any
// other scheme (javascript:, data: ...) is never put into the link.
std::string retry_target(std::string_view address) {
    if (starts_with_ignoring_case(address, "http://") || starts_with_ignoring_case(address, "https://")) {
        return std::string(address);
    }
    return std::string();
}

std::string css_colour(const context::Color& colour) {
    char text[48];
    // Alpha from 0 to 255 is scaled to 0 to 1 with three decimals, so alpha 128 prints as 0.502.
    std::snprintf(text, sizeof text, "rgba(%u, %u, %u, %.3f)", colour.red, colour.green, colour.blue,
                  colour.alpha / 255.0);
    return text;
}

// Dark text unless the background is dark and mostly opaque.
std::string foreground_for(const context::Color& background) {
    // Weighted luma: mid grey (128, 128, 128) gives 0.502, which counts as light and so gets the
    // dark text.
    const double lightness = (0.299 * background.red + 0.587 * background.green + 0.114 * background.blue) / 255.0;
    return background.alpha >= 128 && lightness < 0.5 ? "#f4f4f4" : "#1e1e1e";
}

}  // namespace

std::string escape_html(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        case '\t':
        case '\n':
        case '\r': escaped += c; break;
        default:
            // Bytes from 0x80 up pass unchanged, so UTF-8 sequences survive; only bytes below 0x20
            // and DEL become kReplacementCharacter.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                escaped += kReplacementCharacter;
            } else {
                escaped += c;
            }
        }
    }
    return escaped;
}

std::string render_problem_page(std::string_view page_template, const ProblemPage& page) {
    const context::Color background = page.background.value_or(context::Color{255, 255, 255, 255});
    const std::array<std::pair<std::string_view, std::string>, 6> values{{
        {"heading", escape_html(page.heading)},
        {"address", escape_html(page.address)},
        {"reason", escape_html(page.reason)},
        {"retry", escape_html(retry_target(page.address))},
        {"background", css_colour(background)},
        {"foreground", foreground_for(background)},
    }};
    std::string result;
    // The 512 spare bytes leave room for values longer than their placeholders before the string
    // has to grow.
    result.reserve(page_template.size() + 512);
    std::size_t position = 0;
    while (position < page_template.size()) {
        const std::size_t open = page_template.find("{{", position);
        // With an unclosed {{, the loop stops, and the rest of the template from the last copied
        // position is appended unchanged.
        if (open == std::string_view::npos) break;
        const std::size_t close = page_template.find("}}", open + 2);
        if (close == std::string_view::npos) break;
        const std::string_view name = page_template.substr(open + 2, close - open - 2);
        const auto value = std::find_if(values.begin(), values.end(),
                                        [&](const auto& entry) { return entry.first == name; });
        result.append(page_template.substr(position, open - position));
        if (value == values.end()) {
            // An unknown name keeps its braces, so {{title}} stays {{title}} in the output.
            result.append(page_template.substr(open, close + 2 - open));
        } else {
            result.append(value->second);
        }
        // Scanning resumes after the closing braces in the template, so braces inside an inserted
        // value are never expanded.
        position = close + 2;
    }
    result.append(page_template.substr(position));
    return result;
}

std::string render_problem_page(const ProblemPage& page) {
    return render_problem_page(pages::k_problem_page_html, page);
}

std::string unreachable_heading(std::string_view product_name) {
    return std::string(product_name) + " could not reach the application";
}

}  // namespace velmo::shell
