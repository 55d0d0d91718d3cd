"""The registry of the module the package holds: a file of the package's own in the user's cache
folder, named by the module file, in which the module registers itself once. The runtime reads
the registry that TAVIFORM_REGISTRY names, so the process is pointed at this one; a registration
elsewhere (another install's module, which would bring a second runtime into the process) is never
used by the package."""

import ctypes
import hashlib
import os

from . import _runtime
from ._error import check


def _registry_path(module):
    status = os.stat(module)
    identity = f"{module}\0{status.st_size}\0{status.st_mtime_ns}".encode()
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(cache, "taviform", "python", hashlib.sha256(identity).hexdigest()[:16], "registry.reg")


def use_bundled_module():
    """Points the runtime at the package's registry, registering the module in it the first time;
    nothing when TAVIFORM_LIBRARY names a runtime elsewhere."""
    module = _runtime.BUNDLED_MODULE
    if module is None:
        return
    registry = _registry_path(module)
    os.environ["TAVIFORM_REGISTRY"] = registry
    if not os.path.isfile(registry):
        os.makedirs(os.path.dirname(registry), exist_ok=True)
        register = ctypes.CDLL(module).DllRegisterServer
        register.restype = _runtime.HRESULT
        check(register(), f"registering {module} in {registry}")
