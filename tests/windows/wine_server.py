"""One wine server for a whole test module, with wine's own services already up."""
import os
import subprocess

TIMEOUT = 60.0


class WineServer:
    def __init__(self, program):
        """Starts a persistent server, unless the prefix has one already, and starts the
        program once: the first start in a server brings up wine's own services, which live
        on with the standard handles they were given, so they get none of the tests' pipes."""
        os.environ.setdefault("WINEDEBUG", "-all")
        self.started = subprocess.run(["wineserver", "-p"], timeout=TIMEOUT).returncode == 0
        subprocess.run(["wine", program], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=TIMEOUT)

    def stop(self):
        if self.started:
            subprocess.run(["wineserver", "-k"], timeout=TIMEOUT)
