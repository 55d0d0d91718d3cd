// PopUpLauncher: how a TaviText shows the pop-up forms, installed by the forms' module.
#pragma once

#include "common/text.h"

namespace taviform {

// The clicks of a TaviText fill PopUpContext and then ask the launcher to show a form; the forms
// read everything else from the record. Without an installed launcher nothing is shown, so a
// click still leaves the record filled.
class PopUpLauncher {
public:
    virtual ~PopUpLauncher() = default;

    // PopUpValue and PopUpDate are modeless: these return at once and the result reaches
    // PopUpTarget later, from the pop-up.
    virtual void show_value_list() = 0;
    virtual void show_date() = 0;
    // The Calculator is modal: returns when it has hidden itself (OK) or unloaded (Cancel).
    virtual void show_calculator() = 0;
    // The calculator's display text, read after OK while it is hidden but still loaded.
    virtual Text calculator_display() = 0;
    virtual void unload_calculator() = 0;
};

// The launcher of the process; nullptr until one is installed.
PopUpLauncher* popup_launcher();
// Installs a launcher (nullptr removes it) and returns the one it replaces.
PopUpLauncher* set_popup_launcher(PopUpLauncher* launcher);

}  // namespace taviform
