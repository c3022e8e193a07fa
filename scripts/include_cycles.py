#!/usr/bin/env python3
"""Finds cycles between the project's units in the include graph.

A unit is a header and its source file (x.h with x.cpp). An edge runs from a unit to every
unit one of its files includes with quotes. A cycle means two parts of the code that cannot
be understood, built or tested one without the other; the layers' libraries keep includes
from running upwards between folders, this keeps them acyclic inside a folder too.
Prints each cycle found and exits 1 if there is one.
"""
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def project_files():
    listed = subprocess.run(["git", "ls-files", "*.h", "*.cpp", "*.c"], capture_output=True,
                            text=True, check=True).stdout.split()
    return [f for f in listed if os.path.isfile(f)]


def unit_graph(files):
    units = {os.path.splitext(f)[0] for f in files}
    graph = {u: set() for u in units}
    for f in files:
        unit = os.path.splitext(f)[0]
        with open(f, encoding="utf-8", errors="replace") as text:
            for target in INCLUDE.findall(text.read()):
                other = os.path.splitext(target)[0]
                if other in units and other != unit:
                    graph[unit].add(other)
    return graph


def cycles(graph):
    """Strongly connected components with more than one unit (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def main():
    found = cycles(unit_graph(project_files()))
    for component in found:
        print("include cycle: " + " <-> ".join(component), file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
