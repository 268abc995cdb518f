#pragma once
// The play HUD: score with its count-up, turn, the ball count under the launcher, the
// return-ball and pause buttons, the back key and the camera's fit to the screen shape. The
// board reports the lucky and all-clear bonuses through it to the bonus presenter.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class ButtonRocket;
class Camera;
class ComboEffectText;
class GameObject;
class PopupContinue;
class PopupPause;
class Sprite;
class Text;
class TextRenderer;

class CtrUI : public Component {
public:
    // The pause and continue popups.
    PopupPause* _PopupPause = nullptr;
    PopupContinue* _PopupContinue = nullptr;
    // "x{0}" under the launcher: a world label, so the launcher moves it by its x.
    TextRenderer* textBallCount = nullptr;
    // Shown by scale 1, hidden by scale 0.
    GameObject* btnReturnBall = nullptr;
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
    // The device back key toggles the pause popup (Android only; tests may switch it on).
    bool useBackKey = false;

    // The scene's CtrUI (looked up on first use and cached), or null.
    static CtrUI* instance();

    // Resets the popups and the presenter, hides the return-ball button, fits the camera.
    void Awake() override;
    // Reads the back key.
    void Update() override;
    // Forgets the cached instance.
    void OnDestroy() override;

    // Shows the turn number.
    void SetTurn(int num);
    // Shows "x{0}" with the balls left to fire.
    void SetBallCount(int ballCount);
    // Fades the ball count in; when follow, moves it under the launcher at launcherX (world
    // units), clear of the rocket button in the corner.
    void ShowBallCount(float launcherX, bool follow);
    // Fades the ball count out while a volley leaves.
    void HideBallCount();
    // Shows (scales in over 0.1 s) or hides (at once) the return-ball button.
    void SetReturnBallButton(bool value);
    // Recalls every ball once per volley.
    void Click_ReturnBall();
    // Opens the pause popup.
    void Click_Pause();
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

    // Orthographic size (half the view height, world units) for a width / height ratio.
    static float OrthographicSize(float ratio);

    static constexpr float kScoreAnimSeconds = 0.5f;

private:
    static inline CtrUI* _instance = nullptr;
    RoutineHandle scoreAnim_;
    int scoreShown_ = 0;
};
