#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app.h"
#include "app/sealed_home.h"
#include "app/user_file.h"
#include "calendar/browser.h"
#include "calendar/korean_view.h"
#include "config/keyboard.h"
#include "config/password.h"
#include "config/records.h"
#include "config/settings.h"
#include "diary/backup.h"
#include "diary/delete_entry.h"
#include "diary/home_files.h"
#include "diary/import_journal.h"
#include "diary/editor.h"
#include "diary/entry.h"
#include "diary/page_template.h"
#include "diary/recovery.h"
#include "diary/textfile.h"
#include "diary/today.h"
#include "media/help.h"
#include "media/scenes.h"
#include "platform/crypto.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/host.h"
#include "platform/johab.h"
#include "platform/keycodes.h"
#include "platform/palette.h"
#include "platform/vault.h"
#include "platform/xms.h"
#include "sound/effects.h"
#include "sound/player.h"
#include "ui/boxes.h"
#include "ui/hooks.h"
#include "ui/listbox.h"
#include "ui/scenery.h"

namespace {
const pulldown_qds_struct kMenu = {
    3, 0, 27, {3, 18, 33, 0, 0, 0, 0, 0, 0, 0}, J("  보나루 메뉴  "),
    {J(" 라  보  네 "), J(" 오  늘  은 "), J(" 모  했  니 ")},
    {
        {3, 0, 3, 3, {J("  도우미 누나아   "), J("   환 경  설 정   "), J("   끝        냄")}},
        {5, 0, 18, 3,
         {J("   오 늘  얘 기 "), J("   지 난  얘 기   "), J("   쓴 것  확 인  "), J("   쓴 것  지 움  "),
          J("   기 억  하 기  ")}},
        {4, 0, 33, 3, {J("   텍스트  부름 "), J("   텍스트  저장 "), J("   마루별  "), J("   연 주  시 작 ")}},
    },
};

app::State g_shell{kMenu};
pulldown_qds_struct& menu_data = g_shell.menu_data;
}  // namespace

const app::State& app::state() { return g_shell; }
void app::reset() { g_shell = State{kMenu}; }

namespace {
// Rows of three bar titles; row 20 is empty and keeps the initial titles.
const char* const kTitles[25][3] = {
    {J(" 꼬  마  야 "), J(" 오  늘  은 "), J(" 모  했  니 ")},
    {J(" 일  기  는 "), J(" 꼬박  꼬박 "), J(" 매일  매일 ")},
    {J(" 뫼  루  는 "), J(" 천      재 "), J(" 잉  가  봐 ")},
    {J(" 내      겐 "), J(" 사  랑  이 "), J(" 너  무  써 ")},
    {J(" 한      번 "), J(" 만나  줘용 "), J(" 울랄  랄라 ")},
    {J(" 노  오  란 "), J(" 나  무  와 "), J(" 꼬  마  애 ")},
    {J(" 책  임  져 "), J(" 책  책  책 "), J(" 채  김  져 ")},
    {J(" 그  대  도 "), J(" 나      와 "), J(" 같  다  면 ")},
    {J(" 눈큰  아이 "), J(" 뫼  루  는 "), J(" 착한  아이 ")},
    {J(" 꼬  마  야 "), J(" 오  늘  은 "), J(" 모  했  니 ")},
    {J(" 오  늘  은 "), J(" 좋  은  날 "), J(" 맞  지  비 ")},
    {J(" 오  늘  은 "), J(" 기  분  이 "), J(" 똥이 라구? ")},
    {J(" 사  는  게 "), J(" 힘  들  땐 "), J(" 일기써바바 ")},
    {J(" 노  오  란 "), J(" 나  무  와 "), J(" 꼬  마  애 ")},
    {J(" 일  기  장 "), J(" 맘에들면요 "), J(" 편  지  를 ")},
    {J(" 뫼  루  는 "), J(" 삐돌  이가 "), J(" 아  니  다 ")},
    {J(" 그  대  와 "), J(" 두리  함께 "), J(" 나  란  히 ")},
    {J(" 왜  사냐고 "), J(" 묻  걸  랑 "), J(" 뽀  하  하 ")},
    {J(" 더  이  상 "), J(" 뭘  바  래 "), J(" 이  렇  게 ")},
    {J(" 내      겐 "), J(" 사  랑  이 "), J(" 너  무  써 ")},
    {nullptr, nullptr, nullptr},
    {J(" 잠      이 "), J("     막     "), J(" 오      네 ")},
    {J(" 일  기  장 "), J(" 맘에들면요 "), J(" 편  지  를 ")},
    {J(" 유  치  한 "), J(" 멋      에 "), J(" 사는  거지 ")},
    {J(" 미      워 "), J(" 죽  겠  어 "), J(" 너말야  너 ")},
};

const char* const kMusicOn = J("   연 주  마 침 ");
const char* const kMusicOff = J("   연 주  시 작 ");

bool asks_password(int v) { return v == 1 || v == 3 || v == 5 || v == 7; }
bool starts_music(int v) { return v == 1 || v == 2 || v == 5 || v == 6; }
}  // namespace

// Seeds the draw from the host's clock and date: another draw at each start of the
// window, the same draw for the same keys and date in the headless harness.
void randomize() {
    host::Host& h = host::get();
    int y = 0, m = 0, d = 0;
    h.today(y, m, d);
    const uint64_t seed = h.now_us() * 1000003u + uint64_t(y * 10000 + m * 100 + d);
    std::srand(unsigned(seed ^ (seed >> 32)));
}

void Random_Menu() {
    randomize();
    int r = 0;
    for (int i = 0; i < 10; ++i) r = std::rand() % 25;
    if (r == 20) return;
    for (int i = 0; i < 3; ++i) menu_data.string[i] = kTitles[r][i];
}

namespace {
// What a killed run left: an unfinished delete and an import cut short are
// finished (in an encrypted home once the key is held), temporary files go.
void tidy_home(bool sealed) {
    if (!sealed) {
        finish_interrupted_delete();
        import_journal::finish();
    }
    // After a run that ended by quitting, the diary directory (long in a long diary)
    // holds no temporary file of it: only the home and its other folders are looked
    // through. The mark goes now, so that a kill of this run leaves none (in an
    // encrypted home once the password is taken: a wrong one changes nothing).
    const char* data = Return_data_directory();
    const std::string dir = *data ? dos::resolve(data) : "";
    const bool in_home = !dir.empty() && dos::real_dir(dos::dir_of(dir)) == dos::real_dir(".");
    const bool ended_well = dos::exists(kCleanEndFile) && (sealed || dos::remove_file(kCleanEndFile) == 0);
    dos::remove_stale_temps(".", true, ended_well && in_home ? dir.substr(dir.rfind('/') + 1) : "");
    if (!dir.empty() && !in_home && !ended_well) dos::remove_stale_temps(dir);
}
}  // namespace

namespace {
// The last run ended by quitting, its diary plain.
bool ended_plain() {
    std::vector<uint8_t> mark;
    return dos::read_file(kCleanEndFile, mark, 16) && std::string(mark.begin(), mark.end()) == "plain\n";
}

// Today's backup, on a thread beside the program, once a day.
void daily_backup() {
    struct date today;
    getdate(&today);
    backup::start_daily("", {today.da_year, today.da_mon, today.da_day});
}
}  // namespace

void quit_program() {
    // A second close while the question is open leaves (the recovery copy stays).
    if (!g_shell.asking) {
        g_shell.asking = true;
        bool leave = recovery::may_leave(store_today);
        g_shell.asking = false;
        if (!leave) return;
    }
    if (Return_playims() == 1) Off_music();
    const char* how = crypto::holding() || vault::encrypted() ? "sealed\n" : "plain\n";
    dos::write_file_atomic(kCleanEndFile, how, std::strlen(how));
    dos::exit_program(0);
}

namespace app {
void connect_toolkit() {
    ui::Hooks hooks;
    hooks.chosen = sound_choice;
    hooks.music_dir = [] { return static_cast<const char*>(Return_ims_directory()); };
    ui::set_up(hooks);
    set_lock_item(lock_item);
}

void open_screen() {
    linkhan(_hiresstdhan_VGA_all_link);
    inithan(inithiresstdhan, 11, _han8gd1, _ENGMD1_font);
    selecthan(_all_select, _autoselect(_hanmode));
    if (hgraphresult() < 0) puterr("This program supports only VGA and upward compatibles.", 1);
}

void run() {
    connect_toolkit();
    editor::Hooks editing;
    editing.date_names = today_names_johab;  // the editor names the day's holidays and anniversaries
    editor::set_up(editing);
    host::set_close_handler([] { quit_program(); });
    open_screen();
    qd_starting(86, 30);
    XMMlibinit();
    Random_Menu();
    Default_config();  // what a damaged settings file lacks keeps the defaults
    if (dos::exists("DALMURI.CFG")) Load_DALMURI_CFG();
    else Creat_DALMURI_CFG();
    // An encrypted home is read only with its key: the password is asked at every start.
    // After a run of a plain diary that ended by quitting, only a key file says so
    // (its entries are not looked at: no look at a long diary's every name).
    const bool sealed = ended_plain() ? vault::encrypted() : sealed_home();
    tidy_home(sealed);
    design();
    check_user_file();
    if (!dos::exists("YATOP.KOR")) {
        // A first start: the delivered user file from the data folder.
        std::string delivered = dos::data_path("YATOP.KOR");
        if (delivered.empty() || file_copy(delivered.c_str(), "yatop.kor") != 0) dos::exit_program(1);
    }
    Load_password();
    // before anything of the diary is changed (an encrypted one: after its password)
    if (!sealed) daily_backup();
    init_han_board();
    Change_Cursor();
    hsetoutputmode(_putORfont16);
    if (!sealed) Creat_YATOP_KOR();
    // Settings that cannot be read, or whose start-up option is none of the eight,
    // do not say the password may be skipped.
    const int options = Return_Pass_On_Off();
    const bool damaged = Settings_damaged() || options < 0 || options > 7;
    if (sealed) {
        unlock_at_start();
        daily_backup();
        finish_at_start();
        dos::remove_file(kCleanEndFile);
    } else if (asks_password(options) || (damaged && user_data.password[0]))
        Input_Password(1);
    recovery::offer();
    if (starts_music(Return_Pass_On_Off())) playboy();

    for (;;) {
        ani_window();
        daily_backup();  // a run that lasts past midnight backs up the new day
        backup::report_failure();
        menu_data.sub_menu[2].string[3] = Return_playims() == 1 ? kMusicOn : kMusicOff;
        if (pulldown_qds(&menu_data) == keycode::Esc) continue;
        int cur_top = menu_data.current;
        int cur_sub = menu_data.sub_menu[cur_top].current;
        switch (cur_top * 10 + cur_sub) {
        case 0: special(60, 150, 3); break;
        case 1: Set_enviroment(); break;
        case 2:
            quit_program();
            // back from the question: the page shows the text that is kept
            if (line_count() > 0) show_page();
            break;
        case 10:
            ani_eye(388, 19);
            init_title();
            {
                // an empty page starts from the day's template, when there is one
                int y, m, d;
                recovery::page_day(y, m, d);
                page_template::fill(current_page, y, m, d);
            }
            newedit();
            qdbar1(377, 8, 623, 129, 10, colour::window_frame);
            qdbar1(383, 14, 617, 123, 4, colour::frame);
            ani_eye_back(388, 19);
            break;
        case 11:
            editor::set_date_check(0);
            Book_View();
            hwindowpxy(0, 0, 800, 600);
            cal_main(81, 131);
            editor::set_date_check(1);
            break;
        case 12: {
            int before_font_color = _CW->forecolor;
            Change_Font();
            _CW->forecolor = Return_font_color();
            See2();
            _CW->forecolor = before_font_color;
            registerhanfont(_han8gd1);
            break;
        }
        case 13: delete_yegi(); break;
        case 14: save_man(); break;
        case 20: Enter_The_Sandman(); break;
        case 21: Master_Of_Puppets(2); break;
        case 22: Intro_Piro(200, 150); break;
        case 23: playboy(); break;
        default: break;
        }
    }
}
}  // namespace app
