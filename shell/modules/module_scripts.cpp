/*
 * Renders the built-in modules' page scripts from embedded templates. Placeholders named
 * __TEMPLATE_ get a value converted with script_form, while __RAW_ placeholders get their text
 * inserted as is.
 */
#include "shell/modules/module_scripts.h"

#include "embedded/module_scripts_js.h"
#include "shell/script/replace_all.h"
#include "shell/script/script_form.h"

namespace velmo::shell {

std::string render_path_script(const platform::PlatformTraits& traits) {
    std::string script = replace_all(js::k_path_js, "__TEMPLATE_sep__", script_form(traits.path_separator));
    return replace_all(script, "__TEMPLATE_delimiter__", script_form(traits.path_list_delimiter));
}

std::string render_unregister_listener_function(const EventListenerNames& names) {
    std::string snippet = replace_all(js::k_unregister_listener_js, "__RAW_listeners_object_name__",
                                      names.object_name);
    snippet = replace_all(snippet, "__RAW_event_arg__", "event");
    snippet = replace_all(snippet, "__RAW_event_id_arg__", "eventId");
    // The argument names put in for the raw placeholders match the parameters of this arrow
    // prefix, so the snippet becomes the body of that function.
    return "(event, eventId) => " + snippet;
}

std::string render_event_script(const EventListenerNames& names) {
    return replace_all(js::k_event_js, "__RAW_unregister_listener_function__",
                       render_unregister_listener_function(names));
}

std::string render_window_script(const platform::PlatformTraits& traits) {
    return replace_all(js::k_drag_region_js, "__TEMPLATE_os_name__", script_form(traits.os_name));
}

}  // namespace velmo::shell
