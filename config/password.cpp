#include "password.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "config/records.h"
#include "platform/crypto.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "platform/palette.h"
#include "platform/vault.h"
#include "ui/boxes.h"
#include "ui/choice.h"
#include "ui/scenery.h"

void hookinsertmodetoggle_imsi(bool) {}
void hookhangulmodetoggle_imsi(bool) {}
void ctrlkey_proc_imsi(int*) {}

void install_empty_hooks() {
    _hookinsertmodetoggle = hookinsertmodetoggle_imsi;
    _hookhangulmodetoggle = hookhangulmodetoggle_imsi;
    _hookhgetln = ctrlkey_proc_imsi;
    _hookhanja = nullptr;
    _hookpaste = nullptr;
}

void field_copy(char* out, size_t out_size, const char* field, size_t field_size) {
    if (out_size == 0) return;
    size_t n = strnlen(field, field_size);
    if (n > out_size - 1) n = out_size - 1;
    std::memcpy(out, field, n);
    out[n] = 0;
}

namespace {
// The password module's state: whether the password was typed right in this run,
// and the new password of an encrypted diary, until the settings are saved.
struct State {
    bool checked = false;
    crypto::Secret pending;
};
State g_password;

// Clears a buffer that held a typed password so it does not linger in memory.
void wipe(char* p, size_t n) {
    volatile char* v = p;
    while (n--) *v++ = 0;
}

// A key for the masked entry: the character code, or an extended key's scan code.
// The raw key stream is read, so no Hangul composition ever draws a typed character.
int masked_key() {
    for (;;) {
        host::KeyEvent ev;
        dos::read_key(ev);
        int k = ev.code;
        // a typed character by its place on the keyboard (Caps Lock as typed), so that a
        // stored password matches whatever layout the desktop has
        if (ev.ascii && !(ev.mods & (host::kCtrl | host::kAlt))) {
            k = ev.ascii;
            if ((ev.mods & host::kCaps) && std::isalpha(k)) k = (ev.mods & host::kShift) ? std::tolower(k) : std::toupper(k);
        }
        if (k > 0xFF) return k >> 8;
        if (k != 0) return k;  // 0: the Han/Yeong key alone, which types nothing
    }
}

// The user's name as a bounded string for printing.
struct Name {
    char s[sizeof user_data.name];
    Name() { field_copy(s, sizeof s, user_data.name, sizeof user_data.name); }
};
}  // namespace

void masked_entry_n(char* buf, int max, int marks, int x, int y) {
    const int mode = hgetoutputmode();
    hsetoutputmode(_putfont16);  // a blank must wipe the mark under it
    int count = 0;
    hgotopxy(x, y);
    for (;;) {
        int k = masked_key();
        if (k == keycode::Backspace) {
            buf[count] = 0;
            if (count > 0) {
                if (count <= marks) hputspxy(x + 8 * (count - 1), y, " ");
                --count;
            }
        } else if (k == keycode::Enter) {
            buf[count] = 0;
            hsetoutputmode(mode);
            return;
        } else {
            buf[count] = char(k & 0xFF);
            if (count < max) {
                if (count < marks) hputspxy(x + 8 * count, y, "*");
                ++count;
            }
        }
        hgotopxy(x + 8 * std::min(count, marks), y);
    }
}

void masked_entry(char* buf, int x, int y) { masked_entry_n(buf, 8, 8, x, y); }

namespace {
// True when the typed password opens the key file (to the key held, once one is).
bool opens_key_file(const char* typed) {
    crypto::Secret pw(typed, std::strlen(typed));
    if (crypto::holding()) return vault::check(pw);
    return vault::unlock(pw) == vault::Unlock::Ok;
}
}  // namespace

int Save_pending_password() {
    if (g_password.pending.empty()) return 0;
    if (vault::change_password(g_password.pending) != 0) return -1;
    g_password.pending = crypto::Secret();
    return 0;
}

bool Pending_password() { return !g_password.pending.empty(); }

void Input_Password(int mode) {
    auto* old_insert = _hookinsertmodetoggle;
    auto* old_hangul = _hookhangulmodetoggle;
    auto* old_ctrl = _hookhgetln;
    auto* old_hanja = _hookhanja;
    auto* old_paste = _hookpaste;
    install_empty_hooks();
    uint8_t* under = Screen_save(137, 160, 537, 360);
    // An encrypted diary's password opens its key file, and may be longer.
    const bool sealed = vault::encrypted();
    for (;;) {
        char typed[crypto::kMaxPassword + 1] = {};
        qdbar3(137, 160, 537, 360, colour::button);
        qdbar1(137, 160, 537, 360, 3, colour::dialog);
        _CW->backcolor = colour::prompt;
        qdbar6(147, 195, 527, 219, colour::prompt);
        hsetoutputmode(_putfont16);
        hputspxy(157, 200, J(" 패스워드를 입력해주세요. ->                 "));
        hgotopxy(392, 200);
        _hangulmode = 0;
        if (sealed) masked_entry_n(typed, int(crypto::kMaxPassword), 16, 392, 200);
        else masked_entry(typed, 392, 200);
        _hangulmode = 1;
        hsetoutputmode(_putORfont16);
        hgotopxy(157, 243);
        char stored[sizeof user_data.password];
        field_copy(stored, sizeof stored, user_data.password, sizeof user_data.password);
        bool right = sealed ? opens_key_file(typed) : std::strcmp(typed, stored) == 0;
        wipe(typed, sizeof typed);
        wipe(stored, sizeof stored);
        if (!right) {
            if (mode == 1) {
                hputs(J("        패스워드를 까먹으셨남 ?? "));
                any_key();
                dos::exit_program(1);
            }
            continue;
        }
        g_password.checked = true;
        chosen_sound();
        Name name;
        hprintf(JF("     방가방가~ *^-~*  %s 님 맞죠?", name.s));
        _CW->forecolor = colour::greeting_sign_off;
        hputspxy(157, 300, J("              - 달무리 -   "));
        ViewPCX256(177, 285, "NORUMI.PCX");
        any_key();
        break;
    }
    _hookinsertmodetoggle = old_insert;
    _hookhangulmodetoggle = old_hangul;
    _hookhgetln = old_ctrl;
    _hookhanja = old_hanja;
    _hookpaste = old_paste;
    hputimage(137, 160, under);
    farfree(under);
}

bool Password_checked() { return g_password.checked; }

void Creat_YATOP_KOR() {
    if (strncmp(user_data.password, kFirstUsePassword, sizeof user_data.password) == 0) First_use();
}

namespace {
// Asks a new password into user_data.password twice, at (x, y) after `label`, then
// after `again` in the same place; a mismatch asks again. The marks start at mark_x.
void new_password(int x, int y, const char* label, const char* again, int mark_x) {
    for (;;) {
        char first[sizeof user_data.password] = {}, second[sizeof user_data.password] = {};
        hsetoutputmode(_putfont16);
        _hangulmode = 0;
        hputspxy(x, y, label);
        masked_entry(first, mark_x, y);
        hputspxy(x, y, again);
        masked_entry(second, mark_x, y);
        hsetoutputmode(_putORfont16);
        _hangulmode = 1;
        const bool same = std::strcmp(first, second) == 0;
        if (same) std::memcpy(user_data.password, first, sizeof user_data.password);
        wipe(first, sizeof first);
        wipe(second, sizeof second);
        if (same) return;
    }
}
}  // namespace

void First_use() {
    uint8_t* under = Screen_save(100, 120, 500, 320);
    _CW->backcolor = colour::frame_main;
    qdbar3(100, 120, 500, 320, colour::button);
    qdbar1(100, 120, 500, 320, 3, colour::dialog);
    hputspxy(120, 140, J(" 안녕하세요? 일기장을 첨 쓰시는것 같은데요.  "));

    // An empty name with an empty password would be a record of zero bytes only,
    // which the start reads as damaged: both are asked again.
    do {
        new_password(120, 160, J(" 비번을 바꾸세요.(한글 X) ->                 "),
                     J(" 비번을 한번 더 쓰세요.   ->                 "), 355);

        hsetoutputmode(_putfont16);
        hputspxy(120, 180, J(" 다음은 이름을 입력 !!    ->                 "));
        hgotopxy(355, 180);
        _hangulmode = 1;
        std::memset(user_data.name, 0, sizeof user_data.name);
        hgetln(user_data.name, 16);
        user_data.name[16] = 0;
        hsetoutputmode(_putORfont16);
    } while (!user_data.name[0] && !user_data.password[0]);

    for (;;) {
        _hangulmode = 0;  // at each ask: Han/Yeong may have switched the last one
        char answer[2] = {};
        const char* ask = J(" 사운드카드 있나요? (Y/N) ->                 ");
        hputspxy(120, 200, ask);
        hgotopxy(355, 200);
        hsetoutputmode(_putfont16);
        {
            // a click on the Y or the N of the question answers it
            static const char site = 0;
            mouse::Scope pointer(&site, mouse::text_clicks(_CW->x1 + 120, _CW->y1 + 200, ask,
                                                           {{"(Y", {'y', keycode::Enter}}, {"N)", {'n', keycode::Enter}}}));
            hgetln(answer, 1);
        }
        if (answer[0] == 'Y' || answer[0] == 'y') {
            config_data.adlib_card = 1;
            break;
        }
        if (answer[0] == 'N' || answer[0] == 'n') {
            config_data.adlib_card = 0;
            break;
        }
    }
    hsetoutputmode(_putORfont16);
    _hangulmode = 1;
    Save_config();
    bool saved = Save_password() == 0;

    hputspxy(120, 230, J("  다 되었군요 일기 꼬박꼬박 쓰세요.          "));
    if (saved)
        hputspxy(120, 260, J("  만든곳: 달무리&보나루  만든이: 마루별 만든이"));
    else
        hputspxy(120, 260, J("  암호 파일을 저장하지 못했어요. 다음에 다시!"));
    any_key();
    hputimage(100, 120, under);
    farfree(under);
}

void show_password_marks(int x, int y) {
    char stored[sizeof user_data.password];
    field_copy(stored, sizeof stored, user_data.password, sizeof user_data.password);
    size_t n = std::strlen(stored);
    // an encrypted diary keeps its password nowhere to count: eight marks, or the new one's
    if (vault::encrypted()) n = g_password.pending.empty() ? 8 : std::min<size_t>(g_password.pending.size(), 8);
    wipe(stored, sizeof stored);
    int mode = hgetoutputmode();
    hsetoutputmode(_putfont16);
    hgotopxy(x, y);
    for (size_t i = 0; i < n; ++i) hputs("*");
    hsetoutputmode(mode);
}

void Change_password(int px, int py, const void* row) {
    install_empty_hooks();
    const char* label = J("지금 패스워드는 요것입니다. ");
    const char* again = J("확인으로 한번 더 쳐 주세요. ");
    const int x = px + 200 + 8 * int(std::strlen(label));
    // A label in the active colours; on the clean row when the screen gave it, so
    // that the second one reads.
    auto show = [&](const char* text) {
        if (row) hputimage(px + 200, py + 138, row);
        hsetoutputmode(_putORfont16);
        _CW->forecolor = colour::pwlabel_shadow;
        hputspxy(px + 201, py + 146, text);
        _CW->forecolor = colour::pwlabel_text;
        hputspxy(px + 200, py + 145, text);
        hsetoutputmode(_putfont16);
        hputspxy(x, py + 145, "        ");
    };
    // Asked twice, the second time under a label that says so; a mismatch asks again.
    const bool sealed = vault::encrypted();
    const int max = sealed ? int(crypto::kMaxPassword) : 8;
    for (bool first_try = true;; first_try = false) {
        char first[crypto::kMaxPassword + 1] = {}, second[crypto::kMaxPassword + 1] = {};
        if (first_try && !row) {
            _CW->forecolor = colour::pwlabel_shadow;
            hputspxy(px + 201, py + 146, label);
            _CW->forecolor = colour::pwlabel_text;
            hputspxy(px + 200, py + 145, label);
            hsetoutputmode(_putfont16);
            hputspxy(x, py + 145, "        ");
        } else {
            show(label);
        }
        _hangulmode = 0;
        masked_entry_n(first, max, 8, x, py + 145);
        show(again);
        masked_entry_n(second, max, 8, x, py + 145);
        _hangulmode = 1;
        const bool same = std::strcmp(first, second) == 0;
        // the key file is wrapped anew when the settings are saved
        if (same && sealed) g_password.pending = crypto::Secret(first, std::strlen(first));
        else if (same) std::memcpy(user_data.password, first, sizeof user_data.password);
        wipe(first, sizeof first);
        wipe(second, sizeof second);
        if (same) break;
    }
    if (row) hputimage(px + 200, py + 138, row);
    hsetoutputmode(_putORfont16);
    _CW->forecolor = colour::panel_shadow;
    hputspxy(px + 201, py + 146, label);
    _CW->forecolor = colour::chooser_text;
    hputspxy(px + 200, py + 145, label);
    show_password_marks(x, py + 145);
    hsetoutputmode(_putORfont16);
}

const char* const kPassLabels[8] = {
    J("패스워드 X , 음악 X, 효과음 O"), J("패스워드 O , 음악 O, 효과음 O"),
    J("패스워드 X , 음악 O, 효과음 O"), J("패스워드 O , 음악 X, 효과음 O"),
    J("패스워드 X , 음악 X, 효과음 X"), J("패스워드 O , 음악 O, 효과음 X"),
    J("패스워드 X , 음악 O, 효과음 X"), J("패스워드 O , 음악 X, 효과음 X"),
};

void Pass_On_Off(int px, int py, const void* screen) {
    One_select sel(px + 200, py + 167, 8, kPassLabels);
    config_data.pass_on_off = int16_t(sel.Sandman_One(config_data.pass_on_off, screen));
}
