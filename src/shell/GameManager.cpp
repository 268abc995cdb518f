#include "shell/GameManager.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/services/GameServices.h"
#include "platform/system/Application.h"
#include "platform/system/Input.h"
#include "profile/Data.h"
#include "profile/GameData.h"
#include "services/GameServicesSync.h"
#include "services/Localpush.h"
#include "shell/CommonUI.h"

void GameManager::SetSystem() {
    if (Application::targetFrameRate() != 60) Application::targetFrameRate(60);
    Input::multiTouchEnabled = false;
    // Another reminder component on every call (splash, title, each play scene): each one only
    // works out the time to the next day when the app loses focus or quits.
    gameObject()->AddComponent<Localpush>();
    Application::SetSleepTimeout(SleepTimeout::NeverSleep);
    std::string code = Data::GetSystemLanguageLetter();
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    GameData::CountryCode(code);
}

void GameManager::Initialized() { SetSystem(); }

void GameManager::LogIN() {
    if (GameServices::IsAuthenticated()) {
        Debug::Log("Success to true");
        return;
    }
    GameServicesSync::SignIn([](bool success) {
        if (success) {
            Debug::Log("Success to authenticate");
            return;
        }
        CommonUI::Toast("Failed to authenticate");
    });
}
