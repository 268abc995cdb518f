#pragma once

#include <string>
#include <vector>

// Sprite names the game loads; the generator refuses to finish without every one of them.
std::vector<std::string> RequiredSprites();
