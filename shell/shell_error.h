#pragma once

#include <string>

namespace velmo::shell {

// A failure that the shell reports as a value (the caller decides whether it
// ends the process).
struct ShellError {
    enum class Kind {
        // A command module could not be initialised; `subject` names it.
        module_initialisation,
        // The windowing runtime failed (window or web-view creation).
        runtime,
        // The application's setup step failed.
        setup,
    };

    Kind kind;
    std::string details;
    std::string subject;

    static ShellError module_initialisation(std::string module, std::string details);
    static ShellError runtime(std::string details);
    static ShellError setup(std::string details);

    // The shell's description: the kind, the subject when there is one, and
    // the details.
    std::string describe() const;
};

}  // namespace velmo::shell
