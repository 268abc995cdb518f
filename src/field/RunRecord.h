#pragma once
// The record of one run: what the simulation needs to play the run again and nothing it can
// work out. The seed, the mode and the start, then every decision of the player in order with
// the turn it belongs to, as small versioned little-endian bytes with a trailing CRC-32. The
// reader refuses what it cannot play (cut, damaged, another format or rules, impossible values)
// and says why.
//
//   "SLVR" | format u8 | length u32 | rules varint | seed u64 | mode u8
//   | start: turn, score, balls, rocket charge (varints) | parent: u8 flag [+ u64]
//   | decision count varint | decisions | CRC-32 u32 of everything before it
//
// A decision is a tag varint (zigzag turn change since the last decision, << 3 | kind) and
// its values: shot (step, zigzag aim), recall (volley step), rocket (step, column), continue
// (step, video outcome), end (ending, step).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where a run starts: a new game, or a saved one resumed.
struct RunStart {
    int turn = 1;
    int score = 0;
    int balls = 1;
    // Rocket charge points, 0 to RunRecord::kMaxRocketCharge.
    int rocketCharge = 0;

    bool operator==(const RunStart&) const = default;
};

// One decision of the player, with the turn it belongs to.
struct RunDecision {
    enum class Kind : uint8_t { Shot = 1, Recall = 2, Rocket = 3, Continue = 4, End = 5 };
    enum class Ending : uint8_t { GameOver = 0, Quit = 1 };

    Kind kind = Kind::Shot;
    int turn = 1;
    // Physics steps since the latest turn opened (since the shot for a recall). A continue or a
    // game over comes in a turn change, so it counts from the turn before.
    int step = 0;
    // Shot: the aim the volley flew, in 1/1000 degree (0 up, positive left).
    int aim = 0;
    // Rocket: the launch column.
    int column = 0;
    // Continue: the video's outcome (0 failed, 1 skipped, 2 finished).
    int outcome = 0;
    // End: how the run ended.
    Ending ending = Ending::GameOver;

    bool operator==(const RunDecision&) const = default;
};

class RunRecord {
public:
    enum class Mode : uint8_t { Classic = 0, Daily = 1 };

    static constexpr std::string_view kMagic = "SLVR";
    static constexpr int kFormatVersion = 1;
    // Raised with every change to a rule of play (rows, damage, scoring, physics, timings): a
    // record made under other rules would play another game, so it is refused.
    static constexpr int kRulesVersion = 2;
    // Largest aim either side of straight up, 1/1000 degree (DragRotation::kMaxAngle).
    static constexpr int kMaxAim = 83000;
    // Launch columns of the rocket, and the charge that makes it ready.
    static constexpr int kColumns = 7;
    static constexpr int kMaxRocketCharge = 25;
    // Bounds that keep every count of a record inside an int.
    static constexpr int kMaxTurn = 1000000;
    static constexpr int kMaxBalls = 1000000;
    static constexpr int kMaxStep = 1 << 30;
    // Largest record read: some hundred thousand turns, far beyond any game.
    static constexpr size_t kMaxBytes = 1u << 20;

    uint64_t seed = 0;
    Mode mode = Mode::Classic;
    RunStart start;
    // Identity of the record this run continues (a resumed game), if any.
    std::optional<uint64_t> parent;
    std::vector<RunDecision> decisions;

    // The record as bytes.
    std::string Encode() const;

    struct Read;
    // Reads bytes written by Encode; anything else is refused with the reason.
    static Read Decode(std::string_view bytes);

    // True when the last decision ends the run.
    bool Ended() const;

    // The aim a shot flies for an angle in degrees: whole 1/1000 degrees, within kMaxAim.
    static int QuantiseAim(float degrees);
    // The angle in degrees of a quantised aim; QuantiseAim gives the same aim back.
    static float AimDegrees(int aim);

    // Identity of a record: FNV-1a 64 of its bytes.
    static uint64_t Identity(std::string_view bytes);
    // 64-bit FNV-1a of bytes.
    static uint64_t Fnv1a64(std::string_view bytes);
    // CRC-32 (IEEE 802.3, reflected) of bytes.
    static uint32_t Crc32(std::string_view bytes);
    // Sixteen lower-case hex digits.
    static std::string Hex(uint64_t value);
    // The value of sixteen hex digits, or none.
    static std::optional<uint64_t> ParseHex(std::string_view text);

    bool operator==(const RunRecord&) const = default;
};

// What the reader made of some bytes.
struct RunRecord::Read {
    std::optional<RunRecord> record;
    // Why the bytes were refused ("" when read).
    std::string refusal;
};
