"""The Dask batch example on a local cluster of two workers."""

import csv
import os
import shutil
import subprocess
import sys

import varnel


def test_batch_renders_every_page_and_reports(source_dir, fixtures, tmp_path):
    docs = tmp_path / "docs"
    docs.mkdir()
    shutil.copy(source_dir / "examples" / "document.ofd", docs / "invoice.ofd")
    shutil.copy(fixtures / "ofd" / "features.ofd", docs / "features.ofd")
    shutil.copy(fixtures / "ofd" / "not-a-zip.ofd", docs / "broken.ofd")
    shutil.copy(fixtures / "sign" / "signed-two.ofd", docs / "signed.ofd")
    shutil.copy(fixtures / "sign" / "tampered-page.ofd", docs / "tampered.ofd")
    out = tmp_path / "out"
    result = subprocess.run(
        [sys.executable, str(source_dir / "examples" / "batch_dask.py"), str(docs), str(out),
         "--dpi", "50", "--workers", "2"],
        capture_output=True, text=True, timeout=300, env=dict(os.environ))
    assert result.returncode == 1, result.stderr  # the broken document is not written
    for name in ("invoice", "features", "signed", "tampered"):
        document = varnel.open(docs / f"{name}.ofd")
        for page in document:
            written = out / f"{name}-{page.index + 1}.png"
            assert written.read_bytes() == page.render_png(dpi=50)
    with open(out / "report.csv", newline="", encoding="utf-8") as report:
        table = list(csv.DictReader(report))
    rows = {row["file"]: row for row in table}
    assert set(rows) == {"invoice.ofd", "features.ofd", "broken.ofd", "signed.ofd",
                         "tampered.ofd"}
    assert [row["state"] for row in table if row["file"] == "signed.ofd"] == ["valid", "valid"]
    assert rows["tampered.ofd"]["state"] == "modified"
    assert rows["features.ofd"]["state"] == "unsigned"
    assert "not an OFD package" in rows["broken.ofd"]["error"]
    assert rows["invoice.ofd"]["pages_written"] == rows["invoice.ofd"]["pages"] == "1"
    assert not list(out.glob("*.part"))
