// A probe built as a ui/ file: it calls the calendar, a layer above.
#include "calendar/browser.h"

void probe_calls_up() { cal_main(0, 0); }
