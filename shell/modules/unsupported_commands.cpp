/*
 * Builds a command handler that refuses every invocation with a failure naming the command and the
 * module.
 */
#include "shell/modules/builtin_modules.h"

#include <utility>

namespace velmo::shell {

CommandHandler unsupported_commands(std::string module_name) {
    return [module = std::move(module_name)](const Invocation& call) {
        // A call without a respond callback gets no answer, but it is still reported as handled.
        if (call.respond) {
            call.respond(InvokeResponse::failure("command " + call.command + " of module " + module +
                                                 " is not supported by this shell"));
        }
        return true;
    };
}

}  // namespace velmo::shell
