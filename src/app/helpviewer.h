#pragma once

#include <QString>

class QWidget;

// Opens the help file chmPath in the compiled-help viewer (xchm, else kchmviewer) as a
// process of its own, without waiting for it, and gives the focus back to parent's window.
// A missing file or viewer is reported in a warning box over parent.
void ShowHelp(QWidget *parent, const QString &chmPath);
