// The executable celvane: chooses, checks and loads the module build for
// this processor, then runs the application object the module registered.
#include "launcher.h"
#include "signing_key.h"

#include "afx/app/winapp.h"

#include <cstdlib>

namespace {

Kestrova::Launcher::Launcher* theLauncher = nullptr;

void FreeMainModule()
{
    if (theLauncher)
        theLauncher->FreeMainModule();
}

// Runs the start-up; without a loadable module the process ends with -1
// before any application code runs.
void StartLauncher()
{
    Kestrova::Launcher::Launcher::Environment env;
    env.publicKey = Kestrova::Launcher::signingPublicKey;
    theLauncher = new Kestrova::Launcher::Launcher(std::move(env));
    if (!theLauncher->RunLauncher())
        std::exit(-1);
    std::atexit(FreeMainModule);
}

} // namespace

int main(int argc, char** argv)
{
    StartLauncher();
    return AfxWinMain(argc, argv);
}
