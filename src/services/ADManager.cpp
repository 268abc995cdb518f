/*
 * Passes the game's ad requests to the Ads service and routes a rewarded video's outcome back to
 * the callback stored in action. ShowRewardedVideo stores the callback together with the active
 * scene, and OnAdsDidFinish takes it out and runs it. Update and OnAdsDidFinish both begin with
 * DropStaleAction, so a callback from a replaced scene is discarded. The words for a video without
 * a reward go through a separate notice shared by the whole process.
 */
#include "services/ADManager.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

// The listener is added before Initialize so that an event raised during initialisation is not
// missed.
void ADManager::Start() {
    Ads::AddListener(this);
    listening_ = true;
    Ads::Initialize(gameId, testMode);
}

void ADManager::Update() { DropStaleAction(); }

void ADManager::OnDestroy() {
    if (listening_) Ads::RemoveListener(this);
    listening_ = false;
    action = nullptr;
    Singleton<ADManager>::OnDestroy();
}

// Asks about the interstitial placement; ShowRewardedVideo checks the rewarded one itself.
bool ADManager::IsReady() const { return Ads::IsReady(Settings::kInterstitialPlacement); }

void ADManager::ShowInterstitialAd() {
    if (Ads::IsReady(Settings::kInterstitialPlacement)) {
        Ads::Show(Settings::kInterstitialPlacement);
        return;
    }
    Debug::Log("Interstitial ad not ready at the moment! Please try again later!");
}

namespace {

std::function<void(std::string_view)>& MissedRewardNotice() {
    // Created on first use and not tied to an instance, so the notice can be set before an
    // ADManager exists.
    static std::function<void(std::string_view)> notice;
    return notice;
}

void TellMissedReward(std::string_view words) {
    if (MissedRewardNotice()) MissedRewardNotice()(words);
}

}  // namespace

void ADManager::SetMissedRewardNotice(std::function<void(std::string_view)> notice) {
    MissedRewardNotice() = std::move(notice);
}

bool ADManager::ShowRewardedVideo(std::function<void(AdResult)> callback) {
    // The newest request replaces a callback still waiting, even when a video is already on
    // screen.
    action = std::move(callback);
    actionScene_ = ActiveScene();
    if (Ads::IsReady(myPlacementId)) {
        Ads::Show(myPlacementId);
        rewardedShowing_ = true;
        return true;
    }
    Debug::Log("Rewarded video is not ready at the moment! Please try again later!");
    // A video still on screen will hand its outcome to this callback; otherwise nothing answers.
    if (!rewardedShowing_) TellMissedReward(kNotReadyNotice);
    return rewardedShowing_;
}

void ADManager::OnAdsReady(std::string_view placementId) {
    if (placementId == myPlacementId) {
        // The rewarded placement has loaded; screens ask IsReady when they need it.
    }
}

void ADManager::OnAdsDidError(std::string_view /*message*/) {}

void ADManager::OnAdsDidStart(std::string_view /*placementId*/) {}

void ADManager::OnAdsDidFinish(std::string_view placementId, AdResult result) {
    DropStaleAction();
    // An interstitial's outcome is nobody's reward.
    std::function<void(AdResult)> callback;
    if (placementId == myPlacementId) {
        rewardedShowing_ = false;
        // The callback is moved out and the fields are cleared before it runs, so it can ask for
        // another video without its new request being wiped here.
        callback = std::move(action);
        action = nullptr;
        actionScene_ = nullptr;
    }
    switch (result) {
        case AdResult::Failed:
            if (callback) callback(AdResult::Failed);
            Debug::LogWarning("The ad did not finish due to an error.");
            if (placementId == myPlacementId) TellMissedReward(kFailedNotice);
            break;
        case AdResult::Skipped:
            if (callback) callback(AdResult::Skipped);
            Debug::LogWarning("The ad skipped.");
            if (placementId == myPlacementId) TellMissedReward(kSkippedNotice);
            break;
        case AdResult::Finished:
            if (callback) callback(AdResult::Finished);
            break;
    }
}

void ADManager::DropStaleAction() {
    if (!action || actionScene_ == ActiveScene()) return;
    Debug::Log("ADManager: the screen that asked for the video is gone; its reward callback is dropped");
    action = nullptr;
    actionScene_ = nullptr;
}
