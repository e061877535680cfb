// The import wizard's tests share a scratch cut with its own data folder,
// message boxes answered in order, and grabs that fail when blank.
#pragma once

#include "import_test_support.h"
#include "platform/afx/support/afx_fixture.h"

#include "common/property/import_section.h"
#include "common/property/main.h"

#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace ImportTest {

using namespace Kestrova;

struct Wizard {
    AfxTest::ThreadScope scope;
    ImportTest::Scratch scratch;
    QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");

    Wizard()
    {
        qputenv("XDG_DATA_HOME", scratch.path(QStringLiteral("data")).toQString().toUtf8());
        Property::theProp.importOption.reset();
        QDir().mkpath(cut().toQString());
    }
    ~Wizard()
    {
        if (oldDataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome);
    }
    fos::wpath_class cut() const { return scratch.path(QStringLiteral("cut")); }
    fos::wpath_class file(const QString& name) const { return cut() / fos::wpath_class(name); }
};

// Answers boxes in order (the last answer repeats), keeping their texts.
struct Boxes {
    std::vector<int> answers{IDYES};
    QStringList texts;
    AfxMessageBoxHook previous = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
        texts.push_back(text);
        const int a = answers.front();
        if (answers.size() > 1)
            answers.erase(answers.begin());
        return a;
    });
    ~Boxes() { AfxSetMessageBoxHook(previous); }
    bool saw(const QString& text) const { return texts.contains(text); }
};

inline void grab(CWnd& window, const QString& name)
{
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-import-wizard-grabs"));
    QDir().mkpath(out);
    const QImage image = window.widget()->grab().toImage();
    EXPECT_TRUE(image.save(out + u'/' + name));
    // A blank grab has one colour only.
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 3)
        for (int x = 0; x < image.width() && !varied; x += 3)
            varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied) << name.toStdString();
}

} // namespace ImportTest
