"""Python threads render in parallel (the GIL is released) and agree."""

import concurrent.futures

import numpy

import varnel


def test_pages_on_four_threads_equal_a_serial_render(source_dir, fixtures):
    paths = [source_dir / "examples" / "document.ofd", fixtures / "ofd" / "features.ofd",
             fixtures / "ofd" / "sig-basic.ofd"]
    documents = [varnel.open(path) for path in paths]
    jobs = [(document, index) for document in documents for index in range(len(document))] * 4
    expected = {(id(document), index): document[index].render(dpi=60)
                for document, index in set(jobs)}
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        pictures = list(pool.map(lambda job: (job, job[0][job[1]].render(dpi=60)), jobs))
    for (document, index), picture in pictures:
        assert numpy.array_equal(picture, expected[(id(document), index)])


def test_seal_pictures_on_four_threads(source_dir):
    data = (source_dir / "examples" / "seal-round.ofd").read_bytes()
    expected = varnel.seal_picture(data, gray=True, blur=2)
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        pictures = list(pool.map(lambda _: varnel.seal_picture(data, gray=True, blur=2),
                                 range(16)))
    assert all(numpy.array_equal(picture, expected) for picture in pictures)
