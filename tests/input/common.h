// Shared set-up of the keyboard input tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/keycodes.h"
#include "tests/support/harness.h"

namespace input_test {

enum Layout { k2, k389, k390 };

// The layouts with the flag sets the settings and the editor use.
inline void use_layout(Layout l, bool decomposed = true) {
    _alpha2hantbl = l == k2 ? _alpha2hantbl2 : l == k389 ? _alpha2hantbl389 : _alpha2hantbl390;
    _issplitmode = decomposed;
    if (l == k2) {
        _initial2final = 1;
        _splitinitialdouble = decomposed;
        _splitmedialcomplex = decomposed;
        _splitfinaldouble = 0;
        _splitfinalcomplex = 1;
    } else {
        _initial2final = 0;
        _splitinitialdouble = 1;
        _splitmedialcomplex = decomposed;
        _splitfinaldouble = decomposed;
        _splitfinalcomplex = decomposed;
    }
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::fresh_home();
        testing_support::clear_keys();
        saved_key_ = _key;
        _hangulmode = 1;
        _insertmode = 1;
        _allowmistyping = 0;
        _allowinitialcall = 1;
        use_layout(k2);
        _hookinsertmodetoggle = nullptr;
        _hookhangulmodetoggle = nullptr;
        _hookhgetln = nullptr;
        hwindowpxy(0, 0, 639, 479);
        _CW->forecolor = 15;
        _CW->backcolor = 1;
        hsetoutputmode(_putfont16);
        hgotopxy(16, 16);
    }
    void TearDown() override { _key = saved_key_; }

    // Types `script` into a line that starts as `start` (UTF-8); the line as UTF-8.
    std::string type(const std::string& script, int max = 62, const std::string& start = "") {
        std::string j = johab::from_utf8(start);
        std::memset(buf_, 0, sizeof buf_);
        std::memcpy(buf_, j.data(), j.size());
        testing_support::keys(script);
        result_ = hgetln(buf_, max);
        return johab::to_utf8(buf_);
    }

    char buf_[256];
    int result_ = 0;
    han::key_t saved_key_;
};

}  // namespace input_test
