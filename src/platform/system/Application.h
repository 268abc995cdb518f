#pragma once
// The running program: frame rate, quitting, web pages, the system language and platform.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Values for Application::SetSleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Application {
public:
    Application() = delete;

    // Frames per second the window loop aims for; 0 or less: as fast as the display allows.
    static int targetFrameRate();
    static void targetFrameRate(int framesPerSecond);

    // Ends the run after this frame.
    static void Quit();
    // True once Quit was asked for (also by closing the window).
    static bool quitRequested();
    // Forgets an earlier Quit (the engine, when it starts and stops).
    static void ClearQuit();
    // False where the program cannot end itself (a web page cannot close its tab), so
    // nothing there may offer to quit.
    static bool canQuit();
    // Replaces canQuit (tests, the harness); nullopt gives the real one back.
    static void OverrideCanQuit(std::optional<bool> value);

    // Opens an http or https page in the browser (headless: only recorded); anything else is
    // logged and refused. False when refused or the browser could not be asked.
    static bool OpenURL(std::string_view url);
    // Pages opened since the last ClearOpenedURLs (both backends).
    static const std::vector<std::string>& OpenedURLs();
    static void ClearOpenedURLs();

    // Language of the system: "en", "ko", "zh-Hans", "zh-Hant", ...; "" when unknown.
    static std::string systemLanguage();
    // Replaces the system language (tests, the harness); empty gives the real one back.
    static void OverrideSystemLanguage(std::string_view language);
    // Language code of a locale name: "ko_KR.UTF-8" -> "ko", "zh_TW" -> "zh-Hant", "C" -> "".
    static std::string LanguageFromLocale(std::string_view locale);

    // Operating system name ("Linux", "Windows", "macOS", "Android", "iOS", ...).
    static std::string platform();

    // Seconds without input before the screen may dim, or a SleepTimeout value.
    static void SetSleepTimeout(int value);
    static int sleepTimeout();
};

// Haptic feedback: the browser on a phone buzzes through the page's vibration call; a desktop
// has none, so a buzz there is only logged and counted.
class Vibration {
public:
    Vibration() = delete;

    // True where the device can vibrate: a touch screen whose browser offers vibration, or a
    // device stood in for by SimulateDevice.
    static bool available();
    // Headless runs and tests stand in for a phone that can (or cannot) vibrate; reset by Engine::Init.
    static void SimulateDevice(bool canVibrate);
    // One short buzz of milliseconds.
    static void Vibrate(int milliseconds = 30);
    // Buzzes asked for since start, and the length of the last one (milliseconds).
    static int count();
    static int lastMilliseconds();
};
