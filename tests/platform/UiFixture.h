#pragma once
// Shared pieces of the UI tests: a headless engine with one canvas, element builders, and a
// handler that writes down every pointer event it receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/HeadlessEngineTest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/system/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "support/TapAt.h"

// Records "<id>:<Event>" lines into a shared list.
class PointerProbe : public Component, public PointerHandler {
public:
    PointerProbe(std::vector<std::string>* log, std::string id) : log_(log), id_(std::move(id)) {}
    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void OnBeginDrag(const PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(const PointerEventData& d) override {
        Note("Drag");
        lastDrag = d;
    }
    void OnEndDrag(const PointerEventData&) override { Note("EndDrag"); }
    void OnPointerClick(const PointerEventData& d) override {
        Note("Click");
        lastClick = d;
    }
    PointerEventData lastDrag;
    PointerEventData lastClick;

private:
    void Note(const char* what) { log_->push_back(id_ + ":" + what); }
    std::vector<std::string>* log_;
    std::string id_;
};

class UiTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        EngineOptions options;
        options.seed = 3;
        options.screenWidth = 540;
        options.screenHeight = 960;
        ASSERT_NO_FATAL_FAILURE(StartEngine("salvo_ui_", options));
        canvas = MakeCanvas("Canvas", 0);
    }

    // A 1080x1920 canvas matching height: 0.5 pixels per canvas unit on the 540x960 screen.
    static Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* object = CreateObject(name);
        Canvas* c = object->AddComponent<Canvas>();
        c->matchWidthOrHeight = 1.0f;
        c->sortingOrder = sortingOrder;
        return c;
    }

    // An element anchored at a point of its parent, pivot centred, canvas units.
    static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                                   Vector2 size) {
        GameObject* object = CreateObject(name, parent);
        RectTransform* rt = object->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }

    // A plain image element (raycast target) centred at position from the parent's centre.
    static Image* MakeImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, position, size);
        return rt->gameObject()->AddComponent<Image>();
    }

    Transform* root() const { return canvas->transform(); }

    // Screen point (pixels, origin bottom-left) of a canvas point given from the centre.
    static Vector2 ScreenAt(Vector2 canvasFromCentre) {
        return {270.0f + canvasFromCentre.x * 0.5f, 480.0f + canvasFromCentre.y * 0.5f};
    }

    // Press at from, move in steps to to, release there; one frame per step.
    static void Drag(Vector2 from, Vector2 to, int steps = 4) {
        Input::InjectPointerDown(from);
        Frames();
        for (int i = 1; i <= steps; ++i) {
            Input::InjectPointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Frames();
        }
        Input::InjectPointerUp(to);
        Frames();
    }

    Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}
