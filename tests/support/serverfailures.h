#pragma once

#include <QString>

// What the clerk reads when a shop's server cannot be reached, refuses the login, or has
// no database of the name: the same words in every window and tool that meets it.
namespace ServerFailure {
inline const QString Gone = QStringLiteral("无法连接数据库服务器，或与它的连接已断开。请检查服务器是否在运行、"
                                           "服务器名和端口是否写对、网络是否连通");
inline const QString LoginRefused
    = QStringLiteral("数据库服务器拒绝登录：用户不存在、密码不对，或服务器不允许本机登录。请检查密码文件"
                     "（~/.pgpass 或 PGPASSFILE 所指的文件）中这个用户的密码，或请服务器管理员允许本机登录");
inline const QString NoDatabase = QStringLiteral("数据库服务器上没有这个数据库。请检查数据库名是否写对，"
                                                 "或请服务器管理员创建这个数据库（再用 chengyu-newdb 建立本系统的表）");
}
