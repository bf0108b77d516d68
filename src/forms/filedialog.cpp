#include "filedialog.h"

#include "messagebox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct State
{
    bool scripted = false;
    QStringList names;
    FileDialog::Request last;
};

State &state()
{
    static State s;
    return s;
}

// The suffixes of one filter, "表格 (*.xlsx *.xls)" -> {"xlsx", "xls"}.
QStringList suffixesOf(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    QStringList suffixes;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(filter))
        suffixes.append(match.captured(1));
    return suffixes;
}

// A scripted name chooses the filter that its suffix belongs to.
QString filterFor(const QString &name, const QString &filters)
{
    const QStringList list = filters.split(QStringLiteral(";;"));
    for (const QString &filter : list) {
        if (suffixesOf(filter).contains(QFileInfo(name).suffix(), Qt::CaseInsensitive))
            return filter;
    }
    return list.first();
}

QString ask(QWidget *parent, const QString &caption, const QString &folder, const QString &filter, bool save,
            QString *selectedFilter = nullptr)
{
    state().last = {caption, folder, filter};
    if (state().scripted) {
        const QString name = state().names.isEmpty() ? QString() : state().names.takeFirst();
        if (selectedFilter)
            *selectedFilter = filterFor(name, filter);
        return name;
    }
    return save ? QFileDialog::getSaveFileName(parent, caption, folder, filter, selectedFilter,
                                               QFileDialog::DontConfirmOverwrite)
                : QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

}

QString FileDialog::getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter)
{
    return ask(parent, caption, folder, filter, false);
}

QString FileDialog::getSaveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter, QString *selectedFilter)
{
    QString start = folder;
    for (;;) {
        QString chosenFilter;
        QString name = ask(parent, caption, start, filter, true, &chosenFilter);
        if (name.isEmpty())
            return {};
        const QStringList suffixes = suffixesOf(chosenFilter);
        if (QFileInfo(name).suffix().isEmpty() && !suffixes.isEmpty())
            name += QLatin1Char('.') + suffixes.first();
        if (selectedFilter)
            *selectedFilter = chosenFilter;
        if (!QFileInfo::exists(name)
            || MessageBox::question(parent, caption,
                                    QStringLiteral("“") + QDir::toNativeSeparators(name)
                                        + QStringLiteral("”已存在。\n要替换它吗？"))
                == MessageBox::Answer::Yes)
            return name;
        start = name;
    }
}

void FileDialog::setNextFileName(const QString &name)
{
    state().scripted = true;
    state().names.append(name);
}

FileDialog::Request FileDialog::lastRequest()
{
    return state().last;
}

void FileDialog::resetForTesting()
{
    state() = State{};
}
