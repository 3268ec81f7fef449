#!/usr/bin/env python3
"""Renders every page of a folder of OFD documents to PNG and writes a
signature report (CSV), spread over a Dask cluster with dask.bag.

    batch_dask.py DOCS_DIR OUT_DIR [--dpi 150] [--workers 2] [--scheduler ADDRESS]

Without --scheduler a LocalCluster of --workers processes is started; with
it, the work goes to that scheduler's workers, which need the varnel package
installed and DOCS_DIR and OUT_DIR on a file system they all see. Each
document is one task: pages go to OUT_DIR/<name>-<page>.png, and
OUT_DIR/report.csv gets a row per signature (or one per document without
signatures, or that cannot be read). The exit status is 0 when every page was
written, 1 otherwise.
"""

import argparse
import csv
import pathlib
import sys

REPORT_FIELDS = ["file", "pages", "pages_written", "error", "signature", "type", "format",
                 "state", "reason", "signer", "signed_at", "warnings"]


def process_document(path, out_dir, dpi):
    """Renders one document's pages and verifies its signatures; runs on a worker."""
    import varnel

    path = pathlib.Path(path)
    out_dir = pathlib.Path(out_dir)
    result = {"file": path.name, "pages": 0, "pages_written": 0, "error": "",
              "signatures": []}
    try:
        document = varnel.open(path)
    except varnel.Error as error:
        result["error"] = str(error)
        return result
    result["pages"] = len(document)
    errors = []
    for page in document:
        try:
            png = page.render_png(dpi=dpi)
        except varnel.Error as error:
            errors.append(f"page {page.index + 1}: {error}")
            continue
        target = out_dir / f"{path.stem}-{page.index + 1}.png"
        partial = target.with_name(target.name + ".part")
        partial.write_bytes(png)
        partial.replace(target)
        result["pages_written"] += 1
    verify = getattr(document, "verify", None)
    if verify is not None:
        try:
            result["signatures"] = [report.as_dict() for report in verify()]
        except varnel.Error as error:
            errors.append(f"signatures: {error}")
    result["error"] = "; ".join(errors)
    return result


def report_rows(results):
    for result in sorted(results, key=lambda r: r["file"]):
        base = {key: result[key] for key in ("file", "pages", "pages_written", "error")}
        if not result["signatures"]:
            yield dict(base, state="unsigned" if not result["error"] else "")
            continue
        for signature in result["signatures"]:
            signer = signature.get("signer") or {}
            yield dict(base, signature=signature.get("id", ""), type=signature.get("type", ""),
                       format=signature.get("format", ""), state=signature.get("state", ""),
                       reason=signature.get("reason", ""), signer=signer.get("subject", ""),
                       signed_at=signature.get("signedAt", ""),
                       warnings="; ".join(signature.get("warnings", [])))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("docs", type=pathlib.Path, help="folder of .ofd documents")
    parser.add_argument("out", type=pathlib.Path, help="folder for the PNG pages and report.csv")
    parser.add_argument("--dpi", type=int, default=150)
    parser.add_argument("--workers", type=int, default=2, help="local cluster size")
    parser.add_argument("--scheduler", help="address of a running Dask scheduler")
    args = parser.parse_args(argv)

    from dask_cluster import map_documents

    documents = sorted(str(path.resolve()) for path in args.docs.glob("*.ofd"))
    if not documents:
        print(f"batch_dask: no .ofd documents in {args.docs}", file=sys.stderr)
        return 1
    args.out.mkdir(parents=True, exist_ok=True)
    out = str(args.out.resolve())

    results = map_documents(process_document, documents, out, args.dpi, workers=args.workers,
                            scheduler=args.scheduler)

    with open(args.out / "report.csv", "w", newline="", encoding="utf-8") as report:
        writer = csv.DictWriter(report, fieldnames=REPORT_FIELDS)
        writer.writeheader()
        writer.writerows(report_rows(results))
    complete = all(r["pages_written"] == r["pages"] and not r["error"] for r in results)
    pages = sum(r["pages_written"] for r in results)
    print(f"batch_dask: {len(results)} documents, {pages} pages written, "
          f"report in {args.out / 'report.csv'}", file=sys.stderr)
    return 0 if complete else 1


if __name__ == "__main__":
    sys.exit(main())
