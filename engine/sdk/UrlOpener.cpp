/*
 * Sends each address to the installed handler, or writes it to the transcript when there is none.
 */
#include "engine/sdk/UrlOpener.h"

#include "engine/core/Log.h"

namespace engine::sdk {

namespace {
// A function-local static is built on first use, whatever the initialisation order.
std::function<void(const std::string&)>& Handler() {
    static std::function<void(const std::string&)> h;
    return h;
}
}  // namespace

void UrlOpener::OpenURL(const std::string& url) {
    if (Handler()) {
        Handler()(url);
        return;
    }
    Transcript::Say("browser", "open " + url);
}

void UrlOpener::SetHandler(std::function<void(const std::string&)> handler) {
    Handler() = std::move(handler);
}

}  // namespace engine::sdk
