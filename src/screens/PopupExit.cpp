/*
 * Asks on the home screen whether to leave the game. Start plays the entrance, and the back key
 * and a refused quit both end in Close. Once isQuit is set, neither a second OK nor Close does
 * anything more.
 */
#include "screens/PopupExit.h"

#include "platform/core/Log.h"
#include "platform/system/Application.h"
#include "platform/system/Input.h"
#include "profile/Settings.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/Utility.h"

void PopupExit::Start() {
    SoundManager::Play(SoundList::sound_common_btn_in);
    Open();
}

void PopupExit::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // Uses up the press, so the back key that closes this popup is not also read as a new request
    // elsewhere.
    Input::UseKey(KeyCode::Escape);
    Close();
}

void PopupExit::Click_Okay() {
    if (isQuit) return;
    // Where the game cannot end itself the popup offers no Quit; should one be pressed, it stays.
    if (!Application::canQuit()) {
        Close();
        return;
    }
    isQuit = true;
    Application::Quit();
    Debug::Log("Quit");
}

void PopupExit::Click_OtherGame1() {
    SoundManager::Play(SoundList::sound_common_btn_in);
    Utility::OpenLink(Settings::kOtherGameStoreUrl1);
}

void PopupExit::Click_OtherGame2() {
    SoundManager::Play(SoundList::sound_common_btn_in);
    Utility::OpenLink(Settings::kOtherGameStoreUrl2);
}

void PopupExit::Close() {
    // After quitting has begun the popup stays up until the app ends.
    if (isQuit) return;
    SoundManager::Play(SoundList::sound_common_btn_close);
    PopupBase::Close();
}
