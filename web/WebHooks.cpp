// What the page and its browser test read from the running game: the frame count, the
// active scene, a text on screen, where an object sits on the page, and stored values.
// Built into the browser version only.

#include <emscripten.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/system/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Strings handed to JavaScript live until the next call.
const char* Hand(std::string text) {
    static std::string held;
    held = std::move(text);
    return held.c_str();
}

}  // namespace

extern "C" {

// Frames run so far.
EMSCRIPTEN_KEEPALIVE int web_frames() { return static_cast<int>(Time::frameCount()); }

// Name of the scene on screen.
EMSCRIPTEN_KEEPALIVE const char* web_scene() { return Hand(SceneManager::ActiveSceneName()); }

// Text shown by the Text at an object path; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* web_text(const char* path) {
    const GameObject* object = FindObject(path);
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    return Hand(text ? text->text : std::string());
}

// Centre of a UI object in CSS pixels of the canvas, "x,y"; empty when it is absent or hidden.
EMSCRIPTEN_KEEPALIVE const char* web_point(const char* path) {
    const GameObject* object = FindObject(path);
    const RectTransform* rect = object && object->activeInHierarchy() ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect) return Hand({});
    const Vector2 centre = rect->ScreenRect().center();
    const Rect frame = Screen::frameInWindow();
    const float ppp = Screen::pixelsPerPoint() > 0.0f ? Screen::pixelsPerPoint() : 1.0f;
    const float x = (frame.x + centre.x) / ppp;
    const float y = (frame.y + static_cast<float>(Screen::height()) - centre.y) / ppp;
    return Hand(std::to_string(x) + "," + std::to_string(y));
}

// Whole number stored in the profile under key (0 when absent).
EMSCRIPTEN_KEEPALIVE int web_pref_int(const char* key) { return PlayerPrefs::GetInt(key, 0); }

// Stores a whole number in the profile under key, committed at once.
EMSCRIPTEN_KEEPALIVE void web_set_pref_int(const char* key, int value) { PlayerPrefs::SetInt(key, value); }

}  // extern "C"
