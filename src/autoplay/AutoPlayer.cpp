#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "field/BlockBase.h"
#include "field/BlockGroup.h"
#include "field/ButtonRocket.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/CtrUI.h"
#include "field/DragRotation.h"
#include "field/GuideLine.h"
#include "field/PlayLayout.h"
#include "field/Player.h"
#include "field/PopupContinue.h"
#include "field/Roket.h"
#include "field/RunRecord.h"
#include "field/RunRecorder.h"
#include "field/TiltCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RandomDraws.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PacedFrames.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/services/Ads.h"
#include "platform/system/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "screens/CtrResult.h"
#include "services/ADManager.h"
#include "shell/PlayManager.h"

namespace {

constexpr const char* kPlayScene = "3_Play";
// The daily run is the same play scene under another name.
constexpr const char* kDailyScene = "3_PlayArcade";
constexpr const char* kResultScene = "4_Result";
constexpr float kMaxAim = 80.0f;
constexpr int kCandidates = 9;
// Straight legs of a predicted path, bounce to bounce.
constexpr int kTraceLegs = 10;
// Frames without a turn opening or a scene change after which the run counts as stuck.
constexpr long kStuckFrames = 60L * 180;
// Physics seconds before a recall at which a sped-up volley goes back to speed 1, and from
// which frames last one physics step, so the recall's press lands on the same step at any
// frame rate.
constexpr double kSlowBeforeRecall = 2.0;
// Physics seconds into a volley at which a player who gives up recalls it: the return-ball
// button has long finished showing by then at any frame rate.
constexpr double kGiveUpRecallSeconds = 0.25;
// Aim presses in a row that fire nothing before the run counts as stuck.
constexpr int kMaxMisses = 12;
// The player's own stream of draws, apart from the game's.
constexpr uint64_t kPlayerStream = 77;
// The jittered frames' stream, and the range of their lengths (120 down to 30 frames per second).
constexpr uint64_t kFrameStream = 78;
constexpr float kShortestFrame = 1.0f / 120.0f;
constexpr float kLongestFrame = 1.0f / 30.0f;

// How soon a row must be dealt with: it grows steeply over the last rows before the removal line.
float Urgency(int row) {
    const float r = static_cast<float>(row);
    const float late = std::max(0.0f, r - 4.0f);
    return 4.0f + 3.0f * r + 20.0f * late * late;
}

// The origin is fixed at the first call, so only differences between two readings mean anything.
// The steady clock keeps them immune to changes of the system time.
double WallNow() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// An active object still scaled below full size does not count yet, so taps wait until it has
// grown. Null gives false, which lets callers pass optional buttons directly.
bool Shown(const GameObject* object) {
    return object && object->activeInHierarchy() && object->transform()->localScale().x > 0.99f;
}

// A RectTransform gives the centre of its screen rectangle; anything else is projected through the
// main camera. With no object, or with neither route available, the result is a default point.
Vector2 ScreenPointOf(const GameObject* object) {
    if (!object) return {};
    if (const auto* rect = object->GetComponent<RectTransform>()) return rect->ScreenRect().center();
    if (const Camera* camera = Camera::main()) return camera->WorldToScreenPoint(object->transform()->position()).xy();
    return {};
}

Vector2 AimDirection(float angle) { return Mathf::UpRotated(angle); }

// The blocks still in play, with their row; pickups included.
template <class F>
void ForEachBlock(F&& f) {
    const CtrBlock* field = CtrBlock::instance();
    if (!field) return;
    for (const BlockGroup* row : field->blockGroups)
        if (row)
            for (const BlockBase* block : row->blockBases)
                if (block && !block->isDestory) f(*row, *block);
}

bool AnyNumberedBlock() {
    bool any = false;
    ForEachBlock([&](const BlockGroup&, const BlockBase& b) { any = any || !b.isBall; });
    return any;
}

// Nothing on the field moves but the player's own balls: no row or block slides, no rocket
// flies and the camera stands still. Aims and rocket picks wait for it, so what they see (and
// when the balls leave, against a rocket still rising) never depends on the frames.
bool FieldAtRest() {
    bool moving = false;
    if (const CtrBlock* field = CtrBlock::instance()) {
        for (const BlockGroup* row : field->blockGroups) {
            if (!row) continue;
            moving = moving || IsTweening(row->transform());
            for (const BlockBase* block : row->blockBases) moving = moving || (block && IsTweening(block->transform()));
        }
    }
    const CtrGame* game = CtrGame::instance();
    const bool shaking = game && game->tiltCamera && game->tiltCamera->isShaking;
    return !moving && !shaking && !FindObjectOfType<Roket>();
}

// Builds one bit per layer found by name; a name without a layer is skipped, because shifting by a
// negative number is undefined.
int FieldMask() {
    int mask = 0;
    for (const char* name : {"Wall", "Block"})
        if (const int layer = Physics2D::NameToLayer(name); layer >= 0) mask |= 1 << layer;
    return mask;
}

}  // namespace

AutoPlayer::AutoPlayer(AutoPlayOptions options) : options_(options), rng_(options.seed, kPlayerStream) {
    queue_.reserve(64);
    records_.reserve(static_cast<size_t>(std::max(options_.games, 1)));
    expectedCoins_ = Invariants::StoredCoins();
    HandOverSeed();
}

uint32_t AutoPlayer::GameSeed(uint32_t seed, int game) {
    return static_cast<uint32_t>(Pcg32::Mix(seed, static_cast<uint64_t>(game)));
}

void AutoPlayer::HandOverSeed() {
    if (PlayManager* manager = PlayManager::Instance())
        manager->nextRunSeed = GameSeed(options_.seed, static_cast<int>(records_.size()) + 1);
}

// Example: score 1750, turn 12, 2 lucky and 1 all clear give 3.5 + 12 + 10 + 5 = 30.5, truncated
// to 30. A game without a broken block earns 0 whatever its other counts. Reordering the sums or
// using double could shift a result across a whole number and fail the coin check.
int AutoPlayer::CoinsFor(int score, int turn, int lucky, int allClear, int blocksBroken) {
    if (blocksBroken < 1) return 0;
    // Single precision, left to right, truncated: the result screen's own rule.
    float coins = static_cast<float>(score) * 0.002f;
    coins += static_cast<float>(turn);
    coins += static_cast<float>(lucky) * 5.0f;
    coins += static_cast<float>(allClear) * 5.0f;
    return static_cast<int>(coins);
}

// The delay counts from the current frame, but PlayQueued runs before any decision, so delays 0
// and 1 both come due on the next Step. With delays 0, 1 and 2, the first two events play on the
// next Step and the third on the one after.
void AutoPlayer::Queue(long delay, Kind kind, Vector2 point) { queue_.push_back({frame_ + delay, kind, point}); }

// Returns true for as long as anything was queued on entry, even if nothing was due this frame.
// That holds back every other decision in Step until the whole gesture is out.
bool AutoPlayer::PlayQueued() {
    if (queue_.empty()) return false;
    size_t played = 0;
    for (const Event& e : queue_) {
        // Stops at the first event still in the future, so the played events are a prefix of the
        // queue and can be erased as one range.
        if (e.frame > frame_) break;
        switch (e.kind) {
            case Kind::Down: Input::InjectPointerDown(e.point); break;
            case Kind::Move: Input::InjectPointerMove(e.point); break;
            case Kind::Up: Input::InjectPointerUp(e.point); break;
        }
        ++played;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(played));
    return true;
}

// The point is taken once, so press and release land on the same spot even if the object moves in
// between. Setting lastTap_ starts the waits that keep other steps from tapping again too soon.
void AutoPlayer::Tap(const GameObject* object) {
    const Vector2 point = ScreenPointOf(object);
    Queue(0, Kind::Down, point);
    Queue(options_.watch ? 6 : 1, Kind::Up, point);
    lastTap_ = frame_;
}

void AutoPlayer::StepSpeed(double flying) {
    const Player* player = Player::instance();
    const CtrUI* ui = CtrUI::instance();
    if (options_.speed <= 1 || !player || !ui || !Shown(ui->btnSpeed)) return;
    const CtrGame* game = CtrGame::instance();
    const int wanted = game && flying + kSlowBeforeRecall >= RecallSeconds(*game) ? 1 : options_.speed;
    if (player->volleySpeed == wanted || frame_ - lastSpeedTap_ < 3) return;
    // Not a tap the other waits count from: the turns play out as they would at speed 1.
    const Vector2 point = ScreenPointOf(ui->btnSpeed);
    Queue(0, Kind::Down, point);
    Queue(1, Kind::Up, point);
    lastSpeedTap_ = frame_;
}

void AutoPlayer::Stop() {
    done_ = true;
    queue_.clear();
}

void AutoPlayer::Progress() { lastProgress_ = frame_; }

// A limit of 0 or less means none. Once the limit is reached, aims become random, rockets are left
// alone and volleys are recalled at once, so the game runs out through its normal ending.
bool AutoPlayer::GivingUp(const CtrGame& game) const {
    return options_.maxTurns > 0 && game.turnCount >= options_.maxTurns;
}

double AutoPlayer::RecallSeconds(const CtrGame& game) const {
    return GivingUp(game) ? kGiveUpRecallSeconds : static_cast<double>(options_.returnBallSeconds);
}

float AutoPlayer::FrameCap() const {
    constexpr float kNone = 1e9f;
    const CtrGame* game = CtrGame::instance();
    const Player* player = Player::instance();
    if (!inPlay_ || !game || !player || player->activeBall.empty() || player->isReturnBall) return kNone;
    // A recall tap on its way must reach the game after as many steps as at any other rate.
    const bool recallNear = recalled_ || player->VolleySeconds() + kSlowBeforeRecall >= RecallSeconds(*game);
    if (!recallNear || Time::timeScale() <= 0.0f) return kNone;
    return Time::fixedDeltaTime() / Time::timeScale();
}

void AutoPlayer::Step() {
    if (done_) return;
    ++frame_;
    if (PlayQueued()) return;
    if (Ads::isShowing()) return StepAdvertisement();
    adSince_ = -1;
    const std::string& scene = SceneManager::ActiveSceneName();
    if (scene == kPlayScene || scene == kDailyScene) {
        if (!inPlay_) BeginGame();
        StepPlay();
    } else if (scene == kResultScene) {
        if (!inResult_) EndGame();
        if (!done_) StepResult();
    }
    if (!done_ && frame_ - lastProgress_ > kStuckFrames)
        Stuck("nothing happened for " + std::to_string(kStuckFrames / 60) + " s in scene " + scene);
}

// Marks progress on every step, so time spent under an advertisement never counts towards being
// stuck.
void AutoPlayer::StepAdvertisement() {
    // Headless the provider ends it by itself; in a window the player sits it out and closes it.
    Progress();
    if (adSince_ < 0) adSince_ = frame_;
    if (Engine::headless() || Seconds(frame_ - adSince_) < Ads::kAdSeconds + 0.5) return;
    // A close press that had no effect is repeated after 60 frames rather than on each step.
    if (frame_ - lastTap_ < 60) return;
    // The close box of the test advertisement: a square in the top-right corner below the safe
    // area's top inset (pixels from the top-left there, from the bottom-left here).
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    const Rect safe = Screen::safeArea();
    const float topInset = std::max(0.0f, height - (safe.y + safe.height));
    const float side = std::max(48.0f, width * 0.11f);
    const float margin = width * 0.04f;
    // On a 1000 by 2000 screen without an inset, the side is 110 and the margin 40, so the press
    // lands at (905, 1905).
    const Vector2 point{width - margin - side * 0.5f, height - (topInset + margin + side * 0.5f)};
    Queue(0, Kind::Down, point);
    Queue(6, Kind::Up, point);
    lastTap_ = frame_;
}

void AutoPlayer::Stuck(std::string reason) {
    stuckReason_ = std::move(reason);
    Debug::LogError("Autoplay stuck: " + stuckReason_);
    Stop();
}

void AutoPlayer::BeginGame() {
    inPlay_ = true;
    inResult_ = false;
    firstOpen_ = true;
    wasLocked_ = true;
    continueTapped_ = false;
    recalled_ = false;
    misses_ = 0;
    balls_ = 0;
    gameWallStart_ = WallNow();
    gameTimeStart_ = Time::time();
    if (const CtrGame* game = CtrGame::instance()) gameSeed_ = game->seed;
    rng_ = Pcg32(gameSeed_, kPlayerStream);
    Progress();
}

void AutoPlayer::EndGame() {
    inResult_ = true;
    inPlay_ = false;
    Progress();
    const PlayManager* manager = PlayManager::Instance();
    GameRecord record;
    record.index = static_cast<int>(records_.size()) + 1;
    record.seed = gameSeed_;
    if (manager) {
        record.turn = manager->turn;
        record.score = manager->score;
        record.blocks = manager->countBreakeBrick;
        record.coins = CoinsFor(manager->score, manager->turn, manager->countLuckyBonus, manager->countAllClear,
                                manager->countBreakeBrick);
    }
    record.balls = balls_;
    record.wallSeconds = WallNow() - gameWallStart_;
    record.gameSeconds = Time::time() - gameTimeStart_;
    expectedCoins_ += record.coins;
    records_.push_back(record);
    if (options_.print) {
        std::printf("%s\n", Line(record).c_str());
        PrintRecord(record.index);
        std::fflush(stdout);  // a long soak shows its progress as it goes
    }
}

void AutoPlayer::PrintRecord(int index) {
    const auto& run = RunRecorder::LastFinished();
    if (!run || run->index != index || run->file.empty()) return;
    std::printf("record %s: %zu bytes, state %s\n", run->file.string().c_str(), run->bytes.size(),
                RunRecord::Hex(run->state).c_str());
}

void AutoPlayer::StepResult() {
    const CtrResult* result = FindObjectOfType<CtrResult>();
    if (!result || result->isShow || !Shown(result->buttonPlay)) return;
    if (frame_ - lastTap_ < 60) return;
    if (lastTap_ < lastProgress_) {
        // First look at the offered buttons: every coin of this result has been granted.
        if (!invariants_.CheckCoins(expectedCoins_)) return Stop();
    }
    if (static_cast<int>(records_.size()) >= options_.games) return Stop();
    HandOverSeed();
    Tap(result->buttonPlay);
}

void AutoPlayer::StepPlay() {
    CtrGame* game = CtrGame::instance();
    Player* player = Player::instance();
    if (!game || !player || !game->isStart) return;
    balls_ = std::max(balls_, player->ballMaxCount);
    if (game->isGameOver) return StepGameOver();

    ButtonRocket* rocket = ButtonRocket::instance();
    if (rocket && rocket->IsChoosing()) {
        if (frame_ - lastTap_ > (options_.watch ? 30 : 2)) PickRocketColumn();
        return;
    }

    if (game->IsLock()) {
        wasLocked_ = true;
        shotFrame_ = -1;
        if (player->activeBall.empty() || player->isReturnBall || recalled_) return;
        // Physics seconds: a recall then comes on the same step whatever the frames ran.
        const double flying = player->VolleySeconds();
        CtrUI* ui = CtrUI::instance();
        StepSpeed(flying);
        if (flying >= RecallSeconds(*game) && ui && Shown(ui->btnReturnBall)) {
            Tap(ui->btnReturnBall);
            recalled_ = true;
        }
        return;
    }

    if (wasLocked_) {
        wasLocked_ = false;
        OnTurnOpen();
        if (done_) return;
        waitUntil_ = frame_ + (options_.watch ? 30 : 1);
    }
    if (frame_ < waitUntil_ || !FieldAtRest()) return;
    if (shotFrame_ >= 0) {
        // A release went out but the volley did not start: the press missed the aim area.
        if (frame_ - shotFrame_ < 4) return;
        shotFrame_ = -1;
        if (++misses_ > kMaxMisses) {
            return Stuck("aim presses fire nothing");
        }
    }

    if (!GivingUp(*game) && rocket && rocket->isRocketReady && rocket->gameObject()->activeInHierarchy() &&
        AnyNumberedBlock() && frame_ - lastTap_ > 30) {
        Tap(rocket->gameObject());
        return;
    }
    Aim();
}

void AutoPlayer::OnTurnOpen() {
    Progress();
    ++turnsChecked_;
    recalled_ = false;
    // The checks run in order and stop at the first failure. The start-of-game check applies to
    // the first opening alone and is skipped if an earlier check has failed.
    bool ok = invariants_.CheckTurnOpen() && invariants_.CheckPools() && invariants_.CheckCoinsNotNegative();
    if (ok && firstOpen_) ok = invariants_.CheckGameStart();
    firstOpen_ = false;
    if (!ok) Stop();
}

void AutoPlayer::StepGameOver() {
    CtrUI* ui = CtrUI::instance();
    const PopupContinue* popup = ui ? ui->_PopupContinue : nullptr;
    if (!popup || !popup->gameObject()->activeInHierarchy()) return;
    if (frame_ - lastTap_ < 30) return;
    const CtrGame* game = CtrGame::instance();
    // continueTapped_ is cleared only in BeginGame, so a game is continued at most once by this
    // player.
    if (!continueTapped_ && !game->isContinue && popup->buttonContinue && popup->buttonContinue->activeInHierarchy() &&
        Shown(popup->popupBg)) {
        if (Engine::headless()) {
            // Nobody can sit through a video headless: the provider is told it was watched.
            Ads::Script().SetReady(Ads::kRewardedPlacement, true);
            Ads::Script().SetNextOutcome(AdResult::Finished);
        }
        Tap(popup->buttonContinue);
        continueTapped_ = true;
        continueTapFrame_ = frame_;
        Progress();
        return;
    }
    // No continue on offer (or the video brought none): leave for the result.
    const bool waited = !continueTapped_ || frame_ - continueTapFrame_ > 180;
    if (waited && Shown(popup->btnNoThanks) && frame_ - lastTap_ > 120) {
        Tap(popup->btnNoThanks);
        Progress();
    }
}

// Follows one ball along its path by circle casts and adds up points for what it meets. A higher
// score is better. Each cast uses the ball's radius, so gaps too narrow for the ball block the
// path as they would in play.
float AutoPlayer::ScoreAim(Vector2 origin, float angle) {
    const int mask = FieldMask();
    const float radius = PlayLayout::kBallRadius;
    const int lastRow = PlayLayout::kRowAnchors - 2;  // one advance from the removal line
    Vector2 p = origin;
    Vector2 d = AimDirection(angle);
    // Each leg can add at most one pickup, so an array of kTraceLegs entries cannot overflow.
    std::array<const BlockBase*, kTraceLegs> collected{};
    int collectedCount = 0;
    float travelled = 0.0f;
    float score = 0.0f;
    float weight = 1.0f;
    bool hitBlock = false;
    bool reachedTop = false;
    for (int leg = 0; leg < kTraceLegs; ++leg) {
        const RaycastHit2D hit = Physics2D::CircleCast(p, radius, d, 40.0f, mask);
        if (!hit) break;  // out through the floor
        travelled += hit.distance;
        const BlockBase* block = hit.collider->gameObject()->GetComponent<BlockBase>();
        // Passing a pickup uses up a leg but leaves the direction and weight unchanged.
        if (block && !block->isDestory && block->isBall) {
            // A pickup is a trigger: the ball passes through and collects it. One in a low row
            // is urgent, as a row left holding it ends the game on the removal line.
            const bool seen = std::find(collected.begin(), collected.begin() + collectedCount, block) !=
                              collected.begin() + collectedCount;
            if (!seen) {
                collected[static_cast<size_t>(collectedCount++)] = block;
                const int row = block->blockGroup ? block->blockGroup->id : 0;
                score += weight * (350.0f + Urgency(row) + (row >= lastRow ? 400.0f : 0.0f));
            }
            // Moves on by only half a radius, so the next cast can meet the same pickup again; the
            // search in collected keeps it from scoring twice.
            p = hit.centroid + d * (radius * 0.5f);
            continue;
        }
        if (block && !block->isDestory) {
            const BlockGroup* group = block->blockGroup;
            const float urgency = Urgency(group ? group->id : 0);
            // The large bonus goes to the first block only, less for later bounces and longer
            // travel. Example: a row holding 1 block with id 5, hit on leg 0 after 6 units, gives
            // 100 + 39 + 3 - 0 - 3 = 139. The shared part below adds 10 + 11.7, for 160.7 in all.
            if (!hitBlock) {
                const float fill = group ? static_cast<float>(group->blockBases.size()) : 1.0f;
                score += 100.0f + urgency + fill * 3.0f - static_cast<float>(leg) * 4.0f - travelled * 0.5f;
                hitBlock = true;
            }
            // Getting above the rows lets the balls rattle among blocks from behind.
            score += weight * ((reachedTop ? 25.0f : 10.0f) + urgency * 0.3f);
            // Later hits count less, with weights 1, 0.6, 0.36 and so on, because small errors
            // grow with each bounce.
            weight *= 0.6f;
        } else if (hit.point.y > PlayLayout::kTopY - 0.05f) {
            reachedTop = true;
        }
        d = Vector2::Reflect(d, hit.normal).normalized();
        // Starts slightly off the surface, so the next cast does not begin in contact with what it
        // just hit.
        p = hit.centroid + hit.normal * 0.002f;
    }
    // A path that meets nothing ranks below useful ones, and reaching the top costs less than
    // never getting there.
    if (!hitBlock && collectedCount == 0) score += reachedTop ? -20.0f : -100.0f;
    return score;
}

void AutoPlayer::Candidates(Vector2 origin, std::vector<float>& angles) {
    angles.clear();
    const RandomDraws draws(rng_, true);
    const float step = 2.0f * kMaxAim / static_cast<float>(kCandidates - 1);
    for (int i = 0; i < kCandidates; ++i)
        angles.push_back(-kMaxAim + step * static_cast<float>(i) + draws.Range(-4.0f, 4.0f));
    // Straight at, and off a side wall to, each pickup and each block of the two lowest rows.
    int lowest = -1;
    ForEachBlock([&](const BlockGroup& row, const BlockBase& b) {
        if (!b.isBall) lowest = std::max(lowest, row.id);
    });
    const float wall = PlayLayout::kFieldHalfWidth - PlayLayout::kBallRadius;
    ForEachBlock([&](const BlockGroup& row, const BlockBase& b) {
        if (!b.isBall && row.id < lowest - 1) return;
        const Vector2 target = b.transform()->position().xy();
        for (const float x : {target.x, 2.0f * wall - target.x, -2.0f * wall - target.x}) {
            const Vector2 delta{x - origin.x, target.y - origin.y};
            if (delta.y <= 0.0f) continue;
            const float angle = Mathf::AngleFromUp(delta);
            if (std::fabs(angle) <= kMaxAim) angles.push_back(angle);
        }
    });
}

// Finds a screen point that would produce this angle when pressed. It tries several distances
// along the ray, since other interface elements may cover some of them, and returns false with out
// untouched when none works.
bool AutoPlayer::AimPoint(float angle, Vector2& out) const {
    const Player* player = Player::instance();
    const Camera* camera = Camera::main();
    if (!player || !player->guideLine || !camera) return false;
    const Vector2 pivot = player->guideLine->transform()->position().xy();
    const Vector2 d = AimDirection(angle);
    for (float reach : {3.0f, 2.0f, 4.5f, 1.4f, 6.0f, 0.9f}) {
        const Vector2 world = pivot + d * reach;
        const Vector2 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f}).xy();
        const GameObject* top = EventSystem::RaycastAt(screen);
        if (!top) continue;
        bool onAimArea = false;
        // The topmost object may be a child of the aim area, so its parents are searched as well.
        for (const Transform* t = top->transform(); t && !onAimArea; t = t->parent())
            onAimArea = t->gameObject()->GetComponent<DragRotation>() != nullptr;
        if (!onAimArea) continue;
        // The finger's point must give back the same angle after the aim's own clamp.
        if (std::fabs(DragRotation::AimAngle(pivot, world) - angle) > 0.5f) continue;
        out = screen;
        return true;
    }
    return false;
}

void AutoPlayer::Aim() {
    const Player* player = Player::instance();
    const CtrGame* game = CtrGame::instance();
    const Vector2 origin = player->guideLine->transform()->position().xy();
    const bool givingUp = GivingUp(*game);
    const RandomDraws draws(rng_, true);
    float bestAngle = 0.0f;
    float bestScore = -1e9f;
    Vector2 bestPoint{};
    bool found = false;
    Candidates(origin, candidates_);
    auto consider = [&](float angle) {
        angle = std::clamp(angle, -kMaxAim, kMaxAim);
        Vector2 point;
        if (!AimPoint(angle, point)) return;
        const float score = givingUp ? draws.Range(0.0f, 6.0f) : ScoreAim(origin, angle) + draws.Range(0.0f, 6.0f);
        if (score > bestScore) {
            bestScore = score;
            bestAngle = angle;
            bestPoint = point;
            found = true;
        }
    };
    for (const float angle : candidates_) consider(angle);
    // A finer look around the best: a degree or two decides whether a path threads a gap.
    const float coarse = bestAngle;
    if (found && !givingUp)
        for (const float offset : {-3.0f, -1.5f, 1.5f, 3.0f}) consider(coarse + offset);
    if (!found) {
        if (++misses_ > kMaxMisses) {
            Stuck("no aim point lands on the aim area");
        }
        return;
    }

    if (options_.watch) {
        // Sweep from the last aim to the chosen one so a person can follow it.
        constexpr int kSweep = 24;
        Vector2 start;
        if (!AimPoint(lastAngle_, start)) start = bestPoint;
        Queue(0, Kind::Down, start);
        for (int k = 1; k <= kSweep; ++k) {
            const float a = lastAngle_ + (bestAngle - lastAngle_) * static_cast<float>(k) / kSweep;
            Vector2 point;
            if (AimPoint(a, point)) Queue(k, Kind::Move, point);
        }
        Queue(kSweep + 1, Kind::Move, bestPoint);
        Queue(kSweep + 20, Kind::Up, bestPoint);
        shotFrame_ = frame_ + kSweep + 20;
    } else {
        Queue(0, Kind::Down, bestPoint);
        Queue(1, Kind::Move, bestPoint);
        Queue(2, Kind::Up, bestPoint);
        shotFrame_ = frame_ + 2;
    }
    lastAngle_ = bestAngle;
}

// Picks the column whose numbered blocks weigh most, with low rows counting more. It relies on
// StepPlay having found a rocket that is choosing.
void AutoPlayer::PickRocketColumn() {
    ButtonRocket* rocket = ButtonRocket::instance();
    std::vector<Button*> targets;
    rocket->rocketArea->GetComponentsInChildren<Button>(targets);
    if (targets.empty()) return;
    // The targets stand left to right in column order, as the launch anchors do.
    std::sort(targets.begin(), targets.end(), [](const Button* a, const Button* b) {
        return ScreenPointOf(a->gameObject()).x < ScreenPointOf(b->gameObject()).x;
    });
    const Camera* camera = Camera::main();
    size_t best = 0;
    // Starts below zero so that a column without blocks can still be chosen. The strict comparison
    // keeps the leftmost of equal columns.
    float bestScore = -1.0f;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Vector2 screen = ScreenPointOf(targets[i]->gameObject());
        const float x = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).x : 0.0f;
        float score = 0.0f;
        ForEachBlock([&](const BlockGroup& row, const BlockBase& block) {
            if (block.isBall) return;
            // A block belongs to a column when its centre lies within half a cell of the target's
            // world x.
            if (std::fabs(block.transform()->position().x - x) > PlayLayout::kCell * 0.5f) return;
            // Squaring favours low rows: blocks in rows 6 and 2 give 49 + 9 = 58, more than three
            // blocks in row 3 with 48.
            const float low = static_cast<float>(row.id + 1);
            score += low * low;
        });
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    Tap(targets[best]->gameObject());
}

std::string AutoPlayer::Line(const GameRecord& r) {
    char line[192];
    std::snprintf(line, sizeof line,
                  "game %d: seed %llu, turn %d, score %d, balls %d, blocks broken %d, coins %d, %.1f game s, %.2f wall s",
                  r.index, static_cast<unsigned long long>(r.seed), r.turn, r.score, r.balls, r.blocks, r.coins, r.gameSeconds, r.wallSeconds);
    return line;
}

std::string AutoPlayer::Summary(double wallSeconds) const {
    int reached40 = 0;
    int bestTurn = 0;
    double turns = 0.0;
    double score = 0.0;
    double gameSeconds = 0.0;
    for (const GameRecord& r : records_) {
        reached40 += r.turn >= 40 ? 1 : 0;
        bestTurn = std::max(bestTurn, r.turn);
        turns += r.turn;
        score += r.score;
        gameSeconds += r.gameSeconds;
    }
    // With no finished game the divisor is 1, so the means come out as 0 and not as a division by
    // zero.
    const double n = records_.empty() ? 1.0 : static_cast<double>(records_.size());
    char line[320];
    std::snprintf(line, sizeof line,
                  "summary: %zu games, seed %u, turn 40+ in %d, mean turn %.1f, best turn %d, mean score %.0f, "
                  "%ld turns checked, %.1f game s in %.2f wall s (%.0fx), %s",
                  records_.size(), options_.seed, reached40, turns / n, bestTurn, score / n, turnsChecked_, gameSeconds,
                  wallSeconds, wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0, failed() ? "FAILED" : "ok");
    return line;
}

int AutoPlayer::Run(const AutoPlayOptions& options, const std::string& firstScene) {
    if (!SceneManager::Exists(firstScene)) {
        Debug::LogError("Autoplay: scene not found: " + firstScene);
        return 2;
    }
    AutoPlayer player(options);
    // A player reaches the play scene through the home screen, which has started the
    // advertising gateway by then; the autoplayer skips the menus, so it starts it here.
    ADManager::Instance();
    SceneManager::LoadScene(firstScene);
    const double start = WallNow();
    constexpr float kFrame = 1.0f / 60.0f;
    if (Engine::headless()) {
        Pcg32 frames(options.seed, kFrameStream);
        const RandomDraws frameDraws(frames, true);
        while (!player.done()) {
            player.Step();
            const float frame = options.jitter ? frameDraws.Range(kShortestFrame, kLongestFrame) : kFrame;
            Engine::Frame(std::min(frame, player.FrameCap()));
        }
    } else {
        PacedFrames frames;
        while (!player.done() && !Engine::quitRequested()) {
            player.Step();
            frames.Frame();
        }
    }
    const double wall = WallNow() - start;
    if (options.print) std::printf("%s\n", player.Summary(wall).c_str());
    if (player.failed()) return 3;
    return player.done() ? 0 : 1;
}
