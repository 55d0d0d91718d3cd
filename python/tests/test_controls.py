"""The package against the registered module: members from the type information, Variants, events,
errors and saving. Run against the installed package, which registers the module it holds, or with
TAVIFORM_LIBRARY and TAVIFORM_REGISTRY naming a runtime and a registry elsewhere."""

import datetime
import decimal
import unittest

import taviform
from failures import assert_each_fails
from taviform._variant import date_to_serial, serial_to_date


class Members(unittest.TestCase):
    def setUp(self):
        self.box = taviform.create("Taviform.TaviText")

    def test_a_date_box_validates_its_text(self):
        self.box.Data_Type = 8
        self.box.Text = "6/12/1998"
        self.assertIs(self.box.DataOK, True)
        self.assertEqual(self.box.Value, "6/12/1998")
        self.box.text = "not a date"  # names ignore case
        self.assertIs(self.box.DataOK, False)

    def test_parameters_take_their_declared_types(self):
        self.box.Data_Type = "8"  # a short in the type information: the text is converted
        self.assertEqual(self.box.Data_Type, 8)
        self.box.Data_Type = 7
        self.box.Value = decimal.Decimal("3.25")
        self.assertEqual(self.box.Text, "$3.25")

    def test_the_font_is_the_boxs_own(self):
        self.box.Font.Size = 12
        self.box.Font.Bold = True
        self.assertEqual(self.box.Font.Size, 12)
        self.assertIs(self.box.Font.Bold, True)

    def test_methods_and_properties_with_an_index(self):
        self.box.AddItem("red")
        self.box.AddItem("green")
        self.assertEqual(self.box.ListCount, 2)
        self.assertEqual(self.box.List[1], "green")
        self.box.ItemData[1] = 7
        self.assertEqual(self.box.ItemData(1), 7)

    def test_failures_raise_one_error_with_number_and_description(self):
        cases = [
            ("a value the control refuses", lambda: setattr(self.box, "ListIndex", 50), 380,
             "Invalid property value"),
            ("an index out of range", lambda: self.box.ItemData[5], 381, "Invalid property array index"),
            ("a text where a number is declared", lambda: setattr(self.box, "Data_Type", "twelve"), 13,
             "Type mismatch"),
            ("a number too big for a short", lambda: setattr(self.box, "Data_Type", 70000), 6, "Overflow"),
            ("a put of a read-only property", lambda: setattr(self.box, "ListCount", 3), 438,
             "Object doesn't support this property or method"),
        ]
        assert_each_fails(self, cases)
        with self.assertRaises(AttributeError):
            self.box.Nonsense


class Variants(unittest.TestCase):
    def test_dates_as_serials(self):
        cases = [
            (datetime.datetime(1899, 12, 30), 0.0),
            (datetime.datetime(1900, 1, 1, 12), 2.5),
            (datetime.datetime(1899, 12, 29, 6), -1.25),  # whole days back, the time still forward
            (datetime.datetime(1998, 6, 12, 13, 30), 35958.5625),
        ]
        for moment, serial in cases:
            with self.subTest(moment=moment):
                self.assertEqual(date_to_serial(moment), serial)
                self.assertEqual(serial_to_date(serial), moment)

    def test_values_reach_the_control_and_come_back(self):
        calendar = taviform.create("Taviform.TCalXT")
        calendar.SelDate = datetime.datetime(1998, 7, 20)
        self.assertEqual(calendar.SelDate, datetime.datetime(1998, 7, 20))
        box = taviform.create("Taviform.TaviText")
        box.Data_Type = 8
        box.Value = datetime.datetime(1998, 6, 12, 13, 30)
        self.assertEqual(box.Text, "6/12/1998 1:30:00 PM")
        box.Min = taviform.Null
        self.assertIs(box.Min, taviform.Null)
        box.Max = decimal.Decimal("12.3456")
        self.assertEqual(box.Max, decimal.Decimal("12.3456"))


class Events(unittest.TestCase):
    def test_handlers_hear_the_events_they_chose(self):
        box = taviform.create("Taviform.TaviText")
        heard = []
        box.on("Change", lambda: heard.append("Change"))
        box.on("dataerror", lambda: heard.append("DataError"))
        box.Data_Type = 3
        heard.clear()
        box.Text = "12"
        self.assertEqual(heard, ["Change"])
        heard.clear()
        box.Text = "twelve"
        self.assertEqual(sorted(heard), ["Change", "DataError"])
        with self.assertRaises(AttributeError):
            box.on("Explode", print)

    def test_a_handler_that_fails_fails_the_call_that_raised_the_event(self):
        box = taviform.create("Taviform.TaviText")

        def fail():
            raise ValueError("from the handler")

        box.on("Change", fail)
        with self.assertRaisesRegex(ValueError, "from the handler"):
            box.Text = "x"
        box.Text  # the next call is not blamed for it


class Saving(unittest.TestCase):
    def test_a_saved_control_opens_again_with_its_properties(self):
        box = taviform.create("Taviform.TaviText")
        box.Data_Type = 8
        box.MsgError = "A date, please"
        box.Placeholder = "dd/mm/yyyy"
        saved = box.save()
        self.assertEqual(saved["data_type"], 8)  # key names ignore case
        again = taviform.create("Taviform.TaviText", saved=saved)
        self.assertEqual(again.Data_Type, 8)
        self.assertEqual(again.MsgError, "A date, please")
        self.assertEqual(again.Placeholder, "dd/mm/yyyy")
        fresh = taviform.create("Taviform.TaviText")
        self.assertEqual(fresh.MsgError, "")


if __name__ == "__main__":
    unittest.main()
