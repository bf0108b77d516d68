#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

// One help viewer per user: a viewer started while another runs hands its request
// (the file and the page) to the running one and ends.
class HelpInstance : public QObject
{
    Q_OBJECT

public:
    // name: the local socket, by default in the user's runtime folder.
    explicit HelpInstance(QString name = DefaultName(), QObject *parent = nullptr);

    static QString DefaultName();

    // True when this viewer is to show the request itself; false when a running
    // viewer has taken it.
    bool start(const QStringList &request);

signals:
    void requested(const QStringList &request);

private:
    bool handOver(const QStringList &request) const;
    void takeConnection();

    QString m_name;
    QLocalServer m_server;
};
