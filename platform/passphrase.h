// A password for the commands: typed on the terminal without echo, or one line of
// standard input. Never from an argument or the environment.
#pragma once

#include <string>

#include "platform/crypto.h"

namespace passphrase {
// Reads one password of at most crypto::kMaxPassword bytes into guarded memory.
// `prompt` goes to the terminal. False with `error` (English) when there is no
// terminal, the input ended first or the password is too long.
bool read(bool from_stdin, const std::string& prompt, crypto::Secret& out, std::string& error);
// Writes `prompt` to the terminal and waits for Enter there (nothing without a terminal).
void wait_for_enter(const std::string& prompt);
}  // namespace passphrase
