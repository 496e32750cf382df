// Password entry and first-use setup.
#pragma once

void Input_Password(int mode);
void Creat_YATOP_KOR();
