#pragma once
// Pointer, keys and text typed this frame. One pointer: the mouse's left button, or the first
// finger on a touch screen. Screen points are pixels with the origin at the BOTTOM-left and
// y up, as the engine we mimic defines them; the draw list uses the top-left with y down, and
// ScreenToDrawPixels / DrawPixelsToScreen convert between the two.
//
// In the sdl backend events come from SDL; headless they come only from the Inject calls
// (tests, the autoplayer). Injected events are applied at the next PollEvents, in order.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

enum class KeyCode { None, Backspace, Return, Escape, Space, Tab };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// One pointer change of this frame, in the order it happened.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    Vector2 position;  // screen pixels, origin bottom-left
};

namespace Input {

// Starts input afresh (engine start); headless, events come only from the Inject calls.
void Init(bool headless);
// Takes this frame's events, queued injections first (engine, at the start of each frame).
void PollEvents();
// Forgets every event and the pointer's state (engine shutdown).
void Shutdown();

// The pointer went down during this frame (button 0 only; other buttons are never down).
bool GetMouseButtonDown(int button);
// The pointer is held at the end of this frame.
bool GetMouseButton(int button);
// The pointer was released during this frame.
bool GetMouseButtonUp(int button);
// Pointer position, screen pixels, origin bottom-left, y up (z is 0).
Vector3 mousePosition();
// Wheel movement this frame in notches (y > 0: away from the user).
Vector2 mouseScrollDelta();

// The key was pressed this frame and no handler has taken it; Escape is also the phone's back key.
bool GetKeyDown(KeyCode key);
// Takes this frame's press of the key: GetKeyDown reports it no more until the next press.
// One back-key press closes one layer (a service screen, a panel, a popup), never two.
void UseKey(KeyCode key);
// Text typed this frame as UTF-8; '\b' stands for backspace and '\n' for return, in order.
const std::string& inputString();

// 1 while the pointer is held (the single touch), else 0.
int touchCount();
// The held pointer as a touch; index must be 0 and touchCount() 1.
Touch GetTouch(int index);
// Kept for the game's settings; there is a single pointer either way.
inline bool multiTouchEnabled = false;

// Starts or stops delivery of typed text (shows or hides the on-screen keyboard on phones).
void StartTextInput();
void StopTextInput();
bool textInputActive();

// The pointer changes of this frame, oldest first (the event system replays them).
const std::vector<PointerEvent>& pointerEvents();

// Queues events for the next PollEvents; points are screen pixels, origin bottom-left.
void InjectPointerDown(Vector2 screen);
void InjectPointerMove(Vector2 screen);
void InjectPointerUp(Vector2 screen);
void InjectBackKey();
void InjectKey(KeyCode key);
// Typed text as SDL text input delivers it (reaches the focused input field).
void InjectText(std::string_view utf8);
// Wheel notches (y > 0: away from the user) over the pointer's current position.
void InjectScroll(Vector2 notches);

// Screen point (origin bottom-left, y up) to draw-list pixels (origin top-left, y down) and back.
Vector2 ScreenToDrawPixels(Vector2 screen);
Vector2 DrawPixelsToScreen(Vector2 pixels);
// Screen rectangle (x, y bottom-left corner) to a draw-list rectangle (x, y top-left corner).
Rect ScreenToDrawRect(const Rect& screen);

}  // namespace Input
