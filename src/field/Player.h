#pragma once
// The launcher at the bottom of the field: owns the ball count, fires the volley on release,
// keeps the balls in flight, stands where the first ball of a volley lands, gathers the +ball
// pickups and hands the turn back to the play controller when every ball is home.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

class Ball;
class BlockBase;
class GameObject;
class GuideLine;
class ParticleSystem;
class Template;
class TextRenderer;

class Player : public Component {
public:
    // The aim object: its position is the launch point, its orientation the aim.
    GuideLine* guideLine = nullptr;
    // Marker showing the selected ball at the launch point.
    GameObject* center = nullptr;
    // Where the balls gather and the launcher stands for the next volley (world units).
    Vector3 nextPosition{};
    // Balls in flight, in launch order.
    std::vector<Ball*> activeBall;
    // Emptied at each turn's end.
    std::vector<Ball*> inBall;
    // +ball pickups collected during the running volley.
    std::vector<BlockBase*> addBallBlock;
    // A ball of the running volley has landed and fixed nextPosition.x.
    bool isFirst = false;
    // Takes the guide line's pose at release; balls are launched along its up axis.
    GameObject* shotRot = nullptr;
    // The early return has been asked for in the running volley.
    bool isReturnBall = false;
    // Played for each collected pickup when it flies to the launcher.
    ParticleSystem* fxGet = nullptr;
    // The "+{0}" label of the balls the pickups added (world text).
    TextRenderer* textGetBallCount = nullptr;
    // Ball templates, one per skin in shop order.
    std::vector<const Template*> balls;
    // The template in use.
    const Template* selectBall = nullptr;
    // Balls fired per volley.
    int ballMaxCount = 1;
    // Balls not yet fired in the running volley.
    int ballCount = 1;
    // Not used by the game.
    int num = 0;
    // Speed of the running volley (1, 2 or 4): physics steps per frame over those at 1. Back to
    // 1 when the volley ends.
    int volleySpeed = 1;

    // Game seconds a volley flies before the speed button shows.
    static constexpr float kSpeedButtonDelay = 3.0f;

    // The scene's Player (looked up on first use and cached), or null.
    static Player* instance();
    // Forgets the cached instance.
    void OnDestroy() override;

    // Picks the ball skin, prepares its pool and the launch point, shows the ball count.
    void SetData();
    // Starts a volley along the guide line's aim.
    void ShotBall();
    // Moves the launcher to x (world units) and aims it straight up.
    void SetNextPositionX(float posX);
    // Recalls every ball at once; unfired balls stay unfired.
    void ReturnBall();
    // Resumes play after a continue without advancing the turn.
    void ContinuePlayer();

    // Releases the volley: ball k leaves 0.035 k s after ball 0 on the physics clock (fixed
    // steps, see FixedUpdate); 0.07 s of that clock after the last ball's release it fades the
    // ball count out, then watches for the turn's end.
    Routine ShotBallCo();
    // Advances the volley's physics clock by one fixed step and releases the balls now due.
    void FixedUpdate() override;
    // Waits until no ball is in flight, then gathers.
    Routine CheckTurnCo();
    // Gathers the pickups, adds their balls and ends the turn.
    Routine ReadyPlayerCo();
    // The gathering after a continue: reopens the same turn.
    Routine ContinuePlayerCo();
    // Pulls the flying balls home in 0.25 s, then gathers.
    Routine ReturnBallCo();

    // The speed after speed in the button's cycle: 1, 2, 4, then 1 again.
    static int NextVolleySpeed(int speed);
    // Runs the game at speed (1, 2 or 4) times its pace: more fixed steps per frame of the
    // same length. A pause in force keeps its freeze and resumes at the new speed.
    void SetVolleySpeed(int speed);
    // Physics seconds since the running volley's first ball left (fixed steps, so the same at
    // any speed).
    double VolleySeconds() const { return shotClock_; }
    // True from a volley's release until its balls start gathering.
    bool IsVolleyFlying() const { return volleyFlying_; }
    // Shows the speed button once the volley has flown kSpeedButtonDelay game seconds.
    Routine SpeedButtonCo();

    // Index of the skin to use for a stored selection: 0 (with a warning) when it indexes no template.
    int SkinIndex(int stored) const;

private:
    // The gathering shared by the end of a turn and the continue.
    Routine GatherCo(bool isContinue);
    // The volley is over: back to speed 1, the return-ball and speed buttons hidden.
    void EndVolleySpeed();
    // Spawns every ball of the running volley whose time has come on the physics clock.
    void ReleaseDueBalls();
    static inline Player* _instance = nullptr;
    // The running volley: launch point, balls to fire, balls fired, physics seconds since ball 0.
    Vector3 shotLaunch_{};
    int shotTotal_ = 0;
    int shotFired_ = 0;
    double shotClock_ = 0.0;
    bool volleyFlying_ = false;
    // The pickups being destroyed at a turn's end (reused; a pickup may leave addBallBlock itself).
    std::vector<BlockBase*> gathered_;
};
