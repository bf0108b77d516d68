/*
 * Runs PostgreSQL's own tools, initdb and pg_ctl, on a cluster in a temporary folder, and makes
 * databases there through the program's Connection. The constructor first clears what dead test
 * programs left, then records its process as owner, creates the cluster and starts it; the
 * destructor stops the server before m_dir removes the folder. run is the one way to the tools and
 * throws when they fail. TestCluster shares one cluster across the process, while a CashierServer
 * holds its own with a shop and a role that needs a password.
 */
#include "pgcluster.h"

#include "dberror.h"
#include "module1.h"
#include "schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <memory>
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// The process of the test program a cluster's folder belongs to.
const QString OwnerFile = QStringLiteral("owner");

// Serves both as the tools' PATH and as the place to look for runuser.
const QStringList SystemFolders{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin"),
                                QStringLiteral("/bin")};

// Names are sorted as text in reverse, so 16 is tried before 15. A version folder without initdb
// is passed over, as it cannot make a cluster.
QString serverBinaries()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString &version : found) {
        const QString bin = versions.filePath(version + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    throw std::runtime_error("PostgreSQL server binaries not found (scripts/deps.sh installs postgresql-15)");
}

}

PgCluster::PgCluster() : m_dir(QDir::tempPath() + QStringLiteral("/chengyu-pg-XXXXXX")), m_bin(serverBinaries())
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the PostgreSQL cluster");
    stopOrphans();
    // Written before initdb, so that another test program starting meanwhile can see the folder is
    // in use. Until then stopOrphans there skips the folder for want of an owner file.
    QFile owner(m_dir.filePath(OwnerFile));
    if (!owner.open(QIODevice::WriteOnly) || owner.write(QByteArray::number(qint64(getpid()))) < 0 || !owner.flush())
        throw std::runtime_error("cannot write the cluster's owner");
    owner.close();
    // PostgreSQL refuses to run as root, and the temporary folder is open only to the user who
    // made it, so it must change hands before initdb writes into it.
    if (geteuid() == 0) {
        const passwd *postgres = getpwnam("postgres");
        if (!postgres || chown(QFile::encodeName(m_dir.path()).constData(), postgres->pw_uid, postgres->pw_gid) != 0)
            throw std::runtime_error("cannot hand the cluster folder to the postgres user");
    }
    // The superuser postgres made here is the user that database() names, and trust lets it in
    // without a password.
    run(m_bin + QStringLiteral("/initdb"),
        {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-U"), QStringLiteral("postgres"),
         QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
         QStringLiteral("-N")});
    start();
}

PgCluster::~PgCluster()
{
    // Gone already when another test program took it for an orphan's.
    if (m_running && QFileInfo::exists(m_dir.filePath(QStringLiteral("data")))) {
        // An exception leaving a destructor would end the program, so a failed stop becomes a
        // warning.
        try {
            kill();
        } catch (const std::exception &error) {
            qWarning("%s", error.what());
        }
    }
}

// A test program killed from outside (a ctest timeout, a crash) leaves its server
// running: the next cluster made on the machine stops it and removes its folder.
void PgCluster::stopOrphans() const
{
    const QDir temp(QDir::tempPath());
    for (const QFileInfo &folder : temp.entryInfoList({QStringLiteral("chengyu-pg-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile owner(folder.filePath() + QLatin1Char('/') + OwnerFile);
        if (folder.filePath() == m_dir.path() || !owner.open(QIODevice::ReadOnly))
            continue;
        // An empty or unreadable number gives 0, and the folder is then left alone.
        const qint64 pid = owner.readAll().trimmed().toLongLong();
        // Signal 0 sends nothing and only asks whether the process exists. Success means it lives,
        // and EPERM that it lives under another user; in both cases the cluster is still owned.
        if (pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno == EPERM)
            continue;
        try {
            run(m_bin + QStringLiteral("/pg_ctl"), {QStringLiteral("-D"), folder.filePath() + QStringLiteral("/data"),
                                                     QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
                                                     QStringLiteral("stop")});
        } catch (const std::exception &) {
            // Not running any more, or another test program stopped it first.
        }
        QDir(folder.filePath()).removeRecursively();
    }
}

// Also brings a killed cluster back on the same data folder. The -o text goes to the server
// itself: -k puts the socket in the cluster's folder, and the empty listen_addresses turns TCP
// off.
void PgCluster::start()
{
    run(m_bin + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-l"),
         m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-o"),
         QStringLiteral("-k ") + m_dir.path()
             + QStringLiteral(" -c listen_addresses= -c fsync=off -c full_page_writes=off "
                              "-c max_connections=200"),
         QStringLiteral("start")});
    // Set only after pg_ctl -w has seen the server ready, so a failed start leaves nothing for the
    // destructor to stop.
    m_running = true;
}

// An immediate stop skips the shutdown checkpoint, so the next start recovers from the write-ahead
// log. The flag is cleared first, which keeps the destructor from trying again after a failed
// stop.
void PgCluster::kill()
{
    m_running = false;
    run(m_bin + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"), QStringLiteral("immediate"),
         QStringLiteral("-w"), QStringLiteral("stop")});
}

void PgCluster::requirePassword(const QString &user)
{
    QFile rules(m_dir.filePath(QStringLiteral("data/pg_hba.conf")));
    if (!rules.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read pg_hba.conf");
    // The old rules are read whole before the file is truncated, then written back below the new
    // line. For kasse that line is "local all kasse scram-sha-256"; local means unix socket
    // connections, the only kind this server takes.
    const QByteArray trusted = rules.readAll();
    rules.close();
    // The first line that matches decides.
    if (!rules.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || rules.write("local all " + user.toUtf8() + " scram-sha-256\n" + trusted) < 0 || !rules.flush())
        throw std::runtime_error("cannot write pg_hba.conf");
    rules.close();
    // The running server reads the rules again only when told to; sessions already open are not
    // asked again.
    run(m_bin + QStringLiteral("/pg_ctl"), {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("reload")});
}

void PgCluster::run(const QString &program, const QStringList &arguments) const
{
    QProcess process;
    // The server's tools run on the system's own PATH, whatever a test put in its place.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), m_bin + QLatin1Char(':') + SystemFolders.join(QLatin1Char(':')));
    process.setProcessEnvironment(environment);
    // The "--" ends runuser's own options, so that -D and the rest reach the program.
    if (geteuid() == 0)
        process.start(QStandardPaths::findExecutable(QStringLiteral("runuser"), SystemFolders), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + arguments);
    else
        process.start(program, arguments);
    // waitForFinished is also false when the program could not be started or is still running
    // after 60 seconds.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(QString(QStringLiteral("PostgreSQL: ") + program + QLatin1Char(' ')
                                         + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
                                         + QString::fromLocal8Bit(process.readAllStandardError()
                                                                  + process.readAllStandardOutput()))
                                     .toStdString());
}

// A host that begins with a slash makes libpq use the unix socket in that folder. host= must stay
// the first field, since CashierServer::cluster cuts it out by position.
QString PgCluster::database(const QString &name) const
{
    return QStringLiteral("host=") + m_dir.path() + QStringLiteral(" user=postgres dbname=") + name;
}

// Connects to the postgres database, which initdb makes, because a database can be neither created
// nor dropped from a session inside it.
void PgCluster::admin(const QString &sql) const
{
    Connection connection(database(QStringLiteral("postgres")));
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        throw DbError::fromSql(query.lastError());
}

void PgCluster::createDatabase(const QString &name, const QString &copyOf) const
{
    // The server copies no database that a session is connected to.
    if (!copyOf.isEmpty())
        CloseKeptConnections();
    // The quotes keep the name as written; without them the server would fold capitals to small
    // letters.
    admin(QStringLiteral("create database \"") + name + QLatin1Char('"')
          + (copyOf.isEmpty() ? QString() : QStringLiteral(" template \"") + copyOf + QLatin1Char('"')));
}

// Force ends the sessions still on the database, which would otherwise block the drop. A name that
// does not exist is no error.
void PgCluster::dropDatabase(const QString &name) const
{
    admin(QStringLiteral("drop database if exists \"") + name + QStringLiteral("\" with (force)"));
}

// An unset variable reads as empty and so means SQLite; the comparison is case-sensitive.
bool TestingOnServer()
{
    return qEnvironmentVariable("CHENGYU_TEST_ENGINE") == QLatin1String("postgresql");
}

PgCluster &TestCluster()
{
    static std::unique_ptr<PgCluster> cluster;
    // If the constructor throws, the pointer stays null and the next call tries again. The
    // clean-up is registered only once a cluster exists.
    if (!cluster) {
        cluster = std::make_unique<PgCluster>();
        // Stopped while the application still runs, before the statics go.
        qAddPostRoutine([] { cluster.reset(); });
    }
    return *cluster;
}

PgCluster &CashierServer::cluster()
{
    if (!m_cluster) {
        m_cluster = std::make_unique<PgCluster>();
        const QString shop = m_cluster->database(QStringLiteral("shop"));
        // From "host=/tmp/chengyu-pg-AbC123 user=postgres dbname=shop" the first cut leaves
        // "host=/tmp/chengyu-pg-AbC123", the second the path alone.
        m_host = shop.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('='), 1);
        m_cluster->createDatabase(QStringLiteral("shop"));
        CreateDatabaseFile(shop, QStringLiteral("admin"), QStringLiteral("secret"));
        m_cluster->admin(QStringLiteral("create role kasse login password 'richtig'"));
        Connection connection(shop);
        QSqlQuery grant(connection.database());
        // "All tables" covers only those that exist at this moment, so the grants must follow
        // CreateDatabaseFile. Sequences need a grant of their own.
        for (const char *what : {"tables", "sequences"}) {
            if (!grant.exec(QStringLiteral("grant all on all %1 in schema public to kasse").arg(QLatin1String(what))))
                throw DbError::fromSql(grant.lastError());
        }
        m_cluster->requirePassword(QStringLiteral("kasse"));
    }
    return *m_cluster;
}

// cluster() must run first, as it fills m_host. After stop() it makes a new cluster in a new
// folder, so a host kept from before no longer holds.
QString CashierServer::host()
{
    cluster();
    return m_host;
}
