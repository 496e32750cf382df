#include "keyboard.h"

#include "config/records.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"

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
