#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shell/app/invocation.h"
#include "shell/loop/run_event.h"

namespace velmo::shell {

class Application;

// The application's setup step, run once when the loop starts. Returns the
// failure's text, or nothing on success.
using SetupStep = std::function<std::optional<std::string>(Application&)>;

// A change of a window, as window-event listeners see it.
struct WindowEvent {
    enum class Kind { destroyed };
    std::string label;
    Kind kind = Kind::destroyed;
};
using WindowEventListener = std::function<void(const AppHandle&, const WindowEvent&)>;

// A change of a web view, as web-view event listeners see it.
struct WebViewEvent {
    enum class Kind { destroyed };
    std::string label;
    Kind kind = Kind::destroyed;
};
using WebViewEventListener = std::function<void(const AppHandle&, const WebViewEvent&)>;

using MenuEventListener = std::function<void(const AppHandle&, const MenuEvent&)>;

// Called when a page of a window has started or finished loading.
using PageLoadHook = std::function<void(const std::string& window_label, const std::string& address)>;

// Sees every answer to a page's command call before it is sent.
using CommandResponder = std::function<void(const std::string& window_label,
                                            const std::string& command, const InvokeResponse&)>;

// Sees channel messages before the shell; returns true when it took one.
using ChannelInterceptor = std::function<bool(const Invocation&)>;

// A request to one of the shell's custom page schemes, and its answer.
struct ProtocolRequest {
    std::string method;
    std::string address;
    std::string body;
};
struct ProtocolResponse {
    int status = 200;
    std::string mime_type;
    std::string body;
};
using CustomProtocol = std::function<ProtocolResponse(const std::string& window_label,
                                                      const ProtocolRequest& request)>;

}  // namespace velmo::shell
