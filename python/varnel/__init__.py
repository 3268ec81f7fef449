"""varnel: OFD pages, electronic seals, stamp text and signature checks.

A thin layer over the varnel C++ library and its platform. Rendering,
parsing and verifying release the GIL, so pages render in parallel from
Python threads. Failures raise varnel.Error (or a subclass) with the same
one-line message as the varnel command line.
"""

import dataclasses
from typing import List, Optional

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
    "SignatureReport",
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


INTEGRITY_ONLY = "integrity only: certificates are not checked against any trust anchor"


@dataclasses.dataclass(frozen=True)
class SignatureReport:
    """One signature of a document, as `varnel verify --json` reports it.

    state: "valid", "modified" (signed parts changed after signing; see
    references["failed"] and data_hash), "invalid" (a signature does not
    verify) or "unverifiable" (reason says why). This is integrity, not
    identity: certificates are not checked against any trust anchor.
    """

    id: str
    type: str
    format: str  # "SES-2014", "SES-2020", "PKCS7" or "unknown"
    state: str
    reason: Optional[str]
    signer: Optional[dict]  # subject, issuer, serial, notBefore, notAfter
    signed_at: Optional[str]
    warnings: List[str]
    seal: Optional[dict]  # name, esID, pictureType, widthMm, heightMm, maker, makerSignature
    references: dict  # total, matching, failed
    data_hash: str  # "match", "mismatch" or "absent"
    signature: str  # "valid", "invalid" or "absent"

    @classmethod
    def _from_json(cls, fields):
        return cls(id=fields["id"], type=fields["type"], format=fields["format"],
                   state=fields["state"], reason=fields["reason"], signer=fields["signer"],
                   signed_at=fields["signedAt"], warnings=fields["warnings"],
                   seal=fields["seal"], references=fields["references"],
                   data_hash=fields["dataHash"], signature=fields["signature"])

    def as_dict(self):
        """The report with the keys of `varnel verify --json`."""
        return {"id": self.id, "type": self.type, "format": self.format, "state": self.state,
                "reason": self.reason, "signer": self.signer, "signedAt": self.signed_at,
                "warnings": list(self.warnings), "seal": self.seal,
                "references": self.references, "dataHash": self.data_hash,
                "signature": self.signature}


def _verify(self):
    """Verifies every signature of the document: a list of SignatureReport."""
    return [SignatureReport._from_json(fields) for fields in _varnel._verify(self)]


def _info(self):
    """What `varnel info --json` tells of the document, as a dict."""
    pages = []
    for page in self:
        pages.append({"width": page.width_mm, "height": page.height_mm,
                      "seals": page.seals})
    signatures = [{"id": r.id, "type": r.type,
                   "seal": r.seal["name"] if r.seal else None,
                   "signer": r.signer["subject"] if r.signer else None,
                   "signedAt": r.signed_at} for r in self.verify()]
    return {"file": self.name, "kind": "ofd", "pageCount": len(pages), "pages": pages,
            "signatures": signatures}


def _iter(self):
    for index in range(len(self)):
        yield self[index]


Document.info = _info
Document.verify = _verify
Document.__iter__ = _iter
