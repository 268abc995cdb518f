/*
 * Takes pending runs from the store and settles them on a set of threads, replaying each in a
 * process of its own so that a crash there does not take the server down. A thread loops over
 * VerifyOne and sleeps when nothing was free. VerifyOne first refuses what the record alone
 * disproves, and only then pays for ReplayInChild, which sends the record through one pipe and
 * reads the outcome as text from another. The threads share the store, the settings and the wake
 * flag, so store and settings must outlive them.
 */
#include "Verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "Calendar.h"
#include "RunRules.h"

namespace server {

namespace {

// How long a child waits for its parent before it is looked at again, seconds.
constexpr int kParentWaitSeconds = 1;
// How long an idle thread sleeps when nothing wakes it, milliseconds.
constexpr int kIdleMilliseconds = 500;

// Gives up silently on an error such as EPIPE; the caller learns of a dead child from the missing
// outcome instead.
void WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

Verifier::Verifier(Store& store, const Settings& settings) : store_(store), settings_(settings) {}

// A std::thread destroyed while joinable ends the program. After an explicit Stop the list is
// empty and this does nothing more.
Verifier::~Verifier() { Stop(); }

void Verifier::Start(int n) {
    for (int i = 0; i < n; ++i) threads_.emplace_back([this] { Loop(); });
}

// The flag is set before Wake takes the mutex, so a thread about to sleep either sees it or is
// notified. It stays set: threads started afterwards would leave at once.
void Verifier::Stop() {
    stopping_ = true;
    Wake();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

void Verifier::Wake() {
    {
        const std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

void Verifier::Loop() {
    while (!stopping_) {
        bool worked = false;
        // An exception leaving the thread would end the process. Here worked stays false, so after
        // a store error the thread pauses before it tries again.
        try {
            worked = VerifyOne();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "salvo-server: verifier: %s\n", e.what());
        }
        if (worked) continue;
        std::unique_lock lock(mutex_);
        // woken_ keeps a wake that came while every thread was busy. The timeout finds runs no
        // Wake announces: deferred ones, lapsed claims and those submitted through another
        // process.
        wake_.wait_for(lock, std::chrono::milliseconds(kIdleMilliseconds),
                       [this] { return woken_ || stopping_.load(); });
        woken_ = false;
    }
}

bool Verifier::VerifyOne() {
    const std::optional<Claim> claim = store_.ClaimRun(Calendar::Now(), settings_.claimTimeoutSeconds);
    if (!claim) return false;
    const Run& run = claim->run;
    const std::string name = run.key.player + "/" + run.key.run;
    std::fprintf(stderr, "salvo-server: verifying %s (attempt %d)\n", name.c_str(), claim->attempt);
    // True means a run was handled, even when a later claim got there first, so Loop looks for the
    // next one without sleeping.
    const auto decide = [&](const Verdict& v) {
        const bool decided = store_.DecideRun(*claim, v, Calendar::Now());
        if (decided)
            std::fprintf(stderr, "salvo-server: %s %s%s%s\n", name.c_str(), v.verified ? "verified" : "rejected",
                         v.verified ? "" : ": ", v.reason.c_str());
        else
            std::fprintf(stderr, "salvo-server: %s was decided under a later claim\n", name.c_str());
        return true;
    };
    Verdict reject;
    // With maxAttempts 3, claims 1 to 3 may replay and claim 4 rejects. This ends the cycle for a
    // record whose replay is lost each time.
    if (claim->attempt > settings_.maxAttempts) {
        reject.reason = "the record could not be replayed in " + std::to_string(settings_.maxAttempts) + " tries";
        return decide(reject);
    }
    const RunRecord::Read read = RunRecord::Decode(run.replay);
    if (!read.record) {
        reject.reason = "the record cannot be read: " + read.refusal;
        return decide(reject);
    }
    std::optional<Run> parent;
    if (!run.parent.empty()) {
        // Looked up under the run's own player, so nobody can continue another player's run.
        parent = store_.FindRun({run.key.player, run.parent});
        if (!parent) {
            reject.reason = "its parent run " + run.parent + " is unknown";
            return decide(reject);
        }
        // The parent's end state is not known yet. Deferring frees this thread for other runs,
        // perhaps the parent itself.
        if (parent->status == RunStatus::Pending) {
            store_.DeferRun(*claim, Calendar::Now() + kParentWaitSeconds);
            return true;
        }
    }
    const std::optional<uint64_t> daySeed =
        run.mode == "daily" ? store_.FindDaySeed(run.day) : std::optional<uint64_t>();
    // An empty reason means the record passes.
    reject.reason = RunRules::CheckRecord(run, *read.record, daySeed, parent, settings_.maxTurns);
    if (!reject.reason.empty()) return decide(reject);
    const ReplayOutcome outcome =
        ReplayInChild(settings_.self, run.replay, settings_.maxGameSeconds, settings_.claimTimeoutSeconds);
    if (outcome.lost) {
        // The child died or ran out of time: leave the claim to lapse, and try again after it.
        std::fprintf(stderr, "salvo-server: %s: %s; tried again later\n", name.c_str(), outcome.reason.c_str());
        return true;
    }
    return decide(RunRules::Judge(run, outcome, Calendar::Now()));
}

ReplayOutcome Verifier::ReplayInChild(const std::filesystem::path& program, const std::string& record,
                                      double maxGameSeconds, int wallSeconds) {
    ReplayOutcome failed;
    failed.lost = true;
    int in[2], out[2];
    // Other threads fork at the same time. Without close-on-exec their children would hold copies
    // of these ends, and the end of file that finishes a read might not come. The dup2 copies on 0
    // and 1 lose the flag and survive exec.
    if (pipe2(in, O_CLOEXEC) != 0) {
        failed.reason = "the replay could not start: no pipe";
        return failed;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]), close(in[1]);
        failed.reason = "the replay could not start: no pipe";
        return failed;
    }
    // Built before fork, because the child of a threaded process must not allocate memory before
    // exec. The fraction is dropped: 90.7 becomes "90".
    const std::string seconds = std::to_string(static_cast<long long>(maxGameSeconds));
    const pid_t pid = fork();
    if (pid == 0) {
        // The child dies with the verifier, so a killed verifier leaves no replay behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(in[0], 0);
        dup2(out[1], 1);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, 2);
        execl(program.c_str(), program.c_str(), "--replay-child", "--max-game-seconds", seconds.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    close(in[0]);
    // While the parent held this write end, read could never report the child's end of file.
    close(out[1]);
    if (pid < 0) {
        close(in[1]), close(out[0]);
        failed.reason = "the replay could not start: no process";
        return failed;
    }
    // A child that dies before it reads gives EPIPE here (main ignores SIGPIPE), not a signal.
    WriteAll(in[1], record);
    // Gives the child the end of file after the last byte of the record.
    close(in[1]);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wallSeconds);
    bool timedOut = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        // A poll that timed out goes back to the deadline check, which ends the loop.
        if (r <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    // Killed before the wait, which would otherwise last as long as the replay. The pid cannot be
    // reused until waitpid has collected it.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (timedOut) {
        failed.reason = "the replay ran past " + std::to_string(wallSeconds) + " s";
        return failed;
    }
    // The last match counts, so earlier output does no harm. The status below is the raw wait
    // status: exit code 127 shows as 32512 (127 * 256).
    const size_t at = text.rfind("outcome ");
    if (at == std::string::npos) {
        failed.reason = "the replay ended without an outcome (status " + std::to_string(status) + ")";
        return failed;
    }
    const size_t end = text.find('\n', at);
    return ReplayOutcome::FromJson(text.substr(at + 8, end == std::string::npos ? std::string::npos : end - at - 8));
}

}  // namespace server
