#include "scenes/Scenes.h"

#include "scenes/DemoScene.h"

void RegisterScenes() {
    RegisterDemoScene();
}
