/* Prints "shown" when the X pointer shows a visible image, "hidden" when it is blank. */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void) {
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    XFixesCursorImage* c = XFixesGetCursorImage(d);
    if (!c) return 1;
    int visible = 0;
    for (long i = 0; i < (long)c->width * c->height; ++i)
        if (c->pixels[i] >> 24) visible = 1;
    puts(visible ? "shown" : "hidden");
    XFree(c);
    XCloseDisplay(d);
    return 0;
}
