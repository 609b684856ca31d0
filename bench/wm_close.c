/* Closes a program's window the way a window manager does and times how long the
   process takes to end after it.

     wm_close [-w SECONDS] PROGRAM [ARGS...]

   Starts PROGRAM, waits for its top-level window (found by _NET_WM_PID), lets it
   run SECONDS (1.5 by default) so it is in its steady frames, sends the window a
   WM_PROTOCOLS / WM_DELETE_WINDOW message, and prints
     close: N.N ms
   the time from that message to the process's end. Exit code 0 when the program
   ended by itself with code 0 within 5 s; else 1 (and the program is killed). */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void nap_ms(double ms) {
    struct timespec t = {(time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6)};
    nanosleep(&t, NULL);
}

/* The window below `w` (itself included) whose _NET_WM_PID is pid, or 0. */
static Window find_window(Display* d, Window w, Atom pid_atom, pid_t pid) {
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = NULL;
    if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
        data) {
        int match = n == 1 && format == 32 && (pid_t)(*(unsigned long*)data) == pid;
        XFree(data);
        if (match) return w;
    }
    Window root, parent, *kids = NULL;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &kids, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) found = find_window(d, kids[i], pid_atom, pid);
        if (kids) XFree(kids);
    }
    return found;
}

static int wait_exit(pid_t pid, double limit_ms, int* status) {
    double until = now_ms() + limit_ms;
    while (now_ms() < until) {
        if (waitpid(pid, status, WNOHANG) == pid) return 1;
        nap_ms(0.1);
    }
    return 0;
}

int main(int argc, char** argv) {
    double settle = 1.5;
    int first = 1;
    if (argc > 2 && strcmp(argv[1], "-w") == 0) {
        settle = atof(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        fprintf(stderr, "usage: wm_close [-w SECONDS] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "wm_close: no X display\n");
        return 2;
    }
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[first], argv + first);
        _exit(127);
    }
    Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
    Window win = 0;
    int status = 0;
    for (double until = now_ms() + 10000; !win && now_ms() < until; nap_ms(10)) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "wm_close: the program ended before it showed a window\n");
            return 1;
        }
        win = find_window(d, DefaultRootWindow(d), pid_atom, pid);
    }
    if (!win) {
        fprintf(stderr, "wm_close: no window of the program appeared\n");
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return 1;
    }
    nap_ms(settle * 1000);

    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = win;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    const double sent = now_ms();
    XSendEvent(d, win, False, NoEventMask, &e);
    XFlush(d);
    if (!wait_exit(pid, 5000, &status)) {
        fprintf(stderr, "wm_close: still running 5 s after the close\n");
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return 1;
    }
    printf("close: %.1f ms\n", now_ms() - sent);
    XCloseDisplay(d);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
