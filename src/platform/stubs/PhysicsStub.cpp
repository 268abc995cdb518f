// Placeholder until the physics service lands; delete this file when it does.
#include "platform/Engine.h"
namespace Physics2D { void Step(float) {} void Reset() {} }
