#!/usr/bin/env python3
"""Watches the real program's windows on an X display for bench/real_program_open.sh (Xlib through ctypes).

A window counts as ready when it is mapped and viewable, its caption matches, and the program has answered
two window manager's pings sent to it after that, one after the other: the program's event loop has then
handled the window's mapping and exposure, painted it in the pass that took the first ping (or an earlier
one), and is taking input again.

  real_program_probe.py press KEYS CAPTION   presses KEYS (xdotool key) and prints, in seconds from just
                                             before the press, when a window captioned CAPTION (a regular
                                             expression) was viewable and when it was ready, and its id
  real_program_probe.py answer KEYS CAPTION  presses KEYS and prints the seconds until the window captioned
                                             CAPTION, shown already, is ready (the floor of a press)
  real_program_probe.py click WINDOW X Y CAPTION
                                             clicks at X, Y inside the shown window captioned WINDOW and
                                             prints as press does
  real_program_probe.py answer-click X Y CAPTION
                                             clicks at X, Y inside the shown window captioned CAPTION and
                                             prints the seconds until it is ready (it has handled the click)
  real_program_probe.py ready CAPTION        waits until such a window is ready and prints its id
  real_program_probe.py gone CAPTION         waits until no such window is viewable
A wait gives up after NUMORA_PROBE_TIMEOUT seconds (60), with exit status 1.
"""
import ctypes
import ctypes.util
import os
import re
import subprocess
import sys
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")

Window = ctypes.c_ulong
Atom = ctypes.c_ulong


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", Window), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = Atom
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int,
                                   Atom, ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_void_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, Window, ctypes.c_long]
x11.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]

ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# A window may go between the listing and the look at it: its errors are not fatal here.
_ignore_errors = ERROR_HANDLER(lambda display, error: 0)
x11.XSetErrorHandler(_ignore_errors)

IS_VIEWABLE = 2
CLIENT_MESSAGE = 33
STRUCTURE_NOTIFY_MASK = 1 << 17
TIMEOUT = float(os.environ.get("NUMORA_PROBE_TIMEOUT", "60"))

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("real_program_probe.py: no X display (DISPLAY=%s)" % os.environ.get("DISPLAY", ""))
root = x11.XDefaultRootWindow(display)
NET_WM_NAME = x11.XInternAtom(display, b"_NET_WM_NAME", 0)
UTF8_STRING = x11.XInternAtom(display, b"UTF8_STRING", 0)
WM_PROTOCOLS = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
NET_WM_PING = x11.XInternAtom(display, b"_NET_WM_PING", 0)
# The program sends its answers to pings to the root window, to those selecting its structure events.
x11.XSelectInput(display, root, STRUCTURE_NOTIFY_MASK)


def caption(w):
    kind, fmt, count, after, data = Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    if x11.XGetWindowProperty(display, w, NET_WM_NAME, 0, 1024, 0, UTF8_STRING, ctypes.byref(kind),
                              ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after),
                              ctypes.byref(data)) != 0 or not data.value:
        return ""
    text = ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
    x11.XFree(data)
    return text


def viewable(pattern):
    """The viewable top-level windows whose caption matches."""
    parent, top, children, count = Window(), Window(), ctypes.POINTER(Window)(), ctypes.c_uint()
    if not x11.XQueryTree(display, root, ctypes.byref(top), ctypes.byref(parent), ctypes.byref(children),
                          ctypes.byref(count)):
        return []
    windows = [children[i] for i in range(count.value)]
    if children:
        x11.XFree(children)
    found = []
    for w in windows:
        a = XWindowAttributes()
        if not x11.XGetWindowAttributes(display, w, ctypes.byref(a)) or a.map_state != IS_VIEWABLE:
            continue
        if pattern.search(caption(w)):
            found.append(w)
    return found


_stamp = [int(time.time()) & 0x7fffffff]


def answers_ping(w, deadline):
    """Sends a window manager's ping to w; True once the program has sent it back."""
    _stamp[0] += 1
    e = XEvent()
    e.xclient.type = CLIENT_MESSAGE
    e.xclient.window = w
    e.xclient.message_type = WM_PROTOCOLS
    e.xclient.format = 32
    e.xclient.l[0] = NET_WM_PING
    e.xclient.l[1] = _stamp[0]
    e.xclient.l[2] = w
    x11.XSendEvent(display, w, 0, 0, ctypes.byref(e))
    x11.XFlush(display)
    while time.monotonic() < deadline:
        while x11.XPending(display):
            x11.XNextEvent(display, ctypes.byref(e))
            if (e.type == CLIENT_MESSAGE and e.xclient.message_type == WM_PROTOCOLS
                    and e.xclient.l[0] == NET_WM_PING and e.xclient.l[1] == _stamp[0]):
                return True
        time.sleep(0.0005)
    return False


def wait_ready(pattern, start):
    """(seconds to viewable, seconds to ready, window) counted from start."""
    deadline = start + TIMEOUT
    while True:
        found = viewable(pattern)
        if found:
            break
        if time.monotonic() > deadline:
            sys.exit("real_program_probe.py: no window captioned /%s/ after %g s" % (pattern.pattern, TIMEOUT))
        time.sleep(0.0005)
    shown = time.monotonic() - start
    if not (answers_ping(found[0], deadline) and answers_ping(found[0], deadline)):
        sys.exit("real_program_probe.py: window /%s/ did not answer within %g s" % (pattern.pattern, TIMEOUT))
    return shown, time.monotonic() - start, found[0]


def click_command(caption, x, y):
    """The xdotool command clicking at x, y inside the shown window captioned caption."""
    found = viewable(re.compile(caption))
    if not found:
        sys.exit("real_program_probe.py: no window captioned /%s/ is shown" % caption)
    return ["xdotool", "mousemove", "--window", str(found[0]), x, y, "click", "1"]


def opens(command, caption):
    """Runs command and prints when a window captioned caption was viewable and ready, and its id."""
    pattern = re.compile(caption)
    if viewable(pattern):
        sys.exit("real_program_probe.py: a window captioned /%s/ is shown already" % caption)
    start = time.monotonic()
    subprocess.run(command, check=True)
    shown, ready, w = wait_ready(pattern, start)
    print("%.4f %.4f %d" % (shown, ready, w))


def answers(command, caption):
    """Runs command and prints the seconds until the window captioned caption is ready."""
    start = time.monotonic()
    subprocess.run(command, check=True)
    print("%.4f" % wait_ready(re.compile(caption), start)[1])


def main(argv):
    if len(argv) == 4 and argv[1] == "press":
        opens(["xdotool", "key", "--clearmodifiers", argv[2]], argv[3])
    elif len(argv) == 6 and argv[1] == "click":
        opens(click_command(argv[2], argv[3], argv[4]), argv[5])
    elif len(argv) == 4 and argv[1] == "answer":
        answers(["xdotool", "key", "--clearmodifiers", argv[2]], argv[3])
    elif len(argv) == 5 and argv[1] == "answer-click":
        answers(click_command(argv[4], argv[2], argv[3]), argv[4])
    elif len(argv) == 3 and argv[1] == "ready":
        print(wait_ready(re.compile(argv[2]), time.monotonic())[2])
    elif len(argv) == 3 and argv[1] == "gone":
        pattern = re.compile(argv[2])
        deadline = time.monotonic() + TIMEOUT
        while viewable(pattern):
            if time.monotonic() > deadline:
                sys.exit("real_program_probe.py: window /%s/ still shown after %g s" % (argv[2], TIMEOUT))
            time.sleep(0.001)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
