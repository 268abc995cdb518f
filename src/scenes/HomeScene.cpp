#include "scenes/HomeScene.h"

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "progression/CoinGem.h"
#include "progression/Data.h"
#include "progression/GameData.h"
#include "scenes/Build.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/CommonUI.h"
#include "shell/CtrBase.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

namespace {

// The home menu's wiring: labels from the profile, the play button, the currency display.
class HomeMenu : public CtrBase {
public:
    Text* textBest = nullptr;
    Text* textLevel = nullptr;
    Transform* playButton = nullptr;

    void Start() override {
        if (textBest) textBest->text = Utility::ChangeThousandsSeparator(GameData::BestScore());
        if (textLevel) textLevel->text = "Lv. " + std::to_string(GameData::PlayerLevel());
        if (CoinGem* display = Display()) display->Show();
        if (playButton) TweenScale(playButton, 1.05f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }

    void OnDestroy() override {
        if (CoinGem* display = Display()) display->Hide();
    }

    void ClickPlay() {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(SoundList::sound_home_btn_start);
        if (PlayManager* manager = PlayManager::Instance()) manager->LoadScene(Data::scene_play, false);
    }

private:
    static CoinGem* Display() {
        const PlayManager* manager = PlayManager::Existing();
        return manager && manager->commonUI ? manager->commonUI->_CoinGem : nullptr;
    }
};

void BuildHomeScene(Scene& scene) {
    GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = Build::Palette::Night;

    Canvas* canvas = Build::MakeCanvas(scene, "Canvas", 0);
    Transform* top = canvas->transform();
    Build::MakeImage(top, "Background", "", {0.5f, 0.5f}, {}, {1400.0f, 2400.0f}, Build::Palette::Night)
        ->raycastTarget = false;
    Image* logo = Build::MakeImage(top, "Logo", "logo_title", {0.5f, 0.5f}, {0.0f, 480.0f}, {860.0f, 358.0f});
    logo->preserveAspect = true;
    logo->raycastTarget = false;

    Image* card = Build::MakeImage(top, "BestCard", "panel_dark", {0.5f, 0.5f}, {0.0f, 40.0f}, {640.0f, 250.0f});
    card->raycastTarget = false;
    Build::MakeText(card->transform(), "Caption", "BEST SCORE", 44.0f, {0.5f, 1.0f}, {0.0f, -62.0f}, {560.0f, 60.0f},
                    TextAnchor::MiddleCenter, Build::Palette::Mist);
    Text* best = Build::MakeText(card->transform(), "Value", "0", 92.0f, {0.5f, 0.0f}, {0.0f, 84.0f},
                                 {600.0f, 110.0f}, TextAnchor::MiddleCenter, Build::Palette::Gold);
    Text* level = Build::MakeText(top, "Level", "Lv. 1", 44.0f, {0.5f, 0.5f}, {0.0f, -150.0f}, {600.0f, 60.0f},
                                  TextAnchor::MiddleCenter, Build::Palette::Mint);

    Button* play = Build::MakeButton(top, "Play", "button_green", {0.5f, 0.5f}, {0.0f, -420.0f}, {620.0f, 190.0f},
                                     "Play", "icon_play");

    GameObject* controller = scene.CreateObject("CtrHome");
    auto* menu = controller->AddComponent<HomeMenu>();
    menu->textBest = best;
    menu->textLevel = level;
    menu->playButton = play->transform();
    play->onClick.AddListener([menu] { menu->ClickPlay(); });
}

}  // namespace

void RegisterHomeScene() { SceneManager::Register(std::string(Data::scene_home), BuildHomeScene); }
