"""A control used through its IDispatch, with members looked up from its type information."""

import ctypes
from ctypes import POINTER, c_int32, c_uint16, c_uint32, c_void_p

from . import _registry, _runtime
from ._error import Error, check, error_of, number_of
from ._objects import DISPPARAMS, EventSink, PropertyBag
from ._runtime import GUID, Interface
from ._typeinfo import (INVOKE_FUNC, INVOKE_PROPERTYGET, INVOKE_PROPERTYPUT, INVOKE_PROPERTYPUTREF, TypeInfo,
                        plain_name)
from ._variant import VARIANT, VT_BYREF, VT_DISPATCH, VT_VARIANT, VariantClear, assign_through, converted, from_variant

DISPID_PROPERTYPUT = -3
DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT, DISPATCH_PROPERTYPUTREF = 1, 2, 4, 8


class EXCEPINFO(ctypes.Structure):
    _fields_ = [("wCode", c_uint16), ("wReserved", c_uint16), ("bstrSource", c_void_p),
                ("bstrDescription", c_void_p), ("bstrHelpFile", c_void_p), ("dwHelpContext", c_uint32),
                ("pvReserved", c_void_p), ("pfnDeferredFillIn", c_void_p), ("scode", c_int32)]


_types = {}  # (class, members, events by DISPID, events IID) by interface GUID, read once per process


def _described(dispatch):
    """(class, members, events by DISPID, events IID) of the object's interface; the class is
    Control's when the object gives no type information."""
    count = c_uint32()
    check(dispatch.call(3, POINTER(c_uint32))(ctypes.byref(count)), "GetTypeInfoCount")
    if count.value == 0:
        return Control, {}, {}, None
    out = c_void_p()
    check(dispatch.call(4, c_uint32, c_uint32, POINTER(c_void_p))(0, 0, ctypes.byref(out)), "GetTypeInfo")
    info = TypeInfo(Interface(out))
    guid = info.attributes()[0]
    if guid not in _types:
        members = info.members()
        events = info.event_interface()
        event_members = events.members() if events is not None else {}
        events_iid = events.attributes()[0] if events is not None else None
        cls = _class_of(info.documentation(), members, event_members)
        _types[guid] = (cls, members, {member.memid: member for member in event_members.values()}, events_iid)
    return _types[guid]


def _class_of(documentation, members, events):
    """A Control class of the interface's own: an attribute for each member, documented with the
    member's help string, so that dir() and help() show them."""
    name, help_text = documentation
    lines = [help_text or f"A {plain_name(name)} object, used late-bound through its type information."]
    if events:
        lines += ["", "Events (box.on(name, handler)):"]
        lines += [f"    {event.name}" + (f": {event.help}" if event.help else "") for event in events.values()]
    namespace = {"__doc__": "\n".join(lines), "__module__": "taviform"}
    for member in members.values():
        if not hasattr(Control, member.name):
            namespace[member.name] = _attribute(member)
    return type(plain_name(name), (Control,), namespace)


def _attribute(member):
    """A property for a property of the type (indexed: `box.List[0]`), a function for a method."""
    get = member.entries.get(INVOKE_PROPERTYGET)
    if get is None:
        def method(self, *args):
            return self._call(member, INVOKE_FUNC, args)

        method.__name__ = member.name
        method.__doc__ = member.help
        return method
    put = lambda self, value: self._put(member, value)  # noqa: E731 - a put the type lacks raises its error 438
    if get.params:
        return property(lambda self: _Indexed(self, member), put, doc=member.help)
    return property(lambda self: self._call(member, INVOKE_PROPERTYGET, ()), put, doc=member.help)


def _failure(result, exception):
    """The Error of a failed Invoke, with the object's own number and description when it gave them."""
    if result != _runtime.DISP_E_EXCEPTION:
        return error_of(result)
    description = _runtime.bstr_text(exception.bstrDescription)
    for text in (exception.bstrSource, exception.bstrDescription, exception.bstrHelpFile):
        _runtime.SysFreeString(text)
    number = number_of(exception.scode) if exception.scode else exception.wCode
    return Error(number, description, exception.scode or result)


class _Indexed:
    """A property with parameters: `box.List[0]`, `box.List[0] = "x"`, or `box.List(0)`."""

    def __init__(self, control, member):
        self._control = control
        self._member = member

    def __call__(self, *index):
        return self._control._call(self._member, INVOKE_PROPERTYGET, index)

    def __getitem__(self, index):
        return self(*(index if isinstance(index, tuple) else (index,)))

    def __setitem__(self, index, value):
        index = index if isinstance(index, tuple) else (index,)
        self._control._call(self._member, INVOKE_PROPERTYPUT, index + (value,))


class Control:
    """A control, or any Automation object, used late-bound: `box.Data_Type = 8`, `box.DataOK`,
    `box.AddItem("red")`, `box.on("Change", handler)`. Names ignore case, as Automation's do. A
    control of a type library is of a class of its own (`TaviText`), whose attributes are its members."""

    def __new__(cls, dispatch):
        return object.__new__(_described(dispatch)[0] if cls is Control else cls)

    def __init__(self, dispatch):
        _, members, events, events_iid = _described(dispatch)
        state = {"interface": dispatch, "_members": members, "_events": events,
                 "_events_iid": events_iid, "_handlers": {}, "_sink": None, "_cookie": None,
                 "_point": None, "_pending": None}
        self.__dict__.update(state)

    def __dir__(self):
        own = [name for name in super().__dir__() if not name.startswith("_") or name.startswith("__")]
        return sorted(set(own) | {member.name for member in self._members.values()})

    def _member(self, name):
        member = self._members.get(name.casefold())
        if member is None:
            raise AttributeError(f"the object has no member {name}")
        return member

    def __getattr__(self, name):
        if name.startswith("__"):
            raise AttributeError(name)
        member = self._member(name)
        get = member.entries.get(INVOKE_PROPERTYGET)
        if get is not None:
            return _Indexed(self, member) if get.params else self._call(member, INVOKE_PROPERTYGET, ())
        return lambda *args: self._call(member, INVOKE_FUNC, args)

    def __setattr__(self, name, value):
        if name in self.__dict__:
            self.__dict__[name] = value
            return
        if isinstance(getattr(type(self), name, None), property):
            object.__setattr__(self, name, value)
        else:
            self._put(self._member(name), value)

    def _put(self, member, value):
        kind = INVOKE_PROPERTYPUTREF if isinstance(value, Control) and INVOKE_PROPERTYPUTREF in member.entries \
            else INVOKE_PROPERTYPUT
        self._call(member, kind, (value,))

    def _live(self):
        """The interface, on the thread that made the control, while the control is not closed."""
        _runtime.require_owner_thread("the control")
        if not self.interface.pointer.value:
            raise ValueError("the control is closed")
        return self.interface

    def _call(self, member, kind, args):
        self._live()
        function = member.entries.get(kind)
        if function is None:
            raise error_of(_runtime.DISP_E_MEMBERNOTFOUND)
        declared = function.params
        variants = (VARIANT * len(args))()
        try:
            for position, value in enumerate(args):
                vt = declared[position] if position < len(declared) else VT_VARIANT
                variants[len(args) - 1 - position] = converted(value, VT_VARIANT if vt == VT_DISPATCH else vt)
            return self._invoke(member.memid, kind, variants, len(args))
        finally:
            for variant in variants:
                VariantClear(ctypes.byref(variant))

    def _invoke(self, memid, kind, variants, count):
        is_put = kind in (INVOKE_PROPERTYPUT, INVOKE_PROPERTYPUTREF)
        named = c_int32(DISPID_PROPERTYPUT)
        params = DISPPARAMS(variants, ctypes.pointer(named) if is_put else None, count, 1 if is_put else 0)
        result = VARIANT()
        exception = EXCEPINFO()
        arg_error = c_uint32()
        invoke = self.interface.call(6, c_int32, POINTER(GUID), c_uint32, c_uint16, POINTER(DISPPARAMS),
                                     POINTER(VARIANT), POINTER(EXCEPINFO), POINTER(c_uint32))
        status = invoke(memid, ctypes.byref(_runtime.IID_NULL), 0, kind, ctypes.byref(params),
                        None if is_put else ctypes.byref(result), ctypes.byref(exception), ctypes.byref(arg_error))
        self._raise_pending()
        if status < 0:
            raise _failure(status, exception)
        try:
            return None if is_put else from_variant(result)
        finally:
            VariantClear(ctypes.byref(result))

    def _raise_pending(self):
        """An exception a handler raised during the call, raised again where the call was made."""
        pending, self._pending = self._pending, None
        if pending is not None:
            raise pending

    # ---- events ----

    def _event_dispid(self, event):
        for dispid, member in self._events.items():
            if member.name.casefold() == event.casefold():
                return dispid
        raise AttributeError(f"the object raises no event {event}")

    def on(self, event, handler=None):
        """Calls handler(*args) each time the object raises the event; returns the handler, so
        that `@box.on("Change")` decorates a function. A handler changes the event's by-reference
        arguments by returning their new values (a tuple when there are several); None keeps them."""
        if handler is None:
            return lambda function: self.on(event, function)
        dispid = self._event_dispid(event)
        self._live()
        self._handlers.setdefault(dispid, []).append(handler)
        if self._sink is None:
            self._advise()
        return handler

    def off(self, event, handler):
        """Stops calling a handler that `on` gave the event; ValueError when it has no such handler."""
        handlers = self._handlers.get(self._event_dispid(event), [])
        self._live()
        if handler not in handlers:
            raise ValueError(f"{handler!r} is not a handler of the event {event}")
        handlers.remove(handler)

    def _advise(self):
        container = self.interface.query(_runtime.IID_IConnectionPointContainer)
        if container is None:
            raise error_of(_runtime.E_NOINTERFACE, "the object has no events")
        point = c_void_p()
        check(container.call(4, POINTER(GUID), POINTER(c_void_p))(ctypes.byref(self._events_iid),
                                                                   ctypes.byref(point)), "FindConnectionPoint")
        self._point = Interface(point)
        self._sink = EventSink(self._events_iid, self._dispatch_event)
        cookie = c_uint32()
        check(self._point.call(5, c_void_p, POINTER(c_uint32))(self._sink.pointer, ctypes.byref(cookie)), "Advise")
        self._cookie = cookie.value

    def _dispatch_event(self, dispid, arguments):
        """Calls the event's handlers with the arguments' values, each seeing what the one before
        it returned for the by-reference ones, and writes those back for the object to read."""
        values = [from_variant(argument) for argument in arguments]
        by_reference = [position for position, argument in enumerate(arguments) if argument.vt & VT_BYREF]
        try:
            for handler in list(self._handlers.get(dispid, [])):
                returned = handler(*values)
                if returned is not None:
                    changed = tuple(returned) if isinstance(returned, tuple) and len(by_reference) != 1 else (returned,)
                    if len(changed) != len(by_reference):
                        raise ValueError(f"the handler {handler!r} returned {len(changed)} values for the "
                                         f"{len(by_reference)} by-reference arguments of {self._events[dispid].name}")
                    for position, value in zip(by_reference, changed):
                        values[position] = value
            for position in by_reference:
                assign_through(arguments[position], values[position])
        except Exception as error:  # noqa: BLE001 - kept for the caller of the call that raised the event
            if self._pending is None:
                self._pending = error

    def close(self):
        """Stops the events and lets the object go; a call after it raises ValueError."""
        _runtime.require_owner_thread("the control")
        if self._point is not None and self._cookie is not None:
            self._point.call(6, c_uint32)(self._cookie)
            self._cookie = None
        self.interface.release()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ---- persistence ----

    def _persist(self):
        persist = self._live().query(_runtime.IID_IPersistPropertyBag)
        if persist is None:
            raise error_of(_runtime.E_NOINTERFACE, "the object is not saved in a property bag")
        return persist

    def init_new(self):
        check(self._persist().call(4)(), "InitNew")

    def load(self, bag):
        check(self._persist().call(5, c_void_p, c_void_p)(bag.pointer, None), "Load")

    def save(self):
        """The control's saved properties, as a PropertyBag that `create(..., saved=)` opens again."""
        bag = PropertyBag()
        check(self._persist().call(6, c_void_p, c_int32, c_int32)(bag.pointer, 1, 0), "Save")
        return bag


_initialised = False


def initialise():
    """Initialises the runtime for this process once, before the first object is made, on the
    thread that every later call must come from."""
    global _initialised
    _runtime.require_owner_thread("Taviform")
    if not _initialised:
        _registry.use_bundled_module()
        check(_runtime.CoInitialize(None), "CoInitialize")
        _initialised = True


def create(progid, saved=None):
    """A new control of the registered class, on no form: initialised as new, or loaded from `saved`."""
    initialise()
    clsid = GUID()
    name = _runtime.olestr(progid)
    check(_runtime.CLSIDFromProgID(name, ctypes.byref(clsid)), f"{progid} is not registered")
    out = c_void_p()
    check(_runtime.CoCreateInstance(ctypes.byref(clsid), None, _runtime.CLSCTX_INPROC_SERVER,
                                    ctypes.byref(_runtime.IID_IDispatch), ctypes.byref(out)), f"creating {progid}")
    control = Control(Interface(out))
    if saved is None:
        control.init_new()
    else:
        control.load(saved)
    return control
