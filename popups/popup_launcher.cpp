// The installed PopUpLauncher of the process.
#include "popups/popup_launcher.h"

#include <utility>

namespace taviform {

namespace {
PopUpLauncher* installed_launcher = nullptr;
}  // namespace

PopUpLauncher* popup_launcher() { return installed_launcher; }

PopUpLauncher* set_popup_launcher(PopUpLauncher* launcher)
{
    return std::exchange(installed_launcher, launcher);
}

}  // namespace taviform
