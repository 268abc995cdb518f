#include "scenes/SplashScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "profile/Data.h"
#include "scenes/Build.h"
#include "screens/CtrSplash.h"

namespace {

// Above the common overlay (100).
constexpr int kOverOverlayOrder = 110;

void BuildSplashScene(Scene& scene) {
    Build::MakeMainCamera(scene, Build::Palette::Night);

    Canvas* canvas = Build::MakeCanvas(scene, "Canvas", 0);
    Build::Decor(canvas->transform(), "Background", "", {}, {1080.0f, 1920.0f}, Build::Palette::Night);
    Image* logo = Build::Decor(canvas->transform(), "Logo", "logo_studio", {0.0f, 40.0f}, {768.0f, 384.0f});
    logo->preserveAspect = true;

    // The title's logo at the title's place, so the title opens on what is already on screen. Its
    // canvas sits over the common overlay: the opening fade, opaque for its first frame, would
    // otherwise leave nothing to see.
    Canvas* front = Build::MakeCanvas(scene, "TitleCanvas", kOverOverlayOrder);
    Image* title = Build::Decor(front->transform(), "TitleLogo", "logo_title", {0.0f, 260.0f}, {900.0f, 375.0f});
    title->preserveAspect = true;

    GameObject* controller = scene.CreateObject("CtrSplash");
    auto* splash = controller->AddComponent<CtrSplash>();
    splash->imageQuorvex = logo;
    splash->imageTitle = title;
}

}  // namespace

void RegisterSplashScene() { SceneManager::Register(std::string(Data::scene_splash), BuildSplashScene); }
