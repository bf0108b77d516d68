#pragma once

#include <QFont>

// The font of slips and labels: the CJK sans face the program installs, at a size in
// points, so that a printer and a PDF file show the same letters.
QFont PrintFont(double pointSize);
