#pragma once

class QPushButton;
class QWidget;

// Sizes in the forms are given in twips (1/1440 inch).
int TwipsToPixels(const QWidget *widget, int twips);
void ResizeTwips(QWidget *window, int widthTwips, int heightTwips);
// A dialog of fixed size, with a close box and no minimise or maximise button; never
// smaller than its contents need.
void MakeFixedDialog(QWidget *window, int widthTwips, int heightTwips);
// top = (screen height - window height) / 2, left likewise.
void CentreOnScreen(QWidget *window);

// Enter anywhere in a window that is not a dialog (a child window of the main
// window) presses its default button, as in a dialog; a button that has the focus is
// pressed itself.
void SetDefaultButton(QWidget *window, QPushButton *button);

// The program's look, set once at start: password boxes show "*" for each character.
void ApplyHouseStyle();
