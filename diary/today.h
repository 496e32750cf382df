// Today's diary commands.
#pragma once

void Change_Font();
void See2();
void delete_yegi();
void save_man();
