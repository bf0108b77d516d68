#include "lockkeys.h"

#include <QGuiApplication>

// Xlib last: its macros (None, Bool, Status) clash with names in the Qt headers.
#include <X11/XKBlib.h>

namespace {

bool IndicatorOn(Display *display, const char *name)
{
    // Looked up by name: which bit a light has depends on the keyboard map.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0)
        return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on != False;
}

}

LockKeys ReadLockKeys()
{
    LockKeys keys;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return keys;
    keys.capsLock = IndicatorOn(x11->display(), "Caps Lock");
    keys.numLock = IndicatorOn(x11->display(), "Num Lock");
    return keys;
}
