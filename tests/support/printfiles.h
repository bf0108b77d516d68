#pragma once

// Printing in tests, and reading back what the program printed: the text of a PDF
// file (pdftotext), and the barcodes on its pages, rasterised (pdftoppm) and decoded
// (zbarimg).

#include "printsystem.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTest>

// Runs a tool of poppler-utils or zbar-tools to its end; fails the test when it cannot.
inline QByteArray RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1)) {
        QTest::qFail(qPrintable(program + QStringLiteral(" did not run")), __FILE__, __LINE__);
        return {};
    }
    // zbarimg exits with 4 when a page holds no barcode; the caller sees it in what
    // was decoded.
    if (process.exitStatus() != QProcess::NormalExit || (process.exitCode() != 0 && process.exitCode() != 4))
        QTest::qFail(qPrintable(program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError())),
                     __FILE__, __LINE__);
    return process.readAllStandardOutput();
}

// The text of the PDF file in the order it was painted, all its lines and blanks
// removed, so that a value that the layout wrapped is still found whole.
inline QString PdfText(const QString &path)
{
    QString text = QString::fromUtf8(RunTool(
        QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
    text.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')).remove(QLatin1Char('\f'));
    return text;
}

inline int PdfPages(const QString &path)
{
    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {path}));
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

// Every Code 128 barcode on the pictures, sorted.
inline QStringList DecodeBarcodes(const QStringList &pictures)
{
    if (pictures.isEmpty())
        return {};
    QStringList arguments{QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                          QStringLiteral("-Scode128.enable")};
    arguments += pictures;
    QStringList found = QString::fromUtf8(RunTool(QStringLiteral("zbarimg"), arguments)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    found.sort();
    return found;
}

// Every page of the PDF file as a grey PNG picture of that resolution, in page order.
inline QStringList PdfPictures(const QString &path, int dotsPerInch)
{
    const QString prefix = path + QStringLiteral("-page");
    const QFileInfo base(prefix);
    const auto pages = [&] {
        QStringList files;
        for (const QFileInfo &page : QDir(base.path()).entryInfoList({base.fileName() + QStringLiteral("*.png")}, QDir::Files, QDir::Name))
            files.append(page.filePath());
        return files;
    };
    // The pages of a file printed before under the same name are not read again.
    for (const QString &old : pages())
        QFile::remove(old);
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), path, prefix});
    return pages();
}

// Every barcode on every page of the PDF file, decoded from pictures of that resolution.
inline QStringList PdfBarcodes(const QString &path, int dotsPerInch = 200)
{
    return DecodeBarcodes(PdfPictures(path, dotsPerInch));
}

// Every barcode on a picture, saved as a PNG file to be read.
inline QStringList ImageBarcodes(const QImage &image, const QString &path)
{
    if (!image.save(path, "PNG")) {
        QTest::qFail(qPrintable(QStringLiteral("cannot save ") + path), __FILE__, __LINE__);
        return {};
    }
    return DecodeBarcodes({path});
}

// For one test: the printers are these names, each writing "<folder>/<name>.pdf", and
// the print dialog answers from a queue (an empty name cancels it); the computer's
// own printers come back at the end.
class FakePrinters
{
public:
    FakePrinters(const QStringList &names, const QString &folder) : m_folder(folder)
    {
        PrintSystem::FakePrinters(names, folder);
    }
    ~FakePrinters() { PrintSystem::ResetForTesting(); }
    FakePrinters(const FakePrinters &) = delete;
    FakePrinters &operator=(const FakePrinters &) = delete;

    void choose(const QString &name) const { PrintSystem::SetNextChoice(name); }
    QStringList dialogs() const { return PrintSystem::ShownDialogs(); }
    // The file a printer wrote, and whether it did.
    QString file(const QString &name) const { return m_folder + QLatin1Char('/') + name + QStringLiteral(".pdf"); }
    bool printed(const QString &name) const { return QFileInfo::exists(file(name)); }

private:
    QString m_folder;
};
