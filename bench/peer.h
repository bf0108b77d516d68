#pragma once

#include "statementtrace.h"

#include <QHash>
#include <QSize>
#include <QSqlQueryModel>
#include <QString>
#include <QTableView>
#include <QWidget>

// A lean Qt window doing what a window did: the statements it ran, run again on a
// twin of its database through Qt's own SQL classes, the rows of its list shown by a
// QSqlQueryModel in a QTableView of a window of the same size, until painted. The
// twin receives the same writes in the same order, as BareTwin's does.
class LeanPeer
{
public:
    explicit LeanPeer(const QString &path);
    ~LeanPeer();
    LeanPeer(const LeanPeer &) = delete;
    LeanPeer &operator=(const LeanPeer &) = delete;

    // Runs what the trace saw in a window of `size` and gives the milliseconds to its
    // paint. Throws std::runtime_error when a statement fails.
    double replay(const QVector<StatementTrace::Event> &events, const QSize &size);

private:
    QString open();

    QString m_path;
    QHash<const void *, QString> m_connections;
    int m_opened = 0;
    QWidget m_window;
    QTableView *m_view;
    QSqlQueryModel m_model;
};
