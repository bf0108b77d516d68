#pragma once

#include "testshop.h"

#include <QFile>
#include <sqlite3.h>

// Another program on the shop's file (a backup tool, a second copy of the program):
// its own connection, outside the program's code, that can hold the engine's locks.
class OtherProgram
{
public:
    explicit OtherProgram(const TestShop &shop)
    {
        if (sqlite3_open(QFile::encodeName(shop.databasePath()).constData(), &m_db) != SQLITE_OK)
            qFatal("cannot open the shop's file");
    }
    ~OtherProgram() { sqlite3_close(m_db); }
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    void run(const char *statement)
    {
        if (sqlite3_exec(m_db, statement, nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("the other program failed: %s", sqlite3_errmsg(m_db));
    }

private:
    sqlite3 *m_db = nullptr;
};
