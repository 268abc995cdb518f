// What the page and its browser test read from the running game: the frame count, the
// active scene, a text on screen, where an object or an aim point sits on the page, the
// state of the turn, and stored values; and what the page tells the game of its own life (the
// tab hidden, the loop held still, the music files arrived). Built into the browser version only.

#include <emscripten.h>

#include <string>

#include "autoplay/BenchField.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/CtrPool.h"
#include "field/CtrUI.h"
#include "field/GuideLine.h"
#include "field/Player.h"
#include "field/PopupPause.h"
#include "field/RunRecord.h"
#include "field/RunReplay.h"
#include "field/RunState.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Graphics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"
#include "shell/PlayManager.h"

namespace {

// Strings handed to JavaScript live until the next call.
const char* Hand(std::string text) {
    static std::string held;
    held = std::move(text);
    return held.c_str();
}

// Screen pixels (origin bottom-left) to CSS pixels of the page, "x,y".
const char* PagePoint(Vector2 screen) {
    const Rect frame = Screen::frameInWindow();
    const float ppp = Screen::pixelsPerPoint() > 0.0f ? Screen::pixelsPerPoint() : 1.0f;
    const float x = (frame.x + screen.x) / ppp;
    const float y = (frame.y + static_cast<float>(Screen::height()) - screen.y) / ppp;
    return Hand(std::to_string(x) + "," + std::to_string(y));
}

}  // namespace

extern "C" {

// Frames run so far.
EMSCRIPTEN_KEEPALIVE int web_frames() { return static_cast<int>(Time::frameCount()); }

// Name of the scene on screen.
EMSCRIPTEN_KEEPALIVE const char* web_scene() { return Hand(SceneManager::ActiveSceneName()); }

// Text shown by the Text at an object path; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* web_text(const char* path) {
    const GameObject* object = FindObject(path);
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    return Hand(text ? text->text : std::string());
}

// Centre of a UI object in CSS pixels of the canvas, "x,y"; empty when it is absent or hidden.
EMSCRIPTEN_KEEPALIVE const char* web_point(const char* path) {
    const GameObject* object = FindObject(path);
    const RectTransform* rect = object && object->activeInHierarchy() ? object->GetComponent<RectTransform>() : nullptr;
    return rect ? PagePoint(rect->ScreenRect().center()) : Hand({});
}

// Page point reach world units from the launcher along angle (degrees from straight up,
// positive to the left); empty outside play.
EMSCRIPTEN_KEEPALIVE const char* web_aim_point(float angle, float reach) {
    const Player* player = Player::instance();
    const Camera* camera = Camera::main();
    if (!player || !player->guideLine || !camera) return Hand({});
    const Vector2 world = player->guideLine->transform()->position().xy() + Mathf::UpRotated(angle) * reach;
    return PagePoint(camera->WorldToScreenPoint({world.x, world.y, 0.0f}).xy());
}

// 1 while the launcher waits for an aim, 0 otherwise.
EMSCRIPTEN_KEEPALIVE int web_aim_open() {
    const CtrGame* game = CtrGame::instance();
    return game && !game->IsLock() ? 1 : 0;
}

// 1 once the game on the field is over.
EMSCRIPTEN_KEEPALIVE int web_game_over() {
    const CtrGame* game = CtrGame::instance();
    return game && game->isGameOver ? 1 : 0;
}

// Rows the ranking panel shows (its list's visible rows).
EMSCRIPTEN_KEEPALIVE int web_ranking_rows() {
    const GameObject* content = FindObject("Canvas/PanelRanking/Scroll/Content");
    if (!content || !content->activeInHierarchy()) return 0;
    int shown = 0;
    const Transform* list = content->transform();
    for (int i = 0; i < list->childCount(); ++i)
        if (list->GetChild(i)->gameObject()->activeSelf()) ++shown;
    return shown;
}

// Hash of the game's state (turn, score, balls, rocket, rows), 16 hex digits.
EMSCRIPTEN_KEEPALIVE const char* web_state_hash() { return Hand(RunRecord::Hex(RunState::Capture().Hash())); }

// 1 while an interrupted run is being rebuilt from its record.
EMSCRIPTEN_KEEPALIVE int web_resuming() {
    const RunReplay* replay = RunReplay::Current();
    return replay && replay->Resuming() ? 1 : 0;
}

// Balls in flight.
EMSCRIPTEN_KEEPALIVE int web_balls_in_flight() {
    const Player* player = Player::instance();
    return player ? static_cast<int>(player->activeBall.size()) : 0;
}

// The browser benchmark's volley: fills the field, gives the launcher count balls and closes
// the floor, so every ball of the volley stays in flight.
EMSCRIPTEN_KEEPALIVE int web_bench_volley(int count) {
    // The native play benchmark's field: eight rows of blocks the volley never breaks.
    constexpr int kRows = 8;
    constexpr int kBlockHealth = 900000;
    Player* player = Player::instance();
    if (!player || !CtrBlock::instance() || !CtrPool::instance() || !CloseFloor()) return 0;
    FillBenchField(kRows, kBlockHealth);
    player->ballMaxCount = count;
    player->ballCount = count;
    return 1;
}

// The page was hidden: play pauses as on the back key. 1 when the pause popup is open after it.
EMSCRIPTEN_KEEPALIVE int web_page_hidden() {
    CtrUI* ui = CtrUI::instance();
    if (!ui) return 0;
    ui->PauseForBackground();
    return ui->_PopupPause && ui->_PopupPause->isOn ? 1 : 0;
}

// 1 while the pause popup of play is open.
EMSCRIPTEN_KEEPALIVE int web_paused() {
    const CtrUI* ui = CtrUI::instance();
    return ui && ui->_PopupPause && ui->_PopupPause->isOn ? 1 : 0;
}

// The page's loop stood still (the phone was held sideways): the next frame goes on from now.
EMSCRIPTEN_KEEPALIVE void web_loop_resumed() { Engine::RestartFrameClock(); }

// The music files the page fetched after the first screen are in the file system now: the
// scene's music starts.
EMSCRIPTEN_KEEPALIVE void web_music_arrived() {
    ForgetMissingAudioClips();
    if (PlayManager* manager = PlayManager::Existing()) manager->PlaySceneMusic();
}

// The music track on the music channel, "name,seconds,playing" (seconds of the decoded
// clip, playing 1 or 0); empty when none.
EMSCRIPTEN_KEEPALIVE const char* web_music() {
    const SoundManager* sound = SoundManager::Existing();
    if (!sound || !sound->activeBGM || !sound->activeBGM->clip) return Hand({});
    const AudioClip* clip = sound->activeBGM->clip;
    return Hand(clip->name() + "," + std::to_string(clip->length()) + "," +
                (Audio::IsPlaying(*sound->activeBGM) ? "1" : "0"));
}

// Where a frame's time goes, averaged over `frames` frames run here, in ms: "frame,physics,
// draw,drawCalls": a whole frame of 1/60 s, its physics alone (two fixed steps with their
// contact messages) and its drawing alone (the draw list and the WebGL calls). For the
// benchmark only: the extra steps move the game on.
EMSCRIPTEN_KEEPALIVE const char* web_bench_split(int frames) {
    double frame = 0.0;
    double physics = 0.0;
    double draw = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t0 = emscripten_get_now();
        Engine::Frame(1.0f / 60.0f);
        const double t1 = emscripten_get_now();
        for (float t = 0.0f; t < 1.0f / 60.0f - 1e-6f; t += Time::fixedDeltaTime()) Physics2D::Step(Time::fixedDeltaTime());
        const double t2 = emscripten_get_now();
        Graphics::RenderFrame();
        const double t3 = emscripten_get_now();
        frame += t1 - t0;
        physics += t2 - t1;
        draw += t3 - t2;
    }
    const double n = frames > 0 ? frames : 1;
    return Hand(std::to_string(frame / n) + "," + std::to_string(physics / n) + "," + std::to_string(draw / n) + "," +
                std::to_string(Graphics::lastDrawCalls()));
}

// 1 when the profile could not be kept in the browser and lives in memory only.
EMSCRIPTEN_KEEPALIVE int web_prefs_in_memory() { return PlayerPrefs::RunningFromMemory() ? 1 : 0; }

// Text stored in the profile under key (empty when absent).
EMSCRIPTEN_KEEPALIVE const char* web_pref_text(const char* key) { return Hand(PlayerPrefs::GetString(key, "")); }

// Whole number stored in the profile under key (0 when absent).
EMSCRIPTEN_KEEPALIVE int web_pref_int(const char* key) { return PlayerPrefs::GetInt(key, 0); }

}  // extern "C"
