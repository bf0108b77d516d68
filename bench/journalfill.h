#pragma once

#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

// A bench on a journal that was not filled would time the wrong thing: any engine
// failure ends it with the engine's message.
inline void CheckFill(sqlite3 *db, int code, int expected = SQLITE_OK)
{
    if (code == expected)
        return;
    std::fprintf(stderr, "filling the journal failed: %s\n", db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    std::exit(EXIT_FAILURE);
}

// Fills a bench's journal straight through the engine, in one transaction: the insert
// runs once for each i from 1 to rows, with i bound to ?1.
inline void FillJournal(const QString &path, int rows, const char *insert)
{
    sqlite3 *db = nullptr;
    CheckFill(db, sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
    CheckFill(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt *statement = nullptr;
    CheckFill(db, sqlite3_prepare_v2(db, insert, -1, &statement, nullptr));
    for (int i = 1; i <= rows; ++i) {
        CheckFill(db, sqlite3_bind_int(statement, 1, i));
        CheckFill(db, sqlite3_step(statement), SQLITE_DONE);
        CheckFill(db, sqlite3_reset(statement));
    }
    CheckFill(db, sqlite3_finalize(statement));
    CheckFill(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}
