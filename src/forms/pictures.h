#pragma once

#include <QIcon>

// The pictures on the search buttons, drawn here: a magnifying glass, and a folder
// with a magnifying glass.
QIcon MagnifierIcon();
QIcon FolderSearchIcon();
