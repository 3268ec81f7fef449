from os import PathLike
from typing import Iterator, Optional, Tuple, Union

import numpy
import numpy.typing

Source = Union[str, bytes, bytearray, memoryview, PathLike]
Rect = Tuple[float, float, float, float]
TrustSource = Union[str, bytes, bytearray, memoryview, PathLike]
Picture = numpy.typing.NDArray[numpy.uint8]

class Error(Exception): ...
class UnreadableInputError(Error): ...
class UnknownSealDataError(Error): ...
class FontNotFoundError(Error): ...

INTEGRITY_ONLY: str
__version__: str

class SignatureReport:
    id: str
    type: str
    format: str
    state: str
    reason: Optional[str]
    signer: Optional[dict]
    signed_at: Optional[str]
    warnings: list[str]
    seal: Optional[dict]
    references: dict
    data_hash: str
    signature: str
    covers: list[str]
    signature_parts: list[str]
    signature_algorithm: Optional[str]
    digest_algorithm: Optional[str]
    trust: str
    trust_reason: Optional[str]
    chain: list[str]
    signing_time: Optional[str]
    signing_time_source: Optional[str]
    def as_dict(self) -> dict: ...

class Stamp:
    text: str
    font: str
    font_size: int
    layout: int
    halign: int
    valign: int
    color: int
    angle: float
    offset: Tuple[int, int]
    width_percent: int
    bold: bool
    italic: bool
    outside: bool
    def __init__(self, text: str, *, font: str = ..., font_size: int = ...,
                 layout: Union[str, int] = ..., halign: Union[str, int] = ...,
                 valign: Union[str, int] = ..., color: Union[str, int] = ...,
                 angle: float = ..., offset: Tuple[int, int] = ...,
                 width_percent: int = ..., bold: bool = ..., italic: bool = ...,
                 outside: bool = ...) -> None: ...

class Page:
    @property
    def index(self) -> int: ...
    @property
    def width_mm(self) -> float: ...
    @property
    def height_mm(self) -> float: ...
    @property
    def seals(self) -> list[dict]: ...
    @property
    def warnings(self) -> list[str]: ...
    def render(self, dpi: int = 96, seals: bool = True, stamp: Optional[Stamp] = None,
               gray: bool = False, black: bool = False, cross_out: bool = False,
               verify: bool = False) -> Picture: ...
    def render_png(self, dpi: int = 96, seals: bool = True, stamp: Optional[Stamp] = None,
                   gray: bool = False, black: bool = False, cross_out: bool = False,
                   verify: bool = False) -> bytes: ...
    def to_svg(self, seals: bool = True, verify: bool = False) -> bytes: ...
    def text(self, seals: bool = True) -> str: ...
    def chars(self, seals: bool = True) -> list[dict]: ...

class Document:
    @property
    def name(self) -> str: ...
    @property
    def warnings(self) -> list[str]: ...
    def __len__(self) -> int: ...
    def __getitem__(self, index: int) -> Page: ...
    def __iter__(self) -> Iterator[Page]: ...
    def info(self) -> dict: ...
    def to_pdf(self, path: Optional[Union[str, PathLike]] = None, seals: bool = True,
               verify: bool = False) -> Optional[bytes]: ...
    def verify(self, trust: Optional[Union[TrustSource, list[TrustSource]]] = None,
               intermediates: Optional[Union[TrustSource, list[TrustSource]]] = None,
               crls: Optional[Union[TrustSource, list[TrustSource]]] = None
               ) -> list[SignatureReport]: ...
    def uncovered_parts(self) -> list[str]: ...
    @property
    def attachments(self) -> list[dict]: ...
    def read_attachment(self, name: str) -> bytes: ...
    def tags(self) -> list[dict]: ...
    def invoice(self) -> Optional[dict]: ...

def open(source: Source) -> Document: ...
def seal_picture(data: Source, *, gray: bool = False, black: bool = False,
                 cross_out: bool = False, blur: int = 0, text: Optional[str] = None,
                 font: str = ..., font_size: int = ..., layout: Union[str, int] = ...,
                 halign: Union[str, int] = ..., valign: Union[str, int] = ...,
                 color: Union[str, int] = ..., angle: float = ...,
                 offset: Tuple[int, int] = ..., width_percent: int = ..., bold: bool = ...,
                 italic: bool = ..., outside: bool = ...) -> Picture: ...
def decode(data: Source, *, dpi: Optional[int] = None,
           size: Optional[Tuple[int, int]] = None) -> Picture: ...
def digest(data: Source, method: str) -> bytes: ...
def text_rects(doc: Document, page: int, stamp: Stamp) -> list[dict]: ...
def register_font(source: Source, family: str) -> None: ...
