#pragma once
// No window: frames are drawn into an offscreen picture of the screen's size.

#include <memory>

#include "platform/render/RenderBackend.h"

// A backend that needs no video device (tests run it with the dummy video driver).
std::unique_ptr<RenderBackend> MakeHeadlessBackend();
