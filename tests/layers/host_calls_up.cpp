// A probe built as a host/ file: it calls the editor, in diary/ above the host.
#include "diary/editor.h"

void probe_host_calls_up() { editor::reset(); }
