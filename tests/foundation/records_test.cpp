#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "config/records.h"
#include "tests/support/harness.h"

using testing_support::read_file;
using testing_support::write_file;

TEST(Records, DefaultSettingsFileBytes) {
    testing_support::fresh_home();
    Creat_DALMURI_CFG();
    std::string b = read_file("dalmuri.cfg");
    ASSERT_EQ(b.size(), 189u);
    auto i16 = [&](size_t o) { return int(int16_t(uint8_t(b[o]) | uint8_t(b[o + 1]) << 8)); };
    EXPECT_EQ(i16(0), 0);
    EXPECT_EQ(i16(2), 14);
    EXPECT_EQ(i16(4), 157);
    EXPECT_EQ(i16(6), 90);
    EXPECT_EQ(i16(8), 5);
    EXPECT_EQ(i16(10), 1);
    EXPECT_EQ(i16(12), 4);
    EXPECT_EQ(b.substr(14, 80), std::string("IMS") + std::string(77, '\0'));
    EXPECT_EQ(b.substr(94, 13), std::string("NI-WHITE.IMS") + '\0');
    EXPECT_EQ(b.substr(107, 80), std::string("DATA") + std::string(76, '\0'));
    EXPECT_EQ(i16(187), 1);
    struct stat st;
    ASSERT_EQ(stat("dalmuri.cfg", &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);  // owner only
}

TEST(Records, AccessorsAddOne) {
    testing_support::fresh_home();
    Default_config();
    config_data.font_color = 255;
    EXPECT_EQ(Return_font_color(), 256);
    config_data.font_color = 0;
    EXPECT_EQ(Return_font_color(), 1);
    for (int f = 0; f <= 5; ++f) {
        config_data.font_figure = int16_t(f);
        EXPECT_EQ(Return_font_figure(), f + 1);
    }
    EXPECT_EQ(Return_data_directory(), config_data.data_directory);  // the live field
}

TEST(Records, UserFileIsTwentySixBytes) {
    testing_support::fresh_home();
    std::memset(&user_data, 0, sizeof user_data);
    std::memcpy(user_data.name, "ABCDEFGHIJKLMNOP", 16);
    std::memcpy(user_data.password, "12345678", 8);
    ASSERT_EQ(Save_password(), 0);
    std::string b = read_file("yatop.kor");
    ASSERT_EQ(b.size(), 26u);
    EXPECT_EQ(b[16], '\0');
    EXPECT_EQ(b[25], '\0');
    EXPECT_EQ(b.substr(17, 8), "12345678");
}

TEST(Records, ShortFilesFillOnlyLeadingFields) {
    testing_support::fresh_home();
    Default_config();
    write_file("DALMURI.CFG", std::string("\x02\x00\x07\x00", 4));  // any case
    Load_DALMURI_CFG();
    EXPECT_EQ(config_data.han_board, 2);
    EXPECT_EQ(config_data.font_color, 7);
    EXPECT_EQ(config_data.paper_color, 157);  // kept
    std::memset(&user_data, 0, sizeof user_data);
    std::strcpy(user_data.password, "keep");
    write_file("yatop.kor", "abc");
    Load_password();
    EXPECT_STREQ(user_data.name, "abc");
    EXPECT_STREQ(user_data.password, "keep");
}

TEST(Records, StringsThatFillTheirSlotsEndInsideThem) {
    // a damaged file without NULs must not leave the readers running past the fields
    testing_support::fresh_home();
    write_file("yatop.kor", std::string(26, 'A'));
    Load_password();
    EXPECT_EQ(std::strlen(Return_name()), 16u);
    EXPECT_EQ(std::strlen(user_data.password), 8u);
    write_file("dalmuri.cfg", std::string(189, 'B'));
    Load_DALMURI_CFG();
    EXPECT_EQ(std::strlen(Return_ims_directory()), 79u);
    EXPECT_EQ(std::strlen(Return_ims_file()), 12u);
    EXPECT_EQ(std::strlen(Return_data_directory()), 79u);
    EXPECT_EQ(config_data.pass_on_off, 0x4242);  // numbers are loaded as they stand
}

TEST(Records, SavingWritesBackTheBytesAsReadUnlessAFieldChanged) {
    testing_support::fresh_home();
    // Every string slot filled to its last byte, as another program may leave it.
    std::string cfg(189, 'B');
    std::memcpy(&cfg[0], "\x01\x00\x0E\x00", 4);
    write_file("dalmuri.cfg", cfg);
    std::string user = std::string(17, 'N') + std::string(9, 'p');
    write_file("yatop.kor", user);
    Load_DALMURI_CFG();
    Load_password();
    ASSERT_EQ(Write_config(), 0);
    ASSERT_EQ(Save_password(), 0);
    EXPECT_EQ(read_file("dalmuri.cfg"), cfg);
    EXPECT_EQ(read_file("yatop.kor"), user);

    // A changed field is written as it now stands; the others keep their bytes.
    std::memset(config_data.ims_file, 0, sizeof config_data.ims_file);
    std::strcpy(config_data.ims_file, "SONG.IMS");
    std::memset(user_data.password, 0, sizeof user_data.password);
    std::strcpy(user_data.password, "new");
    ASSERT_EQ(Write_config(), 0);
    ASSERT_EQ(Save_password(), 0);
    std::string cfg2 = cfg;
    cfg2.replace(94, 13, std::string("SONG.IMS") + std::string(5, '\0'));
    EXPECT_EQ(read_file("dalmuri.cfg"), cfg2);
    EXPECT_EQ(read_file("yatop.kor"), std::string(17, 'N') + "new" + std::string(6, '\0'));
}
