"""Level maps and tilesets the generator drafts and designers then own."""
import hashlib
import json
import os

from tiled_json import dumps

# One source of truth: the generator makes a level's first draft, Tiled is where it is
# finished. Each file it writes carries a fingerprint of what it wrote (the "levelgen" property);
# a file whose content no longer matches it was edited in the editor and is never overwritten.
DRAFT = "levelgen"


def sorted_props(props):
    return sorted(props, key=lambda p: p["name"])


def _plain(v):
    if isinstance(v, dict):
        return {k: _plain(x) for k, x in v.items()}
    if isinstance(v, list):
        return [_plain(x) for x in v]
    if isinstance(v, float) and v.is_integer():
        return int(v)
    return v


def fingerprint(doc):
    """What a document says, whatever its layout and whatever its own fingerprint property."""
    d = dict(doc)
    props = [p for p in d.get("properties", []) if p["name"] != DRAFT]
    if props:
        d["properties"] = props
    else:
        d.pop("properties", None)
    text = json.dumps(_plain(d), sort_keys=True, separators=(",", ":"))
    return hashlib.sha256(text.encode()).hexdigest()[:16]


def draft_state(path):
    """"new", "draft" (ours, unchanged) or why the file is the designer's now."""
    base = os.path.splitext(path)[0]
    for xml in (base + ".tmx", base + ".tsx"):
        if os.path.exists(xml):
            return "saved in Tiled as %s" % os.path.basename(xml)
    if not os.path.exists(path):
        return "new"
    try:
        with open(path) as f:
            doc = json.load(f)
    except ValueError:
        return "not JSON the generator wrote"
    mark = [p.get("value") for p in doc.get("properties", []) if p.get("name") == DRAFT]
    if not mark:
        return "not made by the generator (no %s property)" % DRAFT
    if mark[0] != fingerprint(doc):
        return "edited in Tiled since the generator wrote it"
    return "draft"


def save_draft(path, doc, force=False):
    """Writes `doc` to `path` as Tiled 1.8 would; False (and nothing written) when the file there
    is the designer's, unless `force`."""
    state = draft_state(path)
    if state not in ("new", "draft") and not force:
        print("kept %s: %s (--force overwrites it)" % (os.path.relpath(path), state))
        return False
    doc = dict(doc)
    props = [p for p in doc.get("properties", []) if p["name"] != DRAFT]
    doc["properties"] = sorted_props(props + [{"name": DRAFT, "type": "string", "value": fingerprint(doc)}])
    with open(path, "w") as f:
        f.write(dumps(doc))
    return True
