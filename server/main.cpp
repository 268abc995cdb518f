// salvo-server: shared boards where every score is proven by replaying its record.
#include <cstdio>
#include <string_view>
#include <vector>

#include "Settings.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    server::Settings settings = server::Settings::Parse(arguments);
    if (!settings.error.empty()) {
        std::fprintf(stderr, "salvo-server: %s\n%s", settings.error.c_str(), server::Settings::Usage().c_str());
        return 2;
    }
    if (settings.help) {
        std::printf("%s", server::Settings::Usage().c_str());
        return 0;
    }
    std::fprintf(stderr, "salvo-server: not serving yet\n");
    return 1;
}
