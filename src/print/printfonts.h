#pragma once

#include <QFont>

// The font of slips and labels, at a size in points: the CJK face the program installs,
// so that a printer and a PDF file show the same letters, and the text of a PDF file
// reads as printed.
QFont PrintFont(double pointSize);
