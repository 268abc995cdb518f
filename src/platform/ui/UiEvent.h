#pragma once
// A list of callbacks a UI control invokes (click, value changed, end of edit).

#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Adds a callback; callbacks run in the order they were added.
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Calls every callback; one added or removed by a callback takes effect next time.
    void Invoke(Args... args) {
        if (listeners_.empty()) return;
        // Each callback runs from a copy: it may clear the list (a popup rebinding its buttons).
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
            Listener current = listeners_[i];
            current(args...);
        }
    }

private:
    std::vector<Listener> listeners_;
};
