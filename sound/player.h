// The background music player.
#pragma once

void playboy();
void Off_music();
int Return_playims();
