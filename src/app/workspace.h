#pragma once

#include <QMdiArea>
#include <QPixmap>

// The main window's client area: the workspace colour with the program's picture in
// the middle, behind the child windows.
class Workspace : public QMdiArea
{
    Q_OBJECT

public:
    explicit Workspace(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap Picture;
};
