"""Attachments, custom tags, invoice fields and coverage, each checked against
an independent read of the package with zipfile and ElementTree."""

import datetime
import decimal
import posixpath
import re
import xml.etree.ElementTree as ET
import zipfile

import pytest

import varnel

OFD = "{http://www.ofdspec.org/2016}"
LINES = "GoodsInfos"


def local(tag):
    return tag.rsplit("}", 1)[-1]


def parts_of(path):
    with zipfile.ZipFile(path) as z:
        return {name.lstrip("/"): z.read(name) for name in z.namelist() if not name.endswith("/")}


def find(parts, name):
    """The part a name means: exact, else the one that matches without case."""
    if name in parts:
        return name
    folded = [p for p in parts if p.lower() == name.lower()]
    return folded[0] if len(folded) == 1 else None


def resolve(folder, location):
    location = location.strip().replace("\\", "/")
    joined = location.lstrip("/") if location.startswith("/") else posixpath.join(folder, location)
    return posixpath.normpath(joined)


def document_xml(parts):
    root = ET.fromstring(parts["OFD.xml"])
    doc_root = root.find(f"{OFD}DocBody/{OFD}DocRoot").text.strip()
    return doc_root, ET.fromstring(parts[doc_root])


def invoice_documents(fixtures, samples_dir=None):
    paths = sorted((fixtures / "invoice").glob("*.ofd"))
    if samples_dir is not None:
        paths += [samples_dir / "documents" / n for n in ("999.ofd", "draw_param_ref.ofd",
                                                         "v4signed.ofd")]
    return [p for p in paths if p.exists()]


@pytest.fixture
def documents(fixtures, request):
    samples = None
    try:
        samples = request.getfixturevalue("samples")
    except pytest.skip.Exception:
        pass
    return invoice_documents(fixtures, samples)


def test_attachments_equal_the_listed_parts(documents):
    for path in documents:
        parts = parts_of(path)
        doc_root, document = document_xml(parts)
        folder = posixpath.dirname(doc_root)
        listed = resolve(folder, document.find(f"{OFD}Attachments").text)
        expected = []
        for a in ET.fromstring(parts[find(parts, listed)]).iter(f"{OFD}Attachment"):
            part = find(parts, resolve(posixpath.dirname(listed), a.find(f"{OFD}FileLoc").text))
            expected.append((a.get("Name"), "/" + part, len(parts[part])))
        doc = varnel.open(path)
        assert [(a["name"], a["part"], a["size"]) for a in doc.attachments] == expected, path.name
        for name, part, _ in expected:
            assert doc.read_attachment(name) == parts[part.lstrip("/")]


def text_of(element):
    return "".join(code.text or "" for code in element.iter() if local(code.tag) == "TextCode")


def objects_of(parts, content_part):
    """ID -> element over a page's content and its templates, the page first."""
    objects = {}
    kinds = {"TextObject", "PathObject", "ImageObject", "CompositeObject", "PageBlock"}
    for element in ET.fromstring(parts[content_part]).iter():
        if local(element.tag) in kinds and element.get("ID"):
            objects.setdefault(int(element.get("ID")), element)
    return objects


def test_tagged_text_equals_the_textcodes_of_the_object(documents):
    for path in documents:
        parts = parts_of(path)
        doc_root, document = document_xml(parts)
        folder = posixpath.dirname(doc_root)
        pages = {int(p.get("ID")): find(parts, resolve(folder, p.get("BaseLoc")))
                 for p in document.iter(f"{OFD}Page")}
        tags = varnel.open(path).tags()
        seen = 0

        def walk(node):
            nonlocal seen
            for ref in node["objects"]:
                page = pages.get(ref["pageId"])
                element = objects_of(parts, page).get(ref["objectId"]) if page else None
                if element is None:
                    continue  # only in a template, or missing: checked in C++
                assert ref["found"], (path.name, ref)
                assert ref["text"] == text_of(element), (path.name, ref)
                seen += 1
            for child in node["children"]:
                walk(child)

        for tag in tags:
            if tag["root"]:
                walk(tag["root"])
        assert seen or not tags, path.name


def parse_xml(raw):
    """ElementTree of XML in the encoding it declares (expat reads no
    multi-byte encodings but UTF's itself)."""
    declared = re.match(rb"<\?xml[^>]*encoding=[\"']([A-Za-z0-9_.-]+)[\"'][^>]*\?>", raw)
    if declared and declared.group(1).lower() not in (b"utf-8", b"utf8"):
        return ET.fromstring(raw[declared.end():].decode(declared.group(1).decode()))
    return ET.fromstring(raw)


def leaves(element, path=""):
    """(containers, name, text) of the attachment's fields outside the line
    items, and the rows of line items."""
    fields, lines = [], []
    for child in element:
        if local(child.tag) == LINES:
            for line in child:
                lines.append(named(leaves(line)[0]))
        elif len(child) == 0:
            fields.append((path, local(child.tag), (child.text or "").strip()))
        else:
            sub_fields, sub_lines = leaves(child, path + local(child.tag) + "/")
            fields += sub_fields
            lines += sub_lines
    return fields, lines


def named(fields):
    """(name, text) in order: a local name found in several containers goes
    with its containers ("Buyer/Name")."""
    paths = {}
    for path, name, _ in fields:
        paths.setdefault(name, set()).add(path)
    return [((path + name) if len(paths[name]) > 1 else name, text) for path, name, text in fields]


def test_invoice_fields_equal_the_attachment(documents):
    for path in documents:
        doc = varnel.open(path)
        invoice = doc.invoice()
        assert invoice is not None, path.name
        fields, lines = leaves(parse_xml(doc.read_attachment(invoice["attachment"])))
        ours = [f for f in invoice["fields"] if f["attachment"] is not None]
        assert [(f["name"], f["attachment"]) for f in ours] == named(fields), path.name
        assert len(invoice["lines"]) == len(lines), path.name
        for line, expected in zip(invoice["lines"], lines):
            assert [(f["name"], f["attachment"]) for f in line if f["attachment"] is not None] \
                == expected, path.name
        for f in ours:
            if f["kind"] == "decimal" and f["value"] is not None:
                assert isinstance(f["value"], decimal.Decimal)
                assert f["value"] == decimal.Decimal(re.sub(r"[^0-9.+-]", "", f["attachment"]))
            if f["kind"] == "date" and f["value"] is not None:
                assert isinstance(f["value"], datetime.date)


def signature_files(parts):
    """Signature.xml of each entry of the signature list OFD.xml names, in order."""
    body = ET.fromstring(parts["OFD.xml"]).find(f"{OFD}DocBody")
    listed = body.find(f"{OFD}Signatures")
    if listed is None:
        return None, []
    list_part = find(parts, resolve("", listed.text))
    if list_part is None:
        return None, []
    folder = posixpath.dirname(list_part)
    files = []
    for entry in ET.fromstring(parts[list_part]).iter(f"{OFD}Signature"):
        location = entry.get("BaseLoc")
        files.append(find(parts, resolve(folder, location)) or find(parts, resolve("", location)))
    return list_part, files


def test_coverage_equals_a_walk_of_the_references(fixtures, documents):
    for path in documents + sorted((fixtures / "sign").glob("signed-*.ofd")):
        parts = parts_of(path)
        doc = varnel.open(path)
        reports = doc.verify()
        list_part, files = signature_files(parts)
        assert len(files) == len(reports), path.name
        covered_by_valid = {"/" + list_part} if list_part else set()
        for report, signature_part in zip(reports, files):
            expected = set()
            for ref in ET.fromstring(parts[signature_part]).iter(f"{OFD}Reference"):
                part = find(parts, ref.get("FileRef").lstrip("/"))
                if part:
                    expected.add("/" + part)
            assert set(report.covers) == expected, path.name
            assert "/" + signature_part in report.signature_parts
            if report.state == "valid":
                covered_by_valid |= expected | set(report.signature_parts)
        assert set(doc.uncovered_parts()) == {"/" + p for p in parts} - covered_by_valid, path.name


def test_documents_without_an_invoice(fixtures, source_dir):
    doc = varnel.open(source_dir / "examples" / "document.ofd")
    assert doc.invoice() is None
    assert doc.tags() == []
    assert doc.attachments == []
    with pytest.raises(varnel.Error, match="no attachment is named x"):
        doc.read_attachment("x")


def test_the_disagreeing_invoice(fixtures):
    invoice = varnel.open(fixtures / "invoice" / "invoice-disagrees.ofd").invoice()
    fields = {f["name"]: f for f in invoice["fields"]}
    assert fields["InvoiceNo"]["agreement"] == "disagree"
    assert fields["TaxInclusiveTotalAmount"]["value"] == decimal.Decimal("1318.00")
    assert fields["TaxInclusiveTotalAmount"]["page"] == "¥1381.00"
    assert fields["IssueDate"]["value"] == datetime.date(2026, 3, 15)
    assert fields["TaxTotalAmount"]["agreement"] == "agree"
    assert invoice["attachmentSigned"] == invoice["tagsSigned"] == "signed"


def test_the_same_as_the_cli(cli, documents):
    import json
    for path in documents:
        doc = varnel.open(path)
        ours = doc.tags()
        theirs = json.loads(cli("tags", path, "--json").stdout)["tags"]
        assert ours == theirs, path.name
        cli_invoice = json.loads(cli("invoice", path, "--json").stdout)["invoice"]
        mine = varnel._varnel._invoice(doc)["invoice"]
        assert mine == cli_invoice, path.name
        assert doc.attachments == json.loads(cli("attachments", path, "--json").stdout)[
            "attachments"]
        verify = json.loads(cli("verify", path, "--json", check=False).stdout)
        assert doc.uncovered_parts() == verify["uncovered"]


def test_tagged_text_is_what_varnel_text_reads(cli, documents):
    import json
    for path in documents:
        pages = json.loads(cli("text", path, "--json").stdout)["pages"]
        drawn = {}
        for page in pages:
            for line in page["lines"]:
                for word in line["words"]:
                    for ch in word["chars"]:
                        key = (page["page"], ch["object"])
                        drawn[key] = drawn.get(key, "") + ch["text"]

        def walk(node):
            for ref in node["objects"]:
                if ref["found"] and ref["text"].strip():
                    # Spaces draw nothing and reading order is varnel text's.
                    ours = "".join(ref["text"].split())
                    assert drawn.get((ref["page"], ref["objectId"]), "") == ours, (path.name, ref)
            for child in node["children"]:
                walk(child)

        for tag in json.loads(cli("tags", path, "--json").stdout)["tags"]:
            if tag["root"]:
                walk(tag["root"])


def test_an_attachment_name_that_two_share_is_refused(cli, tmp_path):
    ns = 'xmlns:ofd="http://www.ofdspec.org/2016"'
    parts = {
        "OFD.xml": f"<ofd:OFD {ns}><ofd:DocBody><ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot>"
                   "</ofd:DocBody></ofd:OFD>",
        "Doc_0/Document.xml": f"<ofd:Document {ns}><ofd:CommonData/><ofd:Pages/>"
                              "<ofd:Attachments>Attachments.xml</ofd:Attachments></ofd:Document>",
        "Doc_0/Attachments.xml": f"<ofd:Attachments {ns}>"
                                 '<ofd:Attachment Name="a"><ofd:FileLoc>1.bin</ofd:FileLoc>'
                                 '</ofd:Attachment><ofd:Attachment Name="a">'
                                 "<ofd:FileLoc>2.bin</ofd:FileLoc></ofd:Attachment>"
                                 '<ofd:Attachment Name="b"><ofd:FileLoc>2.bin</ofd:FileLoc>'
                                 "</ofd:Attachment></ofd:Attachments>",
        "Doc_0/1.bin": "one", "Doc_0/2.bin": "two",
    }
    path = tmp_path / "two-names.ofd"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)
    doc = varnel.open(path)
    assert [a["name"] for a in doc.attachments] == ["a", "a", "b"]
    with pytest.raises(varnel.Error, match="more than one attachment is named a"):
        doc.read_attachment("a")
    assert doc.read_attachment("b") == b"two"
    result = cli("attachments", path, "--extract", "a", "-o", tmp_path / "out.bin", check=False)
    assert result.returncode == 1
    assert result.stderr == b"varnel attachments: more than one attachment is named a\n"
    assert not (tmp_path / "out.bin").exists()
