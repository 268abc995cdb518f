/*
 * Checks the small helpers of Utility on plain values: number grouping, colours to and from hex
 * text, shuffling, and sprite lookup by name. A Harness is built where a test reads the log, loads
 * sprites or shuffles; the other tests call the helpers directly.
 */
#include "shell/Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/render/Sprite.h"

// The edges matter here: the first comma appears between 999 and 1000, a minus sign must not bring
// one on (-999), and the magnitude of INT_MIN does not fit in an int, so plain negation would
// overflow.
TEST(UtilityTest, ThousandsSeparator) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {999, "999"},
                 {1000, "1,000"},
                 {-1000, "-1,000"},
                 {-999, "-999"},
                 {1219, "1,219"},
                 {1234567, "1,234,567"},
                 {-1234567, "-1,234,567"},
                 {INT_MAX, "2,147,483,647"},
                 {INT_MIN, "-2,147,483,648"}};
    for (const auto& c : cases) EXPECT_EQ(Utility::ChangeThousandsSeparator(c.value), c.text) << c.value;
}

TEST(UtilityTest, HexToColor) {
    Harness h;
    const Color teal{0x29 / 255.0f, 0xd2 / 255.0f, 0xaf / 255.0f, 1.0f};
    const struct {
        const char* hex;
        Color expected;
    } cases[] = {
        {"29d2af", teal},  {"#29d2af", teal}, {"0x29D2AF", teal}, {"#29d2af80", teal.WithAlpha(0x80 / 255.0f)},
        {"29d2af8", teal},  // seven digits: no alpha
    };
    for (const auto& c : cases) {
        const Color got = Utility::HexToColor(c.hex);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.hex;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f) << c.hex;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.hex;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << c.hex;
    }
    // Too short, or with a letter that is not a hex digit, even if only the sixth is wrong.
    for (const char* bad : {"", "#12", "zz0000", "#12345g"}) {
        EXPECT_EQ(Utility::HexToColor(bad), Color::white()) << bad;
        // No error is announced in this test, so the message must be logged below error level.
        EXPECT_TRUE(h.Logged("Utility.HexToColor: '" + std::string(bad) + "' is not a colour; using white"));
    }
}

TEST(UtilityTest, ColorToHexIsEightUpperCaseDigits) {
    EXPECT_EQ(Utility::ColorToHex({0x29 / 255.0f, 0xd2 / 255.0f, 0xaf / 255.0f, 1.0f}), "29D2AFFF");
    EXPECT_EQ(Utility::ColorToHex(Color::clear()), "00000000");
    // Channels are clamped, then rounded: 2.0 gives FF, -1.0 gives 00, and 0.5 * 255 = 127.5 goes
    // up to 128, which is 80.
    EXPECT_EQ(Utility::ColorToHex({2.0f, -1.0f, 0.5f, 1.0f}), "FF0080FF");
    for (const char* hex : {"404252FF", "FFCF4A80", "0A0B0C0D"})
        EXPECT_EQ(Utility::ColorToHex(Utility::HexToColor(hex)), hex);
}

TEST(UtilityTest, ShuffleListMovesEveryItemOnce) {
    Harness h;
    std::vector<int> empty;
    EXPECT_TRUE(Utility::ShuffleList(empty).empty());

    std::vector<int> items(20);
    for (int i = 0; i < 20; ++i) items[static_cast<size_t>(i)] = i;
    const std::vector<int> original = items;
    std::vector<int> shuffled = Utility::ShuffleList(items);
    EXPECT_TRUE(items.empty()) << "the input is emptied";
    // A fair shuffle returns the same order once in 20! tries, so this does not fail by chance in
    // practice.
    EXPECT_NE(shuffled, original) << "20 items in their own order: the shuffle did nothing";
    // The original is in ascending order, so equality after sorting shows that no item was lost or
    // doubled.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, original);
}

TEST(UtilityTest, GetItemSpriteFindsByName) {
    Harness h;
    Sprite* coin = LoadSprite("coin");
    Sprite* gem = LoadSprite("gem");
    // The null entry comes first, so the search has to step over it to reach the others.
    const std::vector<Sprite*> sprites{nullptr, coin, gem};
    EXPECT_EQ(Utility::GetItemSprite(sprites, "gem"), gem);
    EXPECT_EQ(Utility::GetItemSprite(sprites, "ruby"), nullptr);
    EXPECT_EQ(Utility::GetItemSprite({}, "gem"), nullptr);
}
