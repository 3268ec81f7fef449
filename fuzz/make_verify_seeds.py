#!/usr/bin/python3
"""Seeds of varnel_fuzz_verify from the signature fixtures.

The first byte picks the form (see verify_fuzzer.cpp): 0 a whole package,
an odd byte 2k+1 part k of tests/fixtures/sign/signed-two.ofd replaced.
"""

import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SIGN = os.path.join(HERE, "..", "tests", "fixtures", "sign")
OUT = os.path.join(HERE, "corpus", "verify")


def read(name):
    with open(os.path.join(SIGN, name), "rb") as f:
        return f.read()


def main():
    os.makedirs(OUT, exist_ok=True)
    names = zipfile.ZipFile(os.path.join(SIGN, "signed-two.ofd")).namelist()
    base = zipfile.ZipFile(os.path.join(SIGN, "signed-two.ofd"))

    def part(name, data):
        return bytes([2 * names.index(name) + 1]) + data

    seeds = {
        "package-2020": b"\0" + read("signed-2020.ofd"),
        "package-2014-z": b"\0" + read("signed-2014.ofd"),
        "package-pkcs7": b"\0" + read("signed-pkcs7.ofd"),
        "package-timestamp-2020": b"\0" + read("../trust/trust-timestamp-2020.ofd"),
        "package-timestamp-pkcs7": b"\0" + read("../trust/trust-timestamp-pkcs7.ofd"),
        "value-2014": part("Doc_0/Signs/Sign_0/SignedValue.dat", read("signed-value-2014.dat")),
        "value-2020": part("Doc_0/Signs/Sign_1/SignedValue.dat", read("signed-value-2020.dat")),
        "value-raw-rs": part("Doc_0/Signs/Sign_1/SignedValue.dat",
                             read("signed-value-2020-raw-rs.dat")),
        "value-pkcs7": part("Doc_0/Signs/Sign_0/SignedValue.dat", read("signed-value-pkcs7.dat")),
        "value-pkcs7-noattrs": part("Doc_0/Signs/Sign_0/SignedValue.dat",
                                    read("signed-value-pkcs7-noattrs.dat")),
        "signature-xml": part("Doc_0/Signs/Sign_1/Signature.xml",
                              base.read("Doc_0/Signs/Sign_1/Signature.xml")),
        "signatures-xml": part("Doc_0/Signs/Signatures.xml",
                               base.read("Doc_0/Signs/Signatures.xml")),
        "seal-file": part("Doc_0/Signs/Sign_0/Seal.esl", read("seal-2014-gif.esl")),
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
