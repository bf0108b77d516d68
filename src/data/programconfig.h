#pragma once

#include <QString>
#include <QStringList>

// chengyu.conf, the program's only settings file: looked for in the user's config
// folder ($XDG_CONFIG_HOME, ~/.config), then in the system's ($XDG_CONFIG_DIRS,
// /etc/xdg). A key set in the user's file wins over the system's. The file holds lines
// "Key=Value"; blank lines and lines starting with "#" are left out.
class ProgramConfig
{
public:
    // The files as they are now.
    static ProgramConfig read();
    // The given files only, first first.
    static ProgramConfig read(const QStringList &files);

    // The folder that holds Data/ and BackUp/ ("DataFolder="), absolute: a relative
    // path is taken from the folder of the file that names it, "~/" from the home
    // folder. Empty when no file names one.
    QString dataFolder() const;
    // The shop's database ("Database="): a server's as written (a libpq URI or
    // key=value parameters), or a file path made absolute as above. Empty when not set.
    QString database() const;

private:
    struct Entry
    {
        QString file;
        QString key;
        QString value;
    };

    // The first entry with the key, in the order the files are looked for.
    const Entry *find(const QString &key) const;
    // The value of a folder or file key made absolute; empty when not set.
    QString path(const QString &key) const;

    QList<Entry> m_entries;
};

// A path written in the file, absolute: a relative one is taken from the file's
// folder, "~/" from the home folder.
QString ConfigPath(const QString &file, const QString &value);

// Where chengyu.conf is looked for, first first.
QStringList ProgramConfigFiles();
