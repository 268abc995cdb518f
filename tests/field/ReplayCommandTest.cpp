// The real program records autoplayed games with --record and plays them back with --replay:
// the same game line and state, a refused record exits 2 saying why, and a replay leaves every
// profile folder as it found it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "field/RunRecord.h"
#include "support/TestDir.h"

// POSIX leaves it to the program to declare this variable. Salvo reads it to pass the inherited
// environment on.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The code stays -1 unless the child ended by exiting, so a failed fork or a death by signal
// cannot be taken for an exit code.
struct Ran {
    int code = -1;
    std::string out;
    std::string err;
};

// Gives an empty string for a file that cannot be opened, so a caller sees missing output as no
// output.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The pointers lead into the given strings, which must outlive the result and stay unchanged while
// it is used. The closing null is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

class ReplayCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestDir("salvo_replay_");
        // Clears what an interrupted earlier run may have left, so each test starts with an empty
        // folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Taking an error code keeps remove_all from throwing during cleanup when something cannot
        // be deleted.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Runs the game with arguments and the environment plus env (which wins over the same names).
    Ran Salvo(std::vector<std::string> arguments, std::vector<std::string> env = {}) const {
        arguments.insert(arguments.begin(), SALVO_BINARY);
        env.insert(env.end(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
        // Entries before this index are the caller's and the two dummy drivers; inherited ones are
        // added after them and are not compared with each other.
        const size_t own = env.size();
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text(*entry);
            bool overridden = false;
            // Compares up to and including the '=', so HOME=/x replaces an inherited HOME= entry
            // but leaves HOMEPAGE= alone. Each entry in env must contain an '=', since without one
            // the prefix is empty and would match every inherited variable.
            for (size_t i = 0; i < own; ++i)
                overridden = overridden || text.starts_with(env[i].substr(0, env[i].find('=') + 1));
            if (!overridden) env.emplace_back(text);
        }
        const fs::path out = dir_ / "stdout.txt";
        const fs::path err = dir_ / "stderr.txt";
        // Built after the last change to both vectors, since growth could move the strings, and
        // before the fork, so the child allocates nothing between fork and execve.
        std::vector<char*> argv = Pointers(arguments);
        std::vector<char*> envp = Pointers(env);
        const pid_t child = fork();
        if (child == 0) {
            // Both files are truncated on every run, so the output of the run before cannot leak
            // into this result.
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, STDOUT_FILENO);
            dup2(e, STDERR_FILENO);
            execve(argv[0], argv.data(), envp.data());
            // Reached only when execve fails. _exit ends the copy of the test process without
            // running its exit handlers or flushing its copied buffers, and 127 is the shell's
            // usual code for a command that could not be run.
            _exit(127);
        }
        Ran ran;
        int status = 0;
        // Waiting for the child to end comes before the reads below, so the output files are
        // complete by then.
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) ran.code = WEXITSTATUS(status);
        ran.out = ReadAll(out);
        ran.err = ReadAll(err);
        return ran;
    }

    // The game lines of an output with their times taken off (they are measured, not played).
    static std::vector<std::string> GameLines(const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream text(out);
        for (std::string line; std::getline(text, line);) {
            const size_t times = line.find(" game s, ");
            // Searches backwards from the " game s, " mark for the comma in front of the game time
            // and cuts there. For example, "game 1: A, 12.5 game s, ..." becomes "game 1: A".
            // Lines without the mark or the comma are skipped.
            const size_t cut = line.rfind(", ", times);
            if (line.starts_with("game ") && times != std::string::npos && cut != std::string::npos)
                lines.push_back(line.substr(0, cut));
        }
        return lines;
    }
    // The state hashes an output names ("state H" and "record F: N bytes, state H"), in order.
    static std::vector<std::string> States(const std::string& out) {
        std::vector<std::string> states;
        std::istringstream text(out);
        for (std::string line; std::getline(text, line);) {
            const size_t at = line.rfind("state ");
            // The hash must be exactly 16 characters and end the line: 6 for "state " plus 16.
            // Other text containing "state " is passed over, and ParseHex then rejects 16
            // characters that are not hex digits.
            if (at == std::string::npos || line.size() != at + 6 + 16) continue;
            const std::string hash = line.substr(at + 6);
            if (RunRecord::ParseHex(hash)) states.push_back(hash);
        }
        return states;
    }

    fs::path dir_;
};

// Every file under a folder with its size, modification time and bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    // A missing folder gives the same empty map as an empty one, so a caller that relies on the
    // contents must check for them first.
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat info {};
        stat(entry.path().c_str(), &info);
        std::ostringstream seen;
        // The modification time down to nanoseconds reveals a file rewritten with the same bytes.
        // Folders get an entry too, but no hash of contents.
        seen << info.st_size << ' ' << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec;
        if (entry.is_regular_file()) seen << ' ' << RunRecord::Hex(RunRecord::Fnv1a64(ReadAll(entry.path())));
        files[fs::relative(entry.path(), root).string()] = seen.str();
    }
    return files;
}

}  // namespace

TEST_F(ReplayCommand, AutoplayedGamesReplayToTheSameLineAndStateEveryTime) {
    const fs::path record = dir_ / "run";
    const Ran played = Salvo({"--headless", "--autoplay", "--games", "2", "--seed", "4", "--max-turns", "10",
                              "--data-dir", (dir_ / "profile").string(), "--record", record.string()});
    ASSERT_EQ(played.code, 0) << played.err;
    const std::vector<std::string> lines = GameLines(played.out);
    const std::vector<std::string> states = States(played.out);
    ASSERT_EQ(lines.size(), 2u) << played.out;
    ASSERT_EQ(states.size(), 2u) << played.out;
    EXPECT_FALSE(fs::exists(record)) << "two games go to numbered files";
    // Two games recorded to "run" are written to run-1 and run-2. The printed byte count must
    // match the size of the file on disk.
    for (int game = 1; game <= 2; ++game) {
        const fs::path file = record.string() + "-" + std::to_string(game);
        SCOPED_TRACE(file.string());
        EXPECT_NE(played.out.find("record " + file.string() + ": " + std::to_string(fs::file_size(file)) + " bytes"),
                  std::string::npos)
            << played.out;
        // Replayed twice from the same file, so a replay that altered its record or depended on
        // something left by the first pass would show up.
        for (int again = 0; again < 2; ++again) {
            const Ran replayed = Salvo({"--headless", "--replay", file.string()});
            ASSERT_EQ(replayed.code, 0) << replayed.err;
            const std::vector<std::string> replayedLines = GameLines(replayed.out);
            ASSERT_EQ(replayedLines.size(), 1u) << replayed.out;
            // A replay plays one game: its line is game 1's.
            EXPECT_EQ(replayedLines[0].substr(replayedLines[0].find(':')),
                      lines[static_cast<size_t>(game - 1)].substr(lines[static_cast<size_t>(game - 1)].find(':')));
            EXPECT_EQ(States(replayed.out), std::vector<std::string>{states[static_cast<size_t>(game - 1)]});
        }
    }
}

TEST_F(ReplayCommand, ARefusedRecordExitsTwoWithTheReasonAndPlaysNothing) {
    // A well-formed record of two shots. Each case below spoils it in one way and expects the
    // refusal to name that fault.
    RunRecord good;
    good.seed = 77;
    good.decisions = {{.kind = RunDecision::Kind::Shot, .turn = 1, .step = 3, .aim = 1500},
                      {.kind = RunDecision::Kind::Shot, .turn = 2, .step = 3, .aim = -1500}};
    const std::string bytes = good.Encode();
    RunRecord back = good;
    // The turns now run 2, then 1. Encode writes a matching checksum for this order, so only the
    // check of the decisions themselves can refuse it.
    back.decisions[0].turn = 2;  // then back to turn 1
    back.decisions[1].turn = 1;
    std::string rules = bytes;
    rules[9] = static_cast<char>(RunRecord::kRulesVersion + 1);
    // The last four bytes hold the checksum of everything before them, lowest byte first:
    // 0x11223344 is stored as 44 33 22 11. It is worked out again after the version byte changes,
    // so the version is the only thing wrong.
    const uint32_t crc = RunRecord::Crc32(std::string_view(rules).substr(0, rules.size() - 4));
    for (int i = 0; i < 4; ++i) rules[rules.size() - 4 + static_cast<size_t>(i)] = static_cast<char>(crc >> (8 * i));
    std::string altered = bytes;
    // Flips one bit and leaves the stored checksum as it was, so the two no longer agree.
    altered[12] ^= 1;
    const std::string magic = "PNG!" + bytes.substr(4);

    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The truncated and magic cases also have a checksum that no longer fits, yet their own
    // reasons are expected. The length and the magic must therefore be judged before the checksum.
    const Case cases[] = {
        {"truncated", bytes.substr(0, bytes.size() - 5), "truncated"},
        {"magic", magic, "not a run record"},
        {"rules", rules, "rules version"},
        {"checksum", altered, "checksum mismatch"},
        {"back", back.Encode(), "goes back from turn 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / c.name;
        WriteAll(file, c.bytes);
        const Ran ran = Salvo({"--headless", "--replay", file.string()});
        EXPECT_EQ(ran.code, 2);
        EXPECT_NE(ran.err.find("refused the record " + file.string() + ": "), std::string::npos) << ran.err;
        EXPECT_NE(ran.err.find(c.reason), std::string::npos) << ran.err;
        // No game line may appear: the refusal has to come before play starts, not partway
        // through.
        EXPECT_TRUE(GameLines(ran.out).empty()) << ran.out;
    }
    const Ran missing = Salvo({"--headless", "--replay", (dir_ / "none").string()});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("cannot read the record"), std::string::npos) << missing.err;
    // The record itself is valid here, so the exit code 2 comes from the pair of options alone.
    WriteAll(dir_ / "good", bytes);
    const Ran withFolder = Salvo({"--headless", "--replay", (dir_ / "good").string(), "--data-dir", dir_.string()});
    EXPECT_EQ(withFolder.code, 2);
    EXPECT_NE(withFolder.err.find("--replay: --data-dir has no use with it"), std::string::npos) << withFolder.err;
}

TEST_F(ReplayCommand, AReplayLeavesEveryProfileFolderAsItFoundIt) {
    const fs::path profile = dir_ / "profile";
    const fs::path home = dir_ / "home";
    const fs::path record = dir_ / "run";
    fs::create_directories(home);
    // Without --games the record goes to the given path itself, with no number added, and the
    // replay below reads it from there.
    const Ran played = Salvo({"--headless", "--autoplay", "--seed", "6", "--max-turns", "8", "--data-dir",
                              profile.string(), "--record", record.string()});
    ASSERT_EQ(played.code, 0) << played.err;
    const auto before = Snapshot(profile);
    // Guards the comparison further down: two empty snapshots would be equal and prove nothing.
    ASSERT_TRUE(before.count("profile.db")) << "the autoplay made no profile";
    // The replay is pointed at the profile every way a run finds its folder.
    const Ran replayed = Salvo(
        {"--headless", "--replay", record.string()},
        {"SALVO_DATA_DIR=" + profile.string(), "HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string()});
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    // Equal states show that the replay really played the game, so the unchanged folders are not
    // just the result of a run that did nothing.
    EXPECT_EQ(States(replayed.out), States(played.out));
    EXPECT_EQ(Snapshot(profile), before);
    EXPECT_TRUE(Snapshot(home).empty()) << "the replay made files under its home folder";
}
