"""What makes the package feel like Python: members, help strings and enums from the type library,
the stubs an editor reads, and the protocols (decorators, with, iteration, pickling)."""

import ast
import ctypes
import datetime
import importlib.metadata
import os
import pickle
import pydoc
import unittest

import taviform
from taviform import _stubs
from taviform._runtime import bstr_text
from taviform._variant import VARIANT, VT_BSTR, VT_BYREF, VT_I2, VT_VARIANT, VariantClear, to_variant

DATA_TYPE_HELP = ("Specifies the type of data this control should validate (0=Text;1=Number;2=Whole Number;"
                  "3=Integer;4=Long;5=Single;6=Double;7=Currency;8=Date)")


class TypeLibrary(unittest.TestCase):
    def test_members_are_attributes_with_their_help_strings(self):
        box = taviform.create("Taviform.TaviText")
        calendar = taviform.create("Taviform.TCalXT")
        self.assertEqual(type(box).__name__, "TaviText")
        self.assertIsInstance(box, taviform.Control)
        self.assertTrue({"Data_Type", "DataOK", "AddItem", "List", "on", "off"} <= set(dir(box)))
        self.assertIn("SelDate", dir(calendar))
        self.assertNotIn("Data_Type", dir(calendar))
        self.assertEqual(type(box).Data_Type.__doc__, DATA_TYPE_HELP)
        self.assertEqual(type(box).AddItem.__doc__,
                         "Adds an item to a Listbox or ComboBox control or a row to a Grid control.")
        page = pydoc.render_doc(box, renderer=pydoc.plaintext)
        for expected in (DATA_TYPE_HELP, "Returns a Font object.", "Change: Occurs when the contents of a control"):
            self.assertIn(expected, page)

    def test_the_documented_values_are_enums(self):
        self.assertEqual([(value.name, int(value)) for value in taviform.NavBar],
                         [("ALL_BUTTONS", 0), ("LEFT_DATE_BUTTON", 1), ("RIGHT_DATE_BUTTON", 2),
                          ("DATE_BUTTON_ONLY", 3)])
        self.assertEqual(taviform.DataType.DATE, 8)
        self.assertEqual(taviform.OnEntry.TEXT_HIGHLIGHTED, 2)
        box = taviform.create("Taviform.TaviText")
        box.Data_Type = taviform.DataType.CURRENCY
        box.Value = 3.25
        self.assertEqual(box.Text, "$3.25")
        with self.assertRaises(AttributeError):
            taviform.ButtonStyle  # its help string lists no values

    def test_the_version_is_the_runtimes_and_the_packages(self):
        self.assertRegex(taviform.__version__, r"^2\.\d+\.\d+$")
        try:
            self.assertEqual(importlib.metadata.version("taviform"), taviform.__version__)
        except importlib.metadata.PackageNotFoundError:
            self.skipTest("the package is not installed")

    def test_the_stubs_are_those_of_the_type_library(self):
        folder = os.path.dirname(taviform.__file__)
        self.assertTrue(os.path.isfile(os.path.join(folder, "py.typed")))
        with open(os.path.join(folder, "__init__.pyi"), encoding="utf-8") as stored:
            text = stored.read()
        self.assertEqual(text, _stubs.text(), "python -m taviform._stubs > python/taviform/__init__.pyi")
        classes = {node.name: node for node in ast.parse(text).body if isinstance(node, ast.ClassDef)}
        annotated = {node.target.id: ast.unparse(node.annotation) for node in classes["TaviText"].body
                     if isinstance(node, ast.AnnAssign)}
        self.assertEqual((annotated["Data_Type"], annotated["Text"], annotated["DataOK"]), ("int", "str", "bool"))
        declared = {node.name for node in ast.parse(text).body if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
        self.assertLessEqual(set(taviform.__all__), declared | {"Null"})


class Events(unittest.TestCase):
    def setUp(self):
        self.box = taviform.create("Taviform.TaviText")
        self.heard = []

    def test_on_decorates_and_off_stops_a_handler(self):
        @self.box.on("Change")
        def changed():
            self.heard.append(self.box.Text)

        other = self.box.on("change", lambda: self.heard.append("other"))
        self.box.Text = "a"
        self.box.off("Change", other)
        self.box.Text = "b"
        self.assertEqual(self.heard, ["a", "other", "b"])
        self.assertTrue(callable(changed))
        with self.assertRaisesRegex(ValueError, "is not a handler of the event Change"):
            self.box.off("Change", other)
        with self.assertRaises(AttributeError):
            self.box.off("Explode", changed)

    def test_handlers_change_by_reference_arguments(self):
        key_down = next(dispid for dispid, event in self.box._events.items() if event.name == "KeyDown")
        code, shift = ctypes.c_int16(65), ctypes.c_int16(1)
        text = VARIANT()
        to_variant("old", text)
        arguments = [VARIANT(), VARIANT()]
        arguments[0].vt, arguments[0].pointer = VT_BYREF | VT_I2, ctypes.addressof(code)
        arguments[1].vt, arguments[1].pointer = VT_BYREF | VT_VARIANT, ctypes.addressof(text)
        self.box.on("KeyDown", lambda key, mode: (key + 1, "new"))
        self.box.on("KeyDown", lambda key, mode: self.heard.append((key, mode)))  # sees the first one's
        self.box._dispatch_event(key_down, arguments)
        self.box._raise_pending()
        self.assertEqual((code.value, self.heard), (66, [(66, "new")]))
        self.assertEqual((text.vt, bstr_text(text.pointer)), (VT_BSTR, "new"))
        VariantClear(ctypes.byref(text))
        self.assertEqual(shift.value, 1)
        self.box.on("KeyDown", lambda key, mode: 0)
        self.box._dispatch_event(key_down, arguments)
        with self.assertRaisesRegex(ValueError, "returned 1 values for the 2 by-reference arguments of KeyDown"):
            self.box._raise_pending()

    def test_a_with_block_closes_the_control(self):
        with taviform.create("Taviform.TaviText") as box:
            box.Text = "x"
        with self.assertRaisesRegex(ValueError, "the control is closed"):
            box.Text


class Values(unittest.TestCase):
    def test_an_error_pickles_with_its_number_and_description(self):
        box = taviform.create("Taviform.TaviText")
        with self.assertRaises(taviform.Error) as raised:
            box.ListIndex = 50
        again = pickle.loads(pickle.dumps(raised.exception))
        self.assertEqual((again.number, again.description, again.hresult, str(again)),
                         (380, "Invalid property value", raised.exception.hresult, str(raised.exception)))

    def test_an_aware_datetime_is_its_utc_time(self):
        calendar = taviform.create("Taviform.TCalXT")
        eastern = datetime.timezone(datetime.timedelta(hours=-5))
        cases = [
            (datetime.datetime(1998, 7, 20, 23, 0, tzinfo=eastern), datetime.datetime(1998, 7, 21, 4, 0)),
            (datetime.datetime(1998, 7, 20, 12, 0, tzinfo=datetime.timezone.utc), datetime.datetime(1998, 7, 20, 12)),
        ]
        for moment, utc in cases:
            with self.subTest(moment=moment):
                calendar.VisibleDate = moment
                self.assertEqual(calendar.VisibleDate, utc)


class Forms(unittest.TestCase):
    def test_a_form_is_a_mapping_of_its_controls(self):
        with taviform.Form("Order") as form:
            amount = form.add("Taviform.TaviText", "Amount")
            day = form.add("Taviform.TCalXT", "Day")
            self.assertEqual((list(form), len(form)), (["Amount", "Day"], 2))
            self.assertEqual([(name, type(control).__name__) for name, control in form.items()],
                             [("Amount", "TaviText"), ("Day", "TCalXT")])
            self.assertIs(form.get("amount"), amount)
            self.assertIs(form["DAY"], day)
            self.assertNotIn(3, form)
            self.assertNotEqual(form, taviform.Form("Order"))


if __name__ == "__main__":
    unittest.main()
