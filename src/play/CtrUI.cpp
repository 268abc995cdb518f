/*
 * Keeps the play HUD in step with the game. Awake puts the popups, the return-ball button and the
 * camera into their starting state; after that the turn, ball count and score are pushed in
 * through the setters. The score itself lives in PlayManager and the label only follows it: a
 * tween writes scoreShown_ and a coroutine copies that into the text. LuckyBonus pays once and
 * then stays shut until NextTurnReady opens it again, so NextTurnReady has to run between turns.
 */
#include "play/CtrUI.h"

#include <climits>
#include <string>

#include "board/ButtonRocket.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/TextRenderer.h"
#include "platform/system/Application.h"
#include "platform/system/Input.h"
#include "platform/system/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/ComboEffectText.h"
#include "play/FadeAlpha.h"
#include "play/Player.h"
#include "progression/PopupContinue.h"
#include "progression/PopupPause.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PlayManager.h"
#include "shell/SceneInstance.h"
#include "shell/Utility.h"

namespace {  // Screen pixels kept between the ball count and the rocket button.
constexpr float kCountMargin = 12.0f;

// Where the ball count goes for a launcher at launcherX: under it, unless that would put the
// count beneath the rocket button in the corner, then just left of the button.
float BallCountX(TextRenderer& label, float launcherX) {
    const ButtonRocket* rocket = ButtonRocket::instance();
    const Camera* camera = Camera::main();
    const auto* rect = rocket ? rocket->GetComponent<RectTransform>() : nullptr;
    // Without a camera or a visible rocket button there is nothing to avoid, so the count stays
    // under the launcher.
    if (!rect || !camera || !rocket->gameObject()->activeInHierarchy()) return launcherX;
    const Vector2 size = label.size();
    const float y = label.transform()->position().y;
    // The test is made in screen pixels, where the button's rectangle is known. With the button's
    // left edge at 900, a count whose right edge is at 890 is too close, because 890 + 12 passes
    // 900; its right edge is then put at 888.
    const Vector3 right = camera->WorldToScreenPoint({launcherX + size.x * 0.5f, y, 0.0f});
    const float halfHeight = camera->pixelsPerUnit() * size.y * 0.5f;
    const Rect button = rect->ScreenRect();
    const bool overlaps = right.x + kCountMargin > button.x && right.y + halfHeight > button.y &&
                          right.y - halfHeight < button.y + button.height;
    if (!overlaps) return launcherX;
    const float buttonLeft = camera->ScreenToWorldPoint({button.x - kCountMargin, right.y, 0.0f}).x;
    // The label is placed by its centre, so half its width comes off the edge it may reach.
    return buttonLeft - size.x * 0.5f;
}

}  // namespace

CtrUI* CtrUI::instance() { return SceneInstance(_instance); }

void CtrUI::Awake() {
    _instance = this;
    // The or keeps a flag that was already switched on, whatever the platform.
    useBackKey = useBackKey || Application::platform() == "Android";
    if (_PopupPause) _PopupPause->UIReset();
    if (_PopupContinue) _PopupContinue->UIReset();
    if (_ComboEffectText) _ComboEffectText->UIReset();
    SetReturnBallButton(false);
    SetResolutionScreen();
}

void CtrUI::Update() {
    // The back key is read as Escape, and without a pause popup it does nothing.
    if (!useBackKey || !_PopupPause || !Input::GetKeyDown(KeyCode::Escape)) return;
    if (_PopupPause->isOn)
        _PopupPause->Close();
    else
        _PopupPause->Open();
}

void CtrUI::OnDestroy() { ForgetSceneInstance(_instance, this); }

void CtrUI::SetTurn(int num) {
    if (textTurn) textTurn->text = std::to_string(num);
}

void CtrUI::ShowBallCount(float launcherX, bool follow) {
    if (!textBallCount) return;
    // Tweens already aimed at the label are stopped first, so an earlier fade does not pull
    // against this one.
    KillTweens(textBallCount);
    FadeAlpha(textBallCount, 1.0f, 0.1f).SetEase(Ease::OutCubic);
    if (!follow) return;
    // Only x changes; the label keeps its own height and depth.
    Vector3 p = textBallCount->transform()->position();
    p.x = BallCountX(*textBallCount, launcherX);
    textBallCount->transform()->position(p);
}

void CtrUI::HideBallCount() {
    if (textBallCount) FadeAlpha(textBallCount, 0.0f, 0.1f).SetEase(Ease::OutCubic);
}

void CtrUI::SetBallCount(int ballCount) {
    if (!textBallCount) return;
    std::string label(1, 'x');
    label += std::to_string(ballCount);
    textBallCount->text(label);
}

void CtrUI::SetReturnBallButton(bool value) {
    if (!btnReturnBall) return;
    Transform* button = btnReturnBall->transform();
    // A scale-in still running would write over the zero scale set below.
    KillTweens(button);
    if (value)
        TweenScale(button, 1.0f, 0.1f).SetEase(Ease::OutCubic);
    else
        button->localScale({0.0f, 0.0f, 1.0f});
}

void CtrUI::Click_ReturnBall() {
    Player* player = Player::instance();
    // The first click sets isReturnBall and Player::ShotBall clears it, so further clicks in the
    // same volley do nothing.
    if (!player || player->isReturnBall) return;
    player->isReturnBall = true;
    SoundManager::Play(SoundList::sound_play_common_sfx_ballcollect);
    player->ReturnBall();
}

void CtrUI::Click_Pause() {
    SoundManager::Play(SoundList::sound_common_btn_in);
    if (_PopupPause) _PopupPause->Open();
}

void CtrUI::AddScore(int num) {
    PlayManager* manager = PlayManager::Instance();
    if (!manager) return;
    // The full amount counts at once and only the label lags. It must be added before the
    // coroutine starts, which works its starting value back from the new total.
    manager->score += num;
    // A count-up still running would stop the new one early when its tween completes.
    StopCoroutine(scoreAnim_);
    // The counter tween is registered with this object as its target, so this call reaches it.
    KillTweens(this);
    scoreAnim_ = StartCoroutine(ScoreAnimCo(num));
}

Routine CtrUI::ScoreAnimCo(int num) {
    const PlayManager* manager = PlayManager::Existing();
    const int to = manager ? manager->score : num;
    // With a score of 1200 and num 50, AddScore has already made it 1250, so the label runs from
    // 1200 to 1250. If an earlier count-up was cut short, the label jumps to 1200 first.
    const int from = to - num;
    isScoreAnim = true;
    scoreShown_ = from;
    TweenCounter(
        from, to, kScoreAnimSeconds, [this](int value) { scoreShown_ = value; }, this)
        .SetEase(Ease::OutCubic)
        .OnComplete([this] { isScoreAnim = false; });
    // A start value no ordinary score has, so the first pass writes the label; later passes
    // rebuild the string only when the number has moved.
    int drawn = INT_MIN;
    while (isScoreAnim) {
        if (textScore && scoreShown_ != drawn) {
            textScore->text = Utility::ChangeThousandsSeparator(scoreShown_);
            drawn = scoreShown_;
        }
        co_await NextFrame{};
    }
    // The tween may finish between two passes of the loop, so the exact total is written once
    // more.
    if (textScore) textScore->text = Utility::ChangeThousandsSeparator(to);
    scoreAnim_ = {};
}

void CtrUI::LuckyBonus() {
    if (isLucky) return;
    isLucky = true;
    if (_ComboEffectText) _ComboEffectText->Lucky();
    if (PlayManager* manager = PlayManager::Instance()) manager->countLuckyBonus += 1;
}

void CtrUI::AllClear() {
    if (_ComboEffectText) _ComboEffectText->AllClear();
    if (PlayManager* manager = PlayManager::Instance()) manager->countAllClear += 1;
}

void CtrUI::NextTurnReady() {
    // Reset before the rocket checks, so the lucky bonus reopens even when there is no rocket or
    // it is already full.
    isLucky = false;
    ButtonRocket* rocket = _ButtonRocket ? _ButtonRocket : ButtonRocket::instance();
    if (!rocket || rocket->isRocketReady) return;
    rocket->reloadCount += 1.0f;
    rocket->SetFillAmount();
}

// Narrower screens get a larger size, which keeps the visible width near 7.2 world units (2 x size
// x ratio). 1080x1920 is 0.5625 and gives 6.4; 1080x2160 is 0.5 and gives 7.2; 1080x2340 is about
// 0.46 and gives 7.8.
float CtrUI::OrthographicSize(float ratio) {
    // Strict comparisons throughout: a ratio equal to an inner threshold falls to the last row.
    if (ratio < 0.47f) return 7.8f;
    if (ratio > 0.47f && ratio < 0.48f) return 7.6f;
    if (ratio > 0.48f && ratio < 0.495f) return 7.4f;
    if (ratio > 0.495f && ratio < 0.55f) return 7.2f;
    return 6.4f;
}

void CtrUI::SetResolutionScreen() {
    if (!mainCamera) mainCamera = Camera::main();
    // A height of zero would divide by zero below, so the camera keeps the size it has.
    if (!mainCamera || Screen::height() <= 0) return;
    const float ratio = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    mainCamera->orthographicSize = OrthographicSize(ratio);
}
