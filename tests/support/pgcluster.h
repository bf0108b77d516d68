#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A throwaway PostgreSQL server for one test program: a fresh cluster in a temporary
// folder, reached only through a unix socket there (no TCP), fsync off, stopped and
// removed when the object goes. Run by root, the server runs as the postgres user.
// A commit is written to the system at once (synchronous_commit stays on), so a killed
// server keeps what it reported done, as a real one does; only fsync is off.
// Throws std::runtime_error when it cannot start.
class PgCluster
{
public:
    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster &) = delete;
    PgCluster &operator=(const PgCluster &) = delete;

    // libpq parameters of one database of the cluster, as the program takes them.
    QString database(const QString &name) const;
    // Runs SQL outside a transaction on the maintenance database (create database …).
    void admin(const QString &sql) const;
    // Makes a database, empty or a copy of another.
    void createDatabase(const QString &name, const QString &copyOf = {}) const;
    void dropDatabase(const QString &name) const;

    // The user must give a password (scram-sha-256) to come in; the others stay trusted.
    void requirePassword(const QString &user);

    // Stops the server at once, as a machine that goes away would.
    void kill();
    void start();

private:
    void stopOrphans() const;
    void run(const QString &program, const QStringList &arguments) const;

    QTemporaryDir m_dir;
    QString m_bin;
    bool m_running = false;
};

// The engine the shared test shop is made on: PostgreSQL when CHENGYU_TEST_ENGINE is
// "postgresql" (ctest runs the tests labelled so both ways), else SQLite.
bool TestingOnServer();
// The cluster of this test program, started on first use.
PgCluster &TestCluster();

// A cluster of a test's own for the server's refusals: the shop "shop" (its first
// administrator admin, password secret) and a cashier role "kasse" who may use it but
// must give the password "richtig". Made on first use.
class CashierServer
{
public:
    PgCluster &cluster();
    // The folder of the cluster's socket, as host= names it.
    QString host();
    void stop() { m_cluster.reset(); }

private:
    std::unique_ptr<PgCluster> m_cluster;
    QString m_host;
};
