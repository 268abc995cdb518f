// Synthesises every sound clip of the game into the folder given on the command line.
// Optional further arguments restrict the run to the named clips (for quick listening).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "Required.h"
#include "Sound.h"
#include "Wav.h"

namespace {

SoundSet AllSounds() {
    SoundSet set;
    AddUiSounds(set);
    AddPlaySounds(set);
    AddBlockSounds(set);
    AddRewardSounds(set);
    AddResultSounds(set);
    AddRocketSounds(set);
    AddMusic(set);
    return set;
}

bool CoversRequired(const SoundSet& set) {
    std::set<std::string> names;
    for (const Sound& s : set) {
        if (!names.insert(s.name).second) {
            std::fprintf(stderr, "soundgen: %s is made twice\n", s.name.c_str());
            return false;
        }
    }
    bool ok = true;
    for (const std::string& name : RequiredSounds()) {
        if (names.count(name) == 0) {
            std::fprintf(stderr, "soundgen: no recipe for required sound %s\n", name.c_str());
            ok = false;
        }
    }
    return ok;
}

// Reads the written file back and checks it is a playable clip of the right shape.
bool Verify(const Sound& s, const std::string& path, int rate) {
    const WavInfo w = ReadWav(path);
    const auto fail = [&](const char* why) {
        std::fprintf(stderr, "soundgen: %s: %s\n", path.c_str(), why);
        return false;
    };
    if (!w.valid || w.rate != rate || w.channels != 1 || w.bits != 16) return fail("not 16-bit mono PCM");
    if (w.peak < 0.1f) return fail("silent");
    if (w.peak > 0.999f) return fail("clipped");
    switch (s.kind) {
        case Kind::Effect:
            if (w.seconds < 0.03 || w.seconds > 0.7) return fail("effect length outside 0.03..0.7 s");
            if (w.edge > 0.01f) return fail("effect starts or ends with a click");
            break;
        case Kind::Loop:
            if (w.seconds < 0.2 || w.seconds > 2.0) return fail("loop length outside 0.2..2 s");
            break;
        case Kind::Music:
            if (w.seconds < 16 || w.seconds > 30) return fail("music loop outside 16..30 s");
            break;
    }
    // Repeating clips must run from their end into their start like any two neighbouring samples.
    if (s.kind != Kind::Effect && w.seam > std::max(w.roughness, 0.02f)) return fail("loop seam jumps");
    return true;
}

bool Make(const Sound& s, const std::filesystem::path& dir) {
    const Clip clip = s.make();
    const std::string path = (dir / (s.name + ".wav")).string();
    if (clip.samples.empty()) {
        std::fprintf(stderr, "soundgen: %s came out empty\n", s.name.c_str());
        return false;
    }
    if (!WriteWav(path, clip)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return false;
    }
    return Verify(s, path, clip.rate);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: salvo_soundgen OUTPUT_DIR [NAME...]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::set<std::string> only(argv + 2, argv + argc);
    std::filesystem::create_directories(dir);

    const SoundSet set = AllSounds();
    if (!CoversRequired(set)) return 1;
    // Every clip is independent; the music loops dominate, so run them side by side.
    std::vector<std::future<bool>> jobs;
    for (const Sound& s : set) {
        if (!only.empty() && only.count(s.name) == 0) continue;
        jobs.push_back(std::async(std::launch::async, [&s, &dir] { return Make(s, dir); }));
    }
    int failures = 0;
    for (auto& job : jobs)
        if (!job.get()) ++failures;
    return failures == 0 ? 0 : 1;
}
