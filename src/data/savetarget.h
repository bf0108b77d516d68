#pragma once

#include <QString>

// The files of the running program's database, found by the files themselves: a
// relative path, a symbolic link or another spelling of the same file is the same.
enum class LiveFile { None, Database, Journal, Lock };
LiveFile LiveFileAt(const QString &path);

// Why the program may not write a file of its own (an export, a PDF, a backup) at
// `path`, for the clerk: the path is the live database, its journal or its lock, or
// lies inside the folder that holds them. Empty when the path may be written.
QString SaveTargetRefusal(const QString &path);
