/*
 * Carries a purchase from request to delivered answer through one shared state. Buy fills that
 * state, then the overlay or the scripted outcome leads to Answer, which records a success on disk
 * and queues the result for Update to hand out. Tokens read back by Load take a second path,
 * through toRestore to the restore listener. Both Answer and Finish write the changed list to disk
 * first and replace the one in memory only if that worked, so the two agree.
 */
#include "platform/services/Purchase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/Catalogue.h"
#include "platform/services/ServiceOverlay.h"
#include "platform/services/Services.h"

namespace {

// A token is 32 lower-case hex digits; anything else read from the file is refused.
constexpr size_t kTokenLength = 32;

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
    // The batch Update is walking. Kept apart from queue so that a callback which calls Buy can
    // append there without disturbing the loop.
    std::vector<PendingAnswer> delivering;
    std::vector<PurchaseAnswer> records;
    PurchaseOutcome nextOutcome = PurchaseOutcome::Success;
    int failures = 0;
    // Unfinished tokens, as on disk.
    bool loaded = false;
    std::filesystem::path file;
    std::vector<PurchaseAnswer> unfinished;
    // Tokens read from the file at start that the restore listener has not heard yet.
    std::vector<std::string> toRestore;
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

void Load() {
    PurchaseState& s = State();
    if (s.loaded) return;
    // Set before reading, so a missing or unreadable file is not tried again until Reset.
    s.loaded = true;
    s.unfinished.clear();
    s.toRestore.clear();
    // Assigned even when no file exists yet, because Save takes its path from here.
    s.file = Services::FileBesideProfile(Purchase::kFileName);
    std::string text;
    if (!Services::ReadIfPresent(s.file, text)) return;
    try {
        const nlohmann::json root = nlohmann::json::parse(text);
        // A missing key or a wrong type throws and ends in the catch below, which gives up the
        // whole list. An entry with the right types but a bad token or an empty product is skipped
        // alone.
        for (const nlohmann::json& entry : root.at("unfinished")) {
            PurchaseAnswer a;
            a.productId = entry.at("product").get<std::string>();
            a.token = entry.at("token").get<std::string>();
            a.outcome = PurchaseOutcome::Success;
            if (!ValidToken(a.token) || a.productId.empty()) {
                Debug::LogWarning("Purchase: ignoring a malformed entry in " + s.file.string());
                continue;
            }
            // Copied before the move on the next line empties the answer.
            s.toRestore.push_back(a.token);
            s.unfinished.push_back(std::move(a));
        }
    } catch (const nlohmann::json::exception& e) {
        // Keep the unreadable file aside for a look later; nothing in it can be trusted.
        Debug::LogWarning("Purchase: " + s.file.string() + " unreadable, kept as .bad (" + e.what() + ")");
        s.unfinished.clear();
        s.toRestore.clear();
        Services::SetAside(s.file);
    }
}

// Records list as the unfinished purchases on disk; false when it could not be recorded.
bool Save(const std::vector<PurchaseAnswer>& list) {
    PurchaseState& s = State();
    // The path is also empty until Load has run, so callers load first.
    if (s.file.empty()) {
        Debug::LogWarning("Purchase: no profile folder to keep purchases in");
        return false;
    }
    nlohmann::json entries = nlohmann::json::array();
    // The keys must match those Load reads. The outcome is not stored, since an entry in this list
    // is by definition a success.
    for (const PurchaseAnswer& a : list) entries.push_back({{"product", a.productId}, {"token", a.token}});
    const nlohmann::json root = {{"unfinished", entries}};
    return Services::ReplaceFile(s.file, root.dump(2), "Purchase");
}

// Ends the purchase in progress by queueing its answer. It leaves busy set; Update clears that on
// delivery, so no second purchase can start in between.
void Answer(PurchaseOutcome outcome) {
    PurchaseState& s = State();
    PendingAnswer p;
    p.answer.productId = s.productId;
    p.answer.outcome = outcome;
    p.onDone = std::move(s.onDone);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    s.onDone = nullptr;
    if (outcome == PurchaseOutcome::Success) {
        // Must come before the token is added: it supplies the file path and the older tokens,
        // which the save would otherwise drop. It also keeps the new token out of toRestore, which
        // is filled from the file alone.
        Load();
        p.answer.token = NewToken();
        std::vector<PurchaseAnswer> next = s.unfinished;
        next.push_back(p.answer);
        // The token is on disk before anyone hears of the purchase, or the purchase did not happen.
        if (Save(next)) {
            s.unfinished = std::move(next);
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

// True means the request was accepted and an answer will follow, even if that answer is Failed;
// false means another purchase holds the state, which stays untouched.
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
    if (!Scripted()) {
        OpenOverlay();
        return true;
    }
    // The scripted outcome is used up even when a counted failure overrides it. After
    // SetNextOutcome(Cancelled) and FailNext(1), the first purchase answers Failed and the second
    // Success.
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

bool Purchase::Finish(std::string_view token) {
    Load();
    PurchaseState& s = State();
    auto it = std::find_if(s.unfinished.begin(), s.unfinished.end(),
                           [&](const PurchaseAnswer& a) { return a.token == token; });
    if (it == s.unfinished.end()) return false;
    std::vector<PurchaseAnswer> next = s.unfinished;
    // The iterator belongs to the original list, so its offset is applied to the copy.
    next.erase(next.begin() + (it - s.unfinished.begin()));
    // Kept unfinished when the file cannot be written: the next start offers it again, and
    // the game knows it granted it.
    if (!Save(next)) return false;
    s.unfinished = std::move(next);
    // A token finished before the listener heard of it must not be offered any more.
    std::erase(s.toRestore, std::string(token));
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
    // Comes before the swap, so a tap on the overlay is answered within the same update.
    RunOverlay();
    // Answers raised by the callbacks below go out on the next update.
    s.delivering.swap(s.queue);
    for (PendingAnswer& p : s.delivering) {
        // Cleared before the callback runs, so the callback may start the next purchase.
        s.busy = false;
        s.records.push_back(p.answer);
        if (p.onDone) p.onDone(p.answer);
    }
    s.delivering.clear();
    if (!s.restoreListener || s.toRestore.empty()) return;
    // Taken out of the shared state first: the listener may call Finish, which erases from
    // toRestore, and a token is offered once.
    const std::vector<std::string> tokens = std::move(s.toRestore);
    s.toRestore.clear();
    for (const std::string& token : tokens) {
        const auto it = std::find_if(s.unfinished.begin(), s.unfinished.end(),
                                     [&](const PurchaseAnswer& a) { return a.token == token; });
        // An earlier call of the listener may have finished this token already.
        if (it == s.unfinished.end()) continue;
        // A copy, since Finish called by the listener replaces the list the iterator points into.
        const PurchaseAnswer answer = *it;
        Debug::Log("Purchase restored: " + answer.productId);
        if (s.restoreListener) s.restoreListener(answer);
    }
}

// Queued answers are dropped without running their callbacks. With loaded cleared, the next Load
// reads the file again, so tokens still on disk count as left by an earlier run.
void Purchase::Reset() {
    CloseOverlay();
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
    s.file.clear();
    s.unfinished.clear();
    s.toRestore.clear();
    s.restoreListener = nullptr;
}
