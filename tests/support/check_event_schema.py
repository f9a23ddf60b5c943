#!/usr/bin/python3
"""Checks every line of an event log against the event schema; prints one line per bad line.

usage: check_event_schema.py SCHEMA LOG
Exit status 0 when every line is valid, 1 when one is not, 2 when the check cannot run.
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed (deps/debian-packages.txt lists it)")
    sys.exit(2)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip())
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    bad = 0
    with open(sys.argv[2], encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            record = json.loads(line)
            for error in validator.iter_errors(record):
                bad += 1
                path = "/".join(str(p) for p in error.absolute_path)
                print(f"line {number} ({record.get('name')}): {path}: {error.message}")
    return 1 if bad else 0


sys.exit(main())
