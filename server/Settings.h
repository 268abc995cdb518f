#pragma once
// The server's settings: the command line, with the server key from a file or the environment.
// Every limit has a default that suits one machine; each value is checked here, so a bad one is
// refused with a line naming the option instead of running with something else.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct Settings {
    // What the program does.
    enum class Mode { Serve, VerifyOnly, Hide, ReplayChild };
    Mode mode = Mode::Serve;

    std::string host = "127.0.0.1";
    int port = 8787;
    // The SQLite database lives here (salvo.db).
    std::filesystem::path data;
    // Or Redis: "HOST:PORT[,HOST:PORT...]", one instance or any nodes of a cluster.
    std::string redis;
    // HTTPS when both are given (PEM files).
    std::filesystem::path tlsCert;
    std::filesystem::path tlsKey;
    // The browser build's folder (index.html, salvo.js ...), served at /; empty serves none.
    std::filesystem::path web;
    // --hide PLAYER.
    std::string hidePlayer;

    // Players' secrets are HMACs of their ids under this key: from --key-file, else
    // SALVO_SERVER_KEY, else <data>/server.key (empty until made when that file is not there yet).
    std::string key;
    std::filesystem::path keyFile;

    // Threads answering requests (connections themselves cost no thread), open connections at
    // most, and verifier threads (0: none in this process).
    int httpThreads = 16;
    int maxConnections = 10000;
    int verifiers = 1;
    // A connection that sends or takes nothing for this long is closed, seconds.
    int ioTimeoutSeconds = 10;
    // Largest request body, bytes (a run's base64 record is 4/3 of it).
    size_t maxBody = 1u << 20;
    // Requests a minute from one player, and from one address.
    int playerPerMinute = 120;
    int addressPerMinute = 600;
    // New players a minute from one address.
    int signupsPerMinute = 20;
    // Records: most bytes, turns and game seconds a replay may take.
    size_t maxRecordBytes = 256u * 1024;
    int maxTurns = 20000;
    double maxGameSeconds = 6.0 * 3600;
    // Wall seconds one replay may take before it is stopped (and tried again later).
    int claimTimeoutSeconds = 120;
    // Claims of one run before it is rejected as unverifiable.
    int maxAttempts = 3;
    // Requests whose time is further off than this are refused, seconds.
    int clockSkewSeconds = 300;
    // The program itself, started as the replay child of each verification.
    std::filesystem::path self;

    // Empty when every argument was accepted; otherwise why the first bad one was refused.
    std::string error;
    bool help = false;

    // Parses the arguments after the program's name; environ supplies SALVO_SERVER_KEY.
    static Settings Parse(const std::vector<std::string_view>& arguments);
    // The usage text.
    static std::string Usage();
    // Writes key to a new file only the owner reads; false (with why) when it cannot or the file is there.
    static bool MakeKeyFile(const std::filesystem::path& file, const std::string& key, std::string& why);
};

}  // namespace server
