"""Seal pictures, decoding, digests, stamp text rectangles and fonts."""

import hashlib
import json
import subprocess

import numpy
import pytest

import varnel


def cli_picture(cli, tmp_path, *args):
    out = tmp_path / "cli.png"
    cli(*args, "-o", out)
    return varnel.decode(out.read_bytes())


@pytest.fixture(scope="module")
def font(fixtures):
    path = fixtures / "fonts" / "VarnelTest.ttf"
    varnel.register_font(path, "VarnelTest")
    return path


@pytest.mark.parametrize("options, flags", [
    ({}, []),
    ({"gray": True}, ["--gray"]),
    ({"black": True, "cross_out": True}, ["--black", "--cross-out"]),
    ({"blur": 3}, ["--blur", "3"]),
    ({"blur": 11, "gray": True}, ["--blur", "11", "--gray"]),
    ({"text": "ABC", "font": "VarnelTest", "layout": "round", "font_size": 40},
     ["--text", "ABC", "--font", "VarnelTest", "--layout", "round", "--font-size", "40",
      "--font-file", "{font}"]),
    ({"text": "AB", "font": "VarnelTest", "angle": 30.0, "color": "#FF0000FF",
      "offset": (3, -4), "width_percent": 60, "halign": "left", "valign": "top"},
     ["--text", "AB", "--font", "VarnelTest", "--angle", "30", "--color", "#FF0000FF",
      "--offset", "3,-4", "--width-percent", "60", "--halign", "left", "--valign", "top",
      "--font-file", "{font}"]),
])
@pytest.mark.parametrize("seal", ["examples/seal.png", "examples/seal-round.ofd"])
def test_seal_picture_equals_the_cli(cli, tmp_path, source_dir, font, seal, options, flags):
    path = source_dir / seal
    picture = varnel.seal_picture(path.read_bytes(), **options)
    flags = [flag.format(font=font) for flag in flags]
    expected = cli_picture(cli, tmp_path, "seal", path, *flags)
    assert numpy.array_equal(picture, expected)


@pytest.mark.parametrize("options, flags", [
    ({}, []),
    ({"dpi": 96}, ["--dpi", "96"]),
    ({"size": (64, 40)}, ["--size", "64x40"]),
])
def test_decode_equals_the_cli(cli, tmp_path, source_dir, options, flags):
    path = source_dir / "examples" / "seal-round.ofd"
    picture = varnel.decode(path, **options)
    expected = cli_picture(cli, tmp_path, "decode", path, *flags)
    assert numpy.array_equal(picture, expected)
    if "size" in options:
        assert picture.shape == (40, 64, 4)


def test_decode_keeps_pixels_straight(fixtures):
    # A fully transparent pixel stays transparent and colours are not premultiplied.
    picture = varnel.decode(fixtures / "images" / "png_rgba.png")
    assert picture.shape[2] == 4 and picture.dtype == numpy.uint8
    assert (picture[..., 3] < 255).any()


@pytest.mark.parametrize("call", [
    lambda data: varnel.seal_picture(data),
    lambda data: varnel.decode(data),
])
def test_unknown_seal_data(fixtures, call):
    with pytest.raises(varnel.UnknownSealDataError, match="neither a raster picture"):
        call((fixtures / "seal" / "unknown.bin").read_bytes())
    with pytest.raises(varnel.UnknownSealDataError, match="cannot decode the picture"):
        call((fixtures / "seal" / "seal-truncated.png").read_bytes())
    with pytest.raises(varnel.UnreadableInputError, match="is empty"):
        call(b"")


def test_font_not_found(source_dir):
    with pytest.raises(varnel.FontNotFoundError, match="font 'No Such Font'"):
        varnel.seal_picture(source_dir / "examples" / "seal.png", text="A",
                            font="No Such Font")


def test_register_font_from_bytes_and_refusals(fixtures, source_dir):
    data = (fixtures / "fonts" / "VarnelTest-Bold.ttf").read_bytes()
    varnel.register_font(data, "VarnelFromBytes")
    picture = varnel.seal_picture(source_dir / "examples" / "seal.png", text="AB",
                                  font="VarnelFromBytes", bold=True)
    assert picture.shape == (400, 400, 4)
    with pytest.raises(varnel.FontNotFoundError):
        varnel.register_font(b"not a font", "Broken")
    with pytest.raises(ValueError):
        varnel.register_font(data, "")


@pytest.mark.parametrize("bad", [
    {"layout": "spiral"}, {"halign": "top"}, {"valign": "left"}, {"color": "red"},
    {"color": "#12345"},
])
def test_stamp_refuses_bad_values(bad):
    with pytest.raises(ValueError):
        varnel.Stamp("A", **bad)


def test_stamp_options_need_text(source_dir):
    with pytest.raises(TypeError):
        varnel.seal_picture(source_dir / "examples" / "seal.png", font="VarnelTest")


@pytest.mark.parametrize("method, reference", [
    ("SHA-256", "sha256"), ("SHA-1", "sha1"), ("MD5", "md5"),
])
def test_digest_matches_hashlib(method, reference):
    data = bytes(range(256)) * 200  # more than one stepwise chunk
    assert varnel.digest(data, method) == hashlib.new(reference, data).digest()


@pytest.mark.parametrize("method", ["SM3", "sm3", "1.2.156.10197.1.401"])
def test_sm3_matches_openssl(tmp_path, method):
    data = b"abc" * 7000
    path = tmp_path / "data.bin"
    path.write_bytes(data)
    out = subprocess.run(["openssl", "dgst", "-sm3", "-binary", str(path)],
                         capture_output=True, check=True).stdout
    assert varnel.digest(data, method) == out
    assert varnel.digest(path, method) == out


def test_digest_refuses_unknown_methods():
    with pytest.raises(varnel.Error, match="cannot compute the digest"):
        varnel.digest(b"abc", "no-such-digest")


@pytest.mark.parametrize("layout", ["straight", "round"])
def test_text_rects_equal_the_cli(cli, source_dir, font, layout):
    path = source_dir / "examples" / "document.ofd"
    stamp = varnel.Stamp("ABCD", font="VarnelTest", layout=layout)
    rects = varnel.text_rects(varnel.open(path), 0, stamp)
    printed = json.loads(cli("rects", path, "--text", "ABCD", "--font", "VarnelTest",
                             "--font-file", font, "--layout", layout).stdout)
    assert len(rects) == len(printed["seals"])
    for ours, theirs in zip(rects, printed["seals"]):
        assert list(ours["boundary"]) == pytest.approx(theirs["boundary"])
        assert ours["laid_out"] == theirs["laidOut"]
        assert len(ours["objects"]) == len(theirs["objects"])
        for a, b in zip(ours["objects"], theirs["objects"]):
            assert list(a["rect"]) == pytest.approx(b["rect"])
            assert list(a["matrix"]) == pytest.approx(b["matrix"])
            assert [c["code"] for c in a["chars"]] == [c["code"] for c in b["chars"]]


def test_every_sample_seal_gives_its_picture(samples, cli, tmp_path):
    for path in sorted((samples / "seals").iterdir()):
        picture = varnel.seal_picture(path)
        expected = cli_picture(cli, tmp_path, "seal", path)
        assert numpy.array_equal(picture, expected), path.name
