// For the build settings dialogs' tests: a modal run driven by steps on the
// event loop, and a grab to PNG that fails when it is blank.
#pragma once

#include "afx/app/winapp.h"
#include "afx/wnd/wnd.h"
#include "support/modal_run.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace BuildTest {

using Kestrova::Test::runModal;

// Once a shown top-level window of type Window appears (the modal run a
// call under test opens), act on it once; polls until then.
template <class Window>
void whenShown(std::function<void(Window&)> act)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<Window*>(CWnd::FromWidget(w)); window && w->isVisible()) {
                poll->stop();
                poll->deleteLater();
                act(*window);
                return;
            }
    });
    poll->start(10);
}

// Answers every message box with answer while alive, keeping the texts.
struct Answer {
    explicit Answer(int answer)
    {
        previous = AfxSetMessageBoxHook([this, answer](const QString& text, const QString&, unsigned) {
            texts << text;
            return answer;
        });
    }
    ~Answer() { AfxSetMessageBoxHook(previous); }
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;
    AfxMessageBoxHook previous;
    QStringList texts;
};

inline void grab(CWnd& window, const QString& name)
{
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-build-grabs"));
    QDir().mkpath(out);
    const QImage image = window.widget()->grab().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 5u) << name.toStdString();
    EXPECT_TRUE(image.save(out + u'/' + name));
}

} // namespace BuildTest
