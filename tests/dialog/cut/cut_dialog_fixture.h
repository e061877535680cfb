// For the cut dialogs' tests: a cut folder under a temporary folder whose
// files hold their own relative path, the answered message boxes, and the
// file-name case setting put back afterwards.
#pragma once

#include "common/fos/wpath.h"
#include "common/property/main.h"
#include "support/answered_boxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

namespace CutDialogTest {

using namespace Kestrova;

// Owns its temporary folder through dir_, which deletes it on destruction, so the object must
// outlive the use of the paths it hands out.
class CutFolder {
public:
    CutFolder() { QDir().mkpath(root()); }
    QString root() const { return dir_.filePath(QStringLiteral("cut")); }
    fos::wpath_class path(const QString& relative = {}) const
    {
        return fos::wpath_class(relative.isEmpty() ? root() : root() + u'/' + relative);
    }
    fos::wpath_class add(const QString& relative) const
    {
        const QString file = root() + u'/' + relative;
        // Opening a file for writing makes no folders, so the parents come first: for
        // "_Cell/A/a.tif" this makes _Cell and A.
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        // The content names the file's first place, so read() can tell after a move which file
        // ended up where.
        f.write(relative.toUtf8());
        return fos::wpath_class(file);
    }
    void add(std::initializer_list<const char*> relatives) const
    {
        for (const char* r : relatives)
            add(QString::fromUtf8(r));
    }
    void remove(const QString& relative) const { QFile::remove(root() + u'/' + relative); }
    QByteArray read(const QString& relative) const
    {
        QFile f(root() + u'/' + relative);
        // The marker keeps a file that cannot be opened apart from an empty one, which reads as an
        // empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(root() + u'/' + relative); }
    // The plan's paths relative to the cut, "from>to".
    template <class Plan>
    std::vector<QString> relative(const Plan& plan) const
    {
        std::vector<QString> out;
        const QString head = root() + u'/';
        // mid() cuts by length without comparing the prefix, so both paths must lie under root():
        // root/a.tif and root/b.tif give "a.tif>b.tif".
        for (const auto& [from, to] : plan)
            out.push_back(from.toQString().mid(head.size()) + u'>' + to.toQString().mid(head.size()));
        return out;
    }

private:
    QTemporaryDir dir_;
};

using Boxes = Kestrova::Test::AnsweredBoxes;

struct PrefixCase {
    explicit PrefixCase(int value) { Property::theProp.mainSection.fileNamePrefixCase.set(value); }
    ~PrefixCase() { Property::theProp.mainSection.fileNamePrefixCase.set(old); }
    // Initialised before the constructor's body runs, so it holds the value from before
    // set(value), which the destructor writes back.
    int old = Property::theProp.mainSection.fileNamePrefixCase.get();
};

} // namespace CutDialogTest
