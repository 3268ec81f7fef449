#!/usr/bin/env python3
"""Reads the e-invoice of every OFD document of a folder into one CSV: the
main fields, whether each agrees with what the page shows, and what the
signatures cover, spread over a Dask cluster with dask.bag.

    invoices_dask.py DOCS_DIR OUT.csv [--workers 2] [--scheduler ADDRESS]

Without --scheduler a LocalCluster of --workers processes is started; with
it, the work goes to that scheduler's workers, which need the varnel package
installed and DOCS_DIR on a file system they all see. Each document is one
task and each invoice one row. A document without an invoice, or that cannot
be read, gets no row and one line on standard error; the exit status is then
1 (0 when every document was an invoice that could be read).

Per field F of FIELDS the row has F (the attachment's value: exact decimals
for amounts, ISO dates), F_page (what the page shows where the custom tags
point), F_agreement ("agree", "disagree", "not shown", "not in attachment")
and F_page_signed ("signed", "unsigned", "none").
"""

import argparse
import csv
import pathlib
import sys

FIELDS = ["InvoiceCode", "InvoiceNo", "IssueDate", "InvoiceCheckCode", "BuyerName",
          "BuyerTaxID", "SellerName", "SellerTaxID", "TaxExclusiveTotalAmount",
          "TaxTotalAmount", "TaxInclusiveTotalAmount"]
COLUMNS = (["file", "signatures", "every_part_covered", "uncovered", "attachment_signed",
            "tags_signed", "lines", "disagreements"]
           + [f"{field}{suffix}" for field in FIELDS
              for suffix in ("", "_page", "_agreement", "_page_signed")])


def read_invoice(path):
    """One document's invoice as a CSV row, or the reason there is none; runs on a worker."""
    import varnel

    name = pathlib.Path(path).name
    try:
        document = varnel.open(path)
        invoice = document.invoice()
        if invoice is None:
            return {"file": name, "problem": "no invoice"}
        reports = document.verify()
        uncovered = document.uncovered_parts()
    except varnel.Error as error:
        return {"file": name, "problem": str(error)}
    row = {"file": name,
           "signatures": " ".join(report.state for report in reports) or "unsigned",
           "every_part_covered": "yes" if not uncovered else "no",
           "uncovered": " ".join(uncovered),
           "attachment_signed": invoice["attachmentSigned"],
           "tags_signed": invoice["tagsSigned"], "lines": len(invoice["lines"])}
    fields = {field["name"]: field for field in invoice["fields"]}
    for name_ in FIELDS:
        field = fields.get(name_)
        if field is None:
            continue
        value = field["value"] if field["value"] is not None else field["attachment"]
        row[name_] = "" if value is None else str(value)
        row[name_ + "_page"] = field["page"] or ""
        row[name_ + "_agreement"] = field["agreement"]
        row[name_ + "_page_signed"] = field["pageSigned"]
    disagree = [f["name"] for f in invoice["fields"] if f["agreement"] == "disagree"]
    for number, line in enumerate(invoice["lines"], 1):
        disagree += [f"line {number} {f['name']}" for f in line if f["agreement"] == "disagree"]
    row["disagreements"] = "; ".join(disagree)
    return row


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("docs", type=pathlib.Path, help="folder of .ofd documents")
    parser.add_argument("out", type=pathlib.Path, help="the CSV file to write")
    parser.add_argument("--workers", type=int, default=2, help="local cluster size")
    parser.add_argument("--scheduler", help="address of a running Dask scheduler")
    args = parser.parse_args(argv)

    from dask_cluster import map_documents

    documents = sorted(str(path.resolve()) for path in args.docs.glob("*.ofd"))
    if not documents:
        print(f"invoices_dask: no .ofd documents in {args.docs}", file=sys.stderr)
        return 1
    results = map_documents(read_invoice, documents, workers=args.workers,
                            scheduler=args.scheduler)
    rows = [r for r in results if "problem" not in r]
    for result in results:
        if "problem" in result:
            print(f"invoices_dask: {result['file']}: {result['problem']}", file=sys.stderr)
    partial = args.out.with_name(args.out.name + ".part")
    with open(partial, "w", newline="", encoding="utf-8") as out:
        writer = csv.DictWriter(out, fieldnames=COLUMNS)
        writer.writeheader()
        writer.writerows(rows)
    partial.replace(args.out)
    print(f"invoices_dask: {len(rows)} invoices of {len(results)} documents in {args.out}",
          file=sys.stderr)
    return 0 if len(rows) == len(results) else 1


if __name__ == "__main__":
    sys.exit(main())
