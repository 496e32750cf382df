// The file list box: the subdirectories and the files matching a pattern in the
// current directory, paged 12 rows at a time, in which the user walks the
// directory tree and picks one file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Returned when the user leaves with Escape.
inline constexpr const char* kListCancel = "NANERJOA.";

// Lets the user pick a file matching `find`, starting in the current directory
// (in the music directory of the settings when `find` is "*.ims"). Returns the
// chosen name, relative to the directory whose absolute path (of any length) is
// written into IMSfiledir, or "NANERJOA.". The box's top-left corner is (px, py),
// 176 x 321 pixels. The screen and the current directory are as they were when
// it returns. The returned buffer stays valid until the next call.
char* listman(const char* find, const char* title, std::string& IMSfiledir, int px, int py);
// One pass over the current directory: draws the box and returns the chosen
// entry (file or directory) or "NANERJOA.". Changes no directory, restores nothing.
char* listbox2(const char* find, const char* title, int px, int py);
// A "*.ims" list starts in the folder of ui::hooks().music_dir; a chosen name
// sounds chosen_sound().
// Sort order of the file names: byte order.
int comp(const void* s1, const void* s2);
// The absolute path of the current directory, or "." when it does not fit in `size`.
char* current_directory(char* path, size_t size = 80);
// What a row shows for each name: names over 12 bytes shortened so that no two
// rows of the same list read alike. Exposed for the tests.
// File names are shown as Johab (converted from UTF-8).
std::vector<std::string> list_labels(const std::vector<std::string>& names);
