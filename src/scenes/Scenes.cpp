#include "scenes/Scenes.h"

#include "profile/Comfort.h"
#include "scenes/CommonUITemplate.h"
#include "scenes/DemoScene.h"
#include "scenes/PlayScene.h"
#include "scenes/ResultScene.h"
#include "scenes/SplashScene.h"
#include "scenes/TitleScene.h"
#include "scenes/home/HomeScene.h"
#include "services/GameServicesSync.h"
#include "services/Singleton.h"

void RegisterScenes() {
    // Runs after every engine start: managers of an earlier run in this process are gone.
    Singletons::BeginRun();
    GameServicesSync::BeginRun();
    Comfort::Load();
    RegisterDemoScene();
    RegisterCommonUITemplate();
    RegisterSplashScene();
    RegisterTitleScene();
    RegisterHomeScene();
    RegisterPlayScene();
    RegisterResultScene();
}
