#include "scenes/PlayScene.h"

#include <array>
#include <string>
#include <vector>

#include "field/Ball.h"
#include "field/BreakFeel.h"
#include "field/ButtonRocket.h"
#include "field/CtrGame.h"
#include "field/DangerCue.h"
#include "field/DragRotation.h"
#include "field/GuideLine.h"
#include "field/PlayLayout.h"
#include "field/Player.h"
#include "field/RunRecorder.h"
#include "field/SetTriggerPos.h"
#include "field/TiltCamera.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Gradient.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "profile/Data.h"
#include "scenes/BallSkinTable.h"
#include "scenes/Build.h"
#include "scenes/PlayBoard.h"
#include "scenes/PlayHud.h"
#include "scenes/PlayView.h"

namespace {

using namespace PlayLayout;
using Build::Palette::Mist;
using Build::Palette::Navy;
using Build::Palette::Night;
using Build::Palette::Sky;
using Build::Palette::Snow;

constexpr int kBallLayer = 8;
constexpr int kBlockLayer = 9;
constexpr int kWallLayer = 10;
constexpr int kRayLeftLayer = 11;
constexpr int kRayRightLayer = 12;
constexpr int kRayTopLayer = 13;

// Below the HUD canvas, so the HUD's buttons take the pointer first.
constexpr int kAimCanvasOrder = -10;

// Sorting orders of the world pictures (blocks use 1..4 with their counts, their effects 5..21).
// The guide line runs beneath the blocks and pickups, so it never cuts through a count.
constexpr int kFieldOrder = -20;
constexpr int kGuideOrder = -10;
constexpr int kBallOrder = 8;

constexpr float kSkinPixels = 64.0f;
constexpr float kWhitePixels = 8.0f;
// The skin pictures carry a little rim, so they are drawn a touch larger than the collider.
constexpr float kBallDrawDiameter = kBallRadius * 2.0f * 1.15f;

void SetUpPhysics() {
    Physics2D::SetLayerName(kBallLayer, "Ball");
    Physics2D::SetLayerName(kBlockLayer, "Block");
    Physics2D::SetLayerName(kWallLayer, "Wall");
    Physics2D::SetLayerName(kRayLeftLayer, "RayTriggerL");
    Physics2D::SetLayerName(kRayRightLayer, "RayTriggerR");
    Physics2D::SetLayerName(kRayTopLayer, "RayTriggerT");
    Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer);
    Physics2D::IgnoreLayerCollision(kBallLayer, kRayLeftLayer);
    Physics2D::IgnoreLayerCollision(kBallLayer, kRayRightLayer);
    Physics2D::IgnoreLayerCollision(kBallLayer, kRayTopLayer);
    Physics2D::gravity({0.0f, 0.0f});
}

void BuildBall(GameObject& root, const std::string& skin) {
    root.tag = "Ball";
    root.layer(kBallLayer);
    auto* body = root.AddComponent<Rigidbody2D>();
    body->bodyType(RigidbodyType2D::Dynamic);
    body->gravityScale(0.0f);
    body->linearDrag(0.0f);
    body->angularDrag(0.0f);
    body->mass(1.0f);
    body->isBullet(true);
    body->freezeRotation(true);
    auto* circle = root.AddComponent<CircleCollider2D>(kBallRadius);
    circle->sharedMaterial(PhysicsMaterial2D{0.0f, 1.0f});

    // The picture sits on a child so its scale never reaches the collider.
    SpriteRenderer* picture =
        Build::MakeSprite(root.transform(), "Sprite", skin, {}, kBallDrawDiameter / (kSkinPixels / 100.0f), kBallOrder);

    auto* ball = root.AddComponent<Ball>();
    ball->rb = body;
    ball->circleCollider = circle;
    ball->spriteBall = picture;
    ball->speed = kBallSpeed * body->mass();
}

// One ball template per skin of the shared skin table, in its order (SelectBallNum indexes it).
const std::vector<Template>& BallTemplates() {
    static const std::vector<Template> templates = [] {
        std::vector<Template> list;
        for (const BallSkinData& skin : BallSkinTable()) {
            const std::string sprite = skin.SpriteName();
            list.emplace_back("Ball_" + skin.ballName, [sprite](GameObject& root) { BuildBall(root, sprite); });
        }
        return list;
    }();
    return templates;
}

// A plain tinted rectangle in the world (the 8 px white sprite stretched to size).
SpriteRenderer* MakeRect(Transform* parent, std::string name, Vector2 centre, Vector2 size, Color color, int order) {
    SpriteRenderer* rect =
        Build::MakeSprite(parent, std::move(name), "white", {centre.x, centre.y, 0.0f}, 1.0f, order, color);
    const float unit = kWhitePixels / 100.0f;
    rect->transform()->localScale({size.x / unit, size.y / unit, 1.0f});
    return rect;
}

GameObject* MakeBox(Scene& scene, Transform* parent, std::string name, int layer, Vector2 centre, Vector2 size,
                    bool trigger) {
    GameObject* object = scene.CreateObject(std::move(name), parent);
    object->layer(layer);
    object->transform()->localPosition({centre.x, centre.y, 0.0f});
    auto* box = object->AddComponent<BoxCollider2D>(size);
    box->isTrigger(trigger);
    box->sharedMaterial(PhysicsMaterial2D{0.0f, 1.0f});
    return object;
}

void AddShift(GameObject* object, SetTriggerPos::TriggerType type) {
    object->AddComponent<SetTriggerPos>()->triggerType = type;
}

// The warning before a game over: a band behind the row one step above the removal line and a
// soft glow along the field's lower edge, both under the blocks and the guide line.
constexpr Color kSafeWarning{0.902f, 0.624f, 0.0f, 1.0f};  // #e69f00

void BuildDangerCue(Scene& scene, Transform* field, float areaBottom) {
    GameObject* object = scene.CreateObject("DangerCue", field);
    auto* cue = object->AddComponent<DangerCue>();
    const Color warning = Build::Palette::Coral.WithAlpha(0.0f);
    cue->rowBand = MakeRect(object->transform(), "DangerRow", {0.0f, RowY(kRowAnchors - 2)},
                            {kFieldHalfWidth * 2.0f, kCell}, warning, kFieldOrder + 2);
    SpriteRenderer* glow = Build::MakeSprite(object->transform(), "DangerEdge", "soft_dot", {0.0f, areaBottom, 0.0f},
                                             1.0f, kFieldOrder + 2, warning);
    const float dot = 0.64f;  // the 64 px soft dot at 100 px per unit
    glow->transform()->localScale({kFieldHalfWidth * 2.2f / dot, 0.7f / dot, 1.0f});
    cue->edgeGlow = glow;
    cue->warning[0] = Build::Palette::Coral;
    // Amber: to every kind of colour vision far from the safe blocks' blues and violets.
    cue->warning[1] = kSafeWarning;
}

void BuildField(Scene& scene, Transform* field) {
    const float halfHeight = (kTopY - (kFloorTopY - kFloorThickness)) * 0.5f + kWallThickness;
    const float midY = (kTopY + kFloorTopY - kFloorThickness) * 0.5f;
    const float wallX = kFieldHalfWidth + kWallThickness * 0.5f;
    const float topY = kTopY + kWallThickness * 0.5f;

    // The playing area, a shade lighter than the page, with glowing edges.
    const float areaBottom = kLauncherY - kBallRadius;
    MakeRect(field, "Back", {0.0f, (kTopY + areaBottom) * 0.5f}, {kFieldHalfWidth * 2.0f, kTopY - areaBottom}, Navy,
             kFieldOrder);
    const float edgeMid = (kTopY + areaBottom) * 0.5f;
    const float edgeLength = kTopY - areaBottom + 0.06f;
    MakeRect(field, "EdgeL", {-kFieldHalfWidth - 0.03f, edgeMid}, {0.06f, edgeLength}, Sky.WithAlpha(0.55f),
             kFieldOrder + 1);
    MakeRect(field, "EdgeR", {kFieldHalfWidth + 0.03f, edgeMid}, {0.06f, edgeLength}, Sky.WithAlpha(0.55f),
             kFieldOrder + 1);
    MakeRect(field, "EdgeT", {0.0f, kTopY + 0.03f}, {kFieldHalfWidth * 2.0f + 0.12f, 0.06f}, Sky.WithAlpha(0.55f),
             kFieldOrder + 1);
    MakeRect(field, "Ground", {0.0f, areaBottom - 0.02f}, {kFieldHalfWidth * 2.0f, 0.04f}, Mist.WithAlpha(0.5f),
             kFieldOrder + 1);
    BuildDangerCue(scene, field, areaBottom);

    // Solid walls the balls bounce off.
    const Vector2 sideSize{kWallThickness, halfHeight * 2.0f};
    MakeBox(scene, field, "Wall L", kWallLayer, {-wallX, midY}, sideSize, false);
    MakeBox(scene, field, "Wall R", kWallLayer, {wallX, midY}, sideSize, false);
    MakeBox(scene, field, "Wall T", kWallLayer, {0.0f, topY},
            {kFieldHalfWidth * 2.0f + kWallThickness * 2.0f, kWallThickness}, false);

    // The floor that catches returning balls, and the aim targets; each ends one ball radius inside.
    GameObject* floor = MakeBox(scene, field, "InTrigger", 0, {0.0f, kFloorTopY - kFloorThickness * 0.5f},
                                {kFieldHalfWidth * 2.0f, kFloorThickness}, true);
    floor->tag = "InTrigger";
    AddShift(floor, SetTriggerPos::TriggerType::Bot);
    AddShift(MakeBox(scene, field, "TriggerReal L", kRayLeftLayer, {-wallX, midY}, sideSize, true),
             SetTriggerPos::TriggerType::Left);
    AddShift(MakeBox(scene, field, "TriggerReal R", kRayRightLayer, {wallX, midY}, sideSize, true),
             SetTriggerPos::TriggerType::Right);
    // Exactly as wide as the field, so a side bounce near the top never starts inside it.
    AddShift(MakeBox(scene, field, "TriggerReal T", kRayTopLayer, {0.0f, topY},
                     {kFieldHalfWidth * 2.0f, kWallThickness}, true),
             SetTriggerPos::TriggerType::Top);
}

LineRenderer* MakeLine(Scene& scene, Transform* parent, std::string name, float width, Color color, float endAlpha,
                       int order) {
    GameObject* object = scene.CreateObject(std::move(name), parent);
    auto* line = object->AddComponent<LineRenderer>();
    line->useWorldSpace = true;
    // One width along the whole line: a taper this thin steps visibly from pixel to pixel.
    line->startWidth = width;
    line->endWidth = width;
    line->numCapVertices = 4;
    line->sortingOrder = order;
    Gradient ramp;
    ramp.SetKeys({{color, 0.0f}, {color, 1.0f}}, {{color.a, 0.0f}, {endAlpha, 1.0f}});
    line->colorGradient(ramp);
    return line;
}

GuideLine* BuildGuideLine(Scene& scene, Transform* launcher, GameObject*& center) {
    GameObject* aim = scene.CreateObject("GuideLine", launcher);
    auto* guide = aim->AddComponent<GuideLine>();

    // First child: everything GuidelineOn / GuidelineOff show and hide.
    GameObject* drawn = scene.CreateObject("Line", aim->transform());
    guide->lr0 = MakeLine(scene, drawn->transform(), "lr0", 0.035f, Snow.WithAlpha(0.3f), 0.0f, kGuideOrder);
    // The first leg is drawn over by lr1, so lr0 is what shows of the reflected leg, which
    // starts well along the path: hold its alpha up there and fade it only at the end.
    Gradient whole;
    whole.SetKeys({{Snow, 0.0f}, {Snow, 1.0f}}, {{0.6f, 0.0f}, {0.5f, 0.7f}, {0.0f, 1.0f}});
    guide->lr0->colorGradient(whole);
    guide->lr1 = MakeLine(scene, drawn->transform(), "lr1", 0.06f, Snow, 0.0f, kGuideOrder + 1);
    guide->lr2 = MakeLine(scene, drawn->transform(), "lr2", 0.06f, Snow, 0.0f, kGuideOrder + 1);
    guide->lr3 = MakeLine(scene, drawn->transform(), "lr3", 0.06f, Snow, 0.0f, kGuideOrder + 1);
    SpriteRenderer* dot = Build::MakeSprite(drawn->transform(), "guide_dot", "guide_dot", {}, 0.7f, kGuideOrder + 2);
    SpriteRenderer* spare = Build::MakeSprite(drawn->transform(), "guide_dot2", "guide_dot", {}, 0.5f, kGuideOrder + 2);
    dot->gameObject()->SetActive(false);
    spare->gameObject()->SetActive(false);
    guide->dots = {dot->transform(), spare->transform()};
    // The aim help's ghost ball, shown only with that setting on.
    SpriteRenderer* ghost =
        Build::MakeSprite(drawn->transform(), "BlockMark", BallSkinTable()[0].SpriteName(), {},
                          kBallDrawDiameter / (kSkinPixels / 100.0f), kGuideOrder + 2, Snow.WithAlpha(0.9f));
    ghost->gameObject()->SetActive(false);
    guide->blockMark = ghost->transform();
    guide->ballRadius = kBallRadius;

    // The marker rides with the aim object, so it stays at the launch point when the launcher moves.
    SpriteRenderer* marker = Build::MakeSprite(aim->transform(), "center", BallSkinTable()[0].SpriteName(), {},
                                               kBallDrawDiameter / (kSkinPixels / 100.0f), kBallOrder);
    center = marker->gameObject();
    return guide;
}

Player* BuildLauncher(Scene& scene) {
    GameObject* launcher = scene.CreateObject("Player");
    launcher->transform()->position({0.0f, kLauncherY, 0.0f});
    auto* player = launcher->AddComponent<Player>();
    player->guideLine = BuildGuideLine(scene, launcher->transform(), player->center);
    for (const Template& ball : BallTemplates()) player->balls.push_back(&ball);

    GameObject* fx = scene.CreateObject("FxGet", launcher->transform());
    Build::Burst look;
    look.count = 14;
    look.lifetime = 0.35f;
    look.speedMin = 1.2f;
    look.speedMax = 2.6f;
    look.start = Build::Palette::Mint;
    look.end = Build::Palette::Mint.WithAlpha(0.0f);
    ParticleSystem* get = Build::AddBurst(fx, look, false);
    player->fxGet = get;

    GameObject* label = scene.CreateObject("TextGetBallCount", launcher->transform());
    auto* text = label->AddComponent<TextRenderer>();
    text->fontSize(BreakFeel::look.labelSize);
    text->color = Build::Palette::Mint.WithAlpha(0.0f);
    text->outlineColor = Color{0.04f, 0.05f, 0.12f, 0.9f};
    text->outlineWidth = BreakFeel::look.labelOutline;
    text->sortingOrder = PlayView::kPickupLabelOrder;
    player->textGetBallCount = text;
    return player;
}

void BuildAimInput(Scene& scene, Transform* pivot) {
    Canvas* canvas = Build::MakeCanvas(scene, "AimCanvas", kAimCanvasOrder);
    Image* surface =
        Build::MakeImage(canvas->transform(), "DragRotation", "", {0.5f, 0.5f}, {}, {100.0f, 100.0f}, Color::clear());
    Build::Rect(surface->gameObject())->Stretch();
    surface->raycastTarget = true;
    surface->gameObject()->AddComponent<DragRotation>()->playerCenter = pivot;
}

void BuildPlayScene(Scene& scene) {
    SetUpPhysics();

    GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->position({0.0f, PlayView::kCameraY, -10.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 6.4f;
    camera->backgroundColor = Night;

    GameObject* field = scene.CreateObject("Field");
    BuildField(scene, field->transform());
    Player* player = BuildLauncher(scene);
    BuildPlayBoard(scene, field->transform());
    BuildAimInput(scene, player->guideLine->transform());
    BuildPlayHud(scene);

    // Created last: a resumed game writes into the HUD, the launcher and the rocket, all built by now.
    GameObject* controller = scene.CreateObject("CtrGame");
    auto* game = controller->AddComponent<CtrGame>();
    auto* source = controller->AddComponent<AudioSource>();
    source->playOnAwake = false;
    game->audio = source;
    game->clip = LoadAudioClip("Sounds/ball_hit");
    game->tiltCamera = cameraObject->GetComponent<TiltCamera>();
    game->buttonRocket = scene.FindObjectOfType<ButtonRocket>();
    // After the controller: a replay's start goes over the one the controller has set.
    controller->AddComponent<RunRecorder>();
}

}  // namespace

void RegisterPlayScene() {
    SceneManager::Register(std::string(Data::scene_play), BuildPlayScene);
    // The daily run is the same game on the day's seed, which the home screen hands over.
    SceneManager::Register(std::string(Data::scene_play_daily), BuildPlayScene);
}
