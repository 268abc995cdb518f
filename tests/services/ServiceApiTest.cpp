/*
 * Checks the functions that build what is sent to the game's service and read what comes back,
 * using fixed strings and times, so the tests share no state and can run in any order. The signing
 * text is built first and then hashed with the secret, and the expected digests pin both steps.
 * The readers return an empty result for a malformed answer, so the tests assert that a value is
 * there before looking inside it.
 */
#include "services/ServiceApi.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/data/Crypto.h"

TEST(ServiceApi, SignsTheServicesTextWithAKeyedHash) {
    // RFC 4231, test case 2.
    EXPECT_EQ(Crypto::HmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // METHOD, PATH, TIME and BODY joined by line breaks, keyed with the secret's bytes.
    EXPECT_EQ(ServiceApi::SigningText("POST", "/v1/runs", 1700000000, "{\"a\":1}"),
              "POST\n/v1/runs\n1700000000\n{\"a\":1}");
    // This is the HMAC of exactly the text checked above, so a change to the separators, the field
    // order or the way the time is printed changes this digest too.
    EXPECT_EQ(ServiceApi::Signature("k3y-secret", "POST", "/v1/runs", 1700000000, "{\"a\":1}"),
              "d761d67efc9e775f52d326984215243de6e6182af0bdd6d433dd611687ec1cfe");
    // The length 7 is needed because the bytes contain a zero: without it the string would end
    // after \x01, at 5 bytes. Seven bytes are two groups of three plus one left over, hence the
    // "==" padding.
    EXPECT_EQ(Crypto::Base64(std::string("SLVR\x01\x00\xff", 7)), "U0xWUgEA/w==");
}

TEST(ServiceApi, NamesTheBoardsOfADayByUtcDateAndIsoWeek) {
    struct Case {
        long long time;
        const char* day;
        const char* week;
    };
    // An ISO week belongs to the year that holds its Thursday. 2027-01-01 is a Friday whose
    // Thursday is 2026-12-31, so it counts as 2026-W53, while Monday 2024-12-30 already belongs to
    // 2025-W01. The +86399 and -1 cases take the last second of a UTC day.
    for (const Case c :
         {Case{0, "day-1970-01-01", "week-1970-W01"}, Case{1798761600 + 86399, "day-2027-01-01", "week-2026-W53"},
          Case{1735516800, "day-2024-12-30", "week-2025-W01"}, Case{1609632000, "day-2021-01-03", "week-2020-W53"},
          Case{1609372800 - 1, "day-2020-12-30", "week-2020-W53"}}) {
        EXPECT_EQ(ServiceApi::DayBoard(c.time), c.day) << c.time;
        EXPECT_EQ(ServiceApi::WeekBoard(c.time), c.week) << c.time;
    }
}

TEST(ServiceApi, TakesOnlyWellShapedAnswers) {
    // Registrations: an id and secret of plain token characters (they go into headers).
    EXPECT_TRUE(ServiceApi::ReadRegistered(R"({"player":"ab12","secret":"f00d","nickname":"Ann"})"));
    // In the raw string, \r\n is a JSON escape that turns into a real line break only when parsed,
    // so the check has to look at the decoded secret.
    for (const char* bad :
         {R"({"player":"ab12"})", R"({"player":"ab 12","secret":"x"})", R"({"player":"a","secret":"x\r\nX-Evil: 1"})",
          R"({"player":1,"secret":"x"})", "[]", "not json", ""})
        EXPECT_FALSE(ServiceApi::ReadRegistered(bad)) << bad;

    const auto verified = ServiceApi::ReadRunState(R"({"state":"verified","rank":3})");
    ASSERT_TRUE(verified);
    EXPECT_EQ(verified->state, ServiceApi::RunState::State::Verified);
    EXPECT_EQ(verified->rank, 3);
    // The doubled backslash leaves a JSON \n escape, which decodes to a line break and comes back
    // as '?'.
    const auto rejected = ServiceApi::ReadRunState("{\"state\":\"rejected\",\"reason\":\"ends\\nelsewhere\"}");
    ASSERT_TRUE(rejected);
    EXPECT_EQ(rejected->reason, "ends?elsewhere") << "reasons are kept to plain characters";
    for (const char* bad : {R"({"state":"great"})", R"({"rank":1})", R"({"state":7})"})
        EXPECT_FALSE(ServiceApi::ReadRunState(bad)) << bad;

    const auto daily =
        ServiceApi::ReadDaily(R"({"board":"day-2027-01-01","day":"2027-01-01","seed":9007199254740992})");
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->day, "2027-01-01");
    // This seed is 2^53, the point up to which a double holds every whole number exactly.
    EXPECT_EQ(daily->seed, 9007199254740992ull);
    for (const char* bad :
         {R"({"board":"day-2027-01-01","seed":-1})", R"({"board":"day-2027-01-01","seed":1.5})",
          R"({"board":"day-2027-01-01","seed":18446744073709551615})", R"({"board":"week-2027-W01","seed":1})",
          R"({"board":"day-../../etc","seed":1})", R"({"board":"day-2027-01-01"})"})
        EXPECT_FALSE(ServiceApi::ReadDaily(bad)) << bad;

    EXPECT_EQ(ServiceApi::ReadServerTime(R"({"error":"too old","time":1798761600})"), 1798761600);
    EXPECT_EQ(ServiceApi::ReadReason(R"({"error":"<color=#f00>bad</color>"})"), "<color=#f00>bad</color>");
    EXPECT_EQ(ServiceApi::RetryAfterSeconds("30"), 30);
    // Longer waits are cut to one hour, and the date form of the header gives no value.
    EXPECT_EQ(ServiceApi::RetryAfterSeconds("999999"), 3600);
    EXPECT_FALSE(ServiceApi::RetryAfterSeconds("Fri, 01 Jan 2027 00:00:00 GMT"));
}

TEST(ServiceApi, AcceptsOnlyPlainServiceAddresses) {
    struct Case {
        const char* url;
        const char* normalised;  // null: refused
    };
    // Normalising lowers the scheme's case and drops a bare trailing slash but keeps a path such
    // as /game.
    for (const Case c :
         {Case{"http://127.0.0.1:8787", "http://127.0.0.1:8787"},
          Case{"HTTPS://salvo.example/", "https://salvo.example"},
          Case{"https://salvo.example/game", "https://salvo.example/game"}, Case{"ftp://host", nullptr},
          Case{"127.0.0.1:8787", nullptr}, Case{"http://", nullptr}, Case{"http://user:pw@host", nullptr},
          Case{"http://host/?x=1", nullptr}, Case{"http://ho st", nullptr}}) {
        std::string normalised;
        std::string why;
        const bool ok = ServiceApi::ValidServer(c.url, normalised, why);
        EXPECT_EQ(ok, c.normalised != nullptr) << c.url;
        if (ok)
            EXPECT_EQ(normalised, c.normalised) << c.url;
        else
            EXPECT_FALSE(why.empty()) << c.url;
    }
}
