#pragma once
// Network reachability as the platform reports it. The offline services read it; the
// settings set it (it can be changed at any time, from any thread).
namespace engine::sdk {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};
const char* ToString(NetworkReachability r);

class Network {
public:
    static NetworkReachability internetReachability();
    static void SetReachability(NetworkReachability r);
};

}  // namespace engine::sdk
