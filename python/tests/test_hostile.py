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
