#pragma once

#include "chmfile.h"
#include "pagesearch.h"
#include "ui_FrmBangZhu.h"

#include <QMainWindow>
#include <memory>

class QListWidgetItem;
class QTreeWidgetItem;

// The help viewer's window: the pages of the help file, with its contents tree, its
// index and a search through the pages' text.
class FrmBangZhu : public QMainWindow
{
    Q_OBJECT

public:
    explicit FrmBangZhu(QWidget *parent = nullptr);

    // False when the file is no compiled help; the window then shows nothing.
    bool openFile(const QString &path);
    // A page of the file with its anchor; the start page when empty or not in the file.
    void showPage(const QString &link);
    // What a second start asked: the file and the page.
    void takeRequest(const QStringList &request);
    const ChmFile &file() const { return m_file; }

private slots:
    void HouTui_Click();
    void QianJin_Click();
    void ZhuYe_Click();
    void DaYin_Click();
    void TreeMuLu_CurrentItemChanged(QTreeWidgetItem *item);
    void TxtGuanJianCi_Change(const QString &text);
    void CmdXianShi_Click();
    void LstSuoYin_Activated(QListWidgetItem *item);
    void CmdSouSuo_Click();
    void LstJieGuo_Activated(QListWidgetItem *item);
    void TxtYeMian_SourceChanged(const QUrl &url);

private:
    void fillContents(const QList<HelpTopic> &topics, QTreeWidgetItem *parent);
    void fillIndex();
    void markWords();
    void sizeForPages();

    Ui::FrmBangZhu ui;
    ChmFile m_file;
    std::unique_ptr<PageSearch> m_search;
    QStringList m_markedWords;
};
