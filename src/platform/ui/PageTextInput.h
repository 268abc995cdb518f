#pragma once
// The browser build's text entry. A canvas has no keyboard of its own, so while an InputField
// is focused a real <input> of the page (web/salvo-page.js, Module.salvoTextInput) sits over
// the field's screen rectangle: a phone opens its keyboard for it, and what the player types
// there comes back to the field at the start of its next Update. Only the browser build has
// these; every other build types through Input::inputString alone.

#ifdef __EMSCRIPTEN__

#include <string>

class InputField;

namespace PageTextInput {

// The field took focus: the page's input goes over it with its limit and text, and takes focus.
void Show(const InputField& field);
// Once a frame while the field is focused: the page's input follows its place and text.
void Follow(const InputField& field);
// The field lost focus: the page's input goes away, and whatever it still held is dropped.
void Hide();
// What the page's input holds, when it changed since the last call.
bool TakeValue(std::string& value);
// The page's done (enter) key was pressed, or its input lost focus, since the last call;
// key tells which (true: the key, a submit).
bool TakeDone(bool& key);

}  // namespace PageTextInput

#endif
