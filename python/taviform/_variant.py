"""VARIANTs to and from Python values.

Empty is None and Null is `taviform.Null`; Currency is decimal.Decimal (four places); a date is a
datetime.datetime; a Boolean is bool; an object is a `taviform.Control`."""

import ctypes
import datetime
import decimal
from ctypes import c_double, c_float, c_int16, c_int32, c_int64, c_uint16, c_uint32, c_void_p

from . import _runtime

VT_EMPTY, VT_NULL, VT_I2, VT_I4, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BSTR, VT_DISPATCH = range(10)
VT_ERROR, VT_BOOL, VT_VARIANT, VT_UNKNOWN = 10, 11, 12, 13
VT_I1, VT_UI1, VT_UI2, VT_UI4, VT_I8, VT_UI8, VT_INT, VT_UINT = 16, 17, 18, 19, 20, 21, 22, 23
VT_BYREF = 0x4000


class _NullType:
    """The Null of Automation, which is not Empty (None)."""

    _instance = None

    def __new__(cls):
        if cls._instance is None:
            cls._instance = super().__new__(cls)
        return cls._instance

    def __repr__(self):
        return "Null"

    def __bool__(self):
        return False


Null = _NullType()


class _Value(ctypes.Union):
    _fields_ = [("llVal", c_int64), ("lVal", c_int32), ("bVal", ctypes.c_ubyte), ("iVal", c_int16),
                ("fltVal", c_float), ("dblVal", c_double), ("boolVal", c_int16), ("scode", c_int32),
                ("ulVal", c_uint32), ("uiVal", c_uint16), ("pointer", c_void_p),
                ("record", c_void_p * 2)]


class VARIANT(ctypes.Structure):
    _anonymous_ = ("value",)
    _fields_ = [("vt", c_uint16), ("wReserved1", c_uint16), ("wReserved2", c_uint16),
                ("wReserved3", c_uint16), ("value", _Value)]


assert ctypes.sizeof(VARIANT) == 24

VariantInit = _runtime._declare("VariantInit", None, ctypes.POINTER(VARIANT))
VariantClear = _runtime._declare("VariantClear", _runtime.HRESULT, ctypes.POINTER(VARIANT))
VariantCopy = _runtime._declare("VariantCopy", _runtime.HRESULT, ctypes.POINTER(VARIANT), ctypes.POINTER(VARIANT))
VariantChangeType = _runtime._declare("VariantChangeType", _runtime.HRESULT, ctypes.POINTER(VARIANT),
                                      ctypes.POINTER(VARIANT), c_uint16, c_uint16)

_EPOCH = datetime.datetime(1899, 12, 30)
_CURRENCY_SCALE = decimal.Decimal(10000)
_SECONDS_A_DAY = 86400


def date_to_serial(moment):
    """An Automation date: days since 30 December 1899; before it, the whole days count back and
    the time of day still counts forward (-1.25 is 29 December 1899, 06:00). A date has no time
    zone: an aware datetime is taken as its UTC time, as the C++ face takes a time point."""
    if not isinstance(moment, datetime.datetime):
        moment = datetime.datetime(moment.year, moment.month, moment.day)
    elif moment.utcoffset() is not None:
        moment = moment.astimezone(datetime.timezone.utc).replace(tzinfo=None)
    day = datetime.datetime(moment.year, moment.month, moment.day)
    days = (day - _EPOCH).days
    fraction = (moment - day).total_seconds() / _SECONDS_A_DAY
    return days + fraction if days >= 0 else days - fraction


def serial_to_date(serial):
    """The datetime of an Automation date, to the nearest millisecond."""
    days = int(serial)
    fraction = abs(serial - days)
    milliseconds = round(fraction * _SECONDS_A_DAY * 1000)
    return _EPOCH + datetime.timedelta(days=days, milliseconds=milliseconds)


def _currency_units(value):
    """The ten-thousandths of a Currency, rounded half to even; Error 6 (Overflow) for a Decimal no
    Currency holds: NaN, an infinity or beyond its 64 bits."""
    try:
        units = int((value * _CURRENCY_SCALE).to_integral_value(decimal.ROUND_HALF_EVEN))
    except (ValueError, OverflowError, decimal.DecimalException):
        units = None
    if units is not None and -2**63 <= units < 2**63:
        return units
    from ._error import error_of

    raise error_of(_runtime.DISP_E_OVERFLOW, f"Overflow: no Currency holds Decimal('{value}')")


def to_variant(value, target):
    """Writes a Python value into a VARIANT that holds nothing to free."""
    from ._control import Control

    if value is None:
        target.vt = VT_EMPTY
    elif value is Null:
        target.vt = VT_NULL
    elif isinstance(value, bool):
        target.vt, target.boolVal = VT_BOOL, -1 if value else 0
    elif isinstance(value, int):
        if -2**31 <= value < 2**31:
            target.vt, target.lVal = VT_I4, value
        else:
            target.vt, target.dblVal = VT_R8, float(value)
    elif isinstance(value, float):
        target.vt, target.dblVal = VT_R8, value
    elif isinstance(value, decimal.Decimal):
        target.vt, target.llVal = VT_CY, _currency_units(value)
    elif isinstance(value, (datetime.datetime, datetime.date)):
        target.vt, target.dblVal = VT_DATE, date_to_serial(value)
    elif isinstance(value, str):
        target.vt, target.pointer = VT_BSTR, _runtime.bstr(value)
    elif isinstance(value, Control):
        value.interface.add_ref()
        target.vt, target.pointer = VT_DISPATCH, value.interface.pointer.value
    else:
        raise TypeError(f"no Automation type for {type(value).__name__}")


def _size_of(vt):
    """The bytes of a value of the type where a by-reference VARIANT points."""
    return {VT_I2: 2, VT_BOOL: 2, VT_UI2: 2, VT_I1: 1, VT_UI1: 1, VT_R4: 4, VT_I4: 4, VT_UI4: 4, VT_INT: 4,
            VT_UINT: 4, VT_ERROR: 4}.get(vt, 8)


def _referenced(variant):
    """The VARIANT a by-reference VARIANT stands for, as a value of its own type."""
    base = variant.vt & ~VT_BYREF
    if base == VT_VARIANT:
        return ctypes.cast(variant.pointer, ctypes.POINTER(VARIANT)).contents
    plain = VARIANT()
    plain.vt = base
    ctypes.memmove(ctypes.byref(plain, 8), variant.pointer, _size_of(base))
    return plain


def assign_through(reference, value):
    """Writes a Python value where a by-reference VARIANT points, converted to the type it points
    at; what was there is freed (a text, an object)."""
    base = reference.vt & ~VT_BYREF
    if base == VT_VARIANT:
        target = ctypes.cast(reference.pointer, ctypes.POINTER(VARIANT)).contents
        VariantClear(ctypes.byref(target))
        to_variant(value, target)
        return
    new = converted(value, base)
    if new.vt != base:
        VariantClear(ctypes.byref(new))
        raise TypeError(f"{value!r} cannot be passed back as the VARIANT type {base}")
    VariantClear(ctypes.byref(_referenced(reference)))
    ctypes.memmove(reference.pointer, ctypes.byref(new, 8), _size_of(base))


def from_variant(variant):
    """The Python value of a VARIANT, through a by-reference level; the VARIANT keeps what it holds."""
    from ._control import Control

    if variant.vt & VT_BYREF:
        return from_variant(_referenced(variant))
    vt = variant.vt
    if vt == VT_EMPTY:
        return None
    if vt == VT_NULL:
        return Null
    if vt in (VT_I2, VT_I1):
        return variant.iVal if vt == VT_I2 else ctypes.c_int8(variant.bVal).value
    if vt in (VT_I4, VT_INT, VT_ERROR):
        return variant.lVal
    if vt == VT_UI1:
        return variant.bVal
    if vt == VT_UI2:
        return variant.uiVal
    if vt in (VT_UI4, VT_UINT):
        return variant.ulVal
    if vt in (VT_I8, VT_UI8):
        return variant.llVal if vt == VT_I8 else variant.llVal & 0xFFFFFFFFFFFFFFFF
    if vt == VT_R4:
        return variant.fltVal
    if vt == VT_R8:
        return variant.dblVal
    if vt == VT_CY:
        return decimal.Decimal(variant.llVal) / _CURRENCY_SCALE
    if vt == VT_DATE:
        return serial_to_date(variant.dblVal)
    if vt == VT_BSTR:
        return _runtime.bstr_text(variant.pointer)
    if vt == VT_BOOL:
        return variant.boolVal != 0
    if vt in (VT_DISPATCH, VT_UNKNOWN):
        if not variant.pointer:
            return None
        interface = _runtime.Interface(variant.pointer)
        interface.add_ref()
        dispatch = interface.query(_runtime.IID_IDispatch)
        return Control(dispatch) if dispatch is not None else interface
    raise TypeError(f"no Python value for the VARIANT type {vt}")


def converted(value, vt):
    """A new VARIANT of the value converted by the runtime to `vt` (the declared type of a parameter);
    VT_VARIANT and object types take the value as it is."""
    variant = VARIANT()
    to_variant(value, variant)
    if vt in (VT_I2, VT_I4, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BSTR, VT_BOOL, VT_UI1) and variant.vt != vt:
        changed = VARIANT()
        result = VariantChangeType(ctypes.byref(changed), ctypes.byref(variant), 0, vt)
        VariantClear(ctypes.byref(variant))
        if result < 0:
            from ._error import error_of

            raise error_of(result)
        return changed
    return variant
