/*
 * Runs two timed banners, lucky and all clear, and credits their bonuses to CtrGame's turnScore.
 * Lucky and AllClear do the immediate part and start a coroutine for the rest. They share isLucky:
 * while it is set, the all-clear coroutine waits, so the banners play one after the other. The
 * all-clear streak depends on CtrGame, which turns this object's isAllClear into its own flag when
 * the next turn opens.
 */
#include "field/ComboEffectText.h"

#include "field/CtrGame.h"
#include "field/CtrUI.h"
#include "field/TiltCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

namespace {

constexpr const char* kAnimation = "animation";

// The parent of the label is what scales; a null label gives a null banner, so a non-null banner
// implies a label.
Transform* Banner(const Text* label) { return label ? label->transform()->parent() : nullptr; }

}  // namespace

void ComboEffectText::UIReset() {
    if (Transform* banner = Banner(textAllClear)) banner->localScale({0.0f, 0.0f, 1.0f});
    if (imageLucky) imageLucky->transform()->localScale({0.0f, 0.0f, 1.0f});
}

void ComboEffectText::Lucky() {
    // Set before the coroutine starts, so an all clear that follows at once already sees it and
    // waits.
    isLucky = true;
    gameObject()->SetActive(true);
    if (animLucky) animLucky->gameObject()->SetActive(true);
    StartCoroutine(LuckyCo());
}

Routine ComboEffectText::LuckyCo() {
    co_await NextFrame{};
    if (CtrGame* game = CtrGame::instance()) game->turnScore += kLuckyBonus;
    SoundManager::Play(SoundList::sound_play_sfx_allclearbonus0);
    if (fxShot) fxShot->Play();
    if (PlayManager* manager = PlayManager::Instance()) manager->CameraSound();

    if (imageLucky) {
        CanvasGroup* group = imageLucky;
        Transform* banner = group->transform();
        KillTweens(group);
        KillTweens(banner);
        group->alpha = 1.0f;
        banner->localScale({0.0f, 0.0f, 1.0f});
        group->gameObject()->SetActive(true);
        // The pop takes 0.2 s and the fade waits 1.25 s more, so it starts at 1.45 s and the 1.5 s
        // wait below cuts it short.
        TweenScale(banner, 1.0f, 0.2f).SetEase(Ease::OutBack).OnComplete([group] {
            TweenFade(group, 0.0f, 0.25f).SetEase(Ease::OutCubic).SetDelay(1.25f);
        });
    }
    if (animLucky) animLucky->AnimationState().SetAnimation(0, kAnimation, false);

    co_await WaitForSeconds(1.5f);

    isLucky = false;
    if (animLucky) animLucky->gameObject()->SetActive(false);
    if (imageLucky) {
        // The fade that began at 1.45 s would otherwise keep writing after the reset below.
        KillTweens(imageLucky);
        imageLucky->gameObject()->SetActive(false);
        imageLucky->alpha = 1.0f;
    }
}

void ComboEffectText::AllClear() {
    allClearCount += 1;
    isAllClear = true;
    gameObject()->SetActive(true);
    if (animAllClear) animAllClear->gameObject()->SetActive(true);

    CtrGame* game = CtrGame::instance();
    // The controller's flag describes the previous turn, not this one. Three clearing turns in a
    // row give 100, 200 and 200 points with counts 1, 2 and 3; the second plays its own streak
    // sound and the third the other one. A turn without a clear resets the count to 0.
    const bool streak = game && game->isAllClear;
    if (streak)
        SoundManager::Play(allClearCount == 2 ? SoundList::sound_play_sfx_allclearbonus2
                                              : SoundList::sound_play_sfx_allclearbonus1);
    if (animAllClear) {
        animAllClear->Skeleton().SetSkin(streak ? std::string("x2") : std::string("None"));
        // A new skin can leave slots showing old attachments until they return to the setup pose.
        animAllClear->Skeleton().SetSlotsToSetupPose();
        animAllClear->Refresh();
    }
    // The points belong to the volley that emptied the field: credited now, before its turn
    // hands its score over, even when the banner waits for a running lucky banner.
    const int bonus = streak ? kAllClearStreakBonus : kAllClearBonus;
    if (game) game->turnScore += bonus;
    StartCoroutine(AllClearCo(bonus));
}

Routine ComboEffectText::AllClearCo(int bonus) {
    // Comes before the wait, so a running lucky banner does not delay the recall.
    if (CtrUI* ui = CtrUI::instance()) ui->RecallVolley();
    while (isLucky) co_await NextFrame{};

    const CtrGame* game = CtrGame::instance();
    if (game && game->tiltCamera) game->tiltCamera->Shaking(0.1f);
    Transform* banner = Banner(textAllClear);
    if (textAllClear) {
        KillTweens(textAllClear);
        textAllClear->gameObject()->SetActive(true);
        textAllClear->color.a = 1.0f;
    }
    SoundManager::Play(SoundList::sound_play_sfx_lucky);
    if (textAllClear) {
        textAllClear->text.assign(1, '+');
        textAllClear->text += Utility::ChangeThousandsSeparator(bonus);
    }
    if (animAllClear) animAllClear->AnimationState().SetAnimation(0, kAnimation, false);
    if (banner) {
        Text* label = textAllClear;
        KillTweens(banner);
        banner->localScale({0.0f, 0.0f, 1.0f});
        // The fade starts at 0.2 + 1.5 = 1.7 s and would run to 1.95 s, past the 1.8 s wait. It is
        // therefore killed below and the alpha restored for the next showing.
        TweenScale(banner, 1.0f, 0.2f).SetEase(Ease::OutBack).OnComplete([label] {
            TweenFade(label, 0.0f, 0.25f).SetEase(Ease::OutCubic).SetDelay(1.5f);
        });
    }

    co_await WaitForSeconds(1.8f);

    if (animAllClear) animAllClear->gameObject()->SetActive(false);
    if (textAllClear) {
        KillTweens(textAllClear);
        textAllClear->gameObject()->SetActive(false);
        textAllClear->color.a = 1.0f;
    }
    if (banner) banner->localScale({0.0f, 0.0f, 1.0f});
}
