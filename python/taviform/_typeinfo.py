"""Members and events read from a control's type information (ITypeInfo, ITypeLib)."""

import ctypes
from ctypes import POINTER, c_int16, c_int32, c_uint16, c_uint32, c_void_p

from . import _runtime
from ._error import check
from ._runtime import GUID, Interface

INVOKE_FUNC, INVOKE_PROPERTYGET, INVOKE_PROPERTYPUT, INVOKE_PROPERTYPUTREF = 1, 2, 4, 8
TKIND_COCLASS = 5
IMPLTYPEFLAG_FSOURCE = 2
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

    def __init__(self, invkind, params, result):
        self.invkind = invkind
        self.params = params
        self.result = result


class Member:
    """A name's entries: a property's get, put and putref, or a method."""

    def __init__(self, name, memid):
        self.name = name
        self.memid = memid
        self.entries = {}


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
        """(guid, typekind, function count, implemented count) of the type."""
        pointer = POINTER(TYPEATTR)()
        check(self.interface.call(3, POINTER(POINTER(TYPEATTR)))(ctypes.byref(pointer)), "GetTypeAttr")
        attr = pointer.contents
        answer = (GUID.from_buffer_copy(attr.guid), attr.typekind, attr.cFuncs, attr.cImplTypes)
        _runtime.slot(self.interface.pointer, 19, None, c_void_p)(ctypes.cast(pointer, c_void_p))
        return answer

    def name_of(self, memid):
        names = (c_void_p * 1)()
        count = c_uint32()
        check(self.interface.call(7, c_int32, POINTER(c_void_p), c_uint32, POINTER(c_uint32))(
            memid, names, 1, ctypes.byref(count)), "GetNames")
        name = _runtime.bstr_text(names[0])
        _runtime.SysFreeString(names[0])
        return name

    def functions(self):
        """(memid, Function) for every function description, in order."""
        _, _, count, _ = self.attributes()
        for index in range(count):
            pointer = POINTER(FUNCDESC)()
            check(self.interface.call(5, c_uint32, POINTER(POINTER(FUNCDESC)))(index, ctypes.byref(pointer)),
                  "GetFuncDesc")
            desc = pointer.contents
            params = [_declared_vt(desc.lprgelemdescParam[i].tdesc) for i in range(desc.cParams)]
            function = Function(desc.invkind, params, desc.elemdescFunc.tdesc.vt)
            memid = desc.memid
            _runtime.slot(self.interface.pointer, 20, None, c_void_p)(ctypes.cast(pointer, c_void_p))
            yield memid, function

    def members(self):
        """Member by case-folded name."""
        members = {}
        for memid, function in self.functions():
            name = self.name_of(memid)
            member = members.setdefault(name.casefold(), Member(name, memid))
            member.entries[function.invkind] = function
        return members

    def implemented(self):
        """(flags, TypeInfo) of each interface a class implements."""
        _, _, _, count = self.attributes()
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

    def library_types(self):
        """Every TypeInfo of the library that holds this one."""
        library = c_void_p()
        index = c_uint32()
        check(self.interface.call(18, POINTER(c_void_p), POINTER(c_uint32))(ctypes.byref(library),
                                                                            ctypes.byref(index)),
              "GetContainingTypeLib")
        library = Interface(library)
        count = _runtime.slot(library.pointer, 3, c_uint32)()
        for position in range(count):
            out = c_void_p()
            check(library.call(4, c_uint32, POINTER(c_void_p))(position, ctypes.byref(out)), "GetTypeInfo")
            yield TypeInfo(Interface(out))

    def event_interface(self):
        """The TypeInfo of the events of the class whose default interface this is, or None."""
        guid = self.attributes()[0]
        for candidate in self.library_types():
            if candidate.attributes()[1] != TKIND_COCLASS:
                continue
            implemented = list(candidate.implemented())
            if any(not flags & IMPLTYPEFLAG_FSOURCE and info.attributes()[0] == guid for flags, info in implemented):
                for flags, info in implemented:
                    if flags & IMPLTYPEFLAG_FSOURCE:
                        return info
        return None
