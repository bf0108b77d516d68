#pragma once

class QWidget;

// Sizes in the forms are given in twips (1/1440 inch).
int TwipsToPixels(const QWidget *widget, int twips);
void ResizeTwips(QWidget *window, int widthTwips, int heightTwips);
// A dialog of fixed size, with a close box and no minimise or maximise button; never
// smaller than its contents need.
void MakeFixedDialog(QWidget *window, int widthTwips, int heightTwips);
// top = (screen height - window height) / 2, left likewise.
void CentreOnScreen(QWidget *window);

// The program's look, set once at start: password boxes show "*" for each character.
void ApplyHouseStyle();
