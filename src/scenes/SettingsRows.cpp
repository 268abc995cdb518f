/*
 * Assembles the settings controls out of pills, images, texts and Slider, AudioBar and Switch
 * components, and returns the component or object the caller still needs. Sizes follow from the
 * width passed in, while margins and heights are fixed. Volume and haptic rows stand alone; the
 * comfort grid places small cells two a row and connects each comfort switch to Comfort through a
 * pair of callbacks. Its last cell is the haptic switch, which gets no callbacks here.
 */
#include "scenes/SettingsRows.h"

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/Comfort.h"
#include "scenes/Build.h"

namespace {

namespace Palette = Build::Palette;
using Build::Decor;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kMuted{0.231f, 0.196f, 0.325f, 1.0f};

// A comfort cell: the label on the left of a dark pill and a small switch on its right.
constexpr float kCellHeight = 92.0f;
// Used between the two columns, between rows and below the caption, so a change shifts the whole
// grid and its height.
constexpr float kCellGap = 14.0f;
constexpr Vector2 kTrack{120.0f, 56.0f};
constexpr float kCellHandle = 48.0f;

// Lays out the cell from its width. At 430 the label gets 430 - 120 - 84 = 226 units and runs from
// -191 to 35, the track from 75 to 195. This leaves 24 units before the label, 40 between the two
// and 20 after the track; a wider cell gives all its extra room to the label.
Switch* BuildCell(Transform* parent, std::string name, std::string label, Vector2 anchor, Vector2 pos, float width) {
    GameObject* cell = Build::UiObject(parent, std::move(name), anchor, pos, {width, kCellHeight});
    Transform* c = cell->transform();
    Decor(c, "Pill", "panel_dark", {}, {width, kCellHeight});
    const float labelWidth = width - kTrack.x - 84.0f;
    Text* text =
        Build::MakeText(c, "Label", std::move(label), 36.0f, kCentre, {-(width - labelWidth) * 0.5f + 24.0f, 0.0f},
                        {labelWidth, 60.0f}, TextAnchor::MiddleLeft, Palette::Snow);
    text->raycastTarget = false;
    Image* track =
        Build::MakeImage(c, "Switch", "white", kCentre, {width * 0.5f - kTrack.x * 0.5f - 20.0f, 0.0f}, kTrack);
    auto* toggle = track->gameObject()->AddComponent<Switch>();
    // How far the handle's centre sits from the track's middle: (120 - 48) / 2 - 4 = 32, which
    // leaves 4 units between handle and track end. The handle is built at the left end, -32.
    toggle->handleX = (kTrack.x - kCellHandle) * 0.5f - 4.0f;
    Image* handle = Decor(track->transform(), "Handle", "circle", {-toggle->handleX, 0.0f}, {kCellHandle, kCellHandle});
    toggle->stwitchButton = handle->transform();
    toggle->imageHandle = handle;
    toggle->imageBg = track;
    return toggle;
}

}  // namespace

// The bar starts 170 units from the pill's left edge, past the icon, and ends 70 before its right
// edge. At width 800 it is 560 long, from -230 to 330, so the 64-unit knob still stays inside the
// pill when centred on either end.
AudioBar* BuildVolumeRow(Transform* parent, std::string name, std::string_view iconSprite, Vector2 anchor, float y,
                         float width, AudioBar::SliderType type) {
    GameObject* row = Build::UiObject(parent, std::move(name), anchor, {0.0f, y}, {width, 110.0f});
    Transform* r = row->transform();
    Decor(r, "Pill", "panel_dark", {}, {width, 110.0f});
    Image* icon = Decor(r, "Icon", iconSprite, {-(width * 0.5f - 80.0f), 0.0f}, {72.0f, 72.0f});
    Image* muted = Decor(icon->transform(), "Muted", "icon_close", {26.0f, -24.0f}, {44.0f, 44.0f}, Palette::Coral);

    // Track image, Slider and AudioBar share this one object; the fill and the knob are children
    // whose rects the slider moves.
    GameObject* bar = Build::UiObject(r, "Bar", kCentre, {50.0f, 0.0f}, {width - 240.0f, 40.0f});
    Image* track = bar->AddComponent<Image>();
    track->sprite = LoadSprite("bar_bg");
    track->type = Image::Type::Sliced;
    GameObject* fillArea = Build::UiFill(bar->transform(), "FillArea", 4.0f);
    Image* fill = Decor(fillArea->transform(), "Fill", "bar_fill", {}, {}, Palette::Mint);
    Build::Rect(fill->gameObject())->Stretch();
    // Without the fill area's inset of 4, so the knob's range is the full length of the bar.
    GameObject* handleArea = Build::UiFill(bar->transform(), "HandleArea");
    Image* knob = Decor(handleArea->transform(), "Handle", "slider_knob", {}, {64.0f, 64.0f});

    auto* slider = bar->AddComponent<Slider>();
    slider->fillRect = Build::Rect(fill->gameObject());
    slider->handleRect = Build::Rect(knob->gameObject());
    // After the slider, so it reads the value the slider has just taken from the pointer.
    auto* audio = bar->AddComponent<AudioBar>();
    audio->sliderType = type;
    audio->audioIcon = icon;
    audio->iconMude = muted;
    audio->colorOn = Palette::Snow;
    audio->colorMute = kMuted;
    return audio;
}

Switch* BuildHapticRow(Transform* parent, Vector2 anchor, float y, float width) {
    GameObject* row = Build::UiObject(parent, "HapticRow", anchor, {0.0f, y}, {width, 110.0f});
    Transform* r = row->transform();
    Decor(r, "Pill", "panel_dark", {}, {width, 110.0f});
    Image* icon = Decor(r, "Icon", "icon_vibrate", {-(width * 0.5f - 80.0f), 0.0f}, {72.0f, 72.0f});
    Image* track = Build::MakeImage(r, "Switch", "white", kCentre, {width * 0.5f - 150.0f, 0.0f}, {180.0f, 70.0f});
    auto* toggle = track->gameObject()->AddComponent<Switch>();
    Image* handle = Decor(track->transform(), "Handle", "circle", {Switch::kHandleX, 0.0f}, {64.0f, 64.0f});
    toggle->icon = icon;
    // The same picture for both entries: the icon's shape does not tell on from off.
    toggle->spriteIcon = {LoadSprite("icon_vibrate"), LoadSprite("icon_vibrate")};
    toggle->stwitchButton = handle->transform();
    toggle->imageHandle = handle;
    toggle->imageBg = track;
    return toggle;
}

// Returns the haptic cell, not its switch: the switch sits on the track, so its parent is the cell
// with pill and label. As that cell is placed last, hiding it leaves no hole between the others.
GameObject* BuildComfortGrid(Transform* parent, Vector2 anchor, float y, float width) {
    GameObject* grid = Build::UiObject(parent, "Comfort", anchor, {0.0f, y}, {width, 50.0f});
    Transform* g = grid->transform();
    Build::MakeText(g, "Caption", "COMFORT", 38.0f, kCentre, {}, {width, 50.0f}, TextAnchor::MiddleCenter,
                    Palette::Mist);
    const float cellWidth = (width - kCellGap) * 0.5f;
    int slot = 0;
    // Gives the next free cell, left then right, then a row down. With width 874 a cell is 430
    // wide and x is -222 or 222; slots 0 and 1 sit at y -85, slots 2 and 3 at -191. A third row
    // ends at -343, just within kComfortGridHeight; a fourth would end at -449 and need that
    // constant raised.
    auto place = [&](std::string name, std::string_view label) {
        const float x = (slot % 2 == 0 ? -1.0f : 1.0f) * (cellWidth + kCellGap) * 0.5f;
        const float cy =
            -(25.0f + kCellGap + kCellHeight * 0.5f) - static_cast<float>(slot / 2) * (kCellHeight + kCellGap);
        ++slot;
        return BuildCell(g, std::move(name), std::string(label), kCentre, {x, cy}, cellWidth);
    };
    for (const ComfortSetting setting : Comfort::kAll) {
        Switch* toggle = place(std::string(Comfort::Key(setting)), Comfort::Label(setting));
        // Both callbacks copy the setting, since the loop variable is gone by the time they run.
        // They go to Comfort on each call, so the cell holds no value of its own.
        toggle->isOn = [setting] { return Comfort::On(setting); };
        toggle->setOn = [setting](bool on) { Comfort::Set(setting, on); };
    }
    // Bound to nothing else: the haptic switch keeps the stored HapticOff.
    return place("HapticRow", "Vibrate")->transform()->parent()->gameObject();
}
