#include "shell/PlayManager.h"

#include "platform/core/EffectRandom.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "profile/Data.h"
#include "services/GDPSPlay.h"
#include "services/GameServicesSync.h"
#include "services/ServiceClient.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/CommonUI.h"
#include "shell/GetItem.h"
#include "shell/PendingOutcomes.h"
#include "shell/PoolManager.h"

namespace {

// Every inactive pooled copy goes before a load, so the next scene starts with lean pools.
void TrimPools() { PoolManager::DestroyAllInactive(false); }

float FlashGap() { return EffectRandom::Range(0.1f, 0.3f); }

}  // namespace

void PlayManager::Awake() {
    SceneCheck();
    // Made with the manager, once per run: it signs in and survives every scene load with it.
    if (!GetComponent<GDPSPlay>()) gameObject()->AddComponent<GDPSPlay>();
    // Holds the finished games the profile could not take yet, for as long as the run lasts.
    if (!GetComponent<PendingOutcomes>()) gameObject()->AddComponent<PendingOutcomes>();
    // Talks to the Salvo service in the background, for as long as the run lasts.
    if (!GetComponent<ServiceClient>()) gameObject()->AddComponent<ServiceClient>();
    if (commonUI) return;
    const Template* source = Resources::LoadTemplate("CommonUI");
    if (!source) return;  // the loader has logged the missing template
    GameObject* overlay = Instantiate(*source, transform());
    commonUI = overlay->GetComponent<CommonUI>();
    if (!commonUI) {
        Debug::LogError("PlayManager: the CommonUI template has no CommonUI component");
        return;
    }
    AttachCanvasCamera();
}

uint64_t PlayManager::TakeRunSeed() {
    runDay = std::move(nextRunDay);
    nextRunDay.clear();
    if (!nextRunSeed) return Random::NextUInt();
    const uint64_t seed = *nextRunSeed;
    nextRunSeed.reset();
    return seed;
}

void PlayManager::LoadScene(std::string_view sceneName, bool /*isRefresh*/) {
    if (isLoadScene) return;
    isLoadScene = true;
    // The scene being left takes no tap from here on: what it would open goes with it.
    IsTouch(false);
    Time::timeScale(1.0f);
    StartCoroutine(LoadSceneCo(std::string(sceneName)));
}

Routine PlayManager::LoadSceneCo(std::string sceneName) {
    TrimPools();
    const auto operation = SceneManager::LoadSceneAsync(sceneName);
    operation->allowSceneActivation = false;
    while (!operation->isDone()) {
        if (operation->progress() >= 0.9f) {
            co_await NextFrame{};
            // Pickups belong to the screen being left: their icons must not fly over the next one.
            if (commonUI && commonUI->_GetItem) commonUI->_GetItem->EndFlights();
            operation->allowSceneActivation = true;
        }
        co_await NextFrame{};
    }
    SceneCheck();
    if (cameraCoroutine) {
        isCameraSound = false;
        StopCoroutine(cameraCoroutine);
        cameraCoroutine = {};
    }
    isLoadScene = false;
    Time::timeScale(1.0f);
    AttachCanvasCamera();
    IsTouch(true);
    PlaySceneMusic();
    Debug::Log("PlayManager: " + sceneName + " loaded");
}

void PlayManager::IsTouch(bool value) {
    if (!commonUI || !commonUI->eventSystem) {
        Debug::LogWarning("PlayManager.IsTouch: no input dispatcher in the common UI");
        return;
    }
    commonUI->eventSystem->SetActive(value && !isLoadScene);
}

std::string PlayManager::GetSceneName() {
    scene = SceneManager::ActiveSceneName();
    return scene;
}

void PlayManager::SceneCheck() {
    const std::string name = GetSceneName();
    if (name == Data::scene_home)
        sceneType = SceneType::Home;
    else if (name == Data::scene_play || name == Data::scene_play_daily)
        sceneType = SceneType::Play;
    else if (name == Data::scene_result)
        sceneType = SceneType::Result;
}

void PlayManager::ShowLeaderboardUI() { GameServicesSync::ShowLeaderboardUI(); }

void PlayManager::CameraSound() { StartCoroutine(CameraSoundCo()); }

void PlayManager::CameraSoundLoop() {
    if (cameraCoroutine) StopCoroutine(cameraCoroutine);
    isCameraSound = true;
    cameraCoroutine = StartCoroutine(CameraSoundLoopCo());
}

Routine PlayManager::CameraSoundCo() {
    for (int i = 0; i < 5; ++i) {
        SoundManager::Play(SoundList::sound_gameover_sfx_cameraflash());
        co_await WaitForSeconds(FlashGap());
    }
}

Routine PlayManager::CameraSoundLoopCo() {
    // The load routine may resume after this one in the frame the next scene appears: the
    // scene check keeps a flash from sounding over the new scene.
    const Scene* startScene = ActiveScene();
    while (isCameraSound && ActiveScene() == startScene) {
        SoundManager::Play(SoundList::sound_gameover_sfx_cameraflash());
        co_await WaitForSeconds(FlashGap());
    }
}

void PlayManager::PlaySceneMusic() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    if (scene == Data::scene_home)
        sound->PlayBGM(SoundList::sound_home_bgm, true);
    else if (scene == Data::scene_play || scene == Data::scene_play_daily)
        sound->PlayBGM(SoundList::sound_play_bgm(), true);
}

void PlayManager::AttachCanvasCamera() {
    if (commonUI && commonUI->canvas) commonUI->canvas->worldCamera = Camera::main();
}
