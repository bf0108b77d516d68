/*
 * Works out where the data, the database, the backups and the help are. The places are located
 * once from the marker and the configuration, and overrides are consulted before them at each
 * call. The paths build on one another, so overriding the data folder moves the database file, its
 * lock and the backups together.
 */
#include "places.h"

#include "dialect.h"
#include "programconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// An empty string means no override; portable is optional because false is itself a value to set.
struct Overrides
{
    QString dataFolder;
    QString readOnlyFolder;
    QString database;
    std::optional<bool> portable;
};

Overrides &overrides()
{
    static Overrides folders;
    return folders;
}

// Cleaning drops a trailing separator, as the paths are built by appending "/Data" and the like.
QString cleaned(const QString &folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

}

ProgramPlaces LocatePlaces(const QString &executableFolder)
{
    const QString folder = QDir::cleanPath(executableFolder);
    ProgramPlaces places;
    // Only the existence of the marker counts; its content is not read.
    places.portable = QFileInfo::exists(folder + QStringLiteral("/portable"));
    if (places.portable) {
        places.dataFolder = folder;
        places.readOnlyFolder = folder;
        places.database = ProgramConfig::read({folder + QStringLiteral("/chengyu.conf")}).database();
        return places;
    }
    const ProgramConfig config = ProgramConfig::read();
    places.database = config.database();
    places.dataFolder = config.dataFolder();
    if (places.dataFolder.isEmpty())
        places.dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                          + QStringLiteral("/chengyu");
    // For an executable in /usr/bin this gives /usr/share/chengyu.
    places.readOnlyFolder = QDir::cleanPath(folder + QStringLiteral("/../share/chengyu"));
    return places;
}

const ProgramPlaces &Places()
{
    // The application object must exist before the first call, since applicationDirPath depends on
    // it. Later changes to the marker or chengyu.conf take effect at the next start.
    static const ProgramPlaces places = LocatePlaces(QCoreApplication::applicationDirPath());
    return places;
}

bool PortableInstall()
{
    return overrides().portable.value_or(Places().portable);
}

QString DataFolder()
{
    return overrides().dataFolder.isEmpty() ? Places().dataFolder : overrides().dataFolder;
}

QString DatabaseFolder()
{
    return DataFolder() + QStringLiteral("/Data");
}

QString GetDatabasePath()
{
    const QString &configured = Places().database;
    // An overridden data folder also sets aside the configured file, so a test does not reach the
    // shop's database. With a server configured this still gives a local path, which the lock file
    // needs.
    if (overrides().dataFolder.isEmpty() && !configured.isEmpty() && !IsServerDatabase(configured))
        return configured;
    return DatabaseFolder() + QStringLiteral("/Data.mdb");
}

QString GetDatabase()
{
    // Precedence: the database set by SetDatabase, then a configured server unless the data folder
    // is overridden, then the file.
    if (!overrides().database.isEmpty())
        return overrides().database;
    const QString &configured = Places().database;
    return overrides().dataFolder.isEmpty() && IsServerDatabase(configured) ? configured : GetDatabasePath();
}

QString DatabaseLockPath()
{
    return GetDatabasePath() + QStringLiteral(".lock");
}

QString BackUpFolder()
{
    return DataFolder() + QStringLiteral("/BackUp");
}

QString HelpFilePath()
{
    const QString folder = overrides().readOnlyFolder.isEmpty() ? Places().readOnlyFolder : overrides().readOnlyFolder;
    return folder + QStringLiteral("/help.chm");
}

QString HelpViewerPath()
{
    const QString name = QStringLiteral("chengyu-help");
    // With a folder list, findExecutable searches only those folders; the call without one
    // searches PATH.
    const QString beside = QStandardPaths::findExecutable(name, {QCoreApplication::applicationDirPath()});
    return beside.isEmpty() ? QStandardPaths::findExecutable(name) : beside;
}

void SetDataFolder(const QString &folder)
{
    overrides().dataFolder = cleaned(folder);
}

void SetReadOnlyFolder(const QString &folder)
{
    overrides().readOnlyFolder = cleaned(folder);
}

void SetDatabase(const QString &database)
{
    overrides().database = database;
}

void SetPortableForTesting(std::optional<bool> portable)
{
    overrides().portable = portable;
}
