/*
 * Passes a note of a profile write to the browser's save; elsewhere does nothing.
 */
#include "engine/platform/ProfileStorage.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/Browser.h"
#endif

namespace engine::platform {

void NoteProfileWritten() {
#ifdef __EMSCRIPTEN__
    web::SaveProfileSoon();
#endif
}

}  // namespace engine::platform
