// Placeholder until the sound service lands; delete this file when it does.
#include "platform/Engine.h"
namespace Audio { bool Init(bool) { return true; } void Update() {} void Shutdown() {} }
