#pragma once
// A small typed signal: a lower part of the game raises an event, the parts above that care
// listen, and neither includes the other's header beyond the event type.
//
//   struct FighterOut { Controller& fighter; };
//   engine::Connection c = engine::Listen<FighterOut>([](const FighterOut& e) { ... });
//   engine::Raise(FighterOut{*this});
//
// Each world owns one signal per event type (World::signals()), so listeners of one game never
// hear another's and everything goes with the world. Listeners run in the order they connected;
// one that disconnects while the event runs is skipped, one that connects is first called on the
// next event. A Connection disconnects when it goes (keep it in the listening component), and
// may outlive its signal.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Connection {
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
    ~Connection() { Disconnect(); }
    Connection(Connection&& o) noexcept : alive_(std::move(o.alive_)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            alive_ = std::move(o.alive_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Disconnect() {
        if (alive_) *alive_ = false;
        alive_.reset();
    }
    bool connected() const { return alive_ && *alive_; }

private:
    std::shared_ptr<bool> alive_;
};

template <class... Args>
class Signal {
public:
    [[nodiscard]] Connection Connect(std::function<void(Args...)> listener) {
        auto alive = std::make_shared<bool>(true);
        slots_.push_back(Slot{std::move(listener), alive});
        return Connection(alive);
    }

    // How many listeners heard it.
    size_t Emit(Args... args) {
        // Listeners may connect or disconnect from inside: walk a copy of the list as it was.
        const std::vector<Slot> now = slots_;
        size_t heard = 0;
        for (const Slot& s : now)
            if (*s.alive) {
                s.listener(args...);
                ++heard;
            }
        Prune();
        return heard;
    }

    size_t listenerCount() const {
        size_t n = 0;
        for (const Slot& s : slots_) n += *s.alive ? 1 : 0;
        return n;
    }

private:
    struct Slot {
        std::function<void(Args...)> listener;
        std::shared_ptr<bool> alive;
    };
    void Prune() {
        std::erase_if(slots_, [](const Slot& s) { return !*s.alive; });
    }
    std::vector<Slot> slots_;
};

// The signals of one world, one per event type, made on first use.
class Signals {
public:
    template <class Event>
    Signal<const Event&>& Of() {
        auto& holder = signals_[std::type_index(typeid(Event))];
        if (!holder) holder = std::make_shared<Signal<const Event&>>();
        return *std::static_pointer_cast<Signal<const Event&>>(holder);
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> signals_;
};

}  // namespace engine
