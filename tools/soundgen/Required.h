#pragma once

#include <string>
#include <vector>

// Sound names the game plays; the generator refuses to finish without every one of them.
std::vector<std::string> RequiredSounds();
