#pragma once
// The pooled combo picture (carries ComboEffect).

class Template;

// The combo picture template used by CtrPool as pComboEffect.
const Template& ComboEffectTemplate();
