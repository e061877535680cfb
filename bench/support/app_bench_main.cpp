// The main of the benchmark programs that run the application's frame and
// documents: the offscreen platform unless the caller chose one, the
// frame's settings and the image templates, message boxes answered OK at
// once (a run's closing report would wait for a click), then every
// benchmark.
#include "common/property/frame_settings.h"
#include "main/celvane_app.h"

#include "afx/app/winapp.h"
#include "afx/res/resources.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Kestrova;

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Property::registerFrameSettings();
    theApp.AddImageTemplates();
    AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return int(IDOK); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theApp.m_pMainWnd = nullptr;
    return 0;
}
