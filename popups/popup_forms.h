// PopUpForms: the one instance of each pop-up form, shown for the clicks of every TaviText.
#pragma once

#include <memory>

#include "popups/calculator.h"
#include "popups/popup_date.h"
#include "popups/popup_launcher.h"
#include "popups/popup_value.h"

namespace taviform {

// Installs itself as the process's PopUpLauncher while it lives (restoring the one before it when
// it goes). Each form is made in the current application when first needed and kept, loaded when
// shown and unloaded when closed. Only one pop-up is open at a time: showing one unloads any other
// still loaded, and showing a loaded one again loads it afresh from the new hand-off.
class PopUpForms : public PopUpLauncher {
public:
    PopUpForms();
    ~PopUpForms() override;
    PopUpForms(const PopUpForms&) = delete;
    PopUpForms& operator=(const PopUpForms&) = delete;

    void show_value_list() override;
    void show_date() override;
    void show_calculator() override;
    Text calculator_display() override;
    void unload_calculator() override;

    PopUpValue& value_list();
    PopUpDate& date();
    Calculator& calculator();

private:
    // Forms that the current application does not know (made in one that has since ended) are
    // made again in the current one.
    void renew_for_current_application();
    void unload_all();

    PopUpLauncher* m_previous;
    std::unique_ptr<PopUpValue> m_PopUpValue;
    std::unique_ptr<PopUpDate> m_PopUpDate;
    std::unique_ptr<Calculator> m_Calculator;
};

// Installs the pop-up forms of the process as the launcher of every TaviText; later calls do
// nothing. The module calls this once, before its first control is clicked.
void install_popup_forms();

}  // namespace taviform
