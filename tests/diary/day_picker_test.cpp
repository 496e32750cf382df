// The day's weather and mood chosen in the editor (F5, F6) and stored with the entry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common.h"

using testing_support::read_file;
using testing_support::run_harness;

TEST(DayPicker, WeatherAndMoodChosenByKeysAndMouseAreStored) {
    std::string home = testing_support::fresh_home() + "/h";
    ::mkdir(home.c_str(), 0700);
    testing_support::write_ready_home(home, 0);
    std::string shots = home + "-shots";
    // the third weather icon clicked; then F5 again, moved and left with Esc;
    // mood 5 by its digit and Enter
    std::string script = "{Enter}{Right}{Enter}title{Enter}line"
                         "{F5}" + testing_support::click(150 + 14 + 3 * 34 + 5, 150 + 40) +
                         "{F5}{Right}{Esc}{F6}5{shot picked}{Enter}{Esc}"
                         "{Down}{Down}{Down}{Down}{Enter}{Left}{Up}{Enter}";
    ASSERT_EQ(run_harness(home, script, shots, "--date 2026-05-05"), 0);
    std::string bytes = read_file(home + "/DATA/10260505");
    ASSERT_GE(bytes.size(), kEntryBody);
    NEWMARU h;
    std::memcpy(&h, bytes.data() + 112, sizeof h);
    EXPECT_EQ(h.weather, 3);
    EXPECT_EQ(h.condition, 5);
}
