// What the toolkit takes from the program above it, given once at set-up.
#pragma once

namespace ui {
struct Hooks {
    // The sound of a confirmed choice (none: silent).
    void (*chosen)() = nullptr;
    // The folder a "*.ims" file list starts in (none: the current one).
    const char* (*music_dir)() = nullptr;
};
// Gives the toolkit its hooks; replaces those given before.
void set_up(const Hooks& hooks);
// The hooks given.
const Hooks& hooks();
}  // namespace ui
