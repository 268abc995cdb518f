#include "field/CtrUI.h"

#include <algorithm>
#include <climits>
#include <string>

#include "field/BreakFeel.h"
#include "field/ButtonRocket.h"
#include "field/ComboEffectText.h"
#include "field/FadeAlpha.h"
#include "field/Player.h"
#include "field/PopupContinue.h"
#include "field/PopupPause.h"
#include "field/RunRecorder.h"
#include "field/RunReplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/TextRenderer.h"
#include "platform/services/Ads.h"
#include "platform/system/Application.h"
#include "platform/system/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/SceneInstance.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

namespace {

// Screen pixels kept between the ball count and a bottom button.
constexpr float kCountMargin = 12.0f;

// Screen rectangle an element takes once shown: measured at its full scale, so a button that is
// hidden by scale 0 (the return-ball button between volleys) still keeps its room.
Rect ShownRect(GameObject* object) {
    Transform* t = object->transform();
    const Vector3 scale = t->localScale();
    t->localScale({1.0f, 1.0f, scale.z});
    const Rect r = object->GetComponent<RectTransform>()->ScreenRect();
    t->localScale(scale);
    return r;
}

bool Overlaps(float left, float right, float bottom, float top, const Rect& r) {
    return right + kCountMargin > r.x && left - kCountMargin < r.x + r.width && top > r.y && bottom < r.y + r.height;
}

}  // namespace

// The room of every bottom button, in screen pixels: the return-ball button with the slots
// beside it, and the rocket button (or its close button while the column picker is up).
int CtrUI::BottomButtonRects(Rect out[kMaxBottomButtons]) const {
    int count = 0;
    if (btnReturnBall && btnReturnBall->GetComponent<RectTransform>()) {
        Rect r = ShownRect(btnReturnBall);
        // The speed button takes a second slot of the same width beside it.
        if (btnSpeed) r.width *= 2.0f;
        out[count++] = r;
    }
    const ButtonRocket* rocket = _ButtonRocket ? _ButtonRocket : ButtonRocket::instance();
    if (rocket) {
        GameObject* shown = rocket->gameObject()->activeInHierarchy() ? rocket->gameObject() : rocket->buttonClose;
        if (shown && shown->activeInHierarchy() && shown->GetComponent<RectTransform>())
            out[count++] = ShownRect(shown);
    }
    return count;
}

float CtrUI::BallCountX(float launcherX) const {
    const Camera* camera = Camera::main();
    if (!textBallCount || !camera) return launcherX;
    const Vector2 size = textBallCount->size();
    const float y = textBallCount->transform()->position().y;
    const float ppu = camera->pixelsPerUnit();
    const float halfWidth = ppu * size.x * 0.5f;
    const float halfHeight = ppu * size.y * 0.5f;
    const Vector3 at = camera->WorldToScreenPoint({launcherX, y, 0.0f});
    float x = at.x;
    Rect buttons[kMaxBottomButtons];
    const int count = BottomButtonRects(buttons);
    const float middle = static_cast<float>(Screen::width()) * 0.5f;
    for (int i = 0; i < count; ++i) {
        const Rect& r = buttons[i];
        if (!Overlaps(x - halfWidth, x + halfWidth, at.y - halfHeight, at.y + halfHeight, r)) continue;
        // Step aside towards the middle of the screen, just clear of the button.
        x = r.x + r.width * 0.5f < middle ? r.x + r.width + kCountMargin + halfWidth : r.x - kCountMargin - halfWidth;
    }
    return camera->ScreenToWorldPoint({x, at.y, 0.0f}).x;
}

CtrUI* CtrUI::instance() { return SceneInstance(_instance); }

bool CtrUI::Rebuilding() {
    const RunReplay* replay = RunReplay::Current();
    return replay && replay->Resuming();
}

void CtrUI::Awake() {
    _instance = this;
    useBackKey = useBackKey || BackKeyPauses(Application::platform());
    if (_PopupPause) _PopupPause->UIReset();
    if (_PopupContinue) _PopupContinue->UIReset();
    if (_ComboEffectText) _ComboEffectText->UIReset();
    SetReturnBallButton(false);
    SetSpeedButton(false);
    SetResolutionScreen();
}

void CtrUI::Update() {
    if (!useBackKey || !_PopupPause || !Input::GetKeyDown(KeyCode::Escape)) return;
    if (_PopupPause->isOn)
        _PopupPause->Close();
    else if (CanPause())
        _PopupPause->Open();
}

bool CtrUI::BackKeyPauses(std::string_view platform) {
    // Android's back key and the desktop's Escape; a phone without a back key has nothing to read.
    return platform != "iOS";
}

bool CtrUI::CanPause() const {
    if (Rebuilding()) return false;
    if (_PopupContinue && _PopupContinue->gameObject()->activeInHierarchy()) return false;
    if (Ads::isShowing()) return false;
    const ButtonRocket* rocket = _ButtonRocket ? _ButtonRocket : ButtonRocket::instance();
    if (rocket && rocket->IsChoosing()) return false;
    const PlayManager* manager = PlayManager::Existing();
    return !(manager && manager->isLoadScene);
}

void CtrUI::OnDestroy() {
    ForgetSceneInstance(_instance, this);
    CtrBase::OnDestroy();
}

void CtrUI::SetTurn(int num) {
    if (textTurn) textTurn->text = std::to_string(num);
}

void CtrUI::ShowBallCount(float launcherX, bool follow) {
    if (!textBallCount) return;
    KillTweens(textBallCount);
    FadeAlpha(textBallCount, 1.0f, 0.1f).SetEase(Ease::OutCubic);
    if (!follow) return;
    Vector3 p = textBallCount->transform()->position();
    p.x = BallCountX(launcherX);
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

namespace {

// Scales a bottom button in over 0.1 s, or hides it at once.
void ShowByScale(GameObject* object, bool value) {
    if (!object) return;
    Transform* button = object->transform();
    KillTweens(button);
    if (value)
        TweenScale(button, 1.0f, 0.1f).SetEase(Ease::OutCubic);
    else
        button->localScale({0.0f, 0.0f, 1.0f});
}

}  // namespace

void CtrUI::SetReturnBallButton(bool value) { ShowByScale(btnReturnBall, value); }

void CtrUI::SetSpeedButton(bool value) { ShowByScale(btnSpeed, value); }

void CtrUI::SetSpeedLabel(int speed) {
    if (!textSpeed) return;
    // Three fixed strings: the label never builds one while a volley runs.
    static const std::string kLabels[] = {"x1", "x2", "x4"};
    textSpeed->text = kLabels[speed >= 4 ? 2 : speed >= 2 ? 1 : 0];
}

void CtrUI::Click_Speed() {
    Player* player = Player::instance();
    if (!player || !player->IsVolleyFlying()) return;
    SoundManager::Play(SoundList::sound_common_btn_in);
    player->SetVolleySpeed(Player::NextVolleySpeed(player->volleySpeed));
}

void CtrUI::Click_ReturnBall() {
    if (RunReplay::BlocksInput() || !RecallVolley()) return;
    if (RunRecorder* recorder = RunRecorder::instance()) recorder->Recall();
}

bool CtrUI::RecallVolley() {
    Player* player = Player::instance();
    if (!player || player->isReturnBall) return false;
    player->isReturnBall = true;
    SoundManager::Play(SoundList::sound_play_common_sfx_ballcollect);
    player->ReturnBall();
    return true;
}

void CtrUI::Click_Pause() {
    // A paused rebuild would never reach the turn it rebuilds.
    if (Rebuilding()) return;
    SoundManager::Play(SoundList::sound_common_btn_in);
    if (_PopupPause) _PopupPause->Open();
}

void CtrUI::PauseForBackground() {
    if (_PopupPause && !_PopupPause->isOn && CanPause()) _PopupPause->Open();
}

void CtrUI::AddScore(int num) {
    PlayManager* manager = PlayManager::Instance();
    if (!manager) return;
    manager->score += num;
    // A count-up still running would stop the new one early when its tween completes.
    StopCoroutine(scoreAnim_);
    KillTweens(this);
    scoreAnim_ = StartCoroutine(ScoreAnimCo(num));
}

Routine CtrUI::ScoreAnimCo(int num) {
    const PlayManager* manager = PlayManager::Existing();
    const int to = manager ? manager->score : num;
    const int from = to - num;
    isScoreAnim = true;
    scoreShown_ = from;
    TweenCounter(
        from, to, kScoreAnimSeconds, [this](int value) { scoreShown_ = value; }, this)
        .SetEase(Ease::OutCubic)
        .OnComplete([this] { isScoreAnim = false; });
    int drawn = INT_MIN;
    while (isScoreAnim) {
        if (textScore && scoreShown_ != drawn) {
            textScore->text = Utility::ChangeThousandsSeparator(scoreShown_);
            drawn = scoreShown_;
        }
        co_await NextFrame{};
    }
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
    // An emptied field is a big clear: the last break's burst pops.
    if (BreakFeel* feel = BreakFeel::instance()) feel->Pop();
    if (_ComboEffectText) _ComboEffectText->AllClear();
    if (PlayManager* manager = PlayManager::Instance()) manager->countAllClear += 1;
}

void CtrUI::NextTurnReady() {
    isLucky = false;
    ButtonRocket* rocket = _ButtonRocket ? _ButtonRocket : ButtonRocket::instance();
    if (!rocket || rocket->isRocketReady) return;
    rocket->reloadCount += 1.0f;
    rocket->SetFillAmount();
}

float CtrUI::TableSize(float ratio) {
    // Strict comparisons throughout: a ratio equal to an inner threshold falls to the last row.
    if (ratio < 0.47f) return 7.8f;
    if (ratio > 0.47f && ratio < 0.48f) return 7.6f;
    if (ratio > 0.48f && ratio < 0.495f) return 7.4f;
    if (ratio > 0.495f && ratio < 0.55f) return 7.2f;
    return 6.4f;
}

float CtrUI::OrthographicSize(float ratio) {
    const float table = TableSize(ratio);
    if (!(ratio > 0.0f)) return table;
    // The table's size where it shows the field's whole width; a wider view where it would not
    // (the shapes at its thresholds, and screens taller than its first row is meant for).
    return std::max(table, kFitHalfWidth / ratio);
}

void CtrUI::SetResolutionScreen() {
    if (!mainCamera) mainCamera = Camera::main();
    if (!mainCamera || Screen::height() <= 0) return;
    const float ratio = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    mainCamera->orthographicSize = OrthographicSize(ratio);
}
