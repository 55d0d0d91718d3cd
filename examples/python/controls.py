"""Creates a TaviText and a TCalXT, sets their properties, hears their events, saves the entry
box and opens a new one from what was saved. Run it after `pip install ./python` and
`taviform register` on the installed module."""

import datetime
import sys

import taviform


def main():
    box = taviform.create("Taviform.TaviText")
    calendar = taviform.create("Taviform.TCalXT")
    heard = []
    box.on("Change", lambda: heard.append("Change"))
    box.on("DataError", lambda: heard.append("DataError"))

    box.Data_Type = 8  # a date box
    heard.clear()
    box.Text = "6/12/1998"
    print(f"Text {box.Text!r}: DataOK {box.DataOK}, events {heard}")
    heard.clear()
    box.Text = "the twelfth"
    print(f"Text {box.Text!r}: DataOK {box.DataOK}, events {heard}")
    try:
        box.ListIndex = 5
    except taviform.Error as error:
        print(f"ListIndex = 5 on an empty list: error {error.number}, {error.description!r}")

    calendar.SelDate = datetime.datetime(1998, 7, 20)
    print(f"the calendar shows {calendar.SelDate:%d %B %Y}")

    box.Text = "6/12/1998"
    saved = box.save()
    again = taviform.create("Taviform.TaviText", saved=saved)
    print(f"reopened from {len(saved)} saved keys: Data_Type {again.Data_Type}, Text {again.Text!r}")
    return 0 if again.Data_Type == 8 and again.Text == "6/12/1998" else 1


if __name__ == "__main__":
    sys.exit(main())
