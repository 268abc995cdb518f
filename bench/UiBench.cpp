// Cost of the UI per frame: drawing a list-shaped canvas (rows of panel, icon and labels)
// and finding what is under the pointer in it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Both benchmarks build the same ranking list on a headless engine through BuildList, which uses
// Element to make each positioned node, and shut the engine down at the end. One then redraws the
// whole canvas into a reused DrawList, the other asks the EventSystem what lies under a moving
// point. Building the list is never part of the timing.
RectTransform* Element(const char* name, Transform* parent, Vector2 position, Vector2 size) {
    RectTransform* rt = CreateObject(name, parent)->AddComponent<RectTransform>();
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

// Rows of a ranking list: a sliced panel, an icon, a name and a score each.
Canvas* BuildList(int rows) {
    Debug::SetQuiet(true);
    EngineOptions options;
    options.headless = true;
    options.seed = 1;
    options.dataDir = std::filesystem::temp_directory_path() / "salvo_ui_bench";
    std::filesystem::create_directories(options.dataDir);
    Engine::Init(options);
    Canvas* canvas = CreateObject("Canvas")->AddComponent<Canvas>();
    canvas->matchWidthOrHeight = 1.0f;
    Sprite* panel = LoadSprite("panel");
    Sprite* icon = LoadSprite("circle");
    for (int i = 0; i < rows; ++i) {
        // Rows are 110 high and 120 apart, leaving 10 between them. Row 0 is at 900 and row 15 at
        // -900; with 64 rows the last is at 900 - 63 * 120 = -6660.
        const float y = 900.0f - static_cast<float>(i) * 120.0f;
        RectTransform* row = Element("Row", canvas->transform(), {0, y}, {1000, 110});
        Image* back = row->gameObject()->AddComponent<Image>();
        back->sprite = panel;
        back->type = Image::Type::Sliced;
        // Offsets are relative to the row. Around their centres the icon covers -465 to -375, the
        // name -350 to 150 and the score 225 to 475, so they don't overlap within the row's 1000.
        Element("Icon", row->transform(), {-420, 0}, {90, 90})->gameObject()->AddComponent<Image>()->sprite = icon;
        Text* name = Element("Name", row->transform(), {-100, 0}, {500, 90})->gameObject()->AddComponent<Text>();
        name->text = "Player " + std::to_string(i + 1);
        name->fontSize = 48;
        Text* score = Element("Score", row->transform(), {350, 0}, {250, 90})->gameObject()->AddComponent<Text>();
        // The colour tag makes the score go through rich text, unlike the plain name.
        score->text = "<color=#ffcc00>" + std::to_string(1000 * (i + 1)) + "</color>";
        score->fontSize = 48;
        score->alignment = TextAnchor::MiddleRight;
    }
    return canvas;
}

void BM_UiDrawList(benchmark::State& state) {
    BuildList(static_cast<int>(state.range(0)));
    DrawList list;
    Canvas::DrawAll(list);  // first frame builds the text layouts
    for (auto _ : state) {
        // Without the reset each pass would add to the geometry of the one before, and both the
        // time and the triangle count would grow with the iterations.
        list.Reset();
        Canvas::DrawAll(list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
    Engine::Shutdown();
}
BENCHMARK(BM_UiDrawList)->Arg(16)->Arg(64);

void BM_UiRaycast(benchmark::State& state) {
    BuildList(static_cast<int>(state.range(0)));
    float x = 0.0f;
    for (auto _ : state) {
        // The pointer moves by 7 on each query, up to 546, then returns to 0, so the loop doesn't
        // repeat a single lookup. Its height stays at 500.
        x = x > 540.0f ? 0.0f : x + 7.0f;
        benchmark::DoNotOptimize(EventSystem::RaycastAt({x, 500.0f}));
    }
    Engine::Shutdown();
}
BENCHMARK(BM_UiRaycast)->Arg(16)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
