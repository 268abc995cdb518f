#include "platform/ui/PageTextInput.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

// The page's side (web/salvo-page.js); rectangles are CSS pixels from the canvas's top-left.
// clang-format off
EM_JS(void, salvo_text_input_show, (float x, float y, float w, float h, int limit, const char* text), {
    if (Module.salvoTextInput) Module.salvoTextInput.show(x, y, w, h, limit, UTF8ToString(text));
});
EM_JS(void, salvo_text_input_follow, (float x, float y, float w, float h, const char* text), {
    if (Module.salvoTextInput) Module.salvoTextInput.follow(x, y, w, h, UTF8ToString(text));
});
EM_JS(void, salvo_text_input_hide, (), {
    if (Module.salvoTextInput) Module.salvoTextInput.hide();
});
// clang-format on

namespace {

struct PageState {
    std::string value;  // the page's text, not taken by the field yet
    bool hasValue = false;
    bool done = false;
    bool doneKey = false;  // the done came from the key, not a lost focus
    Rect placed;           // where the page's input was last put
    std::string mirrored;  // the field's text the page was last given
};

PageState& State() {
    static PageState state;
    return state;
}

float PixelsPerPoint() { return Screen::pixelsPerPoint() > 0.0f ? Screen::pixelsPerPoint() : 1.0f; }

// Screen pixels (origin bottom-left) to CSS pixels from the canvas's top-left corner.
Rect ToPage(const Rect& screen) {
    const Rect frame = Screen::frameInWindow();
    const float ppp = PixelsPerPoint();
    const float top = static_cast<float>(Screen::height()) - (screen.y + screen.height);
    return {(frame.x + screen.x) / ppp, (frame.y + top) / ppp, screen.width / ppp, screen.height / ppp};
}

Vector2 FromPage(float x, float y) {
    const Rect frame = Screen::frameInWindow();
    const float ppp = PixelsPerPoint();
    return {x * ppp - frame.x, static_cast<float>(Screen::height()) - (y * ppp - frame.y)};
}

Rect PageRect(const InputField& field) {
    const RectTransform* rect = field.GetComponent<RectTransform>();
    return rect ? ToPage(rect->ScreenRect()) : Rect{};
}

bool TakesPointer(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->enabled() && dynamic_cast<const PointerHandler*>(c.get())) return true;
    return false;
}

// The field a tap at the screen point would focus: the first object up from the topmost UI
// element there that takes the pointer, when it is a field open for typing.
InputField* FieldAt(Vector2 screen) {
    if (!EventSystem::inputEnabled()) return nullptr;
    GameObject* hit = EventSystem::RaycastAt(screen);
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        const GameObject& object = *t->gameObject();
        if (!TakesPointer(object)) continue;
        InputField* field = object.GetComponent<InputField>();
        return field && field->enabled() && field->IsInteractable() ? field : nullptr;
    }
    return nullptr;
}

std::string Numbers(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

}  // namespace

namespace PageTextInput {

void Show(const InputField& field) {
    PageState& s = State();
    s = PageState{};
    s.placed = PageRect(field);
    s.mirrored = field.text();
    const Rect& r = s.placed;
    salvo_text_input_show(r.x, r.y, r.width, r.height, field.characterLimit, s.mirrored.c_str());
}

void Follow(const InputField& field) {
    PageState& s = State();
    const Rect r = PageRect(field);
    if (r == s.placed && field.text() == s.mirrored) return;
    s.placed = r;
    s.mirrored = field.text();
    salvo_text_input_follow(r.x, r.y, r.width, r.height, s.mirrored.c_str());
}

void Hide() {
    State() = PageState{};
    salvo_text_input_hide();
}

bool TakeValue(std::string& value) {
    PageState& s = State();
    if (!s.hasValue) return false;
    s.hasValue = false;
    value.swap(s.value);
    return true;
}

bool TakeDone(bool& key) {
    PageState& s = State();
    const bool done = s.done;
    key = s.doneKey;
    s.done = false;
    s.doneKey = false;
    return done;
}

}  // namespace PageTextInput

extern "C" {

// The page's input changed: typed, pasted or corrected by the keyboard. Taken by the focused
// field at its next Update.
EMSCRIPTEN_KEEPALIVE void web_input_value(const char* text) {
    PageState& s = State();
    s.value = text ? text : "";
    s.hasValue = true;
}

// The page's done key (key 1), or its input lost focus (key 0): the field's edit ends at its
// next Update, and the key also submits it.
EMSCRIPTEN_KEEPALIVE void web_input_done(int key) {
    State().done = true;
    if (key) State().doneKey = true;
}

// The field a tap at a CSS point of the canvas would focus, as "x,y,width,height,limit,text"
// (its rectangle in CSS pixels), or "" for none. The page asks inside the tap's own event and
// focuses its input there: a phone opens its keyboard only for a focus the player's tap made.
EMSCRIPTEN_KEEPALIVE const char* web_input_field_at(float x, float y) {
    static std::string answer;
    const InputField* field = FieldAt(FromPage(x, y));
    answer = field ? Numbers(PageRect(*field)) + "," + std::to_string(field->characterLimit) + "," + field->text()
                   : std::string();
    return answer.c_str();
}

}  // extern "C"

#endif
