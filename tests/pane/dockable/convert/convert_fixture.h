// For the conversion tests: a temporary folder with a cut in it (paint,
// line and cel images of named cel folders), a trash of its own, message
// boxes answered and recorded, and the convert settings put back.
#pragma once

#include "pane/dockable/convert/convertdata.h"

#include "common/cut/cut_path.h"
#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "common/property/convert_panel.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "lib/image/img_base.h"

#include "afx/app/winapp.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <vector>

namespace ConvertTest {

using namespace Kestrova;

class ConvertFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (root() / "data").toQString().toUtf8());
        File::makeFolder(cutDir(), File::Bound::usersOwnFile());
        for (int k = 0; k < 3; ++k)
            Property::convertPanelSection(k).reset();
        Property::theProp.mainSection.fileNamePrefixCase.set(0);
        transparentColor = PaletteColor::none();
        previousHook_ = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            boxes.push_back(text);
            if (answers.empty())
                return int(IDOK);
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    void TearDown() override
    {
        AfxSetMessageBoxHook(previousHook_);
        for (int k = 0; k < 3; ++k)
            Property::convertPanelSection(k).reset();
        Property::theProp.mainSection.fileNamePrefixCase.set(0);
        transparentColor = PaletteColor::none();
        if (oldDataHome_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome_);
    }

    fos::wpath_class root() const { return fos::wpath_class(dir_.path()); }
    fos::wpath_class cutDir() const { return root() / "cut"; }
    fos::wpath_class paint(const char* cel, const char* name) const { return cutDir() / "_Paint" / cel / name; }
    fos::wpath_class line(const char* cel, const char* name) const { return cutDir() / "_Line" / cel / name; }
    fos::wpath_class cell(const char* cel, const char* name) const { return cutDir() / "_Cell" / cel / name; }

    static void writeBytes(const fos::wpath_class& path, const QByteArray& bytes)
    {
        File::makeFolder(path.parent_path(), File::Bound::usersOwnFile());
        QFile f(path.toQString());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray readBytes(const fos::wpath_class& path)
    {
        QFile f(path.toQString());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // An image file of one colour (0xAARRGGBB).
    static void writeImage(const fos::wpath_class& path, std::uint32_t argb, int w = 5, int h = 3,
                           QImage::Format format = QImage::Format_RGB32)
    {
        File::makeFolder(path.parent_path(), File::Bound::usersOwnFile());
        QImage image(w, h, format);
        image.fill(argb);
        ASSERT_TRUE(image.save(path.toQString(), "PNG"));
    }
    // Paint images a001.png ... of each cel folder (a solid colour).
    void paintCels(std::initializer_list<const char*> cels, int drawings = 1, std::uint32_t argb = 0xFF102030)
    {
        for (const char* c : cels)
            for (int i = 1; i <= drawings; ++i)
                writeImage(cutDir() / "_Paint" / c /
                               fos::wpath_class(QStringLiteral("a%1.png").arg(i, 3, 10, QChar(u'0'))),
                           argb);
    }

    // A box was shown whose text holds string id's text.
    bool saw(unsigned id) const
    {
        const QString text = LoadStringToWstr(id).section(u'%', 0, 0).left(12);
        return std::any_of(boxes.begin(), boxes.end(), [&](const QString& b) { return b.contains(text); });
    }

    QTemporaryDir dir_;
    std::vector<QString> boxes;
    std::deque<int> answers;

private:
    QByteArray oldDataHome_;
    AfxMessageBoxHook previousHook_;
};

} // namespace ConvertTest
