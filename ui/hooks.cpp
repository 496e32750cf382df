// The toolkit's hooks into the program above it.
#include "ui/hooks.h"

namespace ui {
namespace {
Hooks g_hooks;
}  // namespace

void set_up(const Hooks& hooks) { g_hooks = hooks; }
const Hooks& hooks() { return g_hooks; }
}  // namespace ui
