#pragma once
// The play HUD: score with its count-up, turn, the ball count under the launcher, the
// return-ball and pause buttons, the back key and the camera's fit to the screen shape. The
// board reports the lucky and all-clear bonuses through it to the bonus presenter.

#include <string_view>
#include <vector>

#include "field/PlayLayout.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "shell/CtrBase.h"

class ButtonRocket;
class Camera;
class ComboEffectText;
class GameObject;
class PopupContinue;
class PopupPause;
class Sprite;
class Text;
class TextRenderer;

class CtrUI : public CtrBase {
public:
    // The pause and continue popups.
    PopupPause* _PopupPause = nullptr;
    PopupContinue* _PopupContinue = nullptr;
    // "x{0}" under the launcher: a world label, so the launcher moves it by its x.
    TextRenderer* textBallCount = nullptr;
    // Shown by scale 1, hidden by scale 0.
    GameObject* btnReturnBall = nullptr;
    // The volley speed button in the slot beside the return-ball button, shown by scale 1 like
    // it, and its "x1" / "x2" / "x4" label.
    GameObject* btnSpeed = nullptr;
    Text* textSpeed = nullptr;
    // The turn number, and the game score with thousands separators.
    Text* textTurn = nullptr;
    Text* textScore = nullptr;
    // Combo pictures; entry k - 1 is shown for the k-th break of a turn (10 entries).
    std::vector<Sprite*> spriteCombo;
    // The bonus presenter and the rocket button.
    ComboEffectText* _ComboEffectText = nullptr;
    ButtonRocket* _ButtonRocket = nullptr;
    // The lucky bonus has been given in the running turn.
    bool isLucky = false;
    // The play camera (orthographic).
    Camera* mainCamera = nullptr;
    // Not used by the game.
    int width = 0;
    int heigh = 0;
    float screenRatio = 0.0f;
    // A score count-up is running.
    bool isScoreAnim = false;
    // The back key (Android's, the desktop's Escape) toggles the pause popup.
    bool useBackKey = false;

    // The scene's CtrUI (looked up on first use and cached), or null.
    static CtrUI* instance();
    // An interrupted run is being rebuilt from its record: nothing may pause it.
    static bool Rebuilding();

    // Resets the popups and the presenter, hides the return-ball button, fits the camera. (The
    // HUD is not the scene's current controller; its first frame applies the system settings
    // through CtrBase::Start.)
    void Awake() override;
    // Reads the back key: opens the pause popup when nothing else holds the screen, or resumes.
    void Update() override;
    // Forgets the cached instance (and, as every controller, stops being currentBase).
    void OnDestroy() override;

    // Shows the turn number.
    void SetTurn(int num);
    // Shows "x{0}" with the balls left to fire.
    void SetBallCount(int ballCount);
    // Fades the ball count in; when follow, moves it under the launcher at launcherX (world
    // units), stepping aside just clear of every bottom button.
    void ShowBallCount(float launcherX, bool follow);
    // World x of the ball count for a launcher at launcherX: under it, or beside the bottom
    // button it would cover, on the side towards the middle of the screen.
    float BallCountX(float launcherX) const;
    // Screen rectangles (pixels) kept free of the ball count; returns how many were written.
    static constexpr int kMaxBottomButtons = 2;
    int BottomButtonRects(Rect out[kMaxBottomButtons]) const;
    // Fades the ball count out while a volley leaves.
    void HideBallCount();
    // Shows (scales in over 0.1 s) or hides (at once) the return-ball button.
    void SetReturnBallButton(bool value);
    // The return-ball button: recalls every ball once per volley.
    void Click_ReturnBall();
    // Recalls every ball once per volley (the button, and the game itself on an all clear);
    // true when it did.
    bool RecallVolley();
    // Shows (scales in over 0.1 s) or hides (at once) the volley speed button.
    void SetSpeedButton(bool value);
    // Shows the volley speed (1, 2 or 4) on the speed button.
    void SetSpeedLabel(int speed);
    // Steps the running volley's speed: x1, x2, x4, then x1 again.
    void Click_Speed();
    // Opens the pause popup.
    void Click_Pause();
    // The game went out of sight (a hidden browser tab): play pauses as on the back key, when
    // the back key could pause; an open pause popup stays open.
    void PauseForBackground();
    // Adds num points to the game score and counts the label up over 0.5 s.
    void AddScore(int num);
    // The count-up of the score label from score - num to score.
    Routine ScoreAnimCo(int num);
    // The lucky bonus, at most once per turn.
    void LuckyBonus();
    // The all-clear bonus.
    void AllClear();
    // Opens a turn for the lucky bonus again and charges the rocket by one.
    void NextTurnReady();
    // Sets the camera's orthographic size from the screen's shape.
    void SetResolutionScreen();

    // The back key may open pause now: no continue offer, video, rocket column picker or scene load is up.
    bool CanPause() const;
    // True on a platform whose back key (or Escape) pauses play: every one but iOS.
    static bool BackKeyPauses(std::string_view platform);
    // Orthographic size (half the view height, world units) for a width / height ratio: the
    // size table's, widened where needed so the view is at least 2 x kFitHalfWidth wide.
    static float OrthographicSize(float ratio);
    // The size table alone (half the view height, world units) for a width / height ratio.
    static float TableSize(float ratio);

    // Half the width every screen shape shows: the field to its side walls plus a rim (world units).
    static constexpr float kFitHalfWidth = PlayLayout::kFieldHalfWidth + 0.35f;

    static constexpr float kScoreAnimSeconds = 0.5f;

private:
    static inline CtrUI* _instance = nullptr;
    RoutineHandle scoreAnim_;
    int scoreShown_ = 0;
};
