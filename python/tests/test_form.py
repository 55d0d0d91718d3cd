"""taviform.Form against the registered module: controls hosted on a form of the platform's
container, the user's input, form files, and failures described by the runtime's error object."""

import datetime
import decimal
import json
import os
import tempfile
import threading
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
        self.form.click("Other", 300, 100)  # the control by its own name: its box under the point
        self.form.type("c")  # over the text the entry selected
        self.assertEqual((other.Text, self.amount.Text), ("c", "7"))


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
            ("a click outside its target", lambda: self.form.click("Amount", 2500, 0), E_INVALIDARG,
             "the point (2500, 0) is outside Order.Amount (1215 x 375 twips)"),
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


class Misuse(unittest.TestCase):
    """Calls the runtime cannot take as they are get a clear error before they reach it."""

    def setUp(self):
        self.form = taviform.Form("Order")
        self.addCleanup(self.form.close)
        self.box = self.form.add("Taviform.TaviText", "Amount")
        self.box.Data_Type = 7  # currency

    def test_each_is_refused_with_a_clear_error(self):
        closed = taviform.create("Taviform.TaviText")
        closed.close()
        cases = [
            ("a key code beyond a virtual key's", lambda: self.form.press(10**6), ValueError,
             "no key code 1000000; a virtual key code is 1 to 254"),
            ("a key code below", lambda: self.form.press(0), ValueError, "no key code 0"),
            ("a NUL inside a ProgID", lambda: taviform.create("Taviform.TaviText\0Junk"), ValueError,
             "holds a NUL character"),
            ("a NUL inside a control's name", lambda: self.form.add("Taviform.TaviText", "B\0C"), ValueError,
             "holds a NUL character"),
            ("a NUL inside typed text", lambda: self.form.type("1\0002"), ValueError, "holds a NUL character"),
            ("a control used after close()", lambda: closed.Text, ValueError, "the control is closed"),
            ("a control's events after close()", lambda: closed.on("Change", print), ValueError,
             "the control is closed"),
            ("a control saved after close()", lambda: closed.save(), ValueError, "the control is closed"),
        ]
        for what, call, exception, message in cases:
            with self.subTest(what):
                with self.assertRaises(exception) as raised:
                    call()
                self.assertIn(message, str(raised.exception))
        self.assertEqual(self.form.names, ["Amount"])

    def test_a_decimal_no_currency_holds_is_an_overflow(self):
        for text in ("NaN", "sNaN", "Infinity", "-Infinity", "1E+400", "922337203685478"):
            with self.subTest(text):
                with self.assertRaises(taviform.Error) as raised:
                    self.box.Value = decimal.Decimal(text)
                self.assertEqual(raised.exception.number, 6)
                self.assertIn(f"no Currency holds Decimal('{text}')", raised.exception.description)
        self.box.Value = decimal.Decimal("922337203685477.5807")  # the largest Currency is taken
        self.assertEqual(self.box.Value, "922337203685477.5807")


class Threads(unittest.TestCase):
    """The runtime has one UI thread: a form or a control called from another thread raises
    Error instead of corrupting the objects of the thread that made them."""

    def test_a_second_thread_gets_a_clear_error(self):
        with taviform.Form("Order") as form:
            box = form.add("Taviform.TaviText", "Amount")
            box.Text = "12"
            calls = {
                "a control's property": lambda: setattr(box, "Text", "34"),
                "a control's method": lambda: box.AddItem("red"),
                "a form's input": lambda: form.press("Tab"),
                "a new form": lambda: taviform.Form("Other"),
                "a new control": lambda: taviform.create("Taviform.TaviText"),
            }
            raised = {}

            def other_thread():
                for what, call in calls.items():
                    try:
                        call()
                    except taviform.Error as error:
                        raised[what] = error

            thread = threading.Thread(target=other_thread, name="Worker")
            thread.start()
            thread.join()
            self.assertEqual(sorted(raised), sorted(calls))
            for what, error in raised.items():
                with self.subTest(what):
                    self.assertEqual(error.hresult, -2147417842)  # RPC_E_WRONG_THREAD
                    self.assertIn(f"belongs to thread {threading.current_thread().name!r}", error.description)
                    self.assertIn("called from thread 'Worker'", error.description)
            self.assertEqual((box.Text, box.ListCount), ("12", 0))

if __name__ == "__main__":
    unittest.main()
