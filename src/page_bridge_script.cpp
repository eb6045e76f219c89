/*
 * Fills the bridge script's placeholders. The raw IPC function is spliced in first and unquoted,
 * so the template placeholders inside it are replaced by the later passes too; the template values
 * go through script_form.
 */
#include "src/page_bridge_script.h"

#include "embedded/page_bridge_js.h"
#include "shell/fixed_names.h"
#include "shell/script/replace_all.h"
#include "shell/script/script_form.h"

namespace velmo::startup {

std::string render_page_bridge_script(std::string_view invoke_key,
                                      const platform::PlatformTraits& traits) {
    using shell::replace_all;
    using shell::script_form;
    std::string script = replace_all(shell::js::k_bridge_js, "__RAW_process_ipc_message_fn__",
                                     shell::js::k_process_ipc_message_js);
    script = replace_all(script, "__TEMPLATE_os_name__", script_form(traits.os_name));
    script = replace_all(script, "__TEMPLATE_fetch_channel_data_command__",
                         script_form(shell::kChannelFetchCommand));
    script = replace_all(script, "__TEMPLATE_invoke_key__", script_form(invoke_key));
    return script;
}

}  // namespace velmo::startup
