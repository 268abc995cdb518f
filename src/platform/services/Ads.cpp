/*
 * Turns readiness, starts, errors and endings into notices on one queue, which Ads::Update hands
 * out, telling the listeners first and the caller's own callback after them. Show marks an
 * advertisement as running and queues its start; with a window an overlay then runs until the
 * close button or Back ends it, and without one the ending is queued at once from the script.
 * Everything shares a single AdsState, whose showing flag stays set until the closing notice is
 * delivered, so a second Show before then is refused.
 */
#include "platform/services/Ads.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/services/ServiceOverlay.h"

namespace {

// Both kinds of readiness are kept for every placement, and Loaded picks the one that counts. A
// placement added by name after Initialize keeps readyAt at 0, so with a window it needs no
// loading time.
struct Placement {
    std::string id;
    bool scriptedReady = true;  // headless readiness
    double readyAt = 0.0;       // window: unscaled time from which it is loaded
    bool announced = false;     // the ready notification went out since it last loaded
    int shown = 0;
};

// Holds its own copies of the texts and the callback, because the caller's string views may be
// gone by the time Update delivers it.
struct Notice {
    enum class Kind { Ready, Start, Error, Finish };
    Kind kind = Kind::Ready;
    std::string placement;
    std::string message;
    AdResult result = AdResult::Failed;
    std::function<void(AdResult)> onFinish;
    // Set by EndShow alone. The Finish of a refused Show leaves it false, so refusing a second
    // advertisement does not end the one on screen.
    bool endsShow = false;
};

// The test advertisement on screen (window only).
struct Overlay {
    ServiceOverlay::Layer layer;
    float elapsed = 0.0f;
    ServiceOverlay::TapTracker taps;
    ServiceOverlay::Label title;
    ServiceOverlay::Label kind;
    ServiceOverlay::Label countdown;
    ServiceOverlay::Label caption;
};

struct AdsState {
    bool initialized = false;
    bool testMode = false;
    std::vector<Placement> placements;
    std::vector<AdsListener*> listeners;
    std::vector<AdsListener*> dispatch;  // snapshot while notifying
    // Update swaps this with delivering and walks that one, so a callback that calls Show appends
    // here without disturbing the loop.
    std::vector<Notice> queue;
    std::vector<Notice> delivering;
    bool showing = false;
    std::string showingPlacement;
    std::function<void(AdResult)> showingCallback;
    AdResult nextOutcome = AdResult::Finished;
    Overlay overlay;

    // Both built-in placements exist from first use, so the script can change them before
    // Initialize.
    AdsState() { ResetPlacements(); }
    void ResetPlacements() {
        placements.clear();
        placements.push_back({std::string(Ads::kDefaultPlacement)});
        placements.push_back({std::string(Ads::kRewardedPlacement)});
    }
};

AdsState& State() {
    static AdsState state;
    return state;
}

// Without a window nobody can watch or close an advertisement: outcomes follow the script.
bool Scripted() { return !ServiceOverlay::HasWindow(); }

// The pointer goes into the placements vector and holds only until a placement is added or the
// list is reset.
Placement* Find(std::string_view id) {
    for (Placement& p : State().placements)
        if (p.id == id) return &p;
    return nullptr;
}

// With a window, Initialize at 10.0 s gives readyAt 11.0 under the one-second kLoadSeconds, and
// the placement counts as loaded from the first frame at or past that.
bool Loaded(const Placement& p) { return Scripted() ? p.scriptedReady : Time::unscaledTime() >= p.readyAt; }

void Push(Notice::Kind kind, std::string_view placement, std::string message = {}, AdResult result = AdResult::Failed,
          std::function<void(AdResult)> onFinish = {}, bool endsShow = false) {
    Notice n;
    n.kind = kind;
    n.placement.assign(placement);
    n.message = std::move(message);
    n.result = result;
    n.onFinish = std::move(onFinish);
    n.endsShow = endsShow;
    State().queue.push_back(std::move(n));
}

Rect CloseButton() {
    const Vector2 size = ServiceOverlay::ScreenSize();
    const Rect safe = Screen::safeArea();
    // The safe area is measured from the bottom of the screen and the overlay from the top, hence
    // the flip. On a 1080 x 1920 screen with a safe area from 0 to 1840 the inset is 80, the side
    // 118.8 and the margin 43.2, which puts the button at (918, 123.2).
    const float topInset = std::max(0.0f, size.y - (safe.y + safe.height));
    const float side = std::max(48.0f, size.x * 0.11f);
    const float margin = size.x * 0.04f;
    return {size.x - side - margin, topInset + margin, side, side};
}

// Only draws: elapsed is advanced in RunOverlay, so drawing a frame twice does not shorten the
// countdown.
void DrawOverlay(DrawList& list) {
    AdsState& s = State();
    Overlay& o = s.overlay;
    const Vector2 size = ServiceOverlay::ScreenSize();
    const float remaining = std::max(0.0f, Ads::kAdSeconds - o.elapsed);
    const bool done = remaining <= 0.0f;

    ServiceOverlay::Fill(list, {0, 0, size.x, size.y}, {0.05f, 0.06f, 0.09f, 0.97f});
    const Rect panel = {size.x * 0.08f, size.y * 0.28f, size.x * 0.84f, size.y * 0.44f};
    ServiceOverlay::Fill(list, panel, {0.15f, 0.17f, 0.24f, 1.0f});
    ServiceOverlay::Fill(list, {panel.x, panel.y, panel.width, size.y * 0.008f}, {0.98f, 0.74f, 0.22f, 1.0f});

    // Text sizes scale with the screen height: unit is 32 at 960 pixels and 64 at 1920.
    const float unit = size.y / 960.0f * 32.0f;
    o.title.Set("Test advertisement", {panel.x, panel.y + panel.height * 0.06f, panel.width, unit * 1.6f}, unit * 1.1f,
                Color::white());
    o.kind.Set(s.showingPlacement == Ads::kRewardedPlacement ? "Rewarded video" : "Interstitial",
               {panel.x, panel.y + panel.height * 0.2f, panel.width, unit * 1.2f}, unit * 0.7f,
               {0.7f, 0.74f, 0.82f, 1.0f});
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Rounding up shows 5 at the start and 1 with 0.8 s left. The clamp keeps the index inside
    // kDigits should kAdSeconds grow past 9.
    const int seconds = std::clamp(static_cast<int>(std::ceil(remaining)), 0, 9);
    o.countdown.Set(done ? "" : kDigits[seconds], {panel.x, panel.y + panel.height * 0.34f, panel.width, unit * 4.0f},
                    unit * 3.2f, {0.98f, 0.74f, 0.22f, 1.0f});
    o.caption.Set(done ? "Thanks for watching. Close to continue." : "Closing now skips it.",
                  {panel.x + panel.width * 0.05f, panel.y + panel.height * 0.68f, panel.width * 0.9f, unit * 2.0f},
                  unit * 0.7f, {0.85f, 0.87f, 0.92f, 1.0f});
    o.title.Draw(list);
    o.kind.Draw(list);
    o.countdown.Draw(list);
    o.caption.Draw(list);

    const Rect bar = {panel.x + panel.width * 0.08f, panel.y + panel.height * 0.88f, panel.width * 0.84f,
                      size.y * 0.012f};
    ServiceOverlay::Fill(list, bar, {0.28f, 0.3f, 0.38f, 1.0f});
    ServiceOverlay::Fill(list, {bar.x, bar.y, bar.width * Mathf::Clamp01(o.elapsed / Ads::kAdSeconds), bar.height},
                         {0.98f, 0.74f, 0.22f, 1.0f});

    const Rect close = CloseButton();
    ServiceOverlay::Fill(list, close, {0.25f, 0.27f, 0.34f, 0.95f});
    const float inset = close.width * 0.3f;
    ServiceOverlay::Cross(list, {close.x + inset, close.y + inset, close.width - 2 * inset, close.height - 2 * inset},
                          std::max(3.0f, close.width * 0.08f), Color::white());
}

void OpenOverlay() {
    Overlay& o = State().overlay;
    // Cleared on opening and not on closing, because DismissOverlay still reads it after the layer
    // is closed.
    o.elapsed = 0.0f;
    o.taps.Reset();
    o.layer.Open(DrawOverlay);
}

void CloseOverlay() { State().overlay.layer.Close(); }

// Leaves showing set; Update clears it when this notice is delivered, so isShowing stays true
// until then.
void EndShow(AdResult result) {
    AdsState& s = State();
    Push(Notice::Kind::Finish, s.showingPlacement, {}, result, std::move(s.showingCallback), true);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    s.showingCallback = nullptr;
}

void Notify(const Notice& n) {
    AdsState& s = State();
    // Callbacks may add or remove listeners, which would invalidate a loop over the live list. One
    // added during this round first hears the next notice.
    s.dispatch = s.listeners;
    for (AdsListener* l : s.dispatch) {
        // A listener removed by an earlier one in this round hears nothing more.
        if (std::find(s.listeners.begin(), s.listeners.end(), l) == s.listeners.end()) continue;
        switch (n.kind) {
            case Notice::Kind::Ready: l->OnAdsReady(n.placement); break;
            case Notice::Kind::Start: l->OnAdsDidStart(n.placement); break;
            case Notice::Kind::Error: l->OnAdsDidError(n.message); break;
            case Notice::Kind::Finish: l->OnAdsDidFinish(n.placement, n.result); break;
        }
    }
}

// The announced flag limits this to one Ready notice per load, although it runs on every update.
void AnnounceLoaded() {
    AdsState& s = State();
    if (!s.initialized) return;
    for (Placement& p : s.placements) {
        if (p.announced || !Loaded(p)) continue;
        p.announced = true;
        Push(Notice::Kind::Ready, p.id);
    }
}

// Ends the advertisement on screen the way its close button does.
void DismissOverlay() {
    CloseOverlay();
    // Closing at 3.2 s gives Skipped, at 5 s or later Finished. Reaching the end does not close
    // the overlay by itself.
    EndShow(State().overlay.elapsed >= Ads::kAdSeconds ? AdResult::Finished : AdResult::Skipped);
}

void RunOverlay() {
    AdsState& s = State();
    Overlay& o = s.overlay;
    // Between closing and delivery showing is still true, so the layer is checked too; otherwise
    // another tap could queue a second Finish.
    if (!s.showing || !o.layer.IsOpen()) return;
    o.elapsed += Time::unscaledDeltaTime();
    if (o.taps.Tapped(CloseButton())) DismissOverlay();
}

}  // namespace

void AdScript::SetReady(std::string_view placementId, bool ready) {
    if (placementId.empty()) {
        Debug::LogWarning("Ads: a placement needs a name");
        return;
    }
    Placement* p = Find(placementId);
    if (!p) {
        State().placements.push_back({std::string(placementId)});
        p = &State().placements.back();
    }
    // Only a change re-arms the Ready notice, so repeating SetReady(true) announces nothing new.
    if (p->scriptedReady != ready) p->announced = false;
    p->scriptedReady = ready;
}

void AdScript::SetNextOutcome(AdResult result) { State().nextOutcome = result; }

void Ads::Initialize(std::string_view gameId, bool testMode) {
    AdsState& s = State();
    if (gameId.empty()) {
        Debug::LogError("Ads: initialisation refused, the game id is empty");
        return;
    }
    // A repeated call keeps the first testMode and does not restart loading.
    if (s.initialized) return;
    s.initialized = true;
    s.testMode = testMode;
    for (Placement& p : s.placements) {
        p.readyAt = Time::unscaledTime() + kLoadSeconds;
        p.announced = false;
    }
    Debug::Log("Ads: initialised with game id " + std::string(gameId) + (testMode ? " (test mode)" : ""));
}

bool Ads::isInitialized() { return State().initialized; }

bool Ads::testMode() { return State().testMode; }

bool Ads::IsReady(std::string_view placementId) {
    const AdsState& s = State();
    const Placement* p = Find(placementId);
    return s.initialized && !s.showing && p && Loaded(*p);
}

void Ads::Show(std::string_view placementId, std::function<void(AdResult)> onFinish) {
    AdsState& s = State();
    if (!IsReady(placementId)) {
        // The reasons are tested in the order that IsReady needs them, so the message names the
        // first condition that failed.
        std::string why = !s.initialized      ? "Ads: not initialised, cannot show " + std::string(placementId)
                          : s.showing         ? "Ads: an advertisement is already showing"
                          : Find(placementId) ? "Ads: placement not ready: " + std::string(placementId)
                                              : "Ads: unknown placement: " + std::string(placementId);
        Debug::LogWarning(why);
        Push(Notice::Kind::Error, placementId, why);
        Push(Notice::Kind::Finish, placementId, {}, AdResult::Failed, std::move(onFinish));
        return;
    }
    Placement* p = Find(placementId);
    ++p->shown;
    s.showing = true;
    s.showingPlacement.assign(placementId);
    s.showingCallback = std::move(onFinish);
    // Queued before any ending, so listeners hear the start first even when the script ends the
    // advertisement within this same call.
    Push(Notice::Kind::Start, p->id);
    if (Scripted()) {
        EndShow(s.nextOutcome);
        // A scripted outcome serves one advertisement; a refused Show returns earlier and does not
        // use it up.
        s.nextOutcome = AdResult::Finished;
    } else {
        OpenOverlay();
    }
}

bool Ads::isShowing() { return State().showing; }

void Ads::AddListener(AdsListener* listener) {
    // Null and repeated registrations are ignored, so a listener hears each notice once and one
    // RemoveListener is enough.
    auto& list = State().listeners;
    if (listener && std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void Ads::RemoveListener(AdsListener* listener) {
    auto& list = State().listeners;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

int Ads::ShownCount(std::string_view placementId) {
    const Placement* p = Find(placementId);
    return p ? p->shown : 0;
}

AdScript& Ads::Script() {
    static AdScript script;
    return script;
}

bool Ads::Back() {
    AdsState& s = State();
    if (!s.showing || !s.overlay.layer.IsOpen()) return false;
    // The outcome is only queued here; listeners and the callback hear it on the next Update.
    DismissOverlay();
    return true;
}

void Ads::Update() {
    AdsState& s = State();
    // Both steps run before the swap, so a tap on the close button or a finished load is reported
    // in this same update.
    RunOverlay();
    AnnounceLoaded();
    // Notices raised by the callbacks below go out on the next update.
    s.delivering.swap(s.queue);
    for (Notice& n : s.delivering) {
        if (n.endsShow) {
            // Cleared before anyone is told, so a callback may call Show again. Without a window
            // that succeeds if the script has the placement ready; with one the same placement
            // must first load for kLoadSeconds.
            s.showing = false;
            if (Placement* p = Find(n.placement)) {
                p->readyAt = Time::unscaledTime() + kLoadSeconds;
                // A scripted placement does not reload after a show, so it is not announced again.
                if (!Scripted()) p->announced = false;
            }
        }
        Notify(n);
        if (n.kind == Notice::Kind::Finish && n.onFinish) n.onFinish(n.result);
    }
    s.delivering.clear();
}

// Shown counts and placements added by the script go as well. The callback of an advertisement
// still on screen is dropped without being called.
void Ads::Reset() {
    CloseOverlay();
    AdsState& s = State();
    s.initialized = false;
    s.testMode = false;
    s.ResetPlacements();
    s.listeners.clear();
    s.queue.clear();
    s.showing = false;
    s.showingPlacement.clear();
    s.showingCallback = nullptr;
    s.nextOutcome = AdResult::Finished;
}
