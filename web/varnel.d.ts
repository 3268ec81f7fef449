// Types of varnel.js: the library in a Web Worker.

export class VarnelError extends Error {}

export interface PageSize {
  widthMm: number;
  heightMm: number;
}

export interface RenderOptions {
  /** Resolution, 1 to 2400 (default 96). */
  dpi?: number;
  /** Draw the seal annotations (default true). */
  seals?: boolean;
  /** Cross out the seals whose signature is not valid. */
  verify?: boolean;
}

export interface PageSeal {
  /** The annotation's box in page millimetres. */
  x: number;
  y: number;
  width: number;
  height: number;
  /** The signature its picture comes from; null when none lists it. */
  signatureId: string | null;
  state?: SignatureState;
  reason?: string;
}

export type SignatureState = 'valid' | 'modified' | 'invalid' | 'unverifiable';
export type Check = 'absent' | 'valid' | 'invalid' | 'match' | 'mismatch';

export interface SignatureReport {
  id: string;
  type: string;
  format: string;
  state: SignatureState;
  reason: string | null;
  signer: {
    subject: string;
    issuer: string;
    serial: string;
    notBefore: string;
    notAfter: string;
  } | null;
  signedAt: string | null;
  warnings: string[];
  seal: {
    name: string;
    esID: string;
    pictureType: string;
    widthMm: number;
    heightMm: number;
    maker: string;
    makerSignature: Check;
  } | null;
  references: { total: number; matching: number; failed: string[] };
  dataHash: Check;
  signature: Check;
  [field: string]: unknown;
}

/** What `varnel verify --json` prints; `file` is the document's name. */
export interface Verification {
  file: string;
  signatures: SignatureReport[];
  note: string;
}

/** Boxes are [left, top, right, bottom] in page millimetres. */
export interface PageText {
  page: number;
  width: number;
  height: number;
  /** Words parted by a space, lines ended by a newline. */
  text: string;
  lines: {
    box: number[];
    words: {
      box: number[];
      text: string;
      chars: { text: string; box: number[]; font: string; size: number; object: number }[];
    }[];
  }[];
}

export interface SealPictureOptions {
  gray?: boolean;
  black?: boolean;
  crossOut?: boolean;
  blur?: number;
  text?: string;
  font?: string;
  fontSize?: number;
  layout?: 'straight' | 'round';
  halign?: 'left' | 'right' | 'center';
  valign?: 'top' | 'bottom' | 'center';
  /** 0xAARRGGBB */
  color?: number;
  angle?: number;
  offsetX?: number;
  offsetY?: number;
  widthPercent?: number;
  bold?: boolean;
  italic?: boolean;
  outside?: boolean;
}

export class VarnelDocument {
  readonly name: string;
  readonly pages: PageSize[];
  readonly pageCount: number;
  /** What loading the document left out, one line each. */
  readonly warnings: string[];
  /** Page `index` (from 0) with its seals. */
  renderPage(index: number, options?: RenderOptions): Promise<ImageData>;
  renderPageBitmap(index: number, options?: RenderOptions): Promise<ImageBitmap>;
  seals(index: number): Promise<PageSeal[]>;
  /** Page `index`'s text as it reads: what `varnel text --json` gives for the page. */
  text(index: number): Promise<PageText>;
  verify(): Promise<Verification>;
  /** Releases the document's memory in the worker. */
  close(): Promise<void>;
}

export class Varnel {
  constructor(options?: { workerUrl?: string | URL });
  /** Rejects with the library's one-line error when the bytes are refused. */
  open(bytes: ArrayBuffer | ArrayBufferView, name?: string): Promise<VarnelDocument>;
  sealPicture(bytes: ArrayBuffer | ArrayBufferView, options?: SealPictureOptions): Promise<ImageData>;
  /** The worker's WebAssembly memory in bytes (it only grows: its peak). */
  memory(): Promise<number>;
  terminate(): void;
}

export function defaultVarnel(): Varnel;
export function open(bytes: ArrayBuffer | ArrayBufferView, name?: string): Promise<VarnelDocument>;
export function sealPicture(bytes: ArrayBuffer | ArrayBufferView, options?: SealPictureOptions): Promise<ImageData>;
