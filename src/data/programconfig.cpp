/*
 * Gathers the Key=Value lines of the configuration files into one list, in file order, and answers
 * a lookup with the first entry that has a value. That order is what lets the user's file win over
 * the system's. Each entry remembers its file, because a relative path is resolved against that
 * file's folder.
 */
#include "programconfig.h"

#include "dialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

QStringList ProgramConfigFiles()
{
    QStringList files;
    // Qt lists the user's own folder first, then the system's by priority.
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString &folder : folders)
        files.append(folder + QStringLiteral("/chengyu.conf"));
    return files;
}

ProgramConfig ProgramConfig::read()
{
    return read(ProgramConfigFiles());
}

ProgramConfig ProgramConfig::read(const QStringList &files)
{
    ProgramConfig config;
    for (const QString &name : files) {
        QFile file(name);
        if (!file.exists())
            continue;
        // A file that is there but cannot be read would silently move the shop's data.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qWarning().noquote() << "chengyu: cannot read" << name << ":" << file.errorString();
            continue;
        }
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // Only the first "=" splits the line: "Database=host=db dbname=shop" gives the value
            // "host=db dbname=shop". The test below refuses both a line without "=" (-1) and one
            // with an empty key (0).
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals <= 0) {
                qWarning().noquote() << "chengyu:" << name << "line" << number << "is not Key=Value, left out";
                continue;
            }
            config.m_entries.append({name, line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
        }
    }
    return config;
}

const ProgramConfig::Entry *ProgramConfig::find(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        // An empty value counts as not set, so "DataFolder=" in the user's file does not hide the
        // system's entry. Keys are case-sensitive.
        if (entry.key == key && !entry.value.isEmpty())
            return &entry;
    }
    return nullptr;
}

QString ConfigPath(const QString &file, const QString &value)
{
    QString path = value;
    // mid(1) drops only the tilde, so "~/shop" becomes the home folder plus "/shop".
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    // An absolute path stays as it is; "../shop" in /etc/xdg/chengyu.conf becomes /etc/shop.
    return QDir::cleanPath(QFileInfo(file).dir().absoluteFilePath(path));
}

QString ProgramConfig::path(const QString &key) const
{
    const Entry *entry = find(key);
    return entry ? ConfigPath(entry->file, entry->value) : QString();
}

QString ProgramConfig::dataFolder() const
{
    return path(QStringLiteral("DataFolder"));
}

QString ProgramConfig::database() const
{
    const Entry *entry = find(QStringLiteral("Database"));
    if (!entry)
        return QString();
    // A server's database must not go through path(), which would put the file's folder in front
    // of it.
    return IsServerDatabase(entry->value) ? entry->value : path(QStringLiteral("Database"));
}
