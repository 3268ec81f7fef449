"""varnel: OFD pages, electronic seals, stamp text and signature checks.

A thin layer over the varnel C++ library and its platform. Rendering,
parsing and verifying release the GIL, so pages render in parallel from
Python threads. Failures raise varnel.Error (or a subclass) with the same
one-line message as the varnel command line.
"""

from . import _varnel
from ._varnel import (
    Document,
    Error,
    FontNotFoundError,
    Page,
    Stamp,
    UnknownSealDataError,
    UnreadableInputError,
    decode,
    digest,
    register_font,
    text_rects,
)

__all__ = [
    "Document",
    "Error",
    "FontNotFoundError",
    "Page",
    "Stamp",
    "UnknownSealDataError",
    "UnreadableInputError",
    "decode",
    "digest",
    "open",
    "register_font",
    "seal_picture",
    "text_rects",
]


def open(source):  # noqa: A001 - the package's entry point, as in varnel.open(path)
    """Opens an OFD package from a path or bytes; returns its first Document."""
    return _varnel._open(source)


def seal_picture(data, *, gray=False, black=False, cross_out=False, blur=0, text=None,
                 **stamp_options):
    """The finished seal picture of seal data (a picture, an OFD seal, a seal
    file or a signed value, as bytes or a path): decoded at 300 dpi, crossed
    out, recoloured and blurred as asked, with stamp text over it when `text`
    is given (the other keywords are those of Stamp). An H x W x 4 uint8 RGBA
    array."""
    if text is None and stamp_options:
        raise TypeError("stamp text options need text=")
    stamp = Stamp(text, **stamp_options) if text is not None else None
    return _varnel._seal_picture(data, gray, black, cross_out, blur, stamp)


def _info(self):
    """What `varnel info --json` tells of the document, as a dict."""
    pages = []
    for page in self:
        pages.append({"width": page.width_mm, "height": page.height_mm,
                      "seals": page.seals})
    return {"file": self.name, "kind": "ofd", "pageCount": len(pages), "pages": pages}


def _iter(self):
    for index in range(len(self)):
        yield self[index]


Document.info = _info
Document.__iter__ = _iter
