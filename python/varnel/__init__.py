"""varnel: OFD pages, electronic seals, stamp text and signature checks.

A thin layer over the varnel C++ library and its platform. Rendering,
parsing and verifying release the GIL, so pages render in parallel from
Python threads. Failures raise varnel.Error (or a subclass) with the same
one-line message as the varnel command line.
"""

import copy
import dataclasses
import datetime
import decimal
import os
import warnings
from typing import List, Optional

from . import _varnel

__version__ = _varnel.__version__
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
    "__version__",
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


INTEGRITY_ONLY = _varnel.INTEGRITY_ONLY


@dataclasses.dataclass(frozen=True)
class SignatureReport:
    """One signature of a document, as `varnel verify --json` reports it.

    state: "valid", "modified" (signed parts changed after signing; see
    references["failed"] and data_hash), "invalid" (a signature does not
    verify) or "unverifiable" (reason says why). That is integrity. trust
    is identity, checked against the anchors given to Document.verify:
    "trusted", "untrusted" (trust_reason says why) or "unknown" (no anchors
    given); chain runs from the signer's certificate up to the anchor.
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
    # The package's parts its references name, from the root ("/OFD.xml").
    covers: List[str]
    # Its own Signature.xml, signed value and seal file.
    signature_parts: List[str]
    trust: str  # "trusted", "untrusted" or "unknown"
    trust_reason: Optional[str]
    # Subjects from the signer's certificate up to the anchor.
    chain: List[str]
    # The time certificates were checked at, and where it comes from:
    # "timestamp", "signed value", "Signature.xml" or "now".
    signing_time: Optional[str]
    signing_time_source: Optional[str]
    # The algorithms as the signed value and its references name them (OIDs).
    signature_algorithm: Optional[str] = None
    digest_algorithm: Optional[str] = None
    # Every key of the report as the library gives it, those above and any
    # the library adds.
    fields: dict = dataclasses.field(default_factory=dict, repr=False, compare=False)

    @classmethod
    def _from_json(cls, fields):
        return cls(id=fields["id"], type=fields["type"], format=fields["format"],
                   state=fields["state"], reason=fields["reason"], signer=fields["signer"],
                   signed_at=fields["signedAt"], warnings=fields["warnings"],
                   seal=fields["seal"], references=fields["references"],
                   data_hash=fields["dataHash"], signature=fields["signature"],
                   covers=fields["covers"], signature_parts=fields["signatureParts"],
                   trust=fields["trust"], trust_reason=fields["trustReason"],
                   chain=fields["chain"], signing_time=fields["signingTime"],
                   signing_time_source=fields["signingTimeSource"],
                   signature_algorithm=fields.get("signatureAlgorithm"),
                   digest_algorithm=fields.get("digestAlgorithm"), fields=fields)

    def as_dict(self):
        """The report with the keys of `varnel verify --json`."""
        return copy.deepcopy(self.fields)


def _trust_items(items):
    """A path, the bytes of a file, or a list of them, as a list."""
    if items is None:
        return []
    if isinstance(items, (str, bytes, bytearray, memoryview, os.PathLike)):
        items = [items]
    return [bytes(item) if isinstance(item, (bytearray, memoryview))
            else item if isinstance(item, (str, bytes)) else os.fspath(item)
            for item in items]


def _verify(self, trust=None, intermediates=None, crls=None):
    """Verifies every signature of the document: a list of SignatureReport.

    trust: anchors, intermediates: certificates that help build chains,
    crls: revocation lists; each a path (a PEM or DER file, or a folder of
    them), the bytes of one file, or a list of these. Without trust every
    report's trust is "unknown". Signature files the list does not name
    (as when a signature is stripped) each give a RuntimeWarning, as
    `varnel verify` warns of them."""
    result = _varnel._verify(self, _trust_items(trust), _trust_items(intermediates),
                             _trust_items(crls))
    for warning in result["warnings"]:
        warnings.warn(warning, RuntimeWarning, stacklevel=2)
    return [SignatureReport._from_json(fields) for fields in result["signatures"]]


def _uncovered_parts(self):
    """The package's parts that no valid signature covers, as `varnel verify`
    lists them; empty when every part is covered."""
    return _varnel._verify(self)["uncovered"]


def _attachments(self):
    """The document's attachments, as `varnel attachments --json` lists them:
    dicts of id, name, format, creationDate, declaredSize, visible, usage,
    part, size (bytes) and problem."""
    return _varnel._attachments(self)


def _read_attachment(self, name):
    """The bytes of the attachment named `name`, as stored."""
    return _varnel._read_attachment(self, name)


def _tags(self):
    """The document's custom tags, as `varnel tags --json` gives them: per tag
    file its typeId, part and root, a tree of dicts (name, namespace, data,
    objects with pageId, objectId, page, found, part and text; children)."""
    return _varnel._tags(self)


def _typed(field):
    value = field["value"]
    if value is not None and field["kind"] == "decimal":
        field["value"] = decimal.Decimal(value)
    elif value is not None and field["kind"] == "date":
        field["value"] = datetime.date.fromisoformat(value)
    return field


def _invoice(self):
    """The document's e-invoice as `varnel invoice --json` gives it, or None
    when it carries none. Each field has the attachment's text, its typed
    value (a decimal.Decimal for amounts, prices and quantities, a
    datetime.date for dates, else the text), the page text of the tagged
    objects, their agreement ("agree", "disagree", "not shown", "not in
    attachment") and whether a valid signature covers the page
    ("signed", "unsigned", "none"); attachmentSigned and tagsSigned say the
    same of the attachment and the tag file. Line items are lists of fields."""
    invoice = _varnel._invoice(self)["invoice"]
    if invoice is None:
        return None
    invoice["fields"] = [_typed(f) for f in invoice["fields"]]
    invoice["lines"] = [[_typed(f) for f in line] for line in invoice["lines"]]
    return invoice


def _iter(self):
    for index in range(len(self)):
        yield self[index]


Document.verify = _verify
Document.uncovered_parts = _uncovered_parts
Document.attachments = property(_attachments)
Document.read_attachment = _read_attachment
Document.tags = _tags
Document.invoice = _invoice
Document.__iter__ = _iter
