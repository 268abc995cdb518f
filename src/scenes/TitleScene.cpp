/*
 * Builds the title screen: backdrop, logo and a loading overlay that starts hidden, then a
 * CtrTitle that receives the logo and the LoadingAnim. The LoadingAnim in turn holds the overlay's
 * CanvasGroup and the spinner's rect, so the controller reaches the overlay through it.
 */
#include "scenes/TitleScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/Data.h"
#include "scenes/Build.h"
#include "screens/CtrTitle.h"
#include "shell/LoadingAnim.h"

namespace {

void BuildTitleScene(Scene& scene) {
    Build::MakeMainCamera(scene, Build::Palette::Night);

    Canvas* canvas = Build::MakeCanvas(scene, "Canvas", 0);
    Transform* top = canvas->transform();
    // The home's night blue, as the splash before it and the home after it.
    Build::Decor(top, "Background", "", {}, {1400.0f, 2400.0f}, Build::Palette::Night);
    // Same sprite, position and size as the title logo in the splash scene; change both together
    // or the logo jumps when the scenes switch.
    Image* logo = Build::Decor(top, "Logo", "logo_title", {0.0f, 260.0f}, {900.0f, 375.0f});
    logo->preserveAspect = true;

    // The animation component sits on this outer object, which stays active while the overlay
    // inside it is switched off.
    GameObject* loadingObject = Build::UiFill(top, "Loading");
    auto* loadingAnim = loadingObject->AddComponent<LoadingAnim>();
    GameObject* overlay = Build::UiFill(loadingObject->transform(), "Overlay");
    auto* group = overlay->AddComponent<CanvasGroup>();
    // Starts transparent and lets pointer input through, so a fade-in can begin from nothing.
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    // Anchored to the bottom edge, like the label under it, so both keep their distance from it on
    // taller screens.
    Image* spinner = Build::MakeImage(overlay->transform(), "Spinner", "spinner", {0.5f, 0.0f}, {0.0f, 420.0f},
                                      {150.0f, 150.0f}, Build::Palette::Sky);
    spinner->raycastTarget = false;
    Build::MakeText(overlay->transform(), "Label", "Loading", 40.0f, {0.5f, 0.0f}, {0.0f, 300.0f}, {600.0f, 70.0f},
                    TextAnchor::MiddleCenter, Build::Palette::Mist);
    overlay->SetActive(false);
    loadingAnim->canvasGroupLoading = group;
    loadingAnim->loading = Build::Rect(spinner->gameObject());

    GameObject* controller = scene.CreateObject("CtrTitle");
    auto* title = controller->AddComponent<CtrTitle>();
    title->loadingAnim = loadingAnim;
    title->imageLogo = logo;
}

}  // namespace

void RegisterTitleScene() { SceneManager::Register(std::string(Data::scene_title), BuildTitleScene); }
