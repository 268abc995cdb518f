#pragma once
// How breaks feel. Every break bursts in its block's own colour; several breaks in one physics
// step, or an all clear, make a pop: that step's bursts come brighter and larger and every
// block left on the field gives a short scale punch (not with less motion). Presentation only:
// nothing here reaches a rule, a body or a random draw of the game, and the camera shakes only
// where it did before.
// Every number of the look is in BreakFeel::look.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class BreakBurst;

struct BreakLook {
    float coreLighten = 0.35f;   // the flash at the centre: the block's colour this far toward white
    float sparkLighten = 0.45f;  // the sparks
    float popLighten = 0.35f;    // a pop moves every part this much further toward white
    float popSize = 1.3f;        // a pop's particles are this much larger
    float popCount = 1.75f;      // and this many times as many
    int popBreaks = 2;           // breaks in one physics step that make a pop
    float punchScale = 0.88f;    // a pop squeezes the pictures of the blocks left to this scale
    float punchIn = 0.05f;       // seconds, out-cubic
    float punchOut = 0.16f;      // seconds back to 1, out-back
    // The "+1" of a collected pickup and the "+N" of the balls gathered at the launcher.
    float labelSize = 0.72f;     // world units (the blocks' counts are 0.33)
    float labelOutline = 0.09f;  // outline width, a fraction of the label's size
    float labelRise = 0.6f;      // world units the "+1" rises
    float labelSeconds = 0.7f;   // life of the "+1": rise, then fade
};

class BreakFeel : public Component {
public:
    using Look = BreakLook;
    // The look in use (comfort settings may soften it).
    static inline Look look;

    // The scene's BreakFeel (looked up on first use and cached), or null.
    static BreakFeel* instance();

    void Awake() override;
    void OnDestroy() override;
    // A new physics step: its breaks are counted from zero.
    void FixedUpdate() override;

    // A block broke; burst is its pooled break effect, colour the block's as it was shown.
    // Starts the burst, and the pop when this break makes enough in the step.
    void Break(BreakBurst* burst, Color block);
    // A pop now: the step's bursts brighten and every block on the field gets the punch.
    void Pop();
    // Breaks counted in the running physics step.
    int breaksThisStep() const { return breaks_; }
    // Pops shown since the scene started.
    int popCount() const { return pops_; }

private:
    static inline BreakFeel* _instance = nullptr;
    int breaks_ = 0;
    bool popped_ = false;  // the running step has had its pop
    int pops_ = 0;
    BreakBurst* stepBursts_[8] = {};  // the step's bursts so far (the first few), brightened by its pop
    int stepBurstCount_ = 0;
};
