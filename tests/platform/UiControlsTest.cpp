// Buttons, sliders, input fields and scroll views driven by injected pointer and key events.

#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace {

// The listener keeps the raw clicks pointer, so the counter must outlive the last event the button
// can get. The tests pass a local that lives to the end of the test body. The Image gives the
// button a surface that the pointer can hit.
Button* MakeButton(Transform* parent, int* clicks) {
    RectTransform* rt = CreateObject("Button", parent)->AddComponent<RectTransform>();
    rt->sizeDelta = {300, 120};
    rt->gameObject()->AddComponent<Image>();
    Button* b = rt->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
}

// A 600 x 800 viewport (with an image to catch the pointer) at the centre of parent, over content
// 2000 units tall pinned to the viewport's top.
ScrollRect* MakeScrollView(Transform* parent) {
    RectTransform* view = CreateObject("View", parent)->AddComponent<RectTransform>();
    view->sizeDelta = {600, 800};
    view->gameObject()->AddComponent<Image>();
    ScrollRect* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = CreateObject("Content", view->transform())->AddComponent<RectTransform>();
    // Both anchors sit on the viewport's top edge, from its left corner to its right. A sizeDelta
    // of {0, 2000} therefore means the viewport's own width and a fixed height of 2000. With the
    // pivot on the top edge too, anchoredPosition.y is 0 at the top of the scroll and grows as the
    // content moves up.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 2000};
    scroll->content = content;
    return scroll;
}

// One press and release with the number of clicks it must give. The points are in canvas units,
// and ScreenAt turns them into the pixels that the injected events use.
struct GestureCase {
    const char* name;
    Vector2 from, to;  // canvas units from the centre; the button spans x -150..150, y -60..60
    int clicks;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one UiTest already has.
class ButtonGesture : public UiTest, public ::testing::WithParamInterface<GestureCase> {};

// The press point and the release point both have to lie on the button. SlideWithinItself travels
// 240 units and still clicks, because x 120 is inside the 150 edge, while DraggedAway ends at y
// 400, far above the 60 edge.
TEST_P(ButtonGesture, ClicksOnlyWhenReleasedOverItself) {
    int clicks = 0;
    MakeButton(root(), &clicks);
    Drag(ScreenAt(GetParam().from), ScreenAt(GetParam().to));
    EXPECT_EQ(clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(Gestures, ButtonGesture,
                         ::testing::Values(GestureCase{"Tap", {0, 0}, {0, 0}, 1},
                                           GestureCase{"SmallWobble", {0, 0}, {12, -8}, 1},
                                           GestureCase{"SlideWithinItself", {-120, 0}, {120, 0}, 1},
                                           GestureCase{"DraggedAway", {0, 0}, {0, 400}, 0},
                                           GestureCase{"PressedOutsideReleasedInside", {0, 400}, {0, 0}, 0}),
                         [](const ::testing::TestParamInfo<GestureCase>& info) {
                             // googletest builds the test name from this string, so a case name
                             // must be unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(UiTest, ButtonClicksOncePerTapAndNotWhileNonInteractable) {
    int clicks = 0;
    Button* button = MakeButton(root(), &clicks);
    TapAt(ScreenAt({0, 0}));
    TapAt(ScreenAt({0, 0}));
    EXPECT_EQ(clicks, 2);

    // The button's own flag is tried first and then restored, so the next block blames a missing
    // click on the group alone.
    button->interactable = false;
    TapAt(ScreenAt({0, 0}));
    EXPECT_EQ(clicks, 2);

    button->interactable = true;
    // The group sits on the canvas object, an ancestor of the button, which shows that a group's
    // interactable flag reaches down to the controls below it.
    CanvasGroup* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    TapAt(ScreenAt({0, 0}));
    EXPECT_EQ(clicks, 2);
    group->interactable = true;
    TapAt(ScreenAt({0, 0}));
    EXPECT_EQ(clicks, 3);
}

// The press is held over ten frames because the scale eases towards pressedScale instead of
// jumping there. The release gets the same time to bring it back to exactly 1.
TEST_F(UiTest, ButtonShrinksWhilePressedAndComesBack) {
    int clicks = 0;
    Button* button = MakeButton(root(), &clicks);
    auto* rt = button->GetComponent<RectTransform>();
    Input::InjectPointerDown(ScreenAt({0, 0}));
    Frames(10);
    EXPECT_TRUE(button->pressed());
    EXPECT_NEAR(rt->feedbackScale, button->pressedScale, 0.002f);
    // The canvas is drawn at half size here, so 300 units are 150 pixels before the press scale is
    // applied. ScreenRect includes that scale.
    EXPECT_NEAR(rt->ScreenRect().width, 150 * button->pressedScale, 0.5f);
    Input::InjectPointerUp(ScreenAt({0, 0}));
    Frames(10);
    EXPECT_FALSE(button->pressed());
    EXPECT_FLOAT_EQ(rt->feedbackScale, 1.0f);
}

// A scroll view takes over a press on a child button once the pointer has moved far enough: the
// button loses its pressed state and gives no click, and the content moves instead. A later tap
// without movement must still reach the same button.
TEST_F(UiTest, DragOnAButtonInsideAScrollViewScrollsInsteadOfClicking) {
    ScrollRect* scroll = MakeScrollView(root());
    RectTransform* content = scroll->content;
    int clicks = 0;
    Button* button = MakeButton(content->transform(), &clicks);
    button->GetComponent<RectTransform>()->anchorMin = button->GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
    // The viewport's top edge is at canvas y 400 and the unscrolled content starts there, so 200
    // below it is y 200. The button then spans y 140 to 260, and the drag below starts at its
    // centre.
    button->GetComponent<RectTransform>()->anchoredPosition = {0, -200};  // canvas y 200
    Frames();

    Drag(ScreenAt({0, 200}), ScreenAt({0, 400}));  // 200 units up
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->pressed());
    // The drag starts at the threshold, so the content follows the last 150 units, then glides on.
    EXPECT_GE(content->anchoredPosition.y, 150.0f - 0.5f);
    const float y = content->anchoredPosition.y;
    // The scrollable distance is the content height less the viewport height, 2000 - 800 = 1200.
    // The normalized position runs from 1 at the top to 0 at the bottom, so y = 150 gives 1 - 150
    // / 1200 = 0.875.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - y / 1200.0f, 0.01f);

    // Ends the glide so that the button stays where its rectangle is measured. Otherwise it could
    // move on between the measurement and the tap.
    scroll->StopMovement();
    const Rect moved = button->GetComponent<RectTransform>()->ScreenRect();
    TapAt(moved.center());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ScrollViewSpringsBackPastTheEndsAndClipsItsContent) {
    ScrollRect* scroll = MakeScrollView(root());
    const RectTransform* view = scroll->GetComponent<RectTransform>();
    RectTransform* content = scroll->content;
    Frames();
    // MakeScrollView doesn't touch clipChildren, so the ScrollRect must have switched it on
    // itself.
    EXPECT_TRUE(view->clipChildren);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);

    // Pulling down past the top moves less than the finger and springs back after release.
    Drag(ScreenAt({0, 0}), ScreenAt({0, -300}));
    EXPECT_LT(content->anchoredPosition.y, 0.0f);
    EXPECT_GT(content->anchoredPosition.y, -600.0f);
    // At about 60 frames a second this is two seconds, enough for the spring to settle within one
    // unit of the top.
    Frames(120);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1.0f);

    // The setter moves the content at once: no frame runs between this call and the checks.
    // Position 0 is the bottom, where the content is shifted by the full 1200 units.
    scroll->verticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 1200.0f, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);

    // A fling keeps gliding after release, then stops inside the ends.
    scroll->verticalNormalizedPosition(1.0f);
    Input::InjectPointerDown(ScreenAt({0, 0}));
    Frames();
    // Three steps of 60 units in consecutive frames give the content a speed to carry on with. The
    // release below is at the last step's position, so it adds no movement of its own.
    for (int i = 1; i <= 3; ++i) {
        Input::InjectPointerMove(ScreenAt({0, 60.0f * static_cast<float>(i)}));
        Frames();
    }
    Input::InjectPointerUp(ScreenAt({0, 180}));
    Frames();
    // Taken one frame after the release, so any further movement comes from the glide and not from
    // the pointer.
    const float released = content->anchoredPosition.y;
    Frames(10);
    EXPECT_GT(content->anchoredPosition.y, released + 5.0f);
    // About ten seconds. The velocity must be exactly zero by then, so the glide has to come to a
    // real stop and not just fade towards one.
    Frames(600);
    EXPECT_LE(content->anchoredPosition.y, 1200.5f);
    EXPECT_FLOAT_EQ(scroll->velocity.y, 0.0f);
}

// Builds a 400 x 40 slider with a handle and a fill, and records each notified value in changes. A
// test can then check both how many notifications came and what they carried.
class SliderTest : public UiTest {
protected:
    // The base SetUp runs first because root() is needed as the parent. The handle goes into a
    // stretched area and is placed through its anchors, so it follows the value as a fraction of
    // that area's width. The closing frame lets the new objects run before a test sends input.
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* rt = MakeRect("Slider", root(), {0.5f, 0.5f}, {0, 0}, {400, 40});
        rt->gameObject()->AddComponent<Image>();
        slider = rt->gameObject()->AddComponent<Slider>();
        RectTransform* area = CreateObject("Handle Slide Area", rt->transform())->AddComponent<RectTransform>();
        area->Stretch();
        RectTransform* handle = CreateObject("Handle", area->transform())->AddComponent<RectTransform>();
        handle->sizeDelta = {40, 40};
        handle->gameObject()->AddComponent<Image>();
        RectTransform* fill = CreateObject("Fill", rt->transform())->AddComponent<RectTransform>();
        fill->Stretch();
        slider->handleRect = handle;
        slider->fillRect = fill;
        slider->maxValue = 10.0f;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        Frames();
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

// The slider spans x -200 to 200 and its values run from 0 to 10. A press at -100 is 100 / 400 =
// 0.25 of the way, giving 2.5, and a move to 100 is 300 / 400, giving 7.5.
TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
    Input::InjectPointerDown(ScreenAt({-100, 0}));  // a quarter along
    Frames();
    EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
    Input::InjectPointerMove(ScreenAt({100, 0}));
    Frames();
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4f);
    Input::InjectPointerMove(ScreenAt({900, 0}));  // far past the end: clamped
    Frames();
    Input::InjectPointerUp(ScreenAt({900, 0}));
    Frames();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    // One notification each for 2.5, 7.5 and 10. Releasing at the clamped position leaves the
    // value as it was and adds no fourth.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 1.0f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);
}

// Listeners hear the stored value, after rounding and clamping, and only when it differs from the
// one before. The calls give 7.4 to 7 (notified), 7.2 to 7 (silent) and -3 to 0 (notified).
TEST_F(SliderTest, ValueIsClampedRoundedAndNotifiedOnlyOnChange) {
    slider->wholeNumbers = true;
    slider->value(7.4f);
    EXPECT_FLOAT_EQ(slider->value(), 7.0f);
    slider->value(7.2f);  // still 7: no second notification
    slider->value(-3.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    // The silent setter still updates the fill, 5 / 10 = 0.5, but leaves changes at two entries.
    slider->SetValueWithoutNotify(5.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);
    EXPECT_EQ(changes, (std::vector<float>{7.0f, 0.0f}));
}

TEST_F(SliderTest, ValueTweenReachesItsEndAndStopsWithItsTarget) {
    TweenValue(slider, 8.0f, 0.5f).SetEase(Ease::Linear);
    // Fifteen frames are half of the 0.5 seconds, so a linear tween from 0 to 8 stands near 4. One
    // frame is worth about 0.27, so the tolerance allows for being a single frame early or late.
    Frames(15);
    EXPECT_NEAR(slider->value(), 4.0f, 0.3f);
    EXPECT_EQ(KillTweens(slider), 1);
    const float stopped = slider->value();
    // Long enough for the tween to have reached 8 had it still been running.
    Frames(30);
    EXPECT_FLOAT_EQ(slider->value(), stopped);
}

// Sets up a 600 x 100 field with a label and a placeholder, and records the end-edit texts and the
// number of selections.
class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* rt = MakeRect("Field", root(), {0.5f, 0.5f}, {0, 0}, {600, 100});
        rt->gameObject()->AddComponent<Image>();
        field = rt->gameObject()->AddComponent<InputField>();
        RectTransform* label = CreateObject("Text", rt->transform())->AddComponent<RectTransform>();
        label->Stretch();
        field->textComponent = label->gameObject()->AddComponent<Text>();
        // The label covers the whole field, so it is taken out of hit testing and a tap lands on
        // the field's own image.
        field->textComponent->raycastTarget = false;
        RectTransform* hint = CreateObject("Placeholder", rt->transform())->AddComponent<RectTransform>();
        hint->Stretch();
        Text* hintText = hint->gameObject()->AddComponent<Text>();
        hintText->text = "Name";
        field->placeholder = hintText;
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        field->onSelect.AddListener([this](const std::string&) { ++selects; });
        Frames();
    }
    InputField* field = nullptr;
    std::vector<std::string> ended;
    int selects = 0;
};

// Follows one edit from the tap that gives focus to the Return that ends it. Text input is active
// only while the field has focus, which is why the "zz" typed afterwards is dropped.
TEST_F(InputFieldTest, TypedTextGoesInAndReturnEndsTheEdit) {
    TapAt(ScreenAt({0, 0}));
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(selects, 1);
    EXPECT_TRUE(Input::textInputActive());
    EXPECT_FALSE(field->placeholder->enabled());
    Input::InjectText("ab");
    Frames();
    // Backspace and the next text arrive in the same frame and must be applied in the order they
    // were injected: "ab" becomes "a", then "acé". Handling the text first would delete the é
    // instead.
    Input::InjectKey(KeyCode::Backspace);
    Input::InjectText("cé");
    Frames();
    EXPECT_EQ(field->text(), "acé");
    EXPECT_TRUE(ended.empty());
    Input::InjectKey(KeyCode::Return);
    Frames();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    EXPECT_EQ(ended, (std::vector<std::string>{"acé"}));
    EXPECT_EQ(field->textComponent->text, "acé");
    // Typing after the edit ended changes nothing.
    Input::InjectText("zz");
    Frames();
    EXPECT_EQ(field->text(), "acé");
}

// Each Hangul syllable takes three bytes in UTF-8, so counting bytes would leave room for just
// one. Counting characters keeps both and the "a", and the same limit cuts a text set from code.
TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 3;
    field->ActivateInputField();
    Input::InjectText("한글ab");
    Frames();
    EXPECT_EQ(field->text(), "한글a");
    field->text("wxyz");
    EXPECT_EQ(field->text(), "wxy");
}

TEST_F(InputFieldTest, TapOutsideEndsTheEditAndEmptyShowsThePlaceholder) {
    std::vector<std::string> values;
    field->onValueChanged.AddListener([&values](const std::string& s) { values.push_back(s); });
    field->ActivateInputField();
    Input::InjectText("x");
    Frames();
    Input::InjectKey(KeyCode::Backspace);
    Frames();
    // The field reaches only to y 50, so y 700 is empty canvas. Tapping there clears the
    // selection, which ends the edit once, with the empty text.
    TapAt(ScreenAt({0, 700}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{""}));
    EXPECT_EQ(values, (std::vector<std::string>{"x", ""}));
    EXPECT_TRUE(field->placeholder->enabled());
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

// Two fades run on one object, one per component. After 20 frames, about 0.33 seconds, the group's
// 0.25 second fade is finished while the image's 0.5 second fade is still under way, so killing
// the image's tweens stops exactly one.
TEST_F(UiTest, FadeTweensTargetTheComponent) {
    Image* image = MakeImage("Flash", root(), {0, 0}, {100, 100});
    CanvasGroup* group = image->gameObject()->AddComponent<CanvasGroup>();
    TweenFade(image, 0.0f, 0.5f);
    TweenFade(group, 0.5f, 0.25f);
    Frames(20);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_EQ(KillTweens(image), 1);
    EXPECT_FALSE(IsTweening(image->transform()));
    const float stopped = image->color.a;
    EXPECT_GT(stopped, 0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(image->color.a, stopped);
    // The group's alpha multiplies the image's own; it isn't written into color.a.
    EXPECT_NEAR(image->EffectiveAlpha(), stopped * 0.5f, 1e-5f);
}

}  // namespace
