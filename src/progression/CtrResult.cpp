/*
 * Plays out the end of a game: Awake stores the score and turn and zeroes the widgets, then Start
 * launches ShowResultCo, which counts the score up, stores a new best, rolls for an interstitial
 * and pays EXP and coins. GetExp fills the bar one level at a time; its end callback calls
 * LevelUp, then GetExp again while EXP is left over. The coroutine waits for isExpAnimation to
 * drop before it reveals the buttons, so the last callback of that chain has to clear it. The
 * leaving_ flag lets one scene change through and turns later clicks away.
 */
#include "progression/CtrResult.h"

#include <functional>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/system/Input.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progression/CoinGem.h"
#include "progression/Data.h"
#include "progression/GameData.h"
#include "services/ADManager.h"
#include "services/Achievements.h"
#include "services/GameServicesSync.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

namespace {

constexpr float kCountSeconds = 0.5f;
constexpr float kBarSeconds = 0.5f;

// Shortest decimal form of an EXP amount ("627", "61.8").
std::string ExpText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

void ScaleNow(GameObject* object, float scale) {
    if (object) object->transform()->localScale({scale, scale, 1.0f});
}

void ScaleIn(GameObject* object, float seconds, Ease ease) {
    if (object) TweenScale(object->transform(), 1.0f, seconds).SetEase(ease);
}

void Show(Text* label, int value) {
    if (label) label->text = Utility::ChangeThousandsSeparator(value);
}

SoundManager* Sound() { return SoundManager::Instance(); }

}  // namespace

// With t = 10, s = 1000, l = 1 and a = 0 this gives 40 + 40 + 9 = 89.
float CtrResult::ExpReward(int t, int s, int l, int a) {
    // Single-precision, left to right: the stored EXP must not depend on the compiler's choices.
    float exp = static_cast<float>(t) * 4.0f;
    exp = exp + static_cast<float>(s) * 0.04f;
    exp = exp + static_cast<float>(l) * 9.0f;
    exp = exp + static_cast<float>(a) * 9.0f;
    return exp;
}

int CtrResult::CoinReward(int t, int s, int l, int a) {
    float coins = static_cast<float>(s) * 0.002f;
    coins = coins + static_cast<float>(t);
    coins = coins + static_cast<float>(l) * 5.0f;
    coins = coins + static_cast<float>(a) * 5.0f;
    // The cast drops the fraction: t = 10 and s = 1499 with l and a at 0 make 12.998, which pays
    // 12 coins.
    return static_cast<int>(coins);
}

void CtrResult::Awake() {
    CtrBase::Awake();
    PlayManager* manager = PlayManager::Instance();
    if (manager) manager->countPlay += 1;
    GameData::SaveData();
    Achievements::CheckGameEnd();
    // Started now so the service is up when the interstitial roll and the replay button ask.
    ADManager::Instance();

    // Zero scale keeps these out of sight until ScaleIn grows them back to 1.
    ScaleNow(objRibon, 0.0f);
    if (objRibon) objRibon->SetActive(false);
    ScaleNow(buttonHome, 0.0f);
    ScaleNow(buttonPlay, 0.0f);
    ScaleNow(coinObject, 0.0f);
    if (levelupText) levelupText->color.a = 0.0f;
    // The scene may come with these raised: a raised guard refuses every EXP grant, and the
    // buttons wait for the EXP animation, which only a grant raises and its end clears.
    sliderAnim = false;
    isExpAnimation = false;

    // The bar starts at the stored share of the level, so the tween in GetExp carries on from
    // there.
    if (slideExpBar) slideExpBar->value(GameData::PlayerExp() / GameData::PlayerMaxExp());
    SetLevelLabel();

    // This is the best from before this game; ShowResultCo needs the old value to tell whether the
    // score beats it.
    bestScore = GameData::BestScore();
    score = manager ? manager->score : 0;
    GameData::Score(score);
    turn = manager ? manager->turn : 0;
    GameData::Turn(turn);

    if (textTurn) textTurn->text = "Turn " + std::to_string(turn);
    Show(textBestScore, bestScore);
    Show(textScore, 0);
}

void CtrResult::Start() {
    if (CoinGem* display = CoinGem::Existing()) display->Hide();
    SoundManager::Play(SoundList::sound_gameover_sfx_default);
    gameObject()->SetActive(true);
    isShow = true;
    StartCoroutine(ShowResultCo());
    CtrBase::Start();
}

void CtrResult::Update() {
    // isShow stays raised until ShowResultCo has brought the buttons in, so Escape cannot leave
    // while the rewards are still being paid.
    if (Input::GetKeyDown(KeyCode::Escape) && !isShow) Click_Home();
}

Routine CtrResult::ShowResultCo() {
    isShow = true;
    if (SoundManager* sound = Sound()) sound->PlayEffectLoop(SoundList::sound_result_sfx_score);
    for (float timer = kCountSeconds; timer > 0.0f; timer -= Time::deltaTime()) {
        // The timer runs down while the shown share runs up: with 0.125 s left of 0.5, a score of
        // 1000 shows as 750.
        Show(textScore, static_cast<int>(static_cast<float>(score) * (1.0f - timer / kCountSeconds)));
        co_await NextFrame{};
    }
    // The loop stops before the share reaches 1, so the exact score is written here.
    Show(textScore, score);

    // Strictly greater: a score that ties the best gets no ribbon and no leaderboard report.
    if (score > bestScore) {
        if (SoundManager* sound = Sound()) sound->PlayEffectLoop(SoundList::sound_result_sfx_score);
        if (PlayManager* manager = PlayManager::Instance()) manager->CameraSoundLoop();
        if (objRibon) {
            objRibon->SetActive(true);
            SoundManager::Play(SoundList::sound_gameover_sfx_newhighscore);
            ScaleIn(objRibon, 0.35f, Ease::OutBack);
        }
        co_await WaitForSeconds(0.2f);
        // bestScore itself is overwritten on each frame of the count, so the starting point is
        // kept apart. From 100 to 300, the halfway frame shows 200.
        const int from = bestScore;
        for (float timer = kCountSeconds; timer > 0.0f; timer -= Time::deltaTime()) {
            bestScore = from + static_cast<int>(static_cast<float>(score - from) * (1.0f - timer / kCountSeconds));
            Show(textBestScore, bestScore);
            co_await NextFrame{};
        }
        bestScore = score;
        // Stored before the report, which is handed no score, and before the label below reads the
        // saved best again.
        GameData::BestScore(score);
        GameData::BestTurn(turn);
        OnAddScoreToLeaderBorad();
    }

    // Stopped after both counts, because the new-best branch starts the loop a second time.
    if (SoundManager* sound = Sound()) sound->StopEffectLoop();
    SetADs();
    Show(textBestScore, GameData::BestScore());

    // A game that broke no brick earns nothing; isExpAnimation then stays false and the wait below
    // passes at once.
    if (const PlayManager* manager = PlayManager::Existing(); manager && manager->countBreakeBrick >= 1) {
        const int l = manager->countLuckyBonus;
        const int a = manager->countAllClear;
        GetExp(ExpReward(turn, score, l, a));
        GetCoin(CoinReward(turn, score, l, a));
    }

    while (isExpAnimation) co_await NextFrame{};

    co_await WaitForSeconds(0.2f);
    ScaleIn(buttonHome, 0.25f, Ease::OutCubic);
    co_await WaitForSeconds(0.1f);
    ScaleIn(buttonPlay, 0.25f, Ease::OutCubic);
    isShow = false;
}

void CtrResult::SetADs() {
    // Draws of 0 to 24 go on to the ad; anything higher ends here.
    if (Random::Range(0, 100) > 24) return;
    GameData::RandomADs(true);
    if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitialAd();
}

void CtrResult::OnAddScoreToLeaderBorad() {
    // Signed out, the best stays pending and goes out after the next sign-in.
    GameServicesSync::ReportBest(
        leaderboard, [](bool success) { Debug::Log(success ? "Update Score Success" : "Update Score Fail"); });
}

void CtrResult::GetExp(float addexp) {
    Debug::Log("addexp : " + ExpText(addexp));
    // One fill at a time: a grant that arrives while the bar is moving is dropped, not queued.
    if (sliderAnim) return;
    sliderAnim = true;
    isExpAnimation = true;

    const float maxExp = GameData::PlayerMaxExp();
    const float total = GameData::PlayerExp() + addexp;
    std::function<void()> done;
    float fill = 0.0f;
    // With 80 of 100 EXP, a grant of 50 makes 130: the bar fills to 1 and 30 is carried over.
    // Landing exactly on 100 also levels up, with nothing to carry.
    if (total >= maxExp) {
        const float remainder = total - maxExp;
        fill = 1.0f;
        // sliderAnim has to drop before GetExp is called again, or its guard would refuse the
        // remainder and isExpAnimation would stay raised, keeping the buttons hidden. LevelUp
        // comes first so that the remainder is measured against the maximum read after the level
        // has risen.
        done = [this, remainder] {
            sliderAnim = false;
            LevelUp();
            if (remainder != 0.0f)
                GetExp(remainder);
            else
                isExpAnimation = false;
        };
    } else {
        fill = total / maxExp;
        done = [this] {
            sliderAnim = false;
            isExpAnimation = false;
        };
        // Below a level-up the new EXP is stored at once; the bar only moves towards a value
        // already set.
        GameData::PlayerExp(total);
    }
    // Without a bar, a delay of the same length runs the same ending, so levels still rise and the
    // buttons still appear.
    if (slideExpBar)
        TweenValue(slideExpBar, fill, kBarSeconds).SetEase(Ease::Linear).OnComplete(std::move(done));
    else
        Tween::DelayedCall(kBarSeconds, std::move(done)).SetTarget(this);
}

void CtrResult::LevelUp() {
    SoundManager::Play(SoundList::sound_result_sfx_levelup);
    // The blink loops without end, so a second level-up in the same grant finds it running and
    // leaves it alone.
    if (levelupText && !IsTweening(levelupText)) {
        levelupText->gameObject()->SetActive(true);
        levelupText->color.a = 0.0f;
        TweenFade(levelupText, 1.0f, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    }
    GameData::PlayerLevel(GameData::PlayerLevel() + 1);
    // The EXP that filled this level is used up. Left in place, GetExp would add the remainder on
    // top of it and count it twice.
    GameData::PlayerExp(0.0f);
    if (slideExpBar) slideExpBar->value(0.0f);
    SetLevelLabel();
}

void CtrResult::GetCoin(int value) {
    Show(textCoin, value);
    GameData::Coin(GameData::Coin() + value);
    ScaleIn(coinObject, 0.2f, Ease::OutBack);
}

void CtrResult::Click_Home() { Leave(Data::scene_home); }

void CtrResult::Click_Play() { Leave(Data::scene_play); }

void CtrResult::ClickReplay() {
    if (leaving_) return;
    PlayManager* manager = PlayManager::Instance();
    if (manager) manager->IsTouch(false);
    ADManager* ads = ADManager::Instance();
    // False when there is no ad service or it did not take the request; the callback is then not
    // relied on to give input back.
    const bool asked = ads && ads->ShowRewardedVideo([this](AdResult result) {
        if (result == AdResult::Finished) RePlay();
        if (PlayManager* m = PlayManager::Instance()) m->IsTouch(true);
    });
    // No video means no answer: the player must not be left without input.
    if (!asked && manager) manager->IsTouch(true);
}

void CtrResult::RePlay() {
    if (leaving_) return;
    leaving_ = true;
    PlayManager* manager = PlayManager::Instance();
    if (!manager) return;
    // Set before the load; this flag is what sets a replay apart from Click_Play, which loads the
    // same scene without it.
    manager->isSaveGameStart = true;
    manager->LoadScene(Data::scene_play, false);
}

void CtrResult::Leave(std::string_view sceneName) {
    if (leaving_) return;
    leaving_ = true;
    PlayManager* manager = PlayManager::Instance();
    if (manager) manager->IsTouch(false);
    SoundManager::Play(SoundList::sound_common_btn_in);
    if (manager) manager->LoadScene(sceneName, false);
}

void CtrResult::SetLevelLabel() {
    if (textLv) textLv->text = std::to_string(GameData::PlayerLevel());
}
