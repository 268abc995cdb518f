#pragma once
// The overlay that exists once for the whole run, above every scene: the opening fade, the
// toast, the UI input switch, the loading overlay, the currency display and the pickups.
// Built from the "CommonUI" template by the app manager, which keeps it as its child.

#include <string>
#include <string_view>

#include "platform/core/Routine.h"

#include "platform/core/Component.h"

class Canvas;
class CanvasGroup;
class CoinGem;
class GameObject;
class GetItem;
class Image;
class RectTransform;
class Text;

class CommonUI : public Component {
public:
    Text* textToast = nullptr;
    // Anchored Y 200 hides the toast above the screen, 0 shows it.
    RectTransform* toast = nullptr;
    GetItem* _GetItem = nullptr;
    CoinGem* _CoinGem = nullptr;
    // Full-screen fade image.
    Image* fade = nullptr;
    // The running toast timer.
    RoutineHandle coroutine;
    // The input dispatcher: while active, UI controls receive the pointer.
    GameObject* eventSystem = nullptr;
    CanvasGroup* canvasGroupLoading = nullptr;
    RectTransform* loading = nullptr;
    // The overlay's canvas (pointed at each scene's main camera).
    Canvas* canvas = nullptr;

    static constexpr float kToastHiddenY = 200.0f;
    static constexpr float kToastStay = 1.5f;
    // Told once per run when the profile could not be opened and the run goes on from memory.
    static constexpr std::string_view kCannotSaveToast = "Progress cannot be saved right now.";

    void Awake() override;
    void OnDestroy() override;
    // Plays the opening fade and tells the player once when progress cannot be saved.
    void Start() override;

    // Shows the fade image and fades it to opaque over time seconds.
    void FadeOut(float time);
    // Fades the fade image to transparent over time seconds, then hides it.
    void FadeIn(float time);
    // Toast hidden and loading overlay transparent, at once.
    void UIReset();
    // Shows a toast that leaves after 1.5 s of real time; a new toast replaces the old at once.
    void SetToast(std::string_view info, float time = kToastStay);
    // What a toast shows of info: its words in the toast's own light colour on the dark box,
    // whatever colour tags it carries (a dark tag would vanish into the box).
    static std::string ToastText(std::string_view info);
    // The toast on the app manager's overlay; nothing while no overlay exists (never builds one).
    static void Toast(std::string_view info, float time = kToastStay);
    // Shows or hides the loading overlay with its spinner.
    void Loading(bool value);

private:
    Routine ToastCo();
};
