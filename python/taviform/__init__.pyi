# Written by `python -m taviform._stubs` from the module's type library; do not edit.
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
    @overload
    def add(self, progid: Literal["Taviform.TCalXT"], name: str, *, left: float = ..., top: float = ...,
            width: float = ..., height: float = ..., datafield: Optional[str] = ...) -> TCalXT: ...
    @overload
    def add(self, progid: Literal["Taviform.TaviText"], name: str, *, left: float = ..., top: float = ...,
            width: float = ..., height: float = ..., datafield: Optional[str] = ...) -> TaviText: ...
    @overload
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

class NavBar(enum.IntEnum):
    ALL_BUTTONS = 0
    LEFT_DATE_BUTTON = 1
    RIGHT_DATE_BUTTON = 2
    DATE_BUTTON_ONLY = 3

class DataType(enum.IntEnum):
    TEXT = 0
    NUMBER = 1
    WHOLE_NUMBER = 2
    INTEGER = 3
    LONG = 4
    SINGLE = 5
    DOUBLE = 6
    CURRENCY = 7
    DATE = 8

class OnEntry(enum.IntEnum):
    CURSOR_AT_THE_BEGINNING = 0
    CURSOR_AT_THE_END = 1
    TEXT_HIGHLIGHTED = 2

class TCalXT(Control):
    BorderStyle: int
    """Returns/sets the border style for an object."""
    Caption: str
    """Returns/sets the text displayed in an object's title bar or below an object's icon."""
    Enabled: bool
    """Returns/sets a value that determines whether an object can respond to user-generated events."""
    VisibleDate: datetime.datetime
    """Returns/sets the date"""
    def reset(self, *args: Any) -> Any:
        ...
    NavBar: int
    """Changes the appearance of the navigation bar (0=All buttons, 1 = Left & Date button, 2= Right & Date button, 3 = Date button only"""
    SelDate: datetime.datetime
    Appointment: str
    """Returns/sets the text contained in the control."""

class TaviText(Control):
    def c2asd(self, *args: Any) -> Any:
        ...
    def Check_List(self, *args: Any) -> Any:
        ...
    def Check_MinMax(self, *args: Any) -> Any:
        ...
    def Format_Display(self, *args: Any) -> Any:
        ...
    def Set_Buttons(self, *args: Any) -> Any:
        ...
    Alignment: int
    """Returns/sets the alignment of a CheckBox or OptionButton, or a control's text."""
    Appearance: int
    """Returns/sets whether or not an object is painted at run time with 3-D effects."""
    BackColor: Any
    """Returns/sets the background color used to display text and graphics in an object."""
    BorderStyle: int
    """Returns/sets the border style for an object."""
    Enabled: bool
    """Returns/sets a value that determines whether an object can respond to user-generated events."""
    Font: Any
    """Returns a Font object."""
    Locked: bool
    """Determines whether a control can be edited."""
    MaxLength: int
    """Returns/sets the maximum number of characters that can be entered in a control."""
    MousePointer: int
    """Returns/sets the type of mouse pointer displayed when over part of an object."""
    def Refresh(self, *args: Any) -> Any:
        """Forces a complete repaint of a object."""
        ...
    ScrollBars: int
    """Returns/sets a value indicating whether an object has vertical or horizontal scroll bars."""
    SelLength: int
    """Returns/sets the number of characters selected."""
    SelStart: int
    """Returns/sets the starting point of text selected."""
    SelText: str
    """Returns/sets the string containing the currently selected text."""
    Text: str
    """Returns/sets the text contained in the control."""
    Value: Any
    """Returns/Sets the actual value of data in the control"""
    Data_Type: int
    """Specifies the type of data this control should validate (0=Text;1=Number;2=Whole Number;3=Integer;4=Long;5=Single;6=Double;7=Currency;8=Date)"""
    Max: Any
    """Maximum Numeric Value that can be entered (DataType property overrides this setting if setting is higher than DataType range except for Integer)"""
    Min: Any
    """Minimum numeric value that can be entered (DataType property overrides this setting if setting is lower than DataType range except for Integer)"""
    SQL_Phrase: str
    """Returns a complete SQL phrase for the data and its data type (e.g. = 'Smith' for text, = 25 for numbers, = #12/31/98# for dates)"""
    SQL_Value: str
    """Returns the date in an American Standard Format (mm/dd/yy) for use in SQL strings"""
    On_Entry: int
    """Specifies how the cursor will behave when the control gets focus (0=Cursor at the beginning;1=Cursor at the end;2=Text Highlighted)"""
    ErrBackColor: Any
    """Backcolor to use if DataOK = False"""
    ErrForeColor: Any
    """ForeColor to use if DataOK = False"""
    DataOK: bool
    """Returns a value specifying if the data in the control passes all set rules"""
    DisplayFormat: str
    """Format used when the data is displayed (the format syntax of FormatText)"""
    MultiLine: bool
    """Returns/sets a value that determines whether a control can accept multiple lines of text."""
    AutoComplete: bool
    """When control loses focus, closest matching value in ValueList will be selected if set to true"""
    def SetError(self, *args: Any) -> Any:
        """Causes the control to behave as if the data is invalid"""
        ...
    ToolTipText: str
    """Returns/sets the text displayed when the mouse is paused over the control."""
    Show_Time: bool
    """Will show a time selection at the base of the Calendar pop-up screen for Date DataTypes"""
    MsgError: str
    """Message shown in a message box when the data is invalid (no message is shown when blank)"""
    LimitToList: bool
    """Requires that the entry is in the ValueList if set to True"""
    ShowErrors: bool
    Button_Style: int
    def AddItem(self, *args: Any) -> Any:
        """Adds an item to a Listbox or ComboBox control or a row to a Grid control."""
        ...
    def Clear(self, *args: Any) -> Any:
        """Clears the contents of a control or the system Clipboard."""
        ...
    ItemData: Any
    """Returns/sets a specific number for each item in a ComboBox or ListBox control."""
    List: Any
    """Returns/sets the items contained in a control's list portion."""
    ListCount: int
    """Returns the number of items in the list portion of a control."""
    ListIndex: int
    """Returns/sets the index of the currently selected item in the control."""
    NewIndex: int
    """Returns the index of the item most recently added to a control."""
    Required: bool
    ForeColor: Any
    """Returns/sets the foreground color used to display text and graphics in an object."""
    Placeholder: str
    """Returns/sets the grey hint shown while the control is empty."""

@overload
def create(progid: Literal["Taviform.TCalXT"], saved: Optional[PropertyBag] = ...) -> TCalXT: ...
@overload
def create(progid: Literal["Taviform.TaviText"], saved: Optional[PropertyBag] = ...) -> TaviText: ...
@overload
def create(progid: str, saved: Optional[PropertyBag] = ...) -> Control: ...
