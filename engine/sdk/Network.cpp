/*
 * Holds one process-wide atomic reachability value, so threads can read and set it without a lock;
 * it starts as local network until set.
 */
#include "engine/sdk/Network.h"

#include <atomic>

namespace engine::sdk {

namespace {
std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
}

const char* ToString(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::NotReachable:
            return "none";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "carrier";
        // The local network value has no case of its own and lands here.
        default:
            return "local";
    }
}

NetworkReachability Network::internetReachability() {
    return reachability.load();
}
void Network::SetReachability(NetworkReachability r) {
    reachability = r;
}

}  // namespace engine::sdk
