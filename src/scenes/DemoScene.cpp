/*
 * Puts together a self-running scene in code: a row of bobbing balls, a row of numbered blocks, a
 * line, a particle burst and two lines of text. RegisterDemoScene only hands BuildDemoScene to the
 * scene manager under the name "Demo". The builder creates the objects and then passes two of
 * them, the parent of the balls and the burst, to DemoMotion, which keeps them moving.
 */
#include "scenes/DemoScene.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scenes/Build.h"

namespace {

// Bobs the demo balls and bursts the particles now and then, so the window shows motion.
class DemoMotion : public Component {
public:
    // Start, Update and BurstCo use these two pointers without a null check, so whoever adds the
    // component must set both before it starts running.
    ParticleSystem* burst = nullptr;
    Transform* balls = nullptr;

    void Start() override {
        StartCoroutine(BurstCo());
        // A loop count of -1 repeats without end, and Yoyo eases the scale back down instead of
        // jumping. The tween scales the parent while Update writes only the children's positions,
        // so the two do not overwrite each other.
        TweenScale(balls, 1.08f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
    void Update() override {
        const float t = static_cast<float>(Time::time());
        for (int i = 0; i < balls->childCount(); ++i) {
            Transform* ball = balls->GetChild(i);
            Vector3 p = ball->localPosition();
            // The index shifts the phase by one radian per ball, which turns the row into a wave:
            // at t = 0 ball 0 sits at 0 and ball 1 at 0.25 * sin(1), about 0.21.
            p.y = 0.25f * std::sin(t * 2.0f + static_cast<float>(i));
            ball->localPosition(p);
        }
    }

private:
    // Has no exit of its own. The 1.2 second wait outlasts the 0.9 second particle lifetime set in
    // BuildDemoScene, leaving a gap between bursts.
    Routine BurstCo() {
        while (true) {
            burst->Play();
            co_await WaitForSeconds(1.2f);
        }
    }
};

void BuildDemoScene(Scene& scene) {
    Build::MakeMainCamera(scene, Build::Palette::Night)->orthographicSize = 7.0f;

    GameObject* root = scene.CreateObject("Demo");
    GameObject* balls = scene.CreateObject("Balls", root->transform());
    balls->transform()->localPosition({0.0f, 1.5f, 0.0f});
    const char* skins[] = {"skin_Basic", "skin_Fire", "skin_Ice", "skin_Leaf", "skin_Gold"};
    for (int i = 0; i < 5; ++i)
        Build::MakeSprite(balls->transform(), "Ball", skins[i], {-2.4f + 1.2f * static_cast<float>(i), 0.0f, 0.0f},
                          1.0f, 2);

    // Takes every third block picture, block_00 to block_18, and labels them 10, 17 and so on up
    // to 52.
    for (int i = 0; i < 7; ++i) {
        const Vector3 pos{-3.0f + static_cast<float>(i), -1.0f, 0.0f};
        char name[16];
        std::snprintf(name, sizeof name, "block_%02d", i * 3);
        Build::MakeSprite(root->transform(), "Block", name, pos, 0.72f, 1);
        GameObject* count = scene.CreateObject("Count", root->transform());
        count->transform()->localPosition(pos);
        auto* text = count->AddComponent<TextRenderer>();
        text->text(std::to_string(10 + i * 7));
        text->fontSize(0.38f);
        text->sortingOrder = 3;
    }

    GameObject* lineObject = scene.CreateObject("Line", root->transform());
    auto* line = lineObject->AddComponent<LineRenderer>();
    const Vector3 points[] = {{0.0f, -5.0f, 0.0f}, {3.2f, -2.4f, 0.0f}, {1.0f, 0.2f, 0.0f}};
    line->SetPositions(points, 3);
    line->sortingOrder = 4;

    GameObject* fx = scene.CreateObject("Burst", root->transform());
    fx->transform()->localPosition({0.0f, 3.8f, 0.0f});
    Build::Burst look;
    look.sprite = "";
    look.count = 40;
    look.lifetime = 0.9f;
    look.duration = 1.0f;
    look.speedMin = 1.5f;
    look.speedMax = 4.0f;
    look.sizeMin = 0.12f;
    look.sizeMax = 0.3f;
    look.start = Build::Palette::Gold;
    look.end = Build::Palette::Coral.WithAlpha(0.0f);
    look.order = 5;
    ParticleSystem* burst = Build::AddBurst(fx, look, false);
    burst->maxParticles(100);

    auto* motion = root->AddComponent<DemoMotion>();
    motion->burst = burst;
    motion->balls = balls->transform();

    Canvas* canvas = Build::MakeCanvas(scene, "Canvas", 0);
    Build::MakeText(canvas->transform(), "Title", "Salvo", 120.0f, {0.5f, 1.0f}, {0.0f, -220.0f}, {900.0f, 160.0f});
    Build::MakeText(canvas->transform(), "Subtitle", "<color=#ffcf4a>Drag</color> to aim, release to fire", 48.0f,
                    {0.5f, 1.0f}, {0.0f, -330.0f}, {1000.0f, 80.0f}, TextAnchor::MiddleCenter, Build::Palette::Mist);
}

}  // namespace

void RegisterDemoScene() { SceneManager::Register("Demo", BuildDemoScene); }
