#pragma once

#include <QWidget>
#include <functional>

// A picture of a window for the gallery: the factory builds the window in the state
// to show, on the gallery's demo shop; the gallery shows it, grabs it and deletes it.
using ShotFactory = std::function<QWidget *()>;

struct ShotRegistration
{
    ShotRegistration(const char *name, ShotFactory factory);
};

#define GALLERY_SHOT(name, factory) static ShotRegistration shot_##name(#name, factory);
