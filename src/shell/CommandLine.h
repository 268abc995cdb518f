#pragma once
// The desktop command line: each option's value is checked here, so a bad value is refused
// with a message naming the option and its accepted form instead of running something else.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

// What the command line asks for.
struct CommandLine {
    EngineOptions engine;
    std::string scene;
    std::optional<float> seconds;
    std::filesystem::path screenshot;
    bool startupStamp = false;
    bool autoplay = false;
    int games = 1;
    int maxTurns = 0;
    int speed = 1;        // volley speed the autoplayer picks: 1, 2 or 4
    bool jitter = false;  // headless autoplay frames of varied length
    // A run's record to play back (--replay), and where runs are recorded (--record).
    std::filesystem::path replay;
    std::filesystem::path record;
    // The Salvo service's address (--server), normalised; empty: none given.
    std::string server;
    // A record of the run to finish the profile's interrupted run with (--resume-with).
    std::filesystem::path resumeWith;
    bool help = false;
    // Empty when every argument was accepted; otherwise why the first bad one was refused.
    std::string error;

    // Parses the arguments after the program's name onto the given start options.
    static CommandLine Parse(const std::vector<std::string_view>& arguments, EngineOptions engine);

    // Seconds of game time to run: a finite number from 0 to kMaxSeconds, or none.
    static std::optional<float> ParseSeconds(std::string_view text);
    // A random seed: decimal digits only, 0 to 4294967295, or none.
    static std::optional<uint32_t> ParseSeed(std::string_view text);
    // A frame size "WxH" in pixels, each side 1 to kMaxSide, or none.
    static std::optional<std::pair<int, int>> ParseSize(std::string_view text);
    // A volley speed: 1, 2 or 4, or none.
    static std::optional<int> ParseSpeed(std::string_view text);
    // The service's address from --server, else from the environment's value (SALVO_SERVER);
    // "" when neither is set. False (why set) when the one that counts is not an address.
    static bool ServerAddress(const std::string& option, const char* environment, std::string& server,
                              std::string& why);
    // A count: decimal digits only, 1 to 1000000, or none.
    static std::optional<int> ParseCount(std::string_view text);

    // Longest run --seconds accepts (about 116 days; the frame count stays in range).
    static constexpr double kMaxSeconds = 10000000.0;
    static constexpr int kMaxSide = 16384;
};
