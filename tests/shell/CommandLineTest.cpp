// The desktop command line refuses bad values, naming the option and the form it accepts.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "shell/CommandLine.h"

namespace {

// Parses one option with its value on top of default engine options. The caller gets the whole
// result, including the error text, so a test can read any field from it.
CommandLine ParseOne(std::string_view option, std::string_view value) {
    return CommandLine::Parse({option, value}, EngineOptions{});
}

}  // namespace

// Parse reports a refusal through the error field of its result. Each case looks for two fragments
// in it, the option at fault and the accepted form, which leaves the rest of the wording free to
// change.
TEST(CommandLineTest, RefusesBadValuesNamingTheOptionAndTheAcceptedForm) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* named;
        const char* form;
    };
    // Several values sit just past a limit or are numbers in a form that is not taken: 4294967296
    // is one more than 32 bits hold, 99999999999999999999 does not fit in 64 bits either, 3.6e7 is
    // above the 10000000 second limit, and "+5" is refused for its sign. In the cases with several
    // options, the error must name the one at fault, not simply the first: "--headless --seed"
    // blames --seed.
    const Case cases[] = {
        {{"--seconds", "nan"}, "--seconds", "number of seconds from 0 to"},
        {{"--seconds", "inf"}, "--seconds", "number of seconds from 0 to"},
        {{"--seconds", "-inf"}, "--seconds", "number of seconds from 0 to"},
        {{"--seconds", "3.6e7"}, "--seconds", "number of seconds from 0 to"},
        {{"--seconds", "1e30"}, "--seconds", "number of seconds from 0 to"},
        {{"--seconds", "-1"}, "--seconds", "number of seconds from 0 to"},
        {{"--seconds", "abc"}, "--seconds", "number of seconds from 0 to"},
        {{"--seconds", "5s"}, "--seconds", "number of seconds from 0 to"},
        {{"--seconds", ""}, "--seconds", "number of seconds from 0 to"},
        {{"--seed", "abc"}, "--seed", "whole number from 0 to 4294967295"},
        {{"--seed", "-1"}, "--seed", "whole number from 0 to 4294967295"},
        {{"--seed", "99999999999999999999"}, "--seed", "whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed", "whole number from 0 to 4294967295"},
        {{"--seed", "+5"}, "--seed", "whole number from 0 to 4294967295"},
        {{"--size", "540x960x3"}, "--size", "WIDTHxHEIGHT"},
        {{"--size", "0x0"}, "--size", "WIDTHxHEIGHT"},
        {{"--size", "540x0"}, "--size", "WIDTHxHEIGHT"},
        {{"--size", "540"}, "--size", "WIDTHxHEIGHT"},
        {{"--size", "-540x960"}, "--size", "WIDTHxHEIGHT"},
        {{"--size", "x960"}, "--size", "WIDTHxHEIGHT"},
        {{"--size", "99999x960"}, "--size", "WIDTHxHEIGHT"},
        {{"--games", "0"}, "--games", "whole number from 1 to 1000000"},
        {{"--max-turns", "12abc"}, "--max-turns", "whole number from 1 to 1000000"},
        {{"--speed", "3"}, "--speed", "1, 2 or 4"},
        {{"--speed", "0"}, "--speed", "1, 2 or 4"},
        {{"--speed", "x4"}, "--speed", "1, 2 or 4"},
        {{"--seconds"}, "--seconds", "missing value"},
        {{"--headless", "--seed"}, "--seed", "missing value"},
        {{"--size"}, "--size", "missing value"},
        {{"--scene"}, "--scene", "missing value"},
        {{"--data-dir"}, "--data-dir", "missing value"},
        {{"--frobnicate"}, "--frobnicate", "unknown option"},
        {{"--replay"}, "--replay", "missing value"},
        {{"--record", ""}, "--record", "a file name"},
        {{"--replay", "run.rec", "--autoplay"}, "--autoplay", "has no use with it"},
        {{"--replay", "run.rec", "--record", "again.rec"}, "--record", "has no use with it"},
        {{"--replay", "run.rec", "--seed", "5"}, "--seed", "has no use with it"},
    };
    for (const Case& c : cases) {
        const CommandLine line = CommandLine::Parse(c.arguments, EngineOptions{});
        // Only labels a failure message; cases with a lone option have no second argument to show.
        const std::string shown = c.arguments.size() > 1 ? std::string(c.arguments[1]) : std::string("(none)");
        EXPECT_NE(line.error.find(c.named), std::string::npos) << shown << ": " << line.error;
        EXPECT_NE(line.error.find(c.form), std::string::npos) << shown << ": " << line.error;
    }
}

TEST(CommandLineTest, AcceptsEveryWellFormedValue) {
    EXPECT_EQ(ParseOne("--seconds", "0").seconds, 0.0f);
    EXPECT_EQ(ParseOne("--seconds", "2.5").seconds, 2.5f);
    EXPECT_EQ(ParseOne("--seconds", "1e3").seconds, 1000.0f);
    // The upper limit itself is accepted, and a float holds 10000000 exactly, so comparing with ==
    // is sound. The seed checks below likewise use both ends of their range.
    EXPECT_EQ(ParseOne("--seconds", "10000000").seconds, 1e7f);
    EXPECT_EQ(ParseOne("--seed", "0").engine.seed, 0u);
    EXPECT_EQ(ParseOne("--seed", "4294967295").engine.seed, 4294967295u);
    const CommandLine size = ParseOne("--size", "480x1000");
    EXPECT_EQ(size.engine.screenWidth, 480);
    EXPECT_EQ(size.engine.screenHeight, 1000);
    EXPECT_EQ(ParseOne("--games", "20").games, 20);
    EXPECT_EQ(ParseOne("--record", "runs/a.rec").record, "runs/a.rec");
    // A replay refuses --autoplay, --record and --seed, as the cases above show, but still takes
    // options for how it is run and shown.
    const CommandLine replay =
        CommandLine::Parse({"--replay", "a.rec", "--headless", "--size", "480x1000"}, EngineOptions{});
    EXPECT_TRUE(replay.error.empty()) << replay.error;
    EXPECT_EQ(replay.replay, "a.rec");
    // The temporary string lives until the end of the full expression, so the view passed to
    // ParseOne stays valid while it is parsed and compared.
    for (const int speed : {1, 2, 4}) EXPECT_EQ(ParseOne("--speed", std::to_string(speed)).speed, speed);

    // Mixes flags with options that take a value, to show that a flag does not swallow the
    // argument after it.
    const CommandLine full = CommandLine::Parse({"--headless", "--autoplay", "--games", "3", "--scene", "3_Play",
                                                 "--data-dir", "/tmp/x", "--max-turns", "40", "--jitter"},
                                                EngineOptions{});
    EXPECT_TRUE(full.error.empty()) << full.error;
    EXPECT_TRUE(full.engine.headless);
    EXPECT_TRUE(full.jitter);
    EXPECT_FALSE(ParseOne("--games", "3").jitter);
    EXPECT_EQ(full.scene, "3_Play");
    EXPECT_EQ(full.engine.dataDir, "/tmp/x");
    EXPECT_EQ(full.maxTurns, 40);
    // An autoplayed run without a seed plays seed 1, so it can be repeated.
    EXPECT_EQ(full.engine.seed, 1u);
}

// The program itself says which argument was wrong and exits 2 before starting anything.
TEST(CommandLineTest, TheProgramExitsTwoNamingTheRefusedArgument) {
    // popen captures only standard output, so 2>&1 is needed to catch a message written to the
    // error stream.
    const std::string command = std::string(SALVO_BINARY) + " --headless --seconds nan 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer{};
    while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    // Called only after the output has been read to its end. The result is a wait status, not an
    // exit code: WIFEXITED must confirm a normal exit before WEXITSTATUS means anything, and a
    // program killed by a signal fails there.
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 2) << output;
    // Checks the whole sentence, with the limit written out as 10000000 and the refused value in
    // quotes.
    EXPECT_NE(output.find("--seconds: expected a number of seconds from 0 to 10000000, got \"nan\""), std::string::npos)
        << output;
}
