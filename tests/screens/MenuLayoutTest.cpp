// Every menu at every window shape the game supports: each button and label of a screen sits
// inside the window with a margin and inside the card it belongs to, its text fits its box, and
// no two buttons overlap. The profile carries the longest name and the largest numbers.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/HomeFlow.h"
#include "shell/CoinGem.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"

namespace {

struct Shape {
    int width;
    int height;
};
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.width << "x" << shape.height; }
constexpr Shape kShapes[] = {{540, 960}, {768, 1024}, {444, 960}, {480, 1000}, {390, 844}};

// Least room between a menu and the window's edge, in pixels per 100 of the window's width.
constexpr float kMarginPercent = 2.0f;
// Rounding of positions and glyph advances.
constexpr float kSlack = 1.0f;

bool Inside(const Rect& inner, const Rect& outer, float margin = 0.0f) {
    return inner.x >= outer.x + margin - kSlack && inner.y >= outer.y + margin - kSlack &&
           inner.x + inner.width <= outer.x + outer.width - margin + kSlack &&
           inner.y + inner.height <= outer.y + outer.height - margin + kSlack;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
           b.y + kSlack < a.y + a.height;
}

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << static_cast<int>(r.x) << ", " << static_cast<int>(r.y) << ") " << static_cast<int>(r.width) << "x"
        << static_cast<int>(r.height);
    return out.str();
}

std::string PathOf(const GameObject* object) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = object->transform(); t; t = t->parent()) chain.push_back(t->gameObject());
    std::ostringstream out;
    for (size_t i = chain.size(); i-- > 0;) out << chain[i]->name << (i > 0 ? "/" : "");
    return out.str();
}

// Drawn this frame: active and under no group faded out.
bool Shown(const GameObject* object) {
    if (!object->activeInHierarchy()) return false;
    for (const Transform* t = object->transform(); t; t = t->parent())
        if (const auto* group = t->gameObject()->GetComponent<CanvasGroup>(); group && group->alpha <= 0.0f)
            return false;
    return true;
}

// The card an element belongs to: the nearest enclosing picture (a panel; for a label, its
// button; a button riding on another one belongs to the card under both), a row's "Bg"
// backing, or the scroll view it is listed in; null for the screen itself.
const RectTransform* CardOf(const GameObject* object) {
    const bool isButton = object->GetComponent<Button>() != nullptr;
    for (const Transform* t = object->transform()->parent(); t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        const auto* image = g->GetComponent<Image>();
        if (image && image->sprite && !(isButton && g->GetComponent<Button>())) return g->GetComponent<RectTransform>();
        if (const auto* scroll = g->GetComponent<ScrollRect>()) return scroll->viewport;
        for (int i = 0; i < t->childCount(); ++i) {
            const GameObject* child = t->GetChild(i)->gameObject();
            if (child != object && child->name == "Bg" && child->GetComponent<Image>())
                return child->GetComponent<RectTransform>();
        }
    }
    return nullptr;
}

// A row of a scroll list that is not wholly in view is clipped by its list: not checked.
bool ClippedByList(const GameObject* object, const Rect& rect) {
    for (const Transform* t = object->transform()->parent(); t; t = t->parent())
        if (const auto* scroll = t->gameObject()->GetComponent<ScrollRect>())
            return scroll->viewport && !Inside(rect, scroll->viewport->ScreenRect());
    return false;
}

// Checks every shown button and label under the roots, and that no button lies under a counter
// pill of the common overlay (counters); failures name the screen and the shape.
void CheckScreen(const std::vector<const GameObject*>& roots, const std::string& screen, const Shape& shape,
                 const GameObject* counters = nullptr) {
    std::ostringstream where;
    where << screen << " at " << shape.width << "x" << shape.height;
    SCOPED_TRACE(where.str());
    const Rect window{0.0f, 0.0f, static_cast<float>(shape.width), static_cast<float>(shape.height)};
    const float margin = shape.width * kMarginPercent / 100.0f;
    std::vector<Text*> texts;
    std::vector<Button*> buttons;
    for (const GameObject* root : roots) {
        ASSERT_NE(root, nullptr);
        root->GetComponentsInChildren(texts);
        root->GetComponentsInChildren(buttons);
    }
    int checked = 0;
    auto check = [&](const GameObject* object) {
        const auto* rect = object->GetComponent<RectTransform>();
        if (!rect || !Shown(object)) return;
        const Rect r = rect->ScreenRect();
        if (ClippedByList(object, r)) return;
        ++checked;
        EXPECT_TRUE(Inside(r, window, margin)) << PathOf(object) << " " << Describe(r) << " runs past the window";
        if (const RectTransform* card = CardOf(object); card && card->gameObject() != object) {
            EXPECT_TRUE(Inside(r, card->ScreenRect()))
                << PathOf(object) << " " << Describe(r) << " runs out of " << PathOf(card->gameObject()) << " "
                << Describe(card->ScreenRect());
        }
    };
    for (const Text* text : texts) {
        if (text->text.empty()) continue;
        check(text->gameObject());
        if (!Shown(text->gameObject()) || text->shownFontSize() <= 0.0f) continue;
        const Rect box = text->rectTransform()->rect();
        const Vector2 need = text->shownTextSize();
        EXPECT_LE(need.x, box.width + kSlack)
            << PathOf(text->gameObject()) << " \"" << text->text << "\" is wider than its box";
        if (text->text.find('\n') != std::string::npos) {
            EXPECT_LE(need.y, box.height + kSlack)
                << PathOf(text->gameObject()) << " \"" << text->text << "\" is taller than its box";
        }
    }
    for (const Button* button : buttons) check(button->gameObject());
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!Shown(buttons[i]->gameObject())) continue;
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            if (!Shown(buttons[j]->gameObject())) continue;
            const Rect a = buttons[i]->gameObject()->GetComponent<RectTransform>()->ScreenRect();
            const Rect b = buttons[j]->gameObject()->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_FALSE(Overlap(a, b)) << PathOf(buttons[i]->gameObject()) << " overlaps "
                                        << PathOf(buttons[j]->gameObject());
        }
    }
    if (counters && Shown(counters)) {
        for (const char* pill : {"Coin", "Gem"}) {
            const Transform* t = counters->transform()->Find(pill);
            ASSERT_NE(t, nullptr) << pill;
            const Rect p = t->gameObject()->GetComponent<RectTransform>()->ScreenRect();
            for (const Button* button : buttons) {
                if (!Shown(button->gameObject())) continue;
                EXPECT_FALSE(Overlap(p, button->gameObject()->GetComponent<RectTransform>()->ScreenRect()))
                    << PathOf(button->gameObject()) << " lies under the " << pill << " counter";
            }
        }
    }
    EXPECT_GT(checked, 0) << "nothing of the screen was shown";
}

// The fullest profile: the longest name, numbers in the millions, every counter high.
void StoreFullProfile(Harness& h) {
    const auto p = h.Prefs();
    p.SetString("NickName", "WWWWWWWWWWWW");
    p.SetInt("Coin", 2000000000);
    p.SetInt("Gem", 2000000000);
    p.SetInt("BestScore", 1999999999);
    p.SetInt("BestTurn", 99999);
    p.SetInt("PlayerLevel", 927);
    for (const char* key : {"CountPlay", "CountBreakBricks", "CountAllClear", "CountLuckyBonus", "CountHighestCombo"})
        p.SetInt(key, 1999999999);
}

class MenuLayout : public ::testing::TestWithParam<Shape> {
protected:
    MenuLayout()
        : h(Harness::Options{
              .seed = 1, .dataDir = {}, .screenWidth = GetParam().width, .screenHeight = GetParam().height}) {}

    // Opens a home panel or sheet by tapping path, checks it with the counters over it, and
    // goes back to the menu.
    void CheckFromHome(const std::string& button, const std::string& screen) {
        ASSERT_TRUE(h.Tap(button)) << button;
        h.Run(1.0f);
        GameObject* root = h.Find(screen);
        ASSERT_NE(root, nullptr) << screen;
        CheckScreen({root, Counters()}, screen, GetParam(), Counters());
        h.PressBack();
        h.Run(1.0f);
    }

    // The coin and gem counters of the common overlay.
    static const GameObject* Counters() {
        const PlayManager* manager = PlayManager::Existing();
        return manager && manager->commonUI && manager->commonUI->_CoinGem ? manager->commonUI->_CoinGem->gameObject()
                                                                           : nullptr;
    }

    Harness h;
};

TEST_P(MenuLayout, EveryMenuFitsTheWindowAndItsCards) {
    StoreFullProfile(h);
    ASSERT_NE(EnterHomeNamed(h, 1.0f), nullptr);
    CheckScreen({h.Find("Canvas/Home"), Counters()}, "home", GetParam(), Counters());
    CheckFromHome("Canvas/Home/Shop", "Canvas/PanelShop");
    CheckFromHome("Canvas/Home/MyPage", "Canvas/PanelMyPage");
    CheckFromHome("Canvas/Home/Ranking", "Canvas/PanelRanking");
    CheckFromHome("Canvas/Home/Leaderboard", "ServiceSheets/PanelLeaderboard");
    CheckFromHome("Canvas/Home/Achievements", "ServiceSheets/PanelAchievements");

    PlayManager* manager = PlayManager::Instance();
    manager->score = 1999999999;
    manager->turn = 99999;
    h.LoadScene("4_Result");
    // Until the buttons have popped in, after the count-up.
    ASSERT_TRUE(h.RunUntil(
        [&] {
            const GameObject* play = h.Find("Canvas/Play");
            return play && play->transform()->localScale().x == 1.0f;
        },
        30.0f));
    h.Run(0.5f);
    CheckScreen({h.Find("Canvas")}, "result", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuLayout, ::testing::ValuesIn(kShapes), [](const auto& info) {
    std::ostringstream name;
    name << info.param.width << "x" << info.param.height;
    return name.str();
});

}  // namespace
