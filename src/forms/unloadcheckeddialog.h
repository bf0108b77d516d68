#pragma once

#include <QDialog>

class QCloseEvent;

// A dialog whose every way of closing passes its Form_Unload check: the close box,
// Esc (which goes through reject() and would bypass closeEvent) and close() called by
// a handler.
class UnloadCheckedDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    // True when the window may close; false keeps it open.
    virtual bool Form_Unload() = 0;

private:
    // QDialog::closeEvent closes through reject(); the check has run by then.
    bool m_unloadChecked = false;
};
