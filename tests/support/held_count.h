#pragma once
// A count of a list held back on its worker connection: until the gate opens, the worker runs a statement
// that ends only then or when the count is stopped (its connection interrupted). Every worker count
// started while the object lives is held so.
#include "platform/db/database.h"

#include <atomic>
#include <memory>

namespace testing_support {

class HeldCount {
  public:
    HeldCount();
    // Opens the gate and waits for every worker count to end.
    ~HeldCount();
    HeldCount(const HeldCount&) = delete;
    HeldCount& operator=(const HeldCount&) = delete;

    // The counts held so far go on and are delivered.
    void release();
    // How many counts reached the gate (held, or let through since).
    int reached() const { return gate_->reached.load(); }
    // How many held counts were stopped before the gate opened.
    int stopped() const { return gate_->stopped.load(); }

    struct Gate {
        std::atomic<bool> open = false;
        std::atomic<int> reached = 0;
        std::atomic<int> stopped = 0;
    };

  private:
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

// Lets the event loop run until no worker count is running (at most 20 s); whether none is.
bool awaitNoBackgroundCount();

} // namespace testing_support
