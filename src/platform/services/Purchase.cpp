#include "platform/services/Purchase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Catalogue.h"
#include "platform/services/ServiceOverlay.h"
#include "platform/services/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsTransaction.h"

namespace {

// A token is 32 lower-case hex digits; anything else read from the file is refused.
constexpr size_t kTokenLength = 32;
// Each restore is a grant and a commit of the game's: a long list is handed over a few a frame,
// fewer on a slow disk, so no frame waits long on them.
constexpr size_t kRestoresPerFrame = 8;
constexpr std::chrono::microseconds kRestoreBudget{4000};
// While restores run, the token file is rewritten at most this often; a token granted but still
// in the file is recorded as granted by the game, so a stop in between never grants it twice.
constexpr long kRewriteFrames = 30;
// The store's record of the tokens it handed out, kept in the profile: a token in the file that
// it never issued (written by hand) is dropped. The ledger key says since when it keeps one.
constexpr std::string_view kLedgerKey = "Purchase_Ledger";
constexpr std::string_view kIssuedPrefix = "Purchase_Issued ";

// Holds its own callback, which leaves the shared onDone free for a purchase started while this
// answer is being delivered.
struct PendingAnswer {
    PurchaseAnswer answer;
    Purchase::Callback onDone;
};

// The confirmation overlay on screen (window only).
struct Overlay {
    ServiceOverlay::Layer layer;
    ServiceOverlay::TapTracker buyTaps;
    ServiceOverlay::TapTracker cancelTaps;
    std::string titleText;  // the product's, looked up when the overlay opens
    std::string priceText;
    ServiceOverlay::Label heading;
    ServiceOverlay::Label title;
    ServiceOverlay::Label price;
    ServiceOverlay::Label buy;
    ServiceOverlay::Label cancel;
    ServiceOverlay::Label note;
};

struct PurchaseState {
    bool busy = false;
    std::string productId;  // the purchase in progress
    Purchase::Callback onDone;
    std::vector<PendingAnswer> queue;
    std::vector<PendingAnswer> delivering;
    std::vector<PurchaseAnswer> records;
    PurchaseOutcome nextOutcome = PurchaseOutcome::Success;
    int failures = 0;
    // Unfinished tokens, as on disk once `dirty` is written.
    bool loaded = false;
    // The token file is there but cannot be read: it is left alone and purchases wait.
    bool unreadable = false;
    std::filesystem::path file;
    std::vector<PurchaseAnswer> unfinished;
    bool dirty = false;
    long lastWriteFrame = 0;
    // Tokens read from the file at start that the restore listener has not heard yet.
    std::deque<std::string> toRestore;
    Purchase::Callback restoreListener;
    Overlay overlay;
};

PurchaseState& State() {
    static PurchaseState state;
    return state;
}

bool Scripted() { return !ServiceOverlay::HasWindow(); }

// Accepts the form NewToken prints; upper-case digits are refused too.
bool ValidToken(const std::string& token) {
    return token.size() == kTokenLength && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Unique across runs and processes: the game records granted tokens, so a repeat would lose a purchase.
std::string NewToken() {
    static std::random_device device;
    // Two 32-bit draws fill the high and low halves of the seed. The clock is mixed in because
    // random_device may be deterministic on some platforms.
    static std::mt19937_64 generator(
        (static_cast<uint64_t>(device()) << 32) ^ device() ^
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    char text[kTokenLength + 1];
    // Zero padding keeps the length at 32 whatever the numbers are: a half equal to 255 prints as
    // 00000000000000ff.
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(generator()),
                  static_cast<unsigned long long>(generator()));
    return text;
}

std::string IssuedKey(std::string_view token) { return std::string(kIssuedPrefix).append(token); }

// Records tokens as issued by this store, in one commit; false when the profile refused.
bool RecordIssued(const std::vector<std::string>& tokens) {
    PrefsTransaction transaction;
    for (const std::string& token : tokens) PlayerPrefs::SetInt(IssuedKey(token), 1);
    PlayerPrefs::SetInt(kLedgerKey, 1);
    return transaction.Commit();
}

// Length of the well-formed UTF-8 sequence text starts with, or 0.
size_t SequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// text with every byte that is not well-formed UTF-8 replaced by U+FFFD, so that one damaged
// entry does not make the JSON reader refuse the whole file.
std::string WellFormed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t length = SequenceLength(text);
        if (length == 0) {
            out.append(kReplacement);
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

// Why an entry of the token file cannot be a purchase, or empty when it can.
std::string EntryFault(const nlohmann::json& entry) {
    if (!entry.is_object()) return "not an object";
    const auto product = entry.find("product");
    const auto token = entry.find("token");
    if (product == entry.end() || !product->is_string()) return "no product name";
    if (token == entry.end() || !token->is_string()) return "no token";
    const auto& name = product->get_ref<const std::string&>();
    if (name.empty() || name.find(kReplacement) != std::string::npos) return "a damaged product name";
    if (!ValidToken(token->get_ref<const std::string&>())) return "a damaged token";
    return {};
}

// The purchases of a readable token file; bad entries are skipped one by one and counted.
std::vector<PurchaseAnswer> ParseTokens(const std::string& text, const std::filesystem::path& file, int& skipped,
                                        bool& whole) {
    std::vector<PurchaseAnswer> list;
    const nlohmann::json root = nlohmann::json::parse(WellFormed(text), nullptr, false);
    const auto entries = root.is_object() ? root.find("unfinished") : root.end();
    whole = root.is_object() && entries != root.end() && entries->is_array();
    if (!whole) return list;
    for (size_t i = 0; i < entries->size(); ++i) {
        const nlohmann::json& entry = (*entries)[i];
        const std::string fault = EntryFault(entry);
        if (!fault.empty()) {
            Debug::LogWarning("Purchase: ignoring entry " + std::to_string(i) + " of " + file.string() + " (" + fault +
                              ")");
            ++skipped;
            continue;
        }
        PurchaseAnswer a;
        a.productId = entry["product"].get<std::string>();
        a.token = entry["token"].get<std::string>();
        a.outcome = PurchaseOutcome::Success;
        list.push_back(std::move(a));
    }
    return list;
}

// Keeps the purchases this store issued. A profile without a ledger yet comes from a game that
// kept none: what its file holds is taken as issued, once.
void KeepIssued(std::vector<PurchaseAnswer>& list, const std::filesystem::path& file) {
    if (!PlayerPrefs::HasKey(kLedgerKey)) {
        std::vector<std::string> tokens;
        for (const PurchaseAnswer& a : list) tokens.push_back(a.token);
        RecordIssued(tokens);
        return;
    }
    std::erase_if(list, [&](const PurchaseAnswer& a) {
        if (PlayerPrefs::GetInt(IssuedKey(a.token), 0) == 1) return false;
        Debug::LogWarning("Purchase: dropping a token of " + file.string() + " that this store has no record of (" +
                          a.productId + "): finished already, or never bought");
        return true;
    });
}

void Load() {
    PurchaseState& s = State();
    if (s.loaded) return;
    s.file = Services::FileBesideProfile(Purchase::kFileName);
    std::string text;
    std::string error;
    const Services::FileRead read =
        s.file.empty() ? Services::FileRead::Absent : Services::ReadFile(s.file, text, error);
    if (read == Services::FileRead::Unreadable) {
        // Answered purchases may be in it: it stays as it is and the store waits until it reads.
        if (!s.unreadable) {
            Debug::LogWarning("Purchase: cannot read " + s.file.string() + " (" + error +
                              "); it is kept as it is and purchases wait until it can be read");
        }
        s.unreadable = true;
        return;
    }
    if (s.unreadable) Debug::Log("Purchase: " + s.file.string() + " can be read again");
    s.unreadable = false;
    s.loaded = true;
    s.unfinished.clear();
    s.toRestore.clear();
    s.dirty = false;
    if (read == Services::FileRead::Absent) {
        if (!s.file.empty()) KeepIssued(s.unfinished, s.file);
        return;
    }
    int skipped = 0;
    bool whole = false;
    s.unfinished = ParseTokens(text, s.file, skipped, whole);
    if (!whole) {
        // Not a token file at all: kept aside for a look later, and a fresh one is started.
        const std::filesystem::path aside = Services::SetAside(s.file);
        Debug::LogWarning("Purchase: " + s.file.string() + " is not a token file; " +
                          (aside.empty() ? std::string("it could not be moved aside") : "kept as " + aside.string()));
    } else if (skipped > 0) {
        // The next rewrite leaves the bad entries out; the file as found is kept for a look.
        const std::filesystem::path copy = Services::CopyAside(s.file);
        if (!copy.empty()) Debug::LogWarning("Purchase: kept the file as found in " + copy.string());
    }
    KeepIssued(s.unfinished, s.file);
    for (const PurchaseAnswer& a : s.unfinished) s.toRestore.push_back(a.token);
}

// Records list as the unfinished purchases on disk; false when it could not be recorded.
bool Save(const std::vector<PurchaseAnswer>& list) {
    PurchaseState& s = State();
    if (s.file.empty()) {
        Debug::LogWarning("Purchase: no profile folder to keep purchases in");
        return false;
    }
    // Writing now would replace tokens this run could not read.
    if (!s.loaded) return false;
    nlohmann::json entries = nlohmann::json::array();
    for (const PurchaseAnswer& a : list) entries.push_back({{"product", a.productId}, {"token", a.token}});
    const nlohmann::json root = {{"unfinished", entries}};
    return Services::ReplaceFile(s.file, root.dump(2), "Purchase");
}

// Writes the finishes of past frames to the file: at once when now is set or nothing is left to
// restore, else at most every kRewriteFrames frames. A failed write is tried again as late.
void WriteTokens(bool now) {
    PurchaseState& s = State();
    if (!s.dirty) return;
    const long frame = Time::frameCount();
    if (!now && !s.toRestore.empty() && frame - s.lastWriteFrame < kRewriteFrames) return;
    if (!now && frame == s.lastWriteFrame) return;
    s.lastWriteFrame = frame;
    if (Save(s.unfinished)) s.dirty = false;
}

void Answer(PurchaseOutcome outcome) {
    PurchaseState& s = State();
    PendingAnswer p;
    p.answer.productId = s.productId;
    p.answer.outcome = outcome;
    p.onDone = std::move(s.onDone);
    s.onDone = nullptr;
    if (outcome == PurchaseOutcome::Success) {
        Load();
        p.answer.token = NewToken();
        std::vector<PurchaseAnswer> next = s.unfinished;
        next.push_back(p.answer);
        // The token is on disk before anyone hears of the purchase, or the purchase did not happen.
        if (RecordIssued({p.answer.token}) && Save(next)) {
            s.unfinished = std::move(next);
            s.dirty = false;
            Debug::Log("Purchase completed: " + s.productId);
        } else {
            p.answer.token.clear();
            p.answer.outcome = PurchaseOutcome::Failed;
            Debug::LogWarning("Purchase failed: " + s.productId + " could not be recorded");
        }
    } else if (outcome == PurchaseOutcome::Cancelled) {
        Debug::Log("Purchase cancelled: " + s.productId);
    } else {
        Debug::LogWarning("Purchase failed: " + s.productId);
    }
    s.queue.push_back(std::move(p));
}

// ---- Overlay ----

struct OverlayLayout {
    Rect panel;
    Rect buy;
    Rect cancel;
    float unit = 0.0f;
};

// Computed afresh from the screen size by both drawing and tap handling, so the buttons react
// where they are drawn. On a 540 x 960 screen the unit is 32, the panel is 453.6 x 384 at (43.2,
// 288) and the buttons start at y = 288 + 268.8 = 556.8.
OverlayLayout Layout() {
    const Vector2 size = ServiceOverlay::ScreenSize();
    OverlayLayout l;
    l.unit = size.y / 960.0f * 32.0f;
    l.panel = {size.x * 0.08f, size.y * 0.3f, size.x * 0.84f, size.y * 0.4f};
    const float buttonWidth = l.panel.width * 0.4f;
    const float buttonHeight = size.y * 0.075f;
    const float buttonY = l.panel.y + l.panel.height * 0.7f;
    // Across the panel the shares are 6% margin, 40% Cancel, 8% gap, 40% Buy and 6% margin.
    l.cancel = {l.panel.x + l.panel.width * 0.06f, buttonY, buttonWidth, buttonHeight};
    l.buy = {l.panel.x + l.panel.width * 0.54f, buttonY, buttonWidth, buttonHeight};
    return l;
}

// Runs as the layer's drawer. The labels are set again on every call so they follow a resized
// screen; Set returns early when nothing changed.
void DrawOverlay(DrawList& list) {
    PurchaseState& s = State();
    Overlay& o = s.overlay;
    const Vector2 size = ServiceOverlay::ScreenSize();
    const OverlayLayout l = Layout();

    ServiceOverlay::Fill(list, {0, 0, size.x, size.y}, {0.0f, 0.0f, 0.0f, 0.7f});
    ServiceOverlay::Fill(list, l.panel, {0.96f, 0.96f, 0.98f, 1.0f});
    ServiceOverlay::Fill(list, {l.panel.x, l.panel.y, l.panel.width, size.y * 0.008f}, {0.2f, 0.55f, 0.95f, 1.0f});
    const Color ink{0.1f, 0.11f, 0.16f, 1.0f};
    const Rect p = l.panel;
    o.heading.Set("Confirm your purchase", {p.x, p.y + p.height * 0.05f, p.width, l.unit * 1.3f}, l.unit * 0.8f,
                  {0.35f, 0.38f, 0.46f, 1.0f});
    o.title.Set(o.titleText, {p.x, p.y + p.height * 0.2f, p.width, l.unit * 1.8f}, l.unit * 1.2f, ink);
    o.price.Set(o.priceText, {p.x, p.y + p.height * 0.38f, p.width, l.unit * 1.8f}, l.unit * 1.3f,
                {0.1f, 0.45f, 0.85f, 1.0f});
    o.note.Set("Test store: no money is charged.", {p.x, p.y + p.height * 0.55f, p.width, l.unit * 1.0f}, l.unit * 0.6f,
               {0.45f, 0.48f, 0.55f, 1.0f});
    ServiceOverlay::Fill(list, l.cancel, {0.82f, 0.84f, 0.88f, 1.0f});
    ServiceOverlay::Fill(list, l.buy, {0.16f, 0.72f, 0.45f, 1.0f});
    o.cancel.Set("Cancel", l.cancel, l.unit * 0.9f, ink);
    o.buy.Set("Buy", l.buy, l.unit * 0.9f, Color::white());
    o.heading.Draw(list);
    o.title.Draw(list);
    o.price.Draw(list);
    o.note.Draw(list);
    o.cancel.Draw(list);
    o.buy.Draw(list);
}

void OpenOverlay() {
    PurchaseState& s = State();
    Overlay& o = s.overlay;
    const CatalogueProduct* product = Catalogue::FindProduct(s.productId);
    // Buy has already checked that the product exists; the id stands in if the lookup fails here.
    o.titleText.assign(product ? product->title : s.productId);
    o.priceText.assign(product ? std::string_view(product->price) : std::string_view());
    // Drops any press left from an earlier overlay and ignores the first read, so the tap that
    // started the purchase cannot also confirm it.
    o.buyTaps.Reset();
    o.cancelTaps.Reset();
    o.layer.Open(DrawOverlay);
}

void CloseOverlay() { State().overlay.layer.Close(); }

void RunOverlay() {
    PurchaseState& s = State();
    Overlay& o = s.overlay;
    if (!o.layer.IsOpen()) return;
    const OverlayLayout l = Layout();
    // Both trackers are read before either result is tested, because each must see every frame's
    // events to pair a press with its release. If both report a tap in one frame, Buy wins.
    const bool buy = o.buyTaps.Tapped(l.buy);
    const bool cancel = o.cancelTaps.Tapped(l.cancel);
    if (!buy && !cancel) return;
    CloseOverlay();
    Answer(buy ? PurchaseOutcome::Success : PurchaseOutcome::Cancelled);
}

}  // namespace

void PurchaseScript::SetNextOutcome(PurchaseOutcome outcome) { State().nextOutcome = outcome; }

// Calls add up: FailNext(2) and then FailNext(3) make five purchases fail. Zero or less changes
// nothing.
void PurchaseScript::FailNext(int times) { State().failures += times > 0 ? times : 0; }

bool Purchase::Buy(std::string_view productId, Callback onDone) {
    PurchaseState& s = State();
    if (s.busy) {
        Debug::LogWarning("Purchase ignored: another purchase is in progress (" + std::string(productId) + ")");
        return false;
    }
    s.busy = true;
    s.productId.assign(productId);
    s.onDone = std::move(onDone);
    if (productId.empty() || !Catalogue::FindProduct(productId)) {
        Debug::LogWarning(productId.empty() ? std::string("Purchase refused: the product id is empty")
                                            : "Purchase refused: unknown product " + s.productId);
        Answer(PurchaseOutcome::Failed);
        return true;
    }
    if (!Ready()) {
        Debug::LogWarning("Purchase refused: the purchase records cannot be read (" + s.productId + ")");
        Answer(PurchaseOutcome::Failed);
        return true;
    }
    if (!Scripted()) {
        OpenOverlay();
        return true;
    }
    PurchaseOutcome outcome = s.nextOutcome;
    s.nextOutcome = PurchaseOutcome::Success;
    if (s.failures > 0) {
        --s.failures;
        outcome = PurchaseOutcome::Failed;
    }
    Answer(outcome);
    return true;
}

bool Purchase::isBusy() { return State().busy; }

bool Purchase::isShowing() { return State().overlay.layer.IsOpen(); }

bool Purchase::Ready() {
    Load();
    return State().loaded;
}

bool Purchase::Finish(std::string_view token) {
    Load();
    PurchaseState& s = State();
    const auto it = std::find_if(s.unfinished.begin(), s.unfinished.end(),
                                 [&](const PurchaseAnswer& a) { return a.token == token; });
    if (it == s.unfinished.end()) return false;
    s.unfinished.erase(it);
    std::erase(s.toRestore, std::string(token));
    // The file follows on a later frame (WriteTokens); the game's grant record covers a stop before.
    s.dirty = true;
    PlayerPrefs::DeleteKey(IssuedKey(token));
    return true;
}

std::vector<PurchaseAnswer> Purchase::Unfinished() {
    Load();
    return State().unfinished;
}

void Purchase::SetRestoreListener(Callback listener) {
    // Fills toRestore, which Update only reads; without this the listener could wait for tokens
    // nobody had loaded.
    Load();
    State().restoreListener = std::move(listener);
}

const std::vector<PurchaseAnswer>& Purchase::Purchases() { return State().records; }

PurchaseScript& Purchase::Script() {
    static PurchaseScript script;
    return script;
}

bool Purchase::Back() {
    if (!State().overlay.layer.IsOpen()) return false;
    CloseOverlay();
    Answer(PurchaseOutcome::Cancelled);
    return true;
}

void Purchase::Update() {
    PurchaseState& s = State();
    RunOverlay();
    // Answers raised by the callbacks below go out on the next update.
    s.delivering.swap(s.queue);
    for (PendingAnswer& p : s.delivering) {
        s.busy = false;
        s.records.push_back(p.answer);
        if (p.onDone) p.onDone(p.answer);
    }
    s.delivering.clear();
    // Handed out a few a frame: a long list of restores must not stall one frame for all of them.
    const auto start = s.toRestore.empty() ? std::chrono::steady_clock::time_point{} : std::chrono::steady_clock::now();
    for (size_t delivered = 0; delivered < kRestoresPerFrame && s.restoreListener && !s.toRestore.empty();) {
        if (delivered > 0 && std::chrono::steady_clock::now() - start > kRestoreBudget) break;
        const std::string token = std::move(s.toRestore.front());
        s.toRestore.pop_front();
        const auto it = std::find_if(s.unfinished.begin(), s.unfinished.end(),
                                     [&](const PurchaseAnswer& a) { return a.token == token; });
        if (it == s.unfinished.end()) continue;
        const PurchaseAnswer answer = *it;
        Debug::Log("Purchase restored: " + answer.productId);
        s.restoreListener(answer);
        ++delivered;
    }
    WriteTokens(false);
}

void Purchase::Reset() {
    CloseOverlay();
    WriteTokens(true);
    PurchaseState& s = State();
    s.busy = false;
    s.productId.clear();
    s.onDone = nullptr;
    s.queue.clear();
    s.delivering.clear();
    s.records.clear();
    s.nextOutcome = PurchaseOutcome::Success;
    s.failures = 0;
    s.loaded = false;
    s.unreadable = false;
    s.file.clear();
    s.unfinished.clear();
    s.dirty = false;
    s.lastWriteFrame = 0;
    s.toRestore.clear();
    s.restoreListener = nullptr;
}
