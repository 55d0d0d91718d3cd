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

The module must be registered (`taviform register libtaviform.so`). The runtime library is found
through TAVIFORM_LIBRARY, else pkg-config's taviform, else the loader's search path.

One thread: the runtime has a single user-interface thread, so the thread that makes the first
object (a control or a form) is the only one that may use the package. A call from any other
thread raises taviform.Error with the HRESULT RPC_E_WRONG_THREAD, naming both threads, before it
reaches the runtime; hand the work to the owning thread (a queue it reads) instead. Let the
objects go on that thread too."""

from ._control import Control, create
from ._error import Error
from ._form import Form
from ._objects import PropertyBag
from ._variant import Null

__all__ = ["Control", "Error", "Form", "Null", "PropertyBag", "create"]
