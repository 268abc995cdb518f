/*
 * Builds the playing field in code: templates for blocks, pickups, bursts and the rocket, the
 * controllers that draw on them, and the rocket button with its column picker. The build functions
 * create child objects and hand them to component fields, and the accessors wrap those functions
 * in templates. BuildPlayBoard passes the template addresses to CtrPool and then fills the row,
 * slot and picture lists of CtrBlock. BuildRocketUi takes its scene from the HUD canvas and makes
 * launch anchors and touch targets in one loop. Positions in those lists are row, column or block
 * step numbers, so the order of filling matters.
 */
#include "scenes/PlayBoard.h"

#include <cstdio>
#include <string>

#include "field/Block.h"
#include "field/BlockBall.h"
#include "field/BlockGroup.h"
#include "field/BreakBurst.h"
#include "field/BreakFeel.h"
#include "field/ButtonRocket.h"
#include "field/CtrBlock.h"
#include "field/CtrPool.h"
#include "field/PlayLayout.h"
#include "field/RiseLabel.h"
#include "field/RocketArea.h"
#include "field/Roket.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Build.h"
#include "scenes/ComboTemplate.h"
#include "scenes/PlayView.h"
#include "shell/PoolManager.h"

namespace {

using namespace PlayLayout;
namespace Palette = Build::Palette;

// Pictures loaded for each palette: indices 0 to 23, so block_00 to block_23 and block_safe_00 to
// block_safe_23. A higher count needs new pictures in both sets.
constexpr int kBlockSprites = 24;
// The dark rim of the labels over the field: they read on any block colour.
constexpr Color kLabelRim{0.04f, 0.05f, 0.12f, 0.9f};
// At 100 pixels per unit a picture is 1.28 units wide, and the body scale is the block size
// divided by that; a block size of 0.64 would give 0.5. It has to change together with the size of
// the picture files.
constexpr float kBlockPicturePixels = 128.0f;
constexpr int kBlockLayer = 9;
// The colour-safe pickup's idle glow: the warm yellow of its picture.
constexpr Color kSafePickupGlow{1.0f, 0.85f, 0.35f, 1.0f};

// Looks the layer up by name and falls back to the fixed index when the lookup gives a negative
// number. Blocks and pickups both go through here, so they end up on the same layer either way.
int BlockLayer() {
    const int layer = Physics2D::NameToLayer("Block");
    return layer >= 0 ? layer : kBlockLayer;
}

// Parents the object first and then sets its local position, so the offset is measured from the
// parent. Without an offset the child sits on the parent's origin. Anchor below does the same in
// world coordinates.
GameObject* Child(GameObject& parent, std::string name, Vector3 local = {}) {
    GameObject* object = parent.scene()->CreateObject(std::move(name), parent.transform());
    object->transform()->localPosition(local);
    return object;
}

void BuildBlockGroup(GameObject& root) { root.AddComponent<BlockGroup>(); }

// Keeps the collider, tag and layer on the root and the pictures under a scaled Body child. The
// count and the hit particles hang from the root instead, so the body scale does not touch them.
void BuildBlockDefault(GameObject& root) {
    root.tag = "Block";
    root.layer(BlockLayer());
    auto* box = root.AddComponent<BoxCollider2D>(Vector2{kBlockSize, kBlockSize});
    box->sharedMaterial(PhysicsMaterial2D{0.0f, 1.0f});

    // The block pictures are 128 px; the body scales them to the block size so the picture
    // itself keeps scale 1 for the flinch.
    const float bodyScale = kBlockSize / (kBlockPicturePixels / 100.0f);
    GameObject* body = Child(root, "Body");
    body->transform()->localScale({bodyScale, bodyScale, 1.0f});
    // Shadow, picture and flash stack at orders 1, 2 and 3. Their offsets are in the body's scaled
    // units, and the flash starts with zero alpha, so it stays unseen until something raises it.
    SpriteRenderer* shadow =
        Build::MakeSprite(body->transform(), "Shadow", "block_shadow", {0.04f, -0.07f, 0.0f}, 1.0f, 1);
    SpriteRenderer* picture = Build::MakeSprite(body->transform(), "Sprite", "block_00", {}, 1.0f, 2);
    // A soft light that fades out from the centre, so it never shows past the rounded corners.
    SpriteRenderer* flash = Build::MakeSprite(body->transform(), "HitFlash", "soft_dot", {0.0f, 0.04f, 0.0f}, 1.8f, 3,
                                              Color::white().WithAlpha(0.0f));

    GameObject* label = Child(root, "Text", {0.0f, 0.01f, 0.0f});
    // Inside the label one unit is a tenth of a root unit, so font size 3.3 counts as 0.33
    // outside. The fit width set at the end of this function divides by the same 0.1: a block size
    // of 1 would give 0.86 / 0.1 = 8.6 label units. Change both together.
    label->transform()->localScale({0.1f, 0.1f, 1.0f});
    auto* text = label->AddComponent<TextRenderer>();
    text->fontSize(3.3f);
    text->color = Palette::Snow;
    text->sortingOrder = PlayView::kBlockCountOrder;

    GameObject* hit = Child(root, "FxHit");
    ParticleSystem* fxHit = Build::AddBurst(hit,
                                            Build::Burst{.sprite = "spark",
                                                         .count = 6,
                                                         .lifetime = 0.25f,
                                                         .speedMin = 1.0f,
                                                         .speedMax = 2.5f,
                                                         .sizeMin = 0.08f,
                                                         .sizeMax = 0.14f,
                                                         .endSize = 0.4f,
                                                         .order = 5},
                                            false);

    // The parts are handed over by reference, so a new renderer or effect must also be assigned
    // here. isBall is false here and true in BuildBlockAddBall, which tells the two kinds of field
    // object apart.
    auto* block = root.AddComponent<Block>();
    block->isBall = false;
    block->mySprite = picture;
    block->shadow = shadow;
    block->textHealht = text;
    block->fxHit = fxHit;
    block->hitFlash = flash;
    // The face of the block less a margin, in the label's units (it is scaled by 0.1).
    block->textFitWidth = kBlockSize * 0.86f / 0.1f;
}

void BuildBlockAddBall(GameObject& root) {
    root.tag = "AddBall";
    root.layer(BlockLayer());
    // As a trigger the circle reports an overlap without pushing back, so a ball flies through the
    // pickup where it would bounce off a block.
    auto* trigger = root.AddComponent<CircleCollider2D>(0.3f);
    trigger->isTrigger(true);

    SpriteRenderer* picture = Build::MakeSprite(root.transform(), "Sprite", "addball", {}, 0.6f, 2);

    GameObject* glow = Child(root, "FxLoop");
    ParticleSystem* loop = Build::AddBurst(glow,
                                           Build::Burst{.count = 2,
                                                        .lifetime = 0.9f,
                                                        .speedMin = 0.1f,
                                                        .speedMax = 0.35f,
                                                        .sizeMin = 0.25f,
                                                        .sizeMax = 0.4f,
                                                        .endSize = 1.6f,
                                                        .start = Palette::Mint.WithAlpha(0.55f),
                                                        .end = Palette::Mint.WithAlpha(0.0f),
                                                        .order = 1},
                                           true);
    // Turns the burst into a steady glow. Seven particles a second living 0.9 s keep about six
    // alive, and the burst of two on top still fits under the cap of 16. A higher rate or a longer
    // lifetime needs a higher cap, or emission starts to stall.
    loop->maxParticles(16);
    loop->loop = true;
    loop->duration = 1.0f;
    loop->rateOverTime = 7.0f;

    GameObject* get = Child(root, "FxGet");
    ParticleSystem* fxGet = Build::AddBurst(get,
                                            Build::Burst{.sprite = "spark",
                                                         .count = 12,
                                                         .lifetime = 0.4f,
                                                         .speedMin = 1.5f,
                                                         .speedMax = 3.5f,
                                                         .sizeMin = 0.1f,
                                                         .sizeMax = 0.2f,
                                                         .endSize = 0.3f,
                                                         .start = Palette::Mint,
                                                         .end = Palette::Snow.WithAlpha(0.0f),
                                                         .order = 6},
                                            false);

    auto* pickup = root.AddComponent<BlockBall>();
    pickup->isBall = true;
    pickup->mySprite = picture;
    pickup->fxLoop = glow;
    // Index 0 is the default look and index 1 the colour-safe one, and the pictures and the glow
    // colours must keep the same order. The first glow colour repeats the start colour of the loop
    // above, so change the two together.
    pickup->sprites[0] = LoadSprite("addball");
    pickup->sprites[1] = LoadSprite("addball_safe");
    pickup->glow[0] = Palette::Mint.WithAlpha(0.55f);
    pickup->glow[1] = kSafePickupGlow.WithAlpha(0.55f);
    pickup->fxGet = fxGet;
    pickup->trigger = trigger;
}

// A separate counterpart to the FxHit child of a block, with the same count and speeds but a
// slightly longer life. Its particles sit on the root of their own object, so they do not depend
// on a block staying in place.
void BuildFxBlockHit(GameObject& root) {
    Build::AddBurst(&root,
                    Build::Burst{.sprite = "spark",
                                 .count = 6,
                                 .lifetime = 0.3f,
                                 .speedMin = 1.0f,
                                 .speedMax = 2.5f,
                                 .sizeMin = 0.08f,
                                 .sizeMax = 0.16f,
                                 .endSize = 0.4f},
                    true);
}

// Three layers from back to front: dots at order 19, the core at 20 and sparks at 21. The core is
// a single particle with no speed that only grows and fades, so it reads as a flash on the spot.
// The dots live longest, 0.5 s, and taking the object back sooner would cut them short.
void BuildFxBlockBoom(GameObject& root) {
    // BreakBurst tints every part with the block's colour when it is shown (BreakFeel).
    auto* burst = root.AddComponent<BreakBurst>();
    burst->core = Build::AddBurst(&root,
                                  Build::Burst{.sprite = "explosion",
                                               .count = 1,
                                               .lifetime = 0.3f,
                                               .speedMin = 0.0f,
                                               .speedMax = 0.0f,
                                               .sizeMin = 0.9f,
                                               .sizeMax = 1.0f,
                                               .endSize = 1.8f,
                                               .start = Color::white().WithAlpha(0.9f),
                                               .end = Palette::Gold.WithAlpha(0.0f),
                                               .order = 20},
                                  true);
    burst->sparks = Build::AddBurst(Child(root, "Sparks"),
                                    Build::Burst{.sprite = "spark",
                                                 .count = 14,
                                                 .lifetime = 0.45f,
                                                 .speedMin = 2.0f,
                                                 .speedMax = 4.5f,
                                                 .sizeMin = 0.12f,
                                                 .sizeMax = 0.22f,
                                                 .endSize = 0.3f,
                                                 .start = Palette::Gold,
                                                 .end = Palette::Coral.WithAlpha(0.0f),
                                                 .order = 21},
                                    true);
    // A light pull bends the paths of the sparks downward as they fly out.
    burst->sparks->gravityModifier = 0.3f;
    burst->dots = Build::AddBurst(Child(root, "Dots"),
                                  Build::Burst{.count = 10,
                                               .lifetime = 0.5f,
                                               .speedMin = 0.8f,
                                               .speedMax = 2.0f,
                                               .sizeMin = 0.1f,
                                               .sizeMax = 0.2f,
                                               .endSize = 0.5f,
                                               .start = Palette::Sky,
                                               .end = Palette::Sky.WithAlpha(0.0f),
                                               .order = 19},
                                  true);
}

void BuildFxBallGet(GameObject& root) {
    Build::AddBurst(&root,
                    Build::Burst{.count = 16,
                                 .lifetime = 0.4f,
                                 .speedMin = 1.5f,
                                 .speedMax = 3.0f,
                                 .sizeMin = 0.12f,
                                 .sizeMax = 0.22f,
                                 .endSize = 0.4f,
                                 .start = Palette::Mint,
                                 .end = Palette::Mint.WithAlpha(0.0f),
                                 .order = 20},
                    true);
    // The "+1" the pickup adds, rising from where it was collected.
    GameObject* plus = Child(root, "PlusOne");
    // The text starts with zero alpha, so nothing shows until its alpha is raised; RiseLabel gets
    // the reference for that below. Size and outline width are read from BreakFeel::look while the
    // object is being built.
    auto* label = plus->AddComponent<TextRenderer>();
    label->text("+1");
    label->fontSize(BreakFeel::look.labelSize);
    label->color = Palette::Mint.WithAlpha(0.0f);
    label->outlineColor = kLabelRim;
    label->outlineWidth = BreakFeel::look.labelOutline;
    label->sortingOrder = PlayView::kPickupLabelOrder;
    root.AddComponent<RiseLabel>()->label = label;
}

void BuildRoket(GameObject& root) {
    auto* body = root.AddComponent<Rigidbody2D>();
    // With no gravity, no drag and no rotation, the body keeps a straight course at whatever
    // velocity it is given.
    body->gravityScale(0.0f);
    body->mass(1.0f);
    body->linearDrag(0.0f);
    body->freezeRotation(true);
    body->collisionDetectionMode(CollisionDetectionMode2D::Continuous);
    // Narrower than a column, so it only meets the blocks of its own column.
    auto* area = root.AddComponent<BoxCollider2D>(Vector2{0.5f, 0.9f});
    // A trigger, so blocks in the column are reported as overlaps and do not stop or deflect the
    // rocket.
    area->isTrigger(true);

    Build::MakeSprite(root.transform(), "Sprite", "rocket", {}, 0.5f, 12);
    // Placed half a unit below the centre and turned half round, so the trail leaves from the
    // tail.
    GameObject* flame = Child(root, "Flame", {0.0f, -0.5f, 0.0f});
    flame->transform()->localAngle(180.0f);
    ParticleSystem* trail = Build::AddBurst(flame,
                                            Build::Burst{.count = 4,
                                                         .lifetime = 0.3f,
                                                         .speedMin = 1.5f,
                                                         .speedMax = 3.0f,
                                                         .sizeMin = 0.15f,
                                                         .sizeMax = 0.3f,
                                                         .endSize = 0.2f,
                                                         .start = Palette::Gold,
                                                         .end = Palette::Coral.WithAlpha(0.0f),
                                                         .order = 11},
                                            true);
    // At 80 particles a second living 0.3 s about 24 are alive at once, and with the first burst
    // of four that makes 28, below the cap of 40. The small spread angle keeps them a narrow jet.
    trail->maxParticles(40);
    trail->loop = true;
    trail->rateOverTime = 80.0f;
    trail->spreadAngle = 12.0f;

    auto* roket = root.AddComponent<Roket>();
    roket->rb = body;
}

// Sets the world position after parenting, so the point lands at the given coordinates even if the
// parent is moved, turned or scaled at that time. The scene owns the object; the returned
// transform is only a reference to it.
Transform* Anchor(Scene& scene, Transform* parent, std::string name, Vector3 world) {
    GameObject* object = scene.CreateObject(std::move(name), parent);
    object->transform()->position(world);
    return object->transform();
}

// The picture of block step index, in the colour-safe palette or the default one.
std::string BlockSpriteName(int index, bool safe = false) {
    // Indices are padded to two digits to match the picture names: 7 gives block_07, or
    // block_safe_07 for the safe set. The longest name in use, such as block_safe_23, takes 14
    // characters with its terminator, and snprintf would cut a longer one instead of writing past
    // the buffer.
    char name[24];
    std::snprintf(name, sizeof name, safe ? "block_safe_%02d" : "block_%02d", index);
    return name;
}

}  // namespace

// The template is made on the first call and lives until the program ends, so its address can be
// stored. The accessors that follow work the same way.
const Template& BlockGroupTemplate() {
    static const Template source("BlockGroup", BuildBlockGroup);
    return source;
}

const Template& BlockDefaultTemplate() {
    static const Template source("Block", BuildBlockDefault);
    return source;
}

const Template& BlockAddBallTemplate() {
    static const Template source("BlockAddBall", BuildBlockAddBall);
    return source;
}

const Template& FxBlockHitTemplate() {
    static const Template source("FxBlockHit", BuildFxBlockHit);
    return source;
}

const Template& FxBlockBoomTemplate() {
    static const Template source("FxBlockBoom", BuildFxBlockBoom);
    return source;
}

const Template& FxBallGetTemplate() {
    static const Template source("FxBallGet", BuildFxBallGet);
    return source;
}

const Template& RoketTemplate() {
    static const Template source("Roket", BuildRoket);
    return source;
}

// Sets up one object for the pools and one for the field, both under fieldRoot. Call it once for
// each scene, since every call creates a complete new set.
void BuildPlayBoard(Scene& scene, Transform* fieldRoot) {
    GameObject* poolObject = scene.CreateObject("CtrPool", fieldRoot);
    poolObject->AddComponent<PoolManager>();
    auto* pools = poolObject->AddComponent<CtrPool>();
    // CtrPool receives plain pointers and no ownership. They stay valid because each accessor
    // returns a static object; a template local to this function would leave them dangling.
    pools->pBlockGroups = &BlockGroupTemplate();
    pools->pBlockDefault = &BlockDefaultTemplate();
    pools->pBlockAddBall = &BlockAddBallTemplate();
    pools->pFxBlockHit = &FxBlockHitTemplate();
    pools->pFxBlockBoom = &FxBlockBoomTemplate();
    pools->pFxBallGet = &FxBallGetTemplate();
    pools->pComboEffect = &ComboEffectTemplate();
    pools->pRoket = &RoketTemplate();

    poolObject->AddComponent<BreakFeel>();

    GameObject* fieldObject = scene.CreateObject("CtrBlock", fieldRoot);
    auto* field = fieldObject->AddComponent<CtrBlock>();
    Transform* rows = scene.CreateObject("TransfomY", fieldObject->transform())->transform();
    // Position i in the list is row i, at the height RowY(i) and centred at x 0. The anchors must
    // be added in rising order for that to hold.
    for (int i = 0; i < kRowAnchors; ++i)
        field->transfomY.push_back(Anchor(scene, rows, "Row" + std::to_string(i), {0.0f, RowY(i), 0.0f}));
    Transform* slots = scene.CreateObject("FirstTransform", fieldObject->transform())->transform();
    // One slot for each column, all at the spawn height, with the list position as the column
    // number.
    for (int i = 0; i < kColumns; ++i)
        field->firstTransform.push_back(Anchor(scene, slots, "Slot" + std::to_string(i), {ColumnX(i), kSpawnY, 0.0f}));
    // Both lists grow in the same pass, so one index means the same block step in either palette:
    // 5 is block_05 in the first and block_safe_05 in the second. Switching palettes then needs no
    // other mapping.
    for (int i = 0; i < kBlockSprites; ++i) {
        field->blockSprites.push_back(LoadSprite(BlockSpriteName(i)));
        field->blockSpritesSafe.push_back(LoadSprite(BlockSpriteName(i, true)));
    }
}

// The canvas must be non-null and belong to a scene, as both are used unchecked. Later siblings
// draw over earlier ones, so the area is made first and the rocket and close buttons stay on top
// of it.
void BuildRocketUi(Transform* hudCanvas) {
    Scene& scene = *hudCanvas->gameObject()->scene();

    // Launch columns and the ready burst live in the world, under the field.
    Transform* columns = scene.CreateObject("RokectShotPos")->transform();
    GameObject* burst = scene.CreateObject("FxRocketOn");
    ParticleSystem* fxRocketOn = Build::AddBurst(burst,
                                                 Build::Burst{.sprite = "spark",
                                                              .count = 24,
                                                              .lifetime = 0.6f,
                                                              .speedMin = 1.5f,
                                                              .speedMax = 3.5f,
                                                              .sizeMin = 0.12f,
                                                              .sizeMax = 0.24f,
                                                              .endSize = 0.3f,
                                                              .start = Palette::Gold,
                                                              .end = Palette::Coral.WithAlpha(0.0f),
                                                              .order = 50},
                                                 false);

    // The area panel: a faint pulsing backdrop over the field and seven column targets, each with
    // an arrow at its foot. Nothing large sits over the blocks, so their counts stay readable.
    GameObject* area = Build::UiObject(hudCanvas, "RocketArea");
    RectTransform* areaRect = Build::Rect(area);
    // The panel spans 87.5 percent of the canvas width and 69 percent of its height, and a zero
    // sizeDelta adds nothing to that. On a canvas 1080 wide it is 945 wide, or 135 for each of
    // seven columns. The span has to agree with the world columns from ColumnX, or a touch would
    // launch in a different column from the one under the finger.
    areaRect->anchorMin = {0.0625f, 0.17f};
    areaRect->anchorMax = {0.9375f, 0.86f};
    areaRect->sizeDelta = {};
    // Fully transparent but still hit by touches, so one that lands in the gap between two columns
    // stops here and does not reach what lies behind.
    auto* blocker = area->AddComponent<Image>();
    blocker->color = Color::clear();
    GameObject* backGroup = Build::UiFill(area->transform(), "BackGroup");
    // The group's alpha multiplies the image's own, so even a fully opaque backdrop shows at 12
    // percent at most.
    backGroup->AddComponent<CanvasGroup>()->alpha = 0.12f;
    Image* back =
        Build::MakeImage(backGroup->transform(), "Back", "panel", {0.5f, 0.5f}, {}, {100.0f, 100.0f}, Palette::Sky);
    // Replaces the 100 by 100 size given above with one that follows the parent.
    Build::Rect(back->gameObject())->Stretch();
    back->raycastTarget = false;

    // The face stays greyed while charging; the charge reveals the coloured face around the clock.
    Button* button = Build::MakeButton(hudCanvas, "ButtonRocket", "rocket_button", {1.0f, 0.0f}, {-130.0f, 150.0f},
                                       {190.0f, 190.0f});
    button->GetComponent<Image>()->color = {0.38f, 0.42f, 0.52f, 1.0f};
    auto* buttonRocket = button->gameObject()->AddComponent<ButtonRocket>();

    auto* chase = area->AddComponent<RocketArea>();
    chase->backImage = back;
    chase->columnColor = Palette::Snow.WithAlpha(0.16f);
    chase->columnLitColor = Palette::Gold.WithAlpha(0.55f);
    // Each pass adds one launch anchor, one column image and one arrow, so index i means the same
    // column in all three lists. Skipping an entry in one of them would shift the rest.
    for (int i = 0; i < kColumns; ++i) {
        buttonRocket->rokectShotPos.push_back(
            Anchor(scene, columns, "Column" + std::to_string(i), {ColumnX(i), kLauncherY, 0.0f}));
        GameObject* target = Build::UiObject(area->transform(), "Column" + std::to_string(i));
        RectTransform* rect = Build::Rect(target);
        // The cast comes before the division because whole numbers would divide to 0. With seven
        // columns, index 2 runs from 2/7 = 0.286 to 3/7 = 0.429 of the panel width.
        rect->anchorMin = {static_cast<float>(i) / kColumns, 0.0f};
        rect->anchorMax = {static_cast<float>(i + 1) / kColumns, 1.0f};
        // Takes 10 units off the width, five on each side with a centred pivot, which leaves a
        // visible gap between neighbours.
        rect->sizeDelta = {-10.0f, 0.0f};
        auto* glow = target->AddComponent<Image>();
        glow->sprite = LoadSprite("column_highlight");
        glow->color = chase->columnColor;
        auto* pick = target->AddComponent<Button>();
        pick->targetGraphic = glow;
        // The area lights the column under the finger itself.
        pick->transition = Button::Transition::None;
        // Both values are captured by copy: each button keeps its own column number, and the
        // listener outlives this function. Capturing by reference would leave it reading variables
        // that are gone.
        pick->onClick.AddListener([buttonRocket, i] { buttonRocket->Click_Rocket_Area(i); });
        Image* foot = Build::MakeImage(target->transform(), "Arrow", "arrow_down", {0.5f, 0.0f}, {0.0f, 60.0f},
                                       {56.0f, 56.0f}, Palette::Gold.WithAlpha(0.45f));
        // The picture points down, so half a turn makes it point up the column, the way the rocket
        // flies.
        foot->transform()->localAngle(180.0f);
        foot->raycastTarget = false;
        chase->columns.push_back(glow);
        // The chase runs along the feet of every column: any of them can be picked.
        chase->arrow.push_back(foot);
    }
    // Hidden only after its children are complete. ButtonRocket reaches it through rocketArea,
    // assigned at the end.
    area->SetActive(false);

    // The charge ring, its ready marker (first child) and the rocket icon.
    Image* fill = Build::MakeImage(button->transform(), "Fill", "rocket_button", {0.5f, 0.5f}, {}, {190.0f, 190.0f});
    // Reveals the face clockwise from the top: a fill of 0.25 shows the upper right quarter. It
    // starts at 0, so at first only the grey face of the button is seen.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    fill->fillOrigin = Image::Origin360Top;
    fill->fillClockwise = true;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    // No field of ButtonRocket is set to this marker, so its place as the first child of the fill
    // is what identifies it. Anything else added under the fill has to come after it.
    Image* marker =
        Build::MakeImage(fill->transform(), "Ready", "ring", {0.5f, 0.5f}, {}, {210.0f, 210.0f}, Palette::Gold);
    marker->raycastTarget = false;
    marker->gameObject()->SetActive(false);
    Image* icon = Build::MakeImage(button->transform(), "ImageRocket", "rocket", {0.5f, 0.5f}, {0.0f, 4.0f},
                                   {62.0f, 124.0f}, Color::white().WithAlpha(0.5f));
    // The fill, the marker and the icon all ignore touches, so a press anywhere on the face
    // reaches the button itself.
    icon->raycastTarget = false;

    // Shares the anchor and position of the rocket button and is created after it, so it covers
    // the middle of that button when active. It starts hidden.
    Button* close = Build::MakeButton(hudCanvas, "ButtonRocketClose", "button_round", {1.0f, 0.0f}, {-130.0f, 150.0f},
                                      {150.0f, 150.0f}, "", "icon_close");
    close->onClick.AddListener([buttonRocket] { buttonRocket->Cancel(); });
    close->gameObject()->SetActive(false);

    button->onClick.AddListener([buttonRocket] { buttonRocket->Click_Rocket(); });
    // The component was added before most of its parts existed, so it is complete only after these
    // assignments. The listeners above already hold its pointer, but they run on a click, not
    // while this function is building.
    buttonRocket->rocketArea = area;
    buttonRocket->rocketFiilAmount = fill;
    buttonRocket->fxRocketOn = fxRocketOn;
    buttonRocket->imageRocket = icon;
    buttonRocket->buttonClose = close->gameObject();
}
