#include "scenes/PlayHud.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "field/ButtonRocket.h"
#include "field/ComboEffectText.h"
#include "field/CtrUI.h"
#include "field/HandedButtons.h"
#include "field/PlayLayout.h"
#include "field/PopupContinue.h"
#include "field/PopupPause.h"
#include "field/TiltCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "scenes/Build.h"
#include "scenes/PlayBoard.h"
#include "scenes/PlayPopups.h"
#include "scenes/PlayView.h"

namespace {

namespace Palette = Build::Palette;

// Canvases: the aim surface of the play scene sits below 10; popups cover everything else.
constexpr int kHudOrder = 10;
constexpr int kPopupOrder = 30;
// World labels and effects above the blocks and combo pictures.
constexpr int kBallCountOrder = 40;
constexpr int kFxShotOrder = 70;

// On a tall phone the bottom buttons grow by one part per kBandPerGrowth canvas units of spare
// height (at most kMostButtonGrowth) and step down by kButtonDrop of it.
constexpr float kBandPerGrowth = 1000.0f;
constexpr float kMostButtonGrowth = 0.2f;
constexpr float kButtonDrop = 0.6f;
// Canvas units between the return-ball button and the speed button beside it.
constexpr float kSpeedButtonGap = 7.0f;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};

constexpr const char* kBottomButtons[] = {"BtnReturnBall", "BtnSpeed", "ButtonRocket", "ButtonRocketClose"};

Text* Caption(Transform* parent, std::string name, std::string text, Vector2 anchor, Vector2 pos) {
    return Build::MakeText(parent, std::move(name), std::move(text), 34.0f, anchor, pos, {300.0f, 44.0f},
                           TextAnchor::MiddleCenter, Palette::Mist);
}

// Score (centre), turn (left) and pause (right) on a subtle strip along the top edge.
void BuildTopBar(Transform* canvas, CtrUI* ui) {
    Image* bar = Build::MakeImage(canvas, "TopBar", "panel_dark", kTop, {0.0f, -110.0f}, {1120.0f, 230.0f},
                                  Color::white().WithAlpha(0.75f));
    bar->raycastTarget = false;
    Transform* top = bar->transform();

    Caption(top, "ScoreCaption", "SCORE", kCentre, {0.0f, 62.0f});
    ui->textScore = Build::MakeText(top, "Score", "0", 104.0f, kCentre, {0.0f, -18.0f}, {620.0f, 120.0f},
                                    TextAnchor::MiddleCenter, Palette::Snow);

    Caption(top, "TurnCaption", "TURN", {0.0f, 0.5f}, {170.0f, 50.0f});
    ui->textTurn = Build::MakeText(top, "Turn", "1", 64.0f, {0.0f, 0.5f}, {170.0f, -14.0f}, {260.0f, 80.0f},
                                   TextAnchor::MiddleCenter, Palette::Gold);

    Button* pause = Build::MakeButton(top, "BtnPause", "button_round", {1.0f, 0.5f}, {-150.0f, 0.0f}, {132.0f, 132.0f},
                                      "", "icon_pause");
    pause->onClick.AddListener([ui] { ui->Click_Pause(); });
}

// "x{0}" in the world just under the launcher; the launcher moves it with itself.
void BuildBallCount(Scene& scene, CtrUI* ui) {
    GameObject* label = scene.CreateObject("TextBallCount");
    label->transform()->position({0.0f, PlayLayout::kLauncherY - 0.42f, 0.0f});
    auto* text = label->AddComponent<TextRenderer>();
    text->fontSize(0.34f);
    text->text("x1");
    text->color = Palette::Snow;
    text->sortingOrder = kBallCountOrder;
    ui->textBallCount = text;
}

void BuildReturnButton(Transform* canvas, CtrUI* ui) {
    Button* button = Build::MakeButton(canvas, "BtnReturnBall", "button_round", {0.0f, 0.0f}, {130.0f, 150.0f},
                                       {170.0f, 170.0f}, "", "icon_return");
    button->onClick.AddListener([ui] { ui->Click_ReturnBall(); });
    ui->btnReturnBall = button->gameObject();

    // Its x is set by PlaceBesideReturn once the HUD is laid out.
    Button* speed =
        Build::MakeButton(canvas, "BtnSpeed", "button_round", {0.0f, 0.0f}, {0.0f, 150.0f}, {160.0f, 160.0f}, "x1", "");
    speed->onClick.AddListener([ui] { ui->Click_Speed(); });
    ui->btnSpeed = speed->gameObject();
    ui->textSpeed = speed->transform()->Find("Label")->gameObject()->GetComponent<Text>();
}

SkeletonGraphic* MakeSkeleton(Transform* parent, std::string name, Vector2 pos) {
    Image* picture = Build::MakeImage(parent, std::move(name), "", kCentre, pos, {768.0f, 220.0f});
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    return picture->gameObject()->AddComponent<SkeletonGraphic>();
}

ParticleSystem* MakeShotBurst(Scene& scene) {
    GameObject* object = scene.CreateObject("FxShot");
    object->transform()->position({0.0f, PlayView::kCameraY + 1.9f, 0.0f});
    Build::Burst look;
    look.sprite = "spark";
    look.count = 48;
    look.lifetime = 0.9f;
    look.duration = 1.0f;
    look.speedMin = 2.5f;
    look.speedMax = 6.0f;
    look.sizeMin = 0.14f;
    look.sizeMax = 0.3f;
    look.endSize = 0.2f;
    look.gravity = 0.25f;
    look.start = Palette::Gold;
    look.end = Palette::Coral.WithAlpha(0.0f);
    look.order = kFxShotOrder;
    ParticleSystem* fx = Build::AddBurst(object, look, false);
    fx->maxParticles(64);
    return fx;
}

// The lucky and all-clear banners, hidden until a bonus shows them.
ComboEffectText* BuildPresenter(Scene& scene, Transform* canvas) {
    GameObject* root = Build::UiFill(canvas, "ComboEffectText");
    auto* presenter = root->AddComponent<ComboEffectText>();

    GameObject* lucky = Build::UiObject(root->transform(), "Lucky", kCentre, {0.0f, 260.0f}, {768.0f, 360.0f});
    presenter->imageLucky = lucky->AddComponent<CanvasGroup>();
    presenter->imageLucky->blocksRaycasts = false;
    presenter->animLucky = MakeSkeleton(lucky->transform(), "LuckyAnim", {0.0f, 40.0f});
    presenter->animLucky->AddSkin("None", LoadSprite("banner_lucky"));
    std::string luckyScore(1, '+');
    luckyScore += std::to_string(ComboEffectText::kLuckyBonus);
    Build::MakeText(lucky->transform(), "LuckyScore", luckyScore, 84.0f, kCentre, {0.0f, -118.0f}, {500.0f, 100.0f},
                    TextAnchor::MiddleCenter, Palette::Gold);
    presenter->animLucky->gameObject()->SetActive(false);
    lucky->SetActive(false);

    GameObject* banner = Build::UiObject(root->transform(), "AllClear", kCentre, {0.0f, 20.0f}, {768.0f, 360.0f});
    presenter->animAllClear = MakeSkeleton(banner->transform(), "AllClearAnim", {0.0f, 40.0f});
    presenter->animAllClear->AddSkin("None", LoadSprite("banner_allclear"));
    presenter->animAllClear->AddSkin("x2", LoadSprite("banner_allclear_x2"));
    presenter->animAllClear->gameObject()->SetActive(false);
    presenter->textAllClear =
        Build::MakeText(banner->transform(), "AllClearScore", "+100", 92.0f, kCentre, {0.0f, -118.0f}, {500.0f, 110.0f},
                        TextAnchor::MiddleCenter, Palette::Mint);
    presenter->textAllClear->gameObject()->SetActive(false);

    presenter->fxShot = MakeShotBurst(scene);
    return presenter;
}

// The part of the screen the field's frame covers (fractions of the screen) under the camera
// size the HUD will fit to the screen's shape.
Rect FieldFrameArea() {
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    if (width <= 0.0f || height <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float pixelsPerUnit = height / (2.0f * CtrUI::OrthographicSize(width / height));
    const float w = 2.0f * PlayView::kFrameHalfWidth * pixelsPerUnit / width;
    const float h = 2.0f * PlayView::kFrameHalfHeight * pixelsPerUnit / height;
    return {(1.0f - w) * 0.5f, (1.0f - h) * 0.5f, w, h};
}

// Canvas units a tall screen shows beyond the field's frame, above it (and as much below it).
float SpareBand(const Canvas& canvas) { return canvas.ScreenPixels().y / canvas.scaleFactor(); }

// Multiplies the layout sizes and offsets under root (root's own place kept) by s.
void GrowChildren(Transform* root, float s) {
    for (int i = 0; i < root->childCount(); ++i) {
        Transform* child = root->GetChild(i);
        if (auto* rect = child->gameObject()->GetComponent<RectTransform>()) {
            rect->sizeDelta = rect->sizeDelta * s;
            rect->anchoredPosition = rect->anchoredPosition * s;
        }
        GrowChildren(child, s);
    }
}

// A tall phone's spare height goes to the HUD: the top bar reaches up to the screen's edge with
// its contents in its middle, and the bottom buttons grow and step down into the band under the
// field, still clear of it.
void UseSpareHeight(Canvas& canvas) {
    const float band = SpareBand(canvas);
    if (band <= 1.0f) return;
    Transform* hud = canvas.transform();
    if (Transform* bar = hud->Find("TopBar")) {
        RectTransform* rect = Build::Rect(bar->gameObject());
        rect->sizeDelta.y += band;
        rect->anchoredPosition.y += band * 0.5f;
    }
    const float grow = 1.0f + std::min(kMostButtonGrowth, band / kBandPerGrowth);
    for (const char* name : kBottomButtons) {
        Transform* button = hud->Find(name);
        if (!button) continue;
        RectTransform* rect = Build::Rect(button->gameObject());
        rect->sizeDelta = rect->sizeDelta * grow;
        rect->anchoredPosition.y -= band * kButtonDrop;
        GrowChildren(button, grow);
    }
}

// Puts the speed button's left edge kSpeedButtonGap beyond the return-ball button's right edge.
void PlaceBesideReturn(GameObject* back, GameObject* speed) {
    const RectTransform* left = Build::Rect(back);
    RectTransform* right = Build::Rect(speed);
    right->anchoredPosition.x =
        left->anchoredPosition.x + (left->sizeDelta.x + right->sizeDelta.x) * 0.5f + kSpeedButtonGap;
}

Camera* SceneCamera(const Scene& scene) {
    if (GameObject* named = scene.Find("Main Camera"))
        if (auto* camera = named->GetComponent<Camera>()) return camera;
    return scene.FindObjectOfType<Camera>();
}

}  // namespace

void BuildPlayHud(Scene& scene) {
    Canvas* canvas = Build::MakeCanvas(scene, "HudCanvas", kHudOrder);
    // Anchored to the field, not to the screen's edges.
    canvas->screenArea = FieldFrameArea();
    Transform* hud = canvas->transform();
    GameObject* controller = Build::UiFill(hud, "CtrUI");
    auto* ui = controller->AddComponent<CtrUI>();

    ui->spriteCombo.reserve(10);
    for (int k = 1; k <= 10; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "combo_%02d", k);
        ui->spriteCombo.push_back(LoadSprite(name));
    }

    BuildTopBar(hud, ui);
    BuildReturnButton(hud, ui);
    BuildBallCount(scene, ui);
    BuildRocketUi(hud);
    ui->_ButtonRocket = hud->gameObject()->GetComponentInChildren<ButtonRocket>(true);
    ui->_ComboEffectText = BuildPresenter(scene, hud);
    UseSpareHeight(*canvas);
    PlaceBesideReturn(ui->btnReturnBall, ui->btnSpeed);
    // Laid out for the right hand; the left-handed setting mirrors them.
    std::vector<RectTransform*> bottom;
    for (const char* name : kBottomButtons)
        if (Transform* button = hud->Find(name)) bottom.push_back(Build::Rect(button->gameObject()));
    controller->AddComponent<HandedButtons>()->Init(std::move(bottom));

    Canvas* popups = Build::MakeCanvas(scene, "PopupCanvas", kPopupOrder);
    ui->_PopupContinue = BuildContinuePopup(popups->transform());
    ui->_PopupPause = BuildPausePopup(popups->transform());

    ui->mainCamera = SceneCamera(scene);
    // The play controller, built after the HUD, takes the shaker from the camera.
    if (ui->mainCamera && !ui->mainCamera->GetComponent<TiltCamera>())
        ui->mainCamera->gameObject()->AddComponent<TiltCamera>();
}
