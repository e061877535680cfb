#include "afx/app/interface_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <clocale>
#include <cstring>

namespace InterfaceLanguage {

namespace {

struct Text {
    const char* context;
    const char* source;
    const char* japanese;
};

// The file dialog's kinds of entries (QAbstractFileIconProvider), in the
// words Qt's Japanese translation uses elsewhere in the dialog.
constexpr Text missingTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "フォルダ"},
    {"QAbstractFileIconProvider", "File Folder", "ファイル フォルダ"},
    {"QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"QAbstractFileIconProvider", "File", "ファイル"},
    {"QAbstractFileIconProvider", "Shortcut", "ショートカット"},
    {"QAbstractFileIconProvider", "Alias", "エイリアス"},
    {"QAbstractFileIconProvider", "Unknown", "不明"},
};

// The categories LC_ALL stands for when it is set.
constexpr const char* otherCategories[] = {"LC_CTYPE",     "LC_NUMERIC",     "LC_COLLATE",       "LC_MONETARY",
                                           "LC_MESSAGES",  "LC_PAPER",       "LC_NAME",          "LC_ADDRESS",
                                           "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

} // namespace

QString MissingQtTexts::translate(const char* context, const char* source, const char*, int) const
{
    if (!context || !source)
        return {};
    for (const Text& text : missingTexts)
        if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, source) == 0)
            return QString::fromUtf8(text.japanese);
    return {};
}

InterfaceTexts::InterfaceTexts()
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    qtLoaded_ = qt_.load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // The translator installed last is asked first: ours only answers what
    // Qt's lacks.
    if (qtLoaded_)
        QCoreApplication::installTranslator(&qt_);
    QCoreApplication::installTranslator(&ours_);
}

InterfaceTexts::~InterfaceTexts()
{
    QCoreApplication::removeTranslator(&ours_);
    if (qtLoaded_)
        QCoreApplication::removeTranslator(&qt_);
}

TimeLocaleForQt::TimeLocaleForQt()
{
    const auto save = [this](const char* name) {
        saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    };
    save("LC_ALL");
    save("LC_TIME");
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        for (const char* category : otherCategories) {
            save(category);
            qputenv(category, all);
        }
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "ja_JP.UTF-8");
}

TimeLocaleForQt::~TimeLocaleForQt() { restore(); }

void TimeLocaleForQt::restore()
{
    if (restored_)
        return;
    restored_ = true;
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->set)
            qputenv(it->name, it->value);
        else
            qunsetenv(it->name);
    }
    // A Japanese time category the C library does not have would have left
    // it without any of the user's categories.
    std::setlocale(LC_ALL, "");
}

} // namespace InterfaceLanguage
