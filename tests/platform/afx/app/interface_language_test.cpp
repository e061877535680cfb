// Qt's own texts and formats in the interface's language: the file dialog's
// kinds of entries, which Qt's Japanese translation lacks, its column heads
// from that translation, and its dates in the Japanese short format; the
// environment Qt reads its time format from is the user's again afterwards.
#include "afx/app/interface_language.h"

#include "support/child_job.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>

using namespace InterfaceLanguage;

namespace {

QString translated(const char* context, const char* source, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate(context, source, disambiguation);
}

// An environment variable for a test's life.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        saved_ = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvironmentValue()
    {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray saved_;
};

} // namespace

// The file system model of a file dialog over a folder with one sub-folder,
// in a process whose application was made as the program makes it: 0 when
// the kind, the column head and the date are Japanese.
CELVANE_CHILD_JOB(FileDialogModelInJapanese)
{
    const InterfaceTexts texts;
    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(QString::fromStdString(args.at(0)));
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    QObject::connect(&model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
    loop.exec();
    if (model.rowCount(root) != 1)
        return 2;
    const QModelIndex entry = model.index(0, 0, root);
    const QString kind = model.data(entry.siblingAtColumn(2)).toString();
    const QString date = model.data(entry.siblingAtColumn(3)).toString();
    const QString expected =
        QLocale(QLocale::Japanese, QLocale::Japan).toString(model.lastModified(entry), QLocale::ShortFormat);
    const QString head = model.headerData(3, Qt::Horizontal).toString();
    std::fprintf(stderr, "kind %s, date %s (want %s), head %s\n", qPrintable(kind), qPrintable(date),
                 qPrintable(expected), qPrintable(head));
    if (kind != QStringLiteral("フォルダ"))
        return 3;
    if (date != expected)
        return 4;
    if (texts.hasQtTranslation() && head == QStringLiteral("Date Modified"))
        return 5;
    return 0;
}

TEST(InterfaceLanguage, QtTextsTheTranslationLacksAreOursAndGoWithTheTranslator)
{
    {
        const InterfaceTexts texts;
        EXPECT_EQ(translated("QAbstractFileIconProvider", "Folder", "All other platforms"), QStringLiteral("フォルダ"));
        EXPECT_EQ(translated("QAbstractFileIconProvider", "Drive"), QStringLiteral("ドライブ"));
        EXPECT_EQ(translated("QAbstractFileIconProvider", "Unknown"), QStringLiteral("不明"));
        EXPECT_EQ(QLocale().language(), QLocale::Japanese);
        if (texts.hasQtTranslation()) {
            EXPECT_NE(translated("QFileDialog", "&Open"), QStringLiteral("&Open")) << "Qt's own translation";
            EXPECT_NE(translated("QFileSystemModel", "Date Modified"), QStringLiteral("Date Modified"));
        }
        EXPECT_EQ(translated("QFileDialog", "no such text"), QStringLiteral("no such text"));
    }
    EXPECT_EQ(translated("QAbstractFileIconProvider", "Folder", "All other platforms"), QStringLiteral("Folder"));
    QLocale::setDefault(QLocale::c());
}

TEST(InterfaceLanguage, QtReadsAJapaneseTimeCategoryAndTheUserGetsTheirEnvironmentBack)
{
    const EnvironmentValue all("LC_ALL", "C.UTF-8");
    const EnvironmentValue time("LC_TIME", nullptr);
    const EnvironmentValue numeric("LC_NUMERIC", nullptr);
    {
        TimeLocaleForQt times;
        EXPECT_FALSE(qEnvironmentVariableIsSet("LC_ALL")) << "it would hide the time category";
        EXPECT_EQ(qgetenv("LC_TIME"), QByteArray("ja_JP.UTF-8"));
        EXPECT_EQ(qgetenv("LC_NUMERIC"), QByteArray("C.UTF-8")) << "LC_ALL stands for the others";
        times.restore();
        EXPECT_EQ(qgetenv("LC_ALL"), QByteArray("C.UTF-8"));
        EXPECT_FALSE(qEnvironmentVariableIsSet("LC_TIME"));
        EXPECT_FALSE(qEnvironmentVariableIsSet("LC_NUMERIC"));
    }
    EXPECT_EQ(qgetenv("LC_ALL"), QByteArray("C.UTF-8")) << "restored once";
}

TEST(InterfaceLanguage, TheFileDialogShowsKindsHeadsAndDatesInJapanese)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    // The child's application is made with the environment the program
    // gives Qt.
    TimeLocaleForQt times;
    const int result = ChildJob::run("FileDialogModelInJapanese", {folder.path().toStdString()});
    times.restore();
    EXPECT_EQ(result, 0);
}
