#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "common.h"
#include "config/password.h"
#include "config/records.h"
#include "platform/dos.h"
#include "platform/hinput.h"
#include "platform/johab.h"

using namespace cfgtest;
using testing_support::keys;

TEST(MaskedEntry, StoresWhatTheRulesSay) {
    struct Case {
        const char* script;
        const char* expect;
    } cases[] = {
        {"abc{Enter}", "abc"},
        {"{Enter}", ""},
        {"{Bksp}{Bksp}ab{Enter}", "ab"},
        {"ab{Bksp}c{Enter}", "ac"},
        {"abcdefghijk{Enter}", "abcdefgh"},        // the ninth and later are dropped
        {"abcdefghi{Bksp}{Enter}", "abcdefg"},  // Backspace at 8 takes the eighth too
        {"{Up}x{Enter}", "\x48x"},                 // an arrow key stores its scan code
        {"{HanYeong}Ab{Shift+Space}{Enter}", "Ab "},
    };
    for (const auto& c : cases) {
        setup("kim", "x");
        char buf[9];
        std::memset(buf, 'Z', sizeof buf);
        keys(c.script);
        masked_entry(buf, 100, 100);
        EXPECT_STREQ(buf, c.expect) << c.script;
    }
}

TEST(MaskedEntry, TypedCharactersNeverReachTheScreen) {
    setup("kim", "x");
    paint_pattern();
    auto before = screen_copy();
    char buf[9] = {};
    keys("abcdefgh{Enter}");
    masked_entry(buf, 100, 100);
    auto one = screen_copy();
    EXPECT_NE(one, before);  // the marks are drawn

    std::memcpy(&screen::pixels[0][0], before.data(), before.size());
    keys("zQ9#Mx.w{Enter}");
    masked_entry(buf, 100, 100);
    EXPECT_EQ(screen_copy(), one);  // same marks whatever was typed

    std::memcpy(&screen::pixels[0][0], before.data(), before.size());
    keys("abc{Bksp}{Bksp}{Bksp}{Enter}");
    masked_entry(buf, 100, 100);
    // Marks of deleted characters are blanked; nothing is left past them.
    for (int x = 100; x < 124; ++x)
        for (int y = 100; y < 116; ++y)
            ASSERT_NE(screen::pixels[y][x], 15) << x << "," << y;
}

TEST(InputPassword, RightPasswordRestoresScreenAndHooks) {
    setup("kim", "Secret");
    auto* ins = +[](bool) {};
    _hookinsertmodetoggle = ins;
    _hookhangulmodetoggle = nullptr;
    _hookhgetln = nullptr;
    paint_pattern();
    auto before = screen_copy();
    keys("Secret{Enter}{Enter}");
    Input_Password(1);
    EXPECT_EQ(screen_copy(), before);
    EXPECT_EQ(_hookinsertmodetoggle, ins);
    EXPECT_EQ(_hookhgetln, nullptr);
    EXPECT_EQ(_hangulmode, 1);
}

TEST(InputPassword, EmptyPasswordTakesEnterAtOnce) {
    setup("kim", "");
    std::memset(&screen::pixels[0][0], 0, sizeof screen::pixels);  // no colour 70 but the greeting's
    auto before = screen_copy();
    // Enter alone is the password (a wrong one would end the process with 1); the second
    // Enter leaves the greeting
    keys("{Enter}{shot empty_greeting}{Enter}");
    Input_Password(1);
    EXPECT_FALSE(testing_support::host().pending());
    EXPECT_TRUE(Password_checked());
    EXPECT_EQ(screen_copy(), before);
    // the greeting's sign-off (colour 70) was on the dialogue while it waited
    const std::string greeting = testing_support::shot_path("empty_greeting");
    int sign_off = 0;
    for (int y = 300; y < 316; ++y)
        for (int x = 157; x < 527; ++x) sign_off += testing_support::png_index(greeting, x, y) == 70;
    EXPECT_GT(sign_off, 20);
}

TEST(InputPasswordDeathTest, WrongPasswordAtStartEndsWithOne) {
    for (const char* typed : {"secret", "Secre", "Secrett", ""}) {
        setup("kim", "Secret");
        const std::string shot = testing_support::shot_path("wrong_password");
        std::remove(shot.c_str());
        // it tells so and waits for a key before it ends: without one the keys run out (3)
        EXPECT_EXIT(
            {
                keys(std::string(typed) + "{Enter}");
                Input_Password(1);
                std::exit(0);
            },
            testing::ExitedWithCode(3), "")
            << typed;
        EXPECT_EXIT(
            {
                keys(std::string(typed) + "{Enter}{shot wrong_password}{Enter}");
                Input_Password(1);
                std::exit(0);
            },
            testing::ExitedWithCode(1), "")
            << typed;
        // the line under the prompt holds the message (white); no greeting's sign-off (70)
        int message = 0, greeting = 0;
        for (int y = 243; y < 259; ++y)
            for (int x = 157; x < 527; ++x) message += testing_support::png_index(shot, x, y) == 15;
        for (int y = 300; y < 316; ++y)
            for (int x = 157; x < 527; ++x) greeting += testing_support::png_index(shot, x, y) == 70;
        EXPECT_GT(message, 40) << typed;
        EXPECT_EQ(greeting, 0) << typed;
    }
}

TEST(InputPassword, PrivacyModeAsksAgainUntilRight) {
    setup("kim", "pw");
    keys("no{Enter}PW{Enter}{Enter}pw{Enter}{Enter}");
    Input_Password(2);
    EXPECT_FALSE(testing_support::host().pending());
}

TEST(InputPassword, UserFieldsWithoutNulAreReadWithinTheirSlots) {
    setup("", "");
    std::memset(&user_data, 'A', sizeof user_data);
    keys("AAAAAAAA{Enter}{Enter}");
    Input_Password(2);
    EXPECT_FALSE(testing_support::host().pending());
    Creat_YATOP_KOR();  // not the first-use marker: nothing runs
}

// Random keys never open the password dialogue: at start-up the program ends
// (1 after a wrong password, 3 when the keys run out), in privacy mode it only asks again.
TEST(InputPasswordDeathTest, RandomKeysNeverGiveWay) {
    std::mt19937 rng(8);
    for (int round = 0; round < 12; ++round) {
        std::string script = random_keys(rng, 200, "abcdefxyz0123456789 .,;'[]-=/");
        for (int mode : {1, 2}) {
            setup("kim", "Q7#k");
            EXPECT_EXIT(
                {
                    keys(script);
                    Input_Password(mode);
                    std::exit(0);
                },
                [mode](int st) {
                    return WIFEXITED(st) && (WEXITSTATUS(st) == 3 || (mode == 1 && WEXITSTATUS(st) == 1));
                },
                "")
                << "mode " << mode << " script " << script;
        }
    }
}

TEST(ChangePassword, EditsMemoryOnly) {
    setup("kim", "old");
    keys("new1{Enter}new1{Enter}");
    Change_password(85, 85);
    EXPECT_STREQ(user_data.password, "new1");
    EXPECT_FALSE(dos::exists("yatop.kor"));
    EXPECT_EQ(_hookhgetln, &ctrlkey_proc_imsi);
}

TEST(ChangePassword, TypedTwiceAndAMismatchAsksAgain) {
    setup("kim", "old");
    // a slip in the second typing; then the same twice
    keys("new1{Enter}{shot pw_again}new2{Enter}abc{Enter}abc{Enter}");
    Change_password(85, 85);
    testing_support::clear_keys();
    EXPECT_STREQ(user_data.password, "abc");
}

TEST(FirstUse, PasswordTypedTwiceAndNoEmptyRecord) {
    setup("", "80461");
    // a mismatch asks the password again; an empty password with an empty name
    // asks both again (it would be a record of zero bytes only)
    keys("pw{Enter}pq{Enter}{Enter}{Enter}{Enter}pw{Enter}pw{Enter}{Enter}y{Enter}{Enter}");
    Creat_YATOP_KOR();
    testing_support::clear_keys();
    EXPECT_STREQ(user_data.password, "pw");
    EXPECT_STREQ(user_data.name, "");
    const std::string user = testing_support::read_file("yatop.kor");
    ASSERT_EQ(user.size(), 26u);
    EXPECT_TRUE(User_record_whole(user.data(), user.size()));
}

TEST(FirstUse, OnlyForTheMarker) {
    setup("kim", "804610");
    Creat_YATOP_KOR();
    EXPECT_FALSE(dos::exists("yatop.kor"));
}

TEST(FirstUse, AsksAgainForAnUnclearSoundCardAnswer) {
    for (auto [answer, card] : {std::pair{"y", 1}, {"Y", 1}, {"n", 0}, {"N", 0}}) {
        setup("", "80461");
        config_data.adlib_card = 7;
        keys(std::string("pw{Enter}pw{Enter}rlaWkd{Enter}q{Enter}{Enter}") + answer + "{Enter}{Enter}");  // 2-set: 김짱
        Creat_YATOP_KOR();
        EXPECT_EQ(int(config_data.adlib_card), card);
        EXPECT_STREQ(user_data.password, "pw");
        EXPECT_STREQ(user_data.name, J("김짱"));
        std::string cfg = testing_support::read_file("dalmuri.cfg");
        ASSERT_EQ(cfg.size(), 189u);
        EXPECT_EQ(cfg[187], char(card));
        EXPECT_EQ(testing_support::read_file("yatop.kor"),
                  std::string(reinterpret_cast<const char*>(&user_data), sizeof user_data));
    }
}

TEST(FirstUse, EachSoundCardAskStartsInEnglish) {
    setup("", "80461");
    // Shift+Space switches the first answer to Hangul; the second ask is English again.
    // Were it Hangul, "y" would be refused, and the keys after it answer "n".
    keys("pw{Enter}pw{Enter}rlaWkd{Enter}q{Shift+Space}{Enter}y{Enter}{Enter}{Shift+Space}n{Enter}{Enter}");
    Creat_YATOP_KOR();
    testing_support::clear_keys();
    EXPECT_EQ(int(config_data.adlib_card), 1);
    EXPECT_EQ(_hangulmode, 1);
}

TEST(FirstUse, TextsStayInsideTheBox) {
    setup("", "80461");
    paint_pattern();
    keys("pw{Enter}pw{Enter}rlaWkd{Enter}y{Enter}{shot first_use_done}{Enter}");
    Creat_YATOP_KOR();
    const std::string path = testing_support::shot_path("first_use_done");
    // The right frame (x 497..500) runs unbroken beside the last texts.
    for (int x = 497; x <= 500; ++x) {
        const int frame = testing_support::png_index(path, x, 305);
        ASSERT_GE(frame, 0);
        for (int y = 226; y <= 280; ++y) EXPECT_EQ(testing_support::png_index(path, x, y), frame) << x << "," << y;
    }
}
