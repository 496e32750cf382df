// The calendar browser.
#pragma once

void cal_main(int px, int py);
