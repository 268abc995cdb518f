#pragma once
// The game's one gateway to the advertising service: readiness, interstitials, and rewarded
// videos whose outcome goes back to the screen that asked. A reward callback belongs to the
// scene that registered it: it runs at most once, only for a rewarded video's outcome, and
// is dropped as soon as that scene is gone.

#include <functional>
#include <string>
#include <string_view>

#include "platform/services/Ads.h"
#include "profile/Settings.h"
#include "services/Singleton.h"

class Scene;

class ADManager : public Singleton<ADManager>, public AdsListener {
public:
    // The game's identifier at the advertising service.
    std::string gameId = std::string(Settings::kAdsGameId);
    // Placement of rewarded videos.
    std::string myPlacementId = std::string(Settings::kRewardedPlacement);
    // The service runs in test mode (test advertisements only).
    bool testMode = true;
    // Reward callback of the pending rewarded request, or empty.
    std::function<void(AdResult)> action;

    // Registers as the service's listener and initialises it.
    void Start() override;
    // Drops a pending callback whose scene has been replaced.
    void Update() override;
    // Unregisters from the service.
    void OnDestroy() override;

    // True when the default placement can show an advertisement now.
    bool IsReady() const;
    // Shows an interstitial on the default placement, or logs that none is ready.
    void ShowInterstitialAd();
    // Shows a rewarded video and later calls callback with its outcome. Returns false (after
    // logging) when no video is ready and none is on screen: then no outcome reaches the callback.
    bool ShowRewardedVideo(std::function<void(AdResult)> callback);

    // Told the words for the player when a rewarded video grants nothing: skipped, failed, or
    // none to show. The common overlay sets it to its toast while it lives; empty: nobody told.
    static void SetMissedRewardNotice(std::function<void(std::string_view)> notice);
    static constexpr std::string_view kSkippedNotice = "Video skipped: no reward this time.";
    static constexpr std::string_view kFailedNotice = "The video could not finish: no reward.";
    static constexpr std::string_view kNotReadyNotice = "No video right now. Try again later.";

    // A placement has loaded; screens ask IsReady when they need it.
    void OnAdsReady(std::string_view placementId) override;
    // Errors and starts need nothing from the game.
    void OnAdsDidError(std::string_view message) override;
    void OnAdsDidStart(std::string_view placementId) override;
    // Hands a rewarded video's outcome to the waiting callback (once), then logs an unfinished
    // one and tells the player through the missed-reward notice.
    void OnAdsDidFinish(std::string_view placementId, AdResult result) override;

private:
    // Forgets the callback when the scene that registered it is no longer the active one.
    void DropStaleAction();

    const Scene* actionScene_ = nullptr;
    // A rewarded video is on screen; its outcome goes to `action`.
    bool rewardedShowing_ = false;
    bool listening_ = false;
};
