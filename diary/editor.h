// The line-table editor.
#pragma once

void newedit();
