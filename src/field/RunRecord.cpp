/*
 * Turns a run into a compact byte string and back. A record is a header with magic, format version
 * and total length, then a body of varints and fixed little-endian values, then a CRC-32 of
 * everything before it. Decode checks the header, length and checksum first, then reads the body
 * through BodyReader while DecisionOrder tests each decision against the earlier ones. It yields
 * either a whole record or a refusal text. Encode and Decode must list the fields in the same
 * order, and a change to one needs the same change in the other.
 */
#include "field/RunRecord.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

using Kind = RunDecision::Kind;
using Ending = RunDecision::Ending;

// Magic, format version and length: what is read before anything else.
constexpr size_t kHeaderBytes = 4 + 1 + 4;
constexpr size_t kChecksumBytes = 4;

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3.
uint64_t ZigZag(int64_t value) { return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63); }

// Undoes ZigZag: 3 gives 1 ^ -1 = -2, and 4 gives 2 ^ 0 = 2.
int64_t UnZigZag(uint64_t value) { return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1); }

// Writes seven bits per byte, lowest first, with the top bit set on each byte but the last. 300
// becomes 0xAC 0x02. This is the shortest form, the one BodyReader::Varint insists on.
void PutVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

void PutFixed(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Reads count bytes, lowest first, without a bounds check: the caller must know that they exist.
// The cast through unsigned char keeps a byte of 0x80 or more from spreading its sign over the
// higher bits.
uint64_t Fixed(std::string_view bytes, size_t at, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)])) << (8 * i);
    return value;
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Shot: return "shot";
        case Kind::Recall: return "recall";
        case Kind::Rocket: return "rocket";
        case Kind::Continue: return "continue";
        case Kind::End: return "end";
    }
    return "decision";
}

// Reads the body of a record whose length and checksum already hold; the first refusal sticks.
class BodyReader {
public:
    // The body starts after the header, so offset is added to make reported positions count from
    // the start of the record.
    BodyReader(std::string_view body, size_t offset) : body_(body), offset_(offset) {}

    bool ok() const { return refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }
    bool AtEnd() const { return at_ == body_.size(); }
    size_t Left() const { return body_.size() - at_; }

    // Later reasons are dropped, because after the first refusal the reads return 0 and any
    // complaint about those zeros would mislead.
    void Refuse(std::string reason) {
        if (refusal_.empty()) refusal_ = std::move(reason);
    }

    // A varint no larger than max; what names the value in a refusal.
    uint64_t Varint(const char* what, uint64_t max) {
        uint64_t value = 0;
        for (int shift = 0; ok(); shift += 7) {
            if (at_ >= body_.size()) {
                Refuse(std::string("the record stops inside its ") + what);
                return 0;
            }
            const auto byte = static_cast<unsigned char>(body_[at_++]);
            // Nine bytes fill 63 bits, so the tenth may only add the single bit 63. A larger byte,
            // including one with its continuation bit set, is refused here, which also keeps the
            // shift below 64.
            if (shift == 63 && byte > 1) {
                Refuse(std::string("its ") + what + " does not fit in 64 bits");
                return 0;
            }
            value |= static_cast<uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) != 0) continue;
            // One run has one byte string: its identity must not depend on how a number is spelled.
            if (byte == 0 && shift > 0) Refuse(std::string("its ") + what + " is written in more bytes than it needs");
            break;
        }
        if (ok() && value > max) {
            Refuse(std::string("its ") + what + " " + std::to_string(value) + " is beyond " + std::to_string(max));
            return 0;
        }
        return value;
    }

    // A varint read as a number from min to max; outside, the reason says which and why.
    int Number(const char* what, int64_t min, int64_t max) {
        // max must not be negative, since it is compared unsigned, and must fit an int, since the
        // result is narrowed to one.
        const uint64_t value = Varint(what, static_cast<uint64_t>(max));
        if (ok() && static_cast<int64_t>(value) < min)
            Refuse(std::string("its ") + what + " " + std::to_string(value) + " is below " + std::to_string(min));
        return ok() ? static_cast<int>(value) : 0;
    }

    uint64_t FixedValue(const char* what, int bytes) {
        if (!ok()) return 0;
        // Fixed does no check of its own, so the remaining length is tested before it reads.
        if (Left() < static_cast<size_t>(bytes)) {
            Refuse(std::string("the record stops inside its ") + what);
            return 0;
        }
        const uint64_t value = Fixed(body_, at_, bytes);
        at_ += static_cast<size_t>(bytes);
        return value;
    }

    size_t Position() const { return offset_ + at_; }

private:
    std::string_view body_;
    size_t offset_;
    size_t at_ = 0;
    std::string refusal_;
};

// What the decisions so far allow next: a player makes them in an order the game imposes.
struct DecisionOrder {
    int lastTurn = 1;
    std::optional<RunDecision> last;
    // Turns start at 1, so 0 in shotTurn or rocketTurn means there has been none yet.
    int shotTurn = 0;
    int rocketTurn = 0;
    bool continued = false;
};

// Decisions are counted from 1 in messages, so index 0 reads as "decision 1".
std::string Named(size_t index, const RunDecision& d) {
    return "decision " + std::to_string(index + 1) + " (" + KindName(d.kind) + ", turn " + std::to_string(d.turn) + ")";
}

// Why decision d cannot follow the ones before it in a run ("" when it can).
std::string OutOfOrder(size_t index, const RunDecision& d, DecisionOrder& order) {
    if (order.last && order.last->kind == Kind::End) return Named(index, d) + " comes after the run's end";
    if (d.turn < order.lastTurn) return Named(index, d) + " goes back from turn " + std::to_string(order.lastTurn);
    switch (d.kind) {
        case Kind::Shot:
            if (order.shotTurn == d.turn) return Named(index, d) + " is a second shot in one turn";
            order.shotTurn = d.turn;
            break;
        case Kind::Recall:
            // The shot must be the decision directly before, so a second recall in the same turn
            // is refused too: by then the last decision is a recall.
            if (!order.last || order.last->kind != Kind::Shot || order.last->turn != d.turn)
                return Named(index, d) + " does not follow a shot of its turn";
            break;
        case Kind::Rocket:
            if (d.column < 0 || d.column >= RunRecord::kColumns)
                return Named(index, d) + " names column " + std::to_string(d.column) + " of " +
                       std::to_string(RunRecord::kColumns);
            // Within a turn a rocket can only come before the shot.
            if (order.shotTurn == d.turn) return Named(index, d) + " comes after the turn's shot";
            if (order.rocketTurn == d.turn) return Named(index, d) + " is a second rocket in one turn";
            order.rocketTurn = d.turn;
            break;
        case Kind::Continue:
            if (order.continued) return Named(index, d) + " is a second continue";
            order.continued = true;
            break;
        case Kind::End: break;
    }
    // Only an accepted decision gets this far. lastTurn is also the base from which ReadDecision
    // works out the next decision's turn.
    order.lastTurn = d.turn;
    order.last = d;
    return {};
}

// Reads one decision's kind, turn and values; the refusal is left in reader.
RunDecision ReadDecision(BodyReader& reader, int lastTurn) {
    RunDecision d;
    // The tag's low three bits hold the kind and the rest the zigzag turn difference. A decision
    // two turns after the previous one has ZigZag(2) = 4, so its tag is 32 plus the number of its
    // kind.
    const uint64_t tag = reader.Varint("decision tag", UINT64_MAX);
    const auto kind = static_cast<int>(tag & 7);
    if (!reader.ok()) return d;
    // Three bits can hold numbers that are no kind, so the range is checked before the cast to the
    // enum.
    if (kind < static_cast<int>(Kind::Shot) || kind > static_cast<int>(Kind::End)) {
        reader.Refuse("a decision of kind " + std::to_string(kind) + " at byte " + std::to_string(reader.Position()) +
                      ", which no game makes");
        return d;
    }
    d.kind = static_cast<Kind>(kind);
    // The sum is made in 64 bits: the difference has at most 61 bits, so adding lastTurn cannot
    // overflow before the range check.
    const int64_t turn = static_cast<int64_t>(lastTurn) + UnZigZag(tag >> 3);
    if (turn < 1 || turn > RunRecord::kMaxTurn) {
        reader.Refuse(std::string("a ") + KindName(d.kind) + " for turn " + std::to_string(turn) + ", outside 1 to " +
                      std::to_string(RunRecord::kMaxTurn));
        return d;
    }
    d.turn = static_cast<int>(turn);
    switch (d.kind) {
        case Kind::Shot: {
            d.step = reader.Number("shot step", 0, RunRecord::kMaxStep);
            // The aim stays in 64 bits until its range is tested; narrowing it first could turn a
            // huge value into an acceptable one.
            const int64_t aim = UnZigZag(reader.Varint("aim", UINT64_MAX));
            if (reader.ok() && (aim < -RunRecord::kMaxAim || aim > RunRecord::kMaxAim))
                reader.Refuse("a shot of turn " + std::to_string(d.turn) + " aims " + std::to_string(aim) +
                              "/1000 degree, beyond " + std::to_string(RunRecord::kMaxAim));
            d.aim = static_cast<int>(aim);
            break;
        }
        case Kind::Recall: d.step = reader.Number("recall step", 0, RunRecord::kMaxStep); break;
        case Kind::Rocket:
            d.step = reader.Number("rocket step", 0, RunRecord::kMaxStep);
            // Any non-negative column passes here. OutOfOrder tests it against kColumns, so that
            // the refusal can name the decision.
            d.column = reader.Number("rocket column", 0, INT_MAX);
            break;
        case Kind::Continue:
            d.step = reader.Number("continue step", 0, RunRecord::kMaxStep);
            d.outcome = reader.Number("video outcome", 0, 2);
            break;
        case Kind::End:
            d.ending = static_cast<Ending>(reader.Number("ending", 0, 1));
            d.step = reader.Number("end step", 0, RunRecord::kMaxStep);
            break;
    }
    return d;
}

// Says why the bytes cannot be a whole record, or returns "" when header, length and checksum
// hold. The order matters, as each test makes the reads after it valid.
std::string HeaderRefusal(std::string_view bytes) {
    // Only the bytes present are compared with the magic, so an input of "SL", or an empty one, is
    // reported as truncated and not as a foreign file.
    const size_t shown = bytes.size() < 4 ? bytes.size() : 4;
    if (bytes.substr(0, shown) != RunRecord::kMagic.substr(0, shown))
        return "not a run record: it does not begin with \"SLVR\"";
    if (bytes.size() < kHeaderBytes)
        return "truncated: " + std::to_string(bytes.size()) + " bytes, fewer than a record's header";
    const auto format = static_cast<unsigned char>(bytes[4]);
    if (format != RunRecord::kFormatVersion)
        return "format version " + std::to_string(format) + "; this build reads version " +
               std::to_string(RunRecord::kFormatVersion);
    const uint64_t length = Fixed(bytes, 5, 4);
    // The announced length counts header and checksum too. This lower bound keeps the subtractions
    // of kChecksumBytes below, and the body slice in Decode, from wrapping around.
    if (length < kHeaderBytes + kChecksumBytes)
        return "its header announces " + std::to_string(length) + " bytes, fewer than any record takes";
    // Both sizes are limited before the checksum pass goes over every byte.
    if (length > RunRecord::kMaxBytes || bytes.size() > RunRecord::kMaxBytes)
        return "its " + std::to_string(std::max<uint64_t>(length, bytes.size())) +
               " bytes are more than any record takes";
    if (bytes.size() < length)
        return "truncated: " + std::to_string(bytes.size()) + " of the " + std::to_string(length) +
               " bytes its header announces";
    if (bytes.size() > length)
        return std::to_string(bytes.size() - length) + " bytes follow the " + std::to_string(length) +
               " its header announces";
    // The real size equals the announced length by now, so the last four bytes are the checksum.
    const auto stored = static_cast<uint32_t>(Fixed(bytes, length - kChecksumBytes, 4));
    const uint32_t computed = RunRecord::Crc32(bytes.substr(0, length - kChecksumBytes));
    if (stored != computed) {
        char text[96];
        std::snprintf(text, sizeof text, "checksum mismatch (stored %08x, computed %08x)", stored, computed);
        return std::string(text) + ": the record is damaged or was edited";
    }
    return {};
}

}  // namespace

// Writes the fields as they are, without checking them. A negative count or step turns into a huge
// unsigned varint, which Decode then refuses.
std::string RunRecord::Encode() const {
    std::string out(kMagic);
    out.push_back(static_cast<char>(kFormatVersion));
    PutFixed(out, 0, 4);  // the length, filled in below
    PutVarint(out, kRulesVersion);
    PutFixed(out, seed, 8);
    out.push_back(static_cast<char>(mode));
    PutVarint(out, static_cast<uint64_t>(start.turn));
    PutVarint(out, static_cast<uint64_t>(start.score));
    PutVarint(out, static_cast<uint64_t>(start.balls));
    PutVarint(out, static_cast<uint64_t>(start.rocketCharge));
    out.push_back(parent ? 1 : 0);
    if (parent) PutFixed(out, *parent, 8);
    PutVarint(out, decisions.size());
    // The first difference is taken from the start turn, the same base that Decode gives its
    // DecisionOrder.
    int lastTurn = start.turn;
    for (const RunDecision& d : decisions) {
        // Turns are stored as differences, so the tag stays small however far the run has come:
        // with a difference of 0 it fits in one byte.
        PutVarint(out, (ZigZag(static_cast<int64_t>(d.turn) - lastTurn) << 3) | static_cast<uint64_t>(d.kind));
        lastTurn = d.turn;
        switch (d.kind) {
            case Kind::Shot:
                PutVarint(out, static_cast<uint64_t>(d.step));
                PutVarint(out, ZigZag(d.aim));
                break;
            case Kind::Recall: PutVarint(out, static_cast<uint64_t>(d.step)); break;
            case Kind::Rocket:
                PutVarint(out, static_cast<uint64_t>(d.step));
                PutVarint(out, static_cast<uint64_t>(d.column));
                break;
            case Kind::Continue:
                PutVarint(out, static_cast<uint64_t>(d.step));
                PutVarint(out, static_cast<uint64_t>(d.outcome));
                break;
            case Kind::End:
                PutVarint(out, static_cast<uint64_t>(d.ending));
                PutVarint(out, static_cast<uint64_t>(d.step));
                break;
        }
    }
    const uint64_t length = out.size() + kChecksumBytes;
    // The length must be in place before Crc32 runs, because the checksum covers the header as
    // well. It already counts the four checksum bytes still to be added.
    for (int i = 0; i < 4; ++i) out[5 + static_cast<size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xff);
    PutFixed(out, Crc32(out), 4);
    return out;
}

RunRecord::Read RunRecord::Decode(std::string_view bytes) {
    Read read;
    if (std::string header = HeaderRefusal(bytes); !header.empty()) {
        read.refusal = std::move(header);
        return read;
    }
    // HeaderRefusal has proved that the input holds at least a header and a checksum, so the size
    // of this slice cannot go below zero.
    BodyReader reader(bytes.substr(kHeaderBytes, bytes.size() - kHeaderBytes - kChecksumBytes), kHeaderBytes);
    RunRecord record;
    // After a refusal the reader's calls return 0 without moving on, so the fields below are read
    // in a row and the outcome is tested at the end.
    const uint64_t rules = reader.Varint("rules version", UINT64_MAX);
    if (reader.ok() && rules != kRulesVersion)
        reader.Refuse("rules version " + std::to_string(rules) + "; this build plays rules version " +
                      std::to_string(kRulesVersion));
    record.seed = reader.FixedValue("seed", 8);
    const auto mode = reader.FixedValue("mode", 1);
    if (reader.ok() && mode > 1)
        reader.Refuse("mode " + std::to_string(mode) + " is neither classic (0) nor daily (1)");
    record.mode = static_cast<Mode>(mode);
    record.start.turn = reader.Number("start turn", 1, kMaxTurn);
    record.start.score = reader.Number("start score", 0, INT_MAX);
    record.start.balls = reader.Number("start ball count", 1, kMaxBalls);
    record.start.rocketCharge = reader.Number("start rocket charge", 0, kMaxRocketCharge);
    const auto hasParent = reader.FixedValue("parent flag", 1);
    if (reader.ok() && hasParent > 1) reader.Refuse("its parent flag is " + std::to_string(hasParent));
    // The flag reads as 0 after an earlier refusal, so no parent is taken then.
    if (hasParent == 1) record.parent = reader.FixedValue("parent", 8);
    // Every decision takes two bytes at least: a count beyond that is a lie, not a big record.
    const uint64_t count = reader.Varint("decision count", reader.Left() / 2);
    // The count is limited by the bytes left, so the reservation stays in proportion to the input.
    if (reader.ok()) record.decisions.reserve(count);
    DecisionOrder order;
    order.lastTurn = record.start.turn;
    // Each decision is read and then tested against the order so far; the first refusal ends the
    // loop.
    for (uint64_t i = 0; i < count && reader.ok(); ++i) {
        record.decisions.push_back(ReadDecision(reader, order.lastTurn));
        if (!reader.ok()) break;
        if (std::string why = OutOfOrder(i, record.decisions.back(), order); !why.empty()) reader.Refuse(why);
    }
    if (reader.ok() && !reader.AtEnd())
        reader.Refuse(std::to_string(reader.Left()) + " bytes follow the last decision");
    if (!reader.ok()) {
        read.refusal = reader.refusal();
        return read;
    }
    // The record is handed over only after every check has passed, so a refused input leaves
    // read.record as it was constructed.
    read.record = std::move(record);
    return read;
}

bool RunRecord::Ended() const { return !decisions.empty() && decisions.back().kind == Kind::End; }

int RunRecord::QuantiseAim(float degrees) {
    // NaN fails both comparisons below and would reach llround, which has no defined result for
    // it.
    if (std::isnan(degrees)) return 0;
    const double scaled = static_cast<double>(degrees) * 1000.0;
    // Clamping comes before rounding, so infinities and huge angles do not reach llround either.
    // Inside the limits 12.3456 degrees becomes 12346, which AimDegrees reads back as 12.346.
    if (scaled >= kMaxAim) return kMaxAim;
    if (scaled <= -kMaxAim) return -kMaxAim;
    return static_cast<int>(std::llround(scaled));
}

float RunRecord::AimDegrees(int aim) { return static_cast<float>(aim) / 1000.0f; }

// Hashes the encoded bytes, not the fields, so two records share an identity when their bytes are
// the same. This is why BodyReader refuses longer spellings of a number.
uint64_t RunRecord::Identity(std::string_view bytes) { return Fnv1a64(bytes); }

// Standard 64-bit FNV-1a: each byte is mixed in before the multiplication, and the product wraps
// modulo 2^64. Changing the constants or the order would change every identity.
uint64_t RunRecord::Fnv1a64(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

uint32_t RunRecord::Crc32(std::string_view bytes) {
    uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch. This is the common reflected CRC-32, which
        // gives cbf43926 for "123456789".
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Sixteen lowercase digits with leading zeros, plus the closing null: 255 becomes
// "00000000000000ff". ParseHex accepts exactly this form.
std::string RunRecord::Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::optional<uint64_t> RunRecord::ParseHex(std::string_view text) {
    // Sixteen digits of four bits fill the 64 bits exactly, so the shifts below lose nothing.
    if (text.size() != 16) return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        // Uppercase digits, signs and a "0x" prefix all end here, which leaves one accepted
        // spelling for each value.
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    return value;
}
