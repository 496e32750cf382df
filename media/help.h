// Help, about and privacy screens.
#pragma once

void special(int px, int py, int set);
void Intro_Piro(int px, int py);
void Norumi();
