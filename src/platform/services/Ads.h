#pragma once
// Advertising through a local provider that behaves like a real service: it initialises
// with a game id, reports placements ready a moment later, shows an advertisement and reports
// how it ended. Results arrive on a later frame (Services::Update), never inside Show.
// With a window the advertisement is a full-screen test overlay with a 5 s countdown and a
// close button; headless, readiness and outcomes are scripted.

#include <functional>
#include <string>
#include <string_view>

// How a shown advertisement ended.
enum class AdResult { Failed = 0, Skipped = 1, Finished = 2 };

// Receives the service's notifications on the main thread. Register with Ads::AddListener and
// remove before the listener goes away.
class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void OnAdsReady(std::string_view /*placementId*/) {}
    virtual void OnAdsDidError(std::string_view /*message*/) {}
    virtual void OnAdsDidStart(std::string_view /*placementId*/) {}
    virtual void OnAdsDidFinish(std::string_view /*placementId*/, AdResult /*result*/) {}
};

// What the headless provider does next (tests and the harness).
class AdScript {
public:
    // Makes a placement ready or not; a placement never named before becomes known.
    void SetReady(std::string_view placementId, bool ready);
    // Outcome of the next advertisement shown; afterwards it is Finished again.
    void SetNextOutcome(AdResult result);
};

class Ads {
public:
    Ads() = delete;

    static constexpr std::string_view kDefaultPlacement = "video";
    static constexpr std::string_view kRewardedPlacement = "rewardedVideo";
    // Length of the test advertisement in seconds of real time.
    static constexpr float kAdSeconds = 5.0f;
    // Delay before a placement is ready, after start-up and after each advertisement.
    static constexpr float kLoadSeconds = 1.0f;

    // Starts the service; an empty game id is refused.
    static void Initialize(std::string_view gameId, bool testMode);
    static bool isInitialized();
    static bool testMode();
    // True when the placement can show an advertisement now.
    static bool IsReady(std::string_view placementId = kDefaultPlacement);
    // Shows an advertisement; onFinish and the listeners hear how it ended on a later frame.
    // A placement that is not ready ends as Failed with an error notification.
    static void Show(std::string_view placementId = kDefaultPlacement, std::function<void(AdResult)> onFinish = {});
    // True from Show until the outcome is delivered.
    static bool isShowing();

    static void AddListener(AdsListener* listener);
    static void RemoveListener(AdsListener* listener);

    // Advertisements shown on a placement since the last Reset.
    static int ShownCount(std::string_view placementId);
    static AdScript& Script();

    // The back key on the test advertisement: closes it as the close button does (skipped
    // before the countdown ends). True when an advertisement screen took the key.
    static bool Back();
    // Advances loading, the overlay's countdown and pending notifications (once per frame).
    static void Update();
    // Back to the state before Initialize; listeners are forgotten.
    static void Reset();
};
