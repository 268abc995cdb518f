/*
 * Counts the breaks between two FixedUpdate calls and turns enough of them into one pop. Break
 * shows each burst it is given and calls Pop at the threshold; FixedUpdate then clears the count,
 * the flag and the list of bursts.
 */
#include "field/BreakFeel.h"

#include "field/Block.h"
#include "field/BlockGroup.h"
#include "field/BreakBurst.h"
#include "field/CtrBlock.h"
#include "profile/Comfort.h"
#include "services/SceneInstance.h"

BreakFeel* BreakFeel::instance() { return SceneInstance(_instance); }

void BreakFeel::Awake() { _instance = this; }

void BreakFeel::OnDestroy() { ForgetSceneInstance(_instance, this); }

void BreakFeel::FixedUpdate() {
    breaks_ = 0;
    popped_ = false;
    stepBurstCount_ = 0;
}

void BreakFeel::Break(BreakBurst* burst, Color block) {
    ++breaks_;
    if (burst) {
        burst->Show(block, popped_);
        if (stepBurstCount_ < static_cast<int>(std::size(stepBursts_))) stepBursts_[stepBurstCount_++] = burst;
    }
    // With popBreaks at 2, the first break shows plain and the second calls Pop, which brightens
    // both. A third in the same step is shown as a pop at once, without another punch.
    if (!popped_ && breaks_ >= look.popBreaks) Pop();
}

void BreakFeel::Pop() {
    popped_ = true;
    ++pops_;
    // The step's earlier bursts, shown plain, light up with it.
    for (int i = 0; i < stepBurstCount_; ++i)
        if (BreakBurst* burst = stepBursts_[i]; burst && burst->gameObject()->activeInHierarchy()) burst->Brighten();
    // The punch moves the whole field: less motion keeps only the brighter bursts.
    CtrBlock* field = CtrBlock::instance();
    if (!field || !Comfort::MotionAllowed()) return;
    for (BlockGroup* row : field->blockGroups) {
        if (!row) continue;
        for (BlockBase* block : row->blockBases)
            if (auto* numbered = dynamic_cast<Block*>(block)) numbered->Punch();
    }
}
