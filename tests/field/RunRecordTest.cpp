// The run record's bytes: what goes in comes back, and the reader refuses, with a reason and
// without a crash, every record it cannot play.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "field/RunRecord.h"
#include "platform/core/Pcg32.h"

namespace {

using Kind = RunDecision::Kind;
using Ending = RunDecision::Ending;

// These helpers set only the fields their kind uses and leave the others at their defaults, which
// matters when whole records are compared. Note that End takes its ending before the step.
RunDecision Shot(int turn, int step, int aim) { return {.kind = Kind::Shot, .turn = turn, .step = step, .aim = aim}; }
RunDecision Recall(int turn, int step) { return {.kind = Kind::Recall, .turn = turn, .step = step}; }
RunDecision Rocket(int turn, int step, int column) {
    return {.kind = Kind::Rocket, .turn = turn, .step = step, .column = column};
}
RunDecision Continue(int turn, int step, int outcome) {
    return {.kind = Kind::Continue, .turn = turn, .step = step, .outcome = outcome};
}
RunDecision End(int turn, Ending ending, int step) {
    return {.kind = Kind::End, .turn = turn, .step = step, .ending = ending};
}

// A resumed daily run with every kind of decision, the way a game makes them.
RunRecord Sample() {
    RunRecord record;
    // Has its highest and lowest bits set, so a seed narrowed or rounded anywhere on the way would
    // not compare equal.
    record.seed = 0x8000000000000001ull;
    record.mode = RunRecord::Mode::Daily;
    record.start = {.turn = 30, .score = 123456, .balls = 30, .rocketCharge = 25};
    record.parent = 0x0123456789abcdefull;
    // The aims include both limits, 83000 and -83000. Turns never go back, the rocket precedes its
    // turn's shot, the recall follows its shot, and the end comes last, as the reader demands.
    record.decisions = {
        Rocket(30, 14, 6),    Shot(30, 40, -83000),           Recall(30, 4800), Shot(31, 3, 83000), Shot(32, 700, 1),
        Continue(33, 913, 1), End(33, Ending::GameOver, 1400)};
    return record;
}

// The record's length and checksum written again over bytes changed inside it.
std::string Resealed(std::string bytes) {
    // The length sits in bytes 5 to 8, lowest byte first: 300 is stored as 2c 01 00 00. It must be
    // written before the sum, which covers everything but the last four bytes. Those four are
    // overwritten, so the caller has to leave room for them.
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[5 + static_cast<size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xff);
    const uint32_t crc = RunRecord::Crc32(std::string_view(bytes).substr(0, bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + static_cast<size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xff);
    return bytes;
}

// Also checks, for every input, that the reader gives either a record or a reason, never both and
// never neither.
std::string Refusal(std::string_view bytes) {
    const RunRecord::Read read = RunRecord::Decode(bytes);
    EXPECT_EQ(read.record.has_value(), read.refusal.empty());
    return read.refusal;
}

}  // namespace

// The second record is all defaults, without a single decision. Encoding the decoded record again
// must give the same bytes, which is what lets other tests compare runs by their bytes.
TEST(RunRecordTest, WhatIsWrittenReadsBackAndAnEmptyRunToo) {
    for (const RunRecord& record : {Sample(), RunRecord{}}) {
        const std::string bytes = record.Encode();
        const RunRecord::Read read = RunRecord::Decode(bytes);
        ASSERT_TRUE(read.record) << read.refusal;
        EXPECT_EQ(*read.record, record);
        EXPECT_EQ(read.record->Encode(), bytes);
    }
    EXPECT_TRUE(Sample().Ended());
    EXPECT_FALSE(RunRecord{}.Ended());
    // The well-known check values of both sums.
    EXPECT_EQ(RunRecord::Crc32("123456789"), 0xcbf43926u);
    EXPECT_EQ(RunRecord::Fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(RunRecord::ParseHex(RunRecord::Hex(0x0123456789abcdefull)), 0x0123456789abcdefull);
    // The same digits as above in upper case: only the lower-case spelling is accepted, so a value
    // has one written form.
    EXPECT_FALSE(RunRecord::ParseHex("0123456789ABCDEF"));
}

TEST(RunRecordTest, AnAimIsWholeThousandthsOfADegreeThatComeBackAlike) {
    struct Case {
        float degrees;
        int aim;
    };
    // Aims are rounded to the nearest thousandth and then held within 83 degrees: 12.3456 gives
    // 12346, and 90 gives 83000. Zero and both signs are covered, as are values on either side of
    // a half step.
    const Case cases[] = {{0.0f, 0},      {12.3456f, 12346}, {-12.3454f, -12345}, {83.0f, 83000},    {-83.0f, -83000},
                          {90.0f, 83000}, {-1e30f, -83000},  {0.0004f, 0},        {82.9996f, 83000}, {-0.0005f, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(RunRecord::QuantiseAim(c.degrees), c.aim) << c.degrees;
        EXPECT_EQ(RunRecord::QuantiseAim(RunRecord::AimDegrees(c.aim)), c.aim) << c.degrees;
    }
    // Tries every aim a record can hold, since a single one that drifted in the conversion to
    // float would make a replay differ from its run.
    for (int aim = -RunRecord::kMaxAim; aim <= RunRecord::kMaxAim; ++aim)
        ASSERT_EQ(RunRecord::QuantiseAim(RunRecord::AimDegrees(aim)), aim);
}

// Each bad record departs from the good one in one respect, so the reason given can be traced to
// that change.
TEST(RunRecordTest, RefusesWhatItCannotPlaySayingWhy) {
    const std::string good = Sample().Encode();
    // Encode writes even impossible decisions as they stand; refusing them is the reader's task,
    // so broken rules can be built the ordinary way.
    auto with = [](std::vector<RunDecision> decisions) {
        RunRecord record = Sample();
        record.decisions = std::move(decisions);
        return record.Encode();
    };
    std::string magic = good;
    // Neither this nor the format change below is resealed, yet each must be refused for its own
    // reason. The reader therefore has to look at both before it checks the sum.
    magic[0] = 'X';
    std::string format = good;
    format[4] = 2;
    std::string rules = good;
    // Byte 9 is the first after the length. This record is resealed in the table, as otherwise the
    // checksum would be refused first.
    rules[9] = static_cast<char>(RunRecord::kRulesVersion + 1);
    std::string flipped = good;
    // Left unsealed on purpose, because here the checksum is what must notice the change.
    flipped[good.size() / 2] ^= 0x10;
    std::string mode = good;
    // The 8 bytes of the seed begin at 10, so the mode follows at 18.
    mode[18] = 7;
    RunRecord charged = Sample();
    // A full charge is 25, so 26 is the smallest value out of range.
    charged.start.rocketCharge = 26;
    RunRecord noTurn = Sample();
    noTurn.start.turn = 0;
    std::string overlong = Sample().Encode();
    // Spells the number after the mode in two bytes instead of one. The high bit says that another
    // byte follows, and the added zero byte contributes nothing, so the value stays the same. If
    // this were accepted, one run could have two different records.
    overlong.insert(10 + 8 + 1 + 1, 1, '\0');
    overlong[10 + 8 + 1] = static_cast<char>(overlong[10 + 8 + 1] | 0x80);

    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The first rows damage the bytes as a whole, the next ones single values, and the rest break
    // the order of play. The start turn, 30, is the lowest a decision may have, so 29 already goes
    // back. A continue is allowed once in a run and not once in a turn, hence the refusal of turns
    // 31 and 32.
    const Case cases[] = {
        {"empty", "", "truncated: 0 bytes"},
        {"cut inside the header", good.substr(0, 6), "truncated"},
        {"cut before the checksum", good.substr(0, good.size() - 3), "truncated"},
        {"cut in half", good.substr(0, good.size() / 2), "of the"},
        {"a byte added", good + "x", "follow the"},
        {"larger than any record", Resealed(good + std::string(RunRecord::kMaxBytes, '\0')), "more than any record"},
        {"wrong magic", magic, "not a run record"},
        {"other format version", format, "format version 2"},
        {"other rules version", Resealed(rules), "rules version"},
        {"a byte altered", flipped, "checksum mismatch"},
        {"a mode that is none", Resealed(mode), "mode 7"},
        {"a rocket charged past full", charged.Encode(), "start rocket charge 26"},
        {"a start before turn 1", noTurn.Encode(), "start turn 0"},
        {"a number spelled long", Resealed(overlong), "more bytes than it needs"},
        {"a turn going back", with({Shot(31, 0, 0), Shot(30, 0, 0)}), "goes back from turn 31"},
        {"a turn before the start", with({Shot(29, 0, 0)}), "goes back from turn 30"},
        {"a column out of range", with({Rocket(30, 0, 7)}), "column 7"},
        {"an aim past the limit", with({Shot(30, 0, 83001)}), "beyond 83000"},
        {"two shots in a turn", with({Shot(30, 0, 0), Shot(30, 9, 0)}), "second shot"},
        {"a recall without its shot", with({Shot(30, 0, 0), Recall(31, 5)}), "does not follow a shot"},
        {"a rocket after the shot", with({Shot(30, 0, 0), Rocket(30, 9, 1)}), "after the turn's shot"},
        {"two continues", with({Continue(31, 90, 0), Continue(32, 90, 2)}), "second continue"},
        {"an unknown outcome", with({Continue(31, 90, 3)}), "video outcome 3"},
        {"a decision after the end", with({End(30, Ending::Quit, 5), Shot(31, 0, 0)}), "after the run's end"},
        {"an ending that is none", with({End(30, static_cast<Ending>(2), 5)}), "ending 2"},
    };
    for (const Case& c : cases) {
        const std::string why = Refusal(c.bytes);
        // Looks for only a part of the message, so the wording around it may change.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": \"" << why << "\"";
    }
}

// Random bytes, and good records cut, flipped, spliced and resealed: the reader answers every
// one without a crash, and what it accepts is exactly the bytes it would write.
TEST(RunRecordTest, FuzzedRecordsAreReadOrRefusedNeverMisread) {
    // The fixed seed repeats the draws, so a failing case number can be run again in the same
    // build.
    Pcg32 random(20240601, 7);
    // Answers 0 for an empty range, as a remainder by zero is undefined.
    auto below = [&](uint32_t n) { return n == 0 ? 0u : random.Next() % n; };
    std::vector<std::string> seeds;
    for (int i = 0; i < 40; ++i) {
        RunRecord record;
        record.seed = (static_cast<uint64_t>(random.Next()) << 32) | random.Next();
        record.start = {.turn = 1 + static_cast<int>(below(60)),
                        .score = static_cast<int>(below(100000)),
                        .balls = 1 + static_cast<int>(below(60)),
                        .rocketCharge = static_cast<int>(below(26))};
        if (below(2)) record.parent = random.Next();
        int turn = record.start.turn;
        const int turns = static_cast<int>(below(120));
        // Builds only lawful play: turns rise by one, a rocket goes before the turn's shot and a
        // recall after it. After the loop turn is one past the last shot, and there the single
        // continue and the end may follow.
        for (int t = 0; t < turns; ++t, ++turn) {
            if (below(25) == 0)
                record.decisions.push_back(Rocket(turn, static_cast<int>(below(400)), static_cast<int>(below(7))));
            // A draw from 0 to 166000, less 83000, covers every aim between the two limits.
            record.decisions.push_back(
                Shot(turn, static_cast<int>(below(2000)), static_cast<int>(below(166001)) - 83000));
            if (below(4) == 0) record.decisions.push_back(Recall(turn, static_cast<int>(below(9000))));
        }
        if (below(2))
            record.decisions.push_back(Continue(turn, static_cast<int>(below(2000)), static_cast<int>(below(3))));
        if (below(2))
            record.decisions.push_back(
                End(turn, below(2) ? Ending::GameOver : Ending::Quit, static_cast<int>(below(2000))));
        seeds.push_back(record.Encode());
        // Each starting record must be readable itself, or its mutations would be refused for the
        // wrong cause.
        ASSERT_TRUE(RunRecord::Decode(seeds.back()).record);
    }
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string bytes;
        const std::string& base = seeds[below(static_cast<uint32_t>(seeds.size()))];
        // Cases 3 and 4 both fall to the default, so about two mutations in five are resealed
        // ones.
        switch (below(5)) {
            case 0:  // noise, sometimes behind a good header
                // The first 9 bytes are the magic, the format and the length, so this noise gets
                // past the opening checks and meets the later ones.
                bytes = below(2) ? base.substr(0, 9) : std::string();
                for (uint32_t n = below(300); n > 0; --n) bytes.push_back(static_cast<char>(random.Next()));
                break;
            // The drawn length is always below the full size, so at least one byte is missing.
            case 1: bytes = base.substr(0, below(static_cast<uint32_t>(base.size()))); break;
            case 2:
                bytes = base;
                // Flips one to four bits. Two flips may hit the same bit and restore the record,
                // which is then rightly accepted, so this case cannot simply demand a refusal.
                for (uint32_t n = 1 + below(4); n > 0; --n)
                    bytes[below(static_cast<uint32_t>(bytes.size()))] ^= static_cast<char>(1u << below(8));
                break;
            default: {
                // Changed inside and resealed, so only the reader's own checks stand in the way.
                bytes = base.substr(0, base.size() - 4);
                // Starts at byte 9 to leave the magic, the format and the length alone; Resealed
                // writes the length anew in any case.
                const uint32_t at = 9 + below(static_cast<uint32_t>(bytes.size() - 9));
                switch (below(3)) {
                    case 0: bytes[at] = static_cast<char>(random.Next()); break;
                    case 1: bytes.erase(at, 1 + below(3)); break;
                    default: bytes.insert(at, 1, static_cast<char>(random.Next())); break;
                }
                // The four dots only hold the place of the checksum that was cut off above;
                // Resealed writes over them.
                bytes = Resealed(bytes + "....");
                break;
            }
        }
        const RunRecord::Read read = RunRecord::Decode(bytes);
        ASSERT_EQ(read.record.has_value(), read.refusal.empty()) << i;
        if (!read.record) continue;
        ++accepted;
        // The heart of the test: whatever is accepted must encode to the very same bytes. A reader
        // that skipped, clamped or ignored something would give itself away here.
        ASSERT_EQ(read.record->Encode(), bytes) << "case " << i << " was read as another record";
    }
    // Without this the loop could pass with every input refused and the comparison above never
    // made.
    EXPECT_GT(accepted, 0) << "no mutation was ever a record: the resealing does not work";
}
