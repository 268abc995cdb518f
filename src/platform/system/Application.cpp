/*
 * Keeps the program-wide settings and requests in a single AppState that the Application and
 * Vibration calls read and write. Quit only raises a flag there, which stays up until ClearQuit.
 * Overrides for quitting, language and vibration are consulted before the real platform is asked.
 * Without a window, OpenURL and SetSleepTimeout stop once the request is recorded, so SDL is left
 * alone.
 */
#include "platform/system/Application.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/TextCase.h"
#include "platform/render/Graphics.h"

namespace {

struct AppState {
    int targetFrameRate = 60;
    int sleepTimeout = SleepTimeout::SystemSetting;
    std::vector<std::string> openedUrls;
    std::string languageOverride;
    int vibrations = 0;
    int lastVibration = 0;
    bool simulatedVibration = false;
    bool quit = false;
    // Three states: empty asks the platform, while true or false forces canQuit's answer.
    std::optional<bool> canQuitOverride;
};

// Built on first use, so a call made during another file's static initialisation still finds it
// constructed.
AppState& State() {
    static AppState state;
    return state;
}

// An absolute http(s) address with a host and no spaces or control characters.
bool IsWebAddress(std::string_view url) {
    const size_t rest = TextCase::WebSchemeLength(url);
    if (rest == 0) return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    // The unsigned cast matters: where char is signed, UTF-8 bytes from 0x80 up would be negative
    // and count as control characters.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

std::string EnvLocale() {
    // Earlier names win. Unset, empty, "C" and "POSIX" values are passed over so a later variable
    // can still name a language.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value && std::string_view(value) != "C" && std::string_view(value) != "POSIX") return value;
    }
    // GNU LANGUAGE is a colon-separated preference list.
    if (const char* value = std::getenv("LANGUAGE"); value && *value) {
        const std::string_view list(value);
        return std::string(list.substr(0, list.find(':')));
    }
    return {};
}

}  // namespace

int Application::targetFrameRate() { return State().targetFrameRate; }

void Application::targetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

void Application::Quit() { State().quit = true; }

bool Application::quitRequested() { return State().quit; }

void Application::ClearQuit() { State().quit = false; }

bool Application::canQuit() {
    if (State().canQuitOverride) return *State().canQuitOverride;
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

void Application::OverrideCanQuit(std::optional<bool> value) { State().canQuitOverride = value; }

bool Application::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Debug::LogError("OpenURL refused, not an http or https address: " + std::string(url));
        return false;
    }
    // Recorded before the window check and the SDL call, so OpenedURLs also lists pages the
    // browser failed to open; refused addresses never get here.
    State().openedUrls.emplace_back(url);
    if (!Graphics::window()) {
        Debug::Log("OpenURL: " + std::string(url));
        return true;
    }
    // A string_view need not end in a null character, which SDL_OpenURL relies on, hence the copy.
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) {
        Debug::LogWarning("OpenURL failed for " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}

const std::vector<std::string>& Application::OpenedURLs() { return State().openedUrls; }

void Application::ClearOpenedURLs() { State().openedUrls.clear(); }

std::string Application::systemLanguage() {
    if (!State().languageOverride.empty()) return State().languageOverride;
    // SDL hands over the list, most preferred first, and the caller must free it. The first entry
    // is copied into locale before SDL_free because its strings go with the list. If it yields no
    // usable code, the environment is tried instead.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string locale;
        if (locales[0].language) {
            locale = locales[0].language;
            if (locales[0].country) locale += std::string("_") + locales[0].country;
        }
        SDL_free(locales);
        if (std::string code = LanguageFromLocale(locale); !code.empty()) return code;
    }
    return LanguageFromLocale(EnvLocale());
}

void Application::OverrideSystemLanguage(std::string_view language) { State().languageOverride.assign(language); }

std::string Application::LanguageFromLocale(std::string_view locale) {
    // "ll_RR.encoding@modifier" or "ll-Ssss-RR"
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t split = locale.find_first_of("_-");
    const std::string language = TextCase::Lower(locale.substr(0, split));
    // Leaves only two- or three-letter codes: "C" is too short and "POSIX" too long, so both give
    // an empty result.
    if (language.size() < 2 || language.size() > 3) return {};
    for (const char c : language)
        if (c < 'a' || c > 'z') return {};

    if (language == "zh") {
        // A script subtag decides; otherwise the regions that write traditional characters.
        bool traditional = false;
        // Walks the subtags after the language. A script returns at once, but a region only sets
        // the flag, since a script may still follow: "zh-TW-Hans" gives "zh-Hans", "zh_HK" gives
        // "zh-Hant" and plain "zh" falls to "zh-Hans".
        std::string_view rest = split == std::string_view::npos ? std::string_view() : locale.substr(split + 1);
        while (!rest.empty()) {
            const size_t end = rest.find_first_of("_-");
            const std::string part = TextCase::Lower(rest.substr(0, end));
            if (part == "hans") return "zh-Hans";
            if (part == "hant") return "zh-Hant";
            if (part == "tw" || part == "hk" || part == "mo") traditional = true;
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        return traditional ? "zh-Hant" : "zh-Hans";
    }
    // Retired codes some systems still report, and Norwegian's two written forms.
    if (language == "iw") return "he";
    if (language == "in") return "id";
    if (language == "ji") return "yi";
    if (language == "nb" || language == "nn") return "no";
    return language;
}

std::string Application::platform() {
    const std::string name = SDL_GetPlatform();
    return name == "Mac OS X" ? "macOS" : name;
}

void Application::SetSleepTimeout(int value) {
    // Stored before the window check so sleepTimeout reports it in a headless run too.
    State().sleepTimeout = value;
    if (!Graphics::window()) return;
    if (value == SleepTimeout::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

int Application::sleepTimeout() { return State().sleepTimeout; }

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(int, salvo_can_vibrate, (), {
    return (typeof navigator.vibrate === "function" && matchMedia("(pointer: coarse)").matches) ? 1 : 0;
});
EM_JS(void, salvo_vibrate, (int ms), {
    try { navigator.vibrate(ms); } catch (e) {}
});
// clang-format on
#endif

bool Vibration::available() {
    if (State().simulatedVibration) return true;
#ifdef __EMSCRIPTEN__
    return salvo_can_vibrate() != 0;
#else
    return false;
#endif
}

void Vibration::SimulateDevice(bool canVibrate) { State().simulatedVibration = canVibrate; }

void Vibration::Vibrate(int milliseconds) {
    // Counted and logged whether or not the device can vibrate, so a run without one can still
    // check what was asked for.
    ++State().vibrations;
    State().lastVibration = milliseconds;
    Debug::Log("Vibrate " + std::to_string(milliseconds) + " ms");
#ifdef __EMSCRIPTEN__
    salvo_vibrate(milliseconds);
#endif
}

int Vibration::count() { return State().vibrations; }

int Vibration::lastMilliseconds() { return State().lastVibration; }
