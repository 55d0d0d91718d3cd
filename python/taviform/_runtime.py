"""The runtime library, GUIDs, strings and calls through interface pointers."""

import ctypes
import os
import threading
from ctypes import POINTER, c_int32, c_uint16, c_uint32, c_void_p

HRESULT = c_int32

_LIBRARIES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib")
# TAVIFORM_LIBRARY names a runtime elsewhere (a build tree, an installed prefix), whose module the
# user's registry names; without it the package uses the runtime and the module it holds.
_EXPLICIT_LIBRARY = os.environ.get("TAVIFORM_LIBRARY")
BUNDLED_MODULE = None if _EXPLICIT_LIBRARY else os.path.join(_LIBRARIES, "libtaviform.so")

try:
    lib = ctypes.CDLL(_EXPLICIT_LIBRARY or os.path.join(_LIBRARIES, "libtaviplatform.so.2"), mode=ctypes.RTLD_GLOBAL)
except OSError as error:
    raise ImportError("taviform: cannot load the runtime library; the package holds it once built "
                      f"(pip install ./python), or TAVIFORM_LIBRARY names one ({error})") from error


class GUID(ctypes.Structure):
    _fields_ = [("Data1", c_uint32), ("Data2", c_uint16), ("Data3", c_uint16), ("Data4", ctypes.c_ubyte * 8)]

    @classmethod
    def parse(cls, text):
        """A GUID from "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", braces optional."""
        digits = text.strip("{}").replace("-", "")
        raw = bytes.fromhex(digits)
        return cls(int.from_bytes(raw[0:4], "big"), int.from_bytes(raw[4:6], "big"),
                   int.from_bytes(raw[6:8], "big"), (ctypes.c_ubyte * 8)(*raw[8:16]))

    def __eq__(self, other):
        return isinstance(other, GUID) and bytes(self) == bytes(other)

    def __hash__(self):
        return hash(bytes(self))


IID_NULL = GUID()
IID_IUnknown = GUID.parse("00000000-0000-0000-C000-000000000046")
IID_IDispatch = GUID.parse("00020400-0000-0000-C000-000000000046")
IID_IConnectionPointContainer = GUID.parse("B196B284-BAB4-101A-B69C-00AA00341D07")
IID_IPersistPropertyBag = GUID.parse("37D84F60-42CB-11CE-8135-00AA004BB851")
IID_IPropertyBag = GUID.parse("55272A00-42CB-11CE-8135-00AA004BB851")

CLSCTX_INPROC_SERVER = 1
S_OK = 0
E_NOINTERFACE = -2147467262
E_INVALIDARG = -2147024809
E_NOTIMPL = -2147467263
DISP_E_EXCEPTION = -2147352567
DISP_E_MEMBERNOTFOUND = -2147352573
DISP_E_OVERFLOW = -2147352566
RPC_E_WRONG_THREAD = -2147417842


def _declare(name, restype, *argtypes):
    function = getattr(lib, name)
    function.restype = restype
    function.argtypes = list(argtypes)
    return function


SysAllocStringLen = _declare("SysAllocStringLen", c_void_p, c_void_p, c_uint32)
SysFreeString = _declare("SysFreeString", None, c_void_p)
SysStringLen = _declare("SysStringLen", c_uint32, c_void_p)
CoInitialize = _declare("CoInitialize", HRESULT, c_void_p)
CLSIDFromProgID = _declare("CLSIDFromProgID", HRESULT, c_void_p, POINTER(GUID))
CoCreateInstance = _declare("CoCreateInstance", HRESULT, POINTER(GUID), c_void_p, c_uint32,
                            POINTER(GUID), POINTER(c_void_p))
SetErrorInfo = _declare("SetErrorInfo", HRESULT, c_uint32, c_void_p)
GetErrorInfo = _declare("GetErrorInfo", HRESULT, c_uint32, POINTER(c_void_p))
taviform_version = _declare("taviform_version", ctypes.c_char_p)


def bstr(text):
    """A new BSTR holding the text; the caller frees it (VariantClear does for a VARIANT)."""
    units = text.encode("utf-16-le")
    buffer = ctypes.create_string_buffer(units, len(units) + 2)
    return SysAllocStringLen(buffer, len(units) // 2)


def bstr_text(pointer):
    """The text of a BSTR; a null BSTR is the empty text."""
    if not pointer:
        return ""
    return ctypes.string_at(pointer, SysStringLen(pointer) * 2).decode("utf-16-le", errors="replace")


def olestr(text):
    """A zero-terminated UTF-16 buffer for an LPCOLESTR argument; keep it alive for the call. A NUL
    inside the text would end it there for the runtime, which would go on with the part before."""
    if "\0" in text:
        raise ValueError(f"{text!r} holds a NUL character, which no text passed to the runtime may hold")
    return ctypes.create_string_buffer(text.encode("utf-16-le") + b"\0\0")


# The runtime has one user-interface thread: the thread that made the first object is the one
# every later call must come from.
_owner = None
_owner_lock = threading.Lock()


def require_owner_thread(what):
    """Claims the calling thread for the runtime if no thread has it yet; raises Error with
    RPC_E_WRONG_THREAD when another thread has it. `what` names the object called ("the form")."""
    global _owner
    current = threading.current_thread()
    with _owner_lock:
        if _owner is None:
            _owner = (current.ident, current.name)
        owner_ident, owner_name = _owner
    if owner_ident != current.ident:
        from ._error import error_of

        raise error_of(RPC_E_WRONG_THREAD,
                       f"{what} belongs to thread {owner_name!r} ({owner_ident}), which made the first Taviform "
                       f"object; it is called from thread {current.name!r} ({current.ident}). Taviform objects "
                       "are used only on the thread that made them")


def slot(pointer, index, restype, *argtypes):
    """The function in slot `index` of an interface's vtable, bound to the interface pointer."""
    address = pointer.value if isinstance(pointer, c_void_p) else pointer
    vtable = ctypes.cast(address, POINTER(POINTER(c_void_p)))[0]
    function = ctypes.CFUNCTYPE(restype, c_void_p, *argtypes)(vtable[index])
    return lambda *args: function(address, *args)


def take_error_description():
    """The description in this thread's error object, which is then cleared; "" when there is none."""
    out = c_void_p()
    if GetErrorInfo(0, ctypes.byref(out)) != S_OK or not out.value:
        return ""
    info = Interface(out)
    text = c_void_p()
    if info.call(5, POINTER(c_void_p))(ctypes.byref(text)) < 0:  # IErrorInfo::GetDescription
        return ""
    try:
        return bstr_text(text.value)
    finally:
        SysFreeString(text)


class Interface:
    """One counted reference to an interface, released when the object goes."""

    def __init__(self, pointer):
        self.pointer = c_void_p(pointer.value if isinstance(pointer, c_void_p) else pointer)

    def call(self, index, *argtypes):
        return slot(self.pointer, index, HRESULT, *argtypes)

    def query(self, iid):
        """Another interface of the object, or None when it has none."""
        out = c_void_p()
        result = self.call(0, POINTER(GUID), POINTER(c_void_p))(ctypes.byref(iid), ctypes.byref(out))
        return Interface(out) if result >= 0 and out.value else None

    def add_ref(self):
        slot(self.pointer, 1, c_uint32)()

    def release(self):
        if self.pointer.value:
            slot(self.pointer, 2, c_uint32)()
            self.pointer = c_void_p()

    def __del__(self):
        try:
            self.release()
        except (AttributeError, TypeError):
            pass  # the interpreter is shutting down and ctypes is gone
