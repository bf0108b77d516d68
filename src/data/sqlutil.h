#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// A table or column name in double quotes. Names come from the program's own fixed
// maps, never from what a clerk typed.
QString QuoteIdentifier(const QString &name);
// Prepares, binds and runs a statement forward-only; throws DbError.
QSqlQuery RunPrepared(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});
