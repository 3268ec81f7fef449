"""The invoice batch example on a local cluster of two workers."""

import csv
import os
import shutil
import subprocess
import sys


def test_one_row_per_invoice(source_dir, fixtures, tmp_path):
    docs = tmp_path / "docs"
    docs.mkdir()
    for name in ("invoice-signed", "invoice-disagrees", "invoice-unsigned-tags",
                 "invoice-unsigned"):
        shutil.copy(fixtures / "invoice" / f"{name}.ofd", docs / f"{name}.ofd")
    shutil.copy(fixtures / "sign" / "signed-2020.ofd", docs / "not-an-invoice.ofd")
    shutil.copy(fixtures / "ofd" / "not-a-zip.ofd", docs / "broken.ofd")
    out = tmp_path / "invoices.csv"
    result = subprocess.run(
        [sys.executable, str(source_dir / "examples" / "invoices_dask.py"), str(docs), str(out),
         "--workers", "2"],
        capture_output=True, text=True, timeout=300, env=dict(os.environ))
    assert result.returncode == 1, result.stderr  # two documents are no readable invoice
    assert "not-an-invoice.ofd: no invoice" in result.stderr
    assert "broken.ofd: " in result.stderr
    with open(out, newline="", encoding="utf-8") as table:
        rows = {row["file"]: row for row in csv.DictReader(table)}
    assert set(rows) == {"invoice-signed.ofd", "invoice-disagrees.ofd",
                         "invoice-unsigned-tags.ofd", "invoice-unsigned.ofd"}
    signed = rows["invoice-signed.ofd"]
    assert signed["signatures"] == "valid" and signed["every_part_covered"] == "yes"
    assert signed["InvoiceNo"] == "12345678"
    assert signed["TaxInclusiveTotalAmount"] == "1318.00"
    assert signed["TaxInclusiveTotalAmount_page"] == "¥１３１８.００"
    assert signed["IssueDate"] == "2026-03-15"
    assert signed["IssueDate_agreement"] == "agree"
    assert signed["disagreements"] == "" and signed["lines"] == "2"
    disagrees = rows["invoice-disagrees.ofd"]
    assert disagrees["disagreements"] == "InvoiceNo; IssueDate; TaxInclusiveTotalAmount"
    unsigned_tags = rows["invoice-unsigned-tags.ofd"]
    assert unsigned_tags["tags_signed"] == "unsigned"
    assert unsigned_tags["uncovered"] == "/Doc_0/Tags/Tag_Invoice.xml"
    unsigned = rows["invoice-unsigned.ofd"]
    assert unsigned["signatures"] == "unsigned"
    assert unsigned["InvoiceNo_page_signed"] == "unsigned"
    assert not list(tmp_path.glob("*.part"))
