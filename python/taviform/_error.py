"""The one exception of the package: a failed Automation call with its number and description."""


class Error(Exception):
    """A call that failed. `number` is the Automation error number (382, 13, ...) when the object
    raised one, else the HRESULT; `hresult` is the HRESULT the call returned."""

    def __init__(self, number, description, hresult):
        super().__init__(f"error {number}: {description}" if description else f"error {number}")
        self.number = number
        self.description = description
        self.hresult = hresult

    def __reduce__(self):
        return Error, (self.number, self.description, self.hresult)


# The Automation error numbers of the failures that Invoke reports as HRESULTs of its own.
_DISPATCH_ERRORS = {
    -2147352571: (13, "Type mismatch"),                                               # DISP_E_TYPEMISMATCH
    -2147352566: (6, "Overflow"),                                                     # DISP_E_OVERFLOW
    -2147352573: (438, "Object doesn't support this property or method"),             # DISP_E_MEMBERNOTFOUND
    -2147352562: (450, "Wrong number of arguments or invalid property assignment"),  # DISP_E_BADPARAMCOUNT
    -2147352561: (449, "Argument not optional"),                                      # DISP_E_PARAMNOTOPTIONAL
}


def number_of(scode):
    """The Automation error number an SCODE carries: its low word for facility "control", the
    number of a dispatch failure, else the SCODE itself."""
    unsigned = scode & 0xFFFFFFFF
    if (unsigned & 0xFFFF0000) == 0x800A0000:
        return unsigned & 0xFFFF
    return _DISPATCH_ERRORS.get(scode, (scode, ""))[0]


def error_of(result, description=""):
    """The Error of a failing HRESULT, described by the standard text when none is given."""
    return Error(number_of(result), description or _DISPATCH_ERRORS.get(result, (0, ""))[1], result)


def check(result, what):
    """Raises Error for a failing HRESULT; `what` names the step that failed."""
    if result < 0:
        raise error_of(result, what)
    return result
