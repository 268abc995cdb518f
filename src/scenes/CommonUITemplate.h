#pragma once
// The "CommonUI" template: the overlay the app manager keeps above every scene.

// Registers the "CommonUI" template with the resource loader.
void RegisterCommonUITemplate();
