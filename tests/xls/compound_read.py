#!/usr/bin/python3
"""Reads a compound file with xlrd's own container reader and prints the
size and SHA-1 of the named stream."""
import hashlib
import sys

from xlrd import compdoc

with open(sys.argv[1], "rb") as f:
    mem = f.read()
doc = compdoc.CompDoc(mem, logfile=sys.stderr)
data = doc.get_named_stream(sys.argv[2])
print(len(data), hashlib.sha1(data).hexdigest())
