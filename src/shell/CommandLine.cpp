/*
 * Turns the argument list into a CommandLine in one pass from left to right. For each option,
 * Parse uses its local helpers to fetch the value and hand it to a parser, which returns nothing
 * for text it refuses. The first refusal fills error and ends the loop, and the checks on combined
 * options run only while error is empty. Options read before a refusal stay applied, so callers
 * must look at error before they use the rest.
 */
#include "shell/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "services/ServiceApi.h"

namespace {

// These texts repeat the limits that the parsers enforce, such as kMaxSeconds and kMaxSide, so a
// changed limit has to be changed here as well.
constexpr const char* kSecondsForm = "a number of seconds from 0 to 10000000";
constexpr const char* kSeedForm = "a whole number from 0 to 4294967295";
constexpr const char* kSizeForm = "WIDTHxHEIGHT in pixels, each from 1 to 16384 (for example 540x960)";
constexpr const char* kCountForm = "a whole number from 1 to 1000000";
constexpr const char* kSpeedForm = "1, 2 or 4";
constexpr const char* kTextForm = "a value";
constexpr const char* kFileForm = "a file name";

bool AllDigits(std::string_view text) {
    // Without this test an empty text would pass, since the loop would find nothing to refuse.
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Decimal digits only (no sign, no spaces) into an unsigned value no larger than max.
std::optional<uint64_t> Digits(std::string_view text, uint64_t max) {
    if (!AllDigits(text)) return std::nullopt;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports a number too large for 64 bits through ec, and the last test applies the
    // caller's own limit. With max 4, "5" is refused and "04" gives 4.
    if (ec != std::errc{} || end != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

std::string Refusal(std::string_view option, std::string_view form, std::string_view value) {
    // For --speed with the value 3 the message reads: --speed: expected 1, 2 or 4, got "3".
    std::string message(option);
    message += ": expected ";
    message += form;
    message += ", got \"";
    message += value;
    message += '"';
    return message;
}

}  // namespace

std::optional<float> CommandLine::ParseSeconds(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // strtod reads up to a terminating zero, which a string_view does not promise, so it works on
    // a copy.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // The end test refuses trailing text such as "5s". strtod also accepts "inf" and "nan", which
    // isfinite turns away, while "1e3" passes as 1000.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value) || value < 0.0 || value > kMaxSeconds)
        return std::nullopt;
    return static_cast<float>(value);
}

std::optional<uint32_t> CommandLine::ParseSeed(std::string_view text) {
    // The limit makes the narrowing to 32 bits below lossless.
    const auto value = Digits(text, UINT32_MAX);
    if (!value) return std::nullopt;
    return static_cast<uint32_t>(*value);
}

std::optional<std::pair<int, int>> CommandLine::ParseSize(std::string_view text) {
    // The split is at the first x: "540x960" gives 540 and 960. "540x" leaves an empty height and
    // "540x960x2" leaves "960x2", and Digits refuses both.
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos) return std::nullopt;
    const auto width = Digits(text.substr(0, cross), kMaxSide);
    const auto height = Digits(text.substr(cross + 1), kMaxSide);
    if (!width || !height || *width == 0 || *height == 0) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(*width), static_cast<int>(*height)};
}

std::optional<int> CommandLine::ParseSpeed(std::string_view text) {
    const auto value = Digits(text, 4);
    // Digits has already refused numbers above 4, so this drops 0 and 3.
    if (!value || (*value != 1 && *value != 2 && *value != 4)) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<int> CommandLine::ParseCount(std::string_view text) {
    const auto value = Digits(text, 1000000);
    if (!value || *value == 0) return std::nullopt;
    return static_cast<int>(*value);
}

bool CommandLine::ServerAddress(const std::string& option, const char* environment, std::string& server,
                                std::string& why) {
    server = option;
    // The option is taken as it stands, since Parse has already put it through ValidServer. The
    // environment is not even checked then, so a bad value there cannot block a good option. An
    // empty variable counts as unset.
    if (!server.empty() || !environment || !*environment) return true;
    if (ServiceApi::ValidServer(environment, server, why)) return true;
    // The prefix tells the user that the bad address came from the environment and not from the
    // command line.
    why = "SALVO_SERVER: " + why;
    return false;
}

CommandLine CommandLine::Parse(const std::vector<std::string_view>& arguments, EngineOptions engine) {
    CommandLine line;
    // The options passed in serve as defaults; an argument overwrites only the fields it names.
    line.engine = std::move(engine);
    // The first option a replay has no use for: it plays its record as it is.
    std::string_view besideReplay;
    for (size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
        const std::string_view option = arguments[i];
        // Only noted here and judged after the loop, because --replay may come later: "--seed 5
        // --replay run" is refused with --seed named.
        if (besideReplay.empty() && option != "--replay" && option != "--headless" && option != "--size" &&
            option != "--help" && option != "-h")
            besideReplay = option;
        // The option's value, or none (and the refusal said) when the line ends first.
        auto value = [&](const char* form) -> std::optional<std::string_view> {
            if (i + 1 >= arguments.size()) {
                line.error = std::string(option) + ": missing value, expected " + form;
                return std::nullopt;
            }
            // Moving i past the value keeps the loop from reading it as an option. The next
            // argument is taken whatever it looks like, so "--scene --headless" asks for a scene
            // named "--headless".
            return arguments[++i];
        };
        // A file name: any non-empty value.
        auto file = [&](std::filesystem::path& out) {
            const auto text = value(kFileForm);
            if (!text) return;
            // An empty path means that the option was not given, so an empty value must be refused
            // here or it would pass unnoticed.
            if (text->empty())
                line.error = Refusal(option, kFileForm, *text);
            else
                out = std::string(*text);
        };
        // Takes the value through parse into out, or refuses it naming the option and form.
        auto take = [&](const char* form, auto parse, auto& out) {
            const auto text = value(form);
            if (!text) return;
            // out is written only on success, so a refused value leaves the default in place.
            if (const auto parsed = parse(*text))
                out = *parsed;
            else
                line.error = Refusal(option, form, *text);
        };
        if (option == "--headless") {
            line.engine.headless = true;
        } else if (option == "--scene") {
            if (const auto text = value(kTextForm)) line.scene = *text;
        } else if (option == "--screenshot") {
            if (const auto text = value(kTextForm)) line.screenshot = std::string(*text);
        } else if (option == "--data-dir") {
            if (const auto text = value(kTextForm)) line.engine.dataDir = std::string(*text);
        } else if (option == "--seconds") {
            float seconds = 0.0f;
            take(kSecondsForm, ParseSeconds, seconds);
            // seconds stays empty unless a value was accepted, which keeps "--seconds 0" distinct
            // from no limit given.
            if (line.error.empty()) line.seconds = seconds;
        } else if (option == "--seed") {
            // Under --autoplay a seed of 0 counts as not given and becomes 1 at the end.
            take(kSeedForm, ParseSeed, line.engine.seed);
        } else if (option == "--size") {
            // Starting from the current size means that a refused value writes the same size back.
            std::pair<int, int> size{line.engine.screenWidth, line.engine.screenHeight};
            take(kSizeForm, ParseSize, size);
            line.engine.screenWidth = size.first;
            line.engine.screenHeight = size.second;
        } else if (option == "--games") {
            take(kCountForm, ParseCount, line.games);
        } else if (option == "--max-turns") {
            // ParseCount refuses 0, so the default of 0 can only mean that the option was absent.
            take(kCountForm, ParseCount, line.maxTurns);
        } else if (option == "--speed") {
            take(kSpeedForm, ParseSpeed, line.speed);
        } else if (option == "--replay") {
            file(line.replay);
        } else if (option == "--record") {
            file(line.record);
        } else if (option == "--resume-with") {
            file(line.resumeWith);
        } else if (option == "--autoplay") {
            line.autoplay = true;
        } else if (option == "--jitter") {
            line.jitter = true;
        } else if (option == "--server") {
            if (const auto text = value("an http:// or https:// address")) {
                std::string why;
                if (!ServiceApi::ValidServer(*text, line.server, why)) line.error = "--server: " + why;
            }
        } else if (option == "--startup-stamp") {
            line.startupStamp = true;
        } else if (option == "--help" || option == "-h") {
            line.help = true;
        } else {
            line.error = "unknown option: " + std::string(option);
        }
    }
    // Testing error first keeps the message of an earlier refusal. Only --headless, --size and the
    // help options may stand beside --replay.
    if (line.error.empty() && !line.replay.empty() && !besideReplay.empty())
        line.error = "--replay: " + std::string(besideReplay) +
                     " has no use with it; a replay plays its record as it is, on a profile in memory";
    if (line.error.empty() && !line.resumeWith.empty() && line.autoplay)
        line.error = "--resume-with: --autoplay has no use with it; the record given plays the run on";
    // An autoplayed run is repeatable: without --seed it plays seed 1.
    if (line.autoplay && line.engine.seed == 0) line.engine.seed = 1;
    return line;
}
