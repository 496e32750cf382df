// Plain text files.
#pragma once

void Enter_The_Sandman();
void Master_Of_Puppets(int mode);
