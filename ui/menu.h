// The pull-down menu bar and its pop-up item boxes.
#pragma once

#include <cstdint>

struct pulldown_qds_struct {
    int16_t number;
    int16_t current;
    int16_t tit_x;
    int16_t x[10];
    const char* title;
    const char* string[10];
    struct {
        int16_t number;
        int16_t current;
        int16_t box_x;
        int16_t box_y;
        const char* string[15];
    } sub_menu[10];
};

int pulldown_qds(pulldown_qds_struct* menu);
int popup_qds(int x, int y, const char* const* string, int number, int16_t* current);
