// The real program, killed with SIGKILL at turns picked by a seeded draw, resumes its run from
// the profile and, played on with the same decisions, ends on the game line, the state and the
// very record of the same run never killed; its result is stored under that record.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "field/RunRecord.h"
#include "support/TestDir.h"

// POSIX leaves this variable for the program to declare itself; Start copies the entries it points
// at into the child's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Both are strings because they go straight into the child's argument list.
constexpr const char* kSeed = "6";
constexpr const char* kMaxTurns = "36";

// Binary mode keeps record bytes unchanged for the byte comparisons. A file that cannot be opened
// gives an empty string, so LastTurn can poll a record the child has not created yet.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A text value of the profile in dir, read straight from its file.
std::string StoredText(const fs::path& dir, const char* key) {
    std::string value;
    sqlite3* db = nullptr;
    // Read-only, so looking never creates a profile or changes the one under test. A failed open,
    // a failed query and a missing key all end in an empty string.
    if (sqlite3_open_v2((dir / "profile.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &statement, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
                // The length comes from SQLite and not from a terminator, since the bytes of a
                // record may include zeros that would cut a C string short.
                value.assign(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
            }
        }
        // Finalizing a null statement does nothing, so this also serves a failed prepare. The
        // close below runs even after a failed open, because SQLite can hand out a handle then
        // too.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// The last turn a record file holds decisions of (0 when there is none yet).
int LastTurn(const fs::path& file) {
    // A record that is missing or caught half written does not decode and counts as turn 0, so the
    // polling loop in RunAndKill simply looks again.
    const RunRecord::Read read = RunRecord::Decode(ReadAll(file));
    return read.record && !read.record->decisions.empty() ? read.record->decisions.back().turn : 0;
}

// "game 1: seed ..., coins N" without the measured times.
std::string GameLine(const std::string& out) {
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);) {
        // The cut is the last ", " at or before " game s, ". In "game 1: seed 6, coins 5, 12.3
        // game s, ..." it falls right after the 5, which drops the measured time and all that
        // follows it. Such times differ from run to run and would spoil the comparison.
        const size_t times = line.find(" game s, ");
        const size_t cut = line.rfind(", ", times);
        if (line.starts_with("game ") && times != std::string::npos && cut != std::string::npos)
            return line.substr(0, cut);
    }
    return "";
}

// Takes the first line that ends in "state " and exactly 16 more characters; the 6 is the length
// of "state " itself. A line with a shorter or longer tail is passed over, and with no match the
// result is empty.
std::string State(const std::string& out) {
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);) {
        const size_t at = line.rfind("state ");
        if (at != std::string::npos && line.size() == at + 6 + 16) return line.substr(at + 6);
    }
    return "";
}

// Gives each test an emptied directory of its own for profiles, records and output, and starts the
// game there as a child process. Start forks, Run waits for a normal exit, and RunAndKill watches
// the record file to choose its moment.
class ResumeKill : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestDir("salvo_resume_kill_");
        // Clears what an earlier run may have left, as an old profile or record would change what
        // the game resumes.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The error code overload keeps a failed cleanup from throwing out of the teardown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Starts the game with arguments, its output going to dir/out-N.txt; the child's id.
    pid_t Start(std::vector<std::string> arguments) {
        // The program's path must come first, because execve below takes argv[0] as the file to
        // run.
        arguments.insert(arguments.begin(), SALVO_BINARY);
        // The dummy drivers let the game run without a display or sound device. Inherited SDL_
        // entries are left out below, so the caller's own settings cannot compete with these two.
        std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
        for (char** entry = environ; *entry != nullptr; ++entry)
            if (!std::string_view(*entry).starts_with("SDL_")) env.emplace_back(*entry);
        // These pointers look into the strings of arguments and env, so both vectors must be
        // complete before the first pointer is taken and must outlive the execve. Each list ends
        // with a null, as execve requires.
        std::vector<char*> argv;
        for (std::string& s : arguments) argv.push_back(s.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        // Set before the fork, so child and parent agree on the path. Each start gets a new
        // number, and out_ then names the latest run; the tests add ".err" to reach its error
        // output.
        out_ = dir_ / ("out-" + std::to_string(++runs_) + ".txt");
        const pid_t child = fork();
        if (child == 0) {
            const int o = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open((out_.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, STDOUT_FILENO);
            dup2(e, STDERR_FILENO);
            execve(argv[0], argv.data(), envp.data());
            // Reached only when execve fails. _exit skips the exit handlers and buffered output
            // copied from the test process, and 127 reaches Run as an exit code that no test
            // expects.
            _exit(127);
        }
        return child;
    }

    // Runs the game to its exit; its exit code (-1 when it did not exit) and output.
    int Run(std::vector<std::string> arguments, std::string& out) {
        const pid_t child = Start(std::move(arguments));
        int status = 0;
        // A failed fork, a failed wait and a death by signal all become -1. The output is read
        // only after the wait, when the child has finished writing.
        const bool exited = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
        out = ReadAll(out_);
        return exited ? WEXITSTATUS(status) : -1;
    }

    // Runs the game and kills it once record holds every turn before turn, a moment later
    // (delay); false when it ended before.
    bool RunAndKill(std::vector<std::string> arguments, const fs::path& record, int turn,
                    std::chrono::microseconds delay) {
        const pid_t child = Start(std::move(arguments));
        if (child <= 0) return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        // For turn 4 this waits until the record holds a decision of turn 3. A WNOHANG wait
        // returns the child's id only once it has ended, which means the game was over before its
        // kill. After 60 seconds the loop gives up and the kill goes ahead, so a stuck game cannot
        // hang the test.
        while (LastTurn(record) < turn - 1 && std::chrono::steady_clock::now() < deadline) {
            if (waitpid(child, &status, WNOHANG) == child) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        // Reaps the child and tells how it ended. A game that finished by itself during the delay
        // did not die of SIGKILL, so the result is false.
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    fs::path dir_;
    // Output file of the latest start; its error output lies beside it with ".err" added.
    fs::path out_;
    int runs_ = 0;
};

}  // namespace

// The run never killed comes first and supplies both the expected results and, through
// --resume-with, the decisions for the resumed runs. The next three starts share the data
// directory "killed", so each picks up the profile that the one before left behind.
TEST_F(ResumeKill, AGameKilledAtRandomTurnsResumesToTheEndOfTheGameNeverKilled) {
    const fs::path whole = dir_ / "whole.run";
    std::string out;
    ASSERT_EQ(Run({"--headless", "--autoplay", "--seed", kSeed, "--max-turns", kMaxTurns, "--data-dir",
                   (dir_ / "never").string(), "--record", whole.string()},
                  out),
              0)
        << out;
    // Kept now because the last Run writes over out.
    const std::string line = GameLine(out);
    const std::string state = State(out);
    const std::string wholeBytes = ReadAll(whole);
    const RunRecord::Read read = RunRecord::Decode(wholeBytes);
    ASSERT_TRUE(read.record && read.record->Ended()) << read.refusal;
    const int lastTurn = read.record->decisions.back().turn;
    // Keeps both divisors of the draws below above zero.
    ASSERT_GT(lastTurn, 12) << out;

    // Two kills: the autoplayed game, then the game resumed from it; a third start finishes.
    std::mt19937 pick(24);
    // With lastTurn 36 the remainder is 0 to 15, so the first kill falls in turns 3 to 18. The
    // second then lies between first + 2 and turn 33, always later than the first and three turns
    // or more before the end. Plain remainders of mt19937 draw alike with every standard library,
    // which its distributions do not promise.
    const int first = 3 + static_cast<int>(pick() % static_cast<unsigned>(lastTurn / 2 - 2));
    const int second = first + 2 + static_cast<int>(pick() % static_cast<unsigned>(lastTurn - 4 - first));
    // Up to 12 ms into the turn: in the aim, the volley or the turn change.
    auto delay = [&pick] { return std::chrono::microseconds(pick() % 12000); };
    SCOPED_TRACE("killed in turns " + std::to_string(first) + " and " + std::to_string(second));
    const fs::path killed = dir_ / "killed";
    ASSERT_TRUE(RunAndKill({"--headless", "--autoplay", "--seed", kSeed, "--max-turns", kMaxTurns, "--data-dir",
                            killed.string(), "--record", (dir_ / "a.run").string()},
                           dir_ / "a.run", first, delay()))
        << "the game ended before its kill";
    // Reads the profile and not a.run, since the profile is what the next start resumes from. The
    // kill must leave a whole record there, and one without an end.
    const RunRecord::Read stopped = RunRecord::Decode(StoredText(killed, "Run_Record"));
    ASSERT_TRUE(stopped.record) << stopped.refusal;
    EXPECT_FALSE(stopped.record->Ended());

    // No seed and no autoplay here: the run comes from the profile and its further decisions from
    // whole.run. A new record file keeps the turns of a.run from setting off the second kill.
    ASSERT_TRUE(RunAndKill({"--headless", "--data-dir", killed.string(), "--resume-with", whole.string(), "--record",
                            (dir_ / "b.run").string()},
                           dir_ / "b.run", second, delay()))
        << "the resumed game ended before its kill";

    const fs::path finished = dir_ / "c.run";
    ASSERT_EQ(Run({"--headless", "--data-dir", killed.string(), "--resume-with", whole.string(), "--record",
                   finished.string()},
                  out),
              0)
        << out << ReadAll(out_.string() + ".err");
    EXPECT_EQ(GameLine(out), line);
    EXPECT_EQ(State(out), state);
    // Equal bytes mean the same seed, start and decisions, down to the step of each one.
    EXPECT_EQ(ReadAll(finished), wholeBytes) << "the resumed run goes on with the same record";
    EXPECT_EQ(StoredText(killed, "Run_Record"), wholeBytes);
    EXPECT_EQ(StoredText(killed, "Save_Record"), RunRecord::Hex(RunRecord::Identity(wholeBytes)))
        << "its result is stored under that record";
}

// Both refusals must end with exit code 2 and name their reason in the error output. The first
// profile holds a finished run, the second an interrupted one that the offered record does not
// match.
TEST_F(ResumeKill, ResumeWithRefusesARecordOfAnotherRunAndAProfileWithNoneInterrupted) {
    const fs::path whole = dir_ / "whole.run";
    const fs::path other = dir_ / "other.run";
    std::string out;
    ASSERT_EQ(Run({"--headless", "--autoplay", "--seed", kSeed, "--max-turns", "6", "--data-dir",
                   (dir_ / "done").string(), "--record", whole.string()},
                  out),
              0);
    ASSERT_EQ(Run({"--headless", "--autoplay", "--seed", "9", "--max-turns", "6", "--data-dir",
                   (dir_ / "other").string(), "--record", other.string()},
                  out),
              0);
    // A finished game leaves nothing to resume.
    EXPECT_EQ(Run({"--headless", "--data-dir", (dir_ / "done").string(), "--resume-with", whole.string()}, out), 2);
    EXPECT_NE(ReadAll(out_.string() + ".err").find("no interrupted run"), std::string::npos);

    // The limit of 30 turns leaves the game well short of its end when it is killed around turn 4,
    // so the profile holds an interrupted run.
    ASSERT_TRUE(RunAndKill({"--headless", "--autoplay", "--seed", kSeed, "--max-turns", "30", "--data-dir",
                            (dir_ / "killed").string(), "--record", (dir_ / "a.run").string()},
                           dir_ / "a.run", 4, std::chrono::microseconds(0)));
    // other.run was played with seed 9 and the interrupted run with seed 6, so its decisions
    // cannot carry that run on.
    EXPECT_EQ(Run({"--headless", "--data-dir", (dir_ / "killed").string(), "--resume-with", other.string()}, out), 2);
    EXPECT_NE(ReadAll(out_.string() + ".err").find("does not go on from the interrupted run"), std::string::npos);
}
