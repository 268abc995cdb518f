#pragma once
// A real window: frames are drawn by an accelerated, vsynced renderer and shown every frame.

#include <memory>

#include "platform/render/RenderBackend.h"

// A backend that opens a resizable window when its renderer is created.
std::unique_ptr<RenderBackend> MakeWindowBackend();
