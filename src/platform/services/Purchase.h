#pragma once
// In-app purchases through a local provider that behaves like a real store. Buy asks the
// player on a confirmation overlay (product title and price from the catalogue, Buy and
// Cancel; the back key cancels); headless the outcome is scripted. One purchase at a time.
//
// A successful purchase becomes an unfinished token: it is written to purchases.json in the
// profile folder before the answer goes out, and stays there until the game calls Finish
// after it has granted what was bought. Tokens still unfinished when the provider starts
// (the game was killed between the answer and the grant) go to the restore listener again.
// The store records each token it issues in the profile; one it has no record of grants nothing.
// Answers arrive on a later frame (Services::Update), never inside Buy.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// How a purchase ended.
enum class PurchaseOutcome { Success = 0, Failed = 1, Cancelled = 2 };

// One answered purchase.
struct PurchaseAnswer {
    std::string productId;
    // Set on success: the game hands it to Finish once the purchase is granted.
    std::string token;
    PurchaseOutcome outcome = PurchaseOutcome::Failed;
};

// What the provider answers when nobody is asked (no window: tests and the harness).
class PurchaseScript {
public:
    // Outcome of the next purchase; afterwards Success again.
    void SetNextOutcome(PurchaseOutcome outcome);
    // The next `times` purchases fail.
    void FailNext(int times = 1);
};

class Purchase {
public:
    Purchase() = delete;

    using Callback = std::function<void(const PurchaseAnswer&)>;

    // Name of the token file in the profile folder.
    static constexpr std::string_view kFileName = "purchases.json";

    // Starts buying a catalogue product; onDone hears the answer on a later frame. An empty
    // or unknown id answers Failed. While another purchase runs the call is ignored (false,
    // logged) and onDone never runs.
    static bool Buy(std::string_view productId, Callback onDone);
    // True from Buy until its answer is delivered.
    static bool isBusy();
    // True while the confirmation overlay covers the window.
    static bool isShowing();

    // False while the token file is there but cannot be read: purchases are refused until it can
    // (each call tries again), so no answered token in it is ever written over.
    static bool Ready();
    // Drops a granted purchase's token from the unfinished list (the file follows within a
    // frame, or a second while restores run); false when the token is not unfinished (already
    // finished, or never issued).
    static bool Finish(std::string_view token);
    // Successful purchases not finished yet, oldest first.
    static std::vector<PurchaseAnswer> Unfinished();
    // Hears, on later frames and a few a frame, each token an earlier run left unfinished (once
    // per run); an empty listener stops the deliveries. Only tokens this store issued are heard.
    static void SetRestoreListener(Callback listener);

    // Purchases answered since the last Reset, oldest first.
    static const std::vector<PurchaseAnswer>& Purchases();
    static PurchaseScript& Script();

    // The back key while the overlay is up: cancels the purchase; false when no overlay is up.
    static bool Back();
    // Runs the overlay and delivers pending answers (once per frame).
    static void Update();
    // Forgets scripts, answers and the loaded tokens (the file on disk stays).
    static void Reset();
};
