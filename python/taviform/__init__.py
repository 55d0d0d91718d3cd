"""The Taviform controls from Python: create a control by its ProgID and use it late-bound.

    import taviform
    box = taviform.create("Taviform.TaviText")
    box.on("Change", lambda: print("changed"))
    box.Data_Type = 8
    box.Text = "6/12/1998"
    box.DataOK          # True
    saved = box.save()  # the properties a form would store
    again = taviform.create("Taviform.TaviText", saved=saved)

    form = taviform.Form("Order")                  # controls hosted with a site, as a form does
    amount = form.add("Taviform.TaviText", "Amount", datafield="amount")
    form.run()
    form.focus("Amount")
    form.type("12")                                # as the user would
    form.save("order.form")
    again = taviform.Form.open("order.form")

The package holds the runtime library, the module and the private core they share, and registers
the module the first time a process makes an object, in a registry of its own in the user's cache
folder (`$XDG_CACHE_HOME/taviform/python/...`, which TAVIFORM_REGISTRY is set to for the process).
TAVIFORM_LIBRARY names a runtime elsewhere instead (a build tree, an installed prefix); then the
module is the one the user's registry names.

The type library gives each control class its members (`dir(box)`, `help(box)`, editors through
the package's stubs) and the values its help strings list, as enums: `taviform.DataType.DATE`,
`taviform.OnEntry`, `taviform.NavBar`.

One thread: the runtime has a single user-interface thread, so the thread that makes the first
object (a control or a form) is the only one that may use the package. A call from any other
thread raises taviform.Error with the HRESULT RPC_E_WRONG_THREAD, naming both threads, before it
reaches the runtime; hand the work to the owning thread (a queue it reads) instead. Let the
objects go on that thread too."""

from ._control import Control, create
from ._error import Error
from ._form import Form
from ._objects import PropertyBag
from ._runtime import taviform_version as _taviform_version
from ._variant import Null

__version__ = _taviform_version().decode()
__all__ = ["Control", "Error", "Form", "Null", "PropertyBag", "create"]


def __getattr__(name):
    """The enums of the type library's documented values, read when one is first asked for."""
    from ._library import enums

    found = enums().get(name) if not name.startswith("_") else None
    if found is None:
        raise AttributeError(f"module 'taviform' has no attribute {name!r}")
    return found
