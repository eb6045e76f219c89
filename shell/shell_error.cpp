/*
 * Factories for each error kind, and the text that describes an error; only module_initialisation
 * sets subject, which describe quotes in backticks before the details.
 */
#include "shell/shell_error.h"

#include <utility>

namespace velmo::shell {

ShellError ShellError::module_initialisation(std::string module, std::string details) {
    return ShellError{Kind::module_initialisation, std::move(details), std::move(module)};
}

ShellError ShellError::runtime(std::string details) {
    return ShellError{Kind::runtime, std::move(details), {}};
}

ShellError ShellError::setup(std::string details) {
    return ShellError{Kind::setup, std::move(details), {}};
}

std::string ShellError::describe() const {
    switch (kind) {
        case Kind::module_initialisation:
            return "failed to initialise module `" + subject + "`: " + details;
        case Kind::runtime:
            return "runtime error: " + details;
        case Kind::setup:
            return "setup error: " + details;
    }
    // This is reached only for a kind value outside the enumerators, and then the details alone
    // are returned.
    return details;
}

}  // namespace velmo::shell
