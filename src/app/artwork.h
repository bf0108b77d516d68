#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn here: a disc in a case, the program's icon.
QPixmap DiscPicture(int size);
QIcon ApplicationIcon();
