#include "shell/menu/accelerator_hook.h"

#include <utility>

namespace velmo::shell {
namespace {

// Menus of this shell carry no accelerator table, so no message translates.
bool translate_accelerator(const Menu& /*menu*/, const std::string& /*window_label*/,
                           const NativeMessage& /*message*/) {
    return false;
}

}  // namespace

MessageHook menu_accelerator_hook(std::shared_ptr<Locked<MenuMap>> menus) {
    return [menus = std::move(menus)](const NativeMessage& message) {
        return menus->with([&](MenuMap& all) {
            for (const auto& [id, menu] : all) {
                for (const std::string& label : menu.window_labels) {
                    if (translate_accelerator(menu, label, message)) return true;
                }
            }
            return false;
        });
    };
}

}  // namespace velmo::shell
