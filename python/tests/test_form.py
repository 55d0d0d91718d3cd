"""taviform.Form against the registered module: controls hosted on a form of the platform's
container, the user's input, form files, and failures described by the runtime's error object."""

import datetime
import json
import os
import tempfile
import unittest

import taviform
from failures import assert_each_fails


class Input(unittest.TestCase):
    def setUp(self):
        self.form = taviform.Form("Order")
        self.addCleanup(self.form.close)
        self.amount = self.form.add("Taviform.TaviText", "Amount", left=120, top=120, width=2400, height=315)
        self.amount.Data_Type = 3
        self.form.run()

    def test_typing_reaches_the_focused_box_with_its_events(self):
        heard = []
        self.amount.on("Change", lambda: heard.append(self.amount.Text))
        self.form.focus("amount")  # target names ignore case
        self.form.type("12")
        self.assertEqual(self.amount.Text, "12")
        self.assertEqual(heard, ["1", "12"])
        self.assertIs(self.amount.DataOK, True)
        self.form.press("Backspace")
        self.assertEqual(self.amount.Text, "1")
        with self.assertRaisesRegex(ValueError, "no key 'Backspce'"):
            self.form.press("Backspce")

    def test_a_click_moves_the_focus_between_boxes(self):
        other = self.form.add("Taviform.TaviText", "Other", left=120, top=600, width=2400, height=315)
        other.Data_Type = 0  # text
        self.form.click("Other.TaviText")  # the box inside the control
        self.form.type("ab")
        self.assertEqual((other.Text, self.amount.Text), ("ab", ""))
        self.form.press("Tab")  # back to the first box in tab order
        self.form.type("7")
        self.assertEqual(self.amount.Text, "7")


    def test_selecting_copying_pasting_and_undoing(self):
        other = self.form.add("Taviform.TaviText", "Other", left=120, top=600, width=2400, height=315)
        other.Data_Type = 0  # text
        self.form.focus("Amount")
        self.form.type("1234")
        self.form.press("Shift+Home")
        self.form.press("Ctrl+C")
        self.assertEqual(self.form.clipboard, "1234")
        self.form.focus("Other")
        self.form.type("x")
        self.form.press("Ctrl+V")
        self.assertEqual(other.Text, "x1234")
        self.form.press("Ctrl+Z")
        self.assertEqual(other.Text, "x")
        self.form.focus("Amount")
        self.form.press("Ctrl+A")
        self.form.paste("5a6")  # a number box takes a pasted letter no more than a typed one
        self.assertEqual(self.amount.Text, "56")
        self.form.clipboard = "789"
        self.form.press("Shift+Insert")
        self.assertEqual(self.amount.Text, "56789")
        self.form.drag("Amount.TaviText", 0, 0, 82.5 * 2)
        self.form.press("Ctrl+X")
        self.assertEqual((self.amount.Text, self.form.clipboard), ("789", "56"))
        with self.assertRaisesRegex(ValueError, "no key 'Hyper\\+A'"):
            self.form.press("Hyper+A")


class FormFiles(unittest.TestCase):
    def test_a_saved_form_opens_with_its_controls_places_and_data_fields(self):
        folder = tempfile.mkdtemp()
        path = os.path.join(folder, "order.form")
        with taviform.Form("Order") as form:
            box = form.add("Taviform.TaviText", "Amount", left=240, top=120, width=1800, datafield="amount")
            box.Data_Type = 8
            box.Text = "6/12/1998"
            calendar = form.add("Taviform.TCalXT", "Due", top=600)
            with self.assertRaises(taviform.Error) as design_time:  # the ambient UserMode: design mode
                calendar.SelDate = datetime.datetime(1998, 7, 20)
            self.assertEqual(design_time.exception.number, 382)
            form.run()
            calendar.SelDate = datetime.datetime(1998, 7, 20)
            form.save(path)

        with open(path, encoding="utf-8") as file:
            saved = json.load(file)["form"]["controls"]
        self.assertEqual([(c["name"], c["class"], c["left"]) for c in saved],
                         [("Amount", "Taviform.TaviText", 240.0), ("Due", "Taviform.TCalXT", 0.0)])
        self.assertEqual(saved[0]["extender"], [{"key": "DataField", "value": {"vt": "BSTR", "v": "amount"}}])

        with taviform.Form.open(path) as again:
            self.assertEqual(again.names, ["Amount", "Due"])
            self.assertEqual(again["amount"].Data_Type, 8)
            self.assertEqual(again["Amount"].Text, "6/12/1998")
            self.assertEqual(again["Due"].SelDate, datetime.datetime(1998, 7, 20))


class Failures(unittest.TestCase):
    def setUp(self):
        self.form = taviform.Form("Order")
        self.addCleanup(self.form.close)
        self.form.add("Taviform.TaviText", "Amount")

    def test_each_failure_raises_error_with_the_runtimes_description(self):
        E_INVALIDARG, E_FAIL = -2147024809, -2147467259
        cases = [
            ("a name taken on the form", lambda: self.form.add("Taviform.TaviText", "AMOUNT"), E_INVALIDARG,
             'the form has a control "AMOUNT" already'),
            ("a name a target cannot reach", lambda: self.form.add("Taviform.TaviText", "A.B"), E_INVALIDARG,
             "a control's name is a word without '.', '(' or blanks"),
            ("a negative size", lambda: self.form.add("Taviform.TaviText", "B", width=-1), E_INVALIDARG,
             "a control's width and height must not be negative"),
            ("an unknown target", lambda: self.form.focus("Nobody"), 438, 'unknown target "Nobody"'),
            ("a missing form file", lambda: taviform.Form.open("/nonexistent/order.form"), E_FAIL,
             "/nonexistent/order.form: cannot read the file (No such file or directory)"),
        ]
        assert_each_fails(self, cases)

    def test_an_unregistered_progid_names_itself(self):
        with self.assertRaisesRegex(taviform.Error, 'the ProgID "No.Such" is not registered'):
            self.form.add("No.Such", "X")
        self.assertEqual(self.form.names, ["Amount"])

    def test_a_closed_form_refuses_calls_and_its_controls_still_answer(self):
        box = self.form["Amount"]
        self.form.close()
        with self.assertRaises(ValueError):
            self.form.focus("Amount")
        box.Text = "still here"
        self.assertEqual(box.Text, "still here")


if __name__ == "__main__":
    unittest.main()
