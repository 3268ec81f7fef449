"""Documents and pages: opening, page facts, rendering against the CLI."""

import json
import os
import pathlib

import numpy
import pytest

import varnel


@pytest.fixture(scope="module")
def document_path(source_dir):
    return source_dir / "examples" / "document.ofd"


def cli_picture(cli, tmp_path, *args):
    out = tmp_path / "cli.png"
    cli(*args, "-o", out)
    return varnel.decode(out.read_bytes())


@pytest.mark.parametrize("kind", ["str", "path", "bytes", "bytearray", "memoryview"])
def test_open_from_every_kind_of_source(document_path, kind):
    source = {
        "str": str(document_path),
        "path": pathlib.Path(document_path),
        "bytes": document_path.read_bytes(),
        "bytearray": bytearray(document_path.read_bytes()),
        "memoryview": memoryview(document_path.read_bytes()),
    }[kind]
    document = varnel.open(source)
    assert len(document) == 1
    page = document[0]
    assert (page.width_mm, page.height_mm) == (210.0, 297.0)
    assert [seal["boundary"] for seal in page.seals] == [(140.0, 220.0, 180.0, 260.0),
                                                         (30.0, 230.0, 70.0, 250.0)]


def test_page_indexing(document_path):
    document = varnel.open(document_path)
    assert document[-1].index == 0
    assert document[0] is document[0]
    with pytest.raises(IndexError):
        document[1]
    with pytest.raises(IndexError):
        document[-2]
    assert [page.index for page in document] == [0]


def test_pages_outlive_their_document(document_path):
    page = varnel.open(document_path)[0]
    assert page.render(dpi=20).shape[2] == 4


@pytest.mark.parametrize("options, flags", [
    ({}, []),
    ({"dpi": 150}, ["--dpi", "150"]),
    ({"seals": False}, ["--no-seals"]),
    ({"cross_out": True, "gray": True}, ["--cross-out", "--gray"]),
    ({"black": True, "dpi": 72}, ["--black", "--dpi", "72"]),
])
def test_render_equals_the_cli_pixel_for_pixel(cli, tmp_path, document_path, options, flags):
    picture = varnel.open(document_path)[0].render(**options)
    expected = cli_picture(cli, tmp_path, "page", document_path, *flags)
    assert picture.dtype == numpy.uint8
    assert picture.shape == expected.shape
    assert numpy.array_equal(picture, expected)


def test_render_with_stamp_text_equals_the_cli(cli, tmp_path, document_path, fixtures):
    font = fixtures / "fonts" / "VarnelTest.ttf"
    varnel.register_font(font, "VarnelTest")
    stamp = varnel.Stamp("ABC", font="VarnelTest", font_size=9, layout="round")
    picture = varnel.open(document_path)[0].render(stamp=stamp)
    expected = cli_picture(cli, tmp_path, "page", document_path, "--text", "ABC",
                           "--font-file", font, "--font", "VarnelTest", "--font-size", "9",
                           "--layout", "round")
    assert numpy.array_equal(picture, expected)


def test_render_is_rgba_over_the_bitmap(document_path):
    picture = varnel.open(document_path)[0].render(dpi=30)
    height, width, channels = picture.shape
    assert channels == 4 and picture.strides == (width * 4, 4, 1)
    assert not picture.flags["OWNDATA"]  # the bitmap itself, not a copy
    assert tuple(picture[0, 0]) == (255, 255, 255, 255)
    # The seals are red ink: somewhere red dominates.
    red = (picture[..., 0].astype(int) - picture[..., 2].astype(int)) > 100
    assert red.any()


def test_render_png_is_the_cli_file(cli, tmp_path, document_path):
    png = varnel.open(document_path)[0].render_png(dpi=40)
    out = tmp_path / "cli.png"
    cli("page", document_path, "--dpi", "40", "-o", out)
    assert png == out.read_bytes()


@pytest.mark.parametrize("options, message", [
    ({"dpi": 0}, "dpi"),
    ({"dpi": 2401}, "dpi"),
    ({"gray": True, "black": True}, "exclude"),
])
def test_render_refuses_bad_options(document_path, options, message):
    with pytest.raises(ValueError, match=message):
        varnel.open(document_path)[0].render(**options)


def test_info_lists_pages_and_seals(document_path):
    info = varnel.open(document_path).info()
    assert info["kind"] == "ofd" and info["documentCount"] == 1
    document = info["documents"][0]
    assert document["pageCount"] == 1
    assert document["pages"][0]["width"] == 210.0
    assert len(document["pages"][0]["seals"]) == 2


def _packages(root):
    return sorted(path for path in root.rglob("*.ofd") if path.is_file())


def _assert_info_matches_cli(paths, cli):
    compared = 0
    for path in paths:
        try:
            document = varnel.open(path)
        except varnel.Error:
            continue  # no first document: nothing for Document.info() to say
        result = cli("info", path, "--json")
        assert json.loads(result.stdout) == document.info(), path
        compared += 1
    assert compared > 0


def test_info_is_what_the_cli_prints_for_every_fixture(fixtures, cli):
    _assert_info_matches_cli(_packages(fixtures), cli)


def test_info_is_what_the_cli_prints_for_every_sample(samples, cli):
    _assert_info_matches_cli(_packages(samples), cli)


@pytest.mark.parametrize("name, message", [
    ("missing.ofd", "cannot read .*missing.ofd"),
    ("not-a-zip.ofd", "is not an OFD package"),
    ("no-ofd-xml.ofd", "is not an OFD package"),
    ("no-document-xml.ofd", "Doc_0/Document.xml is missing"),
])
def test_unreadable_documents(fixtures, name, message):
    with pytest.raises(varnel.UnreadableInputError, match=message):
        varnel.open(fixtures / "ofd" / name)


def test_errors_share_one_base():
    for error in (varnel.UnreadableInputError, varnel.UnknownSealDataError,
                  varnel.FontNotFoundError):
        assert issubclass(error, varnel.Error)
    assert varnel.Error.__module__ == "varnel"


def test_every_sample_page_renders(samples, cli, tmp_path):
    for path in sorted((samples / "documents").glob("*.ofd")):
        document = varnel.open(path)
        for page in document:
            picture = page.render(dpi=40)
            expected = cli_picture(cli, tmp_path, "page", path, "--page", page.index + 1,
                                   "--dpi", "40")
            assert numpy.array_equal(picture, expected), f"{path.name} page {page.index + 1}"
