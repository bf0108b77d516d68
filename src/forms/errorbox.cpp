#include "errorbox.h"

#include "dberror.h"
#include "messagebox.h"

#include <cstdlib>

namespace {

std::function<void()> &endHandler()
{
    static std::function<void()> handler;
    return handler;
}

}

void ShowErrorBox(const QString &description, int code, const QString &details)
{
    MessageBox::critical(nullptr, QStringLiteral("非法操作"),
                         QStringLiteral("错误描述：") + description + QStringLiteral("\r\n错误代码：")
                             + QString::number(code),
                         MessageBox::Buttons::Ok, details);
}

void ShowErrorBox(const DbError &error)
{
    ShowErrorBox(error.description(), error.code(), error.detail());
}

void EndProgram()
{
    if (endHandler()) {
        endHandler()();
        return;
    }
    // At once: no further window events, no exit question. The database stays sound,
    // as every write is its own committed transaction or rolls back from the journal.
    std::_Exit(EXIT_FAILURE);
}

void SetEndProgramHandler(std::function<void()> handler)
{
    endHandler() = std::move(handler);
}

void FailLoad(const DbError &error)
{
    ShowErrorBox(error);
    EndProgram();
}
