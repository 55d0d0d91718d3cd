"""Puts a TaviText and a TCalXT on a form of the runtime's container, sets their properties, hears
the entry box's events, plays the user typing a date, saves the form to a form file and opens it
again. It prints what it saw (examples/controls.expected), as the C and C++ examples do. Run it
after `pip install ./python`: the package holds the runtime and the module and registers it."""

import datetime
import os
import sys

import taviform


def entry(box):
    return f'Text "{box.Text}", DataOK {box.DataOK}'


def date_text(moment):
    return f"{moment.month}/{moment.day}/{moment.year}"


def main():
    with taviform.Form("Example") as form:
        form.run()
        box = form.add("Taviform.TaviText", "Entry", left=120, top=120, width=2400, height=315, datafield="OrderDate")
        calendar = form.add("Taviform.TCalXT", "Calendar", left=120, top=600, width=3000, height=2400)
        data_errors = []
        box.on("DataError", lambda: data_errors.append("DataError"))

        box.Data_Type = 8  # a date box
        box.Text = "6/12/1998"
        print(f"Entry: Data_Type 8, {entry(box)}")
        box.Text = "not a date"
        print(f"Entry: {entry(box)}, {'DataError heard' if data_errors else 'no DataError'}")
        try:
            box.ListIndex = 5
        except taviform.Error as error:
            print(f'ListIndex = 5 on an empty list: error {error.number}, "{error.description}"')

        box.Text = ""  # the user clears the box and types a date into it
        form.focus("Entry")
        form.type("7/4/1999")
        print(f"typed into Entry: {entry(box)}")

        calendar.SelDate = datetime.datetime(1998, 7, 20)
        print(f"Calendar: SelDate {date_text(calendar.SelDate)}")
        form.save("controls.form")

    with taviform.Form.open("controls.form") as again:
        print(f"controls.form opened again: Entry Data_Type {again['Entry'].Data_Type}, {entry(again['Entry'])}; "
              f"Calendar SelDate {date_text(again['Calendar'].SelDate)}")
    os.remove("controls.form")
    return 0


if __name__ == "__main__":
    sys.exit(main())
