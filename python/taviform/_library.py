"""The module's type library as Python: the classes of its controls and the enums of the values
its help strings list ("(0=Text;1=Number;...)", the values the generated C header names too)."""

import ctypes
import enum
import re
from ctypes import POINTER, c_uint16, c_uint32, c_void_p

from . import _runtime
from ._error import check
from ._runtime import GUID, Interface
from ._typeinfo import IMPLTYPEFLAG_FDEFAULT, IMPLTYPEFLAG_FSOURCE, TKIND_COCLASS, TYPEFLAG_FCONTROL, TypeLibrary

LIBID = GUID.parse("B8DD6BBD-4383-44C5-8604-01272A2F6CAC")
LCID = 0x0409  # the library is registered under its own locale only
_VALUE = re.compile(r"(\d+)\s*=\s*([^;,)]+)")
_LoadRegTypeLib = _runtime._declare("LoadRegTypeLib", _runtime.HRESULT, POINTER(GUID), c_uint16, c_uint16, c_uint32,
                                    POINTER(c_void_p))


def documented_values(help_text):
    """(LABEL, number) of each value a help string lists in parentheses, "LEFT_DATE_BUTTON" for
    "1 = Left & Date button"; none when it lists fewer than two."""
    start = help_text.find("(")
    if start < 0:
        return []
    found = [("_".join(re.findall(r"[A-Za-z0-9]+", label)).upper(), int(number))
             for number, label in _VALUE.findall(help_text[start:])]
    return found if len(found) >= 2 else []


def enum_name(member_name):
    """The enum of a member's values: "DataType" for Data_Type."""
    return member_name.replace("_", "")


def load():
    """The registered type library of the module, version 1.0 of its locale."""
    from ._control import initialise

    initialise()
    out = c_void_p()
    check(_LoadRegTypeLib(ctypes.byref(LIBID), 1, 0, LCID, ctypes.byref(out)), "the module's type library is not registered")
    return TypeLibrary(Interface(out))


def controls(library):
    """(class name, default interface, event interface or None) of each control class."""
    for info in library.types():
        _, kind, _, _, flags = info.attributes()
        if kind != TKIND_COCLASS or not flags & TYPEFLAG_FCONTROL:
            continue
        implemented = {bool(impl_flags & IMPLTYPEFLAG_FSOURCE): interface
                       for impl_flags, interface in info.implemented() if impl_flags & IMPLTYPEFLAG_FDEFAULT}
        yield info.documentation()[0], implemented[False], implemented.get(True)


def enum_values(library):
    """Enum name -> [(LABEL, number)] of every member whose help string lists values."""
    values = {}
    for _, interface, _ in controls(library):
        for member in interface.members().values():
            listed = documented_values(member.help)
            if listed:
                values.setdefault(enum_name(member.name), listed)
    return values


_enums = None


def enums():
    """The IntEnums of the documented values, read from the type library once."""
    global _enums
    if _enums is None:
        _enums = {name: enum.IntEnum(name, listed, module="taviform")
                  for name, listed in enum_values(load()).items()}
    return _enums
