"""Members and events read from a control's type information (ITypeInfo, ITypeLib)."""

import ctypes
from ctypes import POINTER, c_int16, c_int32, c_uint16, c_uint32, c_void_p

from . import _runtime
from ._error import check
from ._runtime import GUID, Interface

INVOKE_FUNC, INVOKE_PROPERTYGET, INVOKE_PROPERTYPUT, INVOKE_PROPERTYPUTREF = 1, 2, 4, 8
TKIND_DISPATCH, TKIND_COCLASS = 4, 5
TYPEFLAG_FCONTROL = 0x20
IMPLTYPEFLAG_FDEFAULT, IMPLTYPEFLAG_FSOURCE = 1, 2
MEMBERID_NIL = -1
VT_PTR = 26


class TYPEDESC(ctypes.Structure):
    _fields_ = [("pointer", c_void_p), ("vt", c_uint16)]


class ELEMDESC(ctypes.Structure):
    _fields_ = [("tdesc", TYPEDESC), ("reserved", c_void_p), ("wParamFlags", c_uint16)]


class FUNCDESC(ctypes.Structure):
    _fields_ = [("memid", c_int32), ("lprgscode", c_void_p), ("lprgelemdescParam", POINTER(ELEMDESC)),
                ("funckind", c_int32), ("invkind", c_int32), ("callconv", c_int32), ("cParams", c_int16),
                ("cParamsOpt", c_int16), ("oVft", c_int16), ("cScodes", c_int16), ("elemdescFunc", ELEMDESC),
                ("wFuncFlags", c_uint16)]


class TYPEATTR(ctypes.Structure):
    _fields_ = [("guid", GUID), ("lcid", c_uint32), ("dwReserved", c_uint32), ("memidConstructor", c_int32),
                ("memidDestructor", c_int32), ("lpstrSchema", c_void_p), ("cbSizeInstance", c_uint32),
                ("typekind", c_int32), ("cFuncs", c_uint16), ("cVars", c_uint16), ("cImplTypes", c_uint16),
                ("cbSizeVft", c_uint16), ("cbAlignment", c_uint16), ("wTypeFlags", c_uint16),
                ("wMajorVerNum", c_uint16), ("wMinorVerNum", c_uint16), ("tdescAlias", TYPEDESC),
                ("idldescType", TYPEDESC)]


assert ctypes.sizeof(FUNCDESC) == 88 and ctypes.sizeof(TYPEATTR) == 96


class Function:
    """One entry of a member: how it is invoked, the declared VT of each parameter and the result."""

    def __init__(self, invkind, params, result, help_text):
        self.invkind = invkind
        self.params = params
        self.result = result
        self.help = help_text


class Member:
    """A name's entries: a property's get, put and putref, or a method."""

    def __init__(self, name, memid):
        self.name = name
        self.memid = memid
        self.entries = {}

    @property
    def help(self):
        """The help string of the member, the first of its entries that has one."""
        return next((function.help for function in self.entries.values() if function.help), "")


def plain_name(name):
    """The name of an interface without its leading underscores: "_TaviText" is "TaviText"."""
    return name.lstrip("_")


def _declared_vt(typedesc):
    """The VT of a parameter; a by-reference parameter is passed as the value it points at."""
    if typedesc.vt == VT_PTR and typedesc.pointer:
        return ctypes.cast(typedesc.pointer, POINTER(TYPEDESC)).contents.vt
    return typedesc.vt


class TypeInfo:
    """An ITypeInfo with the few questions this package asks of it."""

    def __init__(self, interface):
        self.interface = interface

    def attributes(self):
        """(guid, typekind, function count, implemented count, type flags) of the type."""
        pointer = POINTER(TYPEATTR)()
        check(self.interface.call(3, POINTER(POINTER(TYPEATTR)))(ctypes.byref(pointer)), "GetTypeAttr")
        attr = pointer.contents
        answer = (GUID.from_buffer_copy(attr.guid), attr.typekind, attr.cFuncs, attr.cImplTypes, attr.wTypeFlags)
        _runtime.slot(self.interface.pointer, 19, None, c_void_p)(ctypes.cast(pointer, c_void_p))
        return answer

    def documentation(self, memid=MEMBERID_NIL):
        """(name, help string) of a member, or of the type itself."""
        name, help_text = c_void_p(), c_void_p()
        check(self.interface.call(12, c_int32, POINTER(c_void_p), POINTER(c_void_p), c_void_p, c_void_p)(
            memid, ctypes.byref(name), ctypes.byref(help_text), None, None), "GetDocumentation")
        try:
            return _runtime.bstr_text(name.value), _runtime.bstr_text(help_text.value)
        finally:
            _runtime.SysFreeString(name)
            _runtime.SysFreeString(help_text)

    def functions(self):
        """(memid, Function) for every function description, in order."""
        count = self.attributes()[2]
        for index in range(count):
            pointer = POINTER(FUNCDESC)()
            check(self.interface.call(5, c_uint32, POINTER(POINTER(FUNCDESC)))(index, ctypes.byref(pointer)),
                  "GetFuncDesc")
            desc = pointer.contents
            params = [_declared_vt(desc.lprgelemdescParam[i].tdesc) for i in range(desc.cParams)]
            memid, invkind, result = desc.memid, desc.invkind, _declared_vt(desc.elemdescFunc.tdesc)
            _runtime.slot(self.interface.pointer, 20, None, c_void_p)(ctypes.cast(pointer, c_void_p))
            yield memid, Function(invkind, params, result, self.documentation(memid)[1])

    def members(self):
        """Member by case-folded name."""
        members = {}
        for memid, function in self.functions():
            name = self.documentation(memid)[0]
            member = members.setdefault(name.casefold(), Member(name, memid))
            member.entries[function.invkind] = function
        return members

    def implemented(self):
        """(flags, TypeInfo) of each interface a class implements."""
        count = self.attributes()[3]
        for index in range(count):
            flags = c_int32()
            ref = c_uint32()
            check(self.interface.call(9, c_uint32, POINTER(c_int32))(index, ctypes.byref(flags)), "GetImplTypeFlags")
            check(self.interface.call(8, c_uint32, POINTER(c_uint32))(index, ctypes.byref(ref)),
                  "GetRefTypeOfImplType")
            out = c_void_p()
            check(self.interface.call(14, c_uint32, POINTER(c_void_p))(ref.value, ctypes.byref(out)),
                  "GetRefTypeInfo")
            yield flags.value, TypeInfo(Interface(out))

    def library(self):
        """The type library that holds this type."""
        library = c_void_p()
        index = c_uint32()
        check(self.interface.call(18, POINTER(c_void_p), POINTER(c_uint32))(ctypes.byref(library),
                                                                            ctypes.byref(index)),
              "GetContainingTypeLib")
        return TypeLibrary(Interface(library))

    def event_interface(self):
        """The TypeInfo of the events of the class whose default interface this is, or None."""
        guid = self.attributes()[0]
        for candidate in self.library().types():
            if candidate.attributes()[1] != TKIND_COCLASS:
                continue
            implemented = list(candidate.implemented())
            if any(not flags & IMPLTYPEFLAG_FSOURCE and info.attributes()[0] == guid for flags, info in implemented):
                for flags, info in implemented:
                    if flags & IMPLTYPEFLAG_FSOURCE:
                        return info
        return None


class TypeLibrary:
    """An ITypeLib: the type descriptions it holds."""

    def __init__(self, interface):
        self.interface = interface

    def types(self):
        """Every TypeInfo of the library, in its order."""
        count = _runtime.slot(self.interface.pointer, 3, c_uint32)()
        for position in range(count):
            out = c_void_p()
            check(self.interface.call(4, c_uint32, POINTER(c_void_p))(position, ctypes.byref(out)), "GetTypeInfo")
            yield TypeInfo(Interface(out))
