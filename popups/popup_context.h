// PopUpContext: the module-wide hand-off record between a TaviText and the pop-up it opens.
#pragma once

#include "common/variant.h"
#include "platform/ui/list_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/types.h"

namespace taviform {

// Fields in declaration order. Nothing clears the record: each field keeps its value until a
// later click writes it. Everything runs on the UI thread and one pop-up is open at a time, so the
// record needs no lock.
struct PopUpContext {
    // From a click that opens a pop-up until the next focus entry of any TaviText; while it is
    // true Format_Display does nothing. False before the first click.
    bool PopUpOpen = false;
    // Until the pop-up has loaded: the value handed over (a text, or today's date). Afterwards the
    // result flag: the Boolean True while no result was delivered, False once one was.
    Variant PopUpData;
    // The hidden value list of the control that opened the value-list pop-up; not owned.
    ListBox* PopUpList = nullptr;
    // Screen x in twips of the drop button's left edge, as the click computed it.
    Twips PopUpLeft = 0;
    // Screen y in twips of the buttons' bottom edge, as the click computed it.
    Twips PopUpTop = 0;
    // The date pop-up also offers an hour and a minute.
    bool PopUpShowTime = false;
    // Size of the value-list pop-up: always 1815 high, as wide as the control.
    Twips PopUpHeight = 0;
    Twips PopUpWidth = 0;
    // The inner box of the control that opened the pop-up, which receives the result; not owned.
    TextBox* PopUpTarget = nullptr;

    // A control that goes away while the record still names its widgets makes the record forget
    // them, so that no later read finds a destroyed widget.
    void forget(const TextBox* target, const ListBox* list)
    {
        if (PopUpTarget == target)
            PopUpTarget = nullptr;
        if (PopUpList == list)
            PopUpList = nullptr;
    }
};

// The record shared by every TaviText and every pop-up of the process.
PopUpContext& popup_context();

}  // namespace taviform
