// Cost of building the frame's draw list: many sprites, world texts, and text layout.
// The headless backend does not rasterise these frames, so this is the CPU side alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextRenderer.h"

namespace {

// Each of the three draw-list benchmarks starts a headless engine with a camera, fills the scene
// with sprites or labelled blocks, times repeated Graphics::RenderFrame calls and shuts the engine
// down again, so no scene carries over into the next run. The text benchmark needs no engine: it
// lays out one rich string again and again in a TextLayout of its own. Scene building stays
// outside the timed loops.
void StartEngine() {
    Debug::SetQuiet(true);
    EngineOptions options;
    options.headless = true;
    options.seed = 1;
    options.dataDir = std::filesystem::temp_directory_path() / "salvo_graphics_bench";
    std::filesystem::create_directories(options.dataDir);
    Engine::Init(options);
    GameObject* cam = CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 8.0f;
}

void BM_DrawListSprites(benchmark::State& state) {
    StartEngine();
    const int count = static_cast<int>(state.range(0));
    Sprite* sprites[] = {LoadSprite("block_00"), LoadSprite("skin_Basic"), LoadSprite("coin")};
    for (int i = 0; i < count; ++i) {
        GameObject* o = CreateObject("sprite");
        // Forty sprites to a row: with 1000 of them, x runs from -4 to 3.8 and the 25 rows put y
        // between -4 and 3.2.
        o->transform()->position(
            {static_cast<float>(i % 40) * 0.2f - 4.0f, static_cast<float>(i / 40) * 0.3f - 4.0f, 0});
        auto* r = o->AddComponent<SpriteRenderer>();
        // Three images against four sorting orders: the pairing only repeats after 12 sprites, so
        // creation order is not draw order and the images stay mixed.
        r->sprite = sprites[i % 3];
        r->sortingOrder = i % 4;
    }
    // An untimed frame first, so that work done only on the first render stays out of the figure.
    Graphics::RenderFrame();
    for (auto _ : state) {
        Graphics::RenderFrame();
        benchmark::DoNotOptimize(Graphics::CurrentDrawList().triangleCount());
    }
    // Items are sprites, not frames, so the rate reads as sprites drawn per second.
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Shutdown();
}
BENCHMARK(BM_DrawListSprites)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Sprites that move every frame: the cached placement is recomputed for each.
void BM_DrawListMovingSprites(benchmark::State& state) {
    StartEngine();
    const int count = static_cast<int>(state.range(0));
    std::vector<Transform*> moving;
    for (int i = 0; i < count; ++i) {
        GameObject* o = CreateObject("ball");
        o->AddComponent<SpriteRenderer>()->sprite = LoadSprite("skin_Basic");
        moving.push_back(o->transform());
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.01f;
        // The position must differ from the last frame's, or there would be no new placement to
        // work out. The sprites share one point, which changes each frame.
        for (Transform* m : moving) m->position({t, -t, 0});
        Graphics::RenderFrame();
    }
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Shutdown();
}
BENCHMARK(BM_DrawListMovingSprites)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A board of numbered blocks: the count labels are world text.
void BM_DrawListBlockLabels(benchmark::State& state) {
    StartEngine();
    for (int i = 0; i < 63; ++i) {
        GameObject* o = CreateObject("block");
        // Seven columns by nine rows around the origin: block 62 lands at x = 6 - 3 = 3, y = 8 - 4
        // = 4.
        o->transform()->position({static_cast<float>(i % 7) - 3.0f, static_cast<float>(i / 7) - 4.0f, 0});
        o->AddComponent<SpriteRenderer>()->sprite = LoadSprite("block_03");
        auto* label = CreateObject("count", o->transform())->AddComponent<TextRenderer>();
        char count[16];
        // Counts run from 100 to 162, so each label has three digits.
        std::snprintf(count, sizeof count, "%d", 100 + i);
        label->text(count);
        label->sortingOrder = 1;
    }
    Graphics::RenderFrame();
    for (auto _ : state) Graphics::RenderFrame();
    Engine::Shutdown();
}
BENCHMARK(BM_DrawListBlockLabels)->Unit(benchmark::kMicrosecond);

void BM_TextLayoutRich(benchmark::State& state) {
    TextLayout layout;
    TextSettings settings;
    settings.fontSize = 36.0f;
    settings.wrap = true;
    const std::string text =
        "Best <size=48><color=#ffd400>12,345</color></size>\nTurn <color=#7fdcff>27</color> of the run";
    // Built once before timing, so the loop measures repeated layouts with the same object.
    layout.Build(text, settings, {400, 200});
    for (auto _ : state) {
        layout.Build(text, settings, {400, 200});
        benchmark::DoNotOptimize(layout.quads().data());
    }
}
BENCHMARK(BM_TextLayoutRich)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
