#include "waitingbox.h"

#include "appinfo.h"
#include "busywait.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QProgressDialog>
#include <QThread>

namespace {

// A lock held for a moment (another program's own write) shows no box.
constexpr int ShowAfterMs = 300;
// How long the program runs between two tries of the statement.
constexpr int StepMs = 20;

}

WaitingBox::WaitingBox()
{
    m_over.setSingleShot(true);
    m_over.setInterval(10 * StepMs);
    QObject::connect(&m_over, &QTimer::timeout, [this] { close(); });
}

WaitingBox::~WaitingBox()
{
    close();
}

bool WaitingBox::wait(int waitedMs)
{
    // Before the box is up nothing of the program may run: a click would start a
    // second action in the middle of this one.
    if (waitedMs < ShowAfterMs && !m_box) {
        QThread::msleep(StepMs);
        return true;
    }
    if (!m_box) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->updatesEnabled()) {
                window->setUpdatesEnabled(false);
                m_stilled.append(window);
            }
        }
        m_box = std::make_unique<QProgressDialog>();
        m_box->setObjectName(QStringLiteral("WaitingBox"));
        m_box->setWindowTitle(ApplicationTitle());
        m_box->setLabelText(QStringLiteral("数据库正被其他程序使用，正在等待其他程序用完……"));
        m_box->setCancelButtonText(QStringLiteral("取消"));
        // The bar shows the wait running out; a percentage would say nothing here.
        auto *bar = new QProgressBar;
        bar->setTextVisible(false);
        m_box->setBar(bar);
        m_box->setWindowModality(Qt::ApplicationModal);
        m_box->setRange(0, BusyWaitMs);
        m_box->setAutoClose(false);
        m_box->setAutoReset(false);
        m_box->setMinimumDuration(0);
        m_box->show();
    }
    m_box->setValue(waitedMs);
    m_over.start();
    QEventLoop step;
    QTimer::singleShot(StepMs, &step, &QEventLoop::quit);
    step.exec();
    return m_box && !m_box->wasCanceled();
}

void WaitingBox::close()
{
    m_over.stop();
    m_box.reset();
    for (const QPointer<QWidget> &window : std::as_const(m_stilled)) {
        if (window)
            window->setUpdatesEnabled(true);
    }
    m_stilled.clear();
}

WaitingForOthers::WaitingForOthers() : m_scope([this](int waitedMs) { return m_box.wait(waitedMs); }) {}
