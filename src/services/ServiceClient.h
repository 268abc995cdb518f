#pragma once
// The game's client of the Salvo service, on the app manager for the whole run. In the
// background it registers the player once a nickname is entered (again after the service
// forgot the player), sends a rename, sends the run queue oldest first, and follows the state
// of the runs the result screen shows; it also fetches the day's seed for the daily run. One
// request at a time, never waited for: a slow or dead service only delays its own answers.
// Failures are tried again after growing delays (1 s doubling to 5 min); a 401 carrying the
// service's time corrects the clock and signs afresh; a 429 waits its Retry-After.

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/data/WebRequest.h"
#include "services/ServiceApi.h"

class ServiceClient : public Component {
public:
    // What the game knows of one run.
    struct RunView {
        enum class Kind { Unknown, Queued, Pending, Verified, Rejected, Refused };
        Kind kind = Kind::Unknown;
        int rank = 0;
    };

    static constexpr double kFirstDelaySeconds = 1.0;
    static constexpr double kLongestDelaySeconds = 300.0;
    static constexpr double kPollSeconds = 1.5;
    static constexpr int kMaxPolls = 80;

    // The run's instance (on the app manager), or null.
    static ServiceClient* instance();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The state of run (a record identity), as far as this run of the game has heard.
    RunView StateOf(const std::string& run) const;
    // Follows run's state after it is sent (the result screen shows it).
    void Watch(const std::string& run);
    // Tries what waits now instead of after its delay (the player asked to retry).
    void Nudge();
    // The last request found no service (no answer, or an error of the service itself).
    bool Offline() const { return offline_; }
    // A request is under way or due.
    bool Busy() const;

    // The day's seed, once fetched (today's, by the service's clock).
    const std::optional<ServiceApi::Daily>& Daily() const { return daily_; }
    // Fetches the day's seed unless it is known for today or a fetch runs.
    void FetchDaily();
    // A fetch of the day's seed runs.
    bool FetchingDaily() const { return dailyRequest_.valid(); }
    // The last fetch of the day's seed failed.
    bool DailyFailed() const { return dailyFailed_; }

private:
    using Clock = std::chrono::steady_clock;
    enum class Job { None, Probe, Register, Rename, Submit, Poll };

    void StartNext();
    void Handle(Job job, const WebRequest& answer);
    void HandleRegister(const WebRequest& answer);
    void HandleRename(const WebRequest& answer);
    void HandleSubmit(const WebRequest& answer);
    void HandlePoll(const WebRequest& answer);
    void HandleDaily(const WebRequest& answer);
    // Common answers of a signed request: a 401 with the service's time, a 404 for a player the
    // service does not know, a 429. True when the answer was one of them.
    bool HandleAccountAnswer(const WebRequest& answer);
    // The service answered as it should: the delays start again.
    void Succeeded();
    // No answer or an error of the service: wait longer before the next try.
    void Failed(const std::string& what, const WebRequest& answer);
    void WaitSeconds(double seconds);

    WebRequest request_;
    Job job_ = Job::None;
    std::string jobRun_;
    std::string jobName_;
    Clock::time_point nextTry_{};
    double delay_ = 0.0;
    int clockFixes_ = 0;
    bool offline_ = false;
    bool probed_ = false;

    std::map<std::string, RunView> runs_;
    std::string watched_;
    int polls_ = 0;
    Clock::time_point nextPoll_{};

    static inline ServiceClient* _instance = nullptr;

    WebRequest dailyRequest_;
    std::optional<ServiceApi::Daily> daily_;
    bool dailyFailed_ = false;
};
