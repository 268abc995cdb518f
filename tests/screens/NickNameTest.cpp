#include "screens/PopupInputName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/home/NickNamePopup.h"
#include "screens/CtrHome.h"
#include "screens/PanelNickName.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"
#include "support/TestDir.h"

namespace {

// A first run: no nickname stored, the popup up.
class NickNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadScene("2_Home");
        h.Run(0.5f);
        home = dynamic_cast<CtrHome*>(PlayManager::Existing()->currentBase());
        ASSERT_NE(home, nullptr);
    }

    PopupInputName* Popup() const {
        GameObject* popup = h.Find("Popup_InputName");
        return popup && !popup->destroyed() ? popup->GetComponent<PopupInputName>() : nullptr;
    }
    InputField* Field() const { return Popup()->textNickInput; }
    const std::string& Toast() const { return PlayManager::Existing()->commonUI->textToast->text; }

    // Taps the field and types into it.
    void Type(std::string_view text) {
        ASSERT_TRUE(h.Tap("Popup_InputName/Popup/Input"));
        h.TypeText(text);
        h.Frame();
    }

    Harness h;
    CtrHome* home = nullptr;
};

}  // namespace

TEST_F(NickNameTest, FirstRunAsksForANameBeforeTheMenuShows) {
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(PlayManager::Existing()->isPopupOn);
    EXPECT_FALSE(home->canvasGroupHome->gameObject()->activeSelf()) << "the menu waits for a nickname";

    // Typing raises the window above the keyboard; a hyphen is taken out as it is typed, and
    // the toast says why.
    Type("a-b");
    EXPECT_EQ(Field()->text(), "ab");
    EXPECT_EQ(Toast(), PopupInputName::kSymbolsToast);
    h.Run(0.3f);
    EXPECT_FLOAT_EQ(Popup()->popup->anchoredPosition.y, 150.0f);

    // Two characters are refused with the toast; nothing is stored and the popup stays.
    ASSERT_TRUE(h.Tap("Popup_InputName/Popup/OK"));
    EXPECT_EQ(Toast(), CommonUI::ToastText(PopupInputName::kShortToast));
    EXPECT_EQ(h.Prefs().GetString("NickName"), "");
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Field()->text(), "ab");
    h.Run(0.3f);
    EXPECT_FLOAT_EQ(Popup()->popup->anchoredPosition.y, 0.0f) << "the window goes back when editing ends";
    EXPECT_FALSE(home->canvasGroupHome->gameObject()->activeSelf());

    // A third character makes it a name.
    Type("c");
    ASSERT_TRUE(h.Tap("Popup_InputName/Popup/OK"));
    EXPECT_EQ(h.Prefs().GetString("NickName"), "abc");
    EXPECT_EQ(Toast(), PopupInputName::kSuccessToast);
    h.Frame();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(PlayManager::Existing()->isPopupOn);
    h.Run(0.5f);
    EXPECT_TRUE(home->canvasGroupHome->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(home->canvasGroupHome->alpha, 1.0f);
    EXPECT_EQ(home->textNickName->text, "abc");
}

TEST_F(NickNameTest, OnlyLettersAndDigitsUpToTwelveReachTheName) {
    struct Case {
        const char* typed;
        const char* field;
    };
    for (const Case c : {Case{"  !!??", ""}, Case{"Zoë_9", "Zo9"}, Case{"<b>x</b>", "bxb"},
                         Case{"abcdefghijklm", "abcdefghijkl"}, Case{"Quill 77", "Quill77"}}) {
        SCOPED_TRACE(c.typed);
        Field()->text("");
        Type(c.typed);
        EXPECT_EQ(Field()->text(), c.field);
    }
    // Only symbols: empty, refused.
    Field()->text("");
    Type("-- --");
    ASSERT_TRUE(h.Tap("Popup_InputName/Popup/OK"));
    EXPECT_EQ(Toast(), CommonUI::ToastText(PopupInputName::kShortToast));
    EXPECT_EQ(h.Prefs().GetString("NickName"), "");
}

TEST(NickNameStartTest, AStoredNameIsKeptAsItIsAndSkipsThePopup) {
    const auto dir = TestDir("salvo-nick-");
    std::filesystem::create_directories(dir);
    {
        Harness h(Harness::Options{1, dir, 1080, 1920});
        // A name from an older build, longer than the field now takes.
        h.Prefs().SetString("NickName", "AVeryLongOldName");
        h.LoadScene("2_Home");
        h.Run(0.5f);
        EXPECT_EQ(h.Find("Popup_InputName"), nullptr);
        EXPECT_EQ(h.Find("Canvas/Home/ProfileCard/NickName")->GetComponent<Text>()->text, "AVeryLongOldName");
    }
    {
        Harness h(Harness::Options{1, dir, 1080, 1920});
        h.LoadScene("2_Home");
        h.Run(0.5f);
        EXPECT_EQ(h.Find("Popup_InputName"), nullptr) << "the name survives a restart";
        EXPECT_EQ(h.Prefs().GetString("NickName"), "AVeryLongOldName");
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

TEST_F(NickNameTest, PanelFormStoresTheNameAndGoesAway) {
    // The rename form, placed in a screen's layout.
    PanelNickName* panel = BuildNickNameForm(h.Find("Canvas")->transform());
    GameObject* form = panel->gameObject();
    h.Frame();
    panel->textNickInput->text("N-o");
    EXPECT_EQ(panel->textNickInput->text(), "No");
    panel->ClickOK();
    EXPECT_EQ(Toast(), CommonUI::ToastText(PopupInputName::kShortToast));
    EXPECT_FALSE(form->destroyed());
    panel->textNickInput->text("Nova7");
    panel->ClickOK();
    h.Frame();
    EXPECT_EQ(h.Prefs().GetString("NickName"), "Nova7");
    EXPECT_EQ(home->textNickName->text, "Nova7") << "the profile card follows";
    EXPECT_EQ(h.Find("Canvas/NickNameForm"), nullptr);
}

TEST_F(NickNameTest, ReturnConfirmsLikeOKAndATapElsewhereOnlyEndsTheEdit) {
    // A tap beside the field ends the edit and stores nothing.
    Type("Kite9");
    ASSERT_TRUE(h.Tap("Popup_InputName/Popup/Title"));
    h.Frame();
    EXPECT_FALSE(Field()->isFocused());
    EXPECT_EQ(h.Prefs().GetString("NickName"), "");
    ASSERT_NE(Popup(), nullptr);

    // Return on a short name gets OK's refusal and keeps the form.
    Field()->text("");
    Type("ab\n");
    EXPECT_EQ(Toast(), CommonUI::ToastText(PopupInputName::kShortToast));
    ASSERT_NE(Popup(), nullptr);

    // Return on a good name stores it and closes, as OK does.
    Type("c\n");
    EXPECT_EQ(h.Prefs().GetString("NickName"), "abc");
    EXPECT_EQ(Toast(), PopupInputName::kSuccessToast);
    h.Frame();
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(NickNameTest, ReturnConfirmsThePanelForm) {
    PanelNickName* panel = BuildNickNameForm(h.Find("Canvas")->transform());
    h.Frame();
    panel->textNickInput->ActivateInputField();
    h.TypeText("Nova7\n");
    h.Frame();
    h.Frame();
    EXPECT_EQ(h.Prefs().GetString("NickName"), "Nova7");
    EXPECT_EQ(h.Find("Canvas/NickNameForm"), nullptr);
}
