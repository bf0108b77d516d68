#pragma once

#include <QFile>
#include <QString>
#include <sqlite3.h>

// Fills a bench's journal straight through the engine, in one transaction: the insert
// runs once for each i from 1 to rows, with i bound to ?1.
inline void FillJournal(const QString &path, int rows, const char *insert)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, insert, -1, &statement, nullptr);
    for (int i = 1; i <= rows; ++i) {
        sqlite3_bind_int(statement, 1, i);
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
