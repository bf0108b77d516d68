#pragma once

#include "FrmLogin.h"

#include <QTranslator>
#include <memory>

class QApplication;

// What the program does from its start to the login window: the house style, its
// names and icon, Qt's own texts in Chinese, the login window's checks and the
// upgrade of a database made by an earlier version. The program and the start-up
// bench both go through here.
class ProgramStart
{
public:
    explicit ProgramStart(QApplication &app);

    // False when the program is to end; the reason has been shown.
    bool ok() const { return m_ok; }
    // The login window, not yet shown.
    FrmLogin &login() { return *m_login; }

private:
    QTranslator m_qtTranslation;
    std::unique_ptr<FrmLogin> m_login;
    bool m_ok = false;
};
