"""Objects implemented in Python for the controls to call: the event sink and the property bag."""

import ctypes
from ctypes import POINTER, c_int32, c_uint16, c_uint32, c_void_p

from . import _runtime
from ._runtime import GUID, HRESULT
from ._variant import VARIANT, VariantClear, VariantCopy, VariantInit, from_variant

_QueryInterface = ctypes.CFUNCTYPE(HRESULT, c_void_p, POINTER(GUID), POINTER(c_void_p))
_Count = ctypes.CFUNCTYPE(c_uint32, c_void_p)


class _Object(ctypes.Structure):
    _fields_ = [("vtable", c_void_p)]


class PythonObject:
    """A binary object whose vtable calls Python functions. It lives as long as its Python owner,
    which keeps the control that holds it; so counting references has nothing to free."""

    def __init__(self, iids, functions):
        self._iids = iids
        self._callbacks = [_QueryInterface(self._query), _Count(lambda this: 2), _Count(lambda this: 1)] + functions
        self._vtable = (c_void_p * len(self._callbacks))(
            *[ctypes.cast(callback, c_void_p) for callback in self._callbacks])
        self._object = _Object(ctypes.cast(self._vtable, c_void_p))
        self.pointer = ctypes.cast(ctypes.pointer(self._object), c_void_p)

    def _query(self, this, iid, out):
        if iid.contents in self._iids:
            out[0] = this
            return _runtime.S_OK
        out[0] = None
        return _runtime.E_NOINTERFACE


def olestr_text(pointer):
    """The text of a zero-terminated UTF-16 string."""
    units = ctypes.cast(pointer, POINTER(c_uint16))
    length = 0
    while units[length]:
        length += 1
    return ctypes.string_at(pointer, length * 2).decode("utf-16-le", errors="replace")


_TypeInfoCount = ctypes.CFUNCTYPE(HRESULT, c_void_p, POINTER(c_uint32))
_GetTypeInfo = ctypes.CFUNCTYPE(HRESULT, c_void_p, c_uint32, c_uint32, POINTER(c_void_p))
_GetIDsOfNames = ctypes.CFUNCTYPE(HRESULT, c_void_p, POINTER(GUID), c_void_p, c_uint32, c_uint32, c_void_p)
_Invoke = ctypes.CFUNCTYPE(HRESULT, c_void_p, c_int32, POINTER(GUID), c_uint32, c_uint16, c_void_p,
                           c_void_p, c_void_p, c_void_p)


class DISPPARAMS(ctypes.Structure):
    _fields_ = [("rgvarg", POINTER(VARIANT)), ("rgdispidNamedArgs", POINTER(c_int32)), ("cArgs", c_uint32),
                ("cNamedArgs", c_uint32)]


class EventSink(PythonObject):
    """The IDispatch that a control's connection point calls with its events. `handle(dispid, arguments)`
    receives the arguments' VARIANTs, in their declared order, for the length of the call."""

    def __init__(self, events_iid, handle):
        self._handle = handle
        super().__init__({_runtime.IID_IUnknown, _runtime.IID_IDispatch, events_iid},
                         [_TypeInfoCount(self._type_info_count), _GetTypeInfo(lambda *args: _runtime.E_NOTIMPL),
                          _GetIDsOfNames(lambda *args: _runtime.E_NOTIMPL), _Invoke(self._invoke)])

    @staticmethod
    def _type_info_count(this, count):
        count[0] = 0
        return _runtime.S_OK

    def _invoke(self, this, dispid, iid, lcid, flags, params, result, exception, arg_error):
        arguments = []
        if params:
            given = ctypes.cast(params, POINTER(DISPPARAMS)).contents
            arguments = [given.rgvarg[i] for i in reversed(range(given.cArgs))]
        self._handle(dispid, arguments)
        return _runtime.S_OK


_Read = ctypes.CFUNCTYPE(HRESULT, c_void_p, c_void_p, POINTER(VARIANT), c_void_p)
_Write = ctypes.CFUNCTYPE(HRESULT, c_void_p, c_void_p, POINTER(VARIANT))


class PropertyBag(PythonObject):
    """The saved properties of a control: an IPropertyBag over VARIANTs kept by their key names,
    which compare without regard to case. As a mapping it gives each key's Python value."""

    def __init__(self):
        self._values = {}
        super().__init__({_runtime.IID_IUnknown, _runtime.IID_IPropertyBag},
                         [_Read(self._read), _Write(self._write)])

    def _read(self, this, name, value, log):
        stored = self._values.get(olestr_text(name).casefold())
        if stored is None:
            return _runtime.E_INVALIDARG
        return VariantCopy(value, ctypes.byref(stored[1]))

    def _write(self, this, name, value):
        key = olestr_text(name)
        copy = VARIANT()
        VariantInit(ctypes.byref(copy))
        result = VariantCopy(ctypes.byref(copy), value)
        if result >= 0:
            self._forget(key)
            self._values[key.casefold()] = (key, copy)
        return result

    def _forget(self, key):
        old = self._values.pop(key.casefold(), None)
        if old is not None:
            VariantClear(ctypes.byref(old[1]))

    def items(self):
        return [(key, from_variant(value)) for key, value in self._values.values()]

    def __getitem__(self, key):
        return from_variant(self._values[key.casefold()][1])

    def __contains__(self, key):
        return key.casefold() in self._values

    def __len__(self):
        return len(self._values)

    def __del__(self):
        for _, value in self._values.values():
            VariantClear(ctypes.byref(value))
