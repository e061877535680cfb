// For the job dialogs' tests: a modal run on the test clock (every turn of
// the event loop advances the window timers by 10 ms and runs a step), a
// job whose body the test gives, the processors the job may bind to, the
// settings put back after each test, and a grab to PNG.
#pragma once

#include "common/os/desktop.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "dialog/other/base_msg_dlg.h"
#include "dialog/other/process_binding.h"

#include "afx/app/winapp.h"
#include "afx/wnd/wnd.h"
#include "os/text/cp932.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace JobTest {

using namespace Kestrova;

// The first count processors this process may use.
inline std::vector<int> someProcessors(std::size_t count)
{
    std::vector<int> all = AllowedProcessors();
    if (all.size() > count)
        all.resize(count);
    return all;
}

// Puts back the batch settings, the processor source and the hooks.
class JobFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Property::theProp.mainSection.reset();
        AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            boxes.push_back(text);
            return answer ? answer(text) : IDNO;
        });
        OS::setOpenUrlHook([this](const QUrl& url) {
            opened.push_back(url.toLocalFile());
            return true;
        });
    }
    void TearDown() override
    {
        Property::theProp.mainSection.reset();
        setProcessorSource({});
        AfxSetMessageBoxHook({});
        OS::setOpenUrlHook({});
    }
    // Workers as the setting and the processors allow.
    void allowWorkers(int setting, std::size_t processors)
    {
        Property::theProp.mainSection.batchThreadCount.set(setting);
        const std::vector<int> set = someProcessors(processors);
        setProcessorSource([set] { return set; });
    }

    std::vector<QString> boxes;
    std::function<int(const QString&)> answer;
    std::vector<QString> opened;
};

// A job whose body is the test's.
class TestJob : public BaseMsgDlg {
public:
    using Body = std::function<void(TestJob&, int, JobWorkerSlot&)>;
    TestJob(int requested, bool autoClose, Body body, const fos::wpath_class& log = {})
        : BaseMsgDlg(requested, autoClose, nullHwnd), body_(std::move(body))
    {
        title_ = QStringLiteral("test job");
        logPath_ = log;
        if (!log.empty())
            logWithin_ = File::Bound::held(log.parent_path());
    }
    void ProcessItems(const std::int32_t& worker, JobWorkerSlot& slot, IWICImagingFactory*) override
    {
        body_(*this, worker, slot);
    }
    void setTotal(int total) { total_ = total; }
    using BaseMsgDlg::countItem;
    using BaseMsgDlg::goOnWithItem;
    using BaseMsgDlg::isRunning;

private:
    Body body_;
};

// Runs dialog modally on a test clock; step runs after every tick of the
// clock (10 ms unless told). A run that does not end within 60 s of real
// time ends with -2.
inline std::intptr_t runOnClock(CDialog& dialog, const std::function<void(unsigned long long)>& step = {},
                                unsigned tick = 10)
{
    AfxTimerClock clock;
    QElapsedTimer real;
    real.start();
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        clock.advance(tick);
        if (step)
            step(clock.now());
        if (real.elapsed() > 60000)
            dialog.EndModalLoop(-2);
    });
    driver.start(1);
    return dialog.DoModal();
}

// A log's text as the job wrote it (the system code page); empty when the
// file cannot be read.
inline QString readLog(const fos::wpath_class& path)
{
    QFile f(path.toQString());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return OS::Text::decodeCp932(f.readAll(), OS::Text::BadBytes::Replace).value_or(QString());
}

inline void grab(CWnd& window, const QString& name)
{
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-job-grabs"));
    QDir().mkpath(out);
    const QImage image = window.widget()->grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(out + u'/' + name)) << name.toStdString();
}

} // namespace JobTest
