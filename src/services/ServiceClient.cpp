/*
 * Drives one request slot from a per-frame poll: Update takes a finished answer out, hands it to
 * the handler of its job, then lets StartNext fill the slot with the most urgent work. Handlers
 * never send anything themselves; they change the account, the queue, the run views or the
 * earliest time of the next try, and StartNext decides again from that state. The day's seed has
 * its own slot and neither waits for the other work nor delays it. Nothing is signed before
 * registration has stored a player and secret, so queued runs wait until then.
 */
#include "services/ServiceClient.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "profile/Account.h"
#include "profile/GameData.h"
#include "profile/RunQueue.h"

namespace {

// Signed requests refused for the clock in a row before the client waits like any failure.
constexpr int kMaxClockFixes = 2;

bool Is2xx(int status) { return status >= 200 && status < 300; }

// What an answer says, for a log line: plain text only, never a header or the secret.
std::string Why(const WebRequest& answer) {
    // Status 0 means no HTTP answer came, so the transport's error is the only text there is.
    // Otherwise the line reads like "HTTP 400: reason", or just "HTTP 400" when the body gives
    // none.
    if (answer.status() == 0) return ServiceApi::Plain(answer.error());
    const std::string reason = ServiceApi::ReadReason(answer.text());
    return "HTTP " + std::to_string(answer.status()) + (reason.empty() ? "" : ": " + reason);
}

// The nickname the client may send: set, and not the one the service refused.
bool NameToSend(std::string& name) {
    // name is filled even when the result is false, so callers must go by the result.
    name = GameData::NickName();
    return !name.empty() && name != Account::RefusedName();
}

}  // namespace

ServiceClient* ServiceClient::instance() { return _instance; }

void ServiceClient::Awake() { _instance = this; }

void ServiceClient::OnDestroy() {
    // Clears the pointer only if it is still this object, so destroying an older client leaves a
    // newer one reachable.
    if (_instance == this) _instance = nullptr;
}

void ServiceClient::Update() {
    if (dailyRequest_.valid() && dailyRequest_.isDone()) {
        const WebRequest answer = std::move(dailyRequest_);
        dailyRequest_ = WebRequest();
        HandleDaily(answer);
    }
    if (request_.valid()) {
        if (!request_.isDone()) return;
        // The slot and job are cleared before the answer is handled, so each answer is handled
        // once and StartNext can use the slot in the same update.
        const WebRequest answer = std::move(request_);
        request_ = WebRequest();
        const Job job = job_;
        job_ = Job::None;
        Handle(job, answer);
    }
    StartNext();
}

bool ServiceClient::Busy() const {
    if (request_.valid()) return true;
    // With no server, queued runs do not count as busy, since nothing can send them.
    return ServiceApi::Online() && RunQueue::Size() > 0;
}

ServiceClient::RunView ServiceClient::StateOf(const std::string& run) const {
    // Looks up with find, not operator[], so asking about an unknown run adds no entry.
    const auto found = runs_.find(run);
    return found == runs_.end() ? RunView{} : found->second;
}

void ServiceClient::Watch(const std::string& run) {
    if (run.empty()) return;
    watched_ = run;
    polls_ = 0;
    nextPoll_ = Clock::now();
    // A run already heard of keeps its state; only a new one starts as Queued.
    if (runs_.find(run) == runs_.end()) runs_[run].kind = RunView::Kind::Queued;
}

void ServiceClient::Nudge() {
    nextTry_ = Clock::now();
    // With the delay cleared, another failure waits 1 s again instead of the next doubled step.
    delay_ = 0.0;
}

void ServiceClient::FetchDaily() {
    if (!ServiceApi::Online() || dailyRequest_.valid()) return;
    // The day is compared by the service's clock in UTC, so a seed held past midnight there no
    // longer counts and is fetched again.
    if (daily_ && daily_->day == ServiceApi::DayOf(ServiceApi::Now())) return;
    dailyFailed_ = false;
    dailyRequest_ = ServiceApi::Request("GET", "/v1/daily");
}

// The order of the branches is the priority: probe, register, rename, submit, poll. Each one notes
// in jobName_ or jobRun_ what it was about, because the handler needs that when the answer comes
// and the current nickname or watched run may have changed by then.
void ServiceClient::StartNext() {
    const Clock::time_point now = Clock::now();
    if (!ServiceApi::Online()) {
        // A page served by the service itself talks to its own origin.
        const std::string origin = WebRequest::PageOrigin();
        if (probed_ || origin.empty()) return;
        probed_ = true;
        WebRequest::Ask ask;
        ask.maxBytes = ServiceApi::kMaxAnswerBytes;
        ask.timeoutSeconds = ServiceApi::kTimeoutSeconds;
        request_ = WebRequest::Send(origin + "/v1/health", std::move(ask));
        jobName_ = origin;
        job_ = Job::Probe;
        return;
    }
    if (now < nextTry_) return;
    std::string name;
    if (!Account::Registered()) {
        // Without a usable nickname nothing else is tried either, as the requests below need a
        // registered player.
        if (!NameToSend(name)) return;
        jobName_ = name;
        job_ = Job::Register;
        request_ = ServiceApi::Request("POST", "/v1/players", ServiceApi::RegisterBody(name, GameData::CountryCode()));
        return;
    }
    const std::string player = Account::PlayerId();
    const std::string secret = Account::Secret();
    if (NameToSend(name) && name != Account::RegisteredName()) {
        jobName_ = name;
        job_ = Job::Rename;
        request_ = ServiceApi::Request("PATCH", "/v1/players/" + player, ServiceApi::RenameBody(name), player, secret);
        return;
    }
    if (RunQueue::Size() > 0) {
        // The run leaves the queue in HandleSubmit, once the service has taken or refused it, so a
        // failed send tries the same run again.
        std::string body = RunQueue::Front();
        jobRun_ = ServiceApi::RunIdOf(body);
        job_ = Job::Submit;
        request_ = ServiceApi::Request("POST", "/v1/runs", std::move(body), player, secret);
        return;
    }
    if (!watched_.empty() && now >= nextPoll_) {
        const RunView view = StateOf(watched_);
        // Only a Pending run is worth asking about. A Queued one stays watched until it is sent; a
        // final state, or 80 polls (about two minutes at 1.5 s apart), ends the watch.
        if (view.kind != RunView::Kind::Pending || polls_ >= kMaxPolls) {
            if (view.kind != RunView::Kind::Queued) watched_.clear();
            return;
        }
        ++polls_;
        jobRun_ = watched_;
        job_ = Job::Poll;
        request_ = ServiceApi::Request("GET", "/v1/runs/" + watched_, {}, player, secret);
    }
}

void ServiceClient::Handle(Job job, const WebRequest& answer) {
    switch (job) {
        case Job::Probe:
            // A web host may answer an unknown path with a page and a success status, so the body
            // must also begin like a JSON object. After any other answer the client stays offline,
            // as probed_ prevents a second probe.
            if (answer.result() == WebRequest::Result::Success && !answer.text().empty() &&
                answer.text().front() == '{') {
                Debug::Log("Service: the page's own origin is the service");
                ServiceApi::SetServer(jobName_);
            }
            return;
        case Job::Register: return HandleRegister(answer);
        case Job::Rename: return HandleRename(answer);
        case Job::Submit: return HandleSubmit(answer);
        case Job::Poll: return HandlePoll(answer);
        case Job::None: return;
    }
}

void ServiceClient::HandleRegister(const WebRequest& answer) {
    if (Is2xx(answer.status())) {
        const auto registered = ServiceApi::ReadRegistered(answer.text());
        if (!registered) return Failed("registration answer malformed", answer);
        // Registration counts only once it is saved; otherwise it is tried again after a delay.
        if (!Account::Register(registered->player, registered->secret, jobName_))
            return Failed("registration not saved", answer);
        Debug::Log("Service: registered as player " + ServiceApi::Plain(registered->player));
        return Succeeded();
    }
    if (answer.status() == 400) {
        Debug::LogWarning("Service: the nickname was refused (" + Why(answer) + "); asking for another");
        // Remembering the refused name makes NameToSend return false until the player enters
        // another, which keeps the same name from being sent over and over. It ends in Succeeded
        // because the service did answer.
        Account::RefusedName(jobName_);
        return Succeeded();
    }
    if (answer.status() == 429) {
        WaitSeconds(ServiceApi::RetryAfterSeconds(answer.retryAfter()).value_or(60));
        return;
    }
    Failed("registration", answer);
}

void ServiceClient::HandleRename(const WebRequest& answer) {
    if (Is2xx(answer.status())) {
        // Stored only on success: while the names differ, StartNext keeps choosing the rename.
        Account::RegisteredName(jobName_);
        return Succeeded();
    }
    if (answer.status() == 400) {
        Debug::LogWarning("Service: the new nickname was refused (" + Why(answer) + "); asking for another");
        // The old registration stays valid, so queued runs go on being sent under it.
        Account::RefusedName(jobName_);
        return Succeeded();
    }
    if (HandleAccountAnswer(answer)) return;
    Failed("rename", answer);
}

void ServiceClient::HandleSubmit(const WebRequest& answer) {
    const int status = answer.status();
    if (Is2xx(status)) {
        RunView& view = runs_[jobRun_];
        // Any 2xx means the run was taken, so it is Pending even when the body cannot be read;
        // polling then finds out the rest.
        view.kind = RunView::Kind::Pending;
        if (const auto state = ServiceApi::ReadRunState(answer.text())) {
            if (state->state == ServiceApi::RunState::State::Verified) view.kind = RunView::Kind::Verified;
            if (state->state == ServiceApi::RunState::State::Rejected) view.kind = RunView::Kind::Rejected;
            view.rank = state->rank;
        }
        RunQueue::Pop();
        Debug::Log("Service: run " + ServiceApi::Plain(jobRun_) + " sent, " + std::to_string(RunQueue::Size()) +
                   " waiting");
        // The first poll of a run on screen comes half a second after it was sent.
        if (jobRun_ == watched_) nextPoll_ = Clock::now() + std::chrono::milliseconds(500);
        return Succeeded();
    }
    // The service has read the run and will never take it: trying again cannot help.
    if (status == 400 || status == 409 || status == 413 || status == 422) {
        Debug::LogWarning("Service: run " + ServiceApi::Plain(jobRun_) + " refused for good (" + Why(answer) + ")");
        runs_[jobRun_].kind = RunView::Kind::Refused;
        RunQueue::Pop();
        return Succeeded();
    }
    // A 404 here concerns the player, not the run: the run stays queued and is sent after the new
    // registration.
    if (HandleAccountAnswer(answer)) return;
    Failed("run " + ServiceApi::Plain(jobRun_), answer);
}

void ServiceClient::HandlePoll(const WebRequest& answer) {
    if (Is2xx(answer.status())) {
        offline_ = false;
        // An unreadable body leaves the view as it was, so a Pending run is simply polled again.
        RunView& view = runs_[jobRun_];
        if (const auto state = ServiceApi::ReadRunState(answer.text())) {
            if (state->state == ServiceApi::RunState::State::Verified) view.kind = RunView::Kind::Verified;
            if (state->state == ServiceApi::RunState::State::Rejected) {
                view.kind = RunView::Kind::Rejected;
                Debug::LogWarning("Service: run " + ServiceApi::Plain(jobRun_) + " rejected: " + state->reason);
            }
            view.rank = state->rank;
        }
        nextPoll_ = Clock::now() + std::chrono::milliseconds(static_cast<int>(kPollSeconds * 1000));
        return;
    }
    // A run the service does not know (yet) says nothing about the player.
    if (answer.status() != 404 && HandleAccountAnswer(answer)) return;
    // Polls are only for the screen: a failing one stops, and nothing else waits for it.
    nextPoll_ = Clock::now() + std::chrono::seconds(10);
    offline_ = answer.status() == 0 || answer.status() >= 500;
}

// A failure keeps any seed fetched earlier and plans no retry; that takes another FetchDaily call.
void ServiceClient::HandleDaily(const WebRequest& answer) {
    if (answer.result() == WebRequest::Result::Success) {
        if (auto daily = ServiceApi::ReadDaily(answer.text())) {
            daily_ = std::move(daily);
            dailyFailed_ = false;
            offline_ = false;
            return;
        }
        Debug::LogWarning("Service: the day's seed came malformed");
    } else {
        Debug::LogWarning("Service: no day's seed (" + Why(answer) + ")");
    }
    dailyFailed_ = true;
}

bool ServiceClient::HandleAccountAnswer(const WebRequest& answer) {
    const int status = answer.status();
    if (status == 401) {
        const auto serverTime = ServiceApi::ReadServerTime(answer.text());
        // At most two corrections in a row; a further 401 goes through Failed, so a wrong secret
        // cannot cause an endless loop of immediate requests.
        if (serverTime && clockFixes_ < kMaxClockFixes) {
            ++clockFixes_;
            // Now() already includes the stored offset, so that is taken out first to get the
            // device's own time. With device time 1000, stored offset 5 and service time 1030:
            // 1030 - (1005 - 5) = 30, which replaces the 5.
            const long long offset = *serverTime - (ServiceApi::Now() - Account::ClockOffset());
            Account::ClockOffset(offset);
            Debug::LogWarning("Service: signature refused (" + Why(answer) + "); the clock is " +
                              std::to_string(offset) + " s off the service's, signing again");
            nextTry_ = Clock::now();
            return true;
        }
        Failed("signed request", answer);
        return true;
    }
    if (status == 404) {
        Debug::LogWarning("Service: the service does not know this player; registering again");
        // With the account forgotten, StartNext registers the nickname again before it sends
        // anything signed.
        Account::Forget();
        nextTry_ = Clock::now();
        return true;
    }
    if (status == 429) {
        WaitSeconds(ServiceApi::RetryAfterSeconds(answer.retryAfter()).value_or(60));
        return true;
    }
    return false;
}

void ServiceClient::Succeeded() {
    offline_ = false;
    delay_ = 0.0;
    // Clock corrections are counted in a row, so a request that went through starts the count
    // again.
    clockFixes_ = 0;
    nextTry_ = Clock::now();
}

void ServiceClient::Failed(const std::string& what, const WebRequest& answer) {
    // A 4xx still proves the service is there, so it does not count as offline.
    offline_ = answer.status() == 0 || answer.status() >= 500;
    // Zero cannot be doubled, so the first failure takes 1 s; then 2, 4 and so on to 256, and 300
    // from there on.
    delay_ = delay_ <= 0.0 ? kFirstDelaySeconds : std::min(delay_ * 2.0, kLongestDelaySeconds);
    Debug::LogWarning("Service: " + what + " not done (" + Why(answer) + "); trying again in " +
                      std::to_string(static_cast<int>(delay_)) + " s");
    WaitSeconds(delay_);
}

void ServiceClient::WaitSeconds(double seconds) {
    // Counted in milliseconds to keep fractions, and on the steady clock, so changing the device's
    // date neither shortens nor stretches a wait.
    nextTry_ = Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}
