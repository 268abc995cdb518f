/*
 * Settles a finished game and then plays the result as a show. Awake reads the old level, EXP and
 * best score, works out the rewards and hands the whole outcome over for storing before anything
 * moves; the animations afterwards work on copies and book nothing. Start launches ShowResultCo,
 * which counts up the score, plays a new best, shows EXP and coins, and lets the buttons in last.
 * ShowExp calls itself through tween completions, once per level, and isExpAnimation holds the
 * coroutine back until the chain ends. The ways out share leaving_, so only the first one loads a
 * scene.
 */
#include "screens/CtrResult.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <sstream>

#include "field/RunRecord.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/services/GameServices.h"
#include "platform/store/PrefsTransaction.h"
#include "platform/system/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "profile/Data.h"
#include "profile/GameData.h"
#include "profile/GameOutcome.h"
#include "services/ADManager.h"
#include "services/Achievements.h"
#include "services/GameServicesSync.h"
#include "services/ServiceApi.h"
#include "services/ServiceClient.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/CoinGem.h"
#include "shell/PendingOutcomes.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

namespace {

// Used for the score and again for a new best, so a record adds a second count of this length.
constexpr float kCountSeconds = 0.5f;
constexpr float kBarSeconds = 0.5f;
// Fills shown one by one; a longer chain (only from a huge grant) jumps to its end.
constexpr int kMaxAnimatedFills = 8;

// Shortest decimal form of an EXP amount ("627", "61.8").
std::string ExpText(double value) {
    // A stream prints six significant digits by default, so 1234567 would come out as 1.23457e+06;
    // the text goes only to the log.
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

SoundManager* Sound() { return SoundManager::Instance(); }

// A button takes taps once its entrance is over: grown to full size and no longer tweening, so
// a tap during the count-up lands on nothing.
bool EntranceDone(GameObject* button) {
    return button && button->transform()->localScale().x >= 1.0f && !IsTweening(button->transform());
}

}  // namespace

// Awake passes turn, score, lucky bonuses and all-clears, in this order. For 50, 1200, 2 and 1 the
// sum is 200 + 48 + 18 + 9 = 275.
float CtrResult::ExpReward(int t, int s, int l, int a) {
    // Single-precision, left to right: the stored EXP must not depend on the compiler's choices.
    float exp = static_cast<float>(t) * 4.0f;
    exp = exp + static_cast<float>(s) * 0.04f;
    exp = exp + static_cast<float>(l) * 9.0f;
    exp = exp + static_cast<float>(a) * 9.0f;
    return exp;
}

// The fraction is dropped once, at the end. For 50, 1200, 2 and 1 the sum is 2.4 + 50 + 10 + 5 =
// 67.4, which gives 67 coins; score alone needs 500 points for one coin.
int CtrResult::CoinReward(int t, int s, int l, int a) {
    float coins = static_cast<float>(s) * 0.002f;
    coins = coins + static_cast<float>(t);
    coins = coins + static_cast<float>(l) * 5.0f;
    coins = coins + static_cast<float>(a) * 5.0f;
    // Converting a float past the int range is undefined; no real game gets there.
    return coins >= 2147483648.0f ? INT_MAX : static_cast<int>(coins);
}

// The order matters: the level, EXP and best score must be read before StoreOutcome, which can
// change the profile. Read afterwards, the bar would start at its end and a new best would no
// longer beat the old one.
void CtrResult::Awake() {
    PlayManager* manager = PlayManager::Instance();
    if (manager) manager->countPlay += 1;
    // Started now so the service is up when the interstitial roll and the replay button ask.
    ADManager::Instance();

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

    shownLevel_ = GameData::PlayerLevel();
    shownExp_ = GameData::PlayerExp();
    bestScore = GameData::BestScore();
    score = manager ? manager->score : 0;
    turn = manager ? manager->turn : 0;
    // A game without a single broken brick earns nothing: neither reward is computed, and the show
    // leaves out the EXP and coin steps.
    rewarded_ = manager && manager->countBreakeBrick >= 1;
    if (rewarded_) {
        expGain_ = ExpReward(turn, score, manager->countLuckyBonus, manager->countAllClear);
        coinGain_ = CoinReward(turn, score, manager->countLuckyBonus, manager->countAllClear);
    }
    StoreOutcome(manager);
    // The game's counters are in the lifetime totals now.
    Achievements::CheckGameEnd(turn, manager ? manager->countHighestCombo : 0);

    // The bar holds the share of the current level, so 30 EXP of a needed 120 shows as 0.25.
    if (slideExpBar) slideExpBar->value(static_cast<float>(shownExp_ / GameData::ExpNeed(shownLevel_)));
    SetLevelLabel();
    if (textTurn) textTurn->text = "Turn " + std::to_string(turn);
    Utility::SetCount(textBestScore, bestScore);
    Utility::SetCount(textScore, 0);
}

void CtrResult::StoreOutcome(const PlayManager* manager) {
    GameOutcome outcome;
    if (manager) outcome.counts = manager->Counts();
    outcome.score = score;
    outcome.turn = turn;
    outcome.rewarded = rewarded_;
    outcome.expGain = expGain_;
    outcome.coinGain = coinGain_;
    if (manager) outcome.record = manager->runRecord;
    // An empty body means the run is not sent; then runId_ stays unset too, and ShowServiceState
    // leaves its label alone.
    outcome.runBody = RunBody(manager);
    if (!outcome.runBody.empty()) {
        runId_ = manager->runRecord;
        daily_ = !manager->runDay.empty();
        if (ServiceClient* client = ServiceClient::instance()) client->Watch(runId_);
    }
    // One the profile refuses waits on the app manager, which tells the player and tries again.
    PendingOutcomes::Store(outcome);
}

// Returns the request body for the service, or an empty string when offline, when the game has no
// record, or when the stored record is another game's or cannot be decoded. The last two are
// logged.
std::string CtrResult::RunBody(const PlayManager* manager) const {
    if (!ServiceApi::Online() || !manager || manager->runRecord.empty()) return {};
    // The record the recorder stored as the game ended; its identity says it is this game's.
    const std::string bytes = GameData::Run_Record();
    if (RunRecord::Hex(RunRecord::Identity(bytes)) != manager->runRecord) {
        Debug::LogWarning("CtrResult: the stored record is not this game's; the run is not sent");
        return {};
    }
    const RunRecord::Read read = RunRecord::Decode(bytes);
    if (!read.record) {
        Debug::LogWarning("CtrResult: the run's record does not read (" + read.refusal + "); the run is not sent");
        return {};
    }
    ServiceApi::Run run;
    run.id = manager->runRecord;
    run.daily = read.record->mode == RunRecord::Mode::Daily;
    // The day is set only for a daily run, judged by the mode in the record itself and not by the
    // manager's day.
    run.day = run.daily ? manager->runDay : std::string();
    // Sent only when the record names a run it continues.
    if (read.record->parent) run.parent = RunRecord::Hex(*read.record->parent);
    run.turn = turn;
    run.score = score;
    run.record = bytes;
    return ServiceApi::RunBody(run);
}

// Called every frame, because the answer can arrive at any time during or after the show.
void CtrResult::ShowServiceState() {
    if (!textService || runId_.empty()) return;
    const ServiceClient* client = ServiceClient::instance();
    if (!client) return;
    using Kind = ServiceClient::RunView::Kind;
    const ServiceClient::RunView view = client->StateOf(runId_);
    std::string text;
    switch (view.kind) {
        case Kind::Unknown:
        case Kind::Queued: text = client->Offline() ? kServiceOffline : kServiceQueued; break;
        case Kind::Pending: text = kServicePending; break;
        // A rank of zero or less is left out; rank 12 of a daily run adds "  -  rank 12 today".
        case Kind::Verified:
            text = kServiceVerified;
            // The rank on the run's own board: the day's for a daily run, else all time.
            if (view.rank > 0) text += "  -  rank " + std::to_string(view.rank) + (daily_ ? " today" : "");
            break;
        case Kind::Rejected:
        case Kind::Refused: text = kServiceRejected; break;
    }
    // Writes the label only on a change, although the text is put together every frame.
    if (textService->text != text) textService->text = text;
}

void CtrResult::Start() {
    if (CoinGem* display = CoinGem::Existing()) display->Hide();
    SoundManager::Play(SoundList::sound_gameover_sfx_default);
    gameObject()->SetActive(true);
    isShow = true;
    StartCoroutine(ShowResultCo());
}

void CtrResult::Update() {
    ShowServiceState();
    // The back key is dead while isShow is up, so the show cannot be left halfway by it.
    if (Input::GetKeyDown(KeyCode::Escape) && !isShow) Leave(Data::scene_home);
}

Routine CtrResult::ShowResultCo() {
    isShow = true;
    if (SoundManager* sound = Sound()) sound->PlayEffectLoop(SoundList::sound_result_sfx_score);
    // The timer runs down from 0.5, so with 0.25 left a score of 1000 shows as 500. The loop ends
    // without reaching the full value, which is why the exact score is set after it.
    for (float timer = kCountSeconds; timer > 0.0f; timer -= Time::deltaTime()) {
        Utility::SetCount(textScore, static_cast<int>(static_cast<float>(score) * (1.0f - timer / kCountSeconds)));
        co_await NextFrame{};
    }
    Utility::SetCount(textScore, score);

    // bestScore still holds the best from before this game, as Awake read it.
    if (score > bestScore) {
        if (SoundManager* sound = Sound()) sound->PlayEffectLoop(SoundList::sound_result_sfx_score);
        if (PlayManager* manager = PlayManager::Instance()) manager->CameraSoundLoop();
        if (objRibon) {
            objRibon->SetActive(true);
            SoundManager::Play(SoundList::sound_gameover_sfx_newhighscore);
            ScaleIn(objRibon, 0.35f, Ease::OutBack);
        }
        co_await WaitForSeconds(0.2f);
        // Keeps the old best fixed while bestScore itself is counted up: from 800 to 1000, halfway
        // shows 900. Using the changing field as the base would distort the steps.
        const int from = bestScore;
        for (float timer = kCountSeconds; timer > 0.0f; timer -= Time::deltaTime()) {
            bestScore = from + static_cast<int>(static_cast<float>(score - from) * (1.0f - timer / kCountSeconds));
            Utility::SetCount(textBestScore, bestScore);
            co_await NextFrame{};
        }
        bestScore = score;
        OnAddScoreToLeaderBorad();
    }

    if (SoundManager* sound = Sound()) sound->StopEffectLoop();
    SetADs();
    // Whatever was animated, the label ends on the value the profile really holds.
    Utility::SetCount(textBestScore, GameData::BestScore());

    // Display only: both amounts already went out with the outcome in Awake.
    if (rewarded_) {
        ShowExp(expGain_);
        ShowCoins(coinGain_);
    }

    while (isExpAnimation) co_await NextFrame{};

    co_await WaitForSeconds(0.2f);
    ScaleIn(buttonHome, 0.25f, Ease::OutCubic);
    co_await WaitForSeconds(0.1f);
    ScaleIn(buttonPlay, 0.25f, Ease::OutCubic);
    // The back key works from here on, while the buttons are still growing; taps on them wait for
    // EntranceDone.
    isShow = false;
}

void CtrResult::SetADs() {
    // Rolls of 0 to 24 go on to the interstitial, about one result in four.
    if (Random::Range(0, 100) > 24) return;
    GameData::RandomADs(true);
    if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitialAd();
}

void CtrResult::OnAddScoreToLeaderBorad() {
    // Signed out, the best stays pending and goes out after the next sign-in.
    GameServicesSync::ReportBest(
        leaderboard, [](bool success) { Debug::Log(success ? "Update Score Success" : "Update Score Fail"); });
}

// Shows a grant and stores it too. One refused because the bar is still moving is not stored
// either, so display and profile stay in step.
void CtrResult::GetExp(float addexp) {
    if (!ShowExp(addexp)) return;
    PrefsTransaction transaction;
    // Starts from the profile's level and EXP, not the shown ones, which lag behind while the bar
    // fills.
    GameData::StoreExp(GameData::PlayerLevel(), GameData::PlayerExp(), addexp);
    transaction.Commit();
}

// Plays one fill of the bar and continues from its completion. With 80 EXP shown, 100 needed and a
// gain of 150, the total is 230: the bar fills up, the level rises, and the remaining 130 is
// played against the next level's need. Returns false, changing nothing, while a fill is running.
bool CtrResult::ShowExp(double gain) {
    Debug::Log("addexp : " + ExpText(gain));
    if (sliderAnim) return false;
    sliderAnim = true;
    isExpAnimation = true;

    std::function<void()> done = [this] {
        sliderAnim = false;
        isExpAnimation = false;
    };
    const double need = GameData::ExpNeed(shownLevel_);
    const double total = shownExp_ + gain;
    float fill = 0.0f;
    if (fillsShown_ >= kMaxAnimatedFills) {
        const GameData::ExpChain end = GameData::LevelChain(shownLevel_, shownExp_, gain);
        // Celebrates once for all the levels skipped. It must come first, since LevelUp adds one
        // level and clears the EXP, and the lines below then set the true end.
        if (end.levelUps > 0) LevelUp();
        shownLevel_ = end.level;
        shownExp_ = end.exp;
        SetLevelLabel();
        fill = static_cast<float>(shownExp_ / GameData::ExpNeed(shownLevel_));
    } else if (total >= need && shownLevel_ < GameData::kMaxLevel) {
        const double remainder = total - need;
        fill = 1.0f;
        ++fillsShown_;
        done = [this, remainder] {
            // Lowered before the next call, which would otherwise be refused. isExpAnimation stays
            // up between fills, so the buttons do not come in halfway through the chain.
            sliderAnim = false;
            LevelUp();
            // An exact hit, such as 20 gained with 20 missing, leaves nothing to play and ends the
            // animation with an empty bar.
            if (remainder != 0.0)
                ShowExp(remainder);
            else
                isExpAnimation = false;
        };
    } else {
        // At the highest level the total can exceed the need; the cap then keeps the bar full.
        shownExp_ = std::min(total, need);
        fill = static_cast<float>(shownExp_ / need);
    }
    // Without a bar a plain delay of the same length runs the completion, so the level still rises
    // and ShowResultCo is not left waiting.
    if (slideExpBar)
        TweenValue(slideExpBar, fill, kBarSeconds).SetEase(Ease::Linear).OnComplete(std::move(done));
    else
        Tween::DelayedCall(kBarSeconds, std::move(done)).SetTarget(this);
    return true;
}

void CtrResult::LevelUp() {
    SoundManager::Play(SoundList::sound_result_sfx_levelup);
    CelebrateLevelUp();
    // The blink loops without end, so a further level-up leaves a running one as it is.
    if (levelupText && !IsTweening(levelupText)) {
        levelupText->gameObject()->SetActive(true);
        levelupText->color.a = 0.0f;
        TweenFade(levelupText, 1.0f, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    }
    shownLevel_ = std::min(shownLevel_ + 1, GameData::kMaxLevel);
    // Starts the new level empty; ShowExp plays in what is left over.
    shownExp_ = 0.0;
    if (slideExpBar) slideExpBar->value(0.0f);
    SetLevelLabel();
}

void CtrResult::CelebrateLevelUp() {
    if (levelBadge) {
        Transform* badge = levelBadge->transform();
        // A level-up during the last pop would otherwise start from an enlarged badge.
        KillTweens(badge);
        badge->localScale(Vector3::one());
        TweenScale(badge, 1.35f, 0.12f).SetEase(Ease::OutCubic).OnComplete([badge] {
            TweenScale(badge, 1.0f, 0.28f).SetEase(Ease::OutBack);
        });
    }
    const int count = static_cast<int>(levelSparks.size());
    for (int i = 0; i < count; ++i) {
        Image* spark = levelSparks[static_cast<size_t>(i)];
        auto* rect = spark ? spark->GetComponent<RectTransform>() : nullptr;
        // An empty slot is skipped but still counts for the angle, so it leaves a gap in the ring.
        if (!rect) continue;
        // A fade left from the last burst would switch the spark off in the middle of this one.
        KillTweens(rect);
        KillTweens(spark);
        spark->gameObject()->SetActive(true);
        rect->anchoredPosition = {};
        spark->color.a = 1.0f;
        // Spreads the sparks evenly over the circle: with 8 of them, 45 degrees apart.
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(count);
        const Vector2 out = Mathf::UpRotated(angle) * levelSparkReach;
        TweenAnchorPos(rect, out, 0.45f).SetEase(Ease::OutCubic);
        GameObject* object = spark->gameObject();
        TweenFade(spark, 0.0f, 0.45f).SetEase(Ease::InCubic).OnComplete([object] { object->SetActive(false); });
    }
}

void CtrResult::ShowCoins(int value) {
    Utility::SetCount(textCoin, value);
    ScaleIn(coinObject, 0.2f, Ease::OutBack);
}

void CtrResult::Click_Home() {
    if (EntranceDone(buttonHome)) Leave(Data::scene_home);
}

void CtrResult::Click_Play() {
    if (EntranceDone(buttonPlay)) Leave(Data::scene_play);
}

void CtrResult::ClickReplay() {
    // The replay button rides on the play button and pops in with it.
    if (leaving_ || !EntranceDone(buttonPlay)) return;
    PlayManager* manager = PlayManager::Instance();
    // Touch is off while the video runs. The answer turns it on again whatever the result, but
    // only a finished video starts the replay.
    if (manager) manager->IsTouch(false);
    ADManager* ads = ADManager::Instance();
    const bool asked = ads && ads->ShowRewardedVideo([this](AdResult result) {
        if (result == AdResult::Finished) RePlay();
        if (PlayManager* m = PlayManager::Instance()) m->IsTouch(true);
    });
    // No video means no answer: the player must not be left without input.
    if (!asked && manager) manager->IsTouch(true);
}

void CtrResult::RePlay() {
    // Checked again because the screen may have been left while the video was on.
    if (leaving_) return;
    leaving_ = true;
    PlayManager* manager = PlayManager::Instance();
    if (!manager) return;
    // Set before the load, so the play scene starts from the saved game.
    manager->isSaveGameStart = true;
    manager->LoadScene(Data::scene_play, false);
}

// The first call wins: later taps or back presses during the load change nothing, and touch is
// switched off as well.
void CtrResult::Leave(std::string_view sceneName) {
    if (leaving_) return;
    leaving_ = true;
    PlayManager* manager = PlayManager::Instance();
    if (manager) manager->IsTouch(false);
    SoundManager::Play(SoundList::sound_common_btn_in);
    if (manager) manager->LoadScene(sceneName, false);
}

void CtrResult::SetLevelLabel() {
    if (textLv) textLv->text = std::to_string(shownLevel_);
}
