/*
 * Presents one block break: it reads the turn's combo, picks the picture and sound, credits the
 * points, then pops the picture down to normal size and fades it out. The object comes from a
 * pool, so each run clears leftover tweens, scale and alpha before starting its own. Both ways
 * through SetCombo end in a despawn, either at once or when the last fade completes.
 */
#include "field/ComboEffect.h"

#include <algorithm>

#include "field/CtrGame.h"
#include "field/CtrUI.h"
#include "field/FadeAlpha.h"
#include "field/PlayLayout.h"
#include "field/TiltCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PoolManager.h"

namespace {

// Count 1 plays the first sound, 2 and 3 the second, 8 and 9 the fifth, 10 the sixth.
void PlayBreakSound(int combo) {
    if (combo <= 1)
        SoundManager::Play(SoundList::sound_play_sfx_block1_destory());
    else if (combo <= 3)
        SoundManager::Play(SoundList::sound_play_sfx_block2_destory());
    else if (combo <= 5)
        SoundManager::Play(SoundList::sound_play_sfx_block3_destory());
    else if (combo <= 7)
        SoundManager::Play(SoundList::sound_play_sfx_block4_destory());
    else if (combo <= 9)
        SoundManager::Play(SoundList::sound_play_sfx_block5_destory());
    else
        SoundManager::Play(SoundList::sound_play_sfx_block6_dsstory());
}

// Moves a picture at an edge column inward just enough that, once settled, it stays inside the walls.
void KeepInsideField(Transform* root, const SpriteRenderer& picture) {
    if (!picture.sprite) return;
    const float half = picture.sprite->worldSize().x * picture.transform()->lossyScale().x * 0.5f;
    // A picture wider than the field gives 0, which centres it; a negative limit would hand
    // std::clamp reversed bounds.
    const float limit = std::max(0.0f, PlayLayout::kFieldHalfWidth - half);
    Vector3 p = root->position();
    p.x = std::clamp(p.x, -limit, limit);
    root->position(p);
}

}  // namespace

void ComboEffect::SetCombo() {
    CtrGame* game = CtrGame::instance();
    CtrUI* ui = CtrUI::instance();
    if (!game || !ui || !imageCombo || !imageCombo_overay) {
        Debug::LogWarning("ComboEffect: no play controller, HUD or picture; the combo picture is dropped");
        PoolManager::Despawn(gameObject());
        return;
    }
    // The controller never lets the combo leave 1..10; a stray value still picks a real picture.
    const int k = std::clamp(game->comboCount, 1, 10);
    // With too few pictures loaded, both renderers keep the sprite they had.
    if (static_cast<int>(ui->spriteCombo.size()) >= k) {
        imageCombo->sprite = ui->spriteCombo[static_cast<size_t>(k - 1)];
        imageCombo_overay->sprite = imageCombo->sprite;
    }

    if (k == 10) ui->LuckyBonus();

    Transform* picture = imageCombo->transform();
    KillTweens(imageCombo);
    KillTweens(picture);
    // KeepInsideField measures the world scale, so the settled size must be in place before the
    // enlarged start scale.
    picture->localScale(Vector3::one());
    KeepInsideField(transform(), *imageCombo);
    PlayBreakSound(k);

    const float start = static_cast<float>(k) + 0.5f;
    picture->localScale({start, start, 1.0f});
    if (game->tiltCamera) game->tiltCamera->Shaking(static_cast<float>(game->comboCount) * 0.02f);
    TweenScale(picture, 1.0f, kPopSeconds).SetEase(Ease::OutBounce);

    // Calls with counts 1, 2, 3 and 4 add 10 + 20 + 30 + 40 = 100.
    game->turnScore += game->comboCount * 10;

    KillTweens(imageCombo_overay);
    imageCombo->color.a = 1.0f;
    imageCombo_overay->color.a = 1.0f;
    FadeAlpha(imageCombo_overay, 0.0f, kFadeSeconds).SetEase(Ease::Linear);
    GameObject* self = gameObject();
    // Held back until the pop ends, so this fade outlasts the overlay's and may own the despawn.
    FadeAlpha(imageCombo, 0.0f, kFadeSeconds).SetEase(Ease::Linear).SetDelay(kPopSeconds).OnComplete([self] {
        PoolManager::Despawn(self);
    });
}
