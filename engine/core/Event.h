/*
 * Keeps a list of callbacks and calls them in the order they were added. Removal only marks an
 * entry dead; Compact erases dead entries once no raise is running, so indices stay valid while
 * Invoke walks the list. Nothing here locks, so use from several threads needs outside
 * synchronisation. Owners are held as raw pointers and must be unsubscribed before they are
 * destroyed.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace Engine {

// A multicast callback. Handlers added during a raise are called from the next raise on; a handler
// removed during a raise is not called again, even later in the same raise.
template <typename... Args>
class Event {
public:
    using Token = std::uint64_t;

    // Such a handler has a null owner and an empty key, so it is removed by its token, by Clear or
    // by RemoveAll(nullptr).
    Token Add(std::function<void(Args...)> handler) { return AddEntry(std::move(handler), nullptr, {}); }

    template <typename Owner>
    Token Add(Owner* owner, void (Owner::*member)(Args...)) {
        return AddEntry([owner, member](Args... args) { (owner->*member)(args...); }, owner, KeyOf(member));
    }

    void Remove(Token token) {
        for (auto& entry : entries_) {
            if (entry.token == token) entry.alive = false;
        }
        Compact();
    }

    template <typename Owner>
    void Remove(Owner* owner, void (Owner::*member)(Args...)) {
        const MemberKey key = KeyOf(member);
        for (auto& entry : entries_) {
            // Testing alive matters during a raise: if a handler was added twice, the first Remove
            // leaves a dead entry in place, and the second must skip it to reach the other one.
            if (entry.alive && entry.owner == owner && entry.member == key) {
                entry.alive = false;
                break;
            }
        }
        Compact();
    }

    // Removes every handler bound to `owner`.
    void RemoveAll(const void* owner) {
        for (auto& entry : entries_) {
            if (entry.owner == owner) entry.alive = false;
        }
        Compact();
    }

    void Clear() {
        for (auto& entry : entries_) entry.alive = false;
        Compact();
    }

    [[nodiscard]] bool HasSubscribers() const {
        for (const auto& entry : entries_) {
            if (entry.alive) return true;
        }
        return false;
    }

    void Invoke(Args... args) {
        // Fixed before the loop, so entries appended by handlers lie beyond it and wait for the
        // next raise.
        const std::size_t count = entries_.size();
        ++raising_;
        for (std::size_t i = 0; i < count; ++i) {
            if (!entries_[i].alive) continue;
            // Copy: the handler may add entries and reallocate the vector.
            auto handler = entries_[i].handler;
            // Passed as lvalues, not moved, so one handler can't empty an argument that a later
            // handler still needs.
            handler(args...);
        }
        --raising_;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    using MemberKey = std::vector<unsigned char>;

    struct Entry {
        Token token;
        std::function<void(Args...)> handler;
        const void* owner;
        MemberKey member;
        bool alive = true;
    };

    // Pointers to members of different classes have different types; storing their bytes lets one
    // list hold and compare them.
    template <typename M>
    static MemberKey KeyOf(M member) {
        MemberKey key(sizeof(M));
        std::memcpy(key.data(), &member, sizeof(M));
        return key;
    }

    Token AddEntry(std::function<void(Args...)> handler, const void* owner, MemberKey member) {
        const Token token = ++lastToken_;
        entries_.push_back({token, std::move(handler), owner, std::move(member), true});
        return token;
    }

    void Compact() {
        // raising_ is a depth: a raise nested in a handler takes it from 1 to 2 and back to 1, so
        // only the outermost raise erases.
        if (raising_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    }

    std::vector<Entry> entries_;
    Token lastToken_ = 0;
    int raising_ = 0;
};

}  // namespace Engine
