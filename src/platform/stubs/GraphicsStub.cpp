// Placeholder until the drawing service lands; delete this file when it does.
#include "platform/Engine.h"
namespace Graphics { bool Init(const EngineOptions&) { return true; } void RenderFrame() {} void Shutdown() {} }
