"""The installed `taviform serve` serves the page installed beside it: a mark put into the
installed index.html comes back in the page the server sends, and each of the page's scripts
comes back as it was installed."""
import http.cookiejar
import os
import pathlib
import re
import signal
import subprocess
import sys
import tempfile
import urllib.request

prefix = pathlib.Path(sys.argv[1])
page = prefix / "share" / "taviform" / "web"
mark = "<!-- installed page -->"
index = page / "index.html"
index.write_text(index.read_text(encoding="utf-8") + mark + "\n", encoding="utf-8")

with tempfile.TemporaryDirectory() as folder:
    server = subprocess.Popen(
        [str(prefix / "bin" / "taviform"), "serve", "--port", "0", "--folder", folder,
         "--registry", os.environ["TAVIFORM_REGISTRY"]],
        stdout=subprocess.PIPE, text=True)
    try:
        address = None
        for line in server.stdout:
            found = re.search(r"http://127\.0\.0\.1:\d+/\?token=[0-9a-f]+", line)
            if found:
                address = found.group(0)
                break
        if address is None:
            sys.exit("taviform serve printed no address")
        # The address's secret is exchanged for the session's cookie on the way to the page.
        browser = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))
        served = browser.open(address).read().decode("utf-8")
        if mark not in served:
            sys.exit(f"the page served is not the one installed in {page}")
        for script in sorted((page / "js").glob("*.js")):
            got = browser.open(address.split("?")[0] + "js/" + script.name).read()
            if got != script.read_bytes():
                sys.exit(f"js/{script.name} is not served as installed")
        print(f"taviform serve served the page installed in {page}")
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait(timeout=10)
