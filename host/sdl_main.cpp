// The windowed program: the 640 x 480 screen scaled by a whole factor in an SDL window.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../app/app.h"
#include "../cli/cli.h"
#include "../platform/dos.h"
#include "home.h"
#include "options.h"
#include "sdl_host.h"
#include "sdl_signals.h"

int main(int argc, char** argv) {
    // marubyeol search | export | import: no window
    if (argc > 1 && cli::is_command(argv[1])) {
        ::umask(077);
        return cli::run(std::vector<std::string>(argv + 1, argv + argc), home::dir_for(""), stdout, stderr);
    }
    options::Window opt;
    if (int rc = options::parse(argc, argv, 1, opt, stdout, stderr); rc >= 0) return rc;
    std::string data_dir = home::choose_data_dir("");
    dos::set_data_dir(data_dir);
    // The home first: a diary already open elsewhere gets no second window.
    switch (home::enter("", data_dir)) {
    case home::Entered::Ok: break;
    case home::Entered::InUse: {
        // said in the program's own window and fonts (and on the error output)
        if (!sdlhost::start(opt, data_dir)) return home::kExitInUse;
        app::in_use_notice(home::in_use_lines(), true);
        return home::kExitInUse;
    }
    case home::Entered::Failed: return 1;
    }
    // Keys are taken by their place on the keyboard and made Hangul by the program itself,
    // so no input method of the desktop comes between, and no compose table: Xlib walks
    // it at every key press (set before any thread starts).
    ::setenv("XMODIFIERS", "@im=none", 1);
    ::setenv("XCOMPOSEFILE", "/dev/null", 1);
    ending::listen();
    if (!sdlhost::start(opt, data_dir)) {
        // why there is no window, for the log
        const char* why = SDL_GetError();
        if (why && *why) std::fprintf(stderr, "marubyeol: no window: %s\n", why);
    }
    app::run();
    dos::exit_program(0);
}
