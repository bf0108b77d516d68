/*
 * Opens its own SQLite connection, runs the whole script in one call and turns a failure into an
 * exception once the connection is closed.
 */
#include "enginescript.h"

#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

void RunEngineScript(const QString &path, const QByteArray &script)
{
    sqlite3 *db = nullptr;
    const int opened = sqlite3_open(QFile::encodeName(path).constData(), &db);
    char *message = nullptr;
    const int rc = opened == SQLITE_OK ? sqlite3_exec(db, script.constData(), nullptr, nullptr, &message) : opened;
    // Copied before the next two calls free the memory it comes from.
    const QString error = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot run the script on the test file: " + error.toStdString());
}
