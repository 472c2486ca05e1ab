/*
 * Keeps one process-wide ads service; Service lends a raw pointer, null when none is set, while
 * Shared also keeps the service alive.
 */
#include "engine/sdk/MobileAds.h"

namespace engine::sdk {

namespace {
std::shared_ptr<IMobileAds>& Current() {
    static std::shared_ptr<IMobileAds> s;
    return s;
}
}  // namespace

void MobileAds::SetService(std::shared_ptr<IMobileAds> service) {
    Current() = std::move(service);
}
IMobileAds* MobileAds::Service() {
    return Current().get();
}
std::shared_ptr<IMobileAds> MobileAds::Shared() {
    return Current();
}

}  // namespace engine::sdk
