#pragma once

#include "dialog.h"

class QCloseEvent;

// A dialog whose every way of closing passes its Form_Unload check: the close box,
// close() called by a handler and reject() (which would bypass closeEvent).
class UnloadCheckedDialog : public Dialog
{
    Q_OBJECT

public:
    using Dialog::Dialog;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    // True when the window may close; false keeps it open.
    virtual bool Form_Unload() = 0;

private:
    // QDialog::closeEvent closes through reject(); the check has run by then.
    bool m_unloadChecked = false;
};
