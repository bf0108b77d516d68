#pragma once

#include <QByteArray>
#include <QString>

// Runs a script on a database file with the engine's own calls, past the program's
// layers: the files an earlier version, another program or damage leave. The file is
// made when missing. Throws std::runtime_error with the engine's message.
void RunEngineScript(const QString &path, const QByteArray &script);
