/*
 * Fills a small fixed window with the program's icon, title and three-part version while it is
 * being constructed, and closes it on its single button.
 */
#include "FrmAbout.h"

#include "appinfo.h"
#include "artwork.h"
#include "forms.h"

FrmAbout::FrmAbout(QWidget *parent) : Dialog(parent)
{
    ui.setupUi(this);
    ui.picIcon->setPixmap(DiscPicture(64));
    // 确定 answers Enter as the default button and Esc as the cancel button.
    setDefaultButton(ui.cmdOK);
    setCancelButton(ui.cmdOK);
    connect(ui.cmdOK, &QPushButton::clicked, this, &FrmAbout::cmdOK_Click);
    Form_Load();
}

void FrmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("关于： ") + ApplicationTitle());
    // Each arg call fills the lowest-numbered marker left, so the calls must stay in this order:
    // 2, 1 and 5 give 2.1.5.
    ui.lblVersion->setText(QStringLiteral("版    本：  %1.%2.%3")
                               .arg(ApplicationVersionMajor())
                               .arg(ApplicationVersionMinor())
                               .arg(ApplicationVersionRevision()));
    ui.lblTitle->setText(ApplicationTitle());
    MakeFixedDialog(this, 5730, 2400);
    CentreOnScreen(this);
}

void FrmAbout::cmdOK_Click()
{
    close();
}
