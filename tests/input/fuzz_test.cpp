// Random key sequences through hgetln: the buffer stays valid Johab within max.
#include <random>

#include "common.h"
#include "tests/support/fuzz.h"

using namespace input_test;

namespace {

int g_ends = 0;
std::mt19937* g_rng = nullptr;
void fuzz_hook(int* k) {
    if (!k) return;
    std::uniform_int_distribution<int> d(0, 9);
    switch (d(*g_rng)) {  // change the layout and flags under the typist's fingers
        case 0: _alpha2hantbl = _alpha2hantbl389; break;
        case 1: _alpha2hantbl = _alpha2hantbl390; break;
        case 2: _alpha2hantbl = _alpha2hantbl2; break;
        case 3: _issplitmode ^= 1; _splitfinalcomplex ^= 1; break;
        case 4: _allowmistyping ^= 1; _initial2final ^= 1; break;
        case 5: _splitinitialdouble ^= 1; _splitmedialcomplex ^= 1; _splitfinaldouble ^= 1; break;
        default: break;
    }
}

TEST_F(InputTest, FuzzKeepsTheBufferValid) {
    std::mt19937 rng(fuzz::seed(1997));
    g_rng = &rng;
    _hookhgetln = fuzz_hook;
    const char* specials[] = {"{Bksp}", "{Left}", "{Right}", "{Home}", "{End}", "{Del}", "{Ins}",
                              "{Shift+Space}", "{HanYeong}", "{Ctrl+Left}", "{Ctrl+Right}", "{Ctrl+T}",
                              "{Ctrl+K}", "{Ctrl+Y}", "{Ctrl+Home}", "{Ctrl+End}", "{F2}", "{Alt+Q}",
                              "{Tab}", "{Ctrl+A}", "{Up}", "{PgDn}"};
    std::uniform_int_distribution<int> any(0, 99);
    for (int round = 0; round < fuzz::rounds(400); ++round) {
        int max = any(rng) % 24;
        std::vector<char> buf(size_t(max) + 1, 0);
        // Start from blanks, syllables or a half character.
        std::string start;
        for (int i = 0; i < max; ++i) {
            int r = any(rng);
            if (r < 50) start += ' ';
            else if (r < 70 && i + 1 < max) { start += "\x88\x61"; ++i; }
            else if (r < 90) start += char('a' + r % 26);
            else if (i + 1 == max) start += '\x88';
        }
        std::memcpy(buf.data(), start.data(), start.size());
        std::string script;
        int n = any(rng) % 60;
        for (int i = 0; i < n; ++i) {
            int r = any(rng);
            if (r < 70) {
                char c = char(33 + any(rng) * 94 / 100);
                script += c == '{' ? "{{" : std::string(1, c);
            } else if (r < 75) script += ' ';
            else script += specials[any(rng) % (sizeof specials / sizeof *specials)];
        }
        bool cancel = any(rng) < 30;
        script += cancel ? "{Esc}" : "{Enter}";
        testing_support::keys(script);
        int res = hgetln(buf.data(), max);
        ASSERT_EQ(res, cancel ? keycode::Esc : keycode::Enter) << script;
        size_t len = strnlen(buf.data(), buf.size());
        ASSERT_LT(len, buf.size()) << script;
        std::string out(buf.data(), len);
        if (cancel) {
            ASSERT_EQ(out, start) << script;
        } else {
            ASSERT_TRUE(johab::valid(out)) << script;
        }
        ++g_ends;
    }
    EXPECT_EQ(g_ends, 400);
}

}  // namespace
