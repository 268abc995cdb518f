/*
 * Turns the command line into a Settings value and manages the server key's file. Parse walks the
 * arguments through a table of options, then checks the combination and finds the key; the first
 * problem lands in `error` and stops further checks. It writes nothing to disk: when the data
 * folder has no key yet, it leaves `key` empty with `keyFile` set, and MakeKeyFile can create that
 * file. ReadKeyFile and MakeKeyFile agree on a key followed by a line end.
 */
#include "Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "redis/Endpoint.h"

namespace server {

namespace {

// A whole number from lo to hi, or false.
bool ParseInt(std::string_view text, long long lo, long long hi, long long& out) {
    if (text.empty()) return false;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end is compared too: "12x"
    // is refused, not read as 12. `out` is untouched on failure.
    if (ec != std::errc{} || end != text.data() + text.size() || value < lo || value > hi) return false;
    out = value;
    return true;
}

// "HOST:PORT" with a port from 0 (any free one) to 65535.
bool ParseListen(std::string_view text, std::string& host, int& port) {
    // The last colon splits, so "[::1]:8787" gives host "[::1]" and port 8787.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    long long p = 0;
    if (!ParseInt(text.substr(colon + 1), 0, 65535, p)) return false;
    host = std::string(text.substr(0, colon));
    port = static_cast<int>(p);
    return true;
}

// Returns false, leaving `key` as it was, when the file cannot be opened. Line ends at the tail
// are dropped, so a key saved by an editor or by MakeKeyFile compares equal to the bare text;
// other spaces stay part of the key.
bool ReadKeyFile(const std::filesystem::path& file, std::string& key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    key = text.str();
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    return true;
}

}  // namespace

Settings Settings::Parse(const std::vector<std::string_view>& arguments) {
    Settings s;
    std::filesystem::path keyFile;
    // Options with a value: each parses its text or says what it takes.
    using Apply = std::function<bool(std::string_view)>;
    // Makes a parser for a number field of any integer type. The returned lambda keeps a reference
    // to the field, so the field must outlive the table; `s` and `keyFile` do.
    const auto count = [](auto& field, long long lo, long long hi) {
        return [&field, lo, hi](std::string_view v) {
            long long n = 0;
            if (!ParseInt(v, lo, hi, n)) return false;
            field = static_cast<std::remove_reference_t<decltype(field)>>(n);
            return true;
        };
    };
    const auto path = [](std::filesystem::path& field) {
        return [&field](std::string_view v) {
            field = std::filesystem::path(v);
            return !v.empty();
        };
    };
    // Each option maps to its parser and the text shown when the value is missing or refused. The
    // bounds are written once as numbers and again as text, so change both together: 64ll << 20 is
    // the 67108864 in its message.
    const std::map<std::string_view, std::pair<Apply, std::string_view>> valued = {
        {"--listen", {[&](std::string_view v) { return ParseListen(v, s.host, s.port); }, "HOST:PORT"}},
        {"--data", {path(s.data), "a folder"}},
        {"--redis",
         {[&](std::string_view v) {
              s.redis = std::string(v);
              return Endpoint::ParseList(v).has_value();
          },
          "HOST:PORT[,HOST:PORT...]"}},
        {"--tls-cert", {path(s.tlsCert), "a PEM file"}},
        {"--tls-key", {path(s.tlsKey), "a PEM file"}},
        {"--web", {path(s.web), "a folder"}},
        {"--key-file", {path(keyFile), "a file"}},
        {"--hide",
         {[&](std::string_view v) {
              s.hidePlayer = std::string(v);
              // The mode options overwrite one another, so the last one given wins.
              s.mode = Mode::Hide;
              return !v.empty();
          },
          "a player id"}},
        {"--http-threads", {count(s.httpThreads, 1, 1024), "1 to 1024"}},
        {"--max-connections", {count(s.maxConnections, 1, 1000000), "1 to 1000000"}},
        {"--verifiers", {count(s.verifiers, 0, 256), "0 to 256"}},
        {"--io-timeout", {count(s.ioTimeoutSeconds, 1, 3600), "1 to 3600 seconds"}},
        {"--max-body", {count(s.maxBody, 1024, 64ll << 20), "1024 to 67108864 bytes"}},
        {"--player-rate", {count(s.playerPerMinute, 1, 1000000), "1 to 1000000 a minute"}},
        {"--address-rate", {count(s.addressPerMinute, 1, 1000000), "1 to 1000000 a minute"}},
        {"--signup-rate", {count(s.signupsPerMinute, 1, 1000000), "1 to 1000000 a minute"}},
        {"--max-record", {count(s.maxRecordBytes, 64, 1ll << 20), "64 to 1048576 bytes"}},
        {"--max-turns", {count(s.maxTurns, 1, 1000000), "1 to 1000000"}},
        {"--max-game-seconds", {count(s.maxGameSeconds, 1, 10000000), "1 to 10000000"}},
        {"--claim-timeout", {count(s.claimTimeoutSeconds, 1, 86400), "1 to 86400 seconds"}},
        {"--max-attempts", {count(s.maxAttempts, 1, 100), "1 to 100"}},
    };
    // Stops at the first error, so a later argument cannot replace its message.
    for (size_t i = 0; i < arguments.size() && s.error.empty(); ++i) {
        const std::string_view a = arguments[i];
        if (a == "--help" || a == "-h") {
            s.help = true;
        } else if (a == "--verify-only") {
            s.mode = Mode::VerifyOnly;
        } else if (a == "--replay-child") {
            s.mode = Mode::ReplayChild;
        } else if (const auto it = valued.find(a); it != valued.end()) {
            // The next argument is taken as the value whatever it looks like: "--data --web" names
            // a folder called "--web". The ++i below steps past it, and the error text then quotes
            // that same argument.
            if (i + 1 >= arguments.size()) {
                s.error = std::string(a) + " needs a value: " + std::string(it->second.second);
            } else if (!it->second.first(arguments[++i])) {
                s.error = std::string(a) + " takes " + std::string(it->second.second) + ", not \"" +
                          std::string(arguments[i]) + "\"";
            }
        } else {
            s.error = "unknown option " + std::string(a);
        }
    }
    // Help and the replay child need neither a store nor a key, so they skip the checks below.
    if (!s.error.empty() || s.help || s.mode == Mode::ReplayChild) return s;
    if (s.tlsCert.empty() != s.tlsKey.empty()) s.error = "--tls-cert and --tls-key go together";
    // Equal emptiness means both or neither were given; exactly one store must be named.
    if (s.error.empty() && s.data.empty() == s.redis.empty())
        s.error = "one of --data DIR (the folder of the database) or --redis HOST:PORT[,...] is needed";
    // Hiding a player does without the server key. For the other modes --key-file comes first,
    // then the environment variable, then the data folder's own file.
    if (s.error.empty() && s.mode != Mode::Hide) {
        const char* env = std::getenv("SALVO_SERVER_KEY");
        if (keyFile.empty() && env) {
            s.key = env;
        } else if (keyFile.empty() && s.data.empty()) {
            // Servers sharing a Redis must share one key: none is made for them.
            s.error = "--redis needs the server key: --key-file FILE or SALVO_SERVER_KEY";
        } else {
            // Without a key given, the data folder keeps one (made by the first start).
            s.keyFile = keyFile.empty() ? s.data / "server.key" : keyFile;
            // Only the data folder's own key may be missing, and only when the file does not
            // exist. A named file that cannot be read, or an own file that exists but cannot be
            // opened, is an error, so an existing key is never taken for a first start.
            const bool own = keyFile.empty();
            if (!ReadKeyFile(s.keyFile, s.key) && !(own && !std::filesystem::exists(s.keyFile)))
                s.error = "cannot read the key file " + s.keyFile.string();
        }
        // The length is measured after the line ends are stripped. An empty key is let through for
        // the first start, when there is none yet.
        if (s.error.empty() && !s.key.empty() && s.key.size() < 16)
            s.error = "the server key (--key-file FILE or SALVO_SERVER_KEY) needs at least 16 bytes";
    }
    return s;
}

// Plain text: the defaults in parentheses are typed here by hand and must be edited when a default
// changes.
std::string Settings::Usage() {
    return "usage: salvo-server --listen HOST:PORT --data DIR [--key-file FILE] [--web DIR]\n"
           "                    [--tls-cert FILE --tls-key FILE] [limits]\n"
           "       salvo-server --verify-only --data DIR [--key-file FILE] [--verifiers N]\n"
           "       salvo-server --hide PLAYER --data DIR\n"
           "  --listen HOST:PORT   where to answer (default 127.0.0.1:8787; port 0 takes a free one)\n"
           "  --data DIR           the folder of the database (salvo.db)\n"
           "  --redis HOST:PORT,.. Redis (one instance, or any nodes of a cluster) instead of --data\n"
           "  --key-file FILE      the server key players' secrets derive from (else SALVO_SERVER_KEY,\n"
           "                       else DIR/server.key, made at the first start; with --redis one\n"
           "                       of the first two is needed)\n"
           "  --web DIR            the browser build's folder, served at /\n"
           "  --tls-cert, --tls-key  PEM files: serve HTTPS\n"
           "  --verify-only        verify pending runs and answer nothing\n"
           "  --hide PLAYER        take a player off every board (kept, not deleted)\n"
           "limits: --http-threads N (16) --max-connections N (10000) --verifiers N (1)\n"
           "        --io-timeout S (10) --max-body BYTES (1048576)\n"
           "        --player-rate N (120/min) --address-rate N (600/min) --signup-rate N (20/min)\n"
           "        --max-record BYTES (262144) --max-turns N (20000) --max-game-seconds S (21600)\n"
           "        --claim-timeout S (120) --max-attempts N (3)\n"
           "The first line the server prints is \"listening on HOST:PORT\".\n";
}

bool Settings::MakeKeyFile(const std::filesystem::path& file, const std::string& key, std::string& why) {
    std::error_code ec;
    // The result is not checked, because a missing folder makes the open below fail and report
    // why.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Readable by the server's user alone, and never over a key that is there.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        why = "cannot make the key file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    const std::string line = key + "\n";
    // A short write counts as failure, and fsync must succeed before the key is reported as made:
    // secrets derived from a key lost in a power cut could not be derived again.
    const bool ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && fsync(fd) == 0;
    close(fd);
    if (!ok) {
        // A partial file must not stay: the next start would read the cut-off key as the real one,
        // and O_EXCL would refuse to replace it.
        std::filesystem::remove(file, ec);
        why = "cannot write the key file " + file.string();
    }
    return ok;
}

}  // namespace server
