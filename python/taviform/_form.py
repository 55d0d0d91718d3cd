"""Forms of the platform's container: controls hosted with a site, form files, and the user's input."""

import collections.abc
import ctypes
import os
from ctypes import POINTER, c_double, c_int16, c_int32, c_uint32, c_void_p

from . import _runtime
from ._control import Control, initialise
from ._error import error_of
from ._runtime import HRESULT, Interface

_form_functions = {
    "taviform_form_new": (c_void_p, POINTER(c_void_p)),
    "taviform_form_open": (c_void_p, POINTER(c_void_p)),
    "taviform_form_save": (c_void_p, c_void_p),
    "taviform_form_set_user_mode": (c_void_p, c_int32),
    "taviform_form_set_font": (c_void_p, c_void_p, c_double, c_int32, c_int32),
    "taviform_form_add_control": (c_void_p, c_void_p, c_void_p, c_double, c_double, c_double, c_double, c_void_p,
                                  POINTER(c_void_p)),
    "taviform_form_control_count": (c_void_p, POINTER(c_uint32)),
    "taviform_form_control": (c_void_p, c_uint32, POINTER(c_void_p), POINTER(c_void_p)),
    "taviform_form_focus": (c_void_p, c_void_p),
    "taviform_form_click": (c_void_p, c_void_p, c_double, c_double),
    "taviform_form_drag": (c_void_p, c_void_p, c_double, c_double, c_double, c_double),
    "taviform_type": (c_void_p,),
    "taviform_paste": (c_void_p,),
    "taviform_press_key": (c_int16, c_int16),
    "taviform_clipboard_text": (POINTER(c_void_p),),
    "taviform_set_clipboard_text": (c_void_p,),
}
_functions = {name: _runtime._declare(name, HRESULT, *argtypes) for name, argtypes in _form_functions.items()}
_close = _runtime._declare("taviform_form_close", None, c_void_p)

# The key names of the host's `key` command, as virtual key codes; the letters have their capitals'.
KEYS = {"Tab": 9, "Enter": 13, "Escape": 27, "Backspace": 8, "Delete": 46, "Insert": 45, "Space": 32, "Up": 38,
        "Down": 40, "Left": 37, "Right": 39, "Home": 36, "End": 35, "PageUp": 33, "PageDown": 34, "F4": 115,
        "F9": 120, "F10": 121, "Apps": 93, **{chr(code): code for code in range(ord("A"), ord("Z") + 1)}}
_SHIFT, _CTRL, _ALT = 1, 2, 4
_LAST_KEY_CODE = 254
_MODIFIERS = {"Shift": _SHIFT, "Ctrl": _CTRL, "Alt": _ALT}


def _call(name, *args):
    """Calls a form function; a failure raises Error with the description of the error object."""
    _runtime.require_owner_thread("the form")
    _runtime.SetErrorInfo(0, None)
    result = _functions[name](*args)
    if result < 0:
        raise error_of(result, _runtime.take_error_description())
    return result


def _text(text):
    return _runtime.olestr(os.fspath(text))


class Form(collections.abc.Mapping):
    """A form of the platform's container with controls on it, a mapping of their names to them. Each control has a site: ambient
    UserMode (design mode until `run()`), Font (`set_font`), DisplayName (its name) and LocaleID, and
    an extender with Name and DataField. Controls are `taviform.Control`s, looked up by name without
    regard to case: `form["Amount"]`."""

    def __init__(self, name="Form1", *, _handle=None):
        initialise()
        if _handle is None:
            _handle = c_void_p()
            _call("taviform_form_new", _text(name), ctypes.byref(_handle))
        self._handle = _handle
        self._controls = {}
        count = c_uint32()
        _call("taviform_form_control_count", self._handle, ctypes.byref(count))
        for index in range(count.value):
            name_text, dispatch = c_void_p(), c_void_p()
            _call("taviform_form_control", self._handle, index, ctypes.byref(name_text), ctypes.byref(dispatch))
            control_name = _runtime.bstr_text(name_text.value)
            _runtime.SysFreeString(name_text)
            self._controls[control_name.casefold()] = (control_name, Control(Interface(dispatch)))

    @classmethod
    def open(cls, path):
        """A new form from a form file, each control loaded from its saved properties."""
        initialise()
        handle = c_void_p()
        _call("taviform_form_open", _text(path), ctypes.byref(handle))
        return cls(_handle=handle)

    def save(self, path):
        """Writes the form and its controls' saved properties to a form file."""
        _call("taviform_form_save", self._live(), _text(path))

    def add(self, progid, name, *, left=0, top=0, width=1215, height=375, datafield=None):
        """A new control of the registered class on the form, initialised as new."""
        dispatch = c_void_p()
        data_field = _text(datafield) if datafield is not None else None
        _call("taviform_form_add_control", self._live(), _text(progid), _text(name), left, top, width, height,
              data_field, ctypes.byref(dispatch))
        control = Control(Interface(dispatch))
        self._controls[name.casefold()] = (name, control)
        return control

    def __getitem__(self, name):
        return self._controls[name.casefold()][1]

    def __contains__(self, name):
        return isinstance(name, str) and name.casefold() in self._controls

    def __iter__(self):
        """The controls' names in the order they were made; `form.items()` gives (name, control)."""
        return iter(self.names)

    def __len__(self):
        return len(self._controls)

    # A form is one form, not equal to another with the same controls as a mapping would be.
    __eq__ = object.__eq__
    __hash__ = object.__hash__

    @property
    def names(self):
        """The controls' names in the order they were made."""
        return [name for name, _ in self._controls.values()]

    # ---- ambient properties ----

    def run(self, is_run=True):
        """Sets the ambient UserMode: True is run mode, False design mode."""
        _call("taviform_form_set_user_mode", self._live(), 1 if is_run else 0)

    def set_font(self, name, size, *, bold=False, italic=False):
        """Sets the ambient Font of the form's controls."""
        _call("taviform_form_set_font", self._live(), _text(name), size, int(bold), int(italic))

    # ---- the user's input ----

    def focus(self, target):
        """Moves the focus to a target: "Amount", a part of a control ("Amount.Button"), a form."""
        _call("taviform_form_focus", self._live(), _text(target))

    def click(self, target, x=0, y=0):
        """A click at (x, y) twips inside the target."""
        _call("taviform_form_click", self._live(), _text(target), x, y)

    def type(self, text):
        """Types the text into the focused widget, key by key."""
        self._live()
        _call("taviform_type", _text(text))

    def press(self, key, *, shift=False, ctrl=False, alt=False):
        """Presses a key by name ("Tab", "Enter", "F4", "A", ...) or virtual key code; a name may
        hold its modifiers: "Shift+End", "Ctrl+Shift+Left", "Ctrl+V"."""
        mask = (_SHIFT if shift else 0) | (_CTRL if ctrl else 0) | (_ALT if alt else 0)
        if isinstance(key, str):
            *held, name = key.split("+") if len(key) > 1 else [key]
            unknown = [part for part in held if part not in _MODIFIERS]
            code = KEYS.get(name.upper() if len(name) == 1 else name)
            if code is None or unknown:
                raise ValueError(f"no key {key!r}; the names are {', '.join(KEYS)}, after Shift+, Ctrl+ or Alt+")
            for part in held:
                mask |= _MODIFIERS[part]
        else:
            code = key
        if not 1 <= code <= _LAST_KEY_CODE:
            raise ValueError(f"no key code {code}; a virtual key code is 1 to {_LAST_KEY_CODE}")
        self._live()
        _call("taviform_press_key", code, mask)

    def paste(self, text):
        """Pastes the text into the focused text box: one change, through the box's key filter."""
        self._live()
        _call("taviform_paste", _text(text))

    def drag(self, target, x, y, to_x, to_y=None):
        """The left button pressed at (x, y) twips inside the target and let go at (to_x, to_y):
        a text box selects the characters between (each half an em of its font wide)."""
        _call("taviform_form_drag", self._live(), _text(target), x, y, to_x, y if to_y is None else to_y)

    @property
    def clipboard(self):
        """The text the text boxes cut, copy and paste through; settable."""
        text = c_void_p()
        _call("taviform_clipboard_text", ctypes.byref(text))
        try:
            return _runtime.bstr_text(text.value)
        finally:
            _runtime.SysFreeString(text)

    @clipboard.setter
    def clipboard(self, text):
        _call("taviform_set_clipboard_text", _text(text))

    # ---- lifetime ----

    def _live(self):
        if self._handle is None:
            raise ValueError("the form is closed")
        return self._handle

    def close(self):
        """Closes the controls and the form. A Control kept from it still answers, off any form."""
        if self._handle is not None:
            _runtime.require_owner_thread("the form")
            self._controls.clear()
            _close(self._handle)
            self._handle = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        try:
            self.close()
        except (AttributeError, TypeError):
            pass  # the interpreter is shutting down and ctypes is gone
