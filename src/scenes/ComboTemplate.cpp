#include "scenes/ComboTemplate.h"

#include "field/ComboEffect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/Build.h"
#include "scenes/PlayView.h"

namespace {

// At scale 1 a combo word spans about two block columns; the pop starts k + 0.5 times larger.
constexpr float kRestScale = 0.36f;
using PlayView::kComboOrder;

void BuildComboEffect(GameObject& root) {
    root.transform()->localScale({kRestScale, kRestScale, 1.0f});
    SpriteRenderer* picture = Build::MakeSprite(root.transform(), "Combo", "combo_01", {}, 1.0f, kComboOrder);
    // A slightly larger echo on top that fades first, so every pop flashes.
    SpriteRenderer* overlay =
        Build::MakeSprite(picture->transform(), "ComboOverlay", "combo_01", {}, 1.08f, kComboOrder + 1);
    auto* effect = root.AddComponent<ComboEffect>();
    effect->imageCombo = picture;
    effect->imageCombo_overay = overlay;
}

}  // namespace

const Template& ComboEffectTemplate() {
    static const Template combo("ComboEffect", BuildComboEffect);
    return combo;
}
