/*
 * Passes log lines through Write, which copies them into the test buffers when asked and then
 * hands them to a spdlog logger on stderr. Logger and buffers share one LogState, built on first
 * use. Buffering happens before the logger's level filter, so SetQuiet silences the console while
 * tests still see the lines.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::vector<std::string> captured;
    std::vector<std::string> errors;
    bool capturing = false;
    bool keepingErrors = false;  // set by the first ClearLoggedErrors (the test listener)

    LogState() { Name("app"); }

    void Name(std::string_view name) {
        // Carries the level over, so renaming after SetQuiet(true) stays quiet. The constructor's
        // call has no logger yet and falls back to info.
        const auto level = logger ? logger->level() : spdlog::level::info;
        // The _st sink takes no lock, and neither do the buffers, so log calls must not overlap
        // across threads.
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_st>();
        logger = std::make_shared<spdlog::logger>(std::string(name), std::move(sink));
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger->set_level(level);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(spdlog::level::level_enum level, std::string_view text) {
    LogState& state = State();
    if (state.capturing) state.captured.emplace_back(text);
    if (state.keepingErrors && level >= spdlog::level::err) state.errors.emplace_back(text);
    // Text goes in as an argument, so braces inside it are not parsed as a format.
    state.logger->log(level, "{}", text);
}

}  // namespace

namespace Debug {

void Log(std::string_view text) { Write(spdlog::level::info, text); }
void LogWarning(std::string_view text) { Write(spdlog::level::warn, text); }
void LogError(std::string_view text) { Write(spdlog::level::err, text); }

void StartCapture() {
    State().captured.clear();
    State().capturing = true;
}

const std::vector<std::string>& CapturedLines() { return State().captured; }

bool WasLogged(std::string_view text) {
    const auto& lines = State().captured;
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

const std::vector<std::string>& LoggedErrors() { return State().errors; }

void ClearLoggedErrors() {
    State().errors.clear();
    // Nothing in this file turns this off again.
    State().keepingErrors = true;
}

void SetName(std::string_view name) { State().Name(name); }

void SetQuiet(bool quiet) { State().logger->set_level(quiet ? spdlog::level::off : spdlog::level::info); }

}  // namespace Debug
