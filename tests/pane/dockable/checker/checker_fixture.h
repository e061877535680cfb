// For the checker's tab tests: drawings in a temporary cut, a tab window
// on a bare host window, message boxes and file dialogs answered and
// recorded, the window timers on a test clock, and the checker's settings
// and the recent list of sets put back.
#pragma once

#include "pane/dockable/checker/CheckerTabView.h"
#include "pane/dockable/checker/CheckerTabWnd.h"

#include "support/image_set_fixture.h"

#include "afx/app/winapp.h"
#include "afx/doc/recent_file_list.h"
#include "afx/wnd/wnd.h"
#include "common/fos/wpath.h"
#include "common/property/checker_panel.h"
#include "common/ui/file_dialogs.h"
#include "main/celvane_app.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace CheckerTest {

using namespace Kestrova;

struct Host : CWnd {
    Host() { CreateEx(new QWidget, nullptr, 0); }
};

class CheckerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Property::checkerPanelSection().reset();
        previousList_ = std::exchange(theApp.recentCheckerSets, &recent);
        previousBoxHook_ = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned type) {
            boxes.push_back(text);
            boxTypes.push_back(type);
            if (answers.empty())
                return int(IDOK);
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
        previousFileHook_ = Dialog::setFileDialogHook([this](const Dialog::FileRequest& request) {
            requests.push_back(request);
            std::optional<Dialog::FileAnswer> answer;
            if (!fileAnswers.empty()) {
                if (!fileAnswers.front().isEmpty())
                    answer = Dialog::FileAnswer{{fileAnswers.front()}, 0};
                fileAnswers.pop_front();
            }
            return answer;
        });
        host.widget()->resize(600, 500);
        tabs = std::make_unique<CheckerTabWnd>(&Property::checkerPanelSection(), &bound, nullptr, nullptr, nullptr,
                                               nullptr, nullptr);
        ASSERT_TRUE(tabs->Create(&host));
        tabs->widget()->resize(600, 500);
        host.widget()->show();
    }
    void TearDown() override
    {
        tabs.reset();
        Dialog::setFileDialogHook(previousFileHook_);
        AfxSetMessageBoxHook(previousBoxHook_);
        theApp.recentCheckerSets = previousList_;
        Property::checkerPanelSection().reset();
    }

    // Paint images A0001.png ... of the cut, count of them, 40 x 30.
    std::vector<fos::wpath_class> paints(int count, int first = 1)
    {
        std::vector<fos::wpath_class> out;
        for (int i = first; i < first + count; ++i) {
            out.push_back(cut.paint(QStringLiteral("A%1.png").arg(i, 4, 10, QLatin1Char('0'))));
            Kestrova::Test::writeImage(out.back(), 1, 40, 30, 0xFF000000u | std::uint32_t(i * 40));
        }
        return out;
    }
    QString label(int i) const
    {
        QString text;
        tabs->GetTabLabel(i, text);
        return text;
    }
    fos::wpath_class setPath(const char* name) const { return cut.other(QString::fromUtf8(name)); }

    Kestrova::Test::CutFixture cut;
    AfxTimerClock clock;
    Host host;
    D2DView* bound = nullptr;
    CRecentFileList recent{0, QStringLiteral("Recent Checker Sets"), QStringLiteral("File%d"), 16};
    std::unique_ptr<CheckerTabWnd> tabs;
    std::vector<QString> boxes;
    std::vector<unsigned> boxTypes; // each box's buttons and icon
    std::deque<int> answers;
    std::vector<Dialog::FileRequest> requests;
    // One per dialog; an empty text cancels it.
    std::deque<QString> fileAnswers;

private:
    CRecentFileList* previousList_ = nullptr;
    AfxMessageBoxHook previousBoxHook_;
    Dialog::FileDialogHook previousFileHook_;
};

} // namespace CheckerTest
