"""Writes the package's stubs (taviform/__init__.pyi) from the module's type library, so that an
editor knows `box.Data_Type` of `taviform.create("Taviform.TaviText")`:

    python -m taviform._stubs > python/taviform/__init__.pyi

A test checks that the stored stubs are what the type library gives."""

import sys

from ._library import controls, enum_values, load
from ._typeinfo import INVOKE_PROPERTYGET
from ._variant import VT_BOOL, VT_BSTR, VT_CY, VT_DATE, VT_DISPATCH, VT_I2, VT_I4, VT_R4, VT_R8

_PYTHON_TYPES = {VT_I2: "int", VT_I4: "int", VT_R4: "float", VT_R8: "float", VT_BSTR: "str", VT_BOOL: "bool",
                 VT_DATE: "datetime.datetime", VT_CY: "decimal.Decimal", VT_DISPATCH: "Control"}

_FIXED = '''# Written by `python -m taviform._stubs` from the module's type library; do not edit.
import datetime
import decimal
import enum
from typing import Any, Callable, Iterator, Literal, Optional, Tuple, TypeVar, Union, overload

_Handler = TypeVar("_Handler", bound=Callable[..., Any])
_Self = TypeVar("_Self")
Value = Any

__version__: str
__all__: list[str]
Null: Any

class Error(Exception):
    number: int
    description: str
    hresult: int
    def __init__(self, number: int, description: str, hresult: int) -> None: ...

class PropertyBag:
    def items(self) -> list[Tuple[str, Value]]: ...
    def __getitem__(self, key: str) -> Value: ...
    def __contains__(self, key: object) -> bool: ...
    def __len__(self) -> int: ...

class Control:
    @overload
    def on(self, event: str) -> Callable[[_Handler], _Handler]: ...
    @overload
    def on(self, event: str, handler: _Handler) -> _Handler: ...
    def off(self, event: str, handler: Callable[..., Any]) -> None: ...
    def close(self) -> None: ...
    def init_new(self) -> None: ...
    def load(self, bag: PropertyBag) -> None: ...
    def save(self) -> PropertyBag: ...
    def __enter__(self: _Self) -> _Self: ...
    def __exit__(self, *exc: Any) -> None: ...
    def __getattr__(self, name: str) -> Any: ...
    def __setattr__(self, name: str, value: Any) -> None: ...

class Form:
    names: list[str]
    def __init__(self, name: str = ...) -> None: ...
    @classmethod
    def open(cls, path: str) -> Form: ...
    def save(self, path: str) -> None: ...
{add_overloads}
    def add(self, progid: str, name: str, *, left: float = ..., top: float = ..., width: float = ...,
            height: float = ..., datafield: Optional[str] = ...) -> Control: ...
    def __getitem__(self, name: str) -> Control: ...
    def __contains__(self, name: object) -> bool: ...
    def __iter__(self) -> Iterator[str]: ...
    def __len__(self) -> int: ...
    def keys(self) -> Any: ...
    def items(self) -> Any: ...
    def values(self) -> Any: ...
    def get(self, name: str, default: Any = ...) -> Any: ...
    def run(self, is_run: bool = ...) -> None: ...
    def set_font(self, name: str, size: float, *, bold: bool = ..., italic: bool = ...) -> None: ...
    def focus(self, target: str) -> None: ...
    def click(self, target: str, x: float = ..., y: float = ...) -> None: ...
    def type(self, text: str) -> None: ...
    def press(self, key: Union[str, int], *, shift: bool = ..., ctrl: bool = ..., alt: bool = ...) -> None: ...
    def close(self) -> None: ...
    def __enter__(self) -> Form: ...
    def __exit__(self, *exc: Any) -> None: ...
'''


def _docstring(text, indent):
    quoted = text.replace("\\", "\\\\").replace('"', '\\"')
    return f'{indent}"""{quoted}"""\n' if text else ""


def _control_class(name, interface):
    lines = [f"\nclass {name}(Control):\n"]
    for member in interface.members().values():
        get = member.entries.get(INVOKE_PROPERTYGET)
        if get is None:
            lines.append(f"    def {member.name}(self, *args: Any) -> Any:\n{_docstring(member.help, '        ')}"
                         "        ...\n")
        elif get.params:
            lines.append(f"    {member.name}: Any\n{_docstring(member.help, '    ')}")
        else:
            lines.append(f"    {member.name}: {_PYTHON_TYPES.get(get.result, 'Any')}\n"
                         f"{_docstring(member.help, '    ')}")
    return "".join(lines)


def text():
    """The stubs of the package and of the registered module's controls."""
    library = load()
    names = [name for name, _, _ in controls(library)]
    add = "".join(f"    @overload\n    def add(self, progid: Literal[\"Taviform.{name}\"], name: str, *, left: float = ..., "
                  f"top: float = ...,\n            width: float = ..., height: float = ..., datafield: Optional[str] = ...) "
                  f"-> {name}: ...\n" for name in names)
    parts = [_FIXED.replace("{add_overloads}", add + "    @overload")]
    for enum_name, listed in enum_values(library).items():
        parts.append(f"\nclass {enum_name}(enum.IntEnum):\n" + "".join(f"    {label} = {number}\n"
                                                                       for label, number in listed))
    for name, interface, _ in controls(library):
        parts.append(_control_class(name, interface))
    parts.append("\n" + "".join(f"@overload\ndef create(progid: Literal[\"Taviform.{name}\"], "
                                f"saved: Optional[PropertyBag] = ...) -> {name}: ...\n" for name in names))
    parts.append("@overload\ndef create(progid: str, saved: Optional[PropertyBag] = ...) -> Control: ...\n")
    return "".join(parts)


if __name__ == "__main__":
    sys.stdout.write(text())
