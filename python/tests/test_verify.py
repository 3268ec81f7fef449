"""Signature verification: the same reports as `varnel verify --json`."""

import json
import warnings

import pytest

import varnel


def cli_reports(cli, path):
    result = cli("verify", path, "--json", check=False)
    assert result.returncode in (0, 3), result.stderr
    return json.loads(result.stdout)["signatures"]


def signed_fixtures(fixtures):
    return sorted((fixtures / "sign").glob("*.ofd"))


def test_reports_equal_the_cli_on_every_fixture(cli, fixtures):
    paths = signed_fixtures(fixtures)
    assert paths
    for path in paths:
        ours = [report.as_dict() for report in varnel.open(path).verify()]
        assert ours == cli_reports(cli, path), path.name


@pytest.mark.parametrize("name, states", [
    ("signed-2020.ofd", ["valid"]),
    ("signed-2014.ofd", ["valid"]),
    ("signed-pkcs7.ofd", ["valid"]),
    ("tampered-page.ofd", ["modified"]),
    ("tampered-signature-xml.ofd", ["modified"]),
    ("bad-signature.ofd", ["invalid"]),
    ("missing-signed-value.ofd", ["unverifiable"]),
    ("signed-two.ofd", ["valid", "valid"]),
])
def test_states(fixtures, name, states):
    reports = varnel.open(fixtures / "sign" / name).verify()
    assert [report.state for report in reports] == states
    for report in reports:
        assert isinstance(report, varnel.SignatureReport)
        assert (report.reason is None) == (report.state == "valid")


def test_a_tampered_page_is_named(fixtures):
    (report,) = varnel.open(fixtures / "sign" / "tampered-page.ofd").verify()
    assert report.references["failed"] == ["/Doc_0/Pages/Page_0/Content.xml"]
    assert report.signature == "valid" and report.data_hash == "match"


def test_a_valid_report_names_signer_and_seal(fixtures):
    (report,) = varnel.open(fixtures / "sign" / "signed-2020.ofd").verify()
    assert report.format == "SES-2020"
    assert report.signer["subject"] and report.signer["notAfter"]
    assert report.seal["makerSignature"] == "valid"
    assert report.references["total"] == report.references["matching"] > 0
    assert report.signature_algorithm == "1.2.156.10197.1.501"
    assert report.digest_algorithm == "1.2.156.10197.1.401"
    assert report.seal["makerAlgorithm"] == "1.2.156.10197.1.501"


def test_broken_or_repeated_lists_are_never_all_valid(fixtures):
    for name in ("sig-list-missing.ofd", "sig-list-cut.ofd", "sig-list-same-id.ofd",
                 "sig-list-same-file.ofd"):
        states = [r.state for r in varnel.open(fixtures / "hostile" / name).verify()]
        assert states and states != ["valid"] * len(states), name


def test_stripped_signatures_are_warned_of(fixtures):
    for name, expected in (
            ("sig-list-unlinked.ofd",
             ["signature files not listed: /Doc_0/Signs/Sign_0/Signature.xml",
              "signature files not listed: /Doc_0/Signs/Signatures.xml"]),
            ("sig-list-unlisted-folder.ofd",
             ["signature files not listed: /Doc_0/Signs/Sign_1/Signature.xml"])):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            varnel.open(fixtures / "hostile" / name).verify()
        assert [str(w.message) for w in caught if w.category is RuntimeWarning] == expected, name
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert len(varnel.open(fixtures / "sign" / "signed-two.ofd").verify()) == 2


def test_unsigned_documents_have_no_reports(source_dir):
    assert varnel.open(source_dir / "tests" / "fixtures" / "ofd" / "a4-page.ofd").verify() == []


def test_info_lists_signatures(fixtures):
    info = varnel.open(fixtures / "sign" / "signed-two.ofd").info()
    signatures = info["documents"][0]["signatures"]
    reports = varnel.open(fixtures / "sign" / "signed-two.ofd").verify()
    assert [signature["id"] for signature in signatures] == [report.id for report in reports]
    assert [signature["state"] for signature in signatures] == [report.state for report in reports]
    assert all(signature["signer"] and signature["sealName"] for signature in signatures)


def test_samples_verify_as_the_cli_says(samples, cli):
    expected = {"999.ofd": "valid", "draw_param_ref.ofd": "valid", "test.ofd": "valid",
                "v4signed.ofd": "valid", "SESV4SignDoc.ofd": "valid", "n.ofd": "invalid"}
    for name, state in expected.items():
        path = samples / "documents" / name
        reports = varnel.open(path).verify()
        assert [report.as_dict() for report in reports] == cli_reports(cli, path), name
        assert {report.state for report in reports} == {state}, name


def test_render_with_verify_crosses_out_what_is_not_valid(fixtures, cli, tmp_path):
    for name in ("signed-2020.ofd", "tampered-page.ofd"):
        path = fixtures / "sign" / name
        page = varnel.open(path)[0]
        out = tmp_path / "cli.png"
        cli("page", path, "--verify", "-o", out)
        assert (page.render(verify=True) == varnel.decode(out)).all(), name
        crossed = (page.render(verify=True) != page.render()).any()
        assert crossed == (name == "tampered-page.ofd")


def trust_reports(cli, path, *args):
    result = cli("verify", path, "--json", *args, check=False)
    assert result.returncode in (0, 3, 4), result.stderr
    return json.loads(result.stdout)["signatures"]


@pytest.mark.parametrize("name", ["trust-2020.ofd", "trust-revoked.ofd", "trust-timestamp-2020.ofd",
                                  "trust-pkcs7-edited-name.ofd", "trust-expired.ofd"])
def test_trust_equals_the_cli(cli, fixtures, name):
    trust = fixtures / "trust"
    path = trust / name
    ours = [report.as_dict() for report in varnel.open(path).verify(
        trust=trust / "root.pem", intermediates=[str(trust / "inter.pem")],
        crls=(trust / "inter.crl.pem").read_bytes())]
    assert ours == trust_reports(cli, path, "--trust", str(trust / "root.pem"), "--intermediates",
                                 str(trust / "inter.pem"), "--crl", str(trust / "inter.crl.pem"))


def test_trust_answers_apart_from_integrity(fixtures):
    trust = fixtures / "trust"
    doc = varnel.open(trust / "trust-pkcs7-edited-name.ofd")
    plain, = doc.verify()
    assert (plain.state, plain.trust, plain.trust_reason) == ("valid", "unknown",
                                                              "no trust anchors given")
    checked, = doc.verify(trust=[trust / "root.pem", (trust / "inter.der").read_bytes()])
    assert checked.state == "valid"
    assert checked.trust == "untrusted"
    assert checked.trust_reason.startswith("bad certificate signature: ")
    good, = varnel.open(trust / "trust-2020.ofd").verify(trust=str(trust / "inter.pem"))
    assert good.trust == "trusted" and good.trust_reason is None
    assert good.chain[-1] == "CN=varnel trust intermediate,O=varnel trust,C=CN"
    assert (good.signing_time, good.signing_time_source) == ("2026-03-15T08:30:00Z", "signed value")


def test_trust_files_that_cannot_be_used_raise(fixtures):
    doc = varnel.open(fixtures / "trust" / "trust-2020.ofd")
    with pytest.raises(varnel.UnreadableInputError, match="no certificate"):
        doc.verify(trust=b"not a certificate")
    with pytest.raises(varnel.UnreadableInputError, match="cannot read"):
        doc.verify(trust="/nonexistent/root.pem")
    with pytest.raises(varnel.UnreadableInputError, match="no revocation list"):
        doc.verify(trust=fixtures / "trust" / "root.pem", crls=fixtures / "trust" / "root.pem")
