/*
 * Gathers each frame's pointer, key, text and wheel changes into one InputState that the getters
 * read. PollEvents clears the per-frame fields, applies the queued injections, then drains SDL
 * unless the run is headless. Both sources go through the same PointerDown, PointerMove, PointerUp
 * and KeyPressed, so injected input obeys the rules of real input. The held flag, the position and
 * the tracked finger carry over between frames. Init must run before the first PollEvents, since
 * it decides whether SDL is polled.
 */
#include "platform/system/Input.h"

#include <SDL.h>

#include <array>

#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"
#include "platform/system/Application.h"

namespace {

// Tab has to stay the last KeyCode: KeyPressed indexes keyDown without a range check, so a key
// added after it would write past the array.
constexpr int kKeyCount = static_cast<int>(KeyCode::Tab) + 1;

// A change queued by the Inject calls, applied at the next PollEvents.
struct Injected {
    enum class Kind { Down, Move, Up, Key, Text, Scroll };
    Kind kind = Kind::Move;
    // Screen pixels for the pointer kinds, wheel notches for Scroll; unused by Key and Text.
    Vector2 point;
    KeyCode key = KeyCode::None;
    std::string text;
};

struct InputState {
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    Vector2 position;
    // Position when the current poll began, from which GetTouch derives its delta.
    Vector2 previousFramePosition;
    Vector2 scroll;
    // Presses made this frame, not keys being held; releases are not tracked.
    std::array<bool, kKeyCount> keyDown{};
    std::string typed;
    std::vector<PointerEvent> events;
    std::vector<Injected> queue;
    // Swapped with queue on each poll, so both vectors' storage is reused.
    std::vector<Injected> applying;
    bool textInput = false;
    bool fingerActive = false;
    // Meaningful only while fingerActive is set.
    SDL_FingerID finger = 0;
};

InputState& State() {
    static InputState state;
    return state;
}

// Set by Init and kept past Shutdown: a headless run never touches SDL's text input.
bool headlessRun = false;

void PointerDown(Vector2 p) {
    InputState& s = State();
    s.position = p;
    if (s.held) {  // a second down without an up: treat it as a move of the held pointer
        s.events.push_back({PointerEvent::Kind::Move, p});
        return;
    }
    s.held = true;
    s.downThisFrame = true;
    s.events.push_back({PointerEvent::Kind::Down, p});
}

void PointerMove(Vector2 p) {
    InputState& s = State();
    // Drops moves that go nowhere, so each Move event recorded here is a real change. Moves count
    // without a press too, which keeps the hover position current.
    if (p == s.position) return;
    s.position = p;
    s.events.push_back({PointerEvent::Kind::Move, p});
}

void PointerUp(Vector2 p) {
    InputState& s = State();
    // A release without a matching press is ignored, for example when Init reset the state in
    // between.
    if (!s.held) return;
    // Reports the last stretch of travel before the release: down at (10,10) and up at (30,10)
    // record Down, Move to (30,10), Up.
    if (p != s.position) PointerMove(p);
    s.held = false;
    s.upThisFrame = true;
    s.events.push_back({PointerEvent::Kind::Up, p});
}

void KeyPressed(KeyCode key) {
    InputState& s = State();
    s.keyDown[static_cast<size_t>(key)] = true;
    // Editing keys also travel in the typed text so a field sees them in order with the characters.
    if (key == KeyCode::Backspace) s.typed.push_back('\b');
    if (key == KeyCode::Return) s.typed.push_back('\n');
}

// Window point (points, origin top-left) to screen pixels (origin bottom-left).
// The frame may sit inside bars, so window pixels are taken relative to its corner.
Vector2 FromWindowPixel(float x, float y) {
    // With a screen height of 800 and the frame's corner at y 100, window pixel y 150 becomes 800
    // - (150 - 100) = 750.
    const Rect frame = Screen::frameInWindow();
    return {x - frame.x, static_cast<float>(Screen::height()) - (y - frame.y)};
}

Vector2 FromWindowPoint(float x, float y) {
    const float ppp = Screen::pixelsPerPoint();
    return FromWindowPixel(x * ppp, y * ppp);
}

// Touch coordinates are 0..1 of the window.
Vector2 FromTouch(float x, float y) {
    // The renderer's output size spans the whole window, bars included, as touch fractions do; the
    // screen size serves only when there is no renderer.
    int w = Screen::width(), h = Screen::height();
    if (SDL_Renderer* r = Graphics::renderer()) SDL_GetRendererOutputSize(r, &w, &h);
    return FromWindowPixel(x * static_cast<float>(w), y * static_cast<float>(h));
}

void OnResize(int pointsW, int pointsH) {
    if (Graphics::FollowWindow()) return;
    int w = pointsW, h = pointsH;
    if (SDL_Renderer* r = Graphics::renderer()) SDL_GetRendererOutputSize(r, &w, &h);
    // The guard avoids dividing by zero. An output 1600 pixels wide in a window of 800 points
    // gives 2 pixels per point.
    if (pointsW > 0) Screen::SetPixelsPerPoint(static_cast<float>(w) / static_cast<float>(pointsW));
    Screen::SetSize(w, h);
}

KeyCode FromScancode(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        default: return KeyCode::None;
    }
}

void HandleSdlEvent(const SDL_Event& e) {
    InputState& s = State();
    switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) OnResize(e.window.data1, e.window.data2);
            // Uncovered: the system may have lost what was on screen, so the next frame is drawn.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Graphics::FollowWindow();
            break;
        // Touches arrive both as finger events and as synthesised mouse events; keep the fingers.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                PointerDown(FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                PointerMove(FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                PointerUp(FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            // The first finger owns the pointer until it lifts. Others are ignored meanwhile, and
            // one still down afterwards does not take over; a new touch must begin.
            if (!s.fingerActive) {
                s.fingerActive = true;
                s.finger = e.tfinger.fingerId;
                PointerDown(FromTouch(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (s.fingerActive && e.tfinger.fingerId == s.finger) PointerMove(FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (s.fingerActive && e.tfinger.fingerId == s.finger) {
                s.fingerActive = false;
                PointerUp(FromTouch(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            // Undoes the sign reversal SDL reports for flipped scrolling, so y -1 flipped counts
            // as +1. Several wheel events in one frame add up.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            s.scroll += Vector2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)} * flip;
            break;
        }
        case SDL_KEYDOWN: {
            const KeyCode key = FromScancode(e.key.keysym.scancode);
            if (key == KeyCode::None) break;
            // Auto-repeat passes for Backspace alone, so holding it keeps erasing while a held
            // Escape counts as one press.
            if (e.key.repeat && key != KeyCode::Backspace) break;
            KeyPressed(key);
            break;
        }
        case SDL_TEXTINPUT: s.typed += e.text.text; break;
        default: break;
    }
}

void ApplyInjected(const Injected& in) {
    switch (in.kind) {
        case Injected::Kind::Down: PointerDown(in.point); break;
        case Injected::Kind::Move: PointerMove(in.point); break;
        case Injected::Kind::Up: PointerUp(in.point); break;
        case Injected::Kind::Key: KeyPressed(in.key); break;
        case Injected::Kind::Text: State().typed += in.text; break;
        case Injected::Kind::Scroll: State().scroll += in.point; break;
    }
}

void Queue(Injected in) { State().queue.push_back(std::move(in)); }

}  // namespace

namespace Input {

void Init(bool headless) {
    headlessRun = headless;
    InputState& s = State();
    // Also discards injections queued before this call.
    s = InputState{};
    s.events.reserve(64);
    s.queue.reserve(64);
    s.applying.reserve(64);
    s.typed.reserve(64);
    if (!headlessRun) {
        // Makes Android's back button arrive as a key event, which FromScancode maps to Escape,
        // instead of leaving the app.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        // Desktop SDL starts with text input on; only a focused field should receive text.
        SDL_StopTextInput();
    }
}

void PollEvents() {
    InputState& s = State();
    s.downThisFrame = false;
    s.upThisFrame = false;
    // Taken before any event is applied, so the touch delta covers all movement of this poll.
    s.previousFramePosition = s.position;
    s.scroll = {};
    s.keyDown.fill(false);
    s.typed.clear();
    s.events.clear();

    // Swap first: a handler run later this frame may inject again for the next frame.
    s.applying.swap(s.queue);
    for (const Injected& in : s.applying) ApplyInjected(in);
    s.applying.clear();

    if (headlessRun) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleSdlEvent(e);
}

void Shutdown() {
    // Must precede the reset below, which clears textInput.
    if (State().textInput && !headlessRun) SDL_StopTextInput();
    State() = InputState{};
}

bool GetMouseButtonDown(int button) { return button == 0 && State().downThisFrame; }
bool GetMouseButton(int button) { return button == 0 && State().held; }
bool GetMouseButtonUp(int button) { return button == 0 && State().upThisFrame; }
Vector3 mousePosition() { return Vector3{State().position}; }
Vector2 mouseScrollDelta() { return State().scroll; }

bool GetKeyDown(KeyCode key) {
    const int i = static_cast<int>(key);
    // Index 0 is KeyCode::None, which never counts as pressed.
    return i > 0 && i < kKeyCount && State().keyDown[static_cast<size_t>(i)];
}

void UseKey(KeyCode key) {
    const int i = static_cast<int>(key);
    // Clears only the press flag; a '\b' or '\n' already in the typed text stays for the input
    // field.
    if (i > 0 && i < kKeyCount) State().keyDown[static_cast<size_t>(i)] = false;
}

const std::string& inputString() { return State().typed; }

int touchCount() {
    const InputState& s = State();
    // The frame of the release still counts, so a caller looping over touches gets to see the
    // Ended phase.
    return (s.held || s.upThisFrame) ? 1 : 0;
}

Touch GetTouch(int index) {
    const InputState& s = State();
    Touch t;
    if (index != 0) return t;
    t.position = s.position;
    t.deltaPosition = s.position - s.previousFramePosition;
    // The order decides: a tap that starts and ends within one poll sets both flags and reads as
    // Began.
    if (s.downThisFrame)
        t.phase = TouchPhase::Began;
    else if (s.upThisFrame)
        t.phase = TouchPhase::Ended;
    else if (t.deltaPosition != Vector2{})
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

void StartTextInput() {
    // Recorded in headless runs too, so textInputActive answers there without SDL.
    State().textInput = true;
    if (!headlessRun) SDL_StartTextInput();
}

void StopTextInput() {
    State().textInput = false;
    if (!headlessRun) SDL_StopTextInput();
}

bool textInputActive() { return State().textInput; }

const std::vector<PointerEvent>& pointerEvents() { return State().events; }

void InjectPointerDown(Vector2 screen) { Queue({Injected::Kind::Down, screen, KeyCode::None, {}}); }
void InjectPointerMove(Vector2 screen) { Queue({Injected::Kind::Move, screen, KeyCode::None, {}}); }
void InjectPointerUp(Vector2 screen) { Queue({Injected::Kind::Up, screen, KeyCode::None, {}}); }
void InjectBackKey() { InjectKey(KeyCode::Escape); }
void InjectKey(KeyCode key) {
    if (key == KeyCode::None) return;
    Queue({Injected::Kind::Key, {}, key, {}});
}
void InjectText(std::string_view utf8) { Queue({Injected::Kind::Text, {}, KeyCode::None, std::string(utf8)}); }
void InjectScroll(Vector2 notches) { Queue({Injected::Kind::Scroll, notches, KeyCode::None, {}}); }

// Flipping y is its own inverse, so both directions share the formula: at height 800, 750 becomes
// 50 and 50 becomes 750.
Vector2 ScreenToDrawPixels(Vector2 screen) { return {screen.x, static_cast<float>(Screen::height()) - screen.y}; }
Vector2 DrawPixelsToScreen(Vector2 pixels) { return {pixels.x, static_cast<float>(Screen::height()) - pixels.y}; }
Rect ScreenToDrawRect(const Rect& screen) {
    // The top edge is y plus height, and that is what gets flipped: at screen height 800, a
    // rectangle at y 100 and 50 high starts at 650.
    return {screen.x, static_cast<float>(Screen::height()) - (screen.y + screen.height), screen.width, screen.height};
}

}  // namespace Input
