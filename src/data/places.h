#pragma once

#include <QString>
#include <optional>

// Where the shop's data and the program's own read-only files are. Every path to the
// database, the backups and the help file is built here and nowhere else.
//
// With a file named "portable" beside the executable (the build folder has one), both
// are the executable's folder: Data/ and BackUp/ beside the program. Installed, the
// data is in the folder that chengyu.conf names (DataFolder=), else in the user's data
// folder ($XDG_DATA_HOME/chengyu), with Data/ and BackUp/ inside; the read-only files
// are in ../share/chengyu from the executable.
//
// The shop's database is the file Data/Data.mdb there, unless chengyu.conf names
// another ("Database="): a file path, or a server's database as libpq names it
// ("postgresql://user@host/shop", "service=shop"). With the marker, only the
// chengyu.conf beside the executable is read, for that key alone.
struct ProgramPlaces
{
    bool portable = false;
    QString dataFolder;
    QString readOnlyFolder;
    // As configured: a server's database, an absolute file path, or empty.
    QString database;
};

// The places for an executable in executableFolder, as the marker, chengyu.conf and the
// environment give them now.
ProgramPlaces LocatePlaces(const QString &executableFolder);

// The places of this program, found once per run.
const ProgramPlaces &Places();

// Places().portable, or what tests set.
bool PortableInstall();
// Places().dataFolder, or the folder tests set. No trailing separator.
QString DataFolder();
// DataFolder() + "/Data": the database file and its lock.
QString DatabaseFolder();
// DatabaseFolder() + "/Data.mdb", or the file chengyu.conf names.
QString GetDatabasePath();
// The shop's database: the server's when one is configured (or set by a test), else
// GetDatabasePath().
QString GetDatabase();
// GetDatabasePath() + ".lock": the file that marks a running copy of the program.
QString DatabaseLockPath();
// DataFolder() + "/BackUp": where backups go by default.
QString BackUpFolder();
// The compiled help, among the read-only files.
QString HelpFilePath();
// The help viewer chengyu-help: beside the executable (in the build folder and in
// /usr/bin alike), else the first on PATH; empty when there is none.
QString HelpViewerPath();

// Test seams: tests point the program at temporary folders. An empty path restores the
// real folder.
void SetDataFolder(const QString &folder);
void SetReadOnlyFolder(const QString &folder);
void SetDatabase(const QString &database);
void SetPortableForTesting(std::optional<bool> portable);
