"""The README's order works: every file that `cmake --install` takes from the build folder is built
by the targets `./scripts/run` builds, so that the folder it leaves can be installed without a full
build first. Walks Ninja's graph from those targets and compares with the install script's files."""
import pathlib
import re
import subprocess
import sys

source, build = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])


def run_targets():
    script = (source / "scripts" / "run").read_text(encoding="utf-8")
    found = re.search(r"cmake --build build --target ([\w ]+)", script)
    if not found:
        sys.exit("scripts/run builds no named targets")
    return found.group(1).split()


def query(nodes):
    """What Ninja says of each node: the nodes its edge takes ([] for a source), or None for a node
    it does not know."""
    result = subprocess.run(["ninja", "-C", str(build), "-t", "query", *nodes], capture_output=True, text=True)
    if result.returncode != 0:
        return None
    answers, node, in_inputs = {}, None, False
    for line in result.stdout.splitlines():
        if not line.startswith(" "):
            node, in_inputs = line.removesuffix(":"), False
            answers[node] = []
        elif line.startswith("  input:"):
            in_inputs = True
        elif line.startswith("  outputs:"):
            in_inputs = False
        elif in_inputs:
            answers[node].append(line.strip().removeprefix("|| ").removeprefix("| "))
    return answers


def built_by(targets):
    """The nodes the targets reach, and the input lists of the edges that make them: a file made
    beside another by the same edge (a library's versioned links) is made when that one is."""
    reached, edges, level = set(), set(), list(targets)
    while level:
        reached.update(level)
        answers = query(level)
        edges.update(tuple(inputs) for inputs in answers.values() if inputs)
        taken = {n for inputs in answers.values() for n in inputs}
        level = sorted(taken - reached)
    return reached, edges


def installed_from_build():
    text = "".join(p.read_text(encoding="utf-8") for p in build.rglob("cmake_install.cmake"))
    prefix = re.escape(str(build) + "/")
    return sorted(set(re.findall(prefix + r'([^"]+)"', text)))


reached, edges = built_by(run_targets())
# A file the build makes is one Ninja knows as an output; the rest come from the source folder or
# from configuring.
made = {f: tuple(inputs) for f in installed_from_build() for inputs in (query([f]) or {}).values() if inputs}
missing = [f for f, inputs in made.items() if f not in reached and inputs not in edges]
if missing:
    sys.exit("cmake --install takes what ./scripts/run does not build: " + ", ".join(missing))
