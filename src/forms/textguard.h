#pragma once

class QLineEdit;

// Control characters (Unicode's Cc: NUL, BEL, tab, line breaks…) have no place in a
// box: a text the clerk pastes, types or commits that brings one is refused whole,
// with a warning, and the box keeps what it had. Put on every line edit of the program
// by the house style; a box's own validator, if any, still decides the rest.
void RefuseControlCharacters(QLineEdit *box);
