// salvo-server: shared boards where every score is proven by replaying its record.
#include <signal.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

#include "Api.h"
#include "HttpServer.h"
#include "Replayer.h"
#include "Settings.h"
#include "Signing.h"
#include "OpenStore.h"
#include "Verifier.h"

using namespace server;

namespace {

// Blocks SIGINT and SIGTERM in every thread; WaitForStop takes them.
sigset_t BlockStopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return set;
}

// sigwait needs both signals blocked already; either one ends the wait.
void WaitForStop(const sigset_t& set) {
    int signal = 0;
    sigwait(&set, &signal);
}

// Returns the process exit code. The verifier is declared first because the API's callback holds a
// reference to it, so it must be destroyed last.
int Serve(const Settings& settings, Store& store, const sigset_t& stops) {
    Verifier verifier(store, settings);
    Api api(store, settings, [&verifier] { verifier.Wake(); });
    HttpServer http(settings, api);
    std::string why;
    // Bound before any thread starts, so a failure can simply return.
    const int port = http.Bind(why);
    if (port < 0) {
        std::fprintf(stderr, "salvo-server: %s\n", why.c_str());
        return 1;
    }
    std::printf("listening on %s:%d (%s)\n", settings.host.c_str(), port, settings.tlsCert.empty() ? "http" : "https");
    // Into a pipe or file stdout is buffered in full; without the flush, whoever waits for this
    // line would not see it.
    std::fflush(stdout);
    verifier.Start(settings.verifiers);
    // Run holds this thread until Stop is called, so the signal is awaited on another.
    std::thread stopper([&] {
        WaitForStop(stops);
        http.Stop();
    });
    http.Run();
    stopper.join();
    verifier.Stop();
    std::fprintf(stderr, "salvo-server: stopped\n");
    return 0;
}

int VerifyOnly(const Settings& settings, Store& store, const sigset_t& stops) {
    Verifier verifier(store, settings);
    std::printf("verifying with %d threads\n", settings.verifiers);
    std::fflush(stdout);
    // At least one thread, since a process that only verifies would otherwise sit idle.
    verifier.Start(std::max(1, settings.verifiers));
    WaitForStop(stops);
    verifier.Stop();
    return 0;
}

int Hide(const Settings& settings, Store& store) {
    if (!store.HidePlayer(settings.hidePlayer)) {
        std::fprintf(stderr, "salvo-server: no player %s\n", settings.hidePlayer.c_str());
        return 1;
    }
    std::printf("player %s is off every board\n", settings.hidePlayer.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    Settings settings = Settings::Parse(arguments);
    if (!settings.error.empty()) {
        std::fprintf(stderr, "salvo-server: %s\n%s", settings.error.c_str(), Settings::Usage().c_str());
        return 2;
    }
    if (settings.help) {
        std::printf("%s", Settings::Usage().c_str());
        return 0;
    }
    // Taken before the store, the key file and the signal setup, so a replay child touches none of
    // them.
    if (settings.mode == Settings::Mode::ReplayChild) return Replayer::ChildMain(settings.maxGameSeconds);
    std::error_code ec;
    // ReplayInChild starts this path with execl, which does not search PATH, so the program's real
    // path is preferred to argv[0].
    settings.self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) settings.self = argv[0];
    // Only the API signs; verifiers and --hide need no key.
    if (settings.key.empty() && settings.mode == Settings::Mode::Serve) {
        std::string why;
        settings.key = Signing::Hex(Signing::RandomBytes(32));
        // A key that cannot be saved stops the start: it would be gone after a restart, and the
        // players' secrets with it.
        if (!Settings::MakeKeyFile(settings.keyFile, settings.key, why)) {
            std::fprintf(stderr, "salvo-server: %s\n", why.c_str());
            return 1;
        }
        std::fprintf(stderr, "salvo-server: made a new server key in %s; players' secrets derive from it\n",
                     settings.keyFile.c_str());
    }
    // Must precede OpenStore and every thread started below. New threads inherit the mask; one
    // without it could take SIGTERM by its default action and end the process before Stop runs.
    const sigset_t stops = BlockStopSignals();
    // A peer or a replay child gone away is an error of that write, never the end of the server.
    signal(SIGPIPE, SIG_IGN);
    try {
        // Owned here, so the store outlives the threads that Serve and VerifyOnly join before
        // returning.
        const std::unique_ptr<Store> opened = OpenStore(settings);
        Store& store = *opened;
        switch (settings.mode) {
            case Settings::Mode::Serve: return Serve(settings, store, stops);
            case Settings::Mode::VerifyOnly: return VerifyOnly(settings, store, stops);
            case Settings::Mode::Hide: return Hide(settings, store);
            // Already returned above; listed so the switch names this mode too.
            case Settings::Mode::ReplayChild: break;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "salvo-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
