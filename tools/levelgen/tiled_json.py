"""JSON text laid out exactly as Tiled 1.8 saves its maps and tilesets (.tmj, .tsj).

Keys in alphabetical order, lists of numbers on one line, each object on lines of its own
indented by nesting level, '/' written as '\\/', no newline at the end. A map written this way
and saved again in the editor changes only where the designer changed something.
"""
import json

FORMAT = "1.8"  # what Debian's Tiled (1.8.2) reads and writes
EDITOR = "1.8.2"


def _scalar(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if v is None:
        return "null"
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    if isinstance(v, (int, float)):
        return repr(v)
    return json.dumps(v, ensure_ascii=False).replace("/", "\\/")


def _value(v, level):
    if isinstance(v, dict):
        return _object(v, level)
    if isinstance(v, list):
        return _array(v, level)
    return _scalar(v)


def _object(d, level):
    if not d:
        return "{}"
    pad = " " * (4 * level)
    members = ",\n".join("%s %s:%s" % (pad, _scalar(k), _member(d[k], level)) for k in sorted(d))
    if level == 0:
        return "{" + members[len(pad):] + "\n}"
    return "{\n" + members + "\n" + pad + "}"


def _member(v, level):
    # An object held by a key starts on a line of its own, one level in.
    if isinstance(v, dict) and v:
        return "\n" + " " * (4 * (level + 1)) + _object(v, level + 1)
    return _value(v, level + 1)


def _array(items, level):
    if not items:
        return "[]"
    if not any(isinstance(i, (dict, list)) for i in items):
        return "[" + ", ".join(_scalar(i) for i in items) + "]"
    pad = " " * (4 * (level + 1))
    return "[\n" + ", \n".join(pad + _value(i, level + 1) for i in items) + "]"


def dumps(doc):
    """The text Tiled 1.8 writes for `doc` (a map or tileset in its JSON layout)."""
    return _object(doc, 0)
