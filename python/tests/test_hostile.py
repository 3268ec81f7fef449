"""Bad input gives exceptions, never a crash: the fuzz corpora and the
hostile fixtures replayed through the module."""

import pytest

import varnel


def corpus(source_dir, *folders):
    for folder in folders:
        for path in sorted((source_dir / folder).glob("*")):
            if path.is_file() and path.suffix != ".py" and path.name != "README.md":
                yield path


def test_documents_open_render_or_raise(source_dir):
    paths = list(corpus(source_dir, "fuzz/corpus/ofd", "tests/fixtures/ofd"))
    assert paths
    for path in paths:
        data = path.read_bytes()
        for cut in (len(data), len(data) // 2, 100):
            try:
                document = varnel.open(data[:cut])
            except varnel.Error:
                continue
            for page in document:
                try:
                    page.render(dpi=30)
                    page.seals
                except varnel.Error:
                    pass


def test_seal_data_decodes_or_raises(source_dir):
    paths = list(corpus(source_dir, "fuzz/corpus/decode", "fuzz/corpus/seal",
                        "tests/fixtures/seal", "tests/fixtures/images"))
    assert paths
    for path in paths:
        data = path.read_bytes()
        for cut in (len(data), len(data) // 2, 7):
            for call in (lambda d: varnel.seal_picture(d, blur=1),
                         lambda d: varnel.decode(d, size=(32, 32))):
                try:
                    call(data[:cut])
                except varnel.Error:
                    pass


@pytest.mark.parametrize("source", [42, None, ["a"]])
def test_wrong_argument_types_raise_type_errors(source):
    with pytest.raises(TypeError):
        varnel.open(source)


def hostile(fixtures, name):
    return fixtures / "hostile" / f"{name}.ofd"


@pytest.mark.parametrize("name, message", [
    ("declared-4.5gib", "declares 4.5 GiB, more than the 256 MiB limit"),
    ("deep-nesting", "nest"),
])
def test_limits_are_named_like_the_cli(fixtures, cli, name, message):
    path = hostile(fixtures, name)
    printed = cli("page", path, "-o", "-", check=False).stderr.decode().strip()
    with pytest.raises(varnel.Error, match=message) as raised:
        varnel.open(path)[0].render()
    assert printed == f"varnel page: {raised.value}"


def test_what_is_left_out_is_listed(fixtures):
    page = varnel.open(hostile(fixtures, "missing-signed-value"))[0]
    assert page.warnings == [
        "seal 1: its signed value /Doc_0/Signs/Sign_0/SignedValue.dat is missing"]
    page = varnel.open(hostile(fixtures, "broken-fonts"))[0]
    page.render(dpi=20)
    assert [line.split(":")[0] for line in page.warnings] == ["font 3", "font 4"]


def test_a_page_past_the_work_limit_warns_and_still_draws(fixtures):
    page = varnel.open(hostile(fixtures, "composite-page-fills"))[0]
    with pytest.warns(RuntimeWarning, match="work limit of a page"):
        picture = page.render(dpi=20)
    assert picture.shape[2] == 4


def test_a_seal_left_out_warns_with_its_cause(fixtures):
    page = varnel.open(hostile(fixtures, "huge-seal-picture"))[0]
    with pytest.warns(RuntimeWarning, match="page 1, seal 1: .* 60000 x 60000 pixels, more than "
                                            "the 4194304 pixels of a seal picture"):
        png = page.render_png(dpi=20)
    assert png.startswith(b"\x89PNG")


@pytest.mark.parametrize("name, message", [
    ("malformed-content", "page 1: .*not well-formed XML"),
    ("no-content-xml", "page 1: the page's content part is missing"),
])
def test_a_page_that_cannot_be_read_is_unreadable_input(fixtures, cli, name, message):
    path = fixtures / "ofd" / f"{name}.ofd"
    with pytest.raises(varnel.UnreadableInputError, match=message) as raised:
        varnel.open(path)[0].render(dpi=10)
    printed = cli("page", path, "-o", "-", check=False).stderr.decode().strip()
    assert printed == f"varnel page: {raised.value}"
