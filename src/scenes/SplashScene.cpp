#include "scenes/SplashScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "progression/Data.h"
#include "scenes/Build.h"
#include "shell/CtrSplash.h"

namespace {

void BuildSplashScene(Scene& scene) {
    Build::MakeMainCamera(scene, Build::Palette::Night);

    Canvas* canvas = Build::MakeCanvas(scene, "Canvas", 0);
    Build::Decor(canvas->transform(), "Background", "", {}, {1080.0f, 1920.0f}, Build::Palette::Night);
    Image* logo = Build::Decor(canvas->transform(), "Logo", "logo_studio", {0.0f, 40.0f}, {768.0f, 384.0f});
    logo->preserveAspect = true;

    GameObject* controller = scene.CreateObject("CtrSplash");
    controller->AddComponent<CtrSplash>()->imageQuorvex = logo;
}

}  // namespace

void RegisterSplashScene() { SceneManager::Register(std::string(Data::scene_splash), BuildSplashScene); }
