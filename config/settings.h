// The settings screen.
#pragma once

void Set_enviroment();
