"""PDF, SVG and page text from Python: the same bytes and text as the CLI."""

import json

import pytest

import varnel


@pytest.fixture(scope="module")
def sealed_path(source_dir):
    return source_dir / "tests" / "fixtures" / "ofd" / "sealed-pages.ofd"


def test_to_pdf_is_what_convert_writes(cli, sealed_path, tmp_path):
    document = varnel.open(sealed_path)
    pdf = document.to_pdf()
    assert pdf.startswith(b"%PDF-")
    cli("convert", sealed_path, "-o", tmp_path / "cli.pdf")
    assert pdf == (tmp_path / "cli.pdf").read_bytes()
    assert document.to_pdf(tmp_path / "py.pdf") is None
    assert (tmp_path / "py.pdf").read_bytes() == pdf


def test_to_svg_is_what_convert_writes(cli, sealed_path, tmp_path):
    svg = varnel.open(sealed_path)[1].to_svg()
    cli("convert", sealed_path, "--pages", "2", "-o", tmp_path / "cli.svg")
    assert svg == (tmp_path / "cli.svg").read_bytes()
    assert svg.lstrip().startswith(b"<?xml")


def test_text_and_chars_are_what_text_prints(cli, sealed_path, tmp_path):
    page = varnel.open(sealed_path)[0]
    printed = cli("text", sealed_path, "--pages", "1", "--json").stdout
    expected = json.loads(printed)["pages"][0]
    assert page.text() == expected["text"]
    drawn = [ch for ch in page.chars() if ch["drawn"]]
    listed = [ch for line in expected["lines"] for word in line["words"] for ch in word["chars"]]
    assert [ch["text"] for ch in drawn] == [ch["text"] for ch in listed]
    assert [ch["object"] for ch in drawn] == [ch["object"] for ch in listed]
    for ours, theirs in zip(drawn, listed):
        assert list(ours["box"]) == pytest.approx(theirs["box"], abs=1e-4)
    assert "多页签章文档" in page.text()

