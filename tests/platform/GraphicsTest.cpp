/*
 * Checks the renderer by building small scenes in a headless engine, running frames and looking at
 * the outcome. For the picture tests the path is scene objects, then a requested screenshot, then
 * one engine frame that writes a PNG, then the same PNG loaded back and sampled at chosen pixels.
 * Other tests read the draw list, the log, particle counts or camera conversions directly, without
 * going through a picture. The fixture starts and shuts down the engine around each test and holds
 * the last picture, so a picture must be taken before pixels are sampled. Two later tests cover
 * very large sprites and pictures whose header claims a size the loader must refuse.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"
#include "support/TestDir.h"

namespace {

// One pixel's channels from 0 to 255. Alpha is left out because the checks compare the final
// blended colour.
struct Rgb {
    int r, g, b;
};

// A headless engine with a main camera at the origin (orthographic size 5 on 540x960: 96 px per unit).
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestDir("salvo_gfx_");
        std::filesystem::create_directories(dir_);
        EngineOptions options;
        options.headless = true;
        options.seed = 3;
        options.dataDir = dir_;
        // A failure here ends SetUp, and GoogleTest then skips the test body, so no test runs with
        // a null camera.
        ASSERT_TRUE(Engine::Init(options));
        GameObject* cam = CreateObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 5.0f;
        // Opaque blue is the colour the tests read as "nothing was drawn here"; scenes use red,
        // green, white or yellow so that a hit stands out from it.
        camera->backgroundColor = {0, 0, 1, 1};
    }
    void TearDown() override {
        // The engine goes first because its data folder is the one deleted next. The error_code
        // overload keeps a failed delete from throwing.
        Engine::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Adds a plain square centred on a world position, with its side in world units: size 2 covers
    // 192 px at 96 px per unit. The component is returned so a test can change its order, layer or
    // sprite between shots.
    SpriteRenderer* Square(const char* name, Vector2 at, float size, Color color, int order = 0) {
        GameObject* o = CreateObject(name);
        o->transform()->position({at.x, at.y, 0});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = LoadSprite("white");
        r->drawMode = SpriteDrawMode::Sliced;
        r->size = {size, size};
        r->color = color;
        r->sortingOrder = order;
        return r;
    }

    // Renders one frame into a PNG and keeps its pixels for Pixel().
    void Shoot() {
        const auto path = dir_ / "shot.png";
        // Capture starts before the request, so the log check below sees the message that this
        // frame produces.
        Debug::StartCapture();
        // This only queues the shot; the frame on the next line draws and writes it. The path is
        // the same each time, so a later shot in a test replaces the earlier file.
        Graphics::RequestScreenshot(path);
        Engine::Frame(1.0f / 60.0f);
        ASSERT_TRUE(Debug::WasLogged("Screenshot written: " + path.string()));
        if (shot_) SDL_FreeSurface(shot_);
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        ASSERT_NE(loaded, nullptr);
        // RGBA32 means the bytes lie in memory as red, green, blue, alpha on any byte order, which
        // is what Pixel relies on whatever format the PNG loaded as.
        shot_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(shot_, nullptr);
    }

    // Colour of the shot at a pixel (origin top-left).
    Rgb Pixel(int x, int y) const {
        // Rows are stepped by pitch, not by width times 4, since SDL may pad them. Nothing checks
        // the range, so x and y must lie inside the shot and Shoot must have succeeded before.
        const auto* p = static_cast<const uint8_t*>(shot_->pixels) + y * shot_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

    // The tolerance is in colour levels of 255 and applies to each channel by itself, leaving room
    // for rounding in blending.
    static void ExpectNear(Rgb got, Rgb want, int tolerance = 3) {
        EXPECT_NEAR(got.r, want.r, tolerance);
        EXPECT_NEAR(got.g, want.g, tolerance);
        EXPECT_NEAR(got.b, want.b, tolerance);
    }

    Camera* camera = nullptr;
    std::filesystem::path dir_;
    SDL_Surface* shot_ = nullptr;

    ~GraphicsTest() override {
        // Shoot frees the shot it replaces, so only the last one is left to free here.
        if (shot_) SDL_FreeSurface(shot_);
    }
};

// World x maps to pixel column 270 + 96x and world y to row 480 - 96y, because picture rows count
// downwards. The red square therefore spans columns 174 to 366, which puts 360 inside and 370
// outside.
TEST_F(GraphicsTest, ScreenshotShowsSpritesOverTheCameraBackground) {
    Square("Red", {0, 0}, 2.0f, {1, 0, 0, 1});
    Square("HalfGreen", {-2, 3}, 1.0f, {0, 1, 0, 0.5f});
    Shoot();
    EXPECT_EQ(shot_->w, 540);
    EXPECT_EQ(shot_->h, 960);
    ExpectNear(Pixel(270, 480), {255, 0, 0});
    ExpectNear(Pixel(270 + 90, 480 - 90), {255, 0, 0});  // just inside the 192 px square
    ExpectNear(Pixel(270 + 100, 480), {0, 0, 255});      // just outside it
    ExpectNear(Pixel(20, 20), {0, 0, 255});
    // Half-transparent green over blue, at world (-2, 3) = pixel (78, 192).
    ExpectNear(Pixel(78, 192), {0, 128, 128}, 4);
}

TEST_F(GraphicsTest, SortingOrderThenCreationOrderDecidesWhatIsOnTop) {
    // Green is created before red, so creation order alone would put red on top; only the higher
    // sorting order can make this spot green.
    SpriteRenderer* green = Square("GreenFront", {-2, 0}, 1.0f, {0, 1, 0, 1}, 1);
    SpriteRenderer* red = Square("RedBack", {-2, 0}, 1.0f, {1, 0, 0, 1}, 0);
    // Both squares have order 0, so the one created later, white, must win.
    Square("First", {2, 0}, 1.0f, {1, 0, 0, 1});
    Square("Second", {2, 0}, 1.0f, {1, 1, 1, 1});
    SpriteRenderer* hidden = Square("Hidden", {0, -3}, 1.0f, {1, 1, 0, 1});
    hidden->gameObject()->SetActive(false);
    SpriteRenderer* disabled = Square("Disabled", {0, 3}, 1.0f, {1, 1, 0, 1});
    disabled->enabled(false);
    Shoot();
    ExpectNear(Pixel(270 - 192, 480), {0, 255, 0});
    ExpectNear(Pixel(270 + 192, 480), {255, 255, 255});
    ExpectNear(Pixel(270, 480 + 288), {0, 0, 255});
    ExpectNear(Pixel(270, 480 - 288), {0, 0, 255});

    // The order drawn last time is not kept once an order changes, even with nothing added.
    red->sortingOrder = 2;
    Shoot();
    // Red now has order 2 against green's 1. Raising green to 3 afterwards flips the result back,
    // so a sorted list kept from an earlier frame would fail one of the two checks.
    ExpectNear(Pixel(270 - 192, 480), {255, 0, 0});
    green->sortingOrder = 3;
    Shoot();
    ExpectNear(Pixel(270 - 192, 480), {0, 255, 0});
}

TEST_F(GraphicsTest, CamerasDrawByDepthAndTheFrameClearsWithoutOne) {
    GameObject* overlay = CreateObject("Overlay Camera");
    auto* top = overlay->AddComponent<Camera>();
    top->depth = 1.0f;
    // Without this the overlay camera would wipe what the main camera had drawn, and the red pixel
    // checked below would be lost.
    top->clearFlags = CameraClearFlags::Nothing;
    top->cullingMask = 1u << 5;
    Square("World", {0, 0}, 2.0f, {1, 0, 0, 1});
    SpriteRenderer* onTop = Square("OnlyOverlay", {0, 0}, 1.0f, {1, 1, 1, 1});
    onTop->gameObject()->layer(5);
    // The two masks are exact opposites on bit 5: the white square on layer 5 is seen only by the
    // overlay camera, and the red one on its default layer only by the main camera.
    camera->cullingMask = ~(1u << 5);
    Shoot();
    ExpectNear(Pixel(270, 480), {255, 255, 255});
    // 70 px from the centre is still within the red square's half width of 96 px but past the
    // white square, so the first camera's picture shows through.
    ExpectNear(Pixel(270 + 70, 480), {255, 0, 0});

    camera->gameObject()->SetActive(false);
    overlay->SetActive(false);
    // With both cameras off no camera background applies, so the frame must take this colour
    // instead. Green differs from both the old blue and the red square.
    Graphics::ClearColor({0, 1, 0, 1});
    Shoot();
    ExpectNear(Pixel(270, 480), {0, 255, 0});
}

TEST_F(GraphicsTest, TopDrawersGoOverTheOverlayDrawerInOrder) {
    Graphics::SetOverlayDrawer([](DrawList& list) {
        list.Quad(nullptr, Rect{0, 0, 100, 100}, {0, 0, 1, 1}, {1, 0, 0, 1});
    });
    // The drawer with the higher number is added first on purpose: white can end on top only if
    // drawers run by their number, 5 before 10, and not in the order they were added.
    const int late = Graphics::AddTopDrawer(10, [](DrawList& list) {
        list.Quad(nullptr, Rect{0, 0, 50, 50}, {0, 0, 1, 1}, {1, 1, 1, 1});
    });
    const int early = Graphics::AddTopDrawer(5, [](DrawList& list) {
        list.Quad(nullptr, Rect{0, 0, 50, 100}, {0, 0, 1, 1}, {0, 1, 0, 1});
    });
    Shoot();
    // The pixels are already in the shot, so the drawers can be removed before the checks. Top
    // drawers are removed by the id that AddTopDrawer returned.
    Graphics::SetOverlayDrawer(nullptr);
    Graphics::RemoveTopDrawer(late);
    Graphics::RemoveTopDrawer(early);
    // The three rectangles overlap in steps: (25, 25) lies in all of them, (25, 75) in the green
    // and red ones, (75, 75) in the red one only, and (200, 200) in none.
    ExpectNear(Pixel(25, 25), {255, 255, 255});
    ExpectNear(Pixel(25, 75), {0, 255, 0});
    ExpectNear(Pixel(75, 75), {255, 0, 0});
    ExpectNear(Pixel(200, 200), {0, 0, 255});
}

TEST_F(GraphicsTest, ClipRectanglesLimitWhatIsDrawn) {
    Graphics::SetOverlayDrawer([](DrawList& list) {
        // The clip covers columns and rows 100 to 149, while the quad covers the whole screen. The
        // points tested lie inside it, 10 px to its left and 10 px below it.
        list.PushClip({100, 100, 50, 50});
        list.Quad(nullptr, Rect{0, 0, 540, 960}, {0, 0, 1, 1}, {1, 1, 1, 1});
        list.PopClip();
    });
    Shoot();
    Graphics::SetOverlayDrawer(nullptr);
    ExpectNear(Pixel(125, 125), {255, 255, 255});
    ExpectNear(Pixel(90, 125), {0, 0, 255});
    ExpectNear(Pixel(125, 160), {0, 0, 255});
}

TEST_F(GraphicsTest, HeadlessFramesBuildTheListButRasteriseOnlyForScreenshots) {
    Square("Red", {0, 0}, 2.0f, {1, 0, 0, 1});
    Engine::Frame(1.0f / 60.0f);
    EXPECT_GT(Graphics::CurrentDrawList().triangleCount(), 0);
    // Triangles without draw calls show that the list was built but not rasterised.
    EXPECT_EQ(Graphics::lastDrawCalls(), 0);
    Shoot();
    EXPECT_GT(Graphics::lastDrawCalls(), 0);
    EXPECT_FALSE(Graphics::screenshotPending());
}

TEST_F(GraphicsTest, AnUnwatchedHeadlessRunBuildsAListOnlyForAScreenshot) {
    Engine::Shutdown();
    EngineOptions options;
    options.headless = true;
    options.dataDir = dir_;
    options.drawListEveryFrame = false;
    ASSERT_TRUE(Engine::Init(options));
    // The fixture's camera belonged to the engine run just shut down, so this test makes its own
    // and must not use the old pointer.
    GameObject* cam = CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
    Square("Red", {0, 0}, 2.0f, {1, 0, 0, 1});
    Engine::Frame(1.0f / 60.0f);
    EXPECT_EQ(Graphics::CurrentDrawList().triangleCount(), 0);
    Shoot();
    EXPECT_GT(Graphics::lastDrawCalls(), 0);
    // The new camera keeps its default size, so the scale is not fixed here. The centre pixel
    // shows world (0, 0) at any scale.
    ExpectNear(Pixel(Screen::width() / 2, Screen::height() / 2), {255, 0, 0});
}

TEST_F(GraphicsTest, ScreenshotFollowsAResizedScreen) {
    Screen::SetSize(300, 600);
    Square("Red", {0, 0}, 2.0f, {1, 0, 0, 1});
    Shoot();
    EXPECT_EQ(shot_->w, 300);
    EXPECT_EQ(shot_->h, 600);
    // The height still spans 10 world units, so 600 px give 60 px per unit and the red square
    // covers columns 90 to 210.
    ExpectNear(Pixel(150, 300), {255, 0, 0});
    ExpectNear(Pixel(5, 5), {0, 0, 255});
}

TEST_F(GraphicsTest, ScreenAndWorldPointsRoundTripForPortraitSizes) {
    struct Size {
        int w, h;
        float ortho;
    } sizes[] = {{540, 960, 5}, {1080, 1920, 8.5f}, {720, 1600, 6}, {1536, 2048, 7}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Screen::SetSize(s.w, s.h);
        camera->orthographicSize = s.ortho;
        camera->transform()->position({1.5f, -2.0f, -10.0f});
        // Pixels per world unit: the height shows twice the orthographic size, so 960 px at size 5
        // gives 96. The camera is off the origin, and the lower-left corner is then x = 1.5 - 270
        // / 96 = -1.3125 and y = -2 - 5 = -7.
        const float ppu = static_cast<float>(s.h) / (2.0f * s.ortho);
        // Screen origin is the bottom-left: the bottom-left pixel is the view's lower-left world corner.
        const Vector3 corner = camera->ScreenToWorldPoint({0, 0, 0});
        EXPECT_NEAR(corner.x, 1.5f - static_cast<float>(s.w) * 0.5f / ppu, 1e-4f);
        EXPECT_NEAR(corner.y, -2.0f - s.ortho, 1e-4f);
        // Screen z is the distance in front of the camera: 10 ahead of a camera at z = -10 gives
        // world z 0.
        const Vector3 centre = camera->ScreenToWorldPoint({s.w * 0.5f, s.h * 0.5f, 10});
        EXPECT_NEAR(centre.x, 1.5f, 1e-4f);
        EXPECT_NEAR(centre.y, -2.0f, 1e-4f);
        EXPECT_NEAR(centre.z, 0.0f, 1e-4f);
        // The point at y = 7.5 is above the view for all four sizes (the highest top edge is -2 +
        // 8.5 = 6.5), so the conversions must not clamp to the screen.
        for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{3.25f, 7.5f, 0}, Vector3{-4, -1, 0}}) {
            const Vector3 screen = camera->WorldToScreenPoint(p);
            // The z from the first conversion has to be passed back, or the point's depth could
            // not be recovered.
            const Vector3 back = camera->ScreenToWorldPoint({screen.x, screen.y, screen.z});
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
            EXPECT_NEAR(back.z, p.z, 1e-3f);
        }
        // Higher on screen is higher in the world.
        EXPECT_GT(camera->WorldToScreenPoint({0, 1, 0}).y, camera->WorldToScreenPoint({0, 0, 0}).y);
    }
}

TEST_F(GraphicsTest, ATurnedCameraStillRoundTrips) {
    // With a turn and a shift together, the way back must undo them in the reverse order; a
    // mistake there would not show with an unturned camera.
    camera->transform()->angle(30.0f);
    camera->transform()->position({2, 1, 0});
    for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{3, -2, 0}}) {
        const Vector3 s = camera->WorldToScreenPoint(p);
        const Vector3 back = camera->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST_F(GraphicsTest, MainCameraIsTheFirstEnabledOneTaggedMain) {
    EXPECT_EQ(Camera::main(), camera);
    GameObject* other = CreateObject("Other");
    other->tag = "MainCamera";
    auto* second = other->AddComponent<Camera>();
    // Both ways of switching a camera off are tried: disabling the component here, and
    // deactivating its object below. With neither left, main() is null, so callers must be ready
    // for that.
    camera->enabled(false);
    EXPECT_EQ(Camera::main(), second);
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(GraphicsTest, AMissingSpriteLogsOnceAndDrawsAsAWhiteStandIn) {
    Debug::StartCapture();
    Sprite* first = LoadSprite("no_such_picture");
    Sprite* again = LoadSprite("no_such_picture");
    EXPECT_EQ(first, again);
    EXPECT_TRUE(first->missing);
    EXPECT_EQ(first->name(), "no_such_picture");
    EXPECT_GT(first->width(), 0.0f);
    int errors = 0;
    for (const auto& line : Debug::CapturedLines()) errors += line == "Sprite not found: no_such_picture";
    EXPECT_EQ(errors, 1);

    SpriteRenderer* r = Square("Stand-in", {0, 0}, 2.0f, {1, 0, 0, 1});
    r->sprite = first;
    Shoot();
    ExpectNear(Pixel(270, 480), {255, 0, 0});
}

TEST_F(GraphicsTest, RealArtLoadsWithItsSizeAndIsCached) {
    Sprite* coin = LoadSprite("coin");
    // A checkout without the generated pictures skips the test instead of failing it.
    if (coin->missing) GTEST_SKIP() << "generated art not found";
    EXPECT_EQ(LoadSprite("coin"), coin);
    EXPECT_GT(coin->width(), 1.0f);
    EXPECT_GT(coin->height(), 1.0f);
    // Sprites count 100 picture pixels to one world unit, so a 50 px wide picture would be 0.5
    // units wide.
    EXPECT_FLOAT_EQ(coin->worldSize().x, coin->width() / 100.0f);
}

TEST_F(GraphicsTest, LineFollowsItsPointsWithTheGradientAlpha) {
    GameObject* o = CreateObject("Guide");
    auto* line = o->AddComponent<LineRenderer>();
    line->positionCount(3);
    line->SetPosition(0, {-2, 0, 0});
    line->SetPosition(1, {0, 0, 0});
    line->SetPosition(2, {2, 0, 0});
    line->startWidth = line->endWidth = 0.5f;
    Gradient g;
    // One colour key keeps the line white throughout, while alpha falls from 1 at the start to 0
    // at the end.
    g.SetKeys({{{1, 1, 1, 1}, 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    line->colorGradient(g);
    Debug::StartCapture();
    // Three positions make 0 to 2 the valid indices. Capture starts just before this call, so the
    // single line counted is its warning.
    line->SetPosition(3, {0, 0, 0});
    EXPECT_EQ(Debug::CapturedLines().size(), 1u);  // out of range: refused with a warning

    Shoot();
    // Opaque at the start, half-way at the middle point, gone at the end.
    ExpectNear(Pixel(270 - 2 * 96 + 4, 480), {255, 255, 255}, 8);
    // The middle point is half-way along, so alpha is 0.5 and white over blue gives (128, 128,
    // 255).
    ExpectNear(Pixel(270, 480), {128, 128, 255}, 8);
    ExpectNear(Pixel(270, 480 + 30), {0, 0, 255});  // outside the 48 px wide ribbon
}

TEST_F(GraphicsTest, ParticlesBurstFallAndDie) {
    GameObject* o = CreateObject("Sparks");
    o->transform()->position({1, 1, 0});
    auto* fx = o->AddComponent<ParticleSystem>();
    fx->playOnAwake = false;
    fx->burstCount = 12;
    fx->startLifetime = 0.5f;
    fx->duration = 0.5f;
    fx->gravityModifier = 1.0f;
    fx->startSpeedMin = fx->startSpeedMax = 0.0f;
    fx->maxParticles(8);
    EXPECT_FALSE(fx->isPlaying());

    fx->Play();
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->particleCount(), 8);  // the buffer caps the burst
    // 15 frames are 0.25 s, half the lifetime, so all 8 particles still live. The 20 more below
    // bring it to about 0.58 s, past both lifetime and duration.
    for (int i = 0; i < 15; ++i) Engine::Frame(1.0f / 60.0f);
    EXPECT_EQ(fx->particleCount(), 8);
    EXPECT_GT(Graphics::CurrentDrawList().triangleCount(), 0);
    for (int i = 0; i < 20; ++i) Engine::Frame(1.0f / 60.0f);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());

    // A looping effect bursts again each cycle until stopped; Clear empties it at once.
    fx->loop = true;
    fx->duration = 0.2f;
    // The buffer must grow first, since two bursts of 12 would not fit in 8.
    fx->maxParticles(100);
    fx->Play();
    // Bursts fall at 0 s and 0.2 s, so 0.21 s holds two of them, 24 particles. After 0.3 s more
    // the first is 0.51 s old and dead, while the second, about 0.31 s old, remains.
    fx->Simulate(0.21f);
    EXPECT_EQ(fx->particleCount(), 24);
    fx->Stop();
    EXPECT_FALSE(fx->isPlaying());
    fx->Simulate(0.3f);  // the first burst dies, nothing new is emitted
    EXPECT_EQ(fx->particleCount(), 12);
    fx->Clear();
    EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(GraphicsTest, ParticlesFallUnderGravity) {
    GameObject* o = CreateObject("Drop");
    auto* fx = o->AddComponent<ParticleSystem>();
    fx->playOnAwake = false;
    fx->burstCount = 1;
    // The particle must outlive the simulated second, or an empty centre would prove nothing about
    // falling.
    fx->startLifetime = 5.0f;
    fx->startSpeedMin = fx->startSpeedMax = 0.0f;
    fx->startSizeMin = fx->startSizeMax = 1.0f;
    fx->startColor = fx->endColor = {1, 1, 1, 1};
    fx->gravityModifier = 1.0f;
    fx->sprite = LoadSprite("white");
    fx->Play();
    fx->Simulate(1.0f);
    // Fell about 9.8 units below the emitter: outside the view (half height 5).
    Shoot();
    ExpectNear(Pixel(270, 480), {0, 0, 255});
    fx->gravityModifier = 0.0f;
    // Clear removes the fallen particle, and Play emits a new one at the emitter. With no speed
    // and no gravity it is still at the centre when the shot's frame has run.
    fx->Clear();
    fx->Play();
    Shoot();
    ExpectNear(Pixel(270, 480), {255, 255, 255});
}

TEST_F(GraphicsTest, WorldTextDrawsGlyphsAtItsPosition) {
    GameObject* o = CreateObject("Count");
    o->transform()->position({-1, 0, 0});
    auto* text = o->AddComponent<TextRenderer>();
    text->text("88");
    text->fontSize(1.0f);
    text->color = {1, 1, 1, 1};
    Engine::Frame(1.0f / 60.0f);
    const DrawList& list = Graphics::CurrentDrawList();
    // The background clear takes one quad of 4 vertices and a glyph another 4, so fewer than 8
    // means no glyph was drawn.
    if (list.vertices().size() < 8) GTEST_SKIP() << "no font on this machine";
    // Every glyph corner lies within the text's size around world (-1, 0) = pixel (174, 480).
    const Vector2 size = text->size();
    EXPECT_GT(size.x, 0.5f);
    for (const auto& v : list.vertices()) {
        if (v.r != 255 || v.b != 255) continue;  // skip the background clear
        // Half the text's width in pixels on either side of its centre, plus 2 px of slack for
        // rounding at the edges.
        EXPECT_NEAR(v.x, 270 - 96, size.x * 96 * 0.5f + 2);
        EXPECT_NEAR(v.y, 480, size.y * 96 * 0.5f + 2);
    }
}

}  // namespace

// The software rasteriser loses precision on very large triangles; big sprites must still fill.
TEST_F(GraphicsTest, SpritesLargerThanTheScreenFillEveryPixelTheyCover) {
    const float sizes[] = {8.0f, 12.0f, 40.0f};  // 768, 1152 and 3840 px squares
    for (float size : sizes) {
        SpriteRenderer* big = Square("Big", {0, 0}, size, {1, 0, 0, 1});  // one quad: "white" has no border
        Shoot();
        // Half the side in pixels, less 2 to stay off the edge: size 8 gives 382. Size 12 would
        // give 574 and is capped at 479, which keeps rows within 1 to 959.
        const int half = std::min(static_cast<int>(size * 48.0f) - 2, 479);
        for (int y = 480 - half; y <= 480 + half; y += 37)
            for (int x = std::max(0, 270 - half); x <= std::min(539, 270 + half); x += 29) {
                const Rgb p = Pixel(x, y);
                // A sparse grid is sampled, and the first bad pixel ends the test, so a gap does
                // not print a failure for each sample.
                ASSERT_TRUE(p.r > 250 && p.g < 5 && p.b < 5) << "size " << size << " at " << x << "," << y;
            }
        // Left active, this square would lie under the next, larger one and hide gaps in it.
        big->gameObject()->SetActive(false);
    }
}

namespace {

// A real PNG of the given size with its header rewritten to claim another size (CRC kept valid).
void WritePngClaiming(const std::filesystem::path& path, uint32_t width, uint32_t height) {
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(small, nullptr);
    SDL_FillRect(small, nullptr, 0xFF00FF00u);
    ASSERT_EQ(IMG_SavePNG(small, path.string().c_str()), 0);
    SDL_FreeSurface(small);
    // Opening for both reading and writing keeps the rest of the file, so only the header is
    // changed in place.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char chunk[17] = {'I', 'H', 'D', 'R'};
    // A PNG starts with an 8-byte signature and the 4-byte length of its first chunk, so the chunk
    // type begins at byte 12. The 17 bytes read are the type, width, height and five more header
    // bytes, which stay as they were.
    file.seekg(12);
    file.read(reinterpret_cast<char*>(chunk), sizeof chunk);
    for (int i = 0; i < 4; ++i) {
        // PNG stores numbers with the high byte first: 60000 is written as 00 00 EA 60.
        chunk[4 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        chunk[8 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    // PNG's CRC-32 covers the chunk type and data but not the length, which is exactly what chunk
    // holds. In the loop, 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so
    // the polynomial is mixed in only for set bits.
    uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : chunk) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    const unsigned char tail[4] = {static_cast<unsigned char>(crc >> 24), static_cast<unsigned char>(crc >> 16),
                                   static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)};
    // Back to the chunk's start, as reading moved the position on. The 17 bytes end at byte 29,
    // where the old CRC stood, so the tail replaces it.
    file.seekp(12);
    file.write(reinterpret_cast<const char*>(chunk), sizeof chunk);
    file.write(reinterpret_cast<const char*>(tail), sizeof tail);
}

}  // namespace

// Decoding allocates what the header claims: 60000x60000 would be about 14 GB per load.
TEST_F(GraphicsTest, APictureClaimingAHugeSizeIsRefusedBeforeDecoding) {
    const auto honest = dir_ / "honest.png";
    // The control case: a rewritten header that tells the truth must load, so the refusals below
    // cannot come from a damaged file.
    WritePngClaiming(honest, 4, 4);
    const std::unique_ptr<Texture> loaded = Texture::FromFile("honest", honest);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width(), 4);

    struct Case {
        uint32_t width, height;
        const char* claim;
    };
    // 8193 is one past the limit, tried on each side. 8193x4 has few pixels in total, so the limit
    // must hold for each side and not just for the area.
    for (const Case c : {Case{60000, 60000, "60000x60000"}, Case{8193, 4, "8193x4"}, Case{4, 8193, "4x8193"}}) {
        const auto path = dir_ / (std::string("huge_") + c.claim + ".png");
        WritePngClaiming(path, c.width, c.height);
        Debug::StartCapture();
        EXPECT_EQ(Texture::FromFile("huge", path), nullptr) << c.claim;
        // A null result alone could also come from a decoder giving up on too little data; this
        // message shows that the claimed size was the reason.
        EXPECT_TRUE(Debug::WasLogged("Picture refused: " + path.string() + " claims " + c.claim +
                                     " pixels, more than 8192x8192"))
            << c.claim;
    }
}
