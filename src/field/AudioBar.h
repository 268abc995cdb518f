#pragma once
// A volume bar for the music or the effects: dragging it stores the volume, applies it to the
// sound player and tints the speaker icon (muted mark at 0). The music bar of the pause popup
// also greys out the track selector while the music is silent.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

class Image;
class PopupPause;
class Slider;

class AudioBar : public Component, public PointerHandler {
public:
    enum class SliderType { Effect = 0, Music = 1 };

    SliderType sliderType = SliderType::Effect;
    // Found on the bar's own object.
    Slider* slider = nullptr;
    // Speaker icon colour at volume 0 and above it.
    Color colorMute{0.42f, 0.38f, 0.52f, 1.0f};
    Color colorOn = Color::white();
    Image* audioIcon = nullptr;
    Image* iconMude = nullptr;
    // Set for the bar inside the pause popup that drives its music selector.
    PopupPause* _PopupPause = nullptr;

    // The stored volume of this bar's kind, 0..1.
    float Value() const;
    void Value(float value);

    // Takes the slider of its own object and shows the stored volume.
    void Awake() override;
    // A press sets the volume where it lands, as a drag does.
    void OnPointerDown(const PointerEventData& data) override;
    // Stores and applies the volume the slider now shows.
    void OnDrag(const PointerEventData& data) override;
    // The button sound when the finger lifts.
    void OnPointerUp(const PointerEventData& data) override;

    // Tints the icon and shows the muted mark (and tells the pause popup) for the slider's value.
    void SetIcon();

private:
    void Apply();
};
