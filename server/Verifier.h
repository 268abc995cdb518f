#pragma once
// Verifier threads: each claims the oldest free pending run, checks its record against what the
// run claims, replays it in a child process (Replayer) and decides it. A claim that its verifier
// does not decide in time (the process died) lapses and the run is claimed again; only the
// latest claim can decide, so a run is decided exactly once.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Replayer.h"
#include "Settings.h"
#include "Store.h"

namespace server {

class Verifier {
public:
    Verifier(Store& store, const Settings& settings);
    ~Verifier();
    Verifier(const Verifier&) = delete;
    Verifier& operator=(const Verifier&) = delete;

    // Starts n threads.
    void Start(int n);
    // Stops the threads after the run each is on.
    void Stop();
    // A run was submitted: a waiting thread looks at once.
    void Wake();
    // Claims and decides at most one run; false when no run was free.
    bool VerifyOne();

    // Replays record bytes in a child process, stopped after wallSeconds.
    static ReplayOutcome ReplayInChild(const std::filesystem::path& program, const std::string& record,
                                       double maxGameSeconds, int wallSeconds);

private:
    void Loop();
    Store& store_;
    const Settings& settings_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    std::atomic<bool> stopping_{false};
};

}  // namespace server
