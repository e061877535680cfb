// A cut folder in a temporary folder for the build settings tests: cel
// folders in the paint tree (and line images where asked), settings files
// written through a section, and a trash of its own.
#pragma once

#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "common/property/build_section.h"
#include "common/property/settings_store_ini.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <initializer_list>

namespace BuildTest {

using namespace Kestrova;

class CutFixture {
public:
    CutFixture() : oldDataHome_(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", (root() / "data").toQString().toUtf8());
        File::makeFolder(cut(), File::Bound::usersOwnFile());
    }
    ~CutFixture()
    {
        if (oldDataHome_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome_);
    }
    CutFixture(const CutFixture&) = delete;
    CutFixture& operator=(const CutFixture&) = delete;

    fos::wpath_class root() const { return fos::wpath_class(dir_.path()); }
    fos::wpath_class cut() const { return root() / "cut"; }
    fos::wpath_class file(const QString& name) const { return cut() / fos::wpath_class(name); }
    bool exists(const QString& name) const { return fos::is_regular(file(name)); }

    // Paint cel folders, each with one drawing; line images in the line
    // tree's folders of the same names when withLine.
    void folders(std::initializer_list<const char*> names, bool withLine = false) const
    {
        for (const char* n : names) {
            touch(cut() / "_Paint" / n / "a001.png");
            if (withLine)
                touch(cut() / "_Line" / n / "a001.png");
        }
    }
    // A settings file with some settings and targets.
    void settings(const QString& name, std::initializer_list<const char*> targets, std::int32_t holeMax = 8,
                  std::int32_t version = -1) const
    {
        static const bool useLine = false;
        Property::BuildSection s(useLine, QStringLiteral("Celvane/1.6/Build"), {}, file(name));
        s.setHoleMax(holeMax);
        Property::BuildSection::TargetSet set;
        for (const char* t : targets)
            set.insert(fos::wpath_class(t));
        s.setTargets(set);
        s.save(true);
        if (version >= 0) {
            Property::SettingsStoreINI store(file(name), Property::SettingsStoreINI::Write, QString(),
                                             Kestrova::File::Bound::usersOwnFile());
            store.setValue(QStringLiteral("Celvane/1.6/Build"), QStringLiteral("codeVersion"),
                           QString::number(version));
            store.flush();
        }
    }
    Property::BuildSection read(const QString& name) const
    {
        static const bool useLine = false;
        Property::BuildSection s(useLine, QStringLiteral("Celvane/1.6/Build"), {}, file(name));
        s.load();
        return s;
    }

private:
    static void touch(const fos::wpath_class& path)
    {
        File::makeFolder(path.parent_path(), File::Bound::usersOwnFile());
        QFile f(path.toQString());
        f.open(QIODevice::WriteOnly);
    }

    QTemporaryDir dir_;
    QByteArray oldDataHome_;
};

} // namespace BuildTest
