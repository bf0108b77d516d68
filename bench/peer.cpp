#include "peer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// A chunk of a list as the program's chunked result reads it; the peer's model reads
// the list itself, as far as the view asks.
const QRegularExpression Chunk(QStringLiteral("^select \\* from \\((.*)\\) as result limit (-?\\d+)(?: offset (\\d+))?$"),
                               QRegularExpression::DotMatchesEverythingOption);

// The program's look at a list's columns; the model learns them from the list.
bool IsShape(const QString &sql)
{
    return sql.endsWith(QStringLiteral(") as result limit 0"));
}

void runAll(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw std::runtime_error("peer statement failed: " + sql.toStdString() + ": "
                                 + query.lastError().text().toStdString());
    const int columns = query.record().count();
    qint64 read = 0;
    while (query.next()) {
        for (int column = 0; column < columns; ++column)
            read += query.value(column).isNull() ? 0 : 1;
    }
    if (read < 0)
        throw std::logic_error("a negative count");
}

}

LeanPeer::LeanPeer(const QString &path) : m_path(path), m_view(new QTableView(&m_window))
{
    auto *layout = new QVBoxLayout(&m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setModel(&m_model);
}

LeanPeer::~LeanPeer()
{
    m_model.clear();
    const QList<QString> names = m_connections.values();
    m_connections.clear();
    for (const QString &name : names)
        QSqlDatabase::removeDatabase(name);
}

QString LeanPeer::open()
{
    const QString name = QStringLiteral("peer%1").arg(++m_opened);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        throw std::runtime_error("cannot open the peer's twin: " + db.lastError().text().toStdString());
    return name;
}

double LeanPeer::replay(const QVector<StatementTrace::Event> &events, const QSize &size)
{
    for (const void *connection : ConnectionsFromBefore(events)) {
        if (!m_connections.contains(connection))
            m_connections.insert(connection, open());
    }
    // The last list lets go of its rows: a read left open would hold off the writes.
    m_model.clear();
    m_window.resize(size);
    m_window.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    for (const StatementTrace::Event &event : events) {
        if (event.sql.isEmpty()) {
            m_connections.insert(event.connection, open());
            continue;
        }
        const QSqlDatabase db = QSqlDatabase::database(m_connections.value(event.connection), false);
        if (IsShape(event.sql))
            continue;
        const QRegularExpressionMatch chunk = Chunk.match(event.sql);
        if (chunk.hasMatch()) {
            // The first chunk is the list; the rest the view reads as it scrolls.
            if (chunk.captured(3).toInt() == 0)
                m_model.setQuery(QSqlQuery(chunk.captured(1), db));
            continue;
        }
        if (!event.sql.startsWith(QStringLiteral("select"), Qt::CaseInsensitive))
            m_model.clear();
        runAll(db, event.sql);
    }
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}
