/*
 * Plays named clips through three audio sources that Awake adds to the manager's own object. A
 * music change runs in two steps: PlayBGM stores the new name and starts a fade, and at its end
 * StartPendingBGM drops the old clip and calls PlayBGM again, which then finds the channel empty
 * and starts the track. Whether activeBGM holds a clip decides what the music methods do, so Awake
 * must have run before them.
 */
#include "services/SoundManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "profile/Data.h"

namespace {

constexpr float kMusicFade = 0.1f;

AudioSource* NewChannel(GameObject* owner) {
    AudioSource* source = owner->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = false;
    source->volume = 1.0f;
    return source;
}

}  // namespace

void SoundManager::Awake() {
    path_.reserve(96);
    pendingBGM_.reserve(64);
    activeEffectLoop = NewChannel(gameObject());
    activeEffect = NewChannel(gameObject());
    activeBGM = NewChannel(gameObject());
    // The stored volumes apply from creation: a sound played in the very frame the manager
    // is made must already respect them.
    SetBgmVolume();
    SetEffectVolume();
}

void SoundManager::Start() {
    SetBgmVolume();
    SetEffectVolume();
}

void SoundManager::OnDestroy() {
    // The fade's callbacks hold the source and may hold this manager, so the fade must end before
    // they go.
    if (activeBGM) KillTweens(activeBGM);
    Singleton<SoundManager>::OnDestroy();
}

AudioClip* SoundManager::Clip(std::string_view name) {
    // Assigning into the member reuses the space reserved in Awake instead of building a new
    // string for each sound.
    path_.assign(Data::path_sound);
    path_.append(name);
    return LoadAudioClip(path_);
}

void SoundManager::PlayEffect(std::string_view effect) {
    activeEffect->loop = false;
    activeEffect->playOnAwake = false;
    if (AudioClip* clip = Clip(effect)) activeEffect->PlayOneShot(clip, 1.0f);
}

void SoundManager::Play(std::string_view effect) {
    if (SoundManager* sound = Instance()) sound->PlayEffect(effect);
}

void SoundManager::PlayEffectLoop(std::string_view soundName) {
    // Stopping comes first, so the old loop falls silent even when the new name has no clip.
    activeEffectLoop->Stop();
    activeEffectLoop->loop = true;
    activeEffectLoop->clip = Clip(soundName);
    if (activeEffectLoop->clip) activeEffectLoop->Play();
}

void SoundManager::StopEffectLoop() { activeEffectLoop->Stop(); }

void SoundManager::PlayBGM(std::string_view music, bool isLoop) {
    if (activeBGM->clip && activeBGM->clip->name() == music) {
        // Same track: never restarted, but a paused or fading one is brought back.
        pendingBGM_.clear();
        // ResumeBGM replaces the running fade together with its follow-up. If B is requested while
        // A plays and A is requested again within the 0.1 s, A fades back up and B does not start.
        if (bgmPaused_ || IsTweening(activeBGM)) ResumeBGM();
        return;
    }
    if (activeBGM->clip) {
        // A further request during the fade overwrites this one: with A playing, asking for B and
        // then C starts only C.
        pendingBGM_.assign(music);
        pendingLoop_ = isLoop;
        FadeBGM(0.0f, &SoundManager::StartPendingBGM);
        return;
    }
    // Only reached with no clip loaded, so the track starts at the stored volume without fading
    // in. If the name has no clip, the channel stays empty and the next request comes here again.
    KillTweens(activeBGM);
    pendingBGM_.clear();
    bgmPaused_ = false;
    activeBGM->loop = isLoop;
    activeBGM->volume = Data::VolumeMusic();
    activeBGM->clip = Clip(music);
    if (activeBGM->clip) activeBGM->Play();
}

void SoundManager::PauseBGM() {
    if (!activeBGM->clip) return;
    // This also replaces the fade of a track change or stop under way, so its follow-up does not
    // drop the clip that ResumeBGM needs.
    FadeBGM(0.0f, nullptr);
    activeBGM->Pause();
    bgmPaused_ = true;
}

void SoundManager::ResumeBGM() {
    if (!activeBGM->clip) return;
    if (bgmPaused_) activeBGM->UnPause();
    bgmPaused_ = false;
    // The fade starts from the current volume, so resuming in the middle of a fade-out makes no
    // jump.
    FadeBGM(Data::VolumeMusic(), nullptr);
}

void SoundManager::StopBGM() {
    if (!activeBGM->clip) return;
    // A track waiting for its turn is cancelled too, so silence follows the fade.
    pendingBGM_.clear();
    FadeBGM(0.0f, &SoundManager::StopAndDropBGM);
}

void SoundManager::SetBgmVolume() {
    // A paused or silenced track stays silent until it is resumed.
    if (!bgmPaused_) activeBGM->volume = Data::VolumeMusic();
}

void SoundManager::SetEffectVolume() { activeEffect->volume = Data::VolumeEffect(); }

std::string_view SoundManager::CurrentBGM() const {
    // The channel is tested as well as the clip, because it is null until Awake.
    return activeBGM && activeBGM->clip ? std::string_view(activeBGM->clip->name()) : std::string_view();
}

void SoundManager::FadeBGM(float to, void (SoundManager::*then)()) {
    // One fade at a time: a newer request replaces the older one and its follow-up.
    KillTweens(activeBGM);
    AudioSource* source = activeBGM;
    // SetUpdate(true) runs the fade on real time, and SetTarget ties it to the source, which is
    // how KillTweens and IsTweening find it by that pointer.
    Tween fade =
        Tween::Float([source] { return source->volume; }, [source](float v) { source->volume = v; }, to, kMusicFade)
            .SetEase(Ease::Linear)
            .SetUpdate(true)
            .SetTarget(source);
    if (then) fade.OnComplete([this, then] { (this->*then)(); });
}

void SoundManager::StopAndDropBGM() {
    activeBGM->Stop();
    // An empty clip is what lets the next PlayBGM start a track at once instead of fading again.
    activeBGM->clip = nullptr;
    bgmPaused_ = false;
}

void SoundManager::StartPendingBGM() {
    StopAndDropBGM();
    if (pendingBGM_.empty()) return;
    // PlayBGM clears pendingBGM_ before it reads the name it was given, so it must get a copy and
    // not a view of that member.
    const std::string next = pendingBGM_;
    PlayBGM(next, pendingLoop_);
}
