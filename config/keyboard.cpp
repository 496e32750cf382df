#include "keyboard.h"

#include "config/records.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/palette.h"
#include "ui/boxes.h"
#include "ui/choice.h"

const char* const kBoardLabels[3] = {
    J("두벌식 자판으로 설정할래요."),
    J("세벌식(389) 자판으로 설정할래요."),
    J("세벌식(390) 자판으로 설정할래요."),
};

const char* const kCursorLabels[9] = {
    J("부분역상 속성으로 설정할래요."), J("굵은 속성으로 설정할래요."),
    J("역상 속성으로 설정할래요."),     J("흐린 속성으로 설정할래요."),
    J("테두리 속성으로 설정할래요."),   J("윤곽선 속성으로 설정할래요."),
    J("음영 속성으로 설정할래요."),     J("3D 속성으로 설정할래요."),
    J("밑줄 속성으로 설정할래요."),
};

const char* const kFontLabels[6] = {
    J("글씨 모양은 1번으로 합니다. "), J("글씨 모양은 2번으로 합니다. "),
    J("글씨 모양은 3번으로 합니다. "), J("글씨 모양은 4번으로 합니다. "),
    J("글씨 모양은 5번으로 합니다. "), J("글씨 모양은 6번으로 합니다. "),
};

namespace {
struct Board {
    const alpha2han_t* const* table;
    int initial2final, splitfinaldouble;
};
const Board kBoards[3] = {
    {&_alpha2hantbl2, 1, 0},
    {&_alpha2hantbl389, 0, 1},
    {&_alpha2hantbl390, 0, 1},
};

struct Shape {
    cursorattr_t on_char, on_blank;
};
const Shape kShapes[9] = {
    {hsetblock, hsetblock},     {hsetbold, hsetunder},   {hsetreverse, hsetreverse},
    {hsetfaint, hsetunder},     {hsetframe, hsetframe},  {hsetoutline, hsetunder},
    {hsetshadow, hsetunder},    {hsetthreed, hsetunder}, {hsetunder, hsetunder},
};
}  // namespace

bool apply_han_board(int board) {
    if (board < 0 || board > 2) return false;
    const Board& b = kBoards[board];
    _alpha2hantbl = *b.table;
    _initial2final = b.initial2final;
    _issplitmode = 1;
    _splitinitialdouble = 1;
    _splitmedialcomplex = 1;
    _splitfinaldouble = b.splitfinaldouble;
    _splitfinalcomplex = 1;
    return true;
}

void init_han_board() { apply_han_board(config_data.han_board); }

void Change_Cursor() {
    int f = config_data.cursor_figure;
    if (f < 0 || f > 8) return;
    hsetbufcursor(kShapes[f].on_char, kShapes[f].on_blank, config_data.cursor_color + 1);
}

void nina(int px, int py, const void* screen) {
    One_select sel(px + 200, py + 79, 3, kBoardLabels);
    config_data.han_board = int16_t(sel.Sandman_One(config_data.han_board, screen));
    apply_han_board(config_data.han_board);
}

void Cursor_figure(int px, int py, const void* screen) {
    One_select sel(px + 200, py + 101, 9, kCursorLabels);
    config_data.cursor_figure = int16_t(sel.Sandman_One(config_data.cursor_figure, screen));
    Change_Cursor();
}

void View_Font(int px, int py, const void* screen) {
    static hanfont_t* const* const fonts[6] = {&_han8gd2, &_han8gd3, &_han8gd1, &_han8gs1, &_han8md1, &_han8md2};
    SavedRegion under = region_save(200, 240, 560, 370);
    storehanfont();
    hsolidbarpxy(200, 240, 560, 370, colour::preview);
    qdbar1(200, 240, 560, 370, 4, colour::panel_violet);
    _CW->forecolor = colour::preview_number;
    for (int i = 1; i <= 6; ++i) hprintfxy(28, 16 + i, "%d", i);
    _CW->forecolor = colour::white;
    for (int i = 1; i <= 6; ++i) {
        registerhanfont(*fonts[i - 1]);
        hputsxy(29, 16 + i, J("  빨랑 내돈 백원 갚어 이지지배야 ~  "));
    }
    restorehanfont();
    One_select sel(px + 200, py + 123, 6, kFontLabels);
    config_data.font_figure = int16_t(sel.Sandman_One(config_data.font_figure, screen));
    region_restore(under);
}
