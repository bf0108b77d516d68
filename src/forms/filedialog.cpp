/*
 * Asks for file names in three layers: ask runs one dialog, getSaveFileName repeats it until the
 * target is not refused, and getSaveFileNameAskingToReplace repeats that until an existing file
 * may be replaced. An empty name means cancelled throughout. One static state holds the scripted
 * names, the last request and the remembered folder, so they are shared by the whole program.
 * After setNextFileName no dialog opens until resetForTesting.
 */
#include "filedialog.h"

#include "messagebox.h"
#include "savetarget.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

struct State
{
    // Stays true when the names run out; further requests then get an empty name, as if cancelled.
    bool scripted = false;
    QStringList names;
    FileDialog::Request last;
    QString documents;
};

State &state()
{
    static State s;
    return s;
}

// The extensions of one filter, "表格 (*.xlsx *.xls)" -> {"xlsx", "xls"}.
QStringList suffixesOf(const QString &filter)
{
    // Takes the word characters after "*.", so "*.*" yields no extension and "*.tar.gz" yields
    // "tar".
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    QStringList suffixes;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(filter))
        suffixes.append(match.captured(1));
    return suffixes;
}

// A scripted name chooses the filter that its extension belongs to.
QString filterFor(const QString &name, const QString &filters)
{
    const QStringList list = filters.split(QStringLiteral(";;"));
    for (const QString &filter : list) {
        if (suffixesOf(filter).contains(QFileInfo(name).suffix(), Qt::CaseInsensitive))
            return filter;
    }
    // No filter fits, as with an empty name or an unlisted extension: the first one stands, as in
    // a newly opened dialog.
    return list.first();
}

QString ask(QWidget *parent, const QString &caption, const QString &folder, const QString &filter,
            FileDialog::Kind kind, QString *selectedFilter = nullptr)
{
    // Recorded before the paths part, for scripted and real dialogs alike. A repeated request
    // overwrites the one before it.
    state().last = {caption, folder, filter, kind};
    if (state().scripted) {
        const QString name = state().names.isEmpty() ? QString() : state().names.takeFirst();
        if (selectedFilter)
            *selectedFilter = filterFor(name, filter);
        return name;
    }
    QFileDialog dialog(parent, caption, folder, filter);
    // Qt's own dialog, so that the options hold; read-only: it offers no delete,
    // rename or new folder on the files it shows.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);
    if (kind == FileDialog::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The dialog itself does not ask about an existing file; getSaveFileNameAskingToReplace
        // does, and plain getSaveFileName returns the name without a question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // "数据库文件(*.mdb)": the extension of the chosen filter's first pattern.
        const auto suffixFor = [&dialog](const QString &chosen) {
            // A filter without an extension gives an empty suffix, and then nothing is added to
            // the typed name.
            dialog.setDefaultSuffix(suffixesOf(chosen).value(0));
        };
        // Called once by hand, because the signal comes only when the user picks a filter.
        suffixFor(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, suffixFor);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Written only on acceptance; after a cancelled dialog the caller's string is unchanged.
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

}

QString FileDialog::getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter)
{
    return ask(parent, caption, folder, filter, Kind::Open);
}

QString FileDialog::getSaveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter, QString *selectedFilter)
{
    for (;;) {
        const QString name = ask(parent, caption, folder, filter, Kind::Save, selectedFilter);
        // A cancelled dialog's empty name is tested too, so SaveTargetRefusal must give no refusal
        // for it, or the loop would ask again.
        const QString refusal = SaveTargetRefusal(name);
        if (refusal.isEmpty())
            return name;
        MessageBox::warning(parent, caption,
                            QStringLiteral("不能保存到这里：") + refusal + QStringLiteral("。\n请选择其他位置。"));
    }
}

QString FileDialog::getSaveFileNameAskingToReplace(QWidget *parent, const QString &caption, const QString &folder,
                                                   const QString &filter, QString *selectedFilter)
{
    for (QString start = folder;;) {
        const QString name = getSaveFileName(parent, caption, start, filter, selectedFilter);
        // Cancelled and new names return without a question. The default answer is No, so a
        // careless Enter does not replace the file.
        if (name.isEmpty() || !QFileInfo::exists(name)
            || MessageBox::question(parent, caption,
                                    QStringLiteral("“") + QDir::toNativeSeparators(name)
                                        + QStringLiteral("”已存在。\n要替换它吗？"),
                                    MessageBox::Buttons::YesNoDefaultNo)
                == MessageBox::Answer::Yes)
            return name;
        // After any answer but Yes the dialog opens again with the declined file as its start, so
        // the user can alter the name instead of typing it anew.
        start = name;
    }
}

QString FileDialog::documentsFolder()
{
    // Tested on each call, as the remembered folder may have been removed meanwhile; the system's
    // documents folder and then the home folder take its place.
    if (!state().documents.isEmpty() && QFileInfo(state().documents).isDir())
        return state().documents;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void FileDialog::rememberDocumentsFolder(const QString &savedFile)
{
    // Keeps the folder alone: "/a/b/c.xlsx" leaves "/a/b". It lives in memory and is forgotten
    // when the program ends.
    state().documents = QFileInfo(savedFile).absolutePath();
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
    // Also forgets the remembered folder and the last request, and lets real dialogs open again.
    state() = State{};
}
