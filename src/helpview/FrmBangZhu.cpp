/*
 * Runs a help window around one open help file. The contents tree, the index and the search
 * results each keep a link under PageRole and lead to showPage(), which sets the browser's source.
 * The browser's sourceChanged signal then moves the tree to the page shown and marks the searched
 * words, which also covers back, forward and links followed inside a page. The words to mark are
 * shared state: a search result sets them, an index entry clears them. openFile() creates the
 * PageSearch, so it has to succeed before a search.
 */
#include "FrmBangZhu.h"

#include "printsystem.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>
#include <QtMath>

namespace {

constexpr int PageRole = Qt::UserRole;

// No item gives an empty link, which the activation slots take as nothing to open.
QString linkOf(const QListWidgetItem *item)
{
    return item ? item->data(PageRole).toString() : QString();
}

}

FrmBangZhu::FrmBangZhu(QWidget *parent) : QMainWindow(parent)
{
    ui.setupUi(this);
    ui.HouTui->setShortcut(QKeySequence::Back);
    ui.QianJin->setShortcut(QKeySequence::Forward);
    ui.ZhuYe->setShortcut(Qt::ALT | Qt::Key_Home);
    ui.DaYin->setShortcut(QKeySequence::Print);
    // Only the page side has a stretch factor, so it takes the extra width when the window grows.
    ui.Splitter1->setStretchFactor(1, 1);

    connect(ui.HouTui, &QAction::triggered, this, &FrmBangZhu::HouTui_Click);
    connect(ui.QianJin, &QAction::triggered, this, &FrmBangZhu::QianJin_Click);
    connect(ui.ZhuYe, &QAction::triggered, this, &FrmBangZhu::ZhuYe_Click);
    connect(ui.DaYin, &QAction::triggered, this, &FrmBangZhu::DaYin_Click);
    connect(ui.TxtYeMian, &QTextBrowser::backwardAvailable, ui.HouTui, &QAction::setEnabled);
    connect(ui.TxtYeMian, &QTextBrowser::forwardAvailable, ui.QianJin, &QAction::setEnabled);
    connect(ui.TxtYeMian, &QTextBrowser::sourceChanged, this, &FrmBangZhu::TxtYeMian_SourceChanged);
    connect(ui.TreeMuLu, &QTreeWidget::currentItemChanged, this, &FrmBangZhu::TreeMuLu_CurrentItemChanged);
    connect(ui.TxtGuanJianCi, &QLineEdit::textChanged, this, &FrmBangZhu::TxtGuanJianCi_Change);
    connect(ui.TxtGuanJianCi, &QLineEdit::returnPressed, this, &FrmBangZhu::CmdXianShi_Click);
    connect(ui.CmdXianShi, &QPushButton::clicked, this, &FrmBangZhu::CmdXianShi_Click);
    connect(ui.LstSuoYin, &QListWidget::itemActivated, this, &FrmBangZhu::LstSuoYin_Activated);
    connect(ui.TxtSouSuo, &QLineEdit::returnPressed, this, &FrmBangZhu::CmdSouSuo_Click);
    connect(ui.CmdSouSuo, &QPushButton::clicked, this, &FrmBangZhu::CmdSouSuo_Click);
    connect(ui.LstJieGuo, &QListWidget::itemActivated, this, &FrmBangZhu::LstJieGuo_Activated);
    // There is no history yet; from here on the browser's two availability signals switch these
    // actions.
    ui.HouTui->setEnabled(false);
    ui.QianJin->setEnabled(false);
}

bool FrmBangZhu::openFile(const QString &path)
{
    // A failed open returns before anything in the window is changed.
    if (!m_file.open(path))
        return false;
    m_search = std::make_unique<PageSearch>(m_file);
    ui.TxtYeMian->setFile(&m_file);
    ui.TxtYeMian->clearHistory();
    setWindowTitle(m_file.title().isEmpty() ? QStringLiteral("帮助") : m_file.title());
    ui.TreeMuLu->clear();
    fillContents(m_file.contents(), nullptr);
    ui.TreeMuLu->expandAll();
    fillIndex();
    ui.LstJieGuo->clear();
    ui.LabJieGuo->clear();
    showPage(QString());
    // This comes after showPage(), because the width is measured on the document that is loaded by
    // then.
    sizeForPages();
    return true;
}

// Calls itself for the children, with the new item as their parent; a null parent makes top-level
// items. A topic without a page gets an empty link, so choosing it opens nothing.
void FrmBangZhu::fillContents(const QList<HelpTopic> &topics, QTreeWidgetItem *parent)
{
    for (const HelpTopic &topic : topics) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ui.TreeMuLu);
        item->setText(0, topic.name);
        item->setData(0, PageRole, topic.page);
        fillContents(topic.children, item);
    }
}

void FrmBangZhu::fillIndex()
{
    ui.LstSuoYin->clear();
    for (const HelpTopic &keyword : m_file.index()) {
        auto *item = new QListWidgetItem(keyword.name, ui.LstSuoYin);
        item->setData(PageRole, keyword.page);
    }
}

void FrmBangZhu::showPage(const QString &link)
{
    // The file knows pages, not anchors: "a.html#b" is looked up as "a.html" but opened with its
    // anchor.
    const bool known = !link.isEmpty() && m_file.contains(PageOfLink(link));
    ui.TxtYeMian->setSource(ChmBrowser::urlOf(known ? link : m_file.startPage()));
}

void FrmBangZhu::takeRequest(const QStringList &request)
{
    // value() gives an empty string for a missing entry, so an empty request keeps the file and
    // shows its start page. A request for the file already open does not load it again.
    const QString path = request.value(0);
    if (!path.isEmpty() && path != m_file.path())
        openFile(path);
    showPage(request.value(1));
    if (isMinimized())
        showNormal();
    show();
    raise();
}

// Wide enough for the widest table of the start page beside the contents, as far as
// the screen allows.
void FrmBangZhu::sizeForPages()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int page = qCeil(ui.TxtYeMian->document()->idealWidth()) + ui.TxtYeMian->verticalScrollBar()->sizeHint().width()
                   + 4 * ui.TxtYeMian->frameWidth() + 24;
    // Neither pane is planned below its minimum, 260 and 640. On a screen area of 1024 by 768 the
    // limits are 921 and 691, so a planned width of 900 stays and the height becomes 691.
    const int width = qMax(ui.TabDaoHang->sizeHint().width(), 260) + qMax(page, 640);
    resize(qMin(width, room.width() * 9 / 10), qMin(720, room.height() * 9 / 10));
    // When the window was cut to the screen, the splitter shares out the smaller width in
    // proportion to these sizes.
    ui.Splitter1->setSizes({qMax(ui.TabDaoHang->sizeHint().width(), 260), qMax(page, 640)});
}

void FrmBangZhu::HouTui_Click()
{
    ui.TxtYeMian->backward();
}

void FrmBangZhu::QianJin_Click()
{
    ui.TxtYeMian->forward();
}

void FrmBangZhu::ZhuYe_Click()
{
    showPage(QString());
}

void FrmBangZhu::DaYin_Click()
{
    QPrinter printer;
    // The program's print dialog: a file printed to is never the shop's database.
    if (PrintSystem::ChoosePrinter(this, printer, QStringLiteral("打印帮助")))
        ui.TxtYeMian->print(&printer);
}

void FrmBangZhu::TreeMuLu_CurrentItemChanged(QTreeWidgetItem *item)
{
    // The signal can come without a current item.
    if (!item)
        return;
    const QString link = item->data(0, PageRole).toString();
    if (!link.isEmpty())
        showPage(link);
}

// The first keyword that starts with what is typed, else the first that holds it.
void FrmBangZhu::TxtGuanJianCi_Change(const QString &text)
{
    if (text.isEmpty())
        return;
    // The first keyword holding the text is only remembered while the loop looks for one that
    // starts with it: with "Reprint" before "Print", typing "print" selects "Print". Selecting
    // does not open the page; Return or the button does.
    QListWidgetItem *holding = nullptr;
    for (int row = 0; row < ui.LstSuoYin->count(); ++row) {
        QListWidgetItem *item = ui.LstSuoYin->item(row);
        if (item->text().startsWith(text, Qt::CaseInsensitive)) {
            ui.LstSuoYin->setCurrentItem(item);
            return;
        }
        if (!holding && item->text().contains(text, Qt::CaseInsensitive))
            holding = item;
    }
    if (holding)
        ui.LstSuoYin->setCurrentItem(holding);
}

void FrmBangZhu::CmdXianShi_Click()
{
    LstSuoYin_Activated(ui.LstSuoYin->currentItem());
}

void FrmBangZhu::LstSuoYin_Activated(QListWidgetItem *item)
{
    const QString link = linkOf(item);
    if (link.isEmpty())
        return;
    // Cleared before showPage(), because the change of source marks words during that call.
    m_markedWords.clear();
    showPage(link);
}

void FrmBangZhu::CmdSouSuo_Click()
{
    ui.LstJieGuo->clear();
    const QString asked = ui.TxtSouSuo->text();
    if (PageSearch::wordsOf(asked).isEmpty()) {
        ui.LabJieGuo->setText(QStringLiteral("请输入要查找的词。"));
        return;
    }
    const QStringList pages = m_search->find(asked);
    for (const QString &page : pages) {
        auto *item = new QListWidgetItem(m_file.pageTitle(page), ui.LstJieGuo);
        item->setData(PageRole, page);
    }
    ui.LabJieGuo->setText(pages.isEmpty() ? QStringLiteral("没有找到含有“%1”的页面。").arg(asked.trimmed())
                                          : QStringLiteral("共找到 %1 个页面。").arg(pages.size()));
    // The first result is made current but not opened; that waits for its activation.
    if (!pages.isEmpty())
        ui.LstJieGuo->setCurrentRow(0);
}

void FrmBangZhu::LstJieGuo_Activated(QListWidgetItem *item)
{
    const QString link = linkOf(item);
    if (link.isEmpty())
        return;
    m_markedWords = PageSearch::wordsOf(ui.TxtSouSuo->text());
    // Compared before showPage() changes the source. When the page is already shown, the marking
    // does not rely on a change of source but is done here, after showPage() has set the scroll
    // position.
    const bool same = ChmBrowser::pageOf(ui.TxtYeMian->source()) == link;
    showPage(link);
    if (same)
        markWords();
}

// The contents follow the page shown; the words searched for are marked on it.
void FrmBangZhu::TxtYeMian_SourceChanged(const QUrl &url)
{
    const QString page = ChmBrowser::pageOf(url);
    // Anchors are left out of the comparison, and the first matching item in tree order wins. A
    // page missing from the contents leaves the selection as it was.
    for (QTreeWidgetItemIterator it(ui.TreeMuLu); *it; ++it) {
        if (PageOfLink((*it)->data(0, PageRole).toString()) == page) {
            // Without this, selecting the item would call showPage() with the item's own link: a
            // reader who followed a link to "a.html#two" would be thrown to "a.html#one" if the
            // tree holds that.
            const QSignalBlocker quiet(ui.TreeMuLu);
            ui.TreeMuLu->setCurrentItem(*it);
            break;
        }
    }
    markWords();
}

// The marks are extra selections laid over the text, so the document itself is not changed. With
// no words the empty list takes the old marks away.
void FrmBangZhu::markWords()
{
    QList<QTextEdit::ExtraSelection> marks;
    QTextCursor first;
    QTextDocument *document = ui.TxtYeMian->document();
    for (const QString &word : std::as_const(m_markedWords)) {
        // Each search goes on from the previous hit, until a null cursor says there are no more.
        for (QTextCursor found = document->find(word); !found.isNull(); found = document->find(word, found)) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = found;
            mark.format.setBackground(QColor(255, 230, 120));
            marks.append(mark);
            // The words are searched one after another, so the topmost hit may belong to a later
            // word: with hits ending at 50 and then at 20, the view goes to 20.
            if (first.isNull() || found.position() < first.position())
                first = found;
        }
    }
    ui.TxtYeMian->setExtraSelections(marks);
    if (!first.isNull()) {
        ui.TxtYeMian->setTextCursor(first);
        ui.TxtYeMian->ensureCursorVisible();
    }
}
