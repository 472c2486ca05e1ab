#pragma once
// Opens an address in the platform's browser or store. Headless runs only say which address
// would open; the windowed app installs a handler that opens it.
#include <functional>
#include <string>

namespace engine::sdk {

class UrlOpener {
public:
    static void OpenURL(const std::string& url);
    static void SetHandler(std::function<void(const std::string&)> handler);
};

}  // namespace engine::sdk
