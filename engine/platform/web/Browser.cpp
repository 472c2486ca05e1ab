/*
 * Calls the page's JavaScript from C++ through Emscripten's EM_ASM macros. Strings going out are
 * passed as C pointers and decoded in the script by UTF8ToString; strings coming back are
 * allocated on the program's heap and handed to TakeJsString, which copies and frees them. Calls
 * that need the page's own object test for it first, so without it they do nothing or give an
 * empty string.
 */
#include "engine/platform/web/Browser.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

namespace engine::platform::web {

namespace {
// A string made by the page's allocateUTF8 (0: none), freed here.
std::string TakeJsString(int address) {
    char* s = reinterpret_cast<char*>(static_cast<intptr_t>(address));
    std::string out = s ? s : "";
    // Address 0 needs no branch, since free does nothing with a null pointer.
    std::free(s);
    return out;
}
}  // namespace

const char* ProfileDir() {
    return "/profile";
}

std::string ProfileStoreProblem() {
    return TakeJsString(EM_ASM_INT({
        const p = Module.wobbleton && Module.wobbleton.profileProblem;
        return p ? allocateUTF8(p) : 0;
    }));
}

void SaveProfileSoon() {
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.wobbleton) Module.wobbleton.saveProfileSoon();
    });
}

std::string Query() {
    return TakeJsString(EM_ASM_INT({ return allocateUTF8(Module.wobbleton ? Module.wobbleton.query : ""); }));
}

void ShowNotice(const std::string& text) {
    EM_ASM(
        {
            if (Module.wobbleton) Module.wobbleton.notice(UTF8ToString($0));
        },
        text.c_str());
}

void ConsoleLog(const std::string& line) {
    EM_ASM({ console.log(UTF8ToString($0)); }, line.c_str());
}

bool PageHidden() {
    return EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0;
}

double NowMs() {
    return emscripten_get_now();
}

void SetPageState(const char* key, const std::string& value) {
    EM_ASM(
        {
            if (Module.wobbleton) Module.wobbleton.setState(UTF8ToString($0), UTF8ToString($1));
        },
        key, value.c_str());
}

}  // namespace engine::platform::web
