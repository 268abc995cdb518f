/*
 * Fans the per-frame update, the back key and the reset out to the ad, game and purchase services,
 * and offers helpers for files kept beside the profile. The only state held here is the last
 * updated frame number. File errors come back as results rather than exceptions from the
 * filesystem calls.
 */
#include "platform/services/Services.h"

#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/DataFile.h"
#include "platform/render/Graphics.h"
#include "platform/services/Ads.h"
#include "platform/services/GameServices.h"
#include "platform/services/Purchase.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/system/Input.h"

namespace {
long lastFrame = -1;
}

void Services::Update() {
    // The engine may call this directly as well as through the audio hook: once per frame.
    const long frame = Time::frameCount();
    // Frame 0 is never skipped, so repeated calls before the count passes 0 all run; from frame 1
    // on, a repeat returns here.
    if (frame > 0 && frame == lastFrame) return;
    lastFrame = frame;
    Ads::Update();
    GameServices::Update();
    Purchase::Update();
}

bool Services::ScreenOpen() {
    return (Ads::isShowing() && Graphics::window() != nullptr) || GameServices::isShowingUI() || Purchase::isShowing();
}

void Services::TakeBackKey() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // Evaluation stops at the first service that takes the press, so one press closes at most one
    // screen, purchase first.
    if (Purchase::Back() || Ads::Back() || GameServices::Back()) Input::UseKey(KeyCode::Escape);
}

void Services::Reset() {
    lastFrame = -1;
    Ads::Reset();
    GameServices::Reset();
    Purchase::Reset();
}

std::filesystem::path Services::FileBesideProfile(std::string_view name) {
    std::filesystem::path dir = PlayerPrefs::Path().parent_path();
    // The profile path is empty while PlayerPrefs is closed or running from memory.
    if (dir.empty()) dir = Engine::options().dataDir;
    return dir.empty() ? std::filesystem::path() : dir / name;
}

bool Services::ReadIfPresent(const std::filesystem::path& file, std::string& text) {
    std::error_code error;
    if (file.empty() || !std::filesystem::exists(file, error)) return false;
    return DataFile::ReadTextAt(file.string(), text);
}

bool Services::ReplaceFile(const std::filesystem::path& file, std::string_view text, std::string_view who) {
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing first brings buffered write errors into the check that follows.
        out.flush();
        if (!out) {
            Debug::LogWarning(std::string(who) + ": could not write " + temporary.string());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        Debug::LogWarning(std::string(who) + ": could not replace " + file.string() + ": " + error.message());
        return false;
    }
    return true;
}

void Services::SetAside(const std::filesystem::path& file) {
    std::error_code error;
    // An earlier ".bad" file is replaced.
    std::filesystem::rename(file, file.string() + ".bad", error);
}
