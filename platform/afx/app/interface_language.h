// The interface's language, Japanese, for what Qt draws itself (standard
// buttons, the file dialog): on QTranslator and QLocale.
//
// Qt's own translation of its classes (qtbase) lacks the texts of some
// classes the file dialog uses (the kinds of its entries: "Folder",
// "Drive", ...); a translator of ours answers those. The default locale is
// Japanese, so file type names (the MIME database's comments) and number
// and date fields follow it. Qt's file system model writes dates in the
// system locale's time format, which Qt reads from the environment once,
// while the application object is made: TimeLocaleForQt gives Qt a Japanese
// time category for that moment only, and the C library keeps the user's
// locale.
#pragma once

#include <QByteArray>
#include <QTranslator>

#include <vector>

namespace InterfaceLanguage {

// The texts Qt's Japanese translation lacks, by Qt's context and source.
class MissingQtTexts : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Loads and installs Qt's Japanese translation and ours in the running
// application, and makes Japanese the default locale; removes both
// translators when it ends.
class InterfaceTexts {
public:
    InterfaceTexts();
    ~InterfaceTexts();
    InterfaceTexts(const InterfaceTexts&) = delete;
    InterfaceTexts& operator=(const InterfaceTexts&) = delete;

    // Whether Qt's translation file was found and loaded.
    bool hasQtTranslation() const { return qtLoaded_; }

private:
    QTranslator qt_;
    MissingQtTexts ours_;
    bool qtLoaded_ = false;
};

// Made before the QApplication: the time category of the environment is
// Japanese (LC_ALL, which would override it, stands for each of the other
// categories instead). restore(), once the application exists, puts the
// environment back as it was and sets the C library's locale from it again.
class TimeLocaleForQt {
public:
    TimeLocaleForQt();
    ~TimeLocaleForQt();
    TimeLocaleForQt(const TimeLocaleForQt&) = delete;
    TimeLocaleForQt& operator=(const TimeLocaleForQt&) = delete;
    void restore();

private:
    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> saved_;
    bool restored_ = false;
};

} // namespace InterfaceLanguage
