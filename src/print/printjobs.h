#pragma once

// What the windows print: a transaction's slip, a sheet of labels.

#include "labelsheet.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

class QWidget;

// Prints the slip of the journal row with this number on the paper of the settings,
// headed by the shop's name and address; the logged-in account is the clerk. A
// number with no row gets its box. True when the slip was printed or written.
// Throws DbError when the row or a setting cannot be read.
bool PrintSlip(QWidget *parent, const QSqlDatabase &db, const QString &transactionNumber, bool reprint);

// After a rental, a return, a registration or a recharge was stored and its box
// shown: the slip, when the settings say so; nothing at all otherwise. A slip that
// could not be printed (its setting broken, the database unreadable) is told as such
// in a warning box; nothing is thrown.
void PrintSlipAfterTransaction(QWidget *parent, const QSqlDatabase &db, const QString &transactionNumber);

// A label sheet on the grid of the settings. Throws DbError when a setting cannot be
// read.
bool PrintLabels(QWidget *parent, const QSqlDatabase &db, const QString &documentName, const QList<Label> &labels);
