/*
 * Keeps the slider, the stored volume, the sound player and the speaker icon in step, with presses
 * and drags both going through Apply and the icon refreshed last from the slider's value.
 */
#include "field/AudioBar.h"

#include "field/PopupPause.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "profile/Data.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"

float AudioBar::Value() const { return sliderType == SliderType::Music ? Data::VolumeMusic() : Data::VolumeEffect(); }

void AudioBar::Value(float value) {
    if (sliderType == SliderType::Music)
        Data::VolumeMusic(value);
    else
        Data::VolumeEffect(value);
}

void AudioBar::Awake() {
    slider = GetComponent<Slider>();
    // Set without notifying, and before SetIcon, which reads the slider.
    if (slider) slider->SetValueWithoutNotify(Value());
    SetIcon();
}

void AudioBar::OnPointerDown(const PointerEventData& /*data*/) { Apply(); }

void AudioBar::OnDrag(const PointerEventData& /*data*/) { Apply(); }

void AudioBar::OnPointerUp(const PointerEventData& /*data*/) { SoundManager::Play(SoundList::sound_common_btn_in); }

void AudioBar::Apply() {
    if (!slider) return;
    const float value = Mathf::Clamp01(slider->value());
    // The clamped value goes back to the slider so that SetIcon sees the same number that is
    // stored.
    slider->SetValueWithoutNotify(value);
    // Stored before the sound player is told, because its setters are passed no volume.
    Value(value);
    if (SoundManager* sound = SoundManager::Instance()) {
        if (sliderType == SliderType::Music)
            sound->SetBgmVolume();
        else
            sound->SetEffectVolume();
    }
    SetIcon();
}

void AudioBar::SetIcon() {
    // Without a slider the stored volume decides; only exactly 0 counts as muted, so 0.01 still
    // shows as on.
    const bool on = (slider ? slider->value() : Value()) > 0.0f;
    if (_PopupPause) _PopupPause->SetMusicOnOff(on);
    if (audioIcon) audioIcon->color = on ? colorOn : colorMute;
    if (iconMude) iconMude->gameObject()->SetActive(!on);
}
