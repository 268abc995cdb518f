/*
 * Keeps the switches in memory and mirrors them to the profile through BoolStore. Set and Load
 * both end in Apply, which passes the scales to the text and particle code and then tells the
 * listeners. Until Load has run, a switch not yet set reads off.
 */
#include "profile/Comfort.h"

#include <utility>
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "profile/BoolStore.h"

namespace {

struct Row {
    std::string_view key;
    std::string_view label;
};

// Rows are found by the enum's number, so their order must match ComfortSetting.
constexpr Row kRows[] = {
    {"ComfortColour", "Colour"},          {"ComfortLeftHanded", "Left hand"}, {"ComfortLessMotion", "Less motion"},
    {"ComfortLargerText", "Larger text"}, {"ComfortAimHelp", "Aim help"},
};

const Row& RowOf(ComfortSetting setting) { return kRows[static_cast<int>(setting)]; }

struct State {
    std::array<bool, Comfort::kAll.size()> on{};
    std::vector<std::pair<const void*, std::function<void()>>> listeners;
};

State& S() {
    // Built on first use, so it is ready whenever the first caller comes.
    static State state;
    return state;
}

void Apply() {
    // The scales are set before the listeners run, so a listener that lays out text already gets
    // the new size.
    Text::SizeStep(Comfort::TextScale());
    ParticleSystem::BurstLifeScale(Comfort::BurstScale());
    // A copy: a listener may stop listening while it is told.
    const auto listeners = S().listeners;
    for (const auto& [owner, listener] : listeners) listener();
}

}  // namespace

std::string_view Comfort::Key(ComfortSetting setting) { return RowOf(setting).key; }

std::string_view Comfort::Label(ComfortSetting setting) { return RowOf(setting).label; }

bool Comfort::On(ComfortSetting setting) { return S().on[static_cast<size_t>(setting)]; }

void Comfort::Set(ComfortSetting setting, bool on) {
    BoolStore::SetBool(Key(setting), on);
    S().on[static_cast<size_t>(setting)] = on;
    Apply();
}

void Comfort::Load() {
    // All switches are read before the single Apply, so no listener sees a half-loaded set.
    for (const ComfortSetting setting : kAll) S().on[static_cast<size_t>(setting)] = BoolStore::GetBool(Key(setting));
    Apply();
}

void Comfort::Listen(const void* owner, std::function<void()> listener) {
    // Removing the owner's old entry first keeps one listener per owner; the new one goes to the
    // end of the order.
    StopListening(owner);
    S().listeners.emplace_back(owner, std::move(listener));
}

void Comfort::StopListening(const void* owner) {
    auto& list = S().listeners;
    std::erase_if(list, [owner](const auto& entry) { return entry.first == owner; });
}

float Comfort::TextScale() { return On(ComfortSetting::LargerText) ? kLargerTextScale : 1.0f; }

float Comfort::BurstScale() { return On(ComfortSetting::LessMotion) ? kLessMotionBurstScale : 1.0f; }

bool Comfort::MotionAllowed() { return !On(ComfortSetting::LessMotion); }
