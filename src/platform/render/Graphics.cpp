/*
 * Turns the scene into one draw list per frame and, when that list has to be seen, into SDL calls.
 * The functions share the single State behind S(). RenderFrame drives the order: the backend's
 * BeginFrame, BuildList, the still-frame test for a window, Rasterise, a pending screenshot,
 * Present. Init supplies the backend that rasterising needs, yet RenderFrame builds the list
 * without one, so drawers and list readers work either way. Shutdown drops the backend and the
 * list but keeps the registered drawers.
 */
#include "platform/render/Graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"

// Rasterise hands the list's vertices to SDL by casting the pointer, without copying, so size and
// member offsets must match SDL_Vertex exactly.
static_assert(sizeof(DrawList::PackedVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawList::PackedVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawList::PackedVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

struct TopDrawer {
    int id;
    int order;
    std::function<void(DrawList&)> draw;
};

// Draw order: sorting order first, creation serial among equals; one integer compares both.
struct KeyedRenderer {
    uint64_t key;
    Renderer* renderer;
    bool operator==(const KeyedRenderer&) const = default;
};

// Flipping the top bit maps signed orders onto unsigned ones in the same sequence: -1 becomes
// 0x7FFFFFFF and 0 becomes 0x80000000, so -1 sorts first. The serial in the low half then decides
// between equal orders.
uint64_t DrawKey(const Renderer& r) {
    const uint32_t order = static_cast<uint32_t>(r.sortingOrder) ^ 0x80000000u;  // signed order, unsigned compare
    return (static_cast<uint64_t>(order) << 32) | r.serial();
}

struct State {
    std::unique_ptr<RenderBackend> backend;
    DrawList list;
    std::function<void(DrawList&)> overlay;
    std::vector<TopDrawer> top;
    int nextTopId = 1;
    std::filesystem::path screenshot;
    bool screenshotPending = false;
    bool listEveryFrame = true;  // headless: build the draw list even when nothing rasterises it
    Color clearColor = Color::black();
    int lastDrawCalls = 0;
    std::vector<Camera*> cameras;          // scratch, reused
    std::vector<KeyedRenderer> renderers;  // scratch, reused
    std::vector<KeyedRenderer> gathered;   // what the last camera drawn gathered, in gathering order
    std::vector<KeyedRenderer> sorted;     // the same in draw order
    bool everyFrame = false;               // DrawEveryFrame
    uint64_t shownHash = 0;                // hash of the draw list last presented
    uint64_t shownAt = 0;                  // SDL performance counter when it was presented
    bool shownAny = false;
    bool lastUnchanged = false;
    int presented = 0;
    int unchanged = 0;
};

// Built on first call, so it can be used from other static initialisers whatever their order.
State& S() {
    static State state;
    return state;
}

// Appends one camera's clear and renderers to the list. Cameras share the cached order, so two
// that gather different renderers in the same frame each sort again.
void DrawCamera(State& s, Camera& camera) {
    const CameraView view = CameraView::Of(camera);
    if (camera.clearFlags == CameraClearFlags::SolidColor) s.list.Clear(camera.backgroundColor);
    s.renderers.clear();
    for (Renderer* r : Renderer::all()) {
        if (!r->visible()) continue;
        const int layer = r->gameObject()->layer();
        // Layers outside 0..31 have no mask bit and skip the test, so every camera draws them;
        // shifting by such an amount would be undefined.
        if (layer >= 0 && layer < 32 && ((view.cullingMask >> layer) & 1u) == 0) continue;
        s.renderers.push_back({DrawKey(*r), r});
    }
    // Most frames gather the same renderers with the same keys as the last one: its order stands.
    if (s.renderers != s.gathered) {
        s.gathered = s.renderers;
        // Sorted on packed keys: a thousand renderers sort without visiting each one again.
        std::sort(s.renderers.begin(), s.renderers.end(),
                  [](const KeyedRenderer& a, const KeyedRenderer& b) { return a.key < b.key; });
        // The swap leaves the previous order in renderers, which the next camera clears before
        // filling, so both buffers keep their storage.
        s.sorted.swap(s.renderers);
    }
    // The pointers in sorted are followed only after this camera's gathering matched or replaced
    // the cached one, so each belongs to a renderer found just now, not to one destroyed since.
    for (const KeyedRenderer& r : s.sorted) r.renderer->Draw(s.list, view);
}

// List order is paint order: worlds by camera depth, then the overlay, then the top drawers.
void BuildList(State& s) {
    s.list.Reset();
    s.cameras.clear();
    for (Camera* c : Camera::all())
        if (c->isDrawing()) s.cameras.push_back(c);
    // Insertion sort: stable like the creation order, and unlike std::stable_sort it never allocates.
    for (size_t i = 1; i < s.cameras.size(); ++i)
        for (size_t j = i; j > 0 && s.cameras[j]->depth < s.cameras[j - 1]->depth; --j)
            std::swap(s.cameras[j], s.cameras[j - 1]);
    // With at least one camera drawing, the background is left to the cameras' own clear flags.
    if (s.cameras.empty()) s.list.Clear(s.clearColor);
    for (Camera* c : s.cameras) DrawCamera(s, *c);
    if (s.overlay) s.overlay(s.list);
    // Drawers must not add or remove top drawers from inside this call, because that would change
    // the vector being walked.
    for (const TopDrawer& d : s.top) d.draw(s.list);
}

// Rounds outwards so that partly covered pixels stay inside: x 10.4 with width 5.2 spans 10 to 16,
// giving width 6. Negative sizes become 0.
SDL_Rect ToSdl(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x));
    const int y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.width));
    const int y1 = static_cast<int>(std::ceil(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Rasterise(State& s, SDL_Renderer* renderer) {
    const DrawList& list = s.list;
    const auto& batches = list.batches();
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.vertices().data());
    const int* indices = list.indices().data();
    const int totalVertices = static_cast<int>(list.vertices().size());
    int calls = 0;
    // Matches neither -1 (no clip) nor a clip index, so the first batch sets the clip state
    // instead of inheriting what the renderer had.
    int clip = -2;
    for (size_t i = 0; i < batches.size(); ++i) {
        const DrawList::Batch& b = batches[i];
        if (b.clip != clip) {
            clip = b.clip;
            if (clip < 0) {
                SDL_RenderSetClipRect(renderer, nullptr);
            } else {
                const SDL_Rect r = ToSdl(list.clips()[static_cast<size_t>(clip)]);
                SDL_RenderSetClipRect(renderer, &r);
            }
        }
        if (b.clear) {
            DrawList::PackedVertex c;
            DrawList::Pack(b.clearColor, c);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            if (clip < 0) {
                SDL_RenderClear(renderer);
            } else {
                // Clearing ignores the clip rectangle, so a clipped clear is a fill.
                const SDL_Rect r = ToSdl(list.clips()[static_cast<size_t>(clip)]);
                // Without blending the fill replaces the pixels, alpha included, as a real clear
                // would. Blending is put back for what follows.
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(renderer, &r);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            }
            continue;
        }
        if (b.indexCount <= 0) continue;
        // A batch stores no vertex count: its vertices run up to the next batch's first one, or to
        // the end of the list. Batches must therefore stay in vertex order, and their indices
        // count from their own first vertex.
        const int end = i + 1 < batches.size() ? batches[i + 1].firstVertex : totalVertices;
        SDL_Texture* texture = b.texture ? b.texture->Bind(renderer) : nullptr;
        // A texture that cannot be bound drops its batch; passing null on would draw plain
        // coloured shapes instead.
        if (b.texture && !texture) continue;
        SDL_RenderGeometry(renderer, texture, vertices + b.firstVertex, end - b.firstVertex, indices + b.firstIndex,
                           b.indexCount);
        ++calls;
    }
    // The clip would otherwise outlast this frame on the renderer.
    SDL_RenderSetClipRect(renderer, nullptr);
    s.lastDrawCalls = calls;
}

// FNV-1a 64 over bytes.
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Everything the rasteriser reads of the list: equal hashes draw the same picture.
uint64_t ListHash(const DrawList& list) {
    uint64_t h = 14695981039346656037ull;
    h = Fnv(h, list.vertices().data(), list.vertices().size() * sizeof(DrawList::PackedVertex));
    h = Fnv(h, list.indices().data(), list.indices().size() * sizeof(int));
    for (const DrawList::Batch& b : list.batches()) {
        const uintptr_t texture = reinterpret_cast<uintptr_t>(b.texture);
        // Copied into a plain int array so that any padding bytes inside Batch, whose values are
        // arbitrary, stay out of the hash.
        const int fields[] = {b.clip, b.firstVertex, b.firstIndex, b.indexCount, b.clear ? 1 : 0};
        h = Fnv(h, &texture, sizeof texture);
        h = Fnv(h, fields, sizeof fields);
        if (b.clear) h = Fnv(h, &b.clearColor, sizeof b.clearColor);
    }
    h = Fnv(h, list.clips().data(), list.clips().size() * sizeof(Rect));
    return h;
}

// True when the window may leave this frame's list unshown: it draws what is on screen already,
// and that was shown recently.
bool StillFrame(State& s, uint64_t hash) {
    if (s.everyFrame || s.screenshotPending || !s.shownAny || hash != s.shownHash) return false;
    const double since = static_cast<double>(SDL_GetPerformanceCounter() - s.shownAt) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    return since < Graphics::kStillRedrawSeconds;
}

void WriteScreenshot(State& s) {
    const std::filesystem::path path = s.screenshot;
    // Cleared before the attempt, so a failed write is logged once and not tried again each frame.
    s.screenshotPending = false;
    std::error_code ec;
    // The error code keeps a failure here from throwing; SavePng then fails and is what gets
    // logged.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (s.backend && s.backend->SavePng(path.string()))
        Debug::Log("Screenshot written: " + path.string());
    else
        Debug::LogError("Screenshot failed: " + path.string() + ": " + SDL_GetError());
}

}  // namespace

namespace Graphics {

// Backend must not be null, since Create is called on it directly. A running backend is shut down
// first. When Create fails the service stays without a backend, and the overlay and top drawers
// survive in every case.
bool Init(std::unique_ptr<RenderBackend> backend, int width, int height, bool drawListEveryFrame) {
    State& s = S();
    if (s.backend) Shutdown();
    Screen::SetSize(width, height);
    Screen::SetSafeArea({});
    Screen::SetPixelsPerPoint(1.0f);
    Screen::SetFrameInWindow({});
    s.backend = std::move(backend);
    if (!s.backend->Create(width, height)) {
        s.backend.reset();
        return false;
    }
    s.clearColor = Color::black();
    s.screenshotPending = false;
    s.listEveryFrame = drawListEveryFrame;
    // The two lists are cleared as a pair: an empty gathering equals an empty gathered list, so a
    // leftover sorted list would be drawn with stale pointers.
    s.gathered.clear();
    s.sorted.clear();
    s.lastDrawCalls = 0;
    s.everyFrame = false;
    s.shownAny = false;
    s.lastUnchanged = false;
    s.presented = 0;
    s.unchanged = 0;
    return true;
}

void SetHeadlessDrawList(bool everyFrame) { S().listEveryFrame = everyFrame; }

void RenderFrame() {
    State& s = S();
    // Comes before BuildList because it may change the screen size the list is laid out for.
    if (s.backend) s.backend->BeginFrame();
    // A headless run that only plays (a soak, a benchmark) has no one to read the list.
    if (s.backend && !s.listEveryFrame && !s.screenshotPending && !s.backend->presentsEveryFrame()) return;
    BuildList(s);
    if (!s.backend) return;
    const bool rasterise = s.backend->presentsEveryFrame() || s.screenshotPending;
    if (!rasterise) return;
    if (s.backend->presentsEveryFrame()) {
        const uint64_t hash = ListHash(s.list);
        s.lastUnchanged = StillFrame(s, hash);
        if (s.lastUnchanged) {
            ++s.unchanged;
            // Leaves shownAt alone, so the redraw interval keeps counting from the last real
            // present.
            return;
        }
        s.shownHash = hash;
        s.shownAt = SDL_GetPerformanceCounter();
        s.shownAny = true;
        ++s.presented;
    }
    Rasterise(s, s.backend->renderer());
    // SavePng reads the rasterised frame, which has to happen before Present.
    if (s.screenshotPending) WriteScreenshot(s);
    s.backend->Present();
}

bool FollowWindow() {
    State& s = S();
    if (!s.backend) return false;
    s.backend->BeginFrame();
    // A resized window shows nothing of the last frame: the next one is drawn whatever it holds.
    s.shownAny = false;
    return true;
}

void Shutdown() {
    State& s = S();
    // Device textures die with the renderer; drop our handles first so none dangles.
    Texture::ReleaseAllDeviceCopies();
    s.backend.reset();
    s.list.Reset();
    s.screenshotPending = false;
}

bool initialized() { return S().backend != nullptr; }

DrawList& CurrentDrawList() { return S().list; }

void SetOverlayDrawer(std::function<void(DrawList&)> drawer) { S().overlay = std::move(drawer); }

int AddTopDrawer(int order, std::function<void(DrawList&)> drawer) {
    State& s = S();
    const int id = s.nextTopId++;
    auto at =
        std::upper_bound(s.top.begin(), s.top.end(), order, [](int o, const TopDrawer& d) { return o < d.order; });
    s.top.insert(at, TopDrawer{id, order, std::move(drawer)});
    return id;
}

// An unknown id removes nothing.
void RemoveTopDrawer(int id) {
    auto& top = S().top;
    top.erase(std::remove_if(top.begin(), top.end(), [id](const TopDrawer& d) { return d.id == id; }), top.end());
}

// A second request before the next frame replaces the first path. While one is pending, a headless
// frame is built and rasterised, and a window does not skip its frame as unchanged.
void RequestScreenshot(const std::filesystem::path& path) {
    S().screenshot = path;
    S().screenshotPending = true;
}

bool screenshotPending() { return S().screenshotPending; }

void ClearColor(Color color) { S().clearColor = color; }

void DrawEveryFrame(bool on) { S().everyFrame = on; }

int framesPresented() { return S().presented; }

int framesUnchanged() { return S().unchanged; }

bool lastFrameUnchanged() { return S().lastUnchanged; }

SDL_Renderer* renderer() { return S().backend ? S().backend->renderer() : nullptr; }
SDL_Window* window() { return S().backend ? S().backend->window() : nullptr; }
int lastDrawCalls() { return S().lastDrawCalls; }

}  // namespace Graphics
