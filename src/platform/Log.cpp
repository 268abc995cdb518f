/*
 * Sends messages to one stderr logger created on first use and, once capture is started, keeps
 * their text in memory for later queries.
 */
#include "platform/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::vector<std::string> captured;
    bool capturing = false;

    LogState() {
        logger = spdlog::stderr_color_st("salvo");
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    }
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(spdlog::level::level_enum level, std::string_view text) {
    LogState& state = State();
    // Captured before the logger applies its level, so lines are still kept while SetQuiet(true)
    // silences the output.
    if (state.capturing) state.captured.emplace_back(text);
    // The text is passed as an argument, so braces in a message are not parsed as format fields.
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
    // Matches a whole captured line exactly; a substring does not count.
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

void SetQuiet(bool quiet) {
    State().logger->set_level(quiet ? spdlog::level::off : spdlog::level::info);
}

}  // namespace Debug
