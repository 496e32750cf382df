#include "help.h"

#include "config/password.h"
#include "config/records.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/palette.h"
#include "ui/boxes.h"

namespace {
// Help set 3.
const char* const kSet3Page1[] = {
    J(""),
    J(""),
    J(""),
    J(""),
    J(""),
    J(""),
    J(""),
    J(""),
    J("           - 메뉴에 대한 설명을 해드리겠습니다. -           "),
    J("                                                            "),
    J("    1. 노 오 란                                             "),
    J("     * 도우미 누나아 - 바로 지금 보시고있는 도움말입니다.   "),
    J("     * 환 경   설 정 - 환경을 설정합니다.                   "),
    J("                       글씨체, 색깔, 암호 등등을 바꿉니다.  "),
    J("     * 끝         냄 - 끝내고 도스로 나갑니다.              "),
    nullptr,
};
const char* const kSet3Page2[] = {
    J("                                                            "),
    J("    2. 나 무 와                                             "),
    J("                                                            "),
    J("     * 오 늘  얘 기 - 오늘의 얘기를 쓰세요.                 "),
    J("                      끝낼땐 ESC !!!                        "),
    J("                      이젠 마침표는 효과가 없어져버렸답니다."),
    J("     * 지 난  얘 기 - 달력을 보여줍니다.                    "),
    J("                      전에 썼던 일기를 보거나 지울수 있어요."),
    nullptr,
};
const char* const kSet3Page3[] = {
    J("                                                            "),
    J("     * 쓴 것  확 인 - 오늘 쓴 일기를 저장 전에 확인합니다.  "),
    J("     * 쓴 것  지 움 - 쓴 일기를 메모리에서 지웁니다.        "),
    J("     * 기 억  하 기 - 쓴 일기를 저장합니다.                 "),
    J("                      그날 첫번째 일기는 1996XXXX           "),
    J("                      두번째는 2996XXXX형식으로 저장합니다. "),
    J("                      2000년이 넘어갔을시 1000XXXX부터..    "),
    nullptr,
};
const char* const kSet3Page4[] = {
    J("                                                            "),
    J("                                                            "),
    J("    3. 꼬 마 애                                             "),
    J("                                                            "),
    J("     * 텍스트  부름 - 텍스트 파일을 편집할 수 있게 부릅니다."),
    J("     * 텍스트  저장 - 쓴 일기를 텍스트 파일로 저장합니다.   "),
    J("     * 마루별 - 일기장의 소개.                        "),
    J("     * 음 악  연 주 - 음악을 연주하거나 끕니다.             "),
    nullptr,
};
const char* const kSet3Page5[] = {
    J("                                                              "),
    J("    * 이 프로그램은 XMS를 사용하므로 필히 HIMEM을             "),
    J("      실행시켜야 합니다. 안그러면 제대로 실행이 안됩니다.     "),
    J("    * smartdrv.exe 필히 실행시켜주세요. 빨라져요.             "),
    J("    * 다운이 잦거나 실행이 제대로 안될경우 도스메모리를 많이  "),
    J("      남겨주세요.                                             "),
    J("           - 이상 README.TXT 파일을 꼭 읽어보세요. -          "),
    J("    * F12 (또는 Print Screen) : 화면을 일기장 폴더에 찍어 둬요."),
    nullptr,
};
const char* const* const kSet3[] = {kSet3Page1, kSet3Page2, kSet3Page3, kSet3Page4, kSet3Page5, nullptr};

// Help set 4.
const char* const kSet4Page1[] = {
    J(""),  // with the lines below, enough to scroll the helper's picture out whole
    J("                                                 "),
    J("                                                 "),
    J("                                                 "),
    J("                                                 "),
    J("                                                 "),
    J("                                                 "),
    J("                                                 "),
    J("                                                 "),
    J("         - 사용키에 대해서 -                     "),
    J("                                                 "),
    J("        F1     ->   도우미가 도움말을 해줍니다.  "),
    J("        ESC    ->   달력을 끝냅니다.             "),
    J("        ENTER  ->   일기를 보기위해 날자를       "),
    J("                    선택할 수 있게 해줍니다.     "),
    nullptr,
};
const char* const kSet4Page2[] = {
    J("                                                 "),
    J("         Q      ->   달력을 종료합니다."),
    J("         PgUp   ->   1년 후 달력을 보여줍니다.    "),
    J("         PgDn   ->   1년 전 달력을 보여줍니다.    "),
    J("         LEFT   ->   1달 전 달력을 보여줍니다.    "),
    J("         RIGHT  ->   1달 후 달력을 보여줍니다.    "),
    J("         F3     ->   쓴 말로 일기를 찾습니다.     "),
    J("         Y      ->   1년을 한눈에 보여줍니다.     "),
    nullptr,
};
const char* const kSet4Page3[] = {
    J("                                                 "),
    J("          - 날자 선택 화면에서의 사용키 -         "),
    J("      UP          ->   커서를 위로 이동시켜줌.      "),
    J("      DOWN        ->   커서를 아래로 이동시켜줌.    "),
    J("      LEFT        ->   커서를 왼쪽으로 이동시켜줌.  "),
    J("      RIGHT       ->   커서를 오른쪽으로 이동시켜줌."),
    J("      PgUp        ->   커서를 맨 좌측상단으로 이동. "),
    J("      PgDn        ->   커서를 맨 우측하단으로 이동. "),
    nullptr,
};
const char* const kSet4Page4[] = {
    J("                                                 "),
    J("      ENTER       ->   일기를 보여줍니다.           "),
    J("      ESC or Q    ->   달력을 종료합니다.           "),
    J("      INSERT or I ->   전에 지나쳤던 일기를 씁니다. "),
    J("      DEL or D    ->   일기를 지웁니다.             "),
    J("      T           ->   일기를 텍스트로 저장합니다.  "),
    J("      E           ->   이전의 일기를 수정합니다.    "),
    J("      A           ->   기념일을 더하거나 뺍니다.    "),
    nullptr,
};
const char* const* const kSet4[] = {kSet4Page1, kSet4Page2, kSet4Page3, kSet4Page4, nullptr};

// Help set 5.
const char* const kSet5Page1[] = {
    J(""),  // with the lines below, enough to scroll the helper's picture out whole
    J(""),
    J(""),
    J(""),
    J(""),
    J(""),
    J(""),
    J(""),
    J("                                                 "),
    J("         - 사용키에 대해서 -                     "),
    J("        F1     ->   도우미가 도움말을 해줍니다.  "),
    J("        ESC    ->   일기쓰기를 끝냅니다.         "),
    J("        ENTER  ->   한행을 마치고 다음행으로     "),
    J("        ................   ^^   ................ "),
    J("        SHIFT+SPACE -> 한글과 영문을 전환합니다. "),
    nullptr,
};
const char* const kSet5Page2[] = {
    J("                                                 "),
    J("        ALT+R  ->   마치 일기를 안쓰고있었던것처럼.. "),
    J("        ALT+X  ->   일기를 디스크에 저장합니다.  "),
    J("        ALT+B  ->   두벌식 세벌식을 전환합니다.  "),
    J("        ALT+M  ->   오자허용 여부를 전환합니다.  "),
    J("        ALT+W  ->   풀어쓰기 여부를 전환합니다.  "),
    J("        INSERT ->   삽입 수정을 전환합니다.      "),
    nullptr,
};
const char* const kSet5Page3[] = {
    J("                                                 "),
    J("       UP     ->   커서를 윗칸으로 이동시켜줌.   "),
    J("       LEFT   ->   커서를 왼쪽으로 이동시켜줌.   "),
    J("       RIGHT  ->   커서를 오른쪽으로 이동시켜줌. "),
    J("       DOWN   ->   커서를 아랫칸으로 이동시켜줌. "),
    J("       DEL    ->   땡기면서 지움?? 푸푸...       "),
    J("       F5     ->   오늘의 날씨를 고릅니다.       "),
    J("       F6     ->   오늘의 기분을 고릅니다.       "),
    nullptr,
};
const char* const kSet5Page4[] = {
    J("                                                 "),
    J("                                                 "),
    J("       한자   ->   앞의 글을 한자로 바꿉니다.    "),
    J("                   (F9, 오른쪽 CTRL 만 눌러도.)  "),
    J("       CTRL+V ->   클립보드의 글을 붙입니다.     "),
    J("                   (SHIFT+INSERT, 가운데 단추도.)"),
    J("       CTRL+C ->   쓴 글을 클립보드에 담습니다.  "),
    nullptr,
};
const char* const* const kSet5[] = {kSet5Page1, kSet5Page2, kSet5Page3, kSet5Page4, nullptr};
// Help set 6: the year view.
const char* const kSet6Page1[] = {
    J(""),  // with the lines below, enough to scroll the helper's picture out whole
    J("                                                 "),
    J("                                                 "),
    J("                                                 "),
    J("                                                 "),
    J("                                                 "),
    J("                                                 "),
    J("                                                 "),
    J("                                                 "),
    J("        - 한눈에 보는 1년의 사용키 -             "),
    J("                                                 "),
    J("        LEFT RIGHT ->  하루 전, 하루 뒤.        "),
    J("        UP DOWN    ->  1주 전, 1주 뒤.          "),
    J("        PgUp PgDn  ->  1년 후, 1년 전.          "),
    J("        TAB        ->  오늘로 갑니다.           "),
    nullptr,
};
const char* const kSet6Page2[] = {
    J("                                                 "),
    J("        ENTER  ->   그 날을 달력에서 고릅니다.   "),
    J("        M      ->   쓴 일기 수와 기분 색을 전환. "),
    J("        S      ->   통계를 보여줍니다.           "),
    J("        ESC    ->   달력으로 돌아갑니다.         "),
    J("        마우스 ->   날을 누르면 그 날을 고르고, "),
    J("                    휠은 해를 넘깁니다.          "),
    nullptr,
};
const char* const* const kSet6[] = {kSet6Page1, kSet6Page2, nullptr};

const char* help_title(int set) {
    switch (set) {
    case 3: return J("         훨 이뻐진 도우미 누나여요. ^^          ");
    case 4: return J("       달력의 사용법에 관해 알고싶다구요?          ");
    case 5: return J("      에디터의 사용법에 관해 알고싶다구요?         ");
    case 6: return J("    한눈에 보는 1년의 사용법이 궁금하다구요?       ");
    }
    return nullptr;
}
}  // namespace

const char* const* const* help_pages(int set) {
    switch (set) {
    case 3: return kSet3;
    case 4: return kSet4;
    case 5: return kSet5;
    case 6: return kSet6;
    }
    return nullptr;
}

void special(int px, int py, int cs) {
    const char* const* const* pages = help_pages(cs);
    if (!pages) return;
    const int fore = _CW->forecolor, back = _CW->backcolor;
    _CW->forecolor = colour::white;
    SavedRegion under = region_save(px, py, px + 550, py + 200);
    qdbar2(px, py, px + 550, py + 200, colour::help_panel);
    qdbar1(px + 5, py + 5, px + 545, py + 195, 6, colour::frame);
    qdbar2(px + 20, py + 20, px + 530, py + 44, colour::dialog);
    _CW->backcolor = hgetpixel(px + 25, py + 25);
    hgotopxy(px + 85, py + 25);
    hputs(help_title(cs));
    qdbar4(px + 20, py + 48, px + 530, py + 180, 1, colour::dialog);
    qdbar4(px + 20, py + 48, px + 530, py + 180, 2, colour::textpanel);
    qdbar2(px + 20, py + 48, px + 530, py + 180, colour::textpanel);
    hwindowpxy(px + 23, py + 52, px + 527, py + 179);
    hallowautoscroll(1);
    _CW->backcolor = colour::textpanel;
    ViewPCX256(8, 10, "doumi2.ets");
    any_key();
    for (const char* const* const* page = pages; *page; ++page) {
        for (const char* const* line = *page; *line; ++line) hprintf("%s\n", *line);
        any_key();
    }
    hwindowpxy(0, 0, 800, 600);
    qdbar4(px, py, px + 550, py + 200, 2, colour::white);
    region_restore(under);
    _CW->forecolor = fore;
    _CW->backcolor = back;
}

void Intro_Piro(int px, int py) {
    SavedRegion under = region_save(px, py, px + 370, py + 170);
    qdbar4(px, py + 20, px + 370, py + 170, 1, colour::about_sweep);
    qdbar6(px, py + 20, px + 370, py + 170, colour::dialog);
    qdbar5(px + 12, py + 27, px + 358, py + 162, colour::panel);
    qdbar1(px + 20, py, px + 270, py + 40, 4, colour::frame_bronze);
    qdbar6(px + 27, py + 7, px + 263, py + 33, colour::textpanel);
    _CW->backcolor = colour::textpanel;
    _CW->forecolor = colour::abouttitle;
    hputspxy(px + 32, py + 12, J("마루별 III+0.V 97.02.25 "));
    _CW->forecolor = colour::white;
    _CW->backcolor = colour::panel;
    hputspxy(px + 22, py + 43, J("개발 기계 : x86-64 PC"));
    hputspxy(px + 22, py + 63, J("컴파일러 : GNU C++ (C++20)"));
    hputspxy(px + 22, py + 83, J("한글 라이브러리 : 한라프로 통합"));
    hputspxy(px + 22, py + 103, J("공짜여요. 맘대루 가져가세요."));
    hputspxy(px + 22, py + 123, J("만든사람 :"));
    ViewPCX256(px + 280, py + 10, "piro.pcx");
    qdbar1(px + 277, py + 7, px + 350, py + 101, 4, colour::frame_bronze);
    qdbar6(px + 277, py + 105, px + 350, py + 115, colour::textpanel);
    _CW->forecolor = colour::about_author;
    hputspxy(px + 95, py + 123, J(" 마루별 만든이들"));
    hputspxy(px + 22, py + 143, J("지금도 열심히 공부하는 중이여요."));
    any_key();
    region_restore(under);
}

void Norumi() {
    SavedRegion bands[3] = {
        region_save(76, 114, 594, 264),
        region_save(76, 265, 594, 414),
        region_save(76, 415, 594, 564),
    };
    const int paper = Return_paper_color();
    qdbar4(77, 115, 593, 453, 2, paper);
    qdbar1(86, 134, 584, 434, 4, colour::cal_h1);
    ViewPCX256(77, 115, "norumi.pcx");
    ViewPCX256(546, 115, "norumi.pcx");
    ViewPCX256(546, 410, "norumi.pcx");
    ViewPCX256(77, 410, "norumi.pcx");
    char name[sizeof user_data.name];
    field_copy(name, sizeof name, Return_name(), sizeof user_data.name);
    hputspxy(96, 159, "      ");
    hputspxy(96, 177, J("                   보안 상태 중... "));
    hputspxy(96, 195, "   ");
    hputspxy(96, 213, J("   오호호~"));
    hputspxy(96, 231, J("   뭐하고 있었게요 ??"));
    hputspxy(96, 249, "   ");
    hprintfpxy(96, 267, JF("   쉿~ %s님은 일기를 쓰던중이 아니었데요~", name));
    hputspxy(96, 285, "   ");
    hputspxy(96, 303, J("           ENTER 를 누르시면 Continue."));
    for (int y : {339, 357, 375}) hputspxy(96, y, "   ");
    any_key();
    Input_Password(2);
    hsetoutputmode(_putfont16);
    _CW->backcolor = paper;
    _CW->forecolor = Return_font_color();
    for (auto& b : bands) region_restore(b);
}
