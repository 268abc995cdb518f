// Placeholder until the input service lands; delete this file when it does.
#include "platform/Engine.h"
namespace Input { void Init() {} void PollEvents() {} void Shutdown() {} }
namespace EventSystemHooks { void ProcessFrame() {} }
