/* Prints the text that an X selection (CLIPBOARD by default) holds, the way
 * a paste would ask for it: as UTF8_STRING. Ends with 1 when no owner
 * answers within two seconds. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdio.h>
#include <sys/select.h>

int main(int argc, char** argv) {
    const char* selection_name = argc > 1 ? argv[1] : "CLIPBOARD";
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    /* A 1×1 window, never mapped, that serves only as the requestor the selection owner writes its
       reply to. */
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    Atom selection = XInternAtom(display, selection_name, False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom property = XInternAtom(display, "VELMO_E2E_SELECTION", False);
    /* Asks the owner to store the selection as UTF8_STRING in the property on this window; the
       answer comes as a SelectionNotify event. */
    XConvertSelection(display, selection, utf8, property, window, CurrentTime);
    XFlush(display);

    int status = 1;
    for (int waited_ms = 0; waited_ms < 2000;) {
        /* With no event queued, sleep 20 ms and count it toward the 2000 ms limit; time spent
           handling events is not counted. */
        if (XPending(display) == 0) {
            struct timeval tick = {0, 20000};
            select(0, NULL, NULL, NULL, &tick);
            waited_ms += 20;
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionNotify) continue;
        /* None means the owner refused or there is no owner; status stays 1. */
        if (event.xselection.property == None) break;
        Atom type;
        int format;
        unsigned long count, remaining;
        unsigned char* data = NULL;
        /* Reads up to 1 << 20 32-bit units and deletes the property once it is read. */
        if (XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                               &remaining, &data) == Success && data != NULL) {
            fwrite(data, 1, count, stdout);
            XFree(data);
            status = 0;
        }
        break;
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return status;
}
