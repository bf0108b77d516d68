/*
 * Lets one process of a user serve the help requests of later ones. start() first offers its
 * request to a listener over a named local socket and begins to listen itself when nobody takes
 * it. A request travels as one QStringList written by QDataStream, and the close of the connection
 * marks its end. The listening side decodes it in takeConnection() and passes it on through the
 * requested signal.
 */
#include "helpinstance.h"

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// Milliseconds for one wait. handOver() can wait three times (connect, write, disconnect), so one
// attempt may block for about 6 seconds.
constexpr int AnswerMs = 2000;

}

HelpInstance::HelpInstance(QString name, QObject *parent) : QObject(parent), m_name(std::move(name))
{
    // Only this user's programs may ask the viewer to show a page.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &HelpInstance::takeConnection);
}

QString HelpInstance::DefaultName()
{
    // With no runtime folder the joined name would become "/chengyu-help", a path at the root, so
    // the bare name is used then.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QStringLiteral("chengyu-help") : runtime + QStringLiteral("/chengyu-help");
}

bool HelpInstance::handOver(const QStringList &request) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(AnswerMs))
        return false;
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << request;
    socket.write(message);
    if (!socket.waitForBytesWritten(AnswerMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(AnswerMs);
    return true;
}

bool HelpInstance::start(const QStringList &request)
{
    if (handOver(request))
        return false;
    // Nobody answers: a socket left by a viewer that ended without closing it.
    QLocalServer::removeServer(m_name);
    if (m_server.listen(m_name))
        return true;
    // Another viewer started at the same moment and listens now.
    if (handOver(request))
        return false;
    qWarning("chengyu-help: cannot listen on %s: %s", qPrintable(m_name), qPrintable(m_server.errorString()));
    // Still true without a listener: the help is shown, but later viewers cannot hand their
    // requests to this one.
    return true;
}

void HelpInstance::takeConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            QStringList request;
            // Read after the sender has closed, so the list is complete and needs no length in
            // front.
            QDataStream stream(socket->readAll());
            stream >> request;
            socket->deleteLater();
            if (stream.status() == QDataStream::Ok && !request.isEmpty())
                emit requested(request);
        });
    }
}
